#ifndef QUILLO_WORLD_LEVELBUDGET_H
#define QUILLO_WORLD_LEVELBUDGET_H

#include <cstddef>
#include <memory>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/xmlloadscope.h"

namespace quillo {

/// The most bytes the files a level names may make the game hold in all (6 MiB; the level
/// file itself is bounded by its size and its records' own limits): each picture file
/// its whole decoded picture (4 bytes a pixel of the file) and its texture, each brush its
/// file and masks, each XML file its size and what its parsed tree holds (ceng::xml_part_bytes
/// an element and an attribute, and their long names, values and texts), counted once a file
/// however often the level names it. The
/// game's largest level (39) holds under 1.5 MiB, so a level of the player's has about four times
/// that: a picture of 1024 x 512 pixels costs 4 MiB, one of 1024 x 1024 8 MiB and is left out.
constexpr size_t level_budget_bytes = size_t( 6 ) << 20;

/// The most pixels of stroke a level's drawings (its bodies', its background's, and those its
/// background elements paint later) may paint in all. The game's longest (level 6) paints
/// about 10,300; this is about four times that, two and a quarter of the longest drawings
/// one may keep.
constexpr double level_stroke_px = 45000.0;

/// The most drawings a level reads (its bodies', its background's and its elements' strokes,
/// each child of a collection one): each reads its brush and is painted. The game's busiest
/// level holds 56; a level the editor saves at every bound, a drawing for each of its 500
/// bodies; this is four times those bodies. Past it a drawing is read as empty, with one
/// warning naming the level.
constexpr size_t level_drawings = 2000;

/// The most bytes the surfaces a level's drawings are painted into may hold in all (16 MiB, 4
/// bytes a pixel): a level the editor saves at every bound paints its 500 drawn bodies into
/// about 8 MiB; a drawing collection's surface spans its children however short their strokes.
constexpr size_t level_surface_bytes = size_t( 16 ) << 20;

/// The most animations and frames the animated sprites of a level's sprite files may make in
/// all: each element's animations are made once a load and shared by every sprite of it
/// (ceng::CAnimationSet), and made and charged again only where the load could not keep them.
/// The game's sprite files hold at most 3 animations of 6 frames (9 in all, 24 files); this is
/// about what the level's budget lets its files' parse hold (some 9,000 empty animations a file,
/// each element and attribute charged), about 2.4 MiB made, so that a level whose shows find
/// nothing kept cannot make more by showing again. Past it the sprite whose read passes it is
/// not made, with one warning naming the level.
constexpr size_t level_animation_parts = 20000;

/// The budget of the level last loaded: each level load (a file, or a tree of the editor's)
/// starts a new one, charged by the load and then by the level's own script lines, so a
/// level's pictures, brushes and XML files past level_budget_bytes are left out with one
/// warning naming the level and the first file left out, and its drawings from the one that
/// passes level_stroke_px on with one warning naming the level (a body with them), as are its
/// drawings past level_drawings and the surfaces of its drawings past level_surface_bytes
/// (each charged 4 bytes a pixel as it is made), and its sprites whose animations and frames
/// would pass level_animation_parts. What the
/// game loads for itself (the title, the map, the menus) is never charged, nor is any file of
/// the game's data (ceng::IsGameDataPath: the movie bars, the ball, the game's brushes and
/// XML files), whoever names it, but for its pictures: those the level names are charged as
/// its own files, from the player's folder, are, save those the game itself shows already
/// (ceng::LoadBudgetAllowsPicture).
/// Engine thread only.
ceng::CLoadBudget& LevelBudget();

/// A budget of a level's bounds above, nothing charged, owned by nobody: what a level's load
/// charges before it becomes LevelBudget().
ceng::CLoadBudget NewLevelBudget();

/// The files of the level last loaded, kept while it plays: each name its load and its lines
/// give (a camera animation, a background element, the sprite file an element shows, a
/// picture, a sound effect) is looked up once for the level however often they name it, and
/// each file read and parsed once, so a later naming costs no look at the file system: a file
/// missing or refused is told once and not looked for again, and one changed on disk is not
/// read again, until the next load. Each new name, and each file of the level's own read,
/// counts against the load's bound (ceng::xml_max_load_bytes), past which nothing new is read,
/// with one warning. Dropped when a level's world is cleared, so the next level reads its
/// files afresh; null while no level is loaded. Engine thread only.
std::shared_ptr<ceng::CXmlLoad>& LevelXmlFiles();

} // namespace quillo

#endif
