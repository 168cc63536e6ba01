/*
 * Replays a recorded game session into a mouse controller. Recordings come either as a ".tmp" text
 * file of "|"-separated lines or as an XML "Playback" document, and both fill a queue of records,
 * each stamped with the step it belongs to. Update advances a step counter and runs every record
 * that is due. Taps become a move followed by a press and release on the controller, strokes go to
 * AddShapeToPlay, and level changes and restarts go to the application console.
 */
#include "quillo_full/gameplay/cplaybackplayer.h"

#include <filesystem>
#include <sstream>

#include "ceng/applicationfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "mq/mq_paths.h"
#include "platform/regular_file.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/utils/levelxml.h"
#include "ceng/utils/logger/warninglimit.h"

namespace quillo {

namespace {

// Button bits as the mouse controller reads them: 1 is the drawing and kicking button, 4 the
// removing one.
const unsigned int left_button = 1;
const unsigned int right_button = 4;

// An empty end always matches. The check has no dot, so "runtmp" counts as ending in "tmp": for
// "run.tmp" and "tmp" it compares the 3 characters from index 4.
bool EndsWith( const std::string& text, const std::string& end )
{
    return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
}

// The move comes first so that the press acts at the recorded point, which decides whether it
// kicks the ball, starts a stroke or removes something there.
void Tap( CMouseController* controller, const ceng::CPoint<int>& p, unsigned int button )
{
    controller->MouseMove( ceng::math::CVector2<float>( static_cast<float>( p.x ), static_cast<float>( p.y ) ) );
    controller->MouseButtonDown( button );
    controller->MouseButtonUp( button );
}

void ExecuteOnAppConsole( const std::string& line )
{
    ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
}

} // namespace

// When reading, numbers are read as text so a malformed value can be reported. If both time and
// action are bad, the action's message replaces the time's, and the record is dropped later by
// CPlaybackPlayer::Serialize.
void CPlaybackPlayer::PlaybackData::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs->IsWriting() )
    {
        ceng::XmlBindAttribute( fs, "time", time );
        ceng::XmlBindAttribute( fs, "action", action );
    }
    else
    {
        // A missing number keeps its 0; one that is there must be exactly a number.
        std::string text;
        ceng::XmlBindAttribute( fs, "time", text );
        if( fs->GetCurrentNode()->HasAttribute( "time" ) && !ceng::TryCastWholeString( text, time ) )
            badNumber = "step " + ceng::QuotedText( text ) + " is not a whole number of steps from 0 up";
        text.clear();
        ceng::XmlBindAttribute( fs, "action", text );
        if( fs->GetCurrentNode()->HasAttribute( "action" ) && !ceng::TryCastWholeString( text, action ) )
            badNumber = "action " + ceng::QuotedText( text ) + " is not a whole number";
    }
    ceng::XmlBindChild( fs, "Position", position );
    if( fs->IsWriting() )
    {
        if( stroke )
            ceng::XmlBindChild( fs, "MousePath", *stroke );
        return;
    }
    // Each read starts from a fresh path, and a missing or pointless MousePath leaves the stroke
    // null, which DoAction reports and skips.
    stroke.reset( new CMousePath );
    ceng::XmlBindChild( fs, "MousePath", *stroke );
    if( stroke->IsEmpty() )
        stroke.reset();
}

CPlaybackPlayer::CPlaybackPlayer() = default;

CPlaybackPlayer::~CPlaybackPlayer() = default;

// The tick advances before the queue is looked at. With the tick going from 4 to 5 and records at
// 3, 5, 5 and 7, three records run and the one at 7 waits. The loop stops at the first record
// still in the future.
void CPlaybackPlayer::Update()
{
    ++myTick;
    while( !myQueue.empty() && myQueue.front().time <= myTick )
    {
        // The record leaves the queue before its action runs and is freed afterwards.
        PlaybackData record = std::move( myQueue.front() );
        myQueue.pop_front();
        DoAction( record );
        record.Free();
    }
}

namespace {

// The text of the running file name in the player's folder, or "" (with a "[WARNING]" unless
// there is no file): only a regular file of that folder, of at most max_running_file_bytes,
// is read.
std::string ReadRecordingText( const std::string& name )
{
    // symlink_status looks at a link itself rather than its target, and the error_code form
    // reports failure without throwing. A missing file gives "" without a warning.
    const std::string path = ceng::XmlSavePath( name );
    std::error_code error;
    if( !std::filesystem::exists( std::filesystem::symlink_status( path, error ) ) ||
        !ceng::XmlStaysInPlayerFolder( path, ceng::CLogSubject( "The recording", name ), "and nothing is played from it" ) )
        return std::string();
    std::string text;
    std::string problem;
    if( platform::ReadRegularFile( path, max_running_file_bytes, text, problem ) )
        return text;
    ceng::CLog::GetSingletonPtr()->Write( "%s Recording %s is not read: %s.\n", ceng::warning_prefix,
                                          ceng::QuotedFileName( name ).c_str(), problem.c_str() );
    return std::string();
}

} // namespace

