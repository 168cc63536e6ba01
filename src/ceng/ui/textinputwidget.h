#ifndef CENG_UI_TEXTINPUTWIDGET_H
#define CENG_UI_TEXTINPUTWIDGET_H

#include <string>

#include "ceng/ui/widget.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
namespace ui {

/// A one-line text field. Its sprite is a text sprite showing the text; while the field has
/// the keyboard focus a caret sprite stands at the insertion point, placed by the width of
/// the text before it. Key-downs reach it as the focused widget: each editing key fires its
/// signal (backspace, delete, left, right, home and end are connected to the editing below;
/// return, tab, up and down only signal, for the owner to connect), and any other key with a
/// character inserts it at the caret. A press in the focused field moves the caret to the
/// pointer. Signals may destroy the field. Engine thread only.
class CTextInputWidget : public CWidget
{
public:
    /// A field on a default base widget, without a caret image.
    CTextInputWidget();
    /// A field of rect (relative to the parent's corner when relative) whose sprite is the
    /// text sprite file sprite_file and whose caret is the image cursor_sprite_file.
    CTextInputWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                      const std::string& sprite_file, const std::string& cursor_sprite_file );

    /// A press (code 4) moves the caret to the pointer; nothing else.
    void OnMouseEvent( CMouseEvent* event ) override;
    /// A key-down (code 6) fires the key's signal or inserts its character; nothing else.
    void OnKeyboardEvent( CKeyboardEvent* event ) override;
    /// Shows the caret on gaining the focus (code 8), hides it on losing it (code 9).
    void OnFocusEvent( CFocusEvent* event ) override;
    /// The sprite and the caret take the widget's Z.
    void ZChanged() override;
    /// The sprite follows the widget's rectangle, and the caret follows the text.
    void RectChanged() override;

    /// Shows s; the caret keeps its place, or goes to the end of a shorter text.
    virtual void SetText( const std::string& s );
    /// The text shown.
    virtual std::string GetText() const;
    /// Backspace: removes the character before the caret.
    virtual void RemoveALetter();
    /// Delete: removes the character at the caret.
    virtual void RemoveALetterDeleteStyle();
    /// Inserts ch at the caret and moves the caret past it.
    virtual void AddCharacter( char ch );
    /// Moves the caret one character left, when it can.
    virtual void MoveCursorLeft();
    /// Moves the caret one character right, when it can.
    virtual void MoveCursorRight();
    /// Moves the caret before the first character.
    virtual void MoveCursorToBegining();
    /// Moves the caret after the last character.
    virtual void MoveCursorToEnd();
    /// Puts the caret at the last character that starts left of p (widget pixels): a point
    /// past the text gives the place before the last character. Nothing without the focus,
    /// for an empty text, or for a point at or left of the field's left edge.
    virtual void MoveCursorToMousePosition( const CPoint<int>& p );
    /// Shows s without touching the caret.
    virtual void SetTextWithoutCursorUpdate( const std::string& s );

    /// The caret's place: characters before it.
    int GetCursorPosition() const { return myCursorPosition; }
    /// The caret sprite, empty while the field has no focus.
    CSmartPtr<CSprite> GetCursorSprite() const { return myCursorSprite; }

    /// Key 8.
    CSignal myBackspaceSignal;
    /// Key 13.
    CSignal myReturnSignal;
    /// Key 9.
    CSignal myTabSignal;
    /// Key 273.
    CSignal myUpSignal;
    /// Key 274.
    CSignal myDownSignal;
    /// Key 276.
    CSignal myLeftSignal;
    /// Key 275.
    CSignal myRightSignal;
    /// Key 127.
    CSignal myDeleteSignal;
    /// Key 278.
    CSignal myHomeSignal;
    /// Key 279.
    CSignal myEndSignal;

private:
    void Initialize();
    void ShowCursor();
    void HideCursor();
    // Moves the caret sprite behind the first myCursorPosition characters.
    void UpdateCursorPosition();

    std::string myText;
    std::string myCursorSpriteFile;
    CSmartPtr<CSprite> myCursorSprite;
    int myCursorPosition;
    bool myCursorShown;
};

} // namespace ui
} // namespace ceng

#endif
