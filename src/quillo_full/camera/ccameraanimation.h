#ifndef QUILLO_CAMERA_CCAMERAANIMATION_H
#define QUILLO_CAMERA_CCAMERAANIMATION_H

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

class CCamera;

/// The view offset (screen pixels) of the unpanned view, the offset updaters' default.
extern const ceng::math::CVector2<float> default_offset;

/// One camera value (zoom, angle or pan) moving from where the camera has it when its step
/// begins to a target, in linear proportion to the time elapsed. The last update of an
/// updater sets exactly the target. Times in ms.
///
/// XML: a "Translate" element with the attributes "type" ("scale", "angle", "offset"),
/// "length" (ms, default 0) and "allow_extras" (default 1), and a child "Target": the value as
/// text for scale and angle, attributes "x" and "y" for the offset.
class ICameraAnimationUpdator
{
public:
    virtual ~ICameraAnimationUpdator() = default;
    /// Moves on by dt ms and sets the value this time gives on the camera.
    virtual void Update( unsigned int dt, CCamera* camera ) = 0;
    /// Takes the camera's current value as the start.
    virtual void Init( CCamera* camera ) = 0;
    /// True once the target has been set.
    virtual bool IsDead() const = 0;
    /// 1 scale, 2 angle, 3 offset.
    virtual int GetType() const = 0;
    /// Reads or writes the "Translate" element the cursor stands on; reading starts it over.
    virtual void Serialize( ceng::CXmlFileSys* fs ) = 0;
    /// Moves the elapsed time on by dt and returns the progress: elapsed / length, 1 (and dead)
    /// once the length is reached or for a length of 0.
    virtual float GetAsFloat( unsigned int dt ) = 0;
    /// False when the target is no finite number or lies outside what the camera can show (a
    /// zoom outside 0.01 .. 100, an angle beyond 1000 rad, an offset beyond 100000 pixels).
    virtual bool HasSaneTarget() const = 0;
};

/// The time keeping every updater shares.
class CCameraAnimationBasics : public ICameraAnimationUpdator
{
public:
    /// Type values and the names "Translate" elements give them.
    static constexpr int type_none = 0;
    static constexpr int type_scale = 1;
    static constexpr int type_angle = 2;
    static constexpr int type_offset = 3;
    /// "none" for 0, "scale", "angle" and "offset" for 1 to 3, "unindedfied" for any other.
    static std::string TypeName( int type );
    /// The type a name gives: 1 to 3 for "scale", "angle", "offset", 0 for anything else.
    static int TypeOfName( const std::string& name );

    /// lengthMs: the time the move takes; elapsed 0, alive, extras allowed.
    explicit CCameraAnimationBasics( unsigned int lengthMs );

    bool IsDead() const override { return myDead; }
    void Serialize( ceng::CXmlFileSys* fs ) override;
    float GetAsFloat( unsigned int dt ) override;

    unsigned int GetDuration() const { return myDuration; }
    unsigned int GetElapsed() const { return myElapsed; }

protected:
    /// Reads or writes the "Target" child.
    virtual void SerializeTarget( ceng::CXmlFileSys* fs ) = 0;

private:
    unsigned int myDuration;
    unsigned int myElapsed;
    bool myDead;
    /// Kept for the file: it would hold the progress within 0 .. 1, which it never leaves.
    bool myAllowExtras;
};

/// A move of one float value of the camera: zoom or angle.
class CCameraAnimFloat : public CCameraAnimationBasics
{
public:
    CCameraAnimFloat( float target, float start, unsigned int lengthMs );

    void Update( unsigned int dt, CCamera* camera ) override;

    float GetTarget() const { return myTarget; }
    float GetStart() const { return myStart; }

protected:
    void SerializeTarget( ceng::CXmlFileSys* fs ) override;
    /// Puts value on the camera.
    virtual void Apply( CCamera* camera, float value ) const = 0;

    float myTarget;
    float myStart;
};

/// Zooms the view (1 = unzoomed). Default target and start 1.
class CCameraAnimScale : public CCameraAnimFloat
{
public:
    explicit CCameraAnimScale( float target = 1.0f, unsigned int lengthMs = 0 );

