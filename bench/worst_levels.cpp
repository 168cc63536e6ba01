#include "worst_levels.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/logger/logger.h"
#include "platform/frame_image.h"
#include "platform/platform_files.h"
#include "quillo_full/options/cglobaloptions.h"

namespace benchsupport {

namespace {

// Level files store the 480 x 320 screen as 1024 x 768 units; a metre is 32 units, the
// world's origin at (512, 583.2) units, as the game's levels lie.
const int screen_width_px = 480;
const int screen_height_px = 320;
const float units_per_px_x = 1024.0f / screen_width_px;
const float units_per_px_y = 768.0f / screen_height_px;
const float units_per_metre = 32.0f;
const float origin_units_x = 512.0f;
const float origin_units_y = 583.2f;
// Where the ball starts, metres.
const float ball_start_x_m = -12.0f;
const float ball_start_y_m = 3.75f;
// The screen's middle, (240, 160) pixels, in metres.
const float screen_middle_x_m = 0.0f;
const float screen_middle_y_m = ( 0.5f * 768.0f - origin_units_y ) / units_per_metre;

// The longest drawing winds in rows of this many points, so that its picture stays near
// square (about 200 x 400 screen pixels).
const size_t drawing_row_points = 50;

// A picture's pixels vary at random, so its file barely compresses and decodes slowest.
const uint32_t noise_seed = 12345u;

// Every timer and the long line run the command the game's vents run.
const char* const timer_command = "Game::PhysicsAddExplosion(0, 0, 5, 10)";

struct CPoint
{
    float x;
    float y;
};

std::string Number( float value )
{
    char text[ 32 ];
    std::snprintf( text, sizeof( text ), "%.4g", static_cast<double>( value ) );
    return text;
}

// A point in level file units, to a tenth (a twentieth of a pixel): short enough that the
// most long drawings fit a level file, fine enough that a stroke keeps its length.
std::string Units( float value )
{
    char text[ 32 ];
    std::snprintf( text, sizeof( text ), "%.1f", static_cast<double>( value ) );
    return text;
}

CPoint UnitsOfMetres( float xM, float yM )
{
    return CPoint{ origin_units_x + xM * units_per_metre, origin_units_y + yM * units_per_metre };
}

// One stored drawing: its brush, its points in file units and its stamps, already written as
// a "Vertices" text (none: painted along the points).
std::string Drawing( const std::string& brushFile, const std::vector<CPoint>& points, const std::string& stamps = "" )
{
    float left = points.front().x, right = left, top = points.front().y, bottom = top;
    std::string data;
    for( const CPoint& p : points )
    {
        left = std::min( left, p.x ), right = std::max( right, p.x );
        top = std::min( top, p.y ), bottom = std::max( bottom, p.y );
        data += Units( p.x ) + "," + Units( p.y ) + ";";
    }
    const int centreX = static_cast<int>( ( left + right ) / 2.0f / units_per_px_x );
    const int centreY = static_cast<int>( ( top + bottom ) / 2.0f / units_per_px_y );
    return "<DrawData is_erasable=\"0\" version=\"1.3.1\">\n<Color a=\"255\" b=\"190\" g=\"160\" r=\"120\"/>\n"
           "<BrushFile>" +
           brushFile + "</BrushFile>\n<CenterPoint x=\"" + std::to_string( centreX ) + "\" y=\"" +
           std::to_string( centreY ) + "\"/>\n<Points>\n<DrawData>" + data +
           "</DrawData>\n</Points>\n<UncompressedPoints>\n<Vertices>" + stamps +
           "</Vertices>\n</UncompressedPoints>\n</DrawData>\n";
}

// A box of half sizes hx, hy (metres) centred at (x, y) in its body.
struct CBox
{
    float x;
    float y;
    float hx;
    float hy;
};

// A body at (x, y) metres of boxes, dynamic or fixed, pictured by the given drawings, its
// collision listener's element ("" for none) given whole.
// With putBack the body has a rest record: put back to where it starts once it leaves the
// play box.
std::string Body( float x, float y, const std::vector<CBox>& boxes, bool dynamic, const std::string& drawings,
                  const std::string& id = "", const std::string& listener = "", bool putBack = false )
{
    std::string text = "<Body angularDamping=\"0\" linearDamping=\"0\">\n<Position x=\"" + Number( x ) + "\" y=\"" +
                       Number( y ) + "\"/>\n<Rotation>0</Rotation>\n<Shapes>\n";
    for( const CBox& box : boxes )
    {
        text += "<Shape shape_type=\"2\">\n<LocalPosition x=\"" + Number( box.x ) + "\" y=\"" + Number( box.y ) +
                "\"/>\n<LocalRotation>0</LocalRotation>\n<Friction>0.3</Friction>\n<Restitution>0.15</Restitution>\n"
                "<Density>" +
                std::string( dynamic ? "1" : "0" ) + "</Density>\n<Vertices>\n";
        const float corners[ 4 ][ 2 ] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
        for( const auto& corner : corners )
            text += "<Vertex x=\"" + Number( corner[ 0 ] * box.hx ) + "\" y=\"" + Number( corner[ 1 ] * box.hy ) + "\"/>\n";
        text += "</Vertices>\n</Shape>\n";
    }
    text += "</Shapes>\n<Gfx " + std::string( putBack ? "reset_phys_pos=\"1\" " : "" ) +
            "type=\"drawing_collection\">\n<GameSpecificData>" + id + "</GameSpecificData>\n" +
            listener + "<InitialRotation>0</InitialRotation>\n<CenterPoint x=\"0.5\" y=\"0.5\"/>\n"
            "<DrawingData>\n<MoveBy x=\"0\" y=\"0\"/>\n" +
            drawings + "</DrawingData>\n</Gfx>\n</Body>\n";
    return text;
}

// A body in the game's ball picture at (x, y) metres, of one circle of the ball's size, of the
// id given, dynamic or fixed.
std::string Ball( float x, float y, const std::string& id, bool dynamic )
{
    return "<Body angularDamping=\"0\" linearDamping=\"0\">\n<Position x=\"" + Number( x ) + "\" y=\"" + Number( y ) +
           "\"/>\n<Rotation>0</Rotation>\n"
           "<Shapes>\n<Shape shape_type=\"0\">\n<LocalPosition x=\"0\" y=\"0\"/>\n<LocalRotation>0</LocalRotation>\n"
           "<Friction>0.3</Friction>\n<Restitution>0</Restitution>\n<Density>" +
           std::string( dynamic ? "1" : "0" ) + "</Density>\n<Radius>0.75</Radius>\n</Shape>\n</Shapes>\n<Gfx reset_phys_pos=\"1\" type=\"file\">\n<GameSpecificData>" +
           id + "</GameSpecificData>\n<InitialRotation>0</InitialRotation>\n<CenterPoint x=\"0.5\" y=\"0.5\"/>\n"
           "<GfxFilename>data/gfx/the_ball.xml</GfxFilename>\n</Gfx>\n</Body>\n";
}

// The outline of a box of half sizes hx, hy metres at (x, y), in file units.
std::vector<CPoint> Outline( float x, float y, float hx, float hy )
{
    return { UnitsOfMetres( x - hx, y - hy ), UnitsOfMetres( x + hx, y - hy ), UnitsOfMetres( x + hx, y + hy ),
             UnitsOfMetres( x - hx, y + hy ), UnitsOfMetres( x - hx, y - hy ) };
}

// The ground the level's bodies rest on: 30 x 1 m under the screen's lower edge, its top at
// ground_top_m; its collision listener's element given whole ("" for none).
const float ground_top_m = 4.5f;
std::string Ground( const std::string& listener = "" )
{
    return Body( 0.0f, 5.0f, { CBox{ 0.0f, 0.0f, 15.0f, 0.5f } }, false,
                 Drawing( "data/gfx/quillo_brush.xml", Outline( 0.0f, 5.0f, 15.0f, 0.5f ) ), "ground", listener );
}

// count stars in the sprite file picture, the i-th at place( i ) metres.
std::string Stars( int count, const std::function<CPoint( int )>& place, const std::string& picture )
{
    std::string stars;
    for( int i = 0; i < count; ++i )
        stars += "<Collectable gfx_file=\"" + picture + "\">\n<Position x=\"" + Number( place( i ).x ) + "\" y=\"" +
                 Number( place( i ).y ) + "\"/>\n<Radius>1</Radius>\n</Collectable>\n";
    return stars;
}

// count stars in the game's picture, all at (x, y) metres.
std::string Stars( int count, float x, float y )
{
    return Stars( count, [x, y]( int ) { return CPoint{ x, y }; }, "data/gfx/collectable.xml" );
}

// A level: its start-up script, its background elements, its bodies after the ball, anything
// else just before its end, its stars, its pins, its ropes and its wall pins.
std::string Level( const std::string& startup, const std::string& elements, const std::string& bodies,
                   const std::string& tail = "", const std::string& stars = Stars( 1, 12.0f, -8.5f ),
                   const std::string& pins = "", const std::string& ropes = "", const std::string& wallPins = "" )
{
    std::string text = "<Level version=\"1.6.1\">\n";
    if( !startup.empty() )
        text += "<Events>\n<OnEvent event=\"event_startup\">\n<ExecuteScript>" + startup +
                "</ExecuteScript>\n</OnEvent>\n</Events>\n";
    text += "<Background>\n<BackgroundFile>data/gfx/level_background_5.xml</BackgroundFile>\n<BackgroundHandler>\n" +
            elements +
            "</BackgroundHandler>\n</Background>\n<Collectables>\n" +
            stars +
            "</Collectables>\n"
            "<WallPins>\n" +
            wallPins + "</WallPins>\n<UserPins>\n" +
            pins + "</UserPins>\n<World>\n<Bodies>\n" + Ball( ball_start_x_m, ball_start_y_m, "da_ball", true ) + bodies + "</Bodies>\n</World>\n<Ropes>\n" + ropes +
            "</Ropes>\n" + tail + "</Level>\n";
    return text;
}

// A drawing of count points winding in rows of drawing_row_points, left to right and back,
// each step the same length, lengthPx in all less a step; top left at (x, y) metres.
std::vector<CPoint> WindingDrawing( float x, float y, size_t count, float lengthPx )
{
    const float stepPx = lengthPx / static_cast<float>( count - 2 );
    const CPoint start = UnitsOfMetres( x, y );
    std::vector<CPoint> points;
    for( size_t i = 0; i < count; ++i )
    {
        const size_t row = i / drawing_row_points;
        const size_t along = row % 2 == 0 ? i % drawing_row_points : drawing_row_points - 1 - i % drawing_row_points;
        // A row's last point and the next row's first lie one step apart, straight down.
        points.push_back( CPoint{ start.x + static_cast<float>( along ) * stepPx * units_per_px_x,
                                  start.y + static_cast<float>( row ) * stepPx * units_per_px_y } );
    }
    return points;
}

// The longest drawing: one point longer and a little longer than a drawing keeps, so the
// stroke passes both the point and the length bound; top left at (x, y) metres.
std::vector<CPoint> LongestDrawing( float x, float y )
{
    return WindingDrawing( x, y, worst_drawing_points, worst_drawing_length_px );
}

// Elements ("<X") in text: every start tag, a self-closing one too.
int ElementsIn( const std::string& text )
{
    int count = 0;
    for( size_t i = 0; i + 1 < text.size(); ++i )
        count += text[ i ] == '<' && std::isalpha( static_cast<unsigned char>( text[ i + 1 ] ) ) ? 1 : 0;
    return count;
}

// document with empty unknown elements put before its last line (the root's end tag), so
// that it holds exactly worst_xml_file_elements elements.
std::string FilledToBound( const std::string& document )
{
    const size_t end = document.rfind( '<' );
    const std::string pad = "<P></P>\n";
    static_assert( worst_xml_element_bytes == 8, "an empty element's text is 8 bytes" );
    const size_t pads = static_cast<size_t>( worst_xml_file_elements - ElementsIn( document ) );
    std::string filled = document.substr( 0, end );
    filled.reserve( document.size() + pads * pad.size() );
    for( size_t i = 0; i < pads; ++i )
        filled += pad;
    return filled + document.substr( end );
}

// A square brush mask of side px, opaque all over: every stamp mixes every pixel.
bool WriteBrushMask( const std::string& path, int side )
{
    const std::vector<uint8_t> rgba( size_t( 4 ) * side * side, 255 );
    return platform::SaveRgbaAsPng( path, side, side, rgba.data(), rgba.size(), "", platform::EPngEncoding::fastest );
}

class CWriter
{
public:
    explicit CWriter( const std::string& folder ) : myFolder( folder ) {}

