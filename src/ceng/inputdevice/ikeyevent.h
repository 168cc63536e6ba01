#ifndef CENG_INPUTDEVICE_IKEYEVENT_H
#define CENG_INPUTDEVICE_IKEYEVENT_H

#include <vector>

namespace ceng {

/// A key handler of the keyboard device (CKeyboard). The device runs the handlers bound to a
/// key in ascending level, once per frame, for every press and release queued since the last
/// frame. Keys are SDL key numbers.
class IKeyEvent
{
public:
    virtual ~IKeyEvent() = default;

    /// The handler's work for the key.
    virtual void Update( int key ) = 0;
    /// True when the handler takes releases; false by default.
    virtual bool UpdateUp() { return false; }
    /// True when the handler takes presses; true by default.
    virtual bool UpdateDown() { return true; }
    /// A press of the key; calls Update( key ) by default.
    virtual void OnKeyDown( int key ) { Update( key ); }
    /// A release of the key; calls Update( key ) by default.
    virtual void OnKeyUp( int key ) { Update( key ); }
    /// The level: lower levels run first.
    virtual int GetLevel() const { return myLevel; }
    /// True when no later handler may see the key, asked right after the handler ran;
    /// false by default.
    virtual bool BlockEvents() { return false; }
    /// Stores the level (the device sets it when the handler is bound).
    virtual void SetLevel( int level ) { myLevel = level; }
    /// The device's key-down flags (CKeyboard::key_count of them, not owned), given to
    /// handlers of key combinations; ignored by default.
    virtual void SetKeyTable( const bool* /*table*/ ) {}

private:
    int myLevel = 0;
};

/// A handler of a key combination: it is bound to every key of the combination and is
/// complete while all of them are down.
class CMultiKeyEvent : public IKeyEvent
{
public:
    /// The combination's key numbers.
    explicit CMultiKeyEvent( const std::vector<int>& keys ) : myKeys( keys ) {}

    /// True when the key table is set and every key of the combination is down in it (a key
    /// outside the table never is). The argument is not used.
    bool CheckKeys( int key ) const;
    /// CheckKeys: a complete combination keeps the key from later handlers.
    bool BlockEvents() override { return CheckKeys( 0 ); }
    /// Evaluates CheckKeys and does nothing else.
    void Update( int key ) override { CheckKeys( key ); }
    /// Stores the device's key table.
    void SetKeyTable( const bool* table ) override { myKeyTable = table; }

    /// The combination's key numbers.
    const std::vector<int>& GetKeys() const { return myKeys; }

protected:
    /// True when the key table is set and shows the key down; false for a key outside it.
    bool IsKeyDown( int key ) const;

private:
    const bool* myKeyTable = nullptr;
    std::vector<int> myKeys;
};

} // namespace ceng

#endif
