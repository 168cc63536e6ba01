#include "quillo_full/world/collectable.h"

#include <cmath>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

ICollectableListener* Collectable::mGlobalListener = nullptr;

Collectable::Collectable() = default;
Collectable::Collectable( const Collectable& other ) = default;
Collectable& Collectable::operator=( const Collectable& other ) = default;
Collectable::~Collectable() = default;

void Collectable::Kill()
{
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
    std::string file = StoredFileName( spriteFile.empty() && sprite.Get() ? sprite->GetFilename() : spriteFile );
    ceng::XmlBindAttribute( fs, "gfx_file", file );
    CLevelPointSerializer point( position );
    ceng::XmlBindChild( fs, "Position", point );
    BindLevelFloat( fs, "Radius", radius );
    if( fs->IsWriting() )
        return;

    sprite = nullptr;
    owner = CLevelOwner();
    file = LevelFileName( "Star picture", file );
    if( !file.empty() )
        sprite = owner.Sprite( LevelFilePath( file ) );
    spriteFile = file;
    if( sprite.Get() && IsFinitePoint( position ) )
    {
        const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( position );
        sprite->MoveCenterTo( screen.x, screen.y );
    }
    index = -1;
    collected = false;
}

bool Collectable::IsValid() const
{
    return IsFinitePoint( position ) && radius >= 0.0f && std::isfinite( radius );
}

void CCollectablesSerializer::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        for( Collectable& star : myStars )
            node->AddChild( ceng::XmlConvertFrom( star, "Collectable" ) );
        return;
    }
    myStars.clear();
    int number = 0;
    const std::string owner = LevelOwner( mySource );
    for( ceng::CXmlNode* child : ChildrenNamedUpTo( node, "Collectable", max_level_records, owner ) )
    {
        ++number;
        Collectable star;
        ceng::XmlConvertTo( child, star );
        if( !star.IsValid() )
        {
            WarnLevel( mySource, "star " + std::to_string( number ) +
                                     ": its position or radius is not a number (or the radius is negative); it is left out" );
            continue;
        }
        star.index = static_cast<int>( myStars.size() );
        myStars.push_back( star );
    }
}

} // namespace quillo
