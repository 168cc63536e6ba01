#ifndef CENG_GFX_ANIMATION_ANIMATEDSPRITE_H
#define CENG_GFX_ANIMATION_ANIMATEDSPRITE_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animation.h"
#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

class CAnimationSet;

/// The sprite kind "sprite_animated": a sprite with named animations, playing one at a time.
/// While it plays it is registered with the animation updater, which advances its clock
/// (SetTime) and updates it whenever GetNextUpdate() has come; frames then change the part
/// of the image shown or play sounds. The sprite factory makes it from sprite XML.
///
/// XML, after the sprite's own children: "CurrentAnimation" (name), "CurrentFrame",
/// "MiniumUpdateTime" (ms), "Play" (bool), "TimeMultiply" (float), then one "Animation"
/// element per animation. Reading appends the animations read and starts the named current
/// animation with Play2 (none when the name is empty, whatever "Play" says); read under a
/// CSpriteHoldScope, that start waits for the sprite's first SetVisibility( true ) (written
/// meanwhile, the sprite gives the name it waits to start).
/// The animations a read makes are shared, read-only, by every copy of the sprite and every
/// sprite read again from the same element of a file a load keeps (CAnimationSet); a sprite
/// holds only where it stands in the one it plays, which starts from its beginning whenever
/// another animation becomes current. A read whose animations the open load budget refuses
/// leaves the sprite refused (IsAllowed false: the factory makes none).
/// What its frames do is charged to the work meter open when it was made (its content's),
/// whenever they run. Engine thread only.
class CAnimatedSprite : public CSprite
{
public:
    /// No animations, not playing, clock 0, polled every 250 ms, time multiplier 1.
    CAnimatedSprite();
    /// Leaves the updater and lets go of its animations.
    ~CAnimatedSprite() override;

    /// 4 (sprite_animated).
    int GetType() const override;
    /// The animated sprite's copy: its animations (shared, the current one played from its
    /// start), and, shown by parts, the animation its read started started again as the read
    /// started it (played, its first frame shown at once).
    CSprite* Copy( const ISpriteCopier& parts ) const override;
    /// Reads or writes the sprite and its animations (see the class comment).
    void Serialize( CXmlFileSys* filesys ) override;
    /// Play( name ).
    void PlayAnimation( const std::string& name ) override;

    /// A held sprite (see CSpriteHoldScope) starts its current animation from its first
    /// frame, as reading would have, and then shows.
    void SetVisibility( bool visible ) override;

    /// Plays on: (re)registers the sprite with the updater and marks it playing; not playing
    /// when the updater refuses a new animation (an open work meter's content has spent its
    /// work). Ends a hold: what plays now is what the caller asked for.
    void Play();
    /// Stops: not playing, and out of the updater.
    void Pause();
    /// Starts the named animation (the first of that name) from its first frame, unless it is
    /// the one playing (then it runs on unchanged). A name no animation has keeps the current
    /// animation, but the frame and clock are reset and the sprite plays all the same.
    void Play( const std::string& name );
    /// As Play( name ), and the first frame is shown at once: the clock is set to when that
    /// frame is due and the sprite is updated immediately.
    void Play2( const std::string& name );

    /// Advances the sprite's clock to the updater's time now (ms), scaled by the time
    /// multiplier. The first call after a reset starts the clock at now. Updater only.
    void SetTime( const unsigned int& now );
    /// Works on the current frame of the current animation at the sprite's clock; nothing
    /// without a current animation or while not playing.
    void Update();
    /// When the sprite is next due (ms, the updater's time): the current animation's next
    /// update time, or, without one or for an animation without frames, the minimum update
    /// time after the last clock reading.
    unsigned int GetNextUpdate() const;

    /// True while playing.
    bool IsPlaying() const;
    /// True while read under a hold and not yet shown or played.
    bool IsHeld() const;
    /// The name of the current animation; "" when there is none.
    std::string GetCurrentAnimationName() const;
    /// The index of the frame the current animation works on next.
    int GetCurrentFrame() const;
    /// The sprite's clock in ms; 0 until the updater has set it.
    unsigned int GetTime() const;
    /// The animations it plays from, shared with every sprite of its element; null before a
    /// read gives it any.
    const CAnimationSet* GetAnimations() const { return myAnimations.get(); }

private:
    // Copy's: the animations as read, the same one current, nothing played, the clock at 0.
    CAnimatedSprite( const CAnimatedSprite& other );

    // Makes the first animation of that name current, played from its start when it was not
    // current; false (nothing changed) when none has it.
    bool SelectAnimation( const std::string& name );
    // Play2's start: from the current animation's first frame (when fromItsStart) on, played and
    // updated at once.
    void Start( bool fromItsStart );
    // What a read does with the animation it names: starts it from its first frame, or, under a
    // hold, keeps it to start at the first showing. A copy of a read sprite starts the same way.
    void StartAsRead( const std::string& name );

    // Null until a read gives it animations.
    std::shared_ptr<const CAnimationSet> myAnimations;
    // One of myAnimations, or null.
    const CAnimation* myCurrentAnimation;
    // Where it stands in the current animation.
    CAnimationPlay myPlay;
    int myCurrentFrame;
    unsigned int myClock;
    unsigned int myClockMark;
    unsigned int myMinimumUpdateTime;
    bool myPlaying;
    float myTimeMultiply;
    // The current animation read under a hold, started at the first showing; empty when none
    // waits.
    std::string myHeldAnimation;
    // The animation its read started, or holds to start, as a copy's start does again (a copy of
    // a held read too, whose current animation is chosen only as it shows); empty when none.
    std::string myReadAnimation;
    // The meter of the content that made it (null: the game's); such meters live as long as
    // the process.
    IWorkMeter* myWorkMeter;
};

} // namespace ceng

#endif
