/*
 * Implements the one-line text field: a key-down either fires a per-key signal or inserts a
 * character, and Initialize connects six of those signals to the editing methods. Every edit
 * changes myText through SetTextWithoutCursorUpdate, which also hands the text to the widget's
 * sprite, then adjusts myCursorPosition and calls UpdateCursorPosition. The caret sprite exists
 * only between focus gained and focus lost. While it is empty, caret placement and pointer
 * positioning do nothing, but the caret number still changes.
 */
#include "ceng/ui/textinputwidget.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/gfxhandler.h"
#include "ceng/ui/widgetfactory.h"

namespace ceng {
namespace ui {

namespace {

// Lets the widget factory build this type by the name "CTextInputWidget".
const CWidgetRegisterer<CTextInputWidget> theRegisterer( "CTextInputWidget" );

// SDL 1.2 key numbers of the editing keys.
enum EditingKey
{
    key_backspace = 8,
    key_tab = 9,
    key_return = 13,
    key_delete = 127,
    key_up = 273,
    key_down = 274,
    key_right = 275,
    key_left = 276,
    key_home = 278,
    key_end = 279
};

typedef CGfxHandler<CSmartPtr<CSprite>, CSpriteFactory> GfxHandler;

} // namespace

CTextInputWidget::CTextInputWidget() : myCursorPosition( 0 ), myCursorShown( false )
{
    Initialize();
}

CTextInputWidget::CTextInputWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                                    const std::string& sprite_file, const std::string& cursor_sprite_file ) :
    CWidget( parent, rect, relative, name, sprite_file ),
    myCursorSpriteFile( cursor_sprite_file ),
    myCursorPosition( 0 ),
    myCursorShown( false )
{
    Initialize();
}

void CTextInputWidget::Initialize()
{
    // Stops the widget ignoring the focus codes, which OnFocusEvent needs in order to show and
    // hide the caret.
    SetEventIgnore( types::focus_lost, false );
    SetEventIgnore( types::focus_gained, false );
    myBackspaceSignal.Connect( new CSlot( this, &CTextInputWidget::RemoveALetter ) );
    myDeleteSignal.Connect( new CSlot( this, &CTextInputWidget::RemoveALetterDeleteStyle ) );
    myLeftSignal.Connect( new CSlot( this, &CTextInputWidget::MoveCursorLeft ) );
    myRightSignal.Connect( new CSlot( this, &CTextInputWidget::MoveCursorRight ) );
    myHomeSignal.Connect( new CSlot( this, &CTextInputWidget::MoveCursorToBegining ) );
    myEndSignal.Connect( new CSlot( this, &CTextInputWidget::MoveCursorToEnd ) );
}

void CTextInputWidget::OnMouseEvent( CMouseEvent* event )
{
    if( event->GetType() == types::mouse_button_down )
        MoveCursorToMousePosition( event->GetPosition() );
}

void CTextInputWidget::OnKeyboardEvent( CKeyboardEvent* event )
{
    // Key-ups are ignored. Key repeats arrive as further key-downs, so a held backspace keeps
    // deleting.
    if( event->GetType() != types::key_down )
        return;
    // A signal may destroy the field: nothing is touched after one fires.
    switch( event->GetKey() )
    {
    case key_backspace: myBackspaceSignal(); return;
    case key_return: myReturnSignal(); return;
    case key_tab: myTabSignal(); return;
    case key_up: myUpSignal(); return;
    case key_down: myDownSignal(); return;
    case key_left: myLeftSignal(); return;
    case key_right: myRightSignal(); return;
    case key_delete: myDeleteSignal(); return;
    case key_home: myHomeSignal(); return;
    case key_end: myEndSignal(); return;
    default: break;
    }
    // A key without a typed character (0) changes nothing.
    if( event->GetCharacter() != 0 )
        AddCharacter( static_cast<char>( event->GetCharacter() ) );
}

void CTextInputWidget::OnFocusEvent( CFocusEvent* event )
{
    if( event->GetType() == types::focus_gained )
        ShowCursor();
    else if( event->GetType() == types::focus_lost )
        HideCursor();
}

void CTextInputWidget::ZChanged()
{
    // The text too: a text left at its old depth would fall behind its window after a
    // re-stacking.
    CWidget::ZChanged();
    if( myCursorSprite.Get() != nullptr )
        myCursorSprite->SetZ( GetZ() );
}

void CTextInputWidget::RectChanged()
{
    CWidget::RectChanged();
    UpdateCursorPosition();
}

void CTextInputWidget::SetText( const std::string& s )
{
    // Equal text returns at once and leaves the caret where it is.
    if( s == myText )
        return;
    SetTextWithoutCursorUpdate( s );
    // Example: text "hello" with the caret at 5, SetText("hi") clamps it to 2 and moves the caret
    // sprite. When the clamp does not change the place, the sprite is not moved.
    const int old = myCursorPosition;
    const int length = static_cast<int>( myText.size() );
    if( myCursorPosition > length )
        myCursorPosition = length;
    if( myCursorPosition < 0 )
        myCursorPosition = 0;
    if( myCursorPosition != old )
        UpdateCursorPosition();
}

std::string CTextInputWidget::GetText() const
{
    return myText;
}

void CTextInputWidget::SetTextWithoutCursorUpdate( const std::string& s )
{
    if( s == myText )
        return;
    myText = s;
    CSmartPtr<CSprite> sprite = GetSprite();
    if( sprite.Get() != nullptr )
        sprite->SetText( myText );
}

void CTextInputWidget::AddCharacter( char ch )
{
    // The clamp keeps the insert index in 0..length, so the insert below stays in range.
    const int length = static_cast<int>( myText.size() );
    if( myCursorPosition > length )
        myCursorPosition = length;
    if( myCursorPosition < 0 )
        myCursorPosition = 0;
    std::string text = myText;
    text.insert( static_cast<size_t>( myCursorPosition ), 1, ch );
    SetTextWithoutCursorUpdate( text );
    // Example: "ab" with the caret at 1 and 'x' gives "axb" with the caret at 2.
    ++myCursorPosition;
    UpdateCursorPosition();
}

void CTextInputWidget::RemoveALetter()
{
    if( myText.empty() )
        return;
    const int length = static_cast<int>( myText.size() );
    if( myCursorPosition > length )
        myCursorPosition = length;
    // A caret at 0 has nothing before it, so nothing is removed.
    if( myCursorPosition <= 0 )
        return;
    std::string text = myText;
    // Example: "abc" with the caret at 2 removes 'b', giving "ac" with the caret at 1.
    text.erase( static_cast<size_t>( myCursorPosition - 1 ), 1 );
    SetTextWithoutCursorUpdate( text );
    --myCursorPosition;
    UpdateCursorPosition();
}

void CTextInputWidget::RemoveALetterDeleteStyle()
{
    if( myText.empty() )
        return;
    if( myCursorPosition < 0 )
        myCursorPosition = 0;
    // At or past the end there is no character under the caret; the text and the caret stay as
    // they are.
    if( myCursorPosition >= static_cast<int>( myText.size() ) )
        return;
    std::string text = myText;
    text.erase( static_cast<size_t>( myCursorPosition ), 1 );
    SetTextWithoutCursorUpdate( text );
    // The caret number stays the same, and the sprite is re-placed because the text before it may
    // have changed width.
    UpdateCursorPosition();
}

void CTextInputWidget::MoveCursorLeft()
{
    if( myCursorPosition <= 0 )
        return;
    --myCursorPosition;
    UpdateCursorPosition();
}

void CTextInputWidget::MoveCursorRight()
{
    if( myCursorPosition >= static_cast<int>( myText.size() ) )
        return;
    ++myCursorPosition;
    UpdateCursorPosition();
}

void CTextInputWidget::MoveCursorToBegining()
{
    if( myCursorPosition == 0 )
        return;
    myCursorPosition = 0;
    UpdateCursorPosition();
}

void CTextInputWidget::MoveCursorToEnd()
{
    const int length = static_cast<int>( myText.size() );
    if( myCursorPosition == length )
        return;
    myCursorPosition = length;
    UpdateCursorPosition();
}

void CTextInputWidget::MoveCursorToMousePosition( const CPoint<int>& p )
{
    const int dx = p.x - GetRect().x;
    // An empty caret sprite (no focus), a point at or left of the field's edge, or an empty text
    // leaves the caret unchanged.
    if( myCursorSprite.Get() == nullptr || dx <= 0 || myText.empty() )
        return;
    GfxHandler* gfx = GfxHandler::GetSingletonPtr();
    // The caret ends at the largest i below the length whose prefix width is at most dx. Example:
    // "abc" at 10 px per character with dx 15: i 0 (width 0) and i 1 (width 10) are taken, and i 2
    // (width 20) breaks, giving 1. With dx 100 the result is 2.
    for( size_t i = 0; i < myText.size(); ++i )
    {
        if( dx < gfx->GetTextLength( GetSprite(), myText.substr( 0, i ) ) )
            break;
        myCursorPosition = static_cast<int>( i );
    }
    UpdateCursorPosition();
}

void CTextInputWidget::ShowCursor()
{
    // The guard keeps a repeated focus gain from loading a second sprite.
    if( myCursorShown )
        return;
    myCursorShown = true;
    // A new caret sprite is loaded on each show and given the widget's Z so it is drawn at the
    // field's depth.
    myCursorSprite = GfxHandler::GetSingletonPtr()->LoadSprite( myCursorSpriteFile );
    if( myCursorSprite.Get() != nullptr )
        myCursorSprite->SetZ( GetZ() );
    UpdateCursorPosition();
}

void CTextInputWidget::HideCursor()
{
    if( !myCursorShown )
        return;
    myCursorShown = false;
    // Emptying the holder makes UpdateCursorPosition, ZChanged and MoveCursorToMousePosition skip
    // the caret.
    myCursorSprite.Free();
}

void CTextInputWidget::UpdateCursorPosition()
{
    if( myCursorSprite.Get() == nullptr )
        return;
    const int length = static_cast<int>( myText.size() );
    int width = 0;
    // A caret outside 0..length is drawn at the field's left edge (width 0).
    if( myCursorPosition >= 0 && myCursorPosition <= length )
        width = GfxHandler::GetSingletonPtr()->GetTextLength( GetSprite(), myText.substr( 0, static_cast<size_t>( myCursorPosition ) ) );
    // The caret's left edge goes to the widget's x plus the width of the text before it, and its
    // top to the widget's y.
    myCursorSprite->MoveTo( GetRect().x + width, GetRect().y );
}

} // namespace ui
} // namespace ceng
