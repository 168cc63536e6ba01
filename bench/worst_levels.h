#ifndef QUILLO_BENCH_WORST_LEVELS_H
#define QUILLO_BENCH_WORST_LEVELS_H

// Levels that each push one bound of what a level file may cost as far as it goes, for the
// worst-levels benchmark. Each case sits at its bound, or one step past it where the loader
// cuts the rest away (so the cut is exercised too); a bound that refuses a whole file is met
// exactly. The sizes below are the only place the cases' sizes live: each follows the bound it
// is named after.

#include <cstddef>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "ceng/utils/xml/xmlparser.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/cphysicsserializer.h"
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

// Hostile texts: a level holding one text of nearly 16 MiB (its file as large as any XML file
// is read), and one holding an attribute value of 15 MiB: each passes the level file's bound
// (quillo::max_level_file_bytes) and the longest text or tag a file may hold, and is refused.
constexpr size_t worst_text_node_bytes = ceng::xml_max_file_bytes - ( size_t( 64 ) << 10 );
constexpr size_t worst_attribute_value_bytes = size_t( 15 ) << 20;

// A large named file: a camera animation of 5 MiB, nearly all one text, named by a repeating
// timer: its parse passes what a step's calls allow (quillo::parse_bytes_per_call) long before
// its text passes its bound, so the level's lines stop and the file gives nothing.
constexpr size_t worst_named_camera_bytes = size_t( 5 ) << 20;

/// One worst-case level: the name of the bound it pushes and its level file's name in the
/// folder it was written to; refused when the loader is to turn the whole file away (what is
/// measured then is the cost of finding that out).
struct CWorstLevel
{
    std::string bound;
    std::string file;
    bool refused = false;
};

/// Writes every worst-case level, with the pictures, brush and element files it names, into
/// folder (the player's folder, so that the levels load by the names given). Returns the
/// levels in the order of the bounds above; empty, with an "[ERROR]" line, when a file cannot
/// be written.
std::vector<CWorstLevel> WriteWorstLevels( const std::string& folder );

} // namespace benchsupport

#endif
