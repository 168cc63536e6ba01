#ifndef QUILLO_TESTS_QUILLO_FULL_DRAWING_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_DRAWING_FIXTURE_H

// Memory surfaces that record the brush stamps and cleans they get, a graphics factory that
// makes them, and a plain test brush: an 8 x 8 opaque mask stamped every 2 pixels, without
// scatter or turn, so every stamp lands where the stroke says. (A brush read over another keeps
// the settings its file leaves out, so the test brush names them all.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/temp_folder.h"

namespace testsupport {

/// A memory surface that keeps the stamps brushes put on it and the rectangles it is cleaned
/// over.
class CInkSurface : public CMemorySurface
{
public:
    CInkSurface( int w, int h ) : CMemorySurface( w, h ) { myStamper = &myStampRecord; }

    void Clean( const Rect& rect ) override { myCleans.push_back( rect ); }

    /// Stamp centres in this surface's pixels, in order.
    std::vector<ceng::CPoint<int> > Stamps() const
    {
        std::vector<ceng::CPoint<int> > centres;
        for( const CStampRecorder::CStamp& stamp : myStampRecord.myStamps )
            centres.push_back( stamp.position );
        return centres;
    }

    CStampRecorder myStampRecord;
    std::vector<Rect> myCleans;
};

/// The fake factory with ink surfaces for buffers; installed while it lives.
class CInkFactory : public CFakeGfxFactory
{
public:
    ceng::IPixel* NewBuffer( int w, int h ) override
    {
        CInkSurface* surface = new CInkSurface( w, h );
        myMade.push_back( surface );
        myBuffers.push_back( surface );
        return surface;
    }

    /// The buffers made, oldest first.
    std::vector<CInkSurface*> myBuffers;
};

/// The ink surface a sprite shows, or null.
inline CInkSurface* InkOf( const ceng::CSprite* sprite )
{
    return sprite == nullptr ? nullptr : dynamic_cast<CInkSurface*>( sprite->GetPixelData( sprite ) );
}

/// Graphics on ink surfaces, the test brush in a temporary folder, fixed random seeds and a
/// log capture.
class CDrawingBed
{
public:
    /// The test brush's stamp reach: sqrt(8 * 8 * 2) = 11.3 rounds to 11, half of it to 6.
    static constexpr int max_size = 11;
    static constexpr int buffer_size = 6;
    static constexpr int spacing = 2;

    CDrawingBed()
    {
        // The first call of Random seeds both generators from the clock: get it over with.
        ceng::Random( 0, 1 );
        ceng::LGMRandom::SetSeed( 4711 );
        std::srand( 17 );
        factory.AddImage( "data/ink_stamp.png", 8, 8, CMemorySurface::Color( 0, 0, 0, 255 ) );
        brushFile = folder.Write( "ink_brush.xml", "<Brush type=\"brush_quillo\">\n"
                                                   "<BrushImage image_file=\"data/ink_stamp.png\">\n</BrushImage>\n"
                                                   "<ScatterVector x=\"0\" y=\"0\">\n</ScatterVector>\n"
                                                   "<AngleJitter>\n0\n</AngleJitter>\n"
                                                   "<Repeat>\n2\n</Repeat>\n</Brush>\n" )
                        .string();
    }

    /// The test brush, loaded.
    ceng::CBrush Brush() const
    {
        ceng::CBrush brush;
        ceng::XmlLoadFromFile( brush, brushFile, "Brush" );
        return brush;
    }

    CInkFactory factory;
    CTempFolder folder;
    // The player's folder: drawings name their brush file there (or in the game's data).
    CScopedEnv documents{ "QUILLO_DOCUMENTS", folder.Path().c_str() };
    std::string brushFile;
    CLogCapture log;
};

} // namespace testsupport

#endif
