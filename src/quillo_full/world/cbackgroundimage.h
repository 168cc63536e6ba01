#ifndef QUILLO_WORLD_CBACKGROUNDIMAGE_H
#define QUILLO_WORLD_CBACKGROUNDIMAGE_H

#include <memory>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/world/levelowner.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

class CQuilloDrawingDataCollection;

/// A piece of scenery behind a level, owned by the background handler.
class IBackgroundImage
{
public:
    virtual ~IBackgroundImage() = default;
    /// False: an element stays until its background is cleared.
    virtual bool IsDead() const = 0;
    /// Told of each user pin the player sets.
    virtual void OnDrawAUserPin() = 0;
    /// Reads or writes the element the cursor stands on.
    virtual void Serialize( ceng::CXmlFileSys* fs ) = 0;
};

/// A named background element: a picture file and drawings, shown or hidden by level scripts
/// ("BackgroundShowElement", "BackgroundHideElement") and, by its type, by the first user pin.
/// Showing fades the picture in over 1 s and replays the drawings stroke by stroke over 2 s;
/// hiding fades both out over 1 s and throws the drawings away, so a later show brings back
/// only the picture. Engine thread only.
///
/// XML ("BackgroundElement" in a level, or the root of a "BackgroundData" file): attributes
/// "id" and "type" ("show_always" (the default, also for an unknown name),
/// "show_after_userpin", "hide_after_userpin", "hidden"), children "BackgroundDrawingData" (a
/// drawing collection) and "BackgroundFile" (a sprite file name; one outside the game's data
/// and the player's folder is refused with a "[WARNING]", as quillo::LevelFileName does).
/// Read, a "show_always" or "hide_after_userpin" element is shown at once, without fade or
/// replay; a "show_after_userpin" element's picture is made at once too, held hidden
/// (ceng::CSpriteHoldScope: it takes no place on the screen layer and no drawn area), and its
/// first show shows it, so that the pin only shows what the level's load made (its drawings
/// are made and replayed as it shows); its animations start from their first frame as it
/// shows, as they would in a picture made at the show. What it makes, whenever it shows, is charged to the content
/// that last read or cleared it (CLevelOwner): a level's element shown at a user pin costs the
/// level as one shown at its load.
class CBackgroundDrawingDataImage : public IBackgroundImage
{
public:
    static constexpr int type_show_always = 0;
    static constexpr int type_show_after_userpin = 1;
    static constexpr int type_hide_after_userpin = 2;
    static constexpr int type_hidden = 3;
    /// The name a type is stored as; "show_always" for a value outside 0 .. 3.
    static std::string TypeName( int type );
    /// The type a stored name gives; 0 ("show_always") for any other text.
    static int TypeOfName( const std::string& name );

    /// Hidden, of type "show_always", without id, picture or drawings.
    CBackgroundDrawingDataImage();
    ~CBackgroundDrawingDataImage() override;
    CBackgroundDrawingDataImage( const CBackgroundDrawingDataImage& ) = delete;
    CBackgroundDrawingDataImage& operator=( const CBackgroundDrawingDataImage& ) = delete;

    bool IsDead() const override { return false; }
    /// The first call only: a "show_after_userpin" element shows, a "hide_after_userpin" one
    /// hides; later pins change nothing.
    void OnDrawAUserPin() override;
    /// Reading clears the element first.
    void Serialize( ceng::CXmlFileSys* fs ) override;

    /// Only when hidden: fades the picture in from its alpha to 255 over 1 s, and replays the
    /// drawings (if any are left) over 2 s. A picture still fading out is taken back from
    /// where its fade stands; at the first show, the one made hidden at the read is shown;
    /// otherwise the picture is loaded.
    void Show();
    /// Only when shown: fades picture and drawings out over 1 s and deletes the drawings.
    /// The element keeps each sprite for 1150 ms of play (Update) to let the fade end, then
    /// lets go of it; a later hide lets go of one still kept at once.
    void Hide();
    /// Moves the element's time on by ms of play: sprites kept for a fade-out past their
    /// 1150 ms are let go.
    void Update( unsigned int ms );
    /// Hidden, untriggered, without sprites or drawings (those fading out go too); id, type
    /// and file name stay. What it makes from now on is charged to the content clearing it.
    void Clear();

    const std::string& GetId() const { return myId; }
    void SetId( const std::string& id ) { myId = id; }
    int GetType() const { return myType; }
    bool IsHidden() const { return myHidden; }
    /// The picture's sprite; empty while hidden.
    const ceng::CSmartPtr<ceng::CSprite>& GetFileSprite() const { return myFileSprite; }
    /// The drawings' sprite; empty while hidden or without drawings.
    const ceng::CSmartPtr<ceng::CSprite>& GetDrawingSprite() const { return myDrawingSprite; }
    /// The drawings (owned), or null when there are none.
    CQuilloDrawingDataCollection* GetDrawings() const { return myDrawings.get(); }

private:
    // Makes the sprites of picture and drawings, the drawings replayed when slowly, and
    // clears hidden.
    void MakeSprites( bool slowly );
    // Makes the picture's sprite hidden, for the first show to show.
    void MakeWaitingSprite();

    // A hidden sprite, kept while its fade-out is seen to its end.
    struct CLeaving
    {
        ceng::CSmartPtr<ceng::CSprite> sprite;
        unsigned int msLeft = 0;
    };

    // Starts the sprite's fade-out and keeps it in leaving (one kept before goes at once).
    static void Leave( ceng::CSmartPtr<ceng::CSprite>& sprite, CLeaving& leaving );
    static void Age( CLeaving& leaving, unsigned int ms );

    CLevelOwner myOwner;
    int myType;
    bool myTriggered;
    ceng::CSmartPtr<ceng::CSprite> myDrawingSprite;
    ceng::CSmartPtr<ceng::CSprite> myFileSprite;
    CLeaving myLeavingDrawing;
    CLeaving myLeavingFile;
    // The picture made at the read, hidden until the first show (empty when it was refused).
    ceng::CSmartPtr<ceng::CSprite> myWaitingSprite;
    bool myWaiting;
    std::string myFileName;
    std::string myId;
    bool myHidden;
    // Last, so that slow drawers still replaying them finish before the sprites go.
    std::unique_ptr<CQuilloDrawingDataCollection> myDrawings;
};

/// Binds drawings to the child "BackgroundDrawingData" of the cursor's element. Writing makes
/// an empty collection first when there is none, so the child is always written; reading
/// makes one when the child is present.
void BindBackgroundDrawings( ceng::CXmlFileSys* fs, std::unique_ptr<CQuilloDrawingDataCollection>& drawings );

/// A sprite of the file by the sprite factory (on the screen layer), the name placed by the
/// path rules ("data/..." in the bundle, any other in the player's folder), charged to owner;
/// empty for an empty name.
ceng::CSmartPtr<ceng::CSprite> BackgroundSprite( const CLevelOwner& owner, const std::string& file );

} // namespace quillo

#endif
