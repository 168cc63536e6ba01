/*
 * Reads, writes and collects a level's stars. A reading Collectable::Serialize binds gfx_file,
 * Position and Radius, then rebuilds the sprite through a fresh CLevelOwner and centres it on the
 * camera's screen point. CCollectablesSerializer and CountKeptStars both pick elements through
 * StarsRead and IsKept, so a load and the star total agree. Kill reports each star once to the
 * static listener, using the camera singleton for the screen point.
 */
#include "quillo_full/world/collectable.h"

#include <algorithm>
#include <cmath>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/levelstarplace.h"

namespace quillo {

// Stays null until set; while null, Kill collects without reporting.
ICollectableListener* Collectable::mGlobalListener = nullptr;

namespace {

// A star's place in its element: read by a load, and alone by whoever asks what a load keeps.
void BindPlace( ceng::CXmlFileSys* fs, ceng::math::CVector2<float>& position, float& radius )
{
    CLevelPointSerializer point( position );
    ceng::XmlBindChild( fs, "Position", point );
    BindLevelFloat( fs, "Radius", radius );
}

bool IsValidPlace( const ceng::math::CVector2<float>& position, float radius )
{
    return IsFinitePoint( position ) && radius >= 0.0f && std::isfinite( radius );
}

// The one rule of how many stars a level holds: a load reads the first stars_per_level
// "Collectable" children of its list, in the file's order, and no more, so that play, the
// star total and the progress (which keeps the star numbers below stars_per_level) see the
// same stars. entries receives how many the list has.
std::vector<ceng::CXmlNode*> StarsRead( const ceng::CXmlNode* list, size_t& entries )
{
    std::vector<ceng::CXmlNode*> stars = ChildrenNamed( list, star_element );
    entries = stars.size();
    // For example, if stars_per_level were 3 and the list had 5 children, entries would be 5 and
    // only the first 3 would be returned.
    stars.resize( std::min( stars.size(), static_cast<size_t>( stars_per_level ) ) );
    return stars;
}

} // namespace

Collectable::Collectable() = default;
Collectable::Collectable( const Collectable& other ) = default;
Collectable& Collectable::operator=( const Collectable& other ) = default;
Collectable::~Collectable() = default;

void Collectable::Kill()
{
    // collected is set only after the report, so a repeated Kill returns here and the listener
    // hears of each star once.
    if( collected )
        return;
    sprite = nullptr;
    if( mGlobalListener )
    {
        const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( position );
        mGlobalListener->CollectableKilled(
            index, ceng::math::CVector2<float>( static_cast<float>( screen.x ), static_cast<float>( screen.y ) ) );
    }
    collected = true;
}

void Collectable::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr )
        return;
    // Uses the sprite's own filename only when spriteFile is empty; a collected star has no
    // sprite, so it writes its kept spriteFile.
    std::string file = StoredFileName( spriteFile.empty() && sprite.Get() ? sprite->GetFilename() : spriteFile );
    ceng::XmlBindAttribute( fs, "gfx_file", file );
    BindPlace( fs, position, radius );
    // Everything below rebuilds play state from what was read, so a write leaves the star
    // untouched.
    if( fs->IsWriting() )
        return;

    sprite = nullptr;
    owner = CLevelOwner();
    file = LevelFileName( "Star picture", file );
    if( !file.empty() )
        sprite = owner.Sprite( LevelFilePath( file ) );
    spriteFile = file;
    // The sprite is moved only for a finite position, since the camera conversion of a non-number
    // gives no usable pixel.
    if( sprite.Get() && IsFinitePoint( position ) )
    {
        const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( position );
        sprite->MoveCenterTo( screen.x, screen.y );
    }
    // The list serializer replaces this -1 with the star's place among the kept stars.
    index = -1;
    collected = false;
}

bool Collectable::IsValid() const
{
    return IsValidPlace( position, radius );
}

bool Collectable::IsKept( const ceng::CXmlNode* element )
{
    // Starts from a default star's values, the same ones a load into a fresh Collectable begins
    // with, so this check and the later load judge the same numbers.
    const Collectable defaults;
    ceng::math::CVector2<float> position = defaults.position;
    float radius = defaults.radius;
    // The cast is needed because the reader takes a non-const node; it is opened in reading mode.
    ceng::CXmlFileSys reader( const_cast<ceng::CXmlNode*>( element ), ceng::CXmlFileSys::reading );
    BindPlace( &reader, position, radius );
    return IsValidPlace( position, radius );
}

size_t CountKeptStars( const ceng::CXmlNode* list )
{
    size_t entries = 0;
    const std::vector<ceng::CXmlNode*> stars = StarsRead( list, entries );
    return static_cast<size_t>(
        std::count_if( stars.begin(), stars.end(), []( const ceng::CXmlNode* star ) { return Collectable::IsKept( star ); } ) );
}

void CCollectablesSerializer::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        // Appends to the current element without clearing it, one child per star in list order.
        for( Collectable& star : myStars )
            node->AddChild( ceng::XmlConvertFrom( star, star_element ) );
        return;
    }
    myStars.clear();
    size_t entries = 0;
    const std::vector<ceng::CXmlNode*> read = StarsRead( node, entries );
    // entries exceeds the read count only when StarsRead cut the list, so the warning is given
    // once per load.
    if( entries > read.size() )
        WarnLevel( mySource, std::to_string( entries ) + " stars, more than the " + std::to_string( stars_per_level ) +
                                 " a level holds; those after the first " + std::to_string( read.size() ) + " are left out" );
    // number counts every element read, kept or not, so warnings name the star's place in the
    // file. By contrast, index counts only kept stars: if the second of three is left out, the
    // third gets index 1.
    int number = 0;
    for( ceng::CXmlNode* child : read )
    {
        ++number;
        if( !Collectable::IsKept( child ) )
        {
            WarnLevel( mySource, "star " + std::to_string( number ) +
                                     ": its position or radius is not a number (or the radius is negative); it is left out" );
            continue;
        }
        Collectable star;
        ceng::XmlConvertTo( child, star );
        star.index = static_cast<int>( myStars.size() );
        myStars.push_back( star );
    }
}

} // namespace quillo
