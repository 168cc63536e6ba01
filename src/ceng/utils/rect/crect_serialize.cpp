#include "ceng/utils/rect/crect_serialize.h"

#include <algorithm>

#include "ceng/utils/logger/logger.h"

namespace ceng {
namespace xml_detail {

void BindPixels( CXmlFileSys* fs, const std::string& name, int& value )
{
    XmlBindAttribute( fs, name, value );
    if( fs == nullptr || fs->GetCurrentNode() == nullptr || fs->IsWriting() )
        return;
    if( value >= -max_file_pixels && value <= max_file_pixels )
        return;
    const int bounded = std::clamp( value, -max_file_pixels, max_file_pixels );
    CLog::GetSingletonPtr()->Write( "[WARNING] <%s %s=\"%d\">: pixel values beyond %d are not used; %d is\n",
                                    fs->GetCurrentNode()->GetName().c_str(), name.c_str(), value, max_file_pixels,
                                    bounded );
    value = bounded;
}

} // namespace xml_detail
} // namespace ceng
