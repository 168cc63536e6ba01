#ifndef CENG_INPUTDEVICE_KEYBOARD_H
#define CENG_INPUTDEVICE_KEYBOARD_H

#include <memory>
#include <vector>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {

class IKeyEvent;

/// The engine's keyboard device. It queues the key presses and releases the event bridge
/// reports; once per frame Update() runs the handlers of every queued key: all presses first,
/// then all releases. The handlers of one key run in ascending level, merged with the constant
/// handlers (which take part in the dispatch of every bound key; at equal levels a constant
/// handler runs first); the first handler that blocks ends that key's dispatch. A key with no
/// bound handler reaches nobody. Keys are SDL key numbers 0 to key_count - 1; events of other
/// numbers are ignored. Engine thread only.
class CKeyboard : public CSingleton<CKeyboard>
{
public:
    /// Number of key numbers the device knows (0 to 322).
    static const int key_count = 323;

    class CKeyboardImpl;

    /// Registers the device with the event bridge as a keyboard listener.
    CKeyboard();
    /// Leaves the event bridge and releases every bound handler.
    ~CKeyboard() override;
    CKeyboard( const CKeyboard& ) = delete;
    CKeyboard& operator=( const CKeyboard& ) = delete;

    /// Sets the handler's level and binds it to the key: after the last handler of a lower
    /// level, so among equal levels the newest runs first. Null is ignored; a key outside
    /// 0 .. key_count - 1 binds nothing (with a warning in the log).
    void BindKey( int key, const CSmartPtr<IKeyEvent>& handler, int level );
    /// Sets the level, gives the handler the key table and binds the one handler to every key
    /// of the list, in order. Null is ignored; keys outside the table are skipped (with a
    /// warning).
    void BindKey( const std::vector<int>& keys, const CSmartPtr<IKeyEvent>& handler, int level );
    /// Sets the level and adds a handler (not owned) that takes part in the dispatch of every
    /// bound key; after the others of its level. Null is ignored.
    void AddConstantUpdate( IKeyEvent* handler, int level );
    /// Takes every registration of a constant handler out (its owner is going away); an
    /// unknown one is ignored. A dispatch in progress does not call it again.
    void RemoveConstantUpdate( IKeyEvent* handler );

    /// Runs the handlers of every press, then of every release, queued since the last call.
    void Update();

private:
    std::unique_ptr<CKeyboardImpl> myImpl;
};

} // namespace ceng

#endif
