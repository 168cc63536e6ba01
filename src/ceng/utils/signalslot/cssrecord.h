#ifndef CENG_UTILS_SIGNALSLOT_CSSRECORD_H
#define CENG_UTILS_SIGNALSLOT_CSSRECORD_H

#include <string>

#include "ceng/designpatterns/singleton.h"

namespace ceng {
namespace css {

/// What the slot registry knows of one receiver class T: the object name it registered its
/// handlers under, and whether it has registered. Made by the first slot built for T (or
/// by T's first registration) and kept for the whole run.
template <class T>
class CSSObject : public CStaticSingleton<CSSObject<T> >
{
public:
    ~CSSObject() override = default;

    /// The object name of T's handlers; empty until T registers.
    std::string myName;
    /// True once T has registered a handler. A slot reads it when it is built, so slots
    /// built earlier stay unserialisable.
    bool myRegistered = false;
};

} // namespace css
} // namespace ceng

#endif
