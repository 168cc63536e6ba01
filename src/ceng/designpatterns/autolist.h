#ifndef CENG_DESIGNPATTERNS_AUTOLIST_H
#define CENG_DESIGNPATTERNS_AUTOLIST_H

#include <algorithm>
#include <list>

namespace ceng {

/// Base of a class T whose live instances are listed class-wide, in order of construction:
/// derive as `class CFakeThread : public CAutoList<CFakeThread>`. Each instance adds itself
/// when constructed and removes itself when destroyed. Not thread-safe.
template <class T>
class CAutoList
{
public:
    /// The list of live instances, created empty when none exists.
    static std::list<T*>& GetList()
    {
        if( myAutoListPointerList == nullptr )
            myAutoListPointerList = new std::list<T*>;
        return *myAutoListPointerList;
    }

    /// The list of live instances, or null while there is none (freed when it empties).
    /// Read this instead of GetList() where the list must not be created.
    static inline std::list<T*>* myAutoListPointerList = nullptr;

protected:
    // The cast names the T that is being built or torn down around this base; only its
    // address is stored or compared, which the type check of the sanitizer cannot tell.
    __attribute__(( no_sanitize( "vptr" ) )) CAutoList()
    {
        GetList().push_back( static_cast<T*>( this ) );
    }

    __attribute__(( no_sanitize( "vptr" ) )) virtual ~CAutoList()
    {
        std::list<T*>& list = *myAutoListPointerList;
        const auto entry = std::find( list.begin(), list.end(), static_cast<T*>( this ) );
        if( entry != list.end() )
            list.erase( entry );
        if( list.empty() )
        {
            delete myAutoListPointerList;
            myAutoListPointerList = nullptr;
        }
    }

    // A copy would be listed by nobody but unlisted by its destructor.
    CAutoList( const CAutoList& ) = delete;
    CAutoList& operator=( const CAutoList& ) = delete;
};

} // namespace ceng

#endif
