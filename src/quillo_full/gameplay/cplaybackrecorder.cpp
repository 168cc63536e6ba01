/*
 * Records a play as it happens. Each action goes into the in-memory list and, while the running
 * text file is armed, is also appended to that file as one "action|tick|x|y|text" line; each
 * finished stroke gets its own MousePath file, whose name the line carries. SetLevel starts the
 * text file with the level line and re-arms it. StopRunningFile disarms it by clearing
 * myTemporaryFile and keeps the reason, which later makes SaveRecording refuse. Finalize picks an
 * unused name, and SaveRecording turns the text file into a "Playback" document by reading it back
 * through a CPlaybackPlayer.
 */
#include "quillo_full/gameplay/cplaybackrecorder.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/file_replace.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/gameplay/cplaybackplayer.h"

namespace quillo {

namespace {

// Relative to the player's folder: SetLevel copies it into myTemporaryFile, and every read or
// write of it goes through ceng::XmlSavePath.
const char* const temporary_file = "data/recordings/temp/current_recording.tmp";
// The stroke counter and ".xml" follow, so the third stroke is saved as "mouse_path_3.xml".
const char* const mouse_path_prefix = "data/recordings/temp/mouse_path_";
const char* const recordings_prefix = "data/recordings/";

// Counts the recordings written by all recorders of this run.
int theFinalizeCounter = 0;

bool Exists( const std::string& path )
{
    // The error_code overload does not throw: a path whose existence cannot be checked counts as
    // absent.
    std::error_code error;
    return std::filesystem::exists( path, error );
}

// The local time as "%y%m%d-%H%M" (24-hour clock, so a morning and an evening name differ).
std::string LocalMinute()
{
    const std::time_t now = std::time( nullptr );
    std::tm local{};
    localtime_r( &now, &local );
    char text[ 80 ];
    std::strftime( text, sizeof( text ), "%y%m%d-%H%M", &local );
    return text;
}

} // namespace

// The stroke counter is raised before use, so the first stroke file is number 1.
CPlaybackRecorder::CPlaybackRecorder( const std::string& name ) : myPathCounter( 0 ), myName( name )
{
}

CPlaybackRecorder::~CPlaybackRecorder()
{
    // Only a controller still pointing at this recorder is unhooked; a listener set by someone
    // else stays.
    if( myMouseController && myMouseController->GetListener() == this )
        myMouseController->SetListener( nullptr );
}

void CPlaybackRecorder::SetLevel( const std::string& level )
{
    myLevel = level;
    // Re-arms a text file that StopRunningFile cleared: the problem and the byte count start over
    // with each level.
    myTemporaryFile = temporary_file;
    myRunningFileProblem.clear();
    myRunningBytes = 0;
    const std::string first = myLevel + "\n";
    // The level line counts against the cap too: a level named "a.xml" takes 6 bytes.
    if( !RunningFileTakes( first.size() ) )
        return;
    // Replaced, not opened for writing: a link planted there is not written through.
    std::string problem;
    if( !platform::ReplaceFileContents( ceng::XmlSavePath( myTemporaryFile ), first, problem ) )
        StopRunningFile( problem );
}

bool CPlaybackRecorder::RunningFileTakes( size_t bytes )
{
    // Compared as the room left rather than as a sum, which cannot overflow because myRunningBytes
    // never exceeds the cap: with 100 bytes left, a 100-byte line is taken and a 101-byte line
    // stops the file.
    if( bytes <= max_running_file_bytes - myRunningBytes )
    {
        myRunningBytes += bytes;
        return true;
    }
    StopRunningFile( "it would hold more than the " + std::to_string( max_running_file_bytes ) +
                     " bytes a recording's running file is read back" );
    return false;
}

void CPlaybackRecorder::StopRunningFile( const std::string& problem )
{
    ceng::CLog::GetSingletonPtr()->Write( "%s The recording's running file %s cannot be written (%s); what "
                                          "follows is not recorded there\n",
                                          ceng::warning_prefix, ceng::QuotedFileName( myTemporaryFile ).c_str(),
                                          problem.c_str() );
    // From here AddAction only fills the action list, Reset writes no level change, and
    // SaveRecording refuses with this reason until SetLevel clears it.
    myRunningFileProblem = problem;
    myTemporaryFile.clear();
}

void CPlaybackRecorder::SetMouseController( CMouseController* controller )
{
    if( myMouseController && myMouseController->GetListener() == this )
        myMouseController->SetListener( nullptr );
    IPlayback::SetMouseController( controller );
    if( controller )
        controller->SetListener( this );
}

void CPlaybackRecorder::Reset()
{
    // Skipped while the text file is stopped or before SetLevel; the change is stamped with the
    // tick before it is zeroed.
    if( !myTemporaryFile.empty() )
        AddAction( CPlaybackPlayer::action_level_change, myTick, ceng::CPoint<int>( 0, 0 ), std::string() );
    myTick = 0;
    SetLevel( myLevel );
    myActions.clear();
}

void CPlaybackRecorder::Finalize()
{
    // Raised before each name is tried, so recorders finishing within the same minute get
    // different numbers; if the name ending "_3.xml" is taken, the loop goes on to 4.
    ++theFinalizeCounter;
    const std::string stem = recordings_prefix + myName + "_" + LocalMinute() + "_";
    std::string name = stem + std::to_string( theFinalizeCounter ) + ".xml";
    while( Exists( ceng::XmlSavePath( name ) ) )
        name = stem + std::to_string( ++theFinalizeCounter ) + ".xml";
    const std::string path = ceng::XmlSavePath( name );
    // With no path from XmlSavePath nothing is written and the last recording's name stays.
    if( !path.empty() && SaveRecording( path ) )
        myLastRecording = name;
}

bool CPlaybackRecorder::SaveRecording( const std::string& path ) const
{
    if( !myRunningFileProblem.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s No recording written to %s: its running file %s could not be "
                                              "written during the play (%s).\n",
                                              ceng::error_prefix, ceng::QuotedFileName( path ).c_str(),
                                              ceng::QuotedFileName( temporary_file ).c_str(),
                                              myRunningFileProblem.c_str() );
        return false;
    }
    CPlaybackPlayer scratch;
    // The name ends in "tmp", so the scratch player parses it with LoadFromTmp, applying its skips
    // and its sorting by time; the document holds what a player reads back. Before any SetLevel
    // the name is empty, nothing loads, and the level check below refuses.
    scratch.LoadFromFile( myTemporaryFile );
    if( scratch.GetLevel().empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s No recording written to %s: it would name no level (the level "
                                              "%s is not one of the game's data or the player's folder).\n",
                                              ceng::error_prefix, ceng::QuotedFileName( path ).c_str(),
                                              ceng::QuotedFileName( myLevel ).c_str() );
        return false;
    }
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( scratch, "Playback" ) );
    return ceng::XmlWriteFile( tree.get(), path );
}

