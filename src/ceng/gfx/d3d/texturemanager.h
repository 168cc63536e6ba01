#ifndef CENG_GFX_D3D_TEXTUREMANAGER_H
#define CENG_GFX_D3D_TEXTUREMANAGER_H

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ceng/designpatterns/singleton.h"

namespace ceng {

/// Shares one texture per image file among its users. Each file has an entry with the held
/// pointer T, a use count and a keep flag; R disposes of a pointer once nothing uses it.
/// The count is the number of users plus one for a preload; of the users, those that are the
/// game's own (a use counted with gameUse) are counted apart too, so that content can be
/// told whether the game holds a file already. Entries are found by file name
/// and by pointer in constant or logarithmic time, so a load of thousands of distinct pictures
/// does not search every entry for each one.
template <class T, class R>
class CTextureManager : public CSingleton<CTextureManager<T, R> >
{
public:
    /// One file's entry.
    struct CTextureHelpStruct
    {
        T pointer;
        int count;
        /// Set by a preload: the entry stays when its count reaches 0.
        bool keep;
        /// The uses of count that are the game's own.
        int gameCount;
    };

    CTextureManager() : myReport( true ) {}

    /// Forgets every entry without disposing of it; the users still hold the pointers, and
    /// their later releases dispose of each pointer once, when the last of them lets go.
    ~CTextureManager() override
    {
        for( const auto& entry : myEntries )
            if( entry.second.count > 0 )
                Orphans()[ entry.second.pointer ] += entry.second.count;
    }

    CTextureManager( const CTextureManager& ) = delete;
    CTextureManager& operator=( const CTextureManager& ) = delete;

    /// The files that have an entry, in name order.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for( const auto& entry : myEntries )
            files.push_back( entry.first );
        return files;
    }

    /// True when the file has an entry.
    bool HasFile( const std::string& file ) const { return myEntries.find( file ) != myEntries.end(); }

    /// Adds {pointer, count 1, keep} for a file without an entry, that use the game's own when
    /// gameUse; a file that has one keeps it (the new pointer is neither stored nor disposed of).
    void AddNew( const std::string& file, T pointer, bool keep, bool gameUse = false )
    {
        const auto added = myEntries.emplace( file, CTextureHelpStruct{ pointer, 1, keep, gameUse ? 1 : 0 } );
        if( added.second )
            myByPointer.emplace( pointer, added.first );
    }

    /// The file's pointer with one more use counted (the game's own when gameUse); null (T())
    /// when the file has no entry.
    T GetPointer( const std::string& file, bool gameUse = false )
    {
        const auto entry = myEntries.find( file );
        if( entry == myEntries.end() )
            return T();
        Count( entry->second, 1, gameUse );
        return entry->second.pointer;
    }

    /// One more use of a pointer the cache holds (the game's own when gameUse); false, nothing
    /// counted, for any other.
    bool AddUse( T pointer, bool gameUse = false )
    {
        const auto entry = EntryOf( pointer );
        if( entry == myEntries.end() )
            return false;
        Count( entry->second, 1, gameUse );
        return true;
    }

    /// True when the game itself holds the file: a use of it is the game's own, or a preload
    /// keeps it.
    bool IsHeldByGame( const std::string& file ) const
    {
        const auto entry = myEntries.find( file );
        return entry != myEntries.end() && ( entry->second.gameCount > 0 || entry->second.keep );
    }

    /// One use of pointer ends (the game's own when gameUse, as it was counted): at a count of
    /// 0 the pointer is disposed of and its entry erased, unless the entry is kept. A pointer
    /// the cache does not hold is disposed of at once. Null does nothing.
    void ReleasePointer( T pointer, bool gameUse = false )
    {
        if( !pointer )
            return;
        const auto entry = EntryOf( pointer );
        if( entry != myEntries.end() )
        {
            Count( entry->second, -1, gameUse );
            if( entry->second.count <= 0 && !entry->second.keep )
            {
                Erase( entry );
                R()( pointer );
            }
            return;
        }
        // Users of an earlier cache share their pointer until the last of them lets go.
        std::map<T, int>& orphans = Orphans();
        const auto orphan = orphans.find( pointer );
        if( orphan != orphans.end() )
        {
            if( --orphan->second > 0 )
                return;
            orphans.erase( orphan );
        }
        R()( pointer );
    }

    /// Clears the file's keep flag and, when nothing uses it, disposes of its pointer and
    /// erases the entry. Nothing for a file without an entry.
    void UnloadFile( const std::string& file )
    {
        const auto entry = myEntries.find( file );
        if( entry == myEntries.end() )
            return;
        entry->second.keep = false;
        if( entry->second.count == 0 )
        {
            const T pointer = entry->second.pointer;
            Erase( entry );
            R()( pointer );
        }
    }

    /// The file's use count; 0 when it has no entry.
    int GetCount( const std::string& file ) const
    {
        const auto entry = myEntries.find( file );
        return entry == myEntries.end() ? 0 : entry->second.count;
    }

    /// Selects diagnostics only; nothing is reported.
    bool myReport;

private:
    using CEntries = std::map<std::string, CTextureHelpStruct>;

    // The entry holding pointer; the first in name order when several do (a caller may add one
    // pointer under two names). End when none does.
    typename CEntries::iterator EntryOf( T pointer )
    {
        auto found = myEntries.end();
        const auto holders = myByPointer.equal_range( pointer );
        for( auto holder = holders.first; holder != holders.second; ++holder )
            if( found == myEntries.end() || holder->second->first < found->first )
                found = holder->second;
        return found;
    }

    static void Count( CTextureHelpStruct& entry, int uses, bool gameUse )
    {
        entry.count += uses;
        if( gameUse )
            entry.gameCount += uses;
    }

    // Erases the entry and its pointer's index of it.
    void Erase( typename CEntries::iterator entry )
    {
        const auto holders = myByPointer.equal_range( entry->second.pointer );
        for( auto holder = holders.first; holder != holders.second; ++holder )
            if( holder->second == entry )
            {
                myByPointer.erase( holder );
                break;
            }
        myEntries.erase( entry );
    }

    // Pointers of destroyed caches with the uses still out, so that two users of one
    // pointer do not both dispose of it. Never deleted: a cache deleted at exit writes into it
    // after every static made later than the cache's slot is gone.
    static std::map<T, int>& Orphans()
    {
        static std::map<T, int>* orphans = new std::map<T, int>;
        return *orphans;
    }

    CEntries myEntries;
    // Each entry by its pointer (map iterators stay valid while their entry lives).
    std::unordered_multimap<T, typename CEntries::iterator> myByPointer;
};

} // namespace ceng

#endif
