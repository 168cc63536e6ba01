#include "quillo_full/gameplay/cplaybackplayer.h"

#include <fstream>

#include "ceng/applicationfactory.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "mq/mq_paths.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/gameplay/cmousecontroller.h"

namespace quillo {

namespace {

const unsigned int left_button = 1;
const unsigned int right_button = 4;

bool EndsWith( const std::string& text, const std::string& end )
{
    return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
}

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

void CPlaybackPlayer::PlaybackData::Serialize( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindAttribute( fs, "time", time );
    ceng::XmlBindAttribute( fs, "action", action );
    ceng::XmlBindChild( fs, "Position", position );
    if( fs->IsWriting() )
    {
        if( stroke )
            ceng::XmlBindChild( fs, "MousePath", *stroke );
        return;
    }
    stroke.reset( new CMousePath );
    ceng::XmlBindChild( fs, "MousePath", *stroke );
    if( stroke->IsEmpty() )
        stroke.reset();
}

CPlaybackPlayer::CPlaybackPlayer() = default;

CPlaybackPlayer::~CPlaybackPlayer() = default;

void CPlaybackPlayer::Update()
{
    ++myTick;
    while( !myQueue.empty() && myQueue.front().time <= myTick )
    {
        PlaybackData record = std::move( myQueue.front() );
        myQueue.pop_front();
        DoAction( record );
        record.Free();
    }
}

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
    std::ifstream file( ceng::XmlSavePath( name ) );
    std::string line;
    if( !std::getline( file, line ) || line.empty() )
        return;
    myLevel = line;
    while( std::getline( file, line ) )
    {
        const std::vector<std::string> pieces = ceng::Split( "|", line );
        if( pieces.size() < 4 )
            break;
        PlaybackData record;
        record.action = ceng::CastFromString<int>( pieces[ 0 ] );
        record.time = ceng::CastFromString<unsigned int>( pieces[ 1 ] );
        record.position.x = ceng::CastFromString<int>( pieces[ 2 ] );
        record.position.y = ceng::CastFromString<int>( pieces[ 3 ] );
        if( pieces.size() > 4 )
        {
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
    ceng::XmlBindChild( fs, "Level", myLevel );
    if( fs->IsReading() )
        myQueue.clear();
    ceng::XmlBindContainer( fs, "PlaybackData", myQueue );
}

void CPlaybackPlayer::DoAction( const PlaybackData& record )
{
    if( !myMouseController )
        return;
    switch( record.action )
    {
    case action_right_tap:
        Tap( myMouseController, record.position, right_button );
        break;
    case action_stroke:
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
    default:
        break;
    }
}

} // namespace quillo
