#ifndef CENG_GFX_ANIMATION_EXTERNALANIMATOR_H
#define CENG_GFX_ANIMATION_EXTERNALANIMATOR_H

#include <string>

#include "ceng/utils/calculator/calculator.h"
#include "ceng/utils/rect/point.h"

namespace ceng {

class CSprite;

/// Something that changes a sprite property over time from outside the sprite. Made with new
/// and forgotten: the constructor hands the animator to the animation updater, which updates
/// it every pass and deletes it once it is dead or its sprite is destroyed. Started while
/// content's work meter is open (a level's lines), it costs the content one EWork::animator;
/// one the meter refuses starts dead and is deleted by the next pass without running.
class IExternalAnimator
{
public:
    /// Works on sprite (not owned); registers with the animation updater, dead when the open
    /// work meter refuses it (ceng::WorkAllows( EWork::animator )).
    explicit IExternalAnimator( CSprite* sprite );
    /// Leaves the animation updater.
    virtual ~IExternalAnimator();
    IExternalAnimator( const IExternalAnimator& ) = delete;
    IExternalAnimator& operator=( const IExternalAnimator& ) = delete;

    /// One step at the updater's time now (ms).
    virtual void Update( unsigned int now ) = 0;
    /// True when it works on sprite.
    virtual bool UsesSprite( CSprite* sprite ) const;
    /// True once it has finished; the updater then deletes it.
    virtual bool IsDead() const;
    /// Marks it finished (or not).
    virtual void SetDead( bool dead );
    /// Stops it; nothing here.
    virtual void Pause();
    /// Lets it go on; nothing here.
    virtual void Resume();
    /// Runs the rest at speed times the normal rate; nothing here.
    virtual void SetSpeed( float speed );

protected:
    CSprite* mySprite;
    bool myDead;
};

/// Receives an external animator's value and applies it to its sprite.
class ISpriteMasker
{
public:
    /// Works on sprite (not owned).
    explicit ISpriteMasker( CSprite* sprite ) : mySprite( sprite ) {}
    virtual ~ISpriteMasker() = default;

    /// Applies value (0 at the start, 1 at the end for the usual formulas).
    virtual void Update( float value ) = 0;
    /// The sprite worked on.
    virtual CSprite* GetSprite() const { return mySprite; }

protected:
    CSprite* mySprite;
};

/// Runs a formula of the normalised time t (0 at the start, 1 after the duration) and hands
/// the value to its masker. It starts at the updater's last update time and dies one update
/// after t has reached 1; a duration of 0 never runs nor ends.
///
/// The formula is text for ceng::CCalculator in which every letter t is replaced by the value
/// of t ("sin(t*1.57)"); also the t of a function name such as "sqrt", so formulas avoid them.
/// An empty formula gives t itself.
class CExternalAnimator : public IExternalAnimator
{
public:
    /// Takes masker over (deleted with the animator) and works on its sprite; duration in ms;
    /// with clamp the value is kept to 0..1.
    CExternalAnimator( ISpriteMasker* masker, unsigned int duration, const std::string& formula, bool clamp );
    /// Deletes the masker.
    ~CExternalAnimator() override;

    /// Applies the formula at now (ms) unless paused; while paused, or with a duration of 0,
    /// the start moves on by the time that passed, so that time is not counted.
    void Update( unsigned int now ) override;
    /// Evaluates the formula at t, clamps as asked and hands the value to the masker.
    virtual void CallUpdator( float t );
    /// Stops the clock of the animation until Resume.
    void Pause() override;
    /// Lets the animation go on where it stopped.
    void Resume() override;
    /// From now on runs at speed times the normal rate (2 takes half the time left); the
    /// elapsed part is rescaled too, so 1 brings the original timing back. A speed that is
    /// not above 0 is refused with a warning.
    void SetSpeed( float speed ) override;

private:
    ISpriteMasker* myMasker;
    unsigned int myStartTime;
    unsigned int myDuration;
    bool myClamp;
    std::string myFormula;
    CCalculator<float, std::string> myCalculator;
    unsigned int myLastTime;
    bool myPaused;
    float mySpeedFactor;
};

/// Moves the sprite's top-left corner from where it was at construction towards target
/// (pixels): at value v it stands at start + (target - start) * v, truncated toward zero.
class CSpriteMoveToUpdator : public ISpriteMasker
{
public:
    /// Starts from the sprite's position now; target in pixels.
    CSpriteMoveToUpdator( CSprite* sprite, const CPoint<int>& target );
    /// Moves the sprite to the position at value.
    void Update( float value ) override;

private:
    int myTargetX;
    int myTargetY;
    int myStartX;
    int myStartY;
};

/// Fades the sprite's alpha from its value at construction towards target (0..255): at value
/// v the alpha is start + (target - start) * v, truncated toward zero. Only every every-th
/// update is applied (1: each one), and always the final one (v = 1).
class CSpriteSetAlphaUpdator : public ISpriteMasker
{
public:
    /// Starts from the sprite's alpha now.
    CSpriteSetAlphaUpdator( CSprite* sprite, unsigned char target, int every );
    /// Sets the alpha at value, when this update is one to apply.
    void Update( float value ) override;

private:
    unsigned char myTargetAlpha;
    unsigned char myStartAlpha;
    int myEvery;
    int myCounter;
};

} // namespace ceng

#endif
