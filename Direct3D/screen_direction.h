#ifndef DIRECT3D_SCREEN_DIRECTION_H
#define DIRECT3D_SCREEN_DIRECTION_H

#include <mutex>

/// The screen direction (0 normal landscape, 1 reversed: the picture turned by 180 degrees)
/// with a lock that keeps it from changing while a stroke is drawn. One process-wide object,
/// which is its own lock: every operation is one locked step, from any thread.
class ScreenDirObj
{
public:
    enum Operation { op_get = 0, op_set = 1, op_lock = 2, op_unlock = 3 };

    /// The single entry point. op_get: returns the direction. op_set: stores dir when not
    /// locked and dir is 0 or 1, returns the direction in force afterwards. op_lock and
    /// op_unlock: set or clear the lock, return dir. Any other operation returns dir.
    int Call( int operation, int dir );

    /// The process-wide object.
    static ScreenDirObj& GetInstance();

private:
    ScreenDirObj() = default;

    std::mutex myMutex;
    int screen_dir = 0;
    bool locked = false;
};

/// The current screen direction (0 normal, 1 reversed).
int getScreenDirection();
/// Sets the direction unless it is locked or dir is neither 0 nor 1; returns the direction in force.
int setScreenDirection( int dir );
/// Keeps the direction from changing until unlockScreenDirection; returns 0.
int lockScreenDirection();
/// Lets the direction change again; returns 0.
int unlockScreenDirection();

#endif
