/*
 * Binds one pixel attribute. Only when reading from a present element, it pulls an out-of-range
 * value back within max_file_pixels and logs the element, the attribute, the value read and the
 * value kept.
 */
#include "ceng/utils/rect/crect_serialize.h"

#include <algorithm>
#include <cmath>

#include "ceng/utils/logger/logger.h"

namespace ceng {
namespace xml_detail {

void BindPixels( CXmlFileSys* fs, const std::string& name, int& value )
{
    XmlBindAttribute( fs, name, value );
    // Writing, a null cursor or no current element leaves the value as bound; the node check also
    // guards the GetName call in the warning.
    if( fs == nullptr || fs->GetCurrentNode() == nullptr || fs->IsWriting() )
        return;
    if( value >= -max_file_pixels && value <= max_file_pixels )
        return;
    // For example, 20000000 read becomes 16777216, and -20000000 becomes -16777216.
    const int bounded = std::clamp( value, -max_file_pixels, max_file_pixels );
    CLog::GetSingletonPtr()->Write( "[WARNING] <%s %s=\"%d\">: pixel values beyond %d are not used; %d is\n",
                                    fs->GetCurrentNode()->GetName().c_str(), name.c_str(), value, max_file_pixels,
                                    bounded );
    value = bounded;
}

void BindPixels( CXmlFileSys* fs, const std::string& name, float& value )
{
    XmlBindAttribute( fs, name, value );
    if( fs == nullptr || fs->GetCurrentNode() == nullptr || fs->IsWriting() )
        return;
    const float bound = static_cast<float>( max_file_pixels );
    if( std::fabs( value ) <= bound )
        return;
    // NaN fails the fabs test but would come out of std::clamp unchanged, so it is set to 0;
    // infinities are bounded to plus or minus the bound.
    const float bounded = std::isnan( value ) ? 0.0f : std::clamp( value, -bound, bound );
    CLog::GetSingletonPtr()->Write( "[WARNING] <%s %s=\"%.9g\">: pixel values beyond %d are not used; %.9g is\n",
                                    fs->GetCurrentNode()->GetName().c_str(), name.c_str(), static_cast<double>( value ),
                                    max_file_pixels, static_cast<double>( bounded ) );
    value = bounded;
}

} // namespace xml_detail
} // namespace ceng
