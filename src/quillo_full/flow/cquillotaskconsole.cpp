/*
 * Maps whole console lines to member functions through a static table searched in order; each verb
 * acts on the level implementation given at construction, through its accessors or directly on its
 * fields, such as the switch request and the tutorial runner. A line that matches no verb returns
 * false, so the implementation passes it on to the gameplay's commands. Two verbs share one
 * handler.
 */
#include "quillo_full/flow/cquillotaskconsole.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/menus/ctutorialrunner.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cphysicstask.h"

namespace quillo {

namespace {

typedef CQuilloTask::CQuilloTaskImpl::CQuilloTaskConsole Console;

// SaveLevel writes here and LoadLevel reads here, so a saved world can be loaded back later.
const char* const scratch_level_file = "temp/temp_crap.xml";
const char* const game_pin_sprite = "data/gfx/game_pin_01.xml";
// The tutorial's lesson that Esc answers.
const int esc_lesson = 3;

} // namespace

bool Console::Execute( const std::string& line )
{
    // Built once; lines are compared exactly, so "EscPressed()" matches its entry but "EscPressed(
    // )" matches none and falls through to false. "DebugExplosion()" runs the same handler as
    // "AddAGamePin()".
    static const struct
    {
        const char* verb;
        void ( Console::*run )();
    } verbs[] = {
        { "Reset()", &Console::Reset },
        { "LoadNextLevel()", &Console::LoadNextLevel },
        { "SaveLevel()", &Console::SaveLevel },
        { "LoadLevel()", &Console::LoadLevel },
        { "EscPressed()", &Console::EscPressed },
        { "CheatAllStars()", &Console::CheatAllStars },
        { "TogglePhysicsCollisions()", &Console::TogglePhysicsCollisions },
        { "AddAGamePin()", &Console::AddAGamePin },
        { "DebugExplosion()", &Console::AddAGamePin },
        { "SwapToBetweenEditorAndGame()", &Console::SwapToBetweenEditorAndGame },
        { "ShowCantCreateAnymore()", &Console::ShowCantCreateAnymore },
        { "HideCantCreateAnymore()", &Console::HideCantCreateAnymore },
    };
    for( const auto& verb : verbs )
    {
        if( line == verb.verb )
        {
            ( this->*verb.run )();
            // The first match ends the search; each verb occurs once in the table.
            return true;
        }
    }
    // Not a verb here: the caller hands the line to the gameplay instead.
    return false;
}

void Console::Reset()
{
    myImpl->ToggleRestartLevelMenu();
}

void Console::LoadNextLevel()
{
    myImpl->EndLevelSmoothly();
}

void Console::SaveLevel()
{
    myImpl->GetPhysicsTask()->SaveToFile( scratch_level_file );
}

void Console::LoadLevel()
{
    myImpl->GetPhysicsTask()->LoadFromFile( scratch_level_file, true );
}

void Console::EscPressed()
{
    myImpl->EscPressed();
    // The runner advances only while it stands at the Esc lesson; with no runner, Esc only does
    // what the level does with it.
    if( myImpl->myTutorialRunner && myImpl->myTutorialRunner->GetState() == esc_lesson )
        myImpl->myTutorialRunner->SwapNext();
}

void Console::CheatAllStars()
{
    CQuilloLevelList::GetSingletonPtr()->CollectAllStars();
}

void Console::TogglePhysicsCollisions()
{
    bool& wireframe = CGlobalOptions::GetSingletonPtr()->debug->physicsShowWireframeCollisions;
    // Flips the global debug option in place, so every later reader sees the new value.
    wireframe = !wireframe;
}

void Console::AddAGamePin()
{
    const ceng::math::CVector2<float>& pointer = myImpl->GetMouseController()->GetPointer();
    // The cast drops the fraction, so a pointer at 12.7, 40.2 becomes 12, 40 before the camera
    // converts it to physics coordinates.
    const ceng::CPoint<int> screen( static_cast<int>( pointer.x ), static_cast<int>( pointer.y ) );
    myImpl->GetPhysicsTask()->AddGamePin( CCamera::GetSingletonPtr()->ConvertScreenToPhysics( screen ),
                                          ceng::CSmartPtr<ceng::CSprite>(
                                              ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( game_pin_sprite ) ),
                                          true );
}

void Console::SwapToBetweenEditorAndGame()
{
    // Acted on by CQuilloTask::Update after the level's next Update, which builds the editor line
    // from this level's file.
    myImpl->mySwitchRequest = switch_to_editor;
}

void Console::ShowCantCreateAnymore()
{
    if( !myImpl->myTutorialRunner )
    {
        // A runner only for the note: the lessons are not shown.
        myImpl->myTutorialRunner = std::make_unique<CTutorialRunner>();
        myImpl->myTutorialRunner->SetFinished();
    }
    myImpl->myTutorialRunner->OnShowCantCreateAnymore();
}

void Console::HideCantCreateAnymore()
{
    // With no runner the note was never shown, so there is nothing to hide.
    if( myImpl->myTutorialRunner )
        myImpl->myTutorialRunner->OnHideCantCreateAnymore();
}

} // namespace quillo
