#ifndef CENG_DESIGNPATTERNS_PLUGFACTORY_H
#define CENG_DESIGNPATTERNS_PLUGFACTORY_H

#include <map>
#include <memory>

namespace ceng {

/// Makes objects of classes derived from Base by a key (a type name, a frame type), from
/// makers registered under those keys.
template <class Key, class Base>
class CPlugFactory
{
public:
    /// Makes one kind of object.
    class CGenericMaker
    {
    public:
        virtual ~CGenericMaker() = default;
        /// A new object (owned by the caller).
        virtual Base* GetObject() const = 0;
    };

    /// Makes a T with its constructor without arguments. A class that must be made with
    /// arguments specialises this maker.
    template <class T>
    class CTemplateMaker : public CGenericMaker
    {
    public:
        Base* GetObject() const override { return new T(); }
    };

    /// Registers T under the key; the sample only selects T. A key that is already
    /// registered keeps its first maker.
    template <class T>
    void Register( const Key& key, const T& /*sample*/ )
    {
        myMakers.emplace( key, std::make_unique<CTemplateMaker<T>>() );
    }

    /// A new object (owned by the caller) from the maker of the key, or null when none is
    /// registered under it.
    Base* GetObject( const Key& key ) const
    {
        const auto maker = myMakers.find( key );
        return maker == myMakers.end() ? nullptr : maker->second->GetObject();
    }

private:
    std::map<Key, std::unique_ptr<CGenericMaker>> myMakers;
};

} // namespace ceng

#endif
