/*
 * Keeps one process-wide screen direction and its lock behind a mutex. Each of the four free
 * functions routes one operation through ScreenDirObj::Call, so a get, set, lock or unlock never
 * interleaves with another. While locked, a set is ignored and returns the direction already in
 * force.
 */
#include "Direct3D/screen_direction.h"

int ScreenDirObj::Call( int operation, int dir )
{
    std::lock_guard<std::mutex> guard( myMutex );
    switch( operation )
    {
    case op_get:
        return screen_dir;
    case op_set:
        if( !locked && ( dir == 0 || dir == 1 ) )
            screen_dir = dir;
        return screen_dir;
    case op_lock:
        locked = true;
        return dir;
    case op_unlock:
        locked = false;
        return dir;
    default:
        return dir;
    }
}

ScreenDirObj& ScreenDirObj::GetInstance()
{
    // A function-local static is made on first use, and C++11 makes that first construction
    // thread-safe.
    static ScreenDirObj instance;
    return instance;
}

int getScreenDirection()
{
    return ScreenDirObj::GetInstance().Call( ScreenDirObj::op_get, 0 );
}

int setScreenDirection( int dir )
{
    return ScreenDirObj::GetInstance().Call( ScreenDirObj::op_set, dir );
}

int lockScreenDirection()
{
    return ScreenDirObj::GetInstance().Call( ScreenDirObj::op_lock, 0 );
}

int unlockScreenDirection()
{
    return ScreenDirObj::GetInstance().Call( ScreenDirObj::op_unlock, 0 );
}