    void Init( CCamera* camera ) override;
    int GetType() const override { return type_scale; }
    bool HasSaneTarget() const override;

protected:
    void Apply( CCamera* camera, float value ) const override;
};

/// Turns the view (radians), the shorter way round. Default target and start 0.
class CCameraAnimAngle : public CCameraAnimFloat
{
public:
    explicit CCameraAnimAngle( float target = 0.0f, unsigned int lengthMs = 0 );

    /// The camera's angle, moved by a full turn towards the target when it lies more than
    /// half a turn away.
    void Init( CCamera* camera ) override;
    int GetType() const override { return type_angle; }
    bool HasSaneTarget() const override;

protected:
    void Apply( CCamera* camera, float value ) const override;
};

/// Pans the view (screen pixels). Default target and start (240, 160).
class CCameraAnimOffset : public CCameraAnimationBasics
{
public:
    explicit CCameraAnimOffset( const ceng::math::CVector2<float>& target = default_offset, unsigned int lengthMs = 0 );

    void Update( unsigned int dt, CCamera* camera ) override;
    void Init( CCamera* camera ) override;
    int GetType() const override { return type_offset; }
    bool HasSaneTarget() const override;

    const ceng::math::CVector2<float>& GetTarget() const { return myTarget; }
    const ceng::math::CVector2<float>& GetStart() const { return myStart; }

protected:
    void SerializeTarget( ceng::CXmlFileSys* fs ) override;

private:
    ceng::math::CVector2<float> myTarget;
    ceng::math::CVector2<float> myStart;
};

/// One step of a camera animation: updaters that run together until each has reached its
/// target. XML: the "Animation" element, one "Translate" child per updater; reading skips a
/// "Translate" of a type other than scale, angle or offset, and charges each to the open work
/// meter as an animator (ceng::EWork::animator), stopping where the meter refuses.
class CCameraSingleAnimation
{
public:
    /// A new updater of type 1 to 3 moving to target (its x for scale and angle) over
    /// lengthMs; null for any other type. The last argument has no effect.
    static std::unique_ptr<ICameraAnimationUpdator> CreateCameraUpdator( int type, const ceng::math::CVector2<float>& target,
                                                                         unsigned int lengthMs, int );

    /// Appends the updater; null is ignored.
    void AddUpdator( std::unique_ptr<ICameraAnimationUpdator> updator );
    /// Init on every updater, in order.
    void Init( CCamera* camera );
    /// Updates every updater by dt ms; a dead one goes and the last takes its place, to be
    /// updated in the same pass.
    void Update( unsigned int dt, CCamera* camera );
    /// True when every updater has finished (or there were none).
    bool IsEmpty() const { return myUpdators.empty(); }
    /// HasSaneTarget of every updater.
    bool HasSaneTargets() const;
    void Serialize( ceng::CXmlFileSys* fs );

    const std::vector<std::unique_ptr<ICameraAnimationUpdator> >& GetUpdators() const { return myUpdators; }

private:
    std::vector<std::unique_ptr<ICameraAnimationUpdator> > myUpdators;
};

/// A camera animation: steps run one after another, each beginning from the values the one
/// before left. XML: root "CameraAnimation" (any name is read), one "Animation" child per
/// step; other children are ignored.
class CCameraAnimation
{
public:
    /// Appends a step; null is ignored.
    void AddStep( std::unique_ptr<CCameraSingleAnimation> step );
    /// Advances the first step by dt ms, taking its start values first when it has just
    /// begun; a finished step goes, and the next begins at the next update.
    void Update( unsigned int dt, CCamera* camera );
    /// True when no step is left.
    bool IsEmpty() const { return mySteps.empty(); }
    /// HasSaneTargets of every step.
    bool HasSaneTargets() const;
    void Serialize( ceng::CXmlFileSys* fs );

    const std::deque<std::unique_ptr<CCameraSingleAnimation> >& GetSteps() const { return mySteps; }

private:
    bool myStartPending = true;
    std::deque<std::unique_ptr<CCameraSingleAnimation> > mySteps;
};

} // namespace quillo

#endif