// Endings other than "tmp" and "xml" are ignored without a word. A ".tmp" load adds to the records
// already queued, while an XML load replaces them.
void CPlaybackPlayer::LoadFromFile( const std::string& name )
{
    if( EndsWith( name, "tmp" ) )
    {
        LoadFromTmp( name );
        return;
    }
    if( !EndsWith( name, "xml" ) )
        return;
    // A recording the game saved lies in the player's folder; a shipped one in the bundle.
    std::string path = ceng::XmlSavedCopyOrName( name );
    // An unchanged name means there is no saved copy, so the name is looked up in the bundle. No
    // resolved path leaves path empty, and nothing is loaded.
    if( path == name )
    {
        const char* resolved = relativePathToFullResourcePath( name.c_str() );
        path = resolved ? resolved : "";
    }
    if( !path.empty() )
        ceng::XmlLoadFromFile( *this, path, "Playback" );
}

void CPlaybackPlayer::LoadFromTmp( const std::string& name )
{
    const ceng::CLogSubject owner( "Recording", name );
    std::istringstream file( ReadRecordingText( name ) );
    std::string line;
    // The first line names the level. If it is missing, empty or refused, nothing is read and the
    // level stays as it was.
    if( !std::getline( file, line ) || line.empty() )
        return;
    if( !IsContainedFileName( owner, line ) )
        return;
    myLevel = line;
    ceng::CWarningLimit warnings( owner );
    for( int number = 2; std::getline( file, line ); ++number )
    {
        // The recorder ends every line; a blank one (an editor's trailing newline) holds nothing.
        if( line.find_first_not_of( " \t\r" ) == std::string::npos )
            continue;
        const std::vector<std::string> pieces = ceng::Split( "|", line );
        // A short line ends the whole read, whereas a bad number skips only its own line.
        if( pieces.size() < 4 )
        {
            warnings.Warn( "line " + std::to_string( number ) + " has fewer than four fields; the rest is not read" );
            break;
        }
        PlaybackData record;
        // The first field that does not read, named with what it should be.
        std::string bad;
        // The fields are checked in the order action, step, position, and only the first bad one
        // is reported.
        if( !ceng::TryCastWholeString( pieces[ 0 ], record.action ) )
            bad = "the action " + ceng::QuotedText( pieces[ 0 ] ) + " is not a whole number";
        else if( !ceng::TryCastWholeString( pieces[ 1 ], record.time ) )
            bad = "the step " + ceng::QuotedText( pieces[ 1 ] ) + " is not a whole number of steps from 0 up";
        else if( !ceng::TryCastWholeString( pieces[ 2 ], record.position.x ) ||
                 !ceng::TryCastWholeString( pieces[ 3 ], record.position.y ) )
            bad = "the position \"" + pieces[ 2 ] + "|" + pieces[ 3 ] + "\" is not a pair of whole numbers";
        if( !bad.empty() )
        {
            warnings.Warn( "line " + std::to_string( number ) + ": " + ceng::PrintableText( bad, 120 ) +
                           "; the action is skipped" );
            continue;
        }
        // A fifth field names a stroke file, taken from its saved copy when there is one. A
        // refused name drops the whole record, not just its stroke.
        if( pieces.size() > 4 )
        {
            if( !IsContainedFileName( owner.Then( ", line " + std::to_string( number ) ), pieces[ 4 ] ) )
                continue;
            record.stroke.reset( new CMousePath );
            ceng::XmlLoadFromFile( *record.stroke, ceng::XmlSavedCopyOrName( pieces[ 4 ] ), "MousePath" );
        }
        myQueue.push_back( std::move( record ) );
    }
    // list::sort is stable: actions of one tick keep the order they were recorded in.
    myQueue.sort( []( const PlaybackData& a, const PlaybackData& b ) { return a.time < b.time; } );
}

void CPlaybackPlayer::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs->IsWriting() )
    {
        ceng::XmlBindChild( fs, "Level", myLevel );
        ceng::XmlBindContainer( fs, "PlaybackData", myQueue );
        return;
    }
    // The level is taken from the document only when its name is accepted, and otherwise the
    // current one stays.
    std::string level = myLevel;
    ceng::XmlBindChild( fs, "Level", level );
    if( IsContainedFileName( "Recording", level ) )
        myLevel = level;
    myQueue.clear();
    ceng::XmlBindContainer( fs, "PlaybackData", myQueue );
    ceng::CWarningLimit warnings( "Recording" );
    // Records with a malformed number are removed here, with warnings limited by CWarningLimit.
    for( auto record = myQueue.begin(); record != myQueue.end(); )
    {
        if( record->badNumber.empty() )
        {
            ++record;
            continue;
        }
        warnings.Warn( "the " + ceng::PrintableText( record->badNumber, 120 ) + "; the action is skipped" );
        record = myQueue.erase( record );
    }
}

void CPlaybackPlayer::DoAction( const PlaybackData& record )
{
    // Without a controller the record is lost, since Update has already taken it off the queue.
    if( !myMouseController )
        return;
    switch( record.action )
    {
    case action_right_tap:
        Tap( myMouseController, record.position, right_button );
        break;
    case action_stroke:
        // A stroke record with no path or no points does nothing but log a warning.
        if( !record.stroke || record.stroke->IsEmpty() )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s A recorded stroke at step %u has no points; it is skipped\n",
                                                  ceng::warning_prefix, record.time );
            break;
        }
        myMouseController->AddShapeToPlay( record.stroke.get() );
        break;
    case action_level_change:
        ExecuteOnAppConsole( "Game::LoadNextLevel()" );
        break;
    case action_left_tap:
        Tap( myMouseController, record.position, left_button );
        break;
    case action_restart:
        ExecuteOnAppConsole( "Game::Reset()" );
        break;
    // Unknown action codes are ignored.
    default:
        break;
    }
}

} // namespace quillo
