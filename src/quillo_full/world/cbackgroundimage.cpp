#include "quillo_full/world/cbackgroundimage.h"

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/animation/externalanimator.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

namespace {

const char* const type_names[] = { "show_always", "show_after_userpin", "hide_after_userpin", "hidden" };
const int type_count = 4;

const unsigned int fade_ms = 1000;
// A hidden sprite outlives its fade a little, so that the fade is seen to its end.
const unsigned int fade_out_keep_ms = 1150;
const unsigned int replay_ms = 2000;

// Fades the sprite's alpha from where it is to target (0 .. 255) over fade_ms. A fade still
// running on the sprite ends first: one at a time, so toggling an element does not stack
// them. The animation updater owns the fade and drops it when the sprite goes.
void FadeAlpha( const ceng::CSmartPtr<ceng::CSprite>& sprite, unsigned char target )
{
    ceng::CAnimationUpdator::GetSingletonPtr()->RemoveExternal( sprite.Get() );
    new ceng::CExternalAnimator( new ceng::CSpriteSetAlphaUpdator( sprite.Get(), target, 1 ), fade_ms, "t", true );
}

} // namespace

std::string CBackgroundDrawingDataImage::TypeName( int type )
{
    return type_names[ type >= 0 && type < type_count ? type : type_show_always ];
}

int CBackgroundDrawingDataImage::TypeOfName( const std::string& name )
{
    for( int type = 0; type < type_count; ++type )
        if( name == type_names[ type ] )
            return type;
    return type_show_always;
}

CBackgroundDrawingDataImage::CBackgroundDrawingDataImage() :
    myType( type_show_always ),
    myTriggered( false ),
    myWaiting( false ),
    myHidden( true )
{
}

CBackgroundDrawingDataImage::~CBackgroundDrawingDataImage() = default;

void CBackgroundDrawingDataImage::OnDrawAUserPin()
{
    if( myTriggered )
        return;
    myTriggered = true;
    if( myType == type_show_after_userpin )
        Show();
    else if( myType == type_hide_after_userpin )
        Hide();
}

void CBackgroundDrawingDataImage::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr )
        return;
    if( fs->IsReading() )
        Clear();
    ceng::XmlBindAttribute( fs, "id", myId );
    std::string type = TypeName( myType );
    ceng::XmlBindAttribute( fs, "type", type );
    BindBackgroundDrawings( fs, myDrawings );
    ceng::XmlBindChild( fs, "BackgroundFile", myFileName );
    if( fs->IsWriting() )
        return;
    myFileName = LevelFileName( "Background element " + ceng::QuotedText( myId, 40 ) + "'s picture", myFileName );
    myType = TypeOfName( type );
    if( myType == type_show_always || myType == type_hide_after_userpin )
        MakeSprites( false );
    else if( myType == type_show_after_userpin )
        MakeWaitingSprite();
}

void CBackgroundDrawingDataImage::Show()
{
    if( !myHidden )
        return;
    MakeSprites( true );
    if( myFileSprite.Get() )
        myOwner.Charged( [this]() { FadeAlpha( myFileSprite, 255 ); } );
}

void CBackgroundDrawingDataImage::Hide()
{
    if( myHidden )
        return;
    myHidden = true;
    myOwner.Charged( [this]() {
        Leave( myFileSprite, myLeavingFile );
        Leave( myDrawingSprite, myLeavingDrawing );
    } );
    myDrawings.reset();
}

void CBackgroundDrawingDataImage::Update( unsigned int ms )
{
    Age( myLeavingFile, ms );
    Age( myLeavingDrawing, ms );
}

void CBackgroundDrawingDataImage::Leave( ceng::CSmartPtr<ceng::CSprite>& sprite, CLeaving& leaving )
{
    if( !sprite.Get() )
        return;
    FadeAlpha( sprite, 0 );
    leaving.sprite = sprite;
    leaving.msLeft = fade_out_keep_ms;
    sprite = nullptr;
}

void CBackgroundDrawingDataImage::Age( CLeaving& leaving, unsigned int ms )
{
    if( ms < leaving.msLeft )
    {
        leaving.msLeft -= ms;
        return;
    }
    leaving = CLeaving();
}

void CBackgroundDrawingDataImage::Clear()
{
    myOwner = CLevelOwner();
    myDrawings.reset();
    myDrawingSprite = nullptr;
    myFileSprite = nullptr;
    myLeavingDrawing = CLeaving();
    myLeavingFile = CLeaving();
    myWaitingSprite = nullptr;
    myWaiting = false;
    myTriggered = false;
    myHidden = true;
}

void CBackgroundDrawingDataImage::MakeSprites( bool slowly )
{
    myHidden = false;
    // A picture still fading out comes back as it stands, not as a second copy beside it; the
    // first show of one made at the read shows what the read made, none when it was refused.
    if( myLeavingFile.sprite.Get() )
        myFileSprite = myLeavingFile.sprite;
    else if( myWaiting )
        myFileSprite = myWaitingSprite;
    else
        myFileSprite = BackgroundSprite( myOwner, myFileName );
    // Its held animations start now, an animation each for the level as at a read.
    if( myWaiting && myFileSprite.Get() )
        myOwner.Charged( [this]() { myFileSprite->SetVisibility( true ); } );
    myWaiting = false;
    myWaitingSprite = nullptr;
    myLeavingFile = CLeaving();
    if( !myDrawings || myDrawings->IsEmpty() )
        return;
    if( slowly )
        SetSlowDrawing( true, replay_ms );
    myDrawingSprite = myOwner.Drawing( myDrawings.get() );
    if( slowly )
        SetSlowDrawing( false, replay_ms );
}

void CBackgroundDrawingDataImage::MakeWaitingSprite()
{
    myWaiting = true;
    // Made hidden, its animations waiting for the show too: the player sees them from their
    // first frame however long the pin takes, and hears none of their sounds before.
    const ceng::CSpriteHoldScope held;
    myWaitingSprite = BackgroundSprite( myOwner, myFileName );
}

void BindBackgroundDrawings( ceng::CXmlFileSys* fs, std::unique_ptr<CQuilloDrawingDataCollection>& drawings )
{
    if( fs == nullptr )
        return;
    const char* const name = "BackgroundDrawingData";
    if( fs->IsWriting() && !drawings )
        drawings = std::make_unique<CQuilloDrawingDataCollection>();
    else if( fs->IsReading() && fs->HasChildNamed( name ) && !drawings )
        drawings = std::make_unique<CQuilloDrawingDataCollection>();
    if( drawings )
        ceng::XmlBindChild( fs, name, *drawings );
}

ceng::CSmartPtr<ceng::CSprite> BackgroundSprite( const CLevelOwner& owner, const std::string& file )
{
    if( file.empty() )
        return ceng::CSmartPtr<ceng::CSprite>();
    return owner.Sprite( LevelFilePath( file ) );
}

} // namespace quillo