    // Writes text as the file name in the folder; false (logged) when it cannot.
    bool Text( const std::string& name, const std::string& text )
    {
        std::ofstream file( Path( name ), std::ios::binary );
        file << text;
        file.close();
        return Check( name, static_cast<bool>( file ) );
    }
    bool Check( const std::string& name, bool written )
    {
        if( !written )
            ceng::CLog::GetSingletonPtr()->Write( "%s The worst-case file \"%s\" cannot be written\n",
                                                  ceng::error_prefix, Path( name ).c_str() );
        myWritten = myWritten && written;
        return written;
    }
    std::string Path( const std::string& name ) const { return myFolder + "/" + name; }
    bool AllWritten() const { return myWritten; }

private:
    std::string myFolder;
    bool myWritten = true;
};

std::string MostPictures( CWriter& out )
{
    std::string elements;
    for( int i = 0; i < worst_picture_count; ++i )
    {
        const std::string name = "worst_picture_" + std::to_string( i ) + ".png";
        out.Check( name, WriteNoisePicture( out.Path( name ), worst_picture_side_px ) );
        elements += "<BackgroundElement id=\"picture" + std::to_string( i ) + "\" type=\"show_always\">\n<BackgroundFile>" +
                    name + "</BackgroundFile>\n</BackgroundElement>\n";
    }
    out.Text( "worst_pictures.xml", Level( "", elements, Ground() ) );
    return "worst_pictures.xml";
}

// The widest brush, written once for the brush cases: one mask of the largest side, the
// closest spacing and a turn for every stamp, the most work a stamp can ask for.
void WriteWidestBrush( CWriter& out )
{
    out.Check( "worst_brush.png", WriteBrushMask( out.Path( "worst_brush.png" ), worst_brush_side_px ) );
    out.Text( "worst_brush.xml", "<Brush type=\"brush_quillo\">\n<BrushImage image_file=\"worst_brush.png\">\n"
                                 "</BrushImage>\n<ScatterVector x=\"0\" y=\"0\">\n</ScatterVector>\n<AngleJitter>\n1\n"
                                 "</AngleJitter>\n<Repeat>\n1\n</Repeat>\n</Brush>\n" );
}

// A drawing of the widest brush lengthPx long with as many points as a drawing keeps for it
// (one a few pixels), top left at (x, y) metres.
std::string WideBrushDrawing( float x, float y, float lengthPx )
{
    const size_t points = std::min( quillo::max_drawing_points, static_cast<size_t>( lengthPx / 4.0f ) + 2 );
    // A hair short of lengthPx, so that the files' rounding never takes it past the bound.
    const float winding = lengthPx * 0.999f * static_cast<float>( points - 2 ) / static_cast<float>( points - 1 );
    return Drawing( "worst_brush.xml", WindingDrawing( x, y, points, winding ) );
}

std::string LargestBrush( CWriter& out )
{
    WriteWidestBrush( out );
    const std::string body =
        Body( -6.0f, -6.0f, { CBox{ 0.0f, 0.0f, 0.5f, 0.5f } }, false, WideBrushDrawing( -6.0f, -6.0f, worst_brush_drawing_px ) );
    out.Text( "worst_brush_level.xml", Level( "", "", Ground() + body ) );
    return "worst_brush_level.xml";
}

// A drawing of the widest brush: the outline of a square of worst_stamp_square_px centred at
// (x, y) metres, and worst_stamps stamps at its middle and one pixel right of it in turn.
std::string StampedDrawing( float x, float y )
{
    const float half = 0.5f * worst_stamp_square_px * units_per_px_x / units_per_metre;
    const CPoint middle = UnitsOfMetres( x, y );
    const std::string here = std::to_string( static_cast<int>( middle.x / units_per_px_x ) );
    const std::string right = std::to_string( static_cast<int>( middle.x / units_per_px_x ) + 1 );
    const std::string row = "," + std::to_string( static_cast<int>( middle.y / units_per_px_y ) ) + ";";
    std::string stamps;
    stamps.reserve( worst_stamps * ( here.size() + row.size() + 1 ) );
    for( size_t i = 0; i < worst_stamps; ++i )
        stamps += ( i % 2 == 0 ? here : right ) + row;
    return Drawing( "worst_brush.xml", Outline( x, y, half, half ), stamps );
}

// worst_stamp_drawings stamped drawings, in rows over the screen.
std::string StampedDrawings( const std::function<std::string( float x, float y, const std::string& drawing )>& each )
{
    std::string all;
    for( int i = 0; i < worst_stamp_drawings; ++i )
    {
        const float x = -12.0f + static_cast<float>( i % 6 ) * 5.0f;
        const float y = -12.0f + static_cast<float>( i / 6 % 3 ) * 5.0f;
        all += each( x, y, StampedDrawing( x, y ) );
    }
    return all;
}

std::string StampsOverStroke( CWriter& out )
{
    const std::string bodies = StampedDrawings( []( float x, float y, const std::string& drawing ) {
        return Body( x, y, { CBox{ 0.0f, 0.0f, 0.5f, 0.5f } }, false, drawing );
    } );
    out.Text( "worst_stamps.xml", Level( "", "", Ground() + bodies ) );
    return "worst_stamps.xml";
}

std::string StampsShownByTimer( CWriter& out )
{
    const std::string drawings =
        StampedDrawings( []( float, float, const std::string& drawing ) { return drawing; } );
    const std::string element = "<BackgroundElement id=\"stamps\" type=\"hidden\">\n<BackgroundDrawingData>\n"
                                "<MoveBy x=\"0\" y=\"0\"/>\n" +
                                drawings + "</BackgroundDrawingData>\n</BackgroundElement>\n";
    const std::string due = std::to_string( worst_stamp_show_step * 17 );
    out.Text( "worst_stamps_shown.xml",
              Level( "SetTimeout(\"Game::BackgroundShowElement(stamps)\", " + due + ")", element, Ground() ) );
    return "worst_stamps_shown.xml";
}

std::string BrushOverStroke( CWriter& out )
{
    // Short pieces: the bound is met to within one piece, and the rest is left out.
    std::string bodies = Ground();
    for( int i = 0; i < worst_brush_piece_count; ++i )
    {
        const float x = -14.0f + static_cast<float>( i % 12 ) * 2.5f;
        const float y = -12.0f + static_cast<float>( i / 12 ) * 4.0f;
        bodies += Body( x, y, { CBox{ 0.0f, 0.0f, 0.5f, 0.5f } }, false, WideBrushDrawing( x, y, worst_brush_piece_px ) );
    }
    out.Text( "worst_brush_stroke.xml", Level( "", "", bodies ) );
    return "worst_brush_stroke.xml";
}

// A start-up line queuing count timers of line, each running every step.
std::string RepeatingTimers( const std::string& line, size_t count )
{
    std::string startup;
    for( size_t i = 0; i < count; ++i )
        startup += std::string( i == 0 ? "" : ";" ) + "SetTimeout(\"" + line + "\", 17, 17)";
    return startup;
}

std::string LongestScriptLine( CWriter& out )
{
    const std::string command = timer_command;
    std::string line = command;
    while( line.size() + 1 + command.size() <= worst_script_line_chars )
        line += ";" + command;
    // The last command's force gets decimal zeros up to the longest line.
    if( line.size() + 1 < worst_script_line_chars )
        line.insert( line.size() - 1, "." + std::string( worst_script_line_chars - line.size() - 1, '0' ) );
    const size_t commands = ( line.size() + 1 ) / ( command.size() + 1 );
    const size_t calls = commands * worst_command_calls + line.size() / quillo::line_chars_per_call;
    out.Text( "worst_line.xml", Level( RepeatingTimers( line, quillo::max_script_calls_per_step / calls ), "", Ground() ) );
    return "worst_line.xml";
}

std::string MostTimers( CWriter& out )
{
    out.Text( "worst_timers.xml", Level( RepeatingTimers( timer_command, worst_timer_count ), "", Ground() ) );
    return "worst_timers.xml";
}

std::string LargestXml( CWriter& out )
{
    std::string elements;
    for( size_t i = 1; i < worst_xml_file_count; ++i )
    {
        const std::string name = "worst_xml_element_" + std::to_string( i ) + ".xml";
        out.Text( name, FilledToBound( "<BackgroundData type=\"hidden\">\n</BackgroundData>\n" ) );
        elements += "<ExternalBackgroundElement filename=\"" + name + "\" id=\"element" + std::to_string( i ) + "\"/>\n";
    }
    out.Text( "worst_xml.xml", FilledToBound( Level( "", elements, Ground() ) ) );
    return "worst_xml.xml";
}

// The pile of the bodies case: the ground, then one body past what a level makes, sharing one
// shape past its shapes. Each body is two boxes one over the other, standing in columns far
// enough apart that only a body and those above and below it touch, so that the world's
// contacts stay within what it holds. Each pile body is named by ids( i ) ("" for none).
std::string Pile( const std::function<std::string( int )>& ids )
{
    const int pileBodies = worst_body_count - 2;
    const int keptPileBodies = quillo::max_level_bodies - 2;
    const int pileShapes = worst_shape_count - 2;
    const int columns = 28;
    std::string bodies = Ground();
    for( int i = 0; i < pileBodies; ++i )
    {
        const int shapes = i < keptPileBodies ? pileShapes / keptPileBodies + ( i < pileShapes % keptPileBodies ? 1 : 0 ) : 1;
        std::vector<CBox> boxes;
        for( int s = 0; s < shapes; ++s )
            boxes.push_back( CBox{ s < 2 ? 0.0f : -0.05f, s % 2 == 0 ? -0.25f : 0.25f, 0.25f, 0.25f } );
        const float x = -13.5f + static_cast<float>( i % columns );
        const float y = 4.0f - static_cast<float>( i / columns );
        bodies += Body( x, y, boxes, true, Drawing( "data/gfx/quillo_brush.xml", Outline( x, y, 0.25f, 0.5f ) ), ids( i ) );
    }
    return bodies;
}

std::string NoId( int )
{
    return std::string();
}

std::string MostBodiesAndShapes( CWriter& out )
{
    out.Text( "worst_bodies.xml", Level( "", "", Pile( NoId ) ) );
    return "worst_bodies.xml";
}

std::string ExplosionsOverPile( CWriter& out )
{
    // Centred on the pile and wide enough to reach all of it.
    const std::string line = "Game::PhysicsAddExplosion(0, -5, 20, 10)";
    out.Text( "worst_pile_explosions.xml",
              Level( RepeatingTimers( line, worst_pile_explosion_count ), "", Pile( NoId ) ) );
    return "worst_pile_explosions.xml";
}

std::string LongIdsOverPile( CWriter& out )
{
    // Every id but its last five digits alike; the timers ask for one no body has.
    const std::string stem( worst_id_chars - 5, 'x' );
    const auto id = [&stem]( int i ) {
        char digits[ 8 ];
        std::snprintf( digits, sizeof( digits ), "%05d", i );
        return stem + digits;
    };
    const std::string line = "Game::PhysicsSetProperty(" + id( 99999 ) + ", linearDamping, 0)";
    const size_t calls = worst_command_calls + line.size() / quillo::line_chars_per_call +
                         static_cast<size_t>( quillo::max_level_bodies ) * ( 1 + worst_id_chars / quillo::id_chars_per_record ) /
                             quillo::records_per_call;
    out.Text( "worst_long_ids.xml",
              Level( RepeatingTimers( line, quillo::max_script_calls_per_step / calls ), "", Pile( id ) ) );
    return "worst_long_ids.xml";
}

std::string CameraReread( CWriter& out )
{
    std::string camera = "<CameraAnimation>\n<Animation>\n";
    for( size_t i = 0; i < worst_camera_steps; ++i )
        camera += worst_camera_step;
    out.Text( "worst_camera.xml", camera + "</Animation>\n</CameraAnimation>\n" );
    out.Text( "worst_camera_level.xml",
              Level( RepeatingTimers( "Game::CameraLoadAnimation(worst_camera.xml)", 1 ), "", Ground() ) );
    return "worst_camera_level.xml";
}

std::string HugeTextNode( CWriter& out )
{
    out.Text( "worst_text_node.xml",
              Level( "", "", Ground(), "<Note>" + std::string( worst_text_node_bytes, 'x' ) + "</Note>\n" ) );
    return "worst_text_node.xml";
}

std::string HugeAttribute( CWriter& out )
{
    out.Text( "worst_attribute_value.xml",
              Level( "", "", Ground(), "<Note v=\"" + std::string( worst_attribute_value_bytes, 'x' ) + "\"/>\n" ) );
    return "worst_attribute_value.xml";
}

std::string NamedLargeCamera( CWriter& out )
{
    const std::string animation = std::string( "<CameraAnimation>\n<Animation>\n" ) + worst_camera_step + "</Animation>\n";
    const std::string end = "</CameraAnimation>\n";
    const std::string pad = "<Pad>" + std::string( worst_named_camera_bytes - animation.size() - end.size() - 12, 'x' ) +
                            "</Pad>\n";
    out.Text( "worst_named_camera.xml", animation + pad + end );
    out.Text( "worst_named_camera_level.xml",
              Level( RepeatingTimers( "Game::CameraLoadAnimation(worst_named_camera.xml)", 1 ), "", Ground() ) );
    return "worst_named_camera_level.xml";
}

std::string ElementToggles( CWriter& out )
{
    std::string elements;
    std::string startup;
    for( size_t i = 0; i < worst_toggled_elements; ++i )
    {
        const std::string id = "t" + std::to_string( i );
        elements += "<BackgroundElement id=\"" + id +
                    "\" type=\"hidden\">\n<BackgroundFile>data/gfx/cues/level23/vent1_puff.xml</BackgroundFile>\n"
                    "</BackgroundElement>\n";
        if( i < worst_toggle_timers )
            startup += std::string( i == 0 ? "" : ";" ) + "SetTimeout(\"Game::BackgroundShowElement(" + id +
                       ");Game::BackgroundHideElement(" + id + ")\", 17, 17)";
    }
    out.Text( "worst_toggles.xml", Level( startup, elements, Ground() ) );
    return "worst_toggles.xml";
}

// A collection sprite file of count entries, each of the picture (of w x h pixels) and anything
// else given of its sprite, at its own Z (z to z + 7) and place: spread over the screen, each
// wholly on it where it fits, or all centred on the screen's middle (a collection places its
// members by their own rects until it is moved).
void WriteCollection( CWriter& out, const std::string& name, const std::string& picture, int w, int h,
                      const std::string& more = "", bool centred = false, int count = worst_collection_sprites,
                      int z = 100 )
{
    const int spanX = centred ? 1 : std::max( 1, screen_width_px + 1 - w );
    const int spanY = centred ? 1 : std::max( 1, screen_height_px + 1 - h );
    const int left = centred ? ( screen_width_px - w ) / 2 : 0;
    const int top = centred ? ( screen_height_px - h ) / 2 : 0;
    std::string entries;
    for( int i = 0; i < count; ++i )
        entries += "<SpriteEntry><Sprite><ImageFilename>" + picture + "</ImageFilename><ImageRect x=\"" +
                   std::to_string( left + i % spanX ) + "\" y=\"" + std::to_string( top + i % spanY ) + "\" w=\"" +
                   std::to_string( w ) + "\" h=\"" + std::to_string( h ) + "\"/>" + more + "<Z>" +
                   std::to_string( z + i % 8 ) + "</Z></Sprite></SpriteEntry>\n";
    out.Text( name, "<Sprite type=\"sprite_collection\">\n" + entries + "</Sprite>\n" );
}

// The collection of the element cases: each entry a small picture of the game's, about 131
// bytes.
const char* const small_collection = "worst_collection.xml";

// count elements of the type, each picturing the collection file, and the level's start-up line.
std::string CollectionElements( CWriter& out, const std::string& name, int count, const std::string& type,
                                const std::string& startup, const std::string& collection = small_collection )
{
    std::string elements;
    for( int i = 0; i < count; ++i )
        elements += "<BackgroundElement id=\"c" + std::to_string( i ) + "\" type=\"" + type +
                    "\">\n<BackgroundFile>" + collection + "</BackgroundFile>\n</BackgroundElement>\n";
    out.Text( name, Level( startup, elements, Ground() ) );
    return name;
}

// One timer for each of count elements, running line with "#" for the element's id, after
// 17 ms, and every 17 ms when repeating.
std::string ElementTimers( int count, const std::string& line, bool repeating )
{
    std::string startup;
    for( int i = 0; i < count; ++i )
    {
        std::string each = line;
        for( size_t at = each.find( '#' ); at != std::string::npos; at = each.find( '#' ) )
            each.replace( at, 1, "c" + std::to_string( i ) );
        startup += std::string( i == 0 ? "" : ";" ) + "SetTimeout(\"" + each + "\", 17" + ( repeating ? ", 17)" : ")" );
    }
    return startup;
}

std::string ElementsSameStep( CWriter& out )
{
    WriteCollection( out, small_collection, "data/gfx/ballkick_bar_fill.png", 100, 8 );
    return CollectionElements( out, "worst_elements_same_step.xml", worst_collection_elements, "hidden",
                               ElementTimers( worst_collection_elements, "Game::BackgroundShowElement(#)", false ) );
}

std::string ElementsFromStart( CWriter& out )
{
    return CollectionElements( out, "worst_elements_from_start.xml", worst_collection_elements, "show_always", "" );
}

std::string ElementsCycling( CWriter& out )
{
    return CollectionElements(
        out, "worst_elements_cycling.xml", worst_cycled_elements, "hidden",
        ElementTimers( worst_cycled_elements, "Game::BackgroundShowElement(#);Game::BackgroundHideElement(#)", true ) );
}

// The fill cases' collections: one of the large picture, one of the small picture, one of the
// small picture each grown to the grown side by its sprite's Resize, and one of the small
// picture all in the screen's middle, where the camera zooms.
const char* const fill_collection = "worst_fill_collection.xml";
const char* const small_fill_collection = "worst_small_fill_collection.xml";
const char* const grown_fill_collection = "worst_grown_fill_collection.xml";
const char* const centred_fill_collection = "worst_centred_fill_collection.xml";

void WriteFillCollections( CWriter& out )
{
    const std::string large = "worst_fill_" + std::to_string( worst_fill_side_px ) + ".png";
    const std::string small = "worst_fill_" + std::to_string( worst_small_fill_side_px ) + ".png";
    out.Check( large, WriteNoisePicture( out.Path( large ), worst_fill_side_px ) );
    out.Check( small, WriteNoisePicture( out.Path( small ), worst_small_fill_side_px ) );
    WriteCollection( out, fill_collection, large, worst_fill_side_px, worst_fill_side_px );
    WriteCollection( out, small_fill_collection, small, worst_small_fill_side_px, worst_small_fill_side_px );
    const std::string grown = std::to_string( worst_grown_fill_side_px );
    WriteCollection( out, grown_fill_collection, small, worst_small_fill_side_px, worst_small_fill_side_px,
                     "<Resize size_x=\"" + grown + "\" size_y=\"" + grown + "\"/>" );
    WriteCollection( out, centred_fill_collection, small, worst_small_fill_side_px, worst_small_fill_side_px, "", true );
}

std::string FillOneCollection( CWriter& out )
{
    WriteFillCollections( out );
    return CollectionElements( out, "worst_fill_one.xml", 1, "show_always", "", fill_collection );
}

std::string FillCollections( CWriter& out )
{
    return CollectionElements( out, "worst_fill_many.xml", worst_fill_elements, "show_always", "", fill_collection );
}

std::string FillSmallCollections( CWriter& out )
{
    return CollectionElements( out, "worst_fill_small.xml", worst_fill_elements, "show_always", "", small_fill_collection );
}

// Writes a camera animation file zooming in zoom times on the screen's middle, held there, and
// back out, well within the play's two seconds; after it the view is put back unpanned when
// rest is true. Returns the start-up line that plays it.
std::string ZoomingCamera( CWriter& out, const std::string& file, int zoom, bool rest )
{
    const std::string times = std::to_string( zoom );
    out.Text( file, "<CameraAnimation>\n"
                    "<Animation><Translate type=\"scale\" length=\"100\"><Target>" + times + "</Target></Translate></Animation>\n"
                    "<Animation><Translate type=\"scale\" length=\"1400\"><Target>" + times + "</Target></Translate></Animation>\n"
                    "<Animation><Translate type=\"scale\" length=\"100\"><Target>1</Target></Translate></Animation>\n" +
                        std::string( rest ? "<Animation><Translate type=\"offset\" length=\"100\"><Target x=\"240\" "
                                            "y=\"160\"/></Translate></Animation>\n"
                                          : "" ) +
                        "</CameraAnimation>\n" );
    return "Game::CameraLoadAnimation(" + file + ")";
}

std::string FillZoomedCollections( CWriter& out )
{
    return CollectionElements( out, "worst_fill_zoomed.xml", worst_fill_elements, "show_always",
                               ZoomingCamera( out, "worst_zoom_camera.xml", worst_fill_zoom, false ), centred_fill_collection );
}

// The game's pictures zoomed by a start-up camera animation, which leaves the view at rest for
// the captured frame.
std::string ZoomedAtTheMiddle( CWriter& out )
{
    return ZoomingCamera( out, "worst_picture_zoom_camera.xml", worst_picture_zoom, true );
}

std::string StarsZoomed( CWriter& out )
{
    out.Text( "worst_stars_zoomed.xml", Level( ZoomedAtTheMiddle( out ), "", Ground(), "",
                                               Stars( worst_zoomed_pictures, screen_middle_x_m, screen_middle_y_m ) ) );
    return "worst_stars_zoomed.xml";
}

std::string BallsZoomed( CWriter& out )
{
    std::string balls;
    for( int i = 1; i < worst_zoomed_pictures; ++i )
        balls += Ball( screen_middle_x_m, screen_middle_y_m, "ball_picture", false );
    out.Text( "worst_balls_zoomed.xml", Level( ZoomedAtTheMiddle( out ), "", Ground() + balls ) );
    return "worst_balls_zoomed.xml";
}

CWorstLevel StarsCollectedAtOnce( CWriter& out )
{
    out.Text( "worst_stars_collected.xml",
              Level( "", "", Ground(), "",
                     Stars( 1, 12.0f, -8.5f ) + Stars( worst_collected_stars, ball_start_x_m, ball_start_y_m ) ) );
    CWorstLevel level{ "stars_collected_at_once", "worst_stars_collected.xml" };
    level.starDisplay = true;
    return level;
}

std::string FillGrownCollection( CWriter& out )
{
    return CollectionElements( out, "worst_fill_grown.xml", 1, "show_always", "", grown_fill_collection );
}

std::string FillCycling( CWriter& out )
{
    return CollectionElements(
        out, "worst_fill_cycling.xml", worst_fill_elements, "hidden",
        ElementTimers( worst_fill_elements, "Game::BackgroundShowElement(#);Game::BackgroundHideElement(#)", true ),
        fill_collection );
}

// A text sprite file of chars bytes of words of "W", the game's font's widest glyph (16 x 20
// pixels), in the font file named ("nothing": the built-in font), laid out in a font rectangle
// of w x h pixels from (150, 0), clear of the ball and the star.
void WriteLongText( CWriter& out, const std::string& name, size_t chars, const std::string& font, int w, int h )
{
    std::string text;
    text.reserve( chars );
    while( text.size() < chars )
        text += text.size() % 5 == 4 ? ' ' : 'W';
    out.Text( name, "<Sprite type=\"sprite_text\">\n<ImageRect x=\"150\" y=\"0\" w=\"200\" h=\"20\"/>\n"
                    "<FontStartPosition x=\"0\" y=\"0\"/>\n<FontRect x=\"0\" y=\"0\" w=\"" +
                        std::to_string( w ) + "\" h=\"" + std::to_string( h ) + "\"/>\n<Text>" + text + "</Text>\n<FontFile>" +
                        font + "</FontFile>\n<FontAlignment>left</FontAlignment>\n</Sprite>\n" );
}

const char* const game_font = "data/fonts/quillo_sans.ogf";

std::string LongTextGameFont( CWriter& out )
{
    WriteLongText( out, "worst_text_column.xml", worst_text_chars, game_font, 200, worst_text_rect_px );
    return CollectionElements( out, "worst_text_game_font.xml", 1, "show_always", "", "worst_text_column.xml" );
}

std::string LongTextBuiltInFont( CWriter& out )
{
    WriteLongText( out, "worst_text_built_in.xml", worst_long_text_chars, "nothing", 200, 20 );
    return CollectionElements( out, "worst_text_built_in_font.xml", 1, "show_always", "", "worst_text_built_in.xml" );
}

std::string LongTextWideRect( CWriter& out )
{
    WriteLongText( out, "worst_text_wide.xml", worst_long_text_chars, game_font, worst_text_rect_px, 20 );
    return CollectionElements( out, "worst_text_wide_rect.xml", 1, "show_always", "", "worst_text_wide.xml" );
}

std::string LongTextManyElements( CWriter& out )
{
    return CollectionElements( out, "worst_text_many_elements.xml", static_cast<int>( worst_text_elements ),
                               "show_always", "", "worst_text_wide.xml" );
}

// The tinted font: the printable characters, each 10 of a 16 x 20 cell's pixels wide, on 16 x 6
// cells of the map's picture, red, green and blue at 8, 4 and 6 eighths.
std::string TintedFont()
{
    std::string characters;
    std::string widths;
    for( char c = ' '; c <= '~'; ++c )
    {
        characters += c;
        widths += "40";
    }
    return "OGF;16;6;16;20;95;846;" + characters + ";" + widths + ";data/gfx/ui/quillo_map_background.png\n";
}

// A collection of worst_collection_sprites entries, each the one sprite file, centred in the
// screen's top band, clear of the ball and the star.
std::string TopBandCollection( const std::string& spriteFile )
{
    std::string entries;
    for( int i = 0; i < worst_collection_sprites; ++i )
        entries += "<SpriteEntry><SpriteFile>" + spriteFile + "</SpriteFile><CenterPos x=\"" +
                   std::to_string( 182 + i % 240 ) + "\" y=\"" + std::to_string( 10 + i % 80 ) + "\"/></SpriteEntry>\n";
    return "<Sprite type=\"sprite_collection\">\n" + entries + "</Sprite>\n";
}

std::string TintedFontTexts( CWriter& out )
{
    out.Text( "worst_tinted.ogf", TintedFont() );
    out.Text( "worst_tinted_text.xml", "<Sprite type=\"sprite_text\">\n<ImageRect x=\"150\" y=\"0\" w=\"64\" h=\"20\"/>\n"
                                       "<FontRect x=\"0\" y=\"0\" w=\"64\" h=\"20\"/>\n<Text>Quillo</Text>\n"
                                       "<FontFile>worst_tinted.ogf</FontFile>\n<FontAlignment>left</FontAlignment>\n</Sprite>\n" );
    // Each entry the one text sprite file, about 1.3 KB of the level's budget.
    out.Text( "worst_tinted_texts.xml", TopBandCollection( "worst_tinted_text.xml" ) );
    return CollectionElements( out, "worst_tinted_font.xml", worst_tinted_text_elements, "show_always", "",
                               "worst_tinted_texts.xml" );
}

// A 15-pixel picture of the game's in two frames of frameMs, each holding wrapped besides (""
// for nothing more), then stillFrames frames that change nothing.
std::string TwoFrameAnimation( int frameMs, const std::string& wrapped, int stillFrames )
{
    std::string frames;
    for( const char* left : { "0", "15" } )
        frames += "<Frame type=\"frame_rect\">\n<Rect x=\"" + std::string( left ) +
                  "\" y=\"0\" w=\"15\" h=\"15\"/>\n<FrameLength>" + std::to_string( frameMs ) + "</FrameLength>\n" +
                  wrapped + "</Frame>\n";
    for( int i = 0; i < stillFrames; ++i )
        frames += "<Frame type=\"frame_rect\"/>\n";
    return "<Sprite type=\"sprite_animated\">\n<ImageFilename>data/gfx/pin_04.png</ImageFilename>\n"
           "<ImageRect x=\"0\" y=\"0\" w=\"15\" h=\"15\"/>\n<CurrentAnimation>a</CurrentAnimation>\n<Play>1</Play>\n"
           "<Animation name=\"a\" loop=\"1\">\n" +
           frames + "</Animation>\n</Sprite>\n";
}

// The sounding animation: two frames of 1 ms, each playing an effect of a name
// worst_sound_name_chars long, in the game's data, that is not there, then stillFrames frames.
std::string SoundingAnimation( int stillFrames )
{
    const std::string sound = "data/sfx/" + std::string( worst_sound_name_chars, 'x' ) + ".wav";
    return TwoFrameAnimation( 1, "<Wrapped type=\"frame_sound\" sound_file=\"" + sound + "\"/>\n", stillFrames );
}

// Elements of a collection of one sprite file's sprites, as many as a level keeps alive.
std::string LiveBoundOf( CWriter& out, const std::string& level, const std::string& spriteFile )
{
    out.Text( "collection_of_" + spriteFile, TopBandCollection( spriteFile ) );
    return CollectionElements( out, level, worst_sounding_elements, "show_always", "", "collection_of_" + spriteFile );
}

std::string SoundingAnimations( CWriter& out )
{
    out.Text( "worst_sounding.xml", SoundingAnimation( 0 ) );
    return LiveBoundOf( out, "worst_sounding_level.xml", "worst_sounding.xml" );
}

std::string SoundingManyFrames( CWriter& out )
{
    out.Text( "worst_sounding_frames.xml", SoundingAnimation( worst_sounding_still_frames ) );
    return LiveBoundOf( out, "worst_sounding_frames_level.xml", "worst_sounding_frames.xml" );
}

// The wide text's file (its read cuts the text and warns) named by as many sprites.
std::string LongTextLiveBound( CWriter& out )
{
    return LiveBoundOf( out, "worst_text_live_bound.xml", "worst_text_wide.xml" );
}

std::string MovieBarsEveryStep( CWriter& out )
{
    out.Text( "worst_movie_bars.xml", Level( RepeatingTimers( "Game::MovieBarsOpen()", worst_movie_bar_timers ), "", Ground() ) );
    return "worst_movie_bars.xml";
}

std::string AttributeHeavy( CWriter& out )
{
    std::string element = "<P";
    for( int i = 0; i < worst_attributes_per_element; ++i )
        element += " a" + std::to_string( i ) + "=\"\"";
    element += "/>\n";
    const std::string empty = Level( "", "", Ground() );
    std::string tail;
    tail.reserve( worst_attribute_file_bytes );
    while( empty.size() + tail.size() + element.size() <= worst_attribute_file_bytes )
        tail += element;
    out.Text( "worst_attributes.xml", Level( "", "", Ground(), tail ) );
    return "worst_attributes.xml";
}

std::string LongestDrawings( CWriter& out )
{
    // One drawn body past what the level paints, while the file stays within its bound.
    const std::string empty = Level( "", "", Ground() );
    std::string bodies = Ground();
    for( int i = 0; i < worst_drawing_count; ++i )
    {
        const float x = -14.0f + static_cast<float>( i % 20 );
        const float y = -14.0f + static_cast<float>( i / 20 % 10 );
        const std::string body = Body( x, y, { CBox{ 0.0f, 0.0f, 0.5f, 0.5f } }, false,
                                       Drawing( "data/gfx/fill_brush.xml", LongestDrawing( x, y ) ) );
        if( empty.size() + bodies.size() + body.size() > worst_drawings_file_bytes )
            break;
        bodies += body;
    }
    out.Text( "worst_drawings.xml", Level( "", "", bodies ) );
    return "worst_drawings.xml";
}

// Repeating timers of one command each (the commands taken in turn), as many as a start-up
// script queues (worst_timer_count) and a step's calls allow, less room for the first step's
// looks, each timer's command making commandCalls calls.
std::string OneCommandTimers( const std::vector<std::string>& commands, size_t commandCalls )
{
    const size_t count =
        std::min( worst_timer_count, ( quillo::max_script_calls_per_step - worst_first_look_calls ) / commandCalls );
    std::string startup;
    for( size_t i = 0; i < count; ++i )
        startup += ( i == 0 ? "" : ";" ) + RepeatingTimers( commands[ i % commands.size() ], 1 );
    return startup;
}

std::string CachedFileNamings( CWriter& out )
{
    out.Text( "worst_small_camera.xml", worst_small_camera );
    out.Text( "worst_cached_namings.xml",
              Level( OneCommandTimers( { "Game::CameraLoadAnimation(worst_small_camera.xml)" }, worst_naming_calls ),
                     "", Ground() ) );
    return "worst_cached_namings.xml";
}

std::string OptionsReloadNoFile( CWriter& out )
{
    // A player who never changed an option has no options file.
    std::remove( out.Path( quillo::CGlobalOptions::player_file ).c_str() );
    out.Text( "worst_options_reload.xml",
              Level( OneCommandTimers( { "Game::OptionsReload()" }, worst_reload_calls ), "", Ground() ) );
    return "worst_options_reload.xml";
}

std::string MissingFiles( CWriter& out )
{
    out.Text( "worst_missing.xml",
              Level( OneCommandTimers( { "Game::CameraLoadAnimation(worst_absent_camera.xml)",
                                         "Game::BackgroundAddElement(worst_absent_element.xml, e)" },
                                       worst_element_calls ),
                     "", Ground() ) );
    return "worst_missing.xml";
}

std::string DistinctMissingFiles( CWriter& out )
{
    std::string startup;
    for( size_t i = 0; i < worst_distinct_missing_files; ++i )
        startup += std::string( i == 0 ? "" : ";" ) + "SetTimeout(\"Game::CameraLoadAnimation(worst_absent_" +
                   std::to_string( i ) + ".xml)\", 17, 17)";
    out.Text( "worst_distinct_missing.xml", Level( startup, "", Ground() ) );
    return "worst_distinct_missing.xml";
}

// A camera animation of about bytes bytes: steps of worst_camera_step, a newline more for each
// byte short.
std::string CameraOf( size_t bytes )
{
    const std::string open = "<CameraAnimation>\n<Animation>\n";
    const std::string close = "</Animation>\n</CameraAnimation>\n";
    std::string camera = open;
    while( camera.size() + worst_camera_step_bytes + close.size() <= bytes )
        camera += worst_camera_step;
    return camera + std::string( bytes - std::min( bytes, camera.size() + close.size() ), '\n' ) + close;
}

CWorstLevel FileRewritten( CWriter& out )
{
    out.Text( "worst_rewritten.xml", CameraOf( worst_rewritten_bytes ) );
    out.Text( "worst_rewritten_level.xml",
              Level( RepeatingTimers( "Game::CameraLoadAnimation(worst_rewritten.xml)", 1 ), "", Ground() ) );
    const std::string path = out.Path( "worst_rewritten.xml" );
    return CWorstLevel{ "file_rewritten_in_play", "worst_rewritten_level.xml", false, [path]( int step ) {
                           std::ofstream( path, std::ios::binary )
                               << CameraOf( worst_rewritten_bytes + static_cast<size_t>( step ) );
                       } };
}

// The player sets a pin on the ground (WorstGround) at the start of step worst_pin_step.
void PinTheGround( int step, quillo::CPhysicsTask& task )
{
    if( step == worst_pin_step )
        task.AddUserPin( ceng::math::CVector2<float>( 5.0f, 5.0f ), ceng::CSmartPtr<ceng::CSprite>(),
                         ceng::CColor<unsigned char>( 255, 255, 255, 255 ), false );
}

// The pin case and its twin of count elements picturing the collection: shown at the pin, and
// shown from the start.
std::vector<CWorstLevel> PinAndTwin( CWriter& out, const std::string& bound, int count, const std::string& collection )
{
    const std::string pinned = "worst_" + bound + "_at_pin.xml";
    const std::string fromStart = "worst_" + bound + "_from_start.xml";
    CollectionElements( out, pinned, count, "show_after_userpin", "", collection );
    CollectionElements( out, fromStart, count, "show_always", "", collection );
    return { { bound + "_from_start", fromStart }, { bound + "_at_pin", pinned, false, nullptr, PinTheGround, bound + "_from_start" } };
}

// Screen-sized pictures: the most pictures case's first picture (512 pixels square, of noise)
// drawn over the whole screen, behind the bodies' drawings (Z 110) and in front of the
// level's picture (Z 120), as scenery lies.
std::vector<CWorstLevel> ScreenPictures( CWriter& out )
{
    WriteCollection( out, "worst_screen_collection.xml", "worst_picture_0.png", screen_width_px, screen_height_px, "",
                     false, worst_screen_pictures, 111 );
    return PinAndTwin( out, "screen_pictures", 1, "worst_screen_collection.xml" );
}

// Tiny sprites: 4 x 4 pixels of a small picture of the game's.
std::vector<CWorstLevel> MillionSprites( CWriter& out )
{
    WriteCollection( out, "worst_tiny_collection.xml", "data/gfx/ballkick_bar_fill.png", 4, 4, "", false,
                     worst_tiny_sprites );
    return PinAndTwin( out, "million_sprites", worst_pin_elements, "worst_tiny_collection.xml" );
}

// The complexity table's writers: each writes the level (or the player's files) of count items
// of its kind as the file name and returns its row.

// Places spread over the screen's upper part (metres), clear of the ball and the ground: 25
// across, rows half a metre apart.
CPoint SpreadPlace( int i )
{
    return CPoint{ -13.5f + 1.1f * static_cast<float>( i % 25 ), -11.0f + 0.5f * static_cast<float>( i / 25 ) };
}

// The level text written as the file name, and its row.
CWorstLevel Row( CWriter& out, const std::string& name, const std::string& text )
{
    out.Text( name, text );
    return CWorstLevel{ name, name };
}

// The x of the column-th of the columns a metre apart on the ground, in metres: the ground's
// places a metre apart (from its left end), but for those whose half-metre-wide box the ball
// overlaps, so that every stack stands on its own and comes to rest (28 of the 30 are free).
float ColumnClearOfTheBall( int column )
{
    const float ball_radius_m = 0.75f;
    const float half_width_m = 0.25f;
    float x = -14.5f;
    for( int free = -1;; x += 1.0f )
        if( std::fabs( x - ball_start_x_m ) >= ball_radius_m + half_width_m && ++free == column )
            return x;
}

// count bodies of one box each, drawn, standing in 28 columns on the ground.
CWorstLevel ManyBodies( CWriter& out, const std::string& name, int count )
{
    std::string bodies = Ground();
    for( int i = 0; i < count; ++i )
    {
        const float x = ColumnClearOfTheBall( i % 28 );
        const float y = 4.0f - static_cast<float>( i / 28 );
        bodies += Body( x, y, { CBox{ 0.0f, 0.0f, 0.25f, 0.5f } }, true,
                        Drawing( "data/gfx/quillo_brush.xml", Outline( x, y, 0.25f, 0.5f ) ) );
    }
    return Row( out, name, Level( "", "", bodies ) );
}

// count shapes shared by 16 bodies standing on the ground right of the ball, each body's a
// grid of small boxes.
CWorstLevel ManyShapes( CWriter& out, const std::string& name, int count )
{
    const int bodies = 16;
    const float pitch = 0.16f;
    const float half = 4.0f * pitch;
    std::string text = Ground();
    for( int b = 0; b < bodies; ++b )
    {
        const float x = -10.0f + 1.45f * static_cast<float>( b );
        const float y = ground_top_m - half;
        std::vector<CBox> boxes;
        for( int s = 0; s < count / bodies + ( b < count % bodies ? 1 : 0 ); ++s )
            boxes.push_back( CBox{ pitch * ( static_cast<float>( s % 8 ) - 3.5f ), pitch * ( static_cast<float>( s / 8 ) - 3.5f ),
                                   0.5f * pitch, 0.5f * pitch } );
        text += Body( x, y, boxes, true, Drawing( "data/gfx/quillo_brush.xml", Outline( x, y, half, half ) ) );
    }
    return Row( out, name, Level( "", "", text ) );
}

// count small boxes standing side by side on the ground, complexity_boxes_per_body a body,
// each touching the ground at two points; the ground's collision listener given whole.
std::string BoxesOnTheGround( int count, const std::string& listener )
{
    const float pitch = 28.0f / static_cast<float>( complexity_contact_boxes );
    const float hx = 0.4f * pitch;
    const float hy = 0.2f;
    std::string bodies = Ground( listener );
    for( int first = 0; first < count; first += complexity_boxes_per_body )
    {
        const int boxes = std::min( complexity_boxes_per_body, count - first );
        const float x = -14.0f + pitch * ( static_cast<float>( first ) + 0.5f * static_cast<float>( boxes ) );
        const float y = ground_top_m - hy;
        std::vector<CBox> shapes;
        for( int s = 0; s < boxes; ++s )
            shapes.push_back( CBox{ pitch * ( static_cast<float>( s ) - 0.5f * static_cast<float>( boxes - 1 ) ), 0.0f, hx, hy } );
        const float half = 0.5f * pitch * static_cast<float>( boxes );
        // Removable: a listener's entries look only at removable bodies.
        bodies += Body( x, y, shapes, true, Drawing( "data/gfx/quillo_brush.xml", Outline( x, y, half, hy ) ),
                        "removeable" );
    }
    return bodies;
}

CWorstLevel GroundContacts( CWriter& out, const std::string& name, int count )
{
    return Row( out, name, Level( "", "", BoxesOnTheGround( count, "" ) ) );
}

// The ground's listener of count entries of entry, under the boxes of the contacts case at
// its most.
CWorstLevel ListenerOf( CWriter& out, const std::string& name, int count, const std::string& entry )
{
    std::string listener = "<CollisionListener type=\"scripted\">\n";
    for( int i = 0; i < count; ++i )
        listener += entry;
    listener += "</CollisionListener>\n";
    return Row( out, name, Level( "", "", BoxesOnTheGround( complexity_contact_boxes, listener ) ) );
}

// Entries that never fire: an impact above any a contact makes.
CWorstLevel SilentEntries( CWriter& out, const std::string& name, int count )
{
    return ListenerOf( out, name, count, "<OnCollision limit_type=\"3\" max_impact=\"1000000\"/>\n" );
}

// Entries that fire at every contact point, each a line of one command.
CWorstLevel FiringEntries( CWriter& out, const std::string& name, int count )
{
    return ListenerOf( out, name, count, "<OnCollision limit_type=\"0\">\n<ExecuteScript>Not(1)</ExecuteScript>\n</OnCollision>\n" );
}

// count of the player's pins at spread places (pins of the game's picture).
std::string Pins( int count )
{
    std::string pins;
    for( int i = 0; i < count; ++i )
        pins += "<UserPin gfx_file=\"data/gfx/game_pin_01.xml\" removeable=\"0\">\n<Position x=\"" +
                Number( SpreadPlace( i ).x ) + "\" y=\"" + Number( SpreadPlace( i ).y ) + "\"/>\n<Radius>0.5</Radius>\n</UserPin>\n";
    return pins;
}

// count ropes of one piece each (a rope piece is 1 m: a shorter rope makes none), each hanging
// from a pin of its own at a spread place, its free end in the gap between the pins below so
// that it joins no other (ropes left free to fall pile up on the ground past what the world's
// pair storage holds).
CWorstLevel ManyRopes( CWriter& out, const std::string& name, int count )
{
    std::string ropes;
    for( int i = 0; i < count; ++i )
    {
        const CPoint at = SpreadPlace( i );
        ropes += "<RopeBody game_specific=\"da_rope_" + std::to_string( i ) +
                 "\">\n<Color a=\"255\" b=\"140\" g=\"190\" r=\"214\"/>\n<RopeData>\n<Vertices>" + Number( at.x ) + "," +
                 Number( at.y ) + ";" + Number( at.x + 0.55f ) + "," + Number( at.y + 1.25f ) + ";</Vertices>\n</RopeData>\n</RopeBody>\n";
    }
    return Row( out, name, Level( "", "", Ground(), "", Stars( 1, 12.0f, -8.5f ), Pins( count ), ropes ) );
}

CWorstLevel ManyPins( CWriter& out, const std::string& name, int count )
{
    return Row( out, name, Level( "", "", Ground(), "", Stars( 1, 12.0f, -8.5f ), Pins( count ) ) );
}

CWorstLevel ManyStars( CWriter& out, const std::string& name, int count )
{
    return Row( out, name, Level( "", "", Ground(), "", Stars( count, SpreadPlace, "data/gfx/collectable.xml" ) ) );
}

CWorstLevel ManyElements( CWriter& out, const std::string& name, int count )
{
    std::string elements;
    for( int i = 0; i < count; ++i )
        elements += "<BackgroundElement id=\"e" + std::to_string( i ) +
                    "\" type=\"show_always\">\n<BackgroundFile>data/gfx/collectable.xml</BackgroundFile>\n"
                    "</BackgroundElement>\n";
    return Row( out, name, Level( "", elements, Ground() ) );
}

// A collection file of count entries of the sprite each makes of its number, each as short as
// it may be: every element of it is charged to the level's budget, which the largest rows fill.
std::string ShortestCollection( int count, const std::function<std::string( int )>& sprite )
{
    std::string entries;
    for( int i = 0; i < count; ++i )
        entries += "<SpriteEntry><Sprite" + sprite( i ) + "</Sprite></SpriteEntry>\n";
    return "<Sprite type=\"sprite_collection\">\n" + entries + "</Sprite>\n";
}

// One element picturing the collection written as name's collection.
CWorstLevel ElementOfCollection( CWriter& out, const std::string& name, const std::string& collection )
{
    out.Text( "collection_" + name, collection );
    return CWorstLevel{ name, CollectionElements( out, name, 1, "show_always", "", "collection_" + name ) };
}

// One element of a collection of count sprites of one small picture of the game's.
CWorstLevel CollectionSprites( CWriter& out, const std::string& name, int count )
{
    return ElementOfCollection( out, name, ShortestCollection( count, []( int ) {
                                    return std::string( "><ImageFilename>data/gfx/ballkick_bar_fill.png</ImageFilename>" );
                                } ) );
}

// One element of a collection of count sprites, each of its own 1 x 1 picture file.
CWorstLevel DistinctPictures( CWriter& out, const std::string& name, int count )
{
    const std::vector<uint8_t> pixel = { 200, 120, 40, 255 };
    for( int i = 0; i < count; ++i )
    {
        const std::string picture = "p" + std::to_string( i ) + ".png";
        out.Check( picture, platform::SaveRgbaAsPng( out.Path( picture ), 1, 1, pixel.data(), pixel.size(), "",
                                                     platform::EPngEncoding::fastest ) );
    }
    return ElementOfCollection( out, name, ShortestCollection( count, []( int i ) {
                                    return "><ImageFilename>p" + std::to_string( i ) + ".png</ImageFilename>";
                                } ) );
}

// The three tint characters of tint number i (the untinted 888 skipped), or of one tint for
// all: complexity_tint_levels values a channel, none of them the line's separator.
std::string TintOf( int i, bool oneTint )
{
    const char* const values = "0123456789ABCDEF";
    static_assert( complexity_tint_levels == 16, "a value a character of values" );
    const int levels = complexity_tint_levels;
    const int index = oneTint ? 0 : i + ( i >= 8 * levels * levels + 8 * levels + 8 ? 1 : 0 );
    return { values[ index / ( levels * levels ) ], values[ index / levels % levels ], values[ index % levels ] };
}

// One element of a collection of count text sprites of one glyph, each in a font file of its
// own (stem and its number) over one 2 x 2 sheet, of a tint of its own or all of one tint.
CWorstLevel Tints( CWriter& out, const std::string& name, const std::string& stem, int count, bool oneTint )
{
    const std::vector<uint8_t> sheet( 4 * 4, 255 );
    out.Check( "complexity_sheet.png", platform::SaveRgbaAsPng( out.Path( "complexity_sheet.png" ), 2, 2, sheet.data(),
                                                                sheet.size(), "", platform::EPngEncoding::fastest ) );
    for( int i = 0; i < count; ++i )
        out.Text( stem + std::to_string( i ) + ".ogf", "OGF;1;1;2;2;1;" + TintOf( i, oneTint ) + ";W;64;complexity_sheet.png\n" );
    return ElementOfCollection( out, name, ShortestCollection( count, [&stem]( int i ) {
                                    return " type=\"sprite_text\"><Text>W</Text><FontFile>" + stem + std::to_string( i ) +
                                           ".ogf</FontFile>";
                                } ) );
}

CWorstLevel DistinctTints( CWriter& out, const std::string& name, int count )
{
    return Tints( out, name, "t", count, false );
}

// Text sprites of count characters, as many as a level keeps alive.
CWorstLevel TextLength( CWriter& out, const std::string& name, int count )
{
    const std::string text = "text_" + name;
    WriteLongText( out, text, static_cast<size_t>( count ), game_font, 200, 20 );
    return CWorstLevel{ name, LiveBoundOf( out, name, text ) };
}

// 100 tags each of count bytes, blanks between its name and its end.
CWorstLevel WideTags( CWriter& out, const std::string& name, int count )
{
    const std::string tag = "<P" + std::string( static_cast<size_t>( count ) - 5, ' ' ) + "/>\n";
    std::string tail;
    for( int i = 0; i < 100; ++i )
        tail += tag;
    return Row( out, name, Level( "", "", Ground(), tail ) );
}

// 15 elements of count attributes each, of three-letter names.
CWorstLevel ManyAttributes( CWriter& out, const std::string& name, int count )
{
    std::string element = "<P";
    for( int i = 0; i < count; ++i )
        element += std::string( " " ) + static_cast<char>( 'a' + i / 676 % 26 ) + static_cast<char>( 'a' + i / 26 % 26 ) +
                   static_cast<char>( 'a' + i % 26 ) + "=\"\"";
    element += "/>\n";
    std::string tail;
    for( int i = 0; i < 15; ++i )
        tail += element;
    return Row( out, name, Level( "", "", Ground(), tail ) );
}

// A start-up script of count commands.
CWorstLevel ScriptLines( CWriter& out, const std::string& name, int count )
{
    std::string startup;
    for( int i = 0; i < count; ++i )
        startup += std::string( i == 0 ? "" : ";" ) + "Not(1)";
    return Row( out, name, Level( startup, "", Ground() ) );
}

// count timers of one command, each run every step.
CWorstLevel ManyTimers( CWriter& out, const std::string& name, int count )
{
    return Row( out, name, Level( RepeatingTimers( "Not(1)", static_cast<size_t>( count ) ), "", Ground() ) );
}

// A level as large as a level file may be, its stars and padding of elements of a long text.
std::string LargestLevelCopy()
{
    const std::string empty = Level( "", "", Ground() );
    const std::string pad = "<P>" + std::string( 1000, 'x' ) + "</P>\n";
    std::string tail;
    tail.reserve( quillo::max_level_file_bytes );
    while( empty.size() + tail.size() + pad.size() <= quillo::max_level_file_bytes )
        tail += pad;
    return Level( "", "", Ground(), tail );
}

// The player's copies of levels 02 on, count of them, as large as a level file may be, linked
// in from one written file before each play and given a new time of writing, so that the star
// total reads them anew; the copies of the others removed, and all of them after the play.
CWorstLevel LevelCopies( CWriter& out, const std::string& name, int count )
{
    out.Text( "complexity_level_copy.xml", LargestLevelCopy() );
    const std::string original = out.Path( "complexity_level_copy.xml" );
    CWorstLevel row{ name, "" };
    row.starTotal = true;
    row.aroundPlay = [original, count]( bool start ) {
        static int plays = 0;
        ++plays;
        for( int level = 2; level <= 50; ++level )
        {
            char file[ 64 ];
            std::snprintf( file, sizeof( file ), "data/levels/level%02d.xml", level );
            const std::string copy = ceng::XmlSavePath( file );
            std::error_code error;
            std::filesystem::remove( copy, error );
            if( !start || level - 1 > count )
                continue;
            std::filesystem::create_hard_link( original, copy, error );
            std::filesystem::last_write_time( copy, std::filesystem::file_time_type::clock::now() +
                                                        std::chrono::seconds( plays ), error );
        }
    };
    return row;
}

// Stars of the level's own two-frame animation (or the same picture still), as many as a
// level file may list (its load keeps five), beside complexity_scenery_sprites tiny sprites.
CWorstLevel StarsBesideScenery( CWriter& out, const std::string& name, bool animated )
{
    const std::string star = name + "_star.xml";
    out.Text( star, animated ? TwoFrameAnimation( 100, "", 0 )
                             : "<Sprite type=\"sprite_base\">\n<ImageFilename>data/gfx/pin_04.png</ImageFilename>\n"
                               "<ImageRect x=\"0\" y=\"0\" w=\"15\" h=\"15\"/>\n</Sprite>\n" );
    WriteCollection( out, "complexity_scenery.xml", "data/gfx/ballkick_bar_fill.png", 4, 4 );
    std::string elements;
    for( int i = 0; i < complexity_scenery_sprites / worst_collection_sprites; ++i )
        elements += "<BackgroundElement id=\"s" + std::to_string( i ) +
                    "\" type=\"show_always\">\n<BackgroundFile>complexity_scenery.xml</BackgroundFile>\n</BackgroundElement>\n";
    return Row( out, name, Level( "", elements, Ground(), "", Stars( complexity_animated_stars, SpreadPlace, star ) ) );
}

// The x (metres) of the i-th of count items spread evenly across the world's middle 80 m.
float AcrossTheWorld( int i, int count )
{
    return -40.0f + 80.0f * static_cast<float>( i ) / static_cast<float>( count - 1 );
}

// count small boxes falling side by side from complexity_fall_from_m (ids of ids( i ), each
// box's collision listener's element given whole), spread across the world, or in twins, one
// box on the other, touching.
std::string FallingBoxes( int count, const std::function<std::string( int )>& ids, const std::string& listener, bool twins )
{
    std::string bodies = Ground();
    const float half = 0.1f;
    const int columns = twins ? count / 2 : count;
    for( int i = 0; i < count; ++i )
    {
        const int column = twins ? i / 2 : i;
        const float x = AcrossTheWorld( column, columns );
        const float y = complexity_fall_from_m - ( twins && i % 2 == 1 ? 2.0f * half : 0.0f );
        bodies += Body( x, y, { CBox{ 0.0f, 0.0f, half, half } }, true, "", ids( i ), listener );
    }
    return bodies;
}

// count pairs of the falling boxes kept apart by the level's timers' lines, complexity_pair_lines
// a step from the first on; the boxes leave the world with their pairs.
CWorstLevel KeptApartPairs( CWriter& out, const std::string& name, int count )
{
    const auto id = []( int i ) { return "k" + std::to_string( i ); };
    std::vector<std::string> lines( 1 );
    int made = 0;
    for( int a = 0; a < complexity_apart_bodies && made < count; ++a )
        for( int b = a + 1; b < complexity_apart_bodies && made < count; ++b, ++made )
        {
            const std::string piece = "Game::PhysicsSetCollisionBetween(" + id( a ) + "," + id( b ) + ",0)";
            if( lines.back().size() + 1 + piece.size() > quillo::max_timed_line_chars )
                lines.emplace_back();
            lines.back() += ( lines.back().empty() ? "" : ";" ) + piece;
        }
    std::string startup;
    for( size_t i = 0; i < lines.size(); ++i )
        startup += std::string( i == 0 ? "" : ";" ) + "SetTimeAt(\"" + lines[ i ] + "\", " +
                   std::to_string( 17 * ( 1 + i / complexity_pair_lines ) ) + ")";
    return Row( out, name, Level( startup, "", FallingBoxes( complexity_apart_bodies, id, "", false ) ) );
}

// count falling boxes in touching twins, each box's listener queuing a timer tied to it at each
// contact point until the queue is full; the boxes leave the world together.
CWorstLevel BodyTimers( CWriter& out, const std::string& name, int count )
{
    const std::string listener = "<CollisionListener type=\"scripted\">\n<OnCollision limit_type=\"0\">\n<ExecuteScript>"
                                 "SetTimeout(\"Not(1)\", " +
                                 std::to_string( complexity_body_timer_delay_ms ) +
                                 ")</ExecuteScript>\n</OnCollision>\n</CollisionListener>\n";
    // Removable: a listener's entries look only at removable bodies.
    return Row( out, name,
                Level( "", "", FallingBoxes( count, []( int ) { return std::string( "removeable" ); }, listener, true ) ) );
}

// count wall pins at spread places, each holding a small box of its own to the scenery (a pin
// the player cannot remove shown at each).
CWorstLevel ManyWallPins( CWriter& out, const std::string& name, int count )
{
    std::string bodies = Ground();
    std::string wallPins;
    for( int i = 0; i < count; ++i )
    {
        const CPoint at = SpreadPlace( i );
        bodies += Body( at.x, at.y, { CBox{ 0.0f, 0.0f, 0.2f, 0.2f } }, true, "" );
        wallPins += "<WallPin gfx_file=\"data/gfx/pin_02.xml\">\n<Position x=\"" + Number( at.x ) + "\" y=\"" +
                    Number( at.y ) + "\"/>\n<Radius>0.5</Radius>\n</WallPin>\n";
    }
    return Row( out, name, Level( "", "", bodies, "", Stars( 1, 12.0f, -8.5f ), "", "", wallPins ) );
}

// Where the rope of the rope pieces' rows begins, on the slab: its pin, and the player's tap.
const CPoint rope_start_m{ -39.0f, 12.0f };

// The player taps the rope away at worst_pin_step, at its pinned end.
void TapTheRope( int step, quillo::CPhysicsTask& task )
{
    if( step == worst_pin_step )
        task.RemoveObject( ceng::math::CVector2<float>( rope_start_m.x, rope_start_m.y ) );
}

// One rope of count pieces winding in rows of 78 m a metre apart inside a fixed slab below the
// ground, its start on a pin the player cannot remove: the pin, set on the slab, keeps every
// piece apart from it. The player taps the rope away at worst_pin_step.
CWorstLevel RopePieces( CWriter& out, const std::string& name, int count )
{
    const float row = 78.0f;
    // Half a piece over the pieces' length: what is left makes none.
    float left = static_cast<float>( count ) + 0.5f;
    std::string vertices = Number( rope_start_m.x ) + "," + Number( rope_start_m.y ) + ";";
    CPoint at = rope_start_m;
    for( int r = 0; left > 0.0f; ++r )
    {
        const float along = std::min( row, left );
        at.x += r % 2 == 0 ? along : -along;
        vertices += Number( at.x ) + "," + Number( at.y ) + ";";
        left -= along + 1.0f;
        if( left <= 0.0f )
            break;
        at.y += 1.0f;
        vertices += Number( at.x ) + "," + Number( at.y ) + ";";
    }
    const std::string rope = "<RopeBody game_specific=\"removeable_da_rope_complexity\">\n<Color a=\"255\" b=\"140\" "
                             "g=\"190\" r=\"214\"/>\n<RopeData>\n<Vertices>" +
                             vertices + "</Vertices>\n</RopeData>\n</RopeBody>\n";
    const std::string pin = "<UserPin gfx_file=\"data/gfx/game_pin_01.xml\" removeable=\"0\">\n<Position x=\"" +
                            Number( rope_start_m.x ) + "\" y=\"" + Number( rope_start_m.y ) +
                            "\"/>\n<Radius>0.5</Radius>\n</UserPin>\n";
    const std::string slab = Body( 0.0f, 29.0f, { CBox{ 0.0f, 0.0f, 45.0f, 19.0f } }, false, "", "slab" );
    CWorstLevel level = Row( out, name, Level( "", "", Ground() + slab, "", Stars( 1, 12.0f, -8.5f ), pin, rope ) );
    level.playerStep = TapTheRope;
    return level;
}

// count small boxes with a rest record below the play box, inside the world, so that each is
// put back at every step, beside as many of the player's pins and of constant forces as the
// bodies scaled to the records' bound: fixed, resting there, or falling from there anew at
// every step. The start-up script adds the forces, a call each, to a fixed box made last: a
// script's body is looked for in the world's order, the newest first, so each call finds it
// at once (ids looked up through many bodies are the long ids' case).
CWorstLevel PutBackBodiesOf( CWriter& out, const std::string& name, int count, bool falling )
{
    const int links = count * static_cast<int>( quillo::max_level_records ) /
                      ( static_cast<int>( quillo::max_level_bodies ) - complexity_growth );
    // Falling ones are narrower than their spacing at 4n (0.16 m), so that none touches another.
    const float half = falling ? 0.05f : 0.1f;
    std::string bodies = Ground();
    for( int i = 0; i < count; ++i )
        bodies += Body( AcrossTheWorld( i, count ), complexity_put_back_y_m, { CBox{ 0.0f, 0.0f, half, half } }, falling,
                        "", "put_back", "", true );
    bodies += Body( 12.0f, 4.0f, { CBox{ 0.0f, 0.0f, 0.2f, 0.2f } }, false, "", "pushed" );
    std::string startup;
    for( int i = 0; i < links; ++i )
        startup += std::string( i == 0 ? "" : ";" ) + "Game::PhysicsAddConstantForce(pushed, 0, 0)";
    return Row( out, name, Level( startup, "", bodies, "", Stars( 1, 12.0f, -8.5f ), Pins( links ) ) );
}

CWorstLevel PutBackBodies( CWriter& out, const std::string& name, int count )
{
    return PutBackBodiesOf( out, name, count, false );
}

CWorstLevel PutBackFallingBodies( CWriter& out, const std::string& name, int count )
{
    return PutBackBodiesOf( out, name, count, true );
}

// count fixed circles of the ball's size named as the ball, in a row above count stars spread
// over the screen, out of their reach.
CWorstLevel BallNamedBodies( CWriter& out, const std::string& name, int count )
{
    std::string bodies = Ground();
    for( int i = 0; i < count; ++i )
        bodies += Ball( AcrossTheWorld( i, count ), complexity_named_balls_y_m, "da_ball", false );
    return Row( out, name, Level( "", "", bodies, "", Stars( count, SpreadPlace, "data/gfx/collectable.xml" ) ) );
}

// The game's own pictures (every PNG and JPEG file of its data, by name), for levels that name
// them.
std::vector<std::string> GamePictures()
{
    std::vector<std::string> pictures;
    const std::filesystem::path data = std::filesystem::path( platform::BundleFolder() ) / "data";
    std::error_code error;
    for( std::filesystem::recursive_directory_iterator entry( data, error ), end; !error && entry != end;
         entry.increment( error ) )
    {
        std::string extension = entry->path().extension().string();
        std::transform( extension.begin(), extension.end(), extension.begin(),
                        []( unsigned char c ) { return static_cast<char>( std::tolower( c ) ); } );
        if( extension == ".png" || extension == ".jpg" || extension == ".jpeg" )
            pictures.push_back( "data/" + entry->path().lexically_relative( data ).generic_string() );
    }
    std::sort( pictures.begin(), pictures.end() );
    return pictures;
}

// count elements shown from the start, each a sprite file of the player's folder showing one of
// the game's own pictures resized to 4 x 4: spread over the first complexity_game_pictures of
// them (by name), so that n and 4n name pictures of alike sizes.
CWorstLevel GamePicturesNamed( CWriter& out, const std::string& name, int count )
{
    const std::vector<std::string> pictures = GamePictures();
    out.Check( "the game's pictures", !pictures.empty() );
    std::string elements;
    for( int i = 0; i < count && !pictures.empty(); ++i )
    {
        const size_t picture = static_cast<size_t>( i ) * complexity_game_pictures / static_cast<size_t>( count ) %
                               pictures.size();
        const std::string sprite = "game_picture_" + std::to_string( picture ) + ".xml";
        out.Text( sprite, "<Sprite>\n<ImageFilename>" + pictures[ picture ] +
                              "</ImageFilename>\n<Resize size_x=\"4\" size_y=\"4\"/>\n</Sprite>\n" );
        elements += "<BackgroundElement id=\"g" + std::to_string( i ) +
                    "\" type=\"show_always\">\n<BackgroundFile>" + sprite + "</BackgroundFile>\n</BackgroundElement>\n";
    }
    return Row( out, name, Level( "", elements, Ground() ) );
}

// count sprite files of the player's folder (stem and their number), named by elements shown
// from the start, each a collection of complexity_files_per_collection of them (a level holds
// 500 elements, and one sprite reads at most 1,000 files); each file a sprite of a small
// picture of the game's, or not written at all.
CWorstLevel SpriteFilesNamed( CWriter& out, const std::string& name, const std::string& stem, int count, bool written )
{
    std::string elements;
    for( int element = 0; element * complexity_files_per_collection < count; ++element )
    {
        std::string entries;
        for( int i = element * complexity_files_per_collection;
             i < std::min( count, ( element + 1 ) * complexity_files_per_collection ); ++i )
        {
            const std::string file = stem + std::to_string( i ) + ".xml";
            entries += "<SpriteEntry><SpriteFile>" + file + "</SpriteFile></SpriteEntry>\n";
            if( written )
                out.Text( file, "<Sprite><ImageFilename>data/gfx/ballkick_bar_fill.png</ImageFilename></Sprite>\n" );
        }
        const std::string collection = name + "_" + std::to_string( element ) + ".xml";
        out.Text( collection, "<Sprite type=\"sprite_collection\">\n" + entries + "</Sprite>\n" );
        elements += "<BackgroundElement id=\"f" + std::to_string( element ) +
                    "\" type=\"show_always\">\n<BackgroundFile>" + collection + "</BackgroundFile>\n</BackgroundElement>\n";
    }
    return Row( out, name, Level( "", elements, Ground() ) );
}

CWorstLevel DistinctSpriteFiles( CWriter& out, const std::string& name, int count )
{
    return SpriteFilesNamed( out, name, "sprite_file_", count, true );
}

CWorstLevel MissingSpriteFiles( CWriter& out, const std::string& name, int count )
{
    return SpriteFilesNamed( out, name, "absent_sprite_file_", count, false );
}

// A point text of about kib KiB: the points point( i ) gives, i from 0 on, "x,y;" each.
std::string PointText( int kib, const std::function<std::string( int )>& point )
{
    const size_t bytes = static_cast<size_t>( kib ) << 10;
    std::string text;
    text.reserve( bytes + 32 );
    for( int i = 0; text.size() < bytes; ++i )
        text += point( i );
    return text;
}

// One rope whose stroke text is kib KiB long: a stroke winding in rows 0.05 m a step over the
// screen, the piece bound (the object limit) passed within its first 170 KiB.
CWorstLevel RopeStrokeText( CWriter& out, const std::string& name, int kib )
{
    const std::string vertices = PointText( kib, []( int i ) {
        const int column = i % 1200;
        const int row = i / 1200 % 40;
        const float x = -30.0f + 0.05f * static_cast<float>( row % 2 == 0 ? column : 1199 - column );
        return Number( x ) + "," + Number( -10.0f + 0.5f * static_cast<float>( row ) ) + ";";
    } );
    const std::string rope = "<RopeBody game_specific=\"da_rope_text\">\n<Color a=\"255\" b=\"140\" g=\"190\" "
                             "r=\"214\"/>\n<RopeData>\n<Vertices>" +
                             vertices + "</Vertices>\n</RopeData>\n</RopeBody>\n";
    return Row( out, name, Level( "", "", Ground(), "", Stars( 1, 12.0f, -8.5f ), "", rope ) );
}

// One drawing, on a small box, whose stamp text is kib KiB long: stamps a pixel apart in rows
// over a 100 pixels square, the stamps' bound (20,000) passed within its first 200 KiB.
CWorstLevel StampText( CWriter& out, const std::string& name, int kib )
{
    const CPoint middle = UnitsOfMetres( 0.0f, 0.0f );
    const int x0 = static_cast<int>( middle.x / units_per_px_x ) - 50;
    const int y0 = static_cast<int>( middle.y / units_per_px_y ) - 50;
    const std::string stamps = PointText( kib, [ x0, y0 ]( int i ) {
        return std::to_string( x0 + i % 100 ) + "," + std::to_string( y0 + i / 100 % 100 ) + ";";
    } );
    const std::string drawing = Drawing( "data/gfx/quillo_brush.xml", Outline( 0.0f, 0.0f, 0.5f, 0.5f ), stamps );
    return Row( out, name, Level( "", "", Ground() + Body( 0.0f, 0.0f, { CBox{ 0.0f, 0.0f, 0.5f, 0.5f } }, false, drawing ) ) );
}

// 100 falling boxes in touching twins, as the timers tied to bodies' row, whose listeners queue
// timers of lines of chars characters each (a command and blanks), about 200 a step (4,600 of a
// step's 8,000 calls at 2,000 characters): the queue holds about 10,000 of them as the boxes
// leave the world, where nothing bounded the characters of them all.
CWorstLevel TimerLines( CWriter& out, const std::string& name, int chars )
{
    const std::string line = "Not(1)" + std::string( static_cast<size_t>( chars ) - 6, ' ' );
    const std::string listener = "<CollisionListener type=\"scripted\">\n<OnCollision limit_type=\"0\">\n<ExecuteScript>"
                                 "SetTimeout(\"" +
                                 line + "\", " + std::to_string( complexity_body_timer_delay_ms ) +
                                 ")</ExecuteScript>\n</OnCollision>\n</CollisionListener>\n";
    return Row( out, name,
                Level( "", "", FallingBoxes( 100, []( int ) { return std::string( "removeable" ); }, listener, true ) ) );
}

// A stroke of two points, from (x, y) to (x + lengthPx, y) screen pixels, of the brush file.
std::string TinyDrawing( const std::string& brush, float x, float y, float lengthPx )
{
    return Drawing( brush, { CPoint{ x * units_per_px_x, y * units_per_px_y },
                             CPoint{ ( x + lengthPx ) * units_per_px_x, y * units_per_px_y } } );
}

// One element shown from the start, its drawing collection of drawings.
std::string DrawingsElement( const std::string& id, const std::string& drawings )
{
    return "<BackgroundElement id=\"" + id + "\" type=\"show_always\">\n<BackgroundDrawingData>\n"
           "<MoveBy x=\"0\" y=\"0\"/>\n" +
           drawings + "</BackgroundDrawingData>\n</BackgroundElement>\n";
}

// count tiny drawings in rows over the screen, the i-th of the brush file brush( i ), in one
// element's drawing collection.
CWorstLevel TinyDrawings( CWriter& out, const std::string& name, int count, const std::function<std::string( int )>& brush )
{
    std::string drawings;
    for( int i = 0; i < count; ++i )
        drawings += TinyDrawing( brush( i ), 10.0f + 3.0f * static_cast<float>( i % complexity_tiny_drawings_per_row ),
                                 10.0f + 2.0f * static_cast<float>( i / complexity_tiny_drawings_per_row ), 2.0f );
    return Row( out, name, Level( "", DrawingsElement( "tiny", drawings ), Ground() ) );
}

CWorstLevel TinyDrawingsGameBrush( CWriter& out, const std::string& name, int count )
{
    return TinyDrawings( out, name, count, []( int ) { return std::string( quillo::default_brush_file ); } );
}

CWorstLevel TinyDrawingsMissingBrushes( CWriter& out, const std::string& name, int count )
{
    return TinyDrawings( out, name, count, []( int i ) { return "absent_brush_" + std::to_string( i ) + ".xml"; } );
}

// Each brush file of the player's folder the game's brush, word for word, its masks the game's.
CWorstLevel TinyDrawingsDistinctBrushes( CWriter& out, const std::string& name, int count )
{
    std::ifstream file( platform::BundleFolder() + "/" + quillo::default_brush_file, std::ios::binary );
    const std::string game( ( std::istreambuf_iterator<char>( file ) ), std::istreambuf_iterator<char>() );
    out.Check( "the game's brush", !game.empty() );
    for( int i = 0; i < count; ++i )
        out.Text( "brush_" + std::to_string( i ) + ".xml", game );
    return TinyDrawings( out, name, count, []( int i ) { return "brush_" + std::to_string( i ) + ".xml"; } );
}

// count elements shown from the start, each a drawing collection of two tiny drawings of the
// game's brush complexity_collection_width_px apart, reaching past the screen's sides.
CWorstLevel DrawingCollections( CWriter& out, const std::string& name, int count )
{
    std::string elements;
    for( int i = 0; i < count; ++i )
    {
        const float y = 10.0f + 0.6f * static_cast<float>( i );
        const float left = -260.0f;
        elements += DrawingsElement( "c" + std::to_string( i ),
                                     TinyDrawing( quillo::default_brush_file, left, y, 2.0f ) +
                                         TinyDrawing( quillo::default_brush_file,
                                                      left + complexity_collection_width_px - 2.0f, y, 2.0f ) );
    }
    return Row( out, name, Level( "", elements, Ground() ) );
}

// The picture of the pictured stars and bodies: a collection of complexity_picture_sprites
// sprites of 4 x 4 pixels spread over the screen, each a sprite of the drawn area's own.
const int complexity_picture_sprites = 20;
std::string SparklePicture( CWriter& out )
{
    WriteCollection( out, "complexity_sparkles.xml", "data/gfx/ballkick_bar_fill.png", 4, 4, "", false,
                     complexity_picture_sprites );
    return "complexity_sparkles.xml";
}

// count stars pictured by the collection, spread over the screen, the first at the ball, which
// collects it in the first step.
CWorstLevel PicturedStars( CWriter& out, const std::string& name, int count )
{
    const auto place = []( int i ) { return i == 0 ? CPoint{ ball_start_x_m, ball_start_y_m } : SpreadPlace( i ); };
    return Row( out, name, Level( "", "", Ground(), "", Stars( count, place, SparklePicture( out ) ) ) );
}

// count stars pictured by the collection in a column listed from the top, which a second
// ball-named body falling through it collects in their listed order, a few a step.
CWorstLevel PicturedStarsCollected( CWriter& out, const std::string& name, int count )
{
    const float top = -10.0f;
    const float bottom = 3.0f;
    const auto place = [=]( int i ) {
        return CPoint{ 0.0f, top + ( bottom - top ) * static_cast<float>( i ) / static_cast<float>( count - 1 ) };
    };
    return Row( out, name,
                Level( "", "", Ground() + Ball( 0.0f, top - 2.0f, "da_ball", true ), "", Stars( count, place, SparklePicture( out ) ) ) );
}

// count small boxes named as the ground (each ranked with the ball and the stars), pictured by
// the collection, falling side by side from complexity_fall_from_m and leaving the world
// together.
CWorstLevel PicturedGroundsLeaving( CWriter& out, const std::string& name, int count )
{
    const std::string picture = SparklePicture( out );
    std::string bodies = Ground();
    for( int i = 0; i < count; ++i )
        bodies += "<Body angularDamping=\"0\" linearDamping=\"0\">\n<Position x=\"" + Number( AcrossTheWorld( i, count ) ) +
                  "\" y=\"" + Number( complexity_fall_from_m ) +
                  "\"/>\n<Rotation>0</Rotation>\n<Shapes>\n<Shape shape_type=\"0\">\n<LocalPosition x=\"0\" y=\"0\"/>\n"
                  "<Density>1</Density>\n<Radius>0.1</Radius>\n</Shape>\n</Shapes>\n<Gfx type=\"file\">\n<GameSpecificData>"
                  "ground</GameSpecificData>\n<GfxFilename>" +
                  picture + "</GfxFilename>\n</Gfx>\n</Body>\n";
    return Row( out, name, Level( "", "", bodies ) );
}

// count shapes of no points (each a warning naming its body and shape), in bodies of
// complexity_bad_shapes_per_body each, every body left out with its shapes.
CWorstLevel BadShapes( CWriter& out, const std::string& name, int count )
{
    std::string bodies = Ground();
    for( int left = count; left > 0; left -= complexity_bad_shapes_per_body )
    {
        bodies += "<Body>\n<Position x=\"0\" y=\"0\"/>\n<Shapes>\n";
        for( int s = 0; s < std::min( left, complexity_bad_shapes_per_body ); ++s )
            bodies += "<Shape shape_type=\"2\"/>\n";
        bodies += "</Shapes>\n</Body>\n";
    }
    return Row( out, name, Level( "", "", bodies ) );
}

// A sprite file of count animations, each of frames frames (none: empty), its first current.
std::string ManyAnimations( int count, int frames )
{
    std::string frame;
    for( int i = 0; i < frames; ++i )
        frame += "<Frame type=\"frame_rect\"/>";
    std::string animations;
    for( int i = 0; i < count; ++i )
        animations += "<Animation name=\"a" + std::to_string( i ) + "\">" + frame + "</Animation>\n";
    return "<Sprite type=\"sprite_animated\">\n<ImageFilename>data/gfx/pin_04.png</ImageFilename>\n"
           "<ImageRect x=\"0\" y=\"0\" w=\"15\" h=\"15\"/>\n<CurrentAnimation>a0</CurrentAnimation>\n" +
           animations + "</Sprite>\n";
}

// The file of count animations of frames frames, and a collection of entries entries of it.
std::string AnimatedCollection( CWriter& out, const std::string& stem, int count, int frames, int entries )
{
    out.Text( stem + ".xml", ManyAnimations( count, frames ) );
    std::string members;
    for( int i = 0; i < entries; ++i )
        members += "<SpriteEntry><SpriteFile>" + stem + ".xml</SpriteFile><CenterPos x=\"" +
                   std::to_string( 20 + 4 * i % 440 ) + "\" y=\"" + std::to_string( 20 + 2 * i % 280 ) +
                   "\"/></SpriteEntry>\n";
    out.Text( stem + "_collection.xml", "<Sprite type=\"sprite_collection\">\n" + members + "</Sprite>\n" );
    return stem + "_collection.xml";
}

// complexity_animated_elements elements shown from the start, each a collection of
// complexity_animated_entries sprites of one file of count empty animations.
CWorstLevel FileAnimations( CWriter& out, const std::string& name, int count )
{
    const std::string collection =
        AnimatedCollection( out, name.substr( 0, name.size() - 4 ) + "_sprite", count, 0, complexity_animated_entries );
    return { CollectionElements( out, name, complexity_animated_elements, "show_always", "", collection ), name };
}

// Hidden elements of a collection of complexity_cycled_entries sprites of one file of count
// one-frame animations: complexity_cycled_a_step shown a step and hidden the next, by a timer
// each, each shown again every complexity_cycle_steps steps (its picture let go between); one
// element more shows the collection from the start.
CWorstLevel ShownAnimations( CWriter& out, const std::string& name, int count )
{
    const std::string collection =
        AnimatedCollection( out, name.substr( 0, name.size() - 4 ) + "_sprite", count, 1, complexity_cycled_entries );
    const std::string period = std::to_string( complexity_cycle_steps * 17 );
    std::string startup;
    for( int step = 0; step < complexity_cycle_steps; ++step )
    {
        std::string show;
        std::string hide;
        for( int i = step * complexity_cycled_a_step; i < ( step + 1 ) * complexity_cycled_a_step; ++i )
        {
            show += std::string( show.empty() ? "" : ";" ) + "Game::BackgroundShowElement(c" + std::to_string( i ) + ")";
            hide += std::string( hide.empty() ? "" : ";" ) + "Game::BackgroundHideElement(c" + std::to_string( i ) + ")";
        }
        const int shownMs = 17 * ( 1 + step );
        startup += std::string( step == 0 ? "" : ";" ) + "SetTimeout(\"" + show + "\", " + std::to_string( shownMs ) + ", " +
                   period + ");SetTimeout(\"" + hide + "\", " + std::to_string( shownMs + 17 ) + ", " + period + ")";
    }
    std::string elements = "<BackgroundElement id=\"read_at_load\" type=\"show_always\">\n<BackgroundFile>" + collection +
                           "</BackgroundFile>\n</BackgroundElement>\n";
    for( int i = 0; i < complexity_cycled_a_step * complexity_cycle_steps; ++i )
        elements += "<BackgroundElement id=\"c" + std::to_string( i ) + "\" type=\"hidden\">\n<BackgroundFile>" + collection +
                    "</BackgroundFile>\n</BackgroundElement>\n";
    return Row( out, name, Level( startup, elements, Ground() ) );
}

// One kind of item of the complexity table: its name, n (4n at or near its bound) and its writer.
struct CItemKind
{
    const char* kind;
    int n;
    std::function<CWorstLevel( CWriter&, const std::string& name, int count )> write;
};

} // namespace

bool WriteNoisePicture( const std::string& path, int side )
{
    std::vector<uint8_t> rgba( size_t( 4 ) * side * side );
    uint32_t state = noise_seed;
    for( size_t i = 0; i < rgba.size(); ++i )
    {
        state = state * 1103515245u + 12345u;
        rgba[ i ] = i % 4 == 3 ? 255 : static_cast<uint8_t>( state >> 24 );
    }
    return platform::SaveRgbaAsPng( path, side, side, rgba.data(), rgba.size(), "", platform::EPngEncoding::fastest );
}

std::vector<CWorstLevel> WriteWorstLevels( const std::string& folder )
{
    CWriter out( folder );
    std::vector<CWorstLevel> levels = {
        { "most_pictures", MostPictures( out ) },
        { "largest_brush", LargestBrush( out ) },
        { "brush_over_stroke", BrushOverStroke( out ) },
        { "stamps_over_stroke", StampsOverStroke( out ) },
        { "stamps_shown_by_timer", StampsShownByTimer( out ) },
        { "longest_script_line", LongestScriptLine( out ) },
        { "most_timers", MostTimers( out ) },
        { "largest_xml", LargestXml( out ) },
        { "most_bodies_shapes", MostBodiesAndShapes( out ) },
        { "explosions_over_pile", ExplosionsOverPile( out ) },
        { "long_ids_over_pile", LongIdsOverPile( out ) },
        { "longest_drawings", LongestDrawings( out ) },
        { "camera_reread", CameraReread( out ) },
        { "element_toggles", ElementToggles( out ) },
        { "elements_same_step", ElementsSameStep( out ) },
        { "elements_from_start", ElementsFromStart( out ) },
        { "elements_cycling", ElementsCycling( out ) },
        { "fill_one_collection", FillOneCollection( out ) },
        { "fill_ten_collections", FillCollections( out ) },
        { "fill_ten_small_collections", FillSmallCollections( out ) },
        { "fill_zoomed_small_collections", FillZoomedCollections( out ) },
        { "fill_grown_collection", FillGrownCollection( out ) },
        { "fill_cycling", FillCycling( out ) },
        { "long_text_game_font", LongTextGameFont( out ) },
        { "long_text_built_in_font", LongTextBuiltInFont( out ) },
        { "long_text_wide_rect", LongTextWideRect( out ) },
        { "long_text_many_elements", LongTextManyElements( out ) },
        { "tinted_font_texts", TintedFontTexts( out ) },
        { "sounding_animations", SoundingAnimations( out ) },
        { "sounding_many_frames", SoundingManyFrames( out ) },
        { "long_text_live_bound", LongTextLiveBound( out ) },
        { "stars_zoomed", StarsZoomed( out ) },
        { "balls_zoomed", BallsZoomed( out ) },
        StarsCollectedAtOnce( out ),
        { "movie_bars_every_step", MovieBarsEveryStep( out ) },
        { "attribute_heavy", AttributeHeavy( out ), true },
        { "cached_file_namings", CachedFileNamings( out ) },
        { "options_reload_no_file", OptionsReloadNoFile( out ) },
        { "missing_files_every_step", MissingFiles( out ) },
        { "distinct_missing_files", DistinctMissingFiles( out ) },
        FileRewritten( out ),
        { "text_node_16mib", HugeTextNode( out ), true },
        { "attribute_value_15mib", HugeAttribute( out ), true },
        { "named_camera_5mib", NamedLargeCamera( out ) },
    };
    for( std::vector<CWorstLevel> pinned : { ScreenPictures( out ), MillionSprites( out ) } )
        levels.insert( levels.end(), pinned.begin(), pinned.end() );
    if( !out.AllWritten() )
        levels.clear();
    return levels;
}

std::vector<CWorstLevel> WriteComplexityLevels( const std::string& folder )
{
    CWriter out( folder );
    const int bodies = static_cast<int>( quillo::max_level_bodies ) / complexity_growth;
    const int records = static_cast<int>( quillo::max_level_records ) / complexity_growth;
    const int drawings = static_cast<int>( quillo::level_drawings ) / complexity_growth;
    const std::vector<CItemKind> kinds = {
        { "bodies", bodies - 1, ManyBodies },
        { "shapes", static_cast<int>( quillo::max_level_shapes ) / complexity_growth - 1, ManyShapes },
        { "contacts", complexity_contact_boxes / complexity_growth, GroundContacts },
        { "listener_entries", complexity_silent_entries / complexity_growth, SilentEntries },
        { "ropes", records, ManyRopes },
        { "pins", records, ManyPins },
        { "stars", records - 1, ManyStars },
        { "elements", records, ManyElements },
        { "collection_sprites", complexity_game_picture_sprites / complexity_growth, CollectionSprites },
        { "distinct_pictures", complexity_collection_sprites / complexity_growth, DistinctPictures },
        { "distinct_tints", complexity_distinct_tints / complexity_growth, DistinctTints },
        { "game_pictures", complexity_game_pictures / complexity_growth, GamePicturesNamed },
        { "distinct_sprite_files", complexity_sprite_files / complexity_growth, DistinctSpriteFiles },
        { "missing_sprite_files", complexity_sprite_files / complexity_growth, MissingSpriteFiles },
        { "text_length", static_cast<int>( ceng::CTextSprite::max_text_bytes ) / complexity_growth, TextLength },
        { "tag_width", static_cast<int>( ceng::max_xml_tag_bytes ) / complexity_growth - 64, WideTags },
        { "attributes", 2000, ManyAttributes },
        { "script_lines", static_cast<int>( quillo::max_script_calls_per_step ) / 3 / complexity_growth - 10, ScriptLines },
        { "timers", static_cast<int>( worst_timer_count ) / complexity_growth, ManyTimers },
        { "level_copies", complexity_level_copies / complexity_growth, LevelCopies },
        { "kept_apart_pairs", static_cast<int>( quillo::max_collision_pairs ) / complexity_growth, KeptApartPairs },
        { "body_timers", bodies - 1, BodyTimers },
        { "wall_pins", records - 1, ManyWallPins },
        { "rope_pieces", complexity_rope_pieces / complexity_growth, RopePieces },
        { "put_back_bodies", bodies - 1, PutBackBodies },
        { "put_back_falling_bodies", bodies - 1, PutBackFallingBodies },
        { "ball_named_bodies", records - 1, BallNamedBodies },
        { "rope_stroke_kib", complexity_point_text_kib, RopeStrokeText },
        { "stamp_text_kib", complexity_point_text_kib, StampText },
        { "timer_line_chars", static_cast<int>( quillo::max_timed_line_chars ) / complexity_growth, TimerLines },
        { "tiny_drawings", drawings, TinyDrawingsGameBrush },
        { "tiny_drawings_missing_brushes", drawings, TinyDrawingsMissingBrushes },
        { "tiny_drawings_distinct_brushes", drawings, TinyDrawingsDistinctBrushes },
        { "drawing_collections", records, DrawingCollections },
        { "pictured_stars", records - 1, PicturedStars },
        { "pictured_stars_collected", records - 5, PicturedStarsCollected },
        { "pictured_grounds_leaving", records - 10, PicturedGroundsLeaving },
        { "bad_shapes", complexity_bad_shapes / complexity_growth, BadShapes },
        { "file_animations", complexity_file_animations / complexity_growth, FileAnimations },
        { "shown_animations", complexity_shown_animations / complexity_growth, ShownAnimations },
    };
    std::vector<CWorstLevel> levels;
    for( const CItemKind& kind : kinds )
        for( const int count : { kind.n, complexity_growth * kind.n } )
        {
            CWorstLevel row = kind.write( out, "complexity_" + std::string( kind.kind ) + "_" + std::to_string( count ) + ".xml", count );
            row.bound = std::string( kind.kind ) + "/" + std::to_string( count );
            row.kind = kind.kind;
            row.items = count;
            levels.push_back( row );
        }
    // Rows of particular sizes, of the same writers.
    CWorstLevel firing = FiringEntries( out, "complexity_firing_entries.xml", complexity_firing_entries );
    firing.bound = "listeners_firing";
    CWorstLevel oneTint = Tints( out, "complexity_one_tint.xml", "u", complexity_distinct_tints, true );
    oneTint.bound = "tints_one";
    CWorstLevel tints = DistinctTints( out, "complexity_tints.xml", complexity_distinct_tints );
    tints.bound = "tints_distinct";
    tints.twin = oneTint.bound;
    tints.after = "data/levels/level01.xml";
    CWorstLevel copies = LevelCopies( out, "", complexity_level_copies );
    copies.bound = "star_total_copies";
    CWorstLevel still = StarsBesideScenery( out, "complexity_still_stars.xml", false );
    still.bound = "stars_still_scenery";
    CWorstLevel animated = StarsBesideScenery( out, "complexity_animated_stars.xml", true );
    animated.bound = "stars_animated_scenery";
    animated.twin = still.bound;
    const std::string fileSprites = AnimatedCollection( out, "complexity_file_sprites_sprite",
                                                        complexity_file_sprites_animations, 0, complexity_animated_entries );
    CWorstLevel fileSpriteRow{ CollectionElements( out, "complexity_file_sprites.xml", complexity_file_sprites_elements,
                                                   "show_always", "", fileSprites ),
                               "complexity_file_sprites.xml" };
    fileSpriteRow.bound = "file_sprites_500";
    for( const CWorstLevel& row : { firing, oneTint, tints, copies, still, animated, fileSpriteRow } )
        levels.push_back( row );
    if( !out.AllWritten() )
        levels.clear();
    return levels;
}

std::string WorstLevelText( const std::string& startup, const std::string& elements, const std::string& bodies )
{
    return Level( startup, elements, bodies );
}

std::string WorstGround()
{
    return Ground();
}

std::string WorstPile( const std::function<std::string( int )>& ids )
{
    return Pile( ids );
}

} // namespace benchsupport
