// gui_images: draws the images of the developer console window and writes the sprite file of
// its input line.
//
//   gui_images <folder>      (writes titlebar.png, maximize.png, close.png, background.png,
//                             text_cursor.png, text_input.xml and gamecenter_text.xml into
//                             the folder, normally bundle/data/gui)
//
// The window stretches each image to the size of its part, so the images are small and
// plain: gradients and flat shapes that survive stretching. The buttons and the title bar are
// drawn at twice their 20-pixel height: a sprite whose image already has the size its widget
// asks for keeps the 1 x 1 size every part starts with, so no image may be exactly 20 high.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <lodepng.h>

namespace {

struct CRgba
{
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

// An RGBA picture, row by row.
class CPicture
{
public:
    CPicture( int width, int height, CRgba fill ) :
        myWidth( width ), myHeight( height ), myPixels( static_cast<size_t>( width * height ), fill )
    {
    }

    void Put( int x, int y, CRgba colour )
    {
        if( x >= 0 && y >= 0 && x < myWidth && y < myHeight )
            myPixels[ static_cast<size_t>( y * myWidth + x ) ] = colour;
    }

    bool Save( const std::string& path ) const
    {
        std::vector<unsigned char> bytes;
        for( const CRgba& pixel : myPixels )
            bytes.insert( bytes.end(), { pixel.r, pixel.g, pixel.b, pixel.a } );
        const unsigned error = lodepng::encode( path, bytes, static_cast<unsigned>( myWidth ), static_cast<unsigned>( myHeight ) );
        if( error != 0 )
            std::fprintf( stderr, "gui_images: could not write %s: %s\n", path.c_str(), lodepng_error_text( error ) );
        return error == 0;
    }

