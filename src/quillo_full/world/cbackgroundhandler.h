#ifndef QUILLO_WORLD_CBACKGROUNDHANDLER_H
#define QUILLO_WORLD_CBACKGROUNDHANDLER_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/world/cbackgroundimage.h"

namespace ceng {
class CXmlFileSys;
class CXmlNode;
}

namespace quillo {

class CQuilloDrawingData;
class CQuilloDrawingDataCollection;

/// The picture behind a level, owned by the physics task: a picture file, drawings painted
/// into one sprite (the editor adds strokes to them), and named elements that scripts show
/// and hide and that may react to the player's first user pin. Positions are screen pixels.
/// Engine thread only.
///
/// XML (the level's "Background"): "BackgroundDrawingData" (a drawing collection, always
/// written), "BackgroundFile" (the picture's sprite file) and "BackgroundHandler" with one
/// "BackgroundElement" per element. Reading also takes "ExternalBackgroundElement" entries
/// (attributes "filename" and "id"), which add the element of a "BackgroundData" file and are
/// written back inline. Every file named there stays in the game's data or the player's
/// folder: another name is refused with a "[WARNING]" and read from nowhere (quillo::LevelFileName).
/// What it and its elements make, whenever they make it, is charged to the content that last
/// cleared it (CLevelOwner): a level's load clears it first.
class CBackgroundHandler
{
public:
    /// The elements, in order.
    class CBackgroundHandlerImpl
    {
    public:
        /// The first element with that id, or null.
        CBackgroundDrawingDataImage* GetElementId( const std::string& id ) const;

        std::vector<std::unique_ptr<CBackgroundDrawingDataImage> > myElements;
    };

    /// Empty: no picture, drawings or elements.
    CBackgroundHandler();
    ~CBackgroundHandler();
    CBackgroundHandler( const CBackgroundHandler& ) = delete;
    CBackgroundHandler& operator=( const CBackgroundHandler& ) = delete;

    /// Deletes the drawings and every element and lets go of every sprite; what it makes from
    /// now on is charged to the content clearing it.
    void Clear();
    /// Reads or writes the level's "Background" element (the cursor's current element).
    /// Reading clears first, then shows the picture and paints the drawings, if any; elements
    /// past max_level_records are left out with one "[WARNING]".
    void Serialize( ceng::CXmlFileSys* fs );

    /// Appends the element a "BackgroundData" file describes (path rules: "/..." as it is,
    /// "data/..." in the bundle, any other name in the player's folder) under id, whatever id
    /// the file gives. A file that cannot be read adds nothing and gives false (the reader
    /// has said why; the caller names the element). Within a level's load, and while the
    /// level plays, a file is read once however many elements name it (ceng::XmlLoadSharedTree).
    bool AddABackgroundElement( const std::string& file, const std::string& id );
    /// Shows the picture of the sprite file as "BackgroundFile" names it; an empty name shows
    /// none. The sprite is the level's, whatever file it shows. Levels older than the
    /// handler's element give only this file.
    void SetFileSprite( const std::string& file );
    /// Hides the first element with that id; nothing when none has it.
    void HideBackgroundElement( const std::string& id );
    /// Shows the first element with that id; nothing when none has it.
    void ShowBackgroundElement( const std::string& id );
    /// Sets the alpha (0 clear .. 255 opaque) of the picture of the first element with that
    /// id, a text's backdrop with it; nothing when none has it or it shows no picture.
    void SetElementAlpha( const std::string& id, unsigned char alpha );
    /// Moves every element's time on by ms of play (the physics task calls it each step), so
    /// that the sprites kept for a fade-out go once it has ended.
    void Update( unsigned int ms );
    /// Tells every element, in order, that the player set a user pin. The physics task calls
    /// it when a user pin has been set.
    void OnDrawAUserPin();
    /// The editor's stroke: data is taken over and joins the drawings; sprite, when not
    /// empty, is kept with the stroke sprites. Without a sprite, a screen-sized buffer sprite
    /// (gameplay options' screen size, at (0, 0), Z 105, on the screen layer) becomes the
    /// drawing sprite when there is none yet.
    void AddDrawingData( CQuilloDrawingData* data, const ceng::CSmartPtr<ceng::CSprite>& sprite );

    /// The drawings' sprite (or the editor's buffer); empty when there is none.
    const ceng::CSmartPtr<ceng::CSprite>& GetDrawingSprite() const { return myDrawingSprite; }
    /// The picture's sprite; empty when there is none.
    const ceng::CSmartPtr<ceng::CSprite>& GetFileSprite() const { return myFileSprite; }
    /// The sprites of the strokes the editor added.
    const std::vector<ceng::CSmartPtr<ceng::CSprite> >& GetStrokeSprites() const { return myStrokeSprites; }
    /// The background drawings (owned), or null when there are none.
    CQuilloDrawingDataCollection* GetDrawingData() const { return myDrawings.get(); }
    CBackgroundHandlerImpl* GetImpl() const { return myImpl.get(); }

private:
    // Adds the elements of the "BackgroundHandler" element's children, in document order.
    void ReadElements( const ceng::CXmlNode* node );

    CLevelOwner myOwner;
    ceng::CSmartPtr<ceng::CSprite> myDrawingSprite;
    ceng::CSmartPtr<ceng::CSprite> myFileSprite;
    std::vector<ceng::CSmartPtr<ceng::CSprite> > myStrokeSprites;
    std::unique_ptr<CQuilloDrawingDataCollection> myDrawings;
    std::unique_ptr<CBackgroundHandlerImpl> myImpl;
};

} // namespace quillo

#endif
