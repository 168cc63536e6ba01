/*
 * Kill retires a star once: it drops its sprite, tells the global listener its index and screen
 * position, then marks it collected.
 */
#include "quillo_full/collectable.h"

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/ccamera.h"

namespace quillo {

ICollectableListener* Collectable::mGlobalListener = nullptr;

Collectable::Collectable() = default;
Collectable::Collectable( const Collectable& other ) = default;
Collectable& Collectable::operator=( const Collectable& other ) = default;
Collectable::~Collectable() = default;

void Collectable::Kill()
{
    // Stars already collected return here, so the listener hears of each star at most once.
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

} // namespace quillo
