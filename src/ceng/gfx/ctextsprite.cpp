/*
 * Shows a string through an owned CFont, and optionally an owned backdrop sprite that follows the
 * sprite. Under the immediate-mode strategy the text is drawn straight onto the target in every
 * DrawTo through DrawText, which offsets the font rectangle and start position by the sprite's
 * position. Every change to the text, font or size goes through CheckUpdate and then Redraw.
 * Redraw drops the cached covered area, which CoveredArea then recomputes with CFont::LayOut. A
 * sprite built while a work meter is open bounds its text to max_text_bytes through WithinBound,
 * and logs one warning the first time it cuts.
 */
#include "ceng/gfx/ctextsprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/cogffontloader.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/fillscope.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

namespace {

// Gives the sprite the null surface as its buffer and reports that no buffer is used, so DrawTo
// always takes the DrawText path.
class CTextSpriteStrategyImmediateMode : public ITextSpriteStrategy
{
public:
    IPixel* NewBuffer( int, int ) const override { return IPixel::CreateNull(); }
    bool UsingABuffer() const override { return false; }
};

// Indexed by IFontAlign::font_alignment value. AlignmentName and AlignmentOf convert between the
// two.
const char* const alignment_names[] = { "left", "center", "right", "justify" };
const int alignment_count = 4;

// The built-in font's name in sprite files.
const char* const built_in_font = "nothing";

std::string AlignmentName( const CFont& font )
{
    // The built-in font has no alignment: its text starts at the left.
    if( font.GetAlign() == nullptr )
        return alignment_names[ IFontAlign::align_left ];
    const int type = font.GetAlign()->GetAlignmentType();
    return type >= 0 && type < alignment_count ? alignment_names[ type ] : "unknown";
}

IFontAlign::font_alignment AlignmentOf( const std::string& name )
{
    for( int i = 0; i < alignment_count; ++i )
        if( name == alignment_names[ i ] )
            return static_cast<IFontAlign::font_alignment>( i );
    // An unknown name in XML falls back to left alignment.
    return IFontAlign::align_left;
}

// Registers CTextSprite with the sprite factory as the maker of sprite_text during static
// initialisation.
const CPlugFactoryRegisterer<CSprite, CTextSprite> theRegisterer( CSprite::sprite_text );

// Where text longer than bytes is cut: at bytes, or before the UTF-8 character that straddles
// it (its continuation bytes are 10xxxxxx, at most three after its first), so that a cut text
// ends in a whole character.
size_t WholeCharacterCut( const std::string& text, size_t bytes )
{
    // Needs bytes < text.size(), which WithinBound ensures. Example: at bound 256, if bytes 255
    // and 256 are C3 A9, then text[256] is a continuation byte and the cut moves to 255, dropping
    // the whole character.
    size_t cut = bytes;
    for( int back = 0; back < 3 && cut > 0 && ( static_cast<unsigned char>( text[ cut ] ) & 0xC0 ) == 0x80; ++back )
        --cut;
    return cut;
}

// A font as font's file made it, on a second surface of its glyph sheet (Gfx::CloneImage),
// sharing its glyph table; null when the sheet cannot be shown twice.
CFont* CopyOfFont( const CFont& font )
{
    IPixel* sheet = Gfx::CloneImage( font.GetPixelData() );
    // A font without a sheet is copied without one. Only a sheet that exists but cannot be cloned
    // counts as a failure.
    if( sheet == nullptr && font.GetPixelData() != nullptr )
        return nullptr;
    return font.CopyOnSheet( sheet );
}

} // namespace

const ITextSpriteStrategy& GetTextSpriteStrategy()
{
    // Built once on first use and shared by every sprite, since it keeps no state.
    static const CTextSpriteStrategyImmediateMode immediate;
    return immediate;
}

CTextSprite::CTextSprite() :
    myStrategy( &GetTextSpriteStrategy() ),
    myBackdrop( nullptr ),
    myFont( nullptr ),
    myForContent( OpenWorkMeter() != nullptr )
{
}

CTextSprite::CTextSprite( CFont* font, int w, int h, CSprite* backdrop ) :
    myStrategy( &GetTextSpriteStrategy() ),
    myFontRect( 0, 0, w, h ),
    myBackdrop( backdrop ),
    myFont( font ),
    myForContent( OpenWorkMeter() != nullptr )
{
    // Under the immediate strategy this is the null surface.
    CSprite::SetPixelData( myStrategy->NewBuffer( w, h ) );
    if( myBackdrop != nullptr )
        myBackdrop->SetImageSize( w, h );
    // Computes the covered area for the text, font and size just set.
    Redraw();
}

