#ifndef QUILLO_CSCRIPTEDEVENTS_H
#define QUILLO_CSCRIPTEDEVENTS_H

namespace quillo {

/// The level's timed and event scripts. The physics task owns one, advances it each step and
/// tells it of bodies that go away. The scripts themselves come with the scripted events;
/// until then the calls below change nothing.
class CScriptedEvents
{
public:
    /// Forgets every script and script variable of the level.
    void Clear();
    /// Advances script time by ms milliseconds.
    void Update( unsigned int ms );
    /// Forgets the timed scripts tied to the body (a b2Body) that is going away.
    void ClearScriptsForBody( void* body );
};

} // namespace quillo

#endif
