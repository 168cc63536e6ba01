/*
 * Keeps a group of member sprites that follow the collection's position. Each member stores its
 * centre's offset from the collection: AddSprite takes it from the member's current centre, and
 * MoveTo applies it again. Visibility, alpha, zoomability and draw rank are passed on to every
 * member, while resizing and rotation are ignored. Serialize either reads one SpriteEntry at a
 * time through ReadEntry and the sprite factory, or writes each member inline with its offset.
 * Copy rebuilds the members through the given copier.
 */
#include "ceng/gfx/sprites/spritecollection.h"

#include <algorithm>
#include <memory>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

CSpriteCollection::CSpriteCollection() = default;

CSpriteCollection::CSpriteCollection( const CSpriteCollection& other ) : CSprite( other ) {}

CSpriteCollection::~CSpriteCollection() = default;

CSprite* CSpriteCollection::Copy( const ISpriteCopier& parts ) const
{
    std::unique_ptr<CSpriteCollection> copy( new CSpriteCollection( *this ) );
    if( !copy->HasImagesOf( *this ) )
        return nullptr;
    // A copy that IsAllowed rejects is returned with no members, so no parts are copied for it.
    if( !copy->IsAllowed() )
        return copy.release();
    copy->mySprites.reserve( mySprites.size() );
    for( const SpriteHelper& member : mySprites )
    {
        CSprite* sprite = parts.CopyPart( *member.mySprite.Get() );
        // The first part the copier refuses ends the loop; the entries already copied stay in the
        // copy, as they do when Serialize reads.
        if( sprite == nullptr )
            break;
        copy->mySprites.emplace_back();
        SpriteHelper& entry = copy->mySprites.back();
        entry.mySprite = sprite;
        entry.myCenterX = member.myCenterX;
        entry.myCenterY = member.myCenterY;
    }
    return copy.release();
}

int CSpriteCollection::GetType() const
{
    return sprite_collection;
}

bool CSpriteCollection::IsEmpty() const
{
    return mySprites.empty();
}

void CSpriteCollection::AddSprite( const CSmartPtr<CSprite>& s )
{
    if( s.Get() == nullptr )
        return;
    const math::CVector2<float> centre = s->GetCenterPos();
    SpriteHelper member;
    member.mySprite = s;
    // The offset is taken from the collection's position: a member centred at (130, 70), added to
    // a collection at (100, 50), keeps (30, 20).
    member.myCenterX = centre.x - static_cast<float>( GetX() );
    member.myCenterY = centre.y - static_cast<float>( GetY() );
    mySprites.push_back( member );
}

void CSpriteCollection::ClearAll()
{
    mySprites.clear();
}

void CSpriteCollection::SetVisibility( bool visible )
{
    for( SpriteHelper& member : mySprites )
        member.mySprite->SetVisibility( visible );
}

void CSpriteCollection::Resize( int, int ) {}

void CSpriteCollection::Rotate( float ) {}

void CSpriteCollection::RotateTest( float ) {}

void CSpriteCollection::SetAlpha( unsigned char alpha )
{
    for( SpriteHelper& member : mySprites )
        member.mySprite->SetAlpha( alpha );
}

void CSpriteCollection::SetZoomability( bool zoomable )
{
    for( SpriteHelper& member : mySprites )
        member.mySprite->SetZoomability( zoomable );
}

void CSpriteCollection::DrawFirst( size_t rank )
{
    for( SpriteHelper& member : mySprites )
        member.mySprite->DrawFirst( rank );
}

void CSpriteCollection::MoveTo( int x, int y )
{
    // Returning here also spares every member a MoveCenterTo call when the position is unchanged.
    if( x == myRect.x && y == myRect.y )
        return;
    // Continuing the example in AddSprite, a move to (200, 100) puts that member's centre at (230,
    // 120).
    for( SpriteHelper& member : mySprites )
        member.mySprite->MoveCenterTo( math::CVector2<float>( static_cast<float>( x ) + member.myCenterX,
                                                              static_cast<float>( y ) + member.myCenterY ) );
    // The collection draws nothing, so its own move needs no notification.
    myRect.x = x;
    myRect.y = y;
}

bool CSpriteCollection::ReadEntry( CXmlNode* entry )
{
    SpriteHelper member;
    math::CVector2<float> centre( 0.0f, 0.0f );
    for( int i = 0; i < entry->GetChildCount(); ++i )
    {
        CXmlNode* child = entry->GetChild( i );
        const std::string name = child->GetName();
        // A later sprite child replaces an earlier one (which is then released). The factory
        // answers null only for a sprite the content's bounds refused (its meter, what its
        // sprite files make): the collection stops there.
        if( name == "Sprite" || name == "SpriteFile" )
        {
            CSpriteFactory* factory = CSpriteFactory::GetSingletonPtr();
            // An inline Sprite element is built from the node itself; SpriteFile content is a
            // path, contained before the factory loads it.
            member.mySprite = name == "Sprite" ? factory->LoadSpriteFromXmlNode( child )
                                               : factory->GetSprite( ContainedFileName( "Sprite collection", child->GetContent() ) );
            if( member.mySprite.Get() == nullptr )
                return false;
        }
        else if( name == "CenterPos" )
        {
            // The centre becomes an int once added to a position.
            CXmlFileSys position( child, CXmlFileSys::reading );
            xml_detail::BindPixels( &position, "x", centre.x );
            xml_detail::BindPixels( &position, "y", centre.y );
        }
    }
    // An entry without a sprite child returns true, so reading goes on with the next entry.
    if( member.mySprite.Get() == nullptr )
    {
        CLog::GetSingletonPtr()->Write( "[WARNING] A sprite collection entry names no sprite; it is skipped\n" );
        return true;
    }
    member.myCenterX = centre.x;
    member.myCenterY = centre.y;
    mySprites.push_back( member );
    return true;
}

void CSpriteCollection::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    CXmlNode* node = filesys->GetCurrentNode();

    if( filesys->IsReading() )
    {
        // Clearing first makes a read replace the members instead of appending to them.
        ClearAll();
        // Room for every child at once: a collection may hold thousands of entries.
        mySprites.reserve( static_cast<size_t>( std::max( node->GetChildCount(), 0 ) ) );
        for( int i = 0; i < node->GetChildCount(); ++i )
            if( node->GetChild( i )->GetName() == "SpriteEntry" && !ReadEntry( node->GetChild( i ) ) )
                return;
        return;
    }

    // The type attribute is what the factory's TypeOf reads back, so the element is rebuilt as a
    // collection.
    node->AddAttribute( "type", CAnyContainer( asString( GetType() ) ) );
    for( SpriteHelper& member : mySprites )
    {
        filesys->AddElement( "SpriteEntry" );
        // Each member is written inline under a Sprite element, which ReadEntry reads back through
        // LoadSpriteFromXmlNode.
        filesys->AddElement( "Sprite" );
        member.mySprite->Serialize( filesys );
        filesys->EndElement( "Sprite" );
        math::CVector2<float> centre( member.myCenterX, member.myCenterY );
        // The offset is written as CenterPos, which ReadEntry reads back into myCenterX and
        // myCenterY.
        XmlBindChild( filesys, "CenterPos", centre );
        filesys->EndElement( "SpriteEntry" );
    }
}

} // namespace ceng