    int myWidth;
    int myHeight;
    std::vector<CRgba> myPixels;
};

CRgba Mix( CRgba a, CRgba b, float t )
{
    auto mix = [t]( unsigned char x, unsigned char y ) {
        return static_cast<unsigned char>( std::lround( x + ( y - x ) * std::clamp( t, 0.0f, 1.0f ) ) );
    };
    return CRgba{ mix( a.r, b.r ), mix( a.g, b.g ), mix( a.b, b.b ), mix( a.a, b.a ) };
}

// A vertical gradient from top to bottom with a light first row and a dark last row.
CPicture Bar( int width, int height, CRgba top, CRgba bottom )
{
    CPicture picture( width, height, top );
    for( int y = 0; y < height; ++y )
        for( int x = 0; x < width; ++x )
            picture.Put( x, y, Mix( top, bottom, static_cast<float>( y ) / static_cast<float>( height - 1 ) ) );
    for( int x = 0; x < width; ++x )
    {
        picture.Put( x, 0, Mix( top, CRgba{ 255, 255, 255, 255 }, 0.4f ) );
        picture.Put( x, height - 1, Mix( bottom, CRgba{ 0, 0, 0, 255 }, 0.5f ) );
    }
    return picture;
}

// The side of a button image, pixels: twice the 20 pixels it is shown at.
const int button_px = 40;

// Fills the square of side `size` at (x, y).
void Dot( CPicture& picture, int x, int y, int size, CRgba colour )
{
    for( int dy = 0; dy < size; ++dy )
        for( int dx = 0; dx < size; ++dx )
            picture.Put( x + dx, y + dy, colour );
}

// A button face with a frame two pixels wide.
CPicture Button( CRgba top, CRgba bottom )
{
    CPicture picture = Bar( button_px, button_px, top, bottom );
    const CRgba frame{ 20, 24, 32, 255 };
    for( int i = 0; i < button_px; i += 2 )
    {
        Dot( picture, i, 0, 2, frame );
        Dot( picture, i, button_px - 2, 2, frame );
        Dot( picture, 0, i, 2, frame );
        Dot( picture, button_px - 2, i, 2, frame );
    }
    return picture;
}

const CRgba white{ 240, 240, 240, 255 };

CPicture Maximize()
{
    CPicture picture = Button( CRgba{ 120, 140, 170, 255 }, CRgba{ 60, 75, 100, 255 } );
    // An outlined window with a thicker top edge, in 2 x 2 dots.
    for( int i = 10; i <= 28; i += 2 )
    {
        Dot( picture, i, 10, 2, white );
        Dot( picture, i, 12, 2, white );
        Dot( picture, i, 28, 2, white );
        Dot( picture, 10, i, 2, white );
        Dot( picture, 28, i, 2, white );
    }
    return picture;
}

CPicture Close()
{
    CPicture picture = Button( CRgba{ 210, 90, 80, 255 }, CRgba{ 140, 40, 35, 255 } );
    // A cross four pixels thick.
    for( int i = 10; i <= 28; ++i )
    {
        Dot( picture, i, i, 3, white );
        Dot( picture, 38 - i - 3, i, 3, white );
    }
    return picture;
}

bool WriteText( const std::string& path, const std::string& text )
{
    std::ofstream out( path, std::ios::binary );
    out << text;
    if( !out )
        std::fprintf( stderr, "gui_images: could not write %s\n", path.c_str() );
    return static_cast<bool>( out );
}

// The input line: the built-in font (15 pixels high) centred in the 20-pixel line, from the
// left edge so that the caret, placed by the text's width, sits right after the text.
const char* const text_input_xml =
    "<Sprite type=\"sprite_text\">\n"
    "<ImageRect x=\"0\" y=\"0\" w=\"400\" h=\"20\">\n"
    "</ImageRect>\n"
    "<FontStartPosition x=\"0\" y=\"2\">\n"
    "</FontStartPosition>\n"
    "<FontRect x=\"0\" y=\"0\" w=\"400\" h=\"20\">\n"
    "</FontRect>\n"
    "<FontFile>\n"
    "nothing\n"
    "</FontFile>\n"
    "</Sprite>\n";

// The text of the leaderboard and achievement screens: the game's font, left-aligned and
// wrapped in the screen less a 20-pixel margin.
const char* const gamecenter_text_xml =
    "<Sprite type=\"sprite_text\">\n"
    "<ImageRect x=\"0\" y=\"0\" w=\"440\" h=\"280\">\n"
    "</ImageRect>\n"
    "<FontRect x=\"0\" y=\"0\" w=\"440\" h=\"280\">\n"
    "</FontRect>\n"
    "<FontFile>\n"
    "data/fonts/quillo_sans.ogf\n"
    "</FontFile>\n"
    "<FontAlignment>\n"
    "left\n"
    "</FontAlignment>\n"
    "<Resize size_x=\"440\" size_y=\"280\">\n"
    "</Resize>\n"
    "</Sprite>\n";

} // namespace

int main( int argc, char** argv )
{
    if( argc != 2 )
    {
        std::fprintf( stderr, "usage: gui_images <folder>\n" );
        return 2;
    }
    const std::string folder = std::string( argv[ 1 ] ) + "/";

    CPicture cursor( 2, 16, white );
    bool ok = Bar( 64, 2 * 20, CRgba{ 70, 100, 150, 255 }, CRgba{ 30, 50, 90, 255 } ).Save( folder + "titlebar.png" );
    ok = Maximize().Save( folder + "maximize.png" ) && ok;
    ok = Close().Save( folder + "close.png" ) && ok;
    // The console's body: dark and a little see-through, so the game shows behind it.
    ok = Bar( 32, 32, CRgba{ 28, 32, 40, 215 }, CRgba{ 14, 16, 22, 215 } ).Save( folder + "background.png" ) && ok;
    ok = cursor.Save( folder + "text_cursor.png" ) && ok;
    ok = WriteText( folder + "text_input.xml", text_input_xml ) && ok;
    ok = WriteText( folder + "gamecenter_text.xml", gamecenter_text_xml ) && ok;
    return ok ? 0 : 1;
}
