#ifndef QUILLO_BENCH_WORST_LEVELS_H
#define QUILLO_BENCH_WORST_LEVELS_H

// Levels that each push one bound of what a level file may cost as far as it goes, for the
// worst-levels benchmark. Each case sits at its bound, or one step past it where the loader
// cuts the rest away (so the cut is exercised too); a bound that refuses a whole file is met
// exactly. The sizes below are the only place the cases' sizes live: each follows the bound it
// is named after.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "ceng/utils/xml/xmlparser.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/utils/ccheckcollision.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cscriptedevents.h"
#include "quillo_full/world/levelbudget.h"
#include "quillo_full/world/physics_utils.h"

namespace benchsupport {

// Most pictures: distinct picture files shown at once as the level's background elements, one
// more than the level's budget holds. Each is charged its whole decoded file and its texture,
// so square power-of-two sides (no texture larger than the file) decode the most pixels the
// budget allows; the side is the largest of those of which more than one fits.
constexpr int worst_picture_side_px = 512;
constexpr size_t worst_picture_bytes = size_t( 8 ) * worst_picture_side_px * worst_picture_side_px;
constexpr int worst_picture_count = static_cast<int>( quillo::level_budget_bytes / worst_picture_bytes ) + 1;

// Largest brush: one square mask of the largest side a brush image may have, stamped at the
// closest spacing along the longest drawing the level's stroke bound lets such a brush paint
// (a brush wider than quillo::stroke_brush_side_px counts its stroke by its area) beside the
// ground's outline (worst_ground_stroke_px, its 930 pixels and room to spare).
constexpr int worst_brush_side_px = ceng::max_brush_image_side;
constexpr double worst_ground_stroke_px = 1000.0;
constexpr double worst_brush_area_ratio =
    double( worst_brush_side_px ) * worst_brush_side_px / ( quillo::stroke_brush_side_px * quillo::stroke_brush_side_px );
constexpr double worst_brush_stroke_px = ( quillo::level_stroke_px - worst_ground_stroke_px ) / worst_brush_area_ratio;
constexpr float worst_brush_drawing_px = worst_brush_stroke_px < quillo::max_drawing_length_px
                                             ? static_cast<float>( worst_brush_stroke_px )
                                             : quillo::max_drawing_length_px;

// Brush over the whole stroke: drawings of that brush, each a short piece, together as long
// as the level's whole stroke bound (the last ones past what the level paints with it, left
// out as the bound is passed).
constexpr float worst_brush_piece_px = 1250.0f;
constexpr int worst_brush_piece_count = static_cast<int>( quillo::level_stroke_px / worst_brush_piece_px );

// Stamps over a short stroke: drawings of the widest brush, each a small square outline whose
// stored stamps (a drawing's "UncompressedPoints", painted in place of its points) are as many
// as a drawing keeps, at two places in turn, so that none is a repeat of the one before; as
// many such drawings as the level's stroke bound lets their outlines paint. The same drawings
// as a hidden background element's, shown by a timer at step worst_stamp_show_step.
constexpr size_t worst_stamps = quillo::max_drawing_stamps;
constexpr int worst_stamp_square_px = 60;
constexpr int worst_stamp_drawings = static_cast<int>( ( quillo::level_stroke_px - worst_ground_stroke_px ) /
                                                       ( 4.0 * worst_stamp_square_px * worst_brush_area_ratio ) );
constexpr int worst_stamp_show_step = 10;

// Script work is bounded per step in console calls (quillo::max_script_calls_per_step); a step
// past it stops the level's scripts, which then cost nothing, so the script cases come as close
// to it as they can without passing it. One timer running the explosion command makes
// worst_command_calls calls a step, and each line 1 more for every line_chars_per_call of it.
constexpr size_t worst_command_calls = 6;

// Longest script line: repeating timers whose lines are as long as a timer's line may be, all
// of explosion commands, as many as a step's calls allow.
constexpr size_t worst_script_line_chars = quillo::max_timed_line_chars;

// Most timers: repeating timers of one explosion command each, as many as a step's calls allow.
constexpr size_t worst_timer_count = quillo::max_script_calls_per_step / worst_command_calls;

// Largest XML: XML files each of a quarter of the elements the level's budget holds (each
// charged its bytes and ceng::xml_part_bytes), each element as short as it gets, named by the
// level (itself the first) one past what its budget holds.
constexpr size_t worst_xml_element_bytes = 8;
constexpr int worst_xml_file_elements =
    static_cast<int>( quillo::level_budget_bytes / ( worst_xml_element_bytes + ceng::xml_part_bytes ) / 4 );
constexpr size_t worst_xml_file_count =
    quillo::level_budget_bytes /
        ( ( worst_xml_element_bytes + ceng::xml_part_bytes ) * static_cast<size_t>( worst_xml_file_elements ) ) +
    1;

// Most bodies and shapes: one body and one shape more than a level makes, the bodies standing
// in touching columns, each with a small drawn outline.
constexpr int worst_body_count = quillo::max_level_bodies + 1;
constexpr int worst_shape_count = quillo::max_level_shapes + 1;

// Explosions over a full pile: the pile above under repeating timers of one explosion each
// over all of it, as many as a step's calls allow with each explosion's shapes counted.
constexpr size_t worst_explosion_calls =
    worst_command_calls + static_cast<size_t>( ceng::physics::explosion_query_shapes ) / quillo::shapes_per_call;
constexpr size_t worst_pile_explosion_count = quillo::max_script_calls_per_step / worst_explosion_calls;

// Long ids over a full pile: the pile's bodies named by ids as long as a timer's line lets a
// command name one, alike but for their last characters, so that every lookup compares each
// in full; repeating timers look up an id no body has, as many as a step's calls allow.
constexpr size_t worst_id_chars = quillo::max_timed_line_chars - 64;

// Files re-read by a timer: one camera animation file as large as the level's budget holds
// (each of its steps two elements and two attributes), loaded every step by one timer.
constexpr char worst_camera_step[] = "<Translate type=\"scale\" length=\"1\">\n<Target>1</Target>\n</Translate>\n";
constexpr size_t worst_camera_step_bytes = sizeof( worst_camera_step ) - 1;
constexpr size_t worst_camera_steps =
    ( quillo::level_budget_bytes - ( size_t( 1 ) << 20 ) ) / ( worst_camera_step_bytes + 4 * ceng::xml_part_bytes );

// Element toggles: as many background elements as a level holds, as many of them hidden and
// shown again every step by a repeating timer each (while their fades run) as a step's calls
// allow, each toggle counted as it looks through the elements for its id: worst_toggle_calls
// a timer's line, its two lookups besides.
constexpr size_t worst_toggled_elements = quillo::max_level_records;
constexpr size_t worst_toggle_calls = 8;
constexpr size_t worst_toggle_timers =
    quillo::max_script_calls_per_step / ( worst_toggle_calls + 2 * worst_toggled_elements / quillo::records_per_call );

// Elements of many sprites: background elements whose picture is one sprite file of a
// collection of worst_collection_sprites sprites (about 131 KB), shown by timers due in one
// step, shown from the start, or a number of them shown and hidden again every step. Each
// sprite made is the level's work, and its live sprites are bounded.
constexpr int worst_collection_sprites = 1000;
constexpr int worst_collection_elements = 300;
constexpr int worst_cycled_elements = 100;

// Elements that fill the screen: collections as above of a picture of worst_fill_side_px
// (random pixels), one element of it or worst_fill_elements (ten collections'
// sprites); ten of a worst_small_fill_side_px picture, seen as they stand, or all in the
// screen's middle seen through the camera zoomed in worst_fill_zoom times for most of the play (a camera animation the level
// starts, which then zooms back out); one of that small picture grown to
// worst_grown_fill_side_px by its sprites' Resize; and ten of the large one shown and hidden
// again every step. Each sprite shown is charged its screen area against the level's drawn
// area, and each drawn what the camera makes of it in the frame, so a frame draws at most that
// area of them whatever the case.
constexpr int worst_fill_side_px = 256;
constexpr int worst_small_fill_side_px = 64;
constexpr int worst_grown_fill_side_px = 256;
constexpr int worst_fill_elements = 10;
constexpr int worst_fill_zoom = 8;

// Long texts: a text sprite file of the player's folder shown by a background element, its text
// far past what a text sprite holds (ceng::CTextSprite::max_text_bytes: each keeps its first
// ones), of words of the game's font's widest glyph: worst_text_chars in the game's font wrapped
// in a column as tall as a position read from a file may be (worst_text_rect_px);
// worst_long_text_chars in the built-in font on one line; as many in the game's font on one
// line of a rectangle as wide; and that file named by as many elements as a level holds. Each
// sprite shown covers what its glyphs cover, so the level's drawn area shows a few at most.
constexpr size_t worst_text_chars = 100000;
constexpr size_t worst_long_text_chars = 1000000;
constexpr size_t worst_text_elements = quillo::max_level_records;
constexpr int worst_text_rect_px = 1 << 24;

// Texts in a level's tinted font: text sprites of a short word, as many as a level keeps alive,
// in collections of worst_collection_sprites, their font a file of the player's folder that
// tints the game's largest picture (the map's, 618 x 358) as its glyph sheet. The tinted sheet
// is made once for them all and charged to the level once; each sprite shown covers what its
// glyphs cover.
constexpr int worst_tinted_text_sprites = static_cast<int>( quillo::max_level_sprites );
constexpr int worst_tinted_text_elements = worst_tinted_text_sprites / worst_collection_sprites;

// Sounding animations: animated sprites, as many as a level keeps alive, in collections of
// worst_collection_sprites, each of one sprite file of the player's folder whose animation
// loops over two frames of 1 ms, each playing a sound effect whose name is
// worst_sound_name_chars long (no such file): every sprite keeps its own copy of its
// animation, and each frame drawn plays a frame of each.
constexpr int worst_sound_name_chars = 30000;
constexpr int worst_sounding_elements = static_cast<int>( quillo::max_level_sprites ) / worst_collection_sprites;
// The same with worst_sounding_still_frames frames more in the animation (each 14 bytes of the
// file): every read of the file warns of the sound's name, and each sprite holds the whole
// animation.
constexpr int worst_sounding_still_frames = 1000;

// The game's own pictures placed by a level and zoomed: as many stars as a level file may list
// (its load keeps five), all at the screen's middle in the game's star picture, or as many bodies there in the game's ball
// picture (the ball elsewhere), seen through the camera zoomed in worst_picture_zoom times for
// most of the play (a start-up camera animation, which then zooms back out). The level placed
// them, so each counts against its drawn area however it is pictured, its ball, stars and
// ground first.
constexpr int worst_zoomed_pictures = static_cast<int>( quillo::max_level_records );
constexpr int worst_picture_zoom = 100;

// Stars collected at once: one star listed first, away from the ball, then as many as a level
// file may list but one, all where the ball starts. The load keeps the first five, so its first
// step collects four together, heard by the game's star display as in the game (the level
// task's map), and the one left stays drawn elsewhere.
constexpr int worst_collected_stars = static_cast<int>( quillo::max_level_records ) - 1;

// Elements shown at the player's pin: one element picturing worst_screen_pictures pictures each
// as large as the screen, or as many elements as a level holds, each of worst_tiny_sprites tiny
// sprites (a million sprites asked for at one pin); each beside its twin, the same shown from
// the start. The pin is set on the ground at the start of step worst_pin_step, inside its time;
// the elements' pictures are the level's, made hidden with it as the twin's are made shown, so
// the pin's step only shows them.
constexpr int worst_screen_pictures = 100;
constexpr int worst_pin_elements = static_cast<int>( quillo::max_level_records );
constexpr int worst_tiny_sprites = 2000;
constexpr int worst_pin_step = 10;

// Movie bars every step: repeating timers each opening the game's movie bars (two sprites and
// their slides a call).
constexpr size_t worst_movie_bar_timers = 1200;

// Attribute-heavy level: a level file as large as a level file may be, filled with elements of
// many short attributes each.
constexpr int worst_attributes_per_element = 600;
constexpr size_t worst_attribute_file_bytes = quillo::max_level_file_bytes - ( size_t( 64 ) << 10 );

// Longest drawings: bodies each with one drawing one point longer and a little longer than a
// drawing keeps, one more than the level's stroke bound paints (later ones would be left out
// unpainted), while the level file stays within the level's budget, less room for the ball's,
// the star's and the brush's small files.
constexpr size_t worst_drawing_points = quillo::max_drawing_points + 1;
constexpr float worst_drawing_length_px = quillo::max_drawing_length_px * 1.002f;
constexpr int worst_drawing_count = static_cast<int>( quillo::level_stroke_px / quillo::max_drawing_length_px ) + 1;
constexpr size_t worst_drawings_file_bytes = quillo::level_budget_bytes - ( size_t( 64 ) << 10 );

// Files a level's lines name at every step, each looked up once a load: repeating timers of
// one naming each, as many as the most timers case queues and a step's calls allow, less room
// for the first step's looks (worst_first_look_calls). Each timer's calls: its line, the
// command and each argument; the camera's one move (an animator) besides, and OptionsReload's
// two looks at the options file (the folder's and the file's).
constexpr size_t worst_first_look_calls = 1000;
constexpr size_t worst_naming_calls = 3 + quillo::calls_per_animator;
constexpr size_t worst_reload_calls = 2 + 2 * quillo::calls_per_file_call;
constexpr size_t worst_element_calls = 4;
// Cached-file namings: a camera animation file of 125 bytes, read once, named by every timer.
constexpr char worst_small_camera[] = "<CameraAnimation><Animation><Translate type=\"scale\" length=\"100\">"
                                      "<Target>2</Target></Translate></Animation></CameraAnimation>";
// Missing files named at every step: a camera file and an element file none has written; and
// distinct missing files, each named by its own timer, more than a step's calls let it look
// up (their looks charged, the level's lines stop in the first step).
constexpr size_t worst_distinct_missing_files = 1000;
// A file rewritten during play: a camera animation of 32 KB named by a timer at every step
// and written anew before every step, a little longer each time.
constexpr size_t worst_rewritten_bytes = size_t( 32 ) << 10;

// Hostile texts: a level holding one text of nearly 16 MiB (its file as large as any XML file
// is read), and one holding an attribute value of 15 MiB: each passes the level file's bound
// (quillo::max_level_file_bytes) and the longest text or tag a file may hold, and is refused.
constexpr size_t worst_text_node_bytes = ceng::xml_max_file_bytes - ( size_t( 64 ) << 10 );
constexpr size_t worst_attribute_value_bytes = size_t( 15 ) << 20;

// A large named file: a camera animation of 5 MiB, nearly all one text, named by a repeating
// timer: its parse passes what a step's calls allow (quillo::parse_bytes_per_call) long before
// its text passes its bound, so the level's lines stop and the file gives nothing.
constexpr size_t worst_named_camera_bytes = size_t( 5 ) << 20;

// The complexity table: for each kind of item a level (or the player's folder) can multiply,
// a level of n items and one of 4n, 4n at or near the item's bound, so that a figure growing
// faster than the items shows in its ratio. The kinds and their n are in WriteComplexityLevels.
constexpr int complexity_growth = 4;

// Contacts: small boxes, 64 a body (the most shapes a body has), each standing on the ground
// with its two corners; complexity_contact_boxes of them, 15 bodies, are about 1,900 contact
// points with the ground, under the level's 1,000 shapes.
constexpr int complexity_boxes_per_body = 64;
constexpr int complexity_contact_boxes = 15 * complexity_boxes_per_body;
// Collision-listener entries on the ground under those boxes: silent ones (an impact above
// what any contact makes) and firing ones (always, a line of one command).
constexpr int complexity_silent_entries = 10000;
constexpr int complexity_firing_entries = 1000;
// Sprites of one collection file, each entry as short as it may be: every element and attribute
// of the file is charged to the level's budget (6 MiB), which holds about this many; of one
// picture, or each of its own 1 x 1 picture file.
constexpr int complexity_collection_sprites = 7000;
// Of a picture of the game's the budget holds fewer, its longer name charged to each.
constexpr int complexity_game_picture_sprites = 6000;
// Distinct tints: text sprites each in a font file of its own tint of one 2 x 2 sheet, as many
// as the budget holds of such entries; a tint is three characters, each of
// complexity_tint_levels values.
constexpr int complexity_tint_levels = 16;
constexpr int complexity_distinct_tints = 4050;
// The game's own pictures named by a level: elements each a 4 x 4 sprite of one of them, as
// many as the game's data holds, near enough (it holds 122 PNG files).
constexpr int complexity_game_pictures = 120;
// Sprite files of the player's folder named by a level: each its own file, written (a sprite
// of a small picture of the game's) or missing, complexity_files_per_collection to an element.
constexpr int complexity_sprite_files = 2500;
constexpr int complexity_files_per_collection = 5;
// The player's copies of the game's levels 02 to 50, each as large as a level file may be,
// read for the star total the New Game tap shows.
constexpr int complexity_level_copies = 49;
// Stars of the level's own two-frame animation, as many as a level file may list (its load
// keeps five), beside scenery
// sprites (elements of collections of worst_collection_sprites tiny sprites).
constexpr int complexity_animated_stars = static_cast<int>( quillo::max_level_records );
constexpr int complexity_scenery_sprites = 9000;
// Bodies released in play: small boxes falling from complexity_fall_from_m, low in the world,
// leave it together about a second in, each release dropping what is tied to its body. Pairs
// kept apart: the timers' lines pair complexity_apart_bodies of them, as few as give
// quillo::max_collision_pairs pairs, complexity_pair_lines a step (lines as long as a timer's
// may be, each about 730 calls, within the step's 8,000).
constexpr float complexity_fall_from_m = 44.5f;
constexpr int complexity_apart_bodies = 142;
static_assert( complexity_apart_bodies * ( complexity_apart_bodies - 1 ) / 2 >= static_cast<int>( quillo::max_collision_pairs ),
               "as many pairs as the bound" );
constexpr int complexity_pair_lines = 8;
// Timers tied to bodies: the falling boxes in touching twins, each twin's listeners queuing a
// timer that never falls due at every step, tied to its box: about 3,700 timers at n by the
// time they fall out, the queue full (quillo::max_timed_scripts, 10,000) at 4n.
constexpr unsigned int complexity_body_timer_delay_ms = 100000;
// Rope pieces: one rope lying in a fixed slab it may not touch, its end on a pin set on the
// slab, so that each piece is kept apart from the slab by the pin; the player taps the rope
// away at worst_pin_step. A rope of complexity_rope_pieces pieces, the most the object limit
// lets one rope have beside the level's other bodies.
constexpr int complexity_rope_pieces = 480;
/// The point text rows' n, in KiB (a rope's stroke, a drawing's stamps): 4n is a quarter of
/// the largest level file.
constexpr int complexity_point_text_kib = 500;
// Put-back bodies: fixed small boxes with a rest record resting below the play box, inside the
// world, so that each is put back at every step, beside the player's pins and constant forces
// on the ground, as many of each as the bodies scaled to the records' bound (500 beside 496).
constexpr float complexity_put_back_y_m = 20.0f;
// Ball-named bodies: fixed circles of the ball's size named as the ball, in a row above the
// stars, out of their reach, so that no star is collected and every one is looked at.
constexpr float complexity_named_balls_y_m = -20.0f;
// Tiny drawings: strokes of two points two pixels apart, in rows over the screen, all in one
// element's drawing collection, as many as a level reads (quillo::level_drawings), each of the
// game's brush, of a brush file of its own, or of a brush file of its own that is missing.
constexpr int complexity_tiny_drawings_per_row = 150;
// Drawing collections: elements each a collection of two tiny drawings this far apart, about
// as wide as a drawing may be painted, as many as a level holds elements.
constexpr float complexity_collection_width_px = 1000.0f;
// Animations of one sprite file x its sprites: the file's animations made once a load and
// shared by every sprite of it. From the start, complexity_animated_elements elements each show
// a collection of complexity_animated_entries entries of the file (10,000 sprites, the live
// bound). At 4n the file holds complexity_file_animations empty animations, about as many as
// the level's budget (6 MiB) lets one file's parse hold (each element and attribute charged).
constexpr int complexity_animated_entries = 100;
constexpr int complexity_animated_elements = static_cast<int>( quillo::max_level_sprites ) / complexity_animated_entries;
constexpr int complexity_file_animations = 9000;
// Shown and hidden by timers: hidden elements of collections of complexity_cycled_entries
// entries of a file of one-frame animations (at 4n complexity_shown_animations, about as many
// as the budget lets one file hold), three shown a step and hidden the next, each shown again
// every complexity_cycle_steps steps, past the 1,150 ms a hidden element keeps its picture;
// one element shown from the start, so that the file is read by the load.
constexpr int complexity_cycled_entries = 25;
constexpr int complexity_cycled_a_step = 3;
constexpr int complexity_cycle_steps = 80;
constexpr int complexity_shown_animations = 5000;
// The sprites of a file of 5,000 empty animations loaded once, as five elements of the
// collection above: 500 sprites.
constexpr int complexity_file_sprites_elements = 5;
constexpr int complexity_file_sprites_animations = 5000;

// Warnings of one kind: shapes of no points (`<Shape shape_type="2"/>`), each refused with a
// warning naming its body and shape, complexity_bad_shapes_per_body to a body; at 4n as many as
// a level file's elements and attributes hold (two a shape, ceng::max_xml_parts), less room for
// the rest of the level.
constexpr int complexity_bad_shapes_per_body = 200;
constexpr int complexity_bad_shapes = 60000;
static_assert( 2 * complexity_bad_shapes < ceng::max_xml_parts, "within a file's elements and attributes" );

/// One worst-case level: the name of the bound it pushes and its level file's name in the
/// folder it was written to; refused when the loader is to turn the whole file away (what is
/// measured then is the cost of finding that out); eachStep, when set, is done before each
/// step of a play (step from 0), outside its time, as something outside the game would
/// (rewriting a file); playerStep, when set, is done at the start of each step, inside its
/// time, on the level's physics task, as the player's input (setting a pin); twin, when set,
/// names the case of the same content shown from the start, whose peak memory this case's is
/// set beside; starDisplay when the play is to have the game's star display hear of its stars
/// (as the level task's map does), each of the level's stars new to the player.
struct CWorstLevel
{
    std::string bound;
    std::string file;
    bool refused = false;
    std::function<void( int step )> eachStep{};
    std::function<void( int step, quillo::CPhysicsTask& task )> playerStep{};
    std::string twin{};
    bool starDisplay = false;
    /// For a row of the complexity table: the kind of item and how many the level holds.
    std::string kind{};
    int items = 0;
    /// Done before each play (start true) and after it (false), outside its time: the player's
    /// copies put in place anew, so that the star total reads them again, and taken away.
    std::function<void( bool start )> aroundPlay{};
    /// The play is the star total the New Game tap counts (every level's file, the player's
    /// copies first), not a level's: its load is the count.
    bool starTotal = false;
    /// A level played after each play of this one in the same process, its peak memory
    /// reported beside this one's ("" for none).
    std::string after{};
};

/// Writes a square picture of side px of random opaque pixels as PNG: it barely compresses,
/// so it decodes slowest. False when it cannot be written.
bool WriteNoisePicture( const std::string& path, int side );

/// Writes every worst-case level, with the pictures, brush and element files it names, into
/// folder (the player's folder, so that the levels load by the names given). Returns the
/// levels in the order of the bounds above; empty, with an "[ERROR]" line, when a file cannot
/// be written.
std::vector<CWorstLevel> WriteWorstLevels( const std::string& folder );

/// Writes the complexity table's levels (every kind at n and at 4n, in that order) and the
/// specific rows built from the same writers into folder, as WriteWorstLevels does.
std::vector<CWorstLevel> WriteComplexityLevels( const std::string& folder );

/// The text of a level file as the worst cases write theirs: the start-up script ("" for
/// none), the background elements and the bodies after the ball, for other benchmarks to build
/// their own levels alike.
std::string WorstLevelText( const std::string& startup, const std::string& elements, const std::string& bodies );
/// The ground every worst case stands on (bodies for WorstLevelText).
std::string WorstGround();
/// The ground and the pile of the bodies case, each pile body named by ids( i ) (bodies for
/// WorstLevelText).
std::string WorstPile( const std::function<std::string( int )>& ids );

} // namespace benchsupport

#endif
