/*
 * Checks the undo handler's stack of XML states. Undo and redo walk between pushed states and
 * return an empty pointer once they run out, and a push made after an undo drops everything that
 * could be redone. While the handler is disabled, every call leaves both sides unchanged and
 * returns nothing. Each state is a bare node that carries only a name, so the result of each step
 * can be read as a string.
 */
#include "quillo_full/world/cundohandler.h"

#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/xml/xmlnode.h"

namespace {

typedef ceng::CSmartPtr<ceng::CXmlNode> State;

// Builds a fresh node that holds nothing but the given name, so each pushed state can be told
// apart by NameOf.
State Named( const std::string& name )
{
    ceng::CXmlNode* node = new ceng::CXmlNode;
    node->SetName( name );
    return State( node );
}

// Maps an empty pointer to "(none)", so a step that returns nothing compares as a string instead
// of being dereferenced.
std::string NameOf( const State& state )
{
    return state.Get() ? state->GetName() : "(none)";
}

// Ends with two states on the redo side, although the last two undos returned nothing.
TEST( UndoHandler, UndoStepsBackRedoStepsForwardAndRunsOutWithAnEmptyState )
{
    quillo::CUndoHandler undo;
    undo.PushNewState( Named( "A" ) );
    undo.PushNewState( Named( "B" ) );
    EXPECT_EQ( NameOf( undo.Undo() ), "A" );
    EXPECT_EQ( NameOf( undo.Redo() ), "B" );
    EXPECT_EQ( NameOf( undo.Redo() ), "(none)" );
    EXPECT_EQ( NameOf( undo.Undo() ), "A" );
    EXPECT_EQ( NameOf( undo.Undo() ), "(none)" ) << "undoing the only state leaves the world as it is";
    EXPECT_EQ( NameOf( undo.Undo() ), "(none)" );
    EXPECT_EQ( undo.GetRedoCount(), 2u );
}

// Undoing from B and then pushing C drops B, so the next undo from C lands on A.
TEST( UndoHandler, ANewStateAfterUndoingForgetsWhatCouldBeRedone )
{
    quillo::CUndoHandler undo;
    undo.PushNewState( Named( "A" ) );
    undo.PushNewState( Named( "B" ) );
    undo.Undo();
    undo.PushNewState( Named( "C" ) );
    EXPECT_EQ( undo.GetRedoCount(), 0u );
    EXPECT_EQ( NameOf( undo.Redo() ), "(none)" );
    EXPECT_EQ( NameOf( undo.Undo() ), "A" );
}

// Undo, redo and ClearRedoQueue all leave A on the undo side and B on the redo side while
// disabled, so redo still finds B once the handler is enabled again.
TEST( UndoHandler, WhileDisabledNothingChangesAndNothingIsReturned )
{
    quillo::CUndoHandler undo;
    undo.PushNewState( Named( "A" ) );
    undo.PushNewState( Named( "B" ) );
    undo.Undo();
    undo.SetEnabled( false );
    undo.PushNewState( Named( "C" ) );
    EXPECT_EQ( NameOf( undo.Undo() ), "(none)" );
    EXPECT_EQ( NameOf( undo.Redo() ), "(none)" );
    undo.ClearRedoQueue();
    EXPECT_EQ( undo.GetUndoCount(), 1u );
    EXPECT_EQ( undo.GetRedoCount(), 1u );
    undo.SetEnabled( true );
    EXPECT_EQ( NameOf( undo.Redo() ), "B" );
}

} // namespace
