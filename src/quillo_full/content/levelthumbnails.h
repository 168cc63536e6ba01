#ifndef QUILLO_CONTENT_LEVELTHUMBNAILS_H
#define QUILLO_CONTENT_LEVELTHUMBNAILS_H

#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

class CPhysicsTask;

/// The sizes of a level's pictures, in pixels.
constexpr int big_thumb_width_px = 512;
constexpr int big_thumb_height_px = 384;
constexpr int small_thumb_width_px = 256;
constexpr int small_thumb_height_px = 192;

// The cache names of a level file L. Its base name is the text after the last "/" (empty
// when L has none), cut before its last "." (whole when it has none): "data/levels/a.b.xml"
// has the base name "a.b". Names without "data/" are files of the player's folder.

/// "cache/" + base + "_dd.xml": the level's drawing (root "DrawingData").
std::string GetDrawingXmlFile( const std::string& level );
/// "cache/" + base + "_big_thumb.png": its 512 x 384 picture.
std::string GetBigThumbFile( const std::string& level );
/// "cache/" + base + "_small_thumb.png": its 256 x 192 picture, which the level map shows.
std::string GetSmallThumbFile( const std::string& level );

/// Saves the sprite's surface as a PNG file (by the path rules of saves). False, and nothing
/// written, for an empty sprite or one without a surface, or when the file cannot be written.
bool SaveSpriteToPng( const ceng::CSmartPtr<ceng::CSprite>& sprite, const std::string& file );

/// Makes the level's cached drawing and pictures from a world that holds it: saves
/// world.GetAsDrawingData() to drawingFile, then adds marks where the ball (a dark disc of its
/// size) and every star not collected (a gold star) stand, draws it scaled from the level's
/// frame (the 480 x 320 screen) to 512 x 384 and 256 x 192 pixels, with slow drawing off, and
/// saves those pictures as PNG to bigThumbFile and smallThumbFile. Needs a graphics device. False (with an
/// "[ERROR]") when the drawing or a picture cannot be drawn or saved.
bool CreateThumbnailFromWorld( const CPhysicsTask& world, const std::string& drawingFile,
                               const std::string& bigThumbFile, const std::string& smallThumbFile );
/// Loads the level file into a scratch physics world (not run) and makes its drawing and
/// pictures as CreateThumbnailFromWorld. A level that cannot be read is reported ("[ERROR]")
/// and its files are left as they were; false then.
bool CreateThumbnail( const std::string& level, const std::string& drawingFile, const std::string& bigThumbFile,
                      const std::string& smallThumbFile );
/// CreateThumbnail for every level of the level list, in order, under its cache names; the
/// list's placeholder record (no file) is passed over. Returns the number of levels done.
int CreateThumbnailsForAll();

} // namespace quillo

#endif
