/*
 * Draws text from a bitmap glyph sheet, one byte at a time, onto a pixel surface. The point-based
 * WriteTo walks the bytes, handles spaces, tabs and newlines itself, and hands every other byte to
 * DrawChar, which places the glyph and returns how far the pen moves. The rectangle-based WriteTo
 * passes the text to the alignment object when one is set, and that object calls back into this
 * font. LayOut runs the same path with no destination and a sink installed, so DrawChar reports
 * rectangles instead of drawing. While the wobble is on, DrawChar jitters and tilts each glyph
 * from a seed that changes at most once per interval.
 */
#include "ceng/gfx/cfont.h"

#include "ceng/gfx/font/ogffontface.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/timer/globalapptimer.h"

namespace ceng {

namespace {

// A repeatable pseudo-random value in [low, high] for byte b under a seed: the same glyph
// gets the same jitter until the seed changes.
int GetRandom( int seed, int b, int low, int high )
{
    // A zero byte would make the modulus 3 * b zero, so it is replaced first. Example: seed 1000,
    // b 66, range -2..2 gives t = 9, 66 ^ 1000 = 938, (9 + 938) % 198 = 155, 155 % 5 = 0, so the
    // result is -2.
    if( b == 0 )
        b = 65;
    const int t = static_cast<int>( b / 7.0 );
    int v = ( t + ( b ^ seed ) ) % ( 3 * b );
    v = v % ( high - low + 1 );
    return v + low;
}

// An int scaled by a float, truncated toward zero.
int Scaled( int value, float scale )
{
    // For example, Scaled(7, 1.5f) is 10, because 10.5 is truncated.
    return static_cast<int>( static_cast<float>( value ) * scale );
}

} // namespace

// The seed is random from the start, so two fonts wobble differently. The interval of 175 is in
// application milliseconds, and a time of 0 lets the first wobbled draw reseed.
CFont::CFont() :
    myLineHeight( 0 ),
    myLetterSpacing( 0 ),
    mySpaceWidth( 0 ),
    myFixedWidth( false ),
    myGlyphSheet( nullptr ),
    myAlignment( nullptr ),
    myScale( 1.0f ),
    myWobble( false ),
    myWobbleSeed( Random( 1000, 100000 ) ),
    myWobbleTime( 0 ),
    myWobbleInterval( 175 ),
    myContentsScale( 1.0f ),
    myGlyphSink( nullptr )
{
}

// The font owns its sheet, so destroying a font releases the sheet.
CFont::~CFont()
{
    if( myGlyphSheet != nullptr )
        Gfx::FreeImage( myGlyphSheet );
}

CFont* CFont::Clone() const
{
    // A font without a sheet is cloned without one, and no face is consulted.
    IPixel* sheet = nullptr;
    if( myGlyphSheet != nullptr )
    {
        // A picture the graphics share (a font file's sheet) is shared, not copied.
        sheet = myFace != nullptr ? myFace->NewSheet() : nullptr;
        if( sheet == nullptr )
            sheet = Gfx::CopyImage( myGlyphSheet );
    }
    // CopyOnSheet gives the clone a fresh seed, so only the fixed-width flag needs resetting here.
    CFont* copy = CopyOnSheet( sheet );
    copy->myFixedWidth = false;
    return copy;
}

CFont* CFont::CopyOnSheet( IPixel* sheet ) const
{
    // The new CFont's constructor draws its own wobble seed, and its wobble time and glyph sink
    // start cleared, so none of these are copied.
    CFont* copy = new CFont;
    copy->myGlyphSheet = sheet;
    copy->myFace = myFace;
    copy->myCharRects = myCharRects;
    copy->myAlignment = myAlignment;
    copy->myLineHeight = myLineHeight;
    copy->myLetterSpacing = myLetterSpacing;
    copy->mySpaceWidth = mySpaceWidth;
    copy->myFixedWidth = myFixedWidth;
    copy->myScale = myScale;
    copy->myWobble = myWobble;
    copy->myWobbleInterval = myWobbleInterval;
    copy->myFilename = myFilename;
    copy->myContentsScale = myContentsScale;
    return copy;
}

CPoint<int> CFont::WriteTo( IPixel* dst, const std::string& text )
{
    return WriteTo( dst, text, 0, 0 );
}

CPoint<int> CFont::WriteTo( IPixel* dst, const std::string& text, int x, int y )
{
    // An empty text returns (0, 0), not (x, y).
    if( text.empty() )
        return CPoint<int>( 0, 0 );

    // The width of one fixed-width cell. Example: letter spacing 1, space width 5, scale 1 gives
    // 8.
    const int cell = Scaled( myLetterSpacing + mySpaceWidth + 2, myScale );
    int dx = 0;
    for( char c : text )
    {
        const unsigned char byte = static_cast<unsigned char>( c );
        if( byte == ' ' )
        {
            dx += Scaled( mySpaceWidth, myScale );
        }
        else if( byte == '\t' )
        {
            // The scale is applied before multiplying by four, so the truncation happens once. At
            // space width 5 and scale 1.5 a tab is 30, not 4 × 7 = 28.
            dx += static_cast<int>( ( static_cast<float>( mySpaceWidth ) * myScale ) * 4.0f );
        }
        else if( byte == '\n' )
        {
            // y keeps the newline's advance, so the returned point sits on the last line.
            y += Scaled( myLineHeight, myScale );
            dx = 0;
        }
        else if( myFixedWidth )
        {
            // Each glyph is centred on its fixed cell.
            const int glyphWidth = GetWidth( c );
            // The glyph is centred half its width left of the cell's centre plus one. At cell 8
            // and glyph width 6, the first glyph starts at x + 6.
            DrawChar( dst, byte, x + cell + 1 + dx - glyphWidth / 2, y );
            dx += cell;
        }
        else
        {
            // A byte with no glyph advances 0 here, not the space width.
            dx += DrawChar( dst, byte, x + dx, y );
        }
    }
    return CPoint<int>( x + dx, y );
}

CPoint<int> CFont::WriteTo( IPixel* dst, const std::string& text, const CRect<int>& rect )
{
    return WriteTo( dst, text, rect, CPoint<int>( rect.x, rect.y ) );
}

CPoint<int> CFont::WriteTo( IPixel* dst, const std::string& text, const CRect<int>& rect, const CPoint<int>& start )
{
    if( myAlignment != nullptr )
        return myAlignment->WriteTo( this, dst, text, rect );
    return WriteTo( dst, text, start.x, start.y );
}

void CFont::LayOut( const std::string& text, const CRect<int>& rect, const CPoint<int>& start, const GlyphSink& sink )
{
    // Restored however the layout ends, so that a layout inside a layout reports to its own.
    struct CSinkScope
    {
        // The slot is restored even if WriteTo throws, and a nested LayOut puts back the outer
        // sink.
        CSinkScope( const GlyphSink*& slot, const GlyphSink* sink ) : mySlot( slot ), myOuter( slot ) { slot = sink; }
        ~CSinkScope() { mySlot = myOuter; }
        const GlyphSink*& mySlot;
        const GlyphSink* myOuter;
    } scope( myGlyphSink, &sink );
    // With a null destination nothing is blitted, and DrawChar returns through the sink before any
    // wobble.
    WriteTo( nullptr, text, rect, start );
}

void CFont::SetAlign( IFontAlign::font_alignment alignment )
{
    myAlignment = IFontAlign::GetAlign( alignment );
}

const IFontAlign* CFont::GetAlign() const
{
    return myAlignment;
}

int CFont::DrawChar( IPixel* dst, unsigned char c, int x, int y )
{
    const CRect<int>& source = myCharRects[ c ];
    // A byte has no glyph only when both sizes are zero, and it draws nothing and advances 0.
    if( source.w == 0 && source.h == 0 )
        return 0;

    // Bottom-aligns the glyph to the line. With line height 20, glyph height 14 and scale 1, the
    // top is at y + 6.
    CRect<int> target( x, y + Scaled( myLineHeight - source.h, myScale ), Scaled( source.w, myScale ),
                       Scaled( source.h, myScale ) );
    // The pen moves on by the glyph's width and the spacing; computed where it returns, so
    // that a drawn glyph keeps nothing across its draw.
    const auto advance = [ this ]( const CRect<int>& glyph ) { return glyph.w + Scaled( myLetterSpacing, myScale ); };
    if( myGlyphSink != nullptr )
    {
        ( *myGlyphSink )( target );
        // The sink branch returns before the wobble, so LayOut neither jitters glyphs nor changes
        // the seed.
        return advance( target );
    }
    float angle = 0.0f;
    if( myWobble )
    {
        const unsigned int now = CGlobalAppTimer::GetSingletonPtr()->GetTime();
        // The subtraction is unsigned, so a clock that has moved on is compared as an elapsed
        // time.
        if( now - myWobbleTime > myWobbleInterval )
        {
            myWobbleTime = now;
            myWobbleSeed = Random( 1000, 100000 );
        }
        target.x += GetRandom( myWobbleSeed, c, -2, 2 );
        target.y += GetRandom( myWobbleSeed + 33, c + 57, -2, 2 );
        angle = static_cast<float>( GetRandom( myWobbleSeed + 731, c + 413, -170, 170 ) );
        // The sheet is rotated for this glyph only. The matching rotation by -angle below restores
        // it whether or not anything was blitted.
        if( myGlyphSheet != nullptr )
            myGlyphSheet->Rotate( angle );
    }
    if( myGlyphSheet != nullptr )
    {
        if( !myGlyphSheet->IsEmpty() && dst != nullptr )
            myGlyphSheet->BlitTo( dst, source, target, myContentsScale );
        myGlyphSheet->Rotate( -angle );
    }
    // The advance uses the scaled width only, so the jitter moves a glyph without moving the pen.
    return advance( target );
}

// Unlike WriteTo, a tab or newline is measured like any other byte through its rectangle, or
// contributes nothing when it has no glyph.
int CFont::GetWidth( const std::string& text )
{
    int width = 0;
    for( char c : text )
    {
        const CRect<int>& rect = myCharRects[ static_cast<unsigned char>( c ) ];
        if( c == ' ' )
            width += Scaled( mySpaceWidth, myScale );
        else if( myFixedWidth )
            width += static_cast<int>( static_cast<float>( mySpaceWidth ) * myScale + static_cast<float>( myLetterSpacing ) );
        else if( rect.w != 0 || rect.h != 0 )
            width += static_cast<int>( static_cast<float>( rect.w ) * myScale + static_cast<float>( myLetterSpacing ) );
    }
    return width;
}

int CFont::GetWidth( char c )
{
    const CRect<int>& rect = myCharRects[ static_cast<unsigned char>( c ) ];
    // A byte without a glyph is measured as a space. For example, space width 5, scale 2 and
    // spacing 1 give 11.
    const int w = ( rect.w == 0 && rect.h == 0 ) ? mySpaceWidth : rect.w;
    return static_cast<int>( static_cast<float>( w ) * myScale + static_cast<float>( myLetterSpacing ) );
}

void CFont::SetPixelData( IPixel* sheet )
{
    // Setting the current sheet again returns early, so the sheet is not freed while still in use.
    if( sheet == myGlyphSheet )
        return;
    if( myGlyphSheet != nullptr )
        Gfx::FreeImage( myGlyphSheet );
    myGlyphSheet = sheet;
    // The new sheet is no font file's until its loader says so.
    myFace.reset();
}

void CFont::SetScale( float scale )
{
    myScale = scale;
    if( myGlyphSheet != nullptr )
        myGlyphSheet->SetScale( scale * 0.5f, scale * 0.5f );
}

} // namespace ceng
