#ifndef QUILLO_TESTS_QUILLO_FULL_LEVELMAP_SPRITE_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVELMAP_SPRITE_FIXTURE_H

// Sprites over memory surfaces for the map's widgets and animations: each records the
// animations it is asked to play, and the camera starts at the unmoved view.

#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/camera/ccamera.h"
#include "support/memory_surface.h"

namespace testsupport {

/// A sprite that keeps the names of the animations it was asked to play.
class CPlayingSprite : public ceng::CSprite
{
public:
    explicit CPlayingSprite( ceng::IPixel* surface ) : ceng::CSprite( surface ) {}
    void PlayAnimation( const std::string& name ) override { played.push_back( name ); }

    std::vector<std::string> played;
};

/// Fake graphics; sprites of any size at any place; the camera's view unmoved.
class CSpriteBed
{
public:
    CSpriteBed()
    {
        quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
        camera->SetTransformScale( 1.0f );
        camera->SetTransformAngle( 0.0f );
        camera->SetTransformOffset( ceng::math::CVector2<float>( 240.0f, 160.0f ) );
    }
    ~CSpriteBed() { quillo::CCamera::Delete(); }

    /// A w x h sprite with its top-left corner at (x, y), shared.
    ceng::CSmartPtr<ceng::CSprite> Sprite( int x, int y, int w, int h )
    {
        CPlayingSprite* sprite = new CPlayingSprite( factory.NewBuffer( w, h ) );
        sprite->MoveTo( x, y );
        return ceng::CSmartPtr<ceng::CSprite>( sprite );
    }

    /// The animations a sprite made by Sprite was asked to play.
    static std::vector<std::string>& Played( const ceng::CSmartPtr<ceng::CSprite>& sprite )
    {
        return static_cast<CPlayingSprite*>( sprite.Get() )->played;
    }

    CFakeGfxFactory factory;
};

} // namespace testsupport

#endif