CTextSprite::CTextSprite( const CTextSprite& other ) :
    CSprite( other ),
    myStrategy( other.myStrategy ),
    myFontStartPosition( other.myFontStartPosition ),
    myEndPoint( other.myEndPoint ),
    myFontRect( other.myFontRect ),
    myBackdrop( nullptr ),
    myFont( other.myFont != nullptr ? CopyOfFont( *other.myFont ) : nullptr ),
    myText( other.myText ),
    myCoveredArea( other.myCoveredArea ),
    myForContent( OpenWorkMeter() != nullptr )
{
}

CTextSprite::~CTextSprite()
{
    delete myFont;
    delete myBackdrop;
}

int CTextSprite::GetType() const
{
    return sprite_text;
}

CSprite* CTextSprite::Copy( const ISpriteCopier& parts ) const
{
    std::unique_ptr<CTextSprite> copy( new CTextSprite( *this ) );
    // The unique_ptr deletes the half-made copy when it is refused.
    if( !copy->HasImagesOf( *this ) || ( myFont != nullptr && copy->myFont == nullptr ) )
        return nullptr;
    // The backdrop is copied only through parts, and only when the copy is allowed.
    if( copy->IsAllowed() && myBackdrop != nullptr )
        copy->myBackdrop = parts.CopyPart( *myBackdrop );
    return copy.release();
}

bool CTextSprite::IsEmpty() const
{
    return myFont == nullptr || CSprite::IsEmpty();
}

void CTextSprite::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    CSprite::Serialize( filesys );
    XmlBindChild( filesys, "FontStartPosition", myFontStartPosition );
    XmlBindChild( filesys, "FontRect", myFontRect );

    if( filesys->IsWriting() )
    {
        // The text is written whole on save. It is bounded when read back.
        XmlBindChild( filesys, "Text", myText );
        if( myBackdrop != nullptr )
        {
            std::string backdropFile = myBackdrop->GetFilename();
            XmlBindChild( filesys, "BackdropFile", backdropFile );
        }
        // A sprite without a font saves no font elements, and reading them back leaves it without
        // one.
        if( myFont == nullptr )
            return;
        std::string fontFile = myFont->myFilename;
        std::string alignment = AlignmentName( *myFont );
        XmlBindChild( filesys, "FontFile", fontFile );
        XmlBindChild( filesys, "FontAlignment", alignment );
        return;
    }

    // Only what the sprite holds is copied out of a text of any length.
    if( filesys->HasChildNamed( "Text" ) )
        myText = WithinBound( filesys->FindChildByName( "Text" )->GetContent() );
    std::string backdropFile;
    std::string fontFile;
    std::string alignment = alignment_names[ IFontAlign::align_left ];
    XmlBindChild( filesys, "BackdropFile", backdropFile );
    XmlBindChild( filesys, "FontFile", fontFile );
    XmlBindChild( filesys, "FontAlignment", alignment );

    // The old font and backdrop go even when the XML names none, and empty names leave them null.
    delete myBackdrop;
    myBackdrop = nullptr;
    delete myFont;
    myFont = nullptr;
    if( !backdropFile.empty() )
        myBackdrop = CSpriteFactory::GetSingletonPtr()->GetSprite( ContainedFileName( "Text sprite", backdropFile ) );
    if( !fontFile.empty() )
    {
        myFont = new CFont;
        if( fontFile == built_in_font )
        {
            // The built-in font gets no alignment, so it draws from the start position and
            // AlignmentName saves it as "left".
            CSystemFontLoader( myFont, fontFile );
            // The loader names no file; the name lets the sprite be saved and read back.
            myFont->myFilename = built_in_font;
        }
        else
        {
            COgfFontLoader( myFont, fontFile );
            myFont->SetAlign( AlignmentOf( alignment ) );
        }
    }
    // One short, so that a Resize to the stored size (the factory's size element) applies.
    myRect.w -= 1;
    Redraw();
}

IPixel* CTextSprite::DrawText( const CSprite& target )
{
    if( myFont == nullptr || myFont->GetPixelData() == nullptr )
        return nullptr;
    // The font rectangle and start position are relative to the sprite, so both are moved to its
    // current position.
    const CRect<int> rect( myFontRect.x + GetX(), myFontRect.y + GetY(), myFontRect.w, myFontRect.h );
    const CPoint<int> start( myFontStartPosition.x + GetX(), myFontStartPosition.y + GetY() );
    IPixel* sheet = myFont->GetPixelData();
    IPixel* faded = sheet->SetAlpha( GetAlpha() );
    myEndPoint = myFont->WriteTo( GetPixelData( &target ), myText, rect, start );
    // SetAlpha may return a new image besides changing the sheet. Only such a separate image is
    // freed here.
    if( faded != nullptr && faded != sheet )
        Gfx::FreeImage( faded );
    return sheet;
}

