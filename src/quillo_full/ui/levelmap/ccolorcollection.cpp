/*
 * Keeps the doodle palette as a vector of colours plus a current index, and moves that index
 * around the palette cyclically. Serialize writes or reads both through the engine's XML file
 * system. Reading rebuilds the vector from the "Color" children, bounded by max_colors, and then
 * clamps the index to 0 .. size. The getters treat an index equal to the size as selecting no
 * colour.
 */
#include "quillo_full/ui/levelmap/ccolorcollection.h"

#include "ceng/utils/math/color_serialize.h"
#include "ceng/utils/math/math_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

namespace {

const char* const color_element = "Color";
// Far above any palette of the game; a bound on what a damaged or hostile file can cost.
const size_t max_colors = 256;

} // namespace

CColorCollection::CColorCollection() : myCurrent( 0 ) {}

CColorCollection::Color CColorCollection::GetCurrentColor() const
{
    // Guards both a negative index and the index-equals-size state that reading can leave.
    if( myCurrent < 0 || myCurrent >= static_cast<int>( myColors.size() ) )
        return Color();
    return myColors[ static_cast<size_t>( myCurrent ) ];
}

CColorCollection::Color CColorCollection::GetNextColor()
{
    const int count = static_cast<int>( myColors.size() );
    if( count == 0 )
        return Color();
    // With 3 colours, index 2 wraps to 0 and index 3 (no colour) also gives 0; a negative index
    // restarts at 0.
    myCurrent = myCurrent < 0 ? 0 : ( myCurrent + 1 ) % count;
    return GetCurrentColor();
}

CColorCollection::Color CColorCollection::GetPrevColor()
{
    const int count = static_cast<int>( myColors.size() );
    if( count == 0 )
        return Color();
    // With 3 colours, index 0 wraps to 2 and index 1 goes to 0; index 3 (no colour) steps to 2,
    // and anything beyond the size jumps to the last colour.
    myCurrent = myCurrent <= 0 || myCurrent > count ? count - 1 : myCurrent - 1;
    return GetCurrentColor();
}

void CColorCollection::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    // Bound before the branch, so writing and reading handle the index the same way; when reading,
    // the index changes only if the element is present.
    ceng::XmlBindChild( fs, "CurrentColor", myCurrent );
    if( fs->IsWriting() )
    {
        for( Color& colour : myColors )
        {
            fs->AddElement( color_element );
            ceng::CColorSerializer<Color>( colour ).Serialize( fs );
            fs->EndElement( color_element );
        }
        return;
    }
    myColors.clear();
    for( ceng::CXmlNode* child : ChildrenNamedUpTo( fs->GetCurrentNode(), color_element, max_colors, "Colour list" ) )
    {
        // Default-constructed for each child, so a channel missing from the element keeps its
        // default rather than the previous entry's value.
        Color colour;
        ceng::CColorSerializer<Color> serializer( colour );
        ceng::XmlConvertTo( child, serializer );
        myColors.push_back( colour );
    }
    // The clamp runs after the palette is replaced, so a stored index of 9 with a 4-colour palette
    // becomes 4 and selects no colour.
    myCurrent = ceng::math::Clamp( myCurrent, 0, static_cast<int>( myColors.size() ) );
}

} // namespace quillo
