#ifndef QUILLO_TESTS_QUILLO_FULL_PIN_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_PIN_FIXTURE_H

// A physics task over fake graphics for the tests of pins and ropes: level bodies and drawn
// bodies made in a line, steps as the gameplay makes them, and what joins two bodies.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>

#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cuserpin.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"

namespace pintest {

typedef ceng::math::CVector2<float> Vec;

/// What the gameplay passes for each 17 ms step.
const float play_dt = 0.016f;

/// The gameplay options, writable; the fixture puts them back after each test.
inline quillo::options::COptionsGameplay& Options()
{
    return *quillo::CGlobalOptions::GetSingletonPtr()->gameplay;
}

/// The joints of the body, each once.
inline std::vector<b2Joint*> Joints( b2Body* body )
{
    std::vector<b2Joint*> joints;
    for( b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next )
        joints.push_back( edge->joint );
    return joints;
}

/// True when a joint joins a and b (either way round).
inline bool Joined( b2Body* a, b2Body* b )
{
    for( b2Joint* joint : Joints( a ) )
        if( ( joint->GetBodyA() == a && joint->GetBodyB() == b ) || ( joint->GetBodyA() == b && joint->GetBodyB() == a ) )
            return true;
    return false;
}

/// A memory surface whose clip rectangle becomes its size, as the device's surfaces do.
class CClippableSurface : public testsupport::CMemorySurface
{
public:
    using CMemorySurface::CMemorySurface;

    void SetClipRect( const Rect& rect ) override
    {
        myClip = rect;
        myWidth = rect.w;
        myHeight = rect.h;
    }
    Rect GetClipRect() const override { return myClip.w > 0 ? myClip : Rect( 0, 0, myWidth, myHeight ); }

    Rect myClip{ 0, 0, 0, 0 };
};

/// The fake graphics, which also hand out clippable pictures of the sizes registered.
class CPinGfx : public testsupport::CFakeGfxFactory
{
public:
    /// LoadImage(file) gives a clippable width x height picture from now on.
    void AddClippableImage( const std::string& file, int width, int height ) { mySizes[ file ] = { width, height }; }

    ceng::IPixel* LoadImage( const std::string& file, testsupport::CMemorySurface::Color colour ) override
    {
        const auto size = mySizes.find( file );
        if( size == mySizes.end() )
            return CFakeGfxFactory::LoadImage( file, colour );
        myClippable.emplace_back( new CClippableSurface( size->second.first, size->second.second, file ) );
        return myClippable.back().get();
    }

    std::vector<std::unique_ptr<CClippableSurface> > myClippable;

private:
    std::map<std::string, std::pair<int, int> > mySizes;
};

/// A physics task on a fake clock and fake graphics, with options restored afterwards.
class PinTest : public ::testing::Test
{
protected:
    PinTest() : mySavedOptions( Options() ) {}
    ~PinTest() override { Options() = mySavedOptions; }

    quillo::CPhysicsTaskImpl* Impl() const { return task.GetImpl(); }
    quillo::CUserPinsManager* Pins() const { return task.GetImpl()->GetUserPins(); }
    quillo::physics::CPhysicsWorld* World() const { return task.GetImpl()->GetWorld(); }

    /// A box the player could draw: size (metres) centred at (x, y), removable, moving.
    b2Body* Drawn( float x, float y, float w, float h )
    {
        return task.AddObject( Vec( x, y ), 0.0f, Vec( w, h ), 0, ceng::CSmartPtr<ceng::CSprite>(), 0, true, false );
    }
    /// A static box of the level: size (metres) centred at (x, y).
    b2Body* Ledge( float x, float y, float w, float h )
    {
        return task.AddObject( Vec( x, y ), 0.0f, Vec( w, h ), 0, ceng::CSmartPtr<ceng::CSprite>(), 1, false, false );
    }
    void Steps( int count )
    {
        for( int i = 0; i < count; ++i )
            task.Update( play_dt );
    }

    quillo::options::COptionsGameplay mySavedOptions;
    testsupport::CFakeClock clock{ 1000 };
    CPinGfx gfx;
    quillo::CPhysicsTask task;
};

} // namespace pintest

#endif