bool CTextSprite::DrawTo( const CSprite& target )
{
    if( !IsWithinDrawnArea() )
        return false;
    // Each glyph is a quad of its own, counted as the sprite's.
    const CFillScope fill( *this, target, CFillScope::EDrawn::text );
    if( !fill.MayDraw() )
        return false;
    if( myStrategy->UsingABuffer() )
        return CSprite::DrawTo( target );
    DrawText( target );
    return true;
}

bool CTextSprite::DrawTo( const CSprite& target, const CRect<int>& area )
{
    if( !IsWithinDrawnArea() )
        return false;
    const CFillScope fill( *this, target, CFillScope::EDrawn::text );
    if( !fill.MayDraw() )
        return false;
    if( myStrategy->UsingABuffer() )
        return CSprite::DrawTo( target, area );
    if( IPixel* sheet = DrawText( target ) )
        sheet->SetAlpha( 255 );
    return true;
}

void CTextSprite::Resize( int w, int h )
{
    if( w == myRect.w && h == myRect.h )
        return;
    CheckUpdate();
    if( myBackdrop != nullptr )
    {
        myBackdrop->MoveTo( GetX(), GetY() );
        myBackdrop->SetImageSize( w, h );
    }
    // The font rectangle follows only the dimensions that matched the old size. Resizing 100x20 to
    // 200x40 with a 100x16 font rectangle gives 200x16.
    if( myFontRect.w == myRect.w )
        myFontRect.w = w;
    if( myFontRect.h == myRect.h )
        myFontRect.h = h;
    myRect.w = w;
    myRect.h = h;
    Redraw();
}

void CTextSprite::SetScale( float x, float y )
{
    myScaleX = x;
    myScaleY = y;
    // Truncated. A scale of 1 gives the same size, so Resize returns without a Redraw, which is
    // why the font change below redraws itself.
    Resize( static_cast<int>( myRect.w * x ), static_cast<int>( myRect.h * y ) );
    if( myFont == nullptr )
        return;
    myFont->SetScale( x );
    Redraw();
}

void CTextSprite::SetAlpha( unsigned char alpha )
{
    CSprite::SetAlpha( alpha );
    if( myBackdrop != nullptr )
        myBackdrop->SetAlpha( alpha );
}

void CTextSprite::MoveTo( int x, int y )
{
    CSprite::MoveTo( x, y );
    if( myBackdrop != nullptr )
        myBackdrop->MoveTo( x, y );
}

void CTextSprite::SetVisibility( bool visible )
{
    CSprite::SetVisibility( visible );
    if( myBackdrop != nullptr )
        myBackdrop->SetVisibility( visible );
}

void CTextSprite::PlayAnimation( const std::string& name )
{
    if( myBackdrop != nullptr )
        myBackdrop->PlayAnimation( name );
}

void CTextSprite::SetText( const std::string& text )
{
    // Bounded before the comparison, so an over-long text that cuts to the current one changes
    // nothing.
    std::string kept = WithinBound( text );
    if( kept == myText )
        return;
    CheckUpdate();
    myText = std::move( kept );
    Redraw();
}

void CTextSprite::SetWidthByOwnTextWidth()
{
    if( myFont == nullptr )
        return;
    const int w = myFont->GetWidth( myText );
    // One unscaled line height, with no allowance for newlines in the text.
    const int h = myFont->myLineHeight;
    Resize( w, h );
    SetImageSize( w, h );
    SetFontRectSize( w, h );
}

void CTextSprite::SetNonProportional( bool value )
{
    if( myFont == nullptr )
        return;
    myFont->myFixedWidth = value;
    Redraw();
}

void CTextSprite::SetZoomability( bool zoomable )
{
    CSprite::SetZoomability( zoomable );
    if( myFont != nullptr && myFont->GetPixelData() != nullptr )
        myFont->GetPixelData()->SetState( IPixel::state_zoomability, CAnyContainer( zoomable ) );
    if( myBackdrop != nullptr )
        myBackdrop->SetZoomability( zoomable );
}

std::string CTextSprite::GetText() const
{
    return myText;
}

void CTextSprite::SetFontRectSize( int w, int h )
{
    myFontRect.w = w;
    myFontRect.h = h;
    Redraw();
}

int CTextSprite::StrLenght() const
{
    return static_cast<int>( myText.size() );
}

