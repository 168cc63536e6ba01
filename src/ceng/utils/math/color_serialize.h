#ifndef CENG_UTILS_MATH_COLOR_SERIALIZE_H
#define CENG_UTILS_MATH_COLOR_SERIALIZE_H

#include <cstdio>
#include <string>

#include "ceng/utils/math/color.h"
#include "ceng/utils/math/math_utils.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

/// Serialises a colour C (CColor<unsigned char>) as attributes of the cursor's current
/// element: "r", "g", "b", "a" (decimal 0 to 255) and, written only, "_hex" (eight upper-case
/// hexadecimal digits in the channel order blue, green, red, alpha: opaque red is
/// "0000FFFF"). Reading, each channel present is taken (limited to 0 .. 255) and a missing
/// one is left unchanged; "_hex" is not read.
template <class C>
class CColorSerializer
{
public:
    /// color: the colour read or written; it must outlive the serialiser.
    explicit CColorSerializer( C& color ) : myColor( color ) {}

    /// Writes the five attributes, or reads the channels present.
    void Serialize( CXmlFileSys* fs )
    {
        if( fs == nullptr )
            return;
        BindChannel( fs, "r", myColor.r );
        BindChannel( fs, "g", myColor.g );
        BindChannel( fs, "b", myColor.b );
        BindChannel( fs, "a", myColor.a );
        if( fs->IsWriting() )
        {
            char hex[ 9 ];
            std::snprintf( hex, sizeof( hex ), "%02X%02X%02X%02X", static_cast<unsigned int>( myColor.b ) & 0xFFu,
                           static_cast<unsigned int>( myColor.g ) & 0xFFu, static_cast<unsigned int>( myColor.r ) & 0xFFu,
                           static_cast<unsigned int>( myColor.a ) & 0xFFu );
            std::string text( hex );
            XmlBindAttribute( fs, "_hex", text );
        }
    }

private:
    template <class Channel>
    static void BindChannel( CXmlFileSys* fs, const std::string& name, Channel& channel )
    {
        int value = static_cast<int>( channel );
        XmlBindAttribute( fs, name, value );
        channel = static_cast<Channel>( math::Clamp( value, 0, 255 ) );
    }

    C& myColor;
};

} // namespace ceng

#endif
