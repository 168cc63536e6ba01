#ifndef CENG_DESIGNPATTERNS_SINGLETONFACTORY_H
#define CENG_DESIGNPATTERNS_SINGLETONFACTORY_H

#include "ceng/designpatterns/plugfactory.h"
#include "ceng/designpatterns/singleton.h"

namespace ceng {

/// The process-wide plug factory of one key and base type (the animation frames' factory
/// is `CSingletonFactory<IFrame::frame_type, IFrame>`).
template <class Key, class Base>
class CSingletonFactory : public CStaticSingleton<CSingletonFactory<Key, Base>>,
                          public CPlugFactory<Key, Base>
{
public:
    ~CSingletonFactory() override = default;
};

/// Registers T under a key with the singleton factory of Base and the key's type, when it
/// is constructed; a file-level object of it registers a class at static initialisation:
/// `const CPlugFactoryRegisterer<IFrame, CFrameRect> theRegisterer( IFrame::frame_type( 0 ) );`
/// The key's type selects the factory, so pass exactly the factory's key type.
template <class Base, class T>
class CPlugFactoryRegisterer
{
public:
    template <class Key>
    explicit CPlugFactoryRegisterer( const Key& key )
    {
        CSingletonFactory<Key, Base>::GetSingletonPtr()->Register( key, T() );
    }
};

} // namespace ceng

#endif