void CPlaybackRecorder::OnReset()
{
    AddAction( CPlaybackPlayer::action_restart, myTick, ceng::CPoint<int>( 0, 0 ), std::string() );
}

void CPlaybackRecorder::OnMouseDrawing( CMousePath* path )
{
    // Raised even for a null path, whose line then names a file that was never written.
    ++myPathCounter;
    const std::string file = mouse_path_prefix + std::to_string( myPathCounter ) + ".xml";
    // A recording that lacks a stroke's file would replay another game: it is not written.
    if( path && !ceng::XmlSaveToFile( *path, file, "MousePath" ) && !myTemporaryFile.empty() )
        StopRunningFile( "the stroke file " + ceng::QuotedFileName( file ) + " it names could not be written" );
    AddAction( CPlaybackPlayer::action_stroke, myTick, ceng::CPoint<int>( 0, 0 ), file );
}

void CPlaybackRecorder::OnMouseRightClick( const ceng::CPoint<int>& point )
{
    AddAction( CPlaybackPlayer::action_right_tap, myTick, point, std::string() );
}

void CPlaybackRecorder::OnMouseLeftClick( const ceng::CPoint<int>& point )
{
    AddAction( CPlaybackPlayer::action_left_tap, myTick, point, std::string() );
}

void CPlaybackRecorder::AddAction( int action, unsigned int time, const ceng::CPoint<int>& position,
                                   const std::string& text )
{
    // The list is filled even when no text file is being written.
    myActions.push_back( PlaybackHelperData{ action, time, position, text } );
    if( myTemporaryFile.empty() )
        return;
    std::ostringstream line;
    // A right tap at tick 42 at (10, 20) becomes "1|42|10|20|\n", 12 bytes.
    line << action << "|" << time << "|" << position.x << "|" << position.y << "|" << text << "\n";
    std::string problem;
    // The cap is checked before appending; when it refuses, RunningFileTakes has already stopped
    // the file, so no append is tried.
    if( RunningFileTakes( line.str().size() ) &&
        !platform::AppendToFile( ceng::XmlSavePath( myTemporaryFile ), line.str(), problem ) )
        StopRunningFile( problem );
}

} // namespace quillo
