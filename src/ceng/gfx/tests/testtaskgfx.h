#ifndef CENG_GFX_TESTS_TESTTASKGFX_H
#define CENG_GFX_TESTS_TESTTASKGFX_H

#include <memory>

#include "ceng/tasks/task.h"

namespace ceng {

class CSprite;

/// The task type "gfxtest", a developer aid: the sprite "data/dev/rotation_tester.xml" at
/// (120, 120) turns about its point (0, 100) by 0.05 radians every update, to check sprite
/// rotation about a centre point by eye. Start it after the graphics task.
class CTestTaskGfx : public CTask
{
public:
    /// The sprite and its angle.
    struct CRotationTest
    {
        std::unique_ptr<CSprite> mySprite;
        /// Radians; kept between 0 and 7.05.
        float myAngle = 0.0f;
    };

    /// Nothing shown yet; seeds the C library's random generator with the time.
    CTestTaskGfx();
    /// Deletes the sprite when the task was not stopped.
    ~CTestTaskGfx() override;

    /// Start( nullptr ).
    bool Start() override;
    /// Writes a test pattern into the screen surface (which the Direct3D-style screen
    /// ignores) and shows the sprite. The parameters are not read. Returns true; false, with
    /// an "[ERROR]" line, when no graphics factory is installed (the graphics task is not
    /// running), so the kernel parks the task.
    bool Start( CParameterList* params ) override;
    /// Turns the sprite on by 0.05 radians; past 7.0 the angle goes back by a full turn.
    void Update() override;
    /// Deletes the sprite.
    void Stop() override;

    /// The rotation test, or null before Start and after Stop.
    const CRotationTest* GetRotationTest() const { return myRotationTest.get(); }

private:
    std::unique_ptr<CRotationTest> myRotationTest;
};

} // namespace ceng

#endif