const char* CTextSprite::StrCStr() const
{
    return myText.c_str();
}

void CTextSprite::StrInsert( int pos, const std::string& text )
{
    if( text.empty() || pos < 0 || pos > StrLenght() )
        return;
    CheckUpdate();
    const size_t at = static_cast<size_t>( pos );
    // The joined text is bounded as a whole, so what passes the bound is lost from its end, which
    // can include inserted text.
    myText = WithinBound( myText.substr( 0, at ) + text + myText.substr( at ) );
    Redraw();
}

void CTextSprite::StrAppend( const std::string& text )
{
    if( text.empty() )
        return;
    CheckUpdate();
    myText = WithinBound( myText + text );
    Redraw();
}

void CTextSprite::StrErase( int pos, int count )
{
    if( pos < 0 || pos > StrLenght() || count < 1 )
        return;
    CheckUpdate();
    // std::string::erase clamps count, so a count running past the end stops there. pos equal to
    // the length erases nothing but still redraws.
    myText.erase( static_cast<size_t>( pos ), static_cast<size_t>( count ) );
    Redraw();
}

void CTextSprite::StrBackspace()
{
    if( myText.empty() )
        return;
    CheckUpdate();
    myText.pop_back();
    Redraw();
}

CFont* CTextSprite::GetFont() const
{
    return myFont;
}

void CTextSprite::SetFont( CFont* font )
{
    // Setting the current font again returns early, so it is not deleted. A null font is accepted
    // and leaves the sprite empty.
    if( font == myFont )
        return;
    CheckUpdate();
    delete myFont;
    myFont = font;
    Redraw();
}

CSprite* CTextSprite::GetBackdrop() const
{
    return myBackdrop;
}

void CTextSprite::SetBackdrop( CSprite* backdrop )
{
    // A null backdrop is refused, so this cannot remove the backdrop.
    if( backdrop == myBackdrop || backdrop == nullptr )
        return;
    CheckUpdate();
    delete myBackdrop;
    myBackdrop = backdrop;
    myBackdrop->SetImageSize( myRect.w, myRect.h );
    Redraw();
}

void CTextSprite::Redraw()
{
    // Immediate mode draws the text at every DrawTo: nothing is kept to redraw, but what the
    // text covers may have changed.
    myCoveredArea.reset();
    ChargeDrawnArea();
}

size_t CTextSprite::CoveredArea() const
{
    if( myFont == nullptr || myFont->GetPixelData() == nullptr )
        return 0;
    // In doubles: a font file may give glyphs of any size.
    if( myCoveredArea )
        return *myCoveredArea;
    // Starts with one pixels_per_sprite for the sprite itself. Two glyphs of 8x10 give P + 2 × (80
    // + P), where P is pixels_per_sprite.
    double area = static_cast<double>( CDrawnArea::pixels_per_sprite );
    myFont->LayOut( myText, myFontRect, myFontStartPosition, [&area]( const CRect<int>& glyph ) {
        // fabs keeps a negatively sized glyph rectangle from subtracting area.
        area += std::fabs( static_cast<double>( glyph.w ) * static_cast<double>( glyph.h ) ) +
                static_cast<double>( CDrawnArea::pixels_per_sprite );
    } );
    // Clamped so that the total cannot overflow size_t when it is converted or added to.
    myCoveredArea = static_cast<size_t>( std::min( area, static_cast<double>( SIZE_MAX / 2 ) ) );
    return *myCoveredArea;
}

std::string CTextSprite::WithinBound( const std::string& text )
{
    // Texts of sprites not made for content, and texts within the bound, are returned whole.
    if( text.size() <= max_text_bytes || !myForContent )
        return text;
    if( !myTextCutSaid )
    {
        std::string file = GetFilename();
        // A sprite still being read from XML has no file name yet, so the name comes from the file
        // the factory is reading.
        if( file.empty() )
            file = CSpriteFactory::GetSingletonPtr()->GetFileBeingRead();
        const std::string name =
            file.empty() ? "A text sprite made in code" : "Text sprite " + QuotedFileName( file );
        CLog::GetSingletonPtr()->Write( "%s %s: its text of %zu bytes (%s) is longer than the %zu a text sprite "
                                        "holds; the rest is left out.\n",
                                        warning_prefix, name.c_str(), text.size(), QuotedText( text, 32 ).c_str(),
                                        max_text_bytes );
        // Later cuts on the same sprite are not logged again.
        myTextCutSaid = true;
    }
    return text.substr( 0, WholeCharacterCut( text, max_text_bytes ) );
}

} // namespace ceng
