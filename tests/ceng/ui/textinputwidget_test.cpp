/*
 * Tests the text input widget: editing keys at the caret, the return, tab, up and down signals,
 * caret clamping in SetText, the caret sprite following focus and position, and caret placement by
 * click. Each case builds a fresh fixture whose field is a child of the shared desktop. Keys go
 * straight to OnKeyboardEvent as key-down events, while clicks travel through the desktop helpers.
 * The fixture deletes the desktop singleton when it ends.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ceng/gfx/ctextsprite.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/textinputwidget.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "widget_probe.h"

namespace {

using ceng::CRect;
using ceng::ui::CDesktopWidget;
using ceng::ui::CTextInputWidget;
using testsupport::Desktop;
namespace types = ceng::ui::types;

// Counts the signals that have no built-in action.
class CSignalCount
{
public:
    // Each handler appends its name and a space, so the order of signals is kept, e.g. "return tab
    // ".
    void Return() { heard += "return "; }
    void Tab() { heard += "tab "; }
    void Up() { heard += "up "; }
    void Down() { heard += "down "; }

    std::string heard;
    ceng::CMyIncomingSignals myIncomingSignals;
};

// The console's input line, 400 x 20 at (40, 100): the built-in font, 8 pixels a character.
struct CFieldFixture
{
    // The field is parented to the desktop; the fixture keeps only a raw pointer and never deletes
    // the field itself.
    CFieldFixture() :
        field( new CTextInputWidget( Desktop(), CRect<int>( 40, 100, 400, 20 ), false, "field", "data/gui/text_input.xml",
                                     "data/gui/text_cursor.png" ) )
    {
        field->myReturnSignal.Connect( new ceng::CSlot( &signals, &CSignalCount::Return ) );
        field->myTabSignal.Connect( new ceng::CSlot( &signals, &CSignalCount::Tab ) );
        field->myUpSignal.Connect( new ceng::CSlot( &signals, &CSignalCount::Up ) );
        field->myDownSignal.Connect( new ceng::CSlot( &signals, &CSignalCount::Down ) );
    }
    // Deletes the desktop singleton the field was parented to, so fixtures built one after another
    // in the case loops do not share it.
    ~CFieldFixture() { delete CDesktopWidget::GetSingletonPtr(); }

    // Key-downs to the field: plain characters, or <bs> <del> <left> <right> <home> <end>
    // <ret> <tab> <up> <down> <shift> (a key without a character).
    void Type( const std::string& script )
    {
        // Named keys and their key codes; codes below 128 also serve as the character sent with
        // them.
        static const std::pair<const char*, int> keys[] = {
            { "<bs>", 8 }, { "<del>", 127 }, { "<left>", 276 }, { "<right>", 275 }, { "<home>", 278 }, { "<end>", 279 },
            { "<ret>", 13 }, { "<tab>", 9 }, { "<up>", 273 }, { "<down>", 274 }, { "<shift>", 304 } };
        std::istringstream words( script );
        std::string word;
        while( words >> word )
        {
            int key = 0;
            for( const auto& named : keys )
                key = word == named.first ? named.second : key;
            if( key != 0 )
            {
                // "<bs>" sends key 8 with character 8, while "<left>" (276) and "<shift>" (304)
                // send character 0.
                const char character = key < 128 ? static_cast<char>( key ) : 0;
                Key( key, character );
                continue;
            }
            // Each character of a plain word is sent with its own code as both key and character;
            // spaces only separate words and are never typed.
            for( char c : word )
                Key( c, c );
        }
    }
    void Key( int key, char character )
    {
        ceng::ui::CKeyboardEvent event( types::key_down, key, static_cast<signed char>( character ) );
        field->OnKeyboardEvent( &event );
    }
    // The caret sprite's left edge relative to the field, or -1 without a caret.
    int CaretX() const
    {
        ceng::CSmartPtr<ceng::CSprite> caret = field->GetCursorSprite();
        // Measured from the field's left edge so it stays comparable after MoveBy; -1 when the
        // widget has no caret sprite.
        return caret.Get() != nullptr ? caret->GetX() - field->GetRect().x : -1;
    }

    CSignalCount signals;
    CTextInputWidget* field;
};

TEST( TextInputWidget, EditingKeysChangeTheTextAtTheCaret )
{
    struct Case { const char* keys; const char* text; int caret; const char* why; };
    const Case cases[] = {
        { "abc", "abc", 3, "typing" },
        { "abc <home> <del>", "bc", 0, "home, then delete" },
        { "abc <home> <del> <end> <bs>", "b", 1, "end, then backspace" },
        { "abc <left> <left> x", "axbc", 2, "inserting inside" },
        { "ab <home> <bs>", "ab", 0, "backspace at the start" },
        { "ab <del>", "ab", 2, "delete at the end" },
        { "ab <right> <right> <left> <left> <left>", "ab", 0, "the caret stays inside the text" },
        { "<bs> <del> <left> <home>", "", 0, "an empty field" },
        { "ab <ret> <tab> <up> <down>", "ab", 2, "return, tab, up and down only signal" },
        { "ab <shift>", "ab", 2, "a key without a character" },
    };
    // A fresh field per case. For example, "abc <left> <left> x" moves the caret 3 → 1, then
    // inserting x gives "axbc" with the caret at 2.
    for( const Case& c : cases )
    {
        CFieldFixture f;
        f.Type( c.keys );
        EXPECT_EQ( f.field->GetText(), c.text ) << c.why;
        EXPECT_EQ( f.field->GetCursorPosition(), c.caret ) << c.why;
    }
    // The signals are checked in one separate field; the repeated <up> shows that each key is
    // heard again, in order.
    CFieldFixture f;
    f.Type( "<ret> <tab> <up> <down> <up>" );
    EXPECT_EQ( f.signals.heard, "return tab up down up " );
}

TEST( TextInputWidget, SetTextKeepsTheCaretInsideTheNewText )
{
    CFieldFixture f;
    // "abcdef <left>" leaves the caret at 5, which exceeds the length of "xy", so it is clamped to
    // 2.
    f.Type( "abcdef <left>" );
    f.field->SetText( "xy" );
    EXPECT_EQ( f.field->GetCursorPosition(), 2 ) << "a shorter text: to its end";
    f.field->SetText( "a much longer text" );
    EXPECT_EQ( f.field->GetCursorPosition(), 2 ) << "a longer one: stays";
    // The widget's own sprite is a text sprite, and its text follows SetText.
    EXPECT_EQ( f.field->GetSprite()->GetType(), ceng::CSprite::sprite_text );
    EXPECT_EQ( dynamic_cast<ceng::CTextSprite*>( f.field->GetSprite().Get() )->GetText(), "a much longer text" );
}

TEST( TextInputWidget, TheCaretShowsWithTheFocusAfterTheTextBeforeIt )
{
    CFieldFixture f;
    f.Type( "abcd" );
    EXPECT_EQ( f.CaretX(), -1 ) << "no focus, no caret";
    // (300, 110) lies inside the field, which spans x 40..440 and y 100..120.
    testsupport::Click( 300, 110 ); // the desktop gives the focus after the press
    // The press reaches the field before it has the focus, so the caret stays where typing left
    // it, at 4.
    EXPECT_EQ( f.field->GetCursorPosition(), 4 ) << "the press on the unfocused field left the caret";
    // Four characters at 8 pixels each put the caret's left edge at 32.
    ASSERT_EQ( f.CaretX(), 4 * 8 );
    EXPECT_EQ( f.field->GetCursorSprite()->GetY(), 100 );
    EXPECT_EQ( f.field->GetCursorSprite()->GetZ(), f.field->GetZ() );
    f.Type( "<left> <left>" );
    EXPECT_EQ( f.CaretX(), 2 * 8 );
    // MoveBy shifts the field and the caret together, so the relative x stays 16.
    f.field->MoveBy( 10, 5 );
    EXPECT_EQ( f.CaretX(), 2 * 8 ) << "the caret moves with the field";

    // A second field at y 200, owned by the desktop; a click at (100, 210) lands in it and takes
    // the focus away from the first.
    new ceng::ui::CTextInputWidget( CDesktopWidget::GetSingletonPtr(), CRect<int>( 40, 200, 400, 20 ), false, "other",
                                    "", "" );
    testsupport::Click( 100, 210 );
    EXPECT_EQ( f.CaretX(), -1 ) << "the focus went elsewhere";
}

TEST( TextInputWidget, AClickInTheFocusedFieldPutsTheCaretAtTheCharacterUnderIt )
{
    struct Case { int dx; int caret; const char* why; };
    // The expected carets read as dx / 8 rounded down (20 → 2, 15 → 1, 1 → 0). Two cases differ:
    // dx 0 leaves the caret at 3, and a dx past the text gives 5 for six characters, not 6.
    const Case cases[] = {
        { 20, 2, "the third character starts at 16" },
        { 16, 2, "on a character's left edge" },
        { 15, 1, "just before it" },
        { 1, 0, "at the start" },
        { 0, 3, "on the field's edge: unchanged" },
        { 300, 5, "past the end: before the last character" },
    };
    for( const Case& c : cases )
    {
        CFieldFixture f;
        f.Type( "abcdef <left> <left> <left>" );
        // The field is unfocused at this point, so this first click only takes the focus; the
        // second click then places the caret.
        testsupport::Click( 40 + 300, 110 ); // takes the focus only
        EXPECT_EQ( f.field->GetCursorPosition(), 3 );
        testsupport::Click( 40 + c.dx, 110 );
        EXPECT_EQ( f.field->GetCursorPosition(), c.caret ) << c.why;
    }
}

} // namespace
