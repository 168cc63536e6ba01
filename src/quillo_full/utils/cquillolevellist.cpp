#include "quillo_full/utils/cquillolevellist.h"

#include <memory>
#include <set>

#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"
#include "platform/file_replace.h"
#include "platform/md5_digest.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

namespace {

const char* const game_list_file = "data/level_list.xml";
const char* const player_list_file = "dataplayer_level_list.xml";
const char* const list_root = "LevelList";
const char* const level_element = "Level";
const int highest_position = 9999;
// A clear time beyond a day is no play of one level: a damaged or hand-made record.
const float longest_clear_time_seconds = 24.0f * 60.0f * 60.0f;

bool IsSaneClearTime( float seconds )
{
    return seconds >= 0.0f && seconds <= longest_clear_time_seconds;
}

// The star keys the game's own list holds: kept like those of its levels.
std::set<std::string> GameListStars()
{
    std::set<std::string> keys;
    const std::unique_ptr<ceng::CXmlNode> list = ceng::XmlLoadTree( game_list_file );
    for( ceng::CXmlNode* manager : ChildrenNamed( list.get(), "StarManager" ) )
        for( ceng::CXmlNode* star : ChildrenNamed( manager, "StarData" ) )
            if( star->HasAttribute( "id" ) )
                keys.insert( star->GetAttributeValue( "id" ).GetValue() );
    return keys;
}

void Warn( const std::string& what )
{
    ceng::CLog::GetSingletonPtr()->Write( "%s The player's level list %s: %s.\n", ceng::warning_prefix,
                                          ceng::QuotedFileName( player_list_file ).c_str(), what.c_str() );
}

std::string HashText( const CQuilloLevelList::CQuilloLevelFile& record )
{
    return ceng::FormatString( "CQuilloLevelFile::Serialize{filename:%s,completed:%d,hasCompleted:%d,"
                               "hasCompletedElegant:%d,didntKick:%d,clearTime:%f,kickingCount:%d,objectCount:%d}\n",
                               record.filename.c_str(), record.completed ? 1 : 0, record.hasCompleted ? 1 : 0,
                               record.hasCompletedElegant ? 1 : 0, record.didntKick ? 1 : 0,
                               static_cast<double>( record.clearTime ), record.kickingCount, record.objectCount );
}

// The float a value reads back as from its attribute text. The file keeps six significant
// digits while the checksum prints six decimals, so a time is hashed as it will be read back,
// or a long time would fail its own checksum on the next start.
float AsStored( float value )
{
    return ceng::CAnyContainerCast<float>( ceng::CAnyContainer( ceng::CAnyContainer( value ).GetValue() ) );
}

// One "Level" element, both directions. Reading into a default record leaves the defaults
// for the attributes that are missing.
void BindLevel( ceng::CXmlFileSys* filesys, int& position, CQuilloLevelList::CQuilloLevelFile& record )
{
    ceng::XmlBindAttribute( filesys, "position", position );
    ceng::XmlBindAttribute( filesys, "filename", record.filename );
    ceng::XmlBindAttribute( filesys, "completed", record.completed );
    ceng::XmlBindAttribute( filesys, "hasCompleted", record.hasCompleted );
    ceng::XmlBindAttribute( filesys, "hasCompletedElegant", record.hasCompletedElegant );
    ceng::XmlBindAttribute( filesys, "didntKick", record.didntKick );
    ceng::XmlBindAttribute( filesys, "clearTime", record.clearTime );
    ceng::XmlBindAttribute( filesys, "objectCount", record.objectCount );
    ceng::XmlBindAttribute( filesys, "kickingCount", record.kickingCount );
    ceng::XmlBindAttribute( filesys, "hash", record.hash );
}

// Whether count improves on stored: a negative stored count is none, and a negative count
// (no run wrote one) never replaces a real one.
bool IsLowerCount( int count, int stored )
{
    return stored < 0 || ( count >= 0 && count < stored );
}

} // namespace

// --- One level's record ------------------------------------------------------------------------

CQuilloLevelList::CQuilloLevelFile::CQuilloLevelFile() : CQuilloLevelFile( std::string(), false ) {}

CQuilloLevelList::CQuilloLevelFile::CQuilloLevelFile( const std::string& filename, bool completed )
    : filename( filename ),
      completed( completed ),
      hasCompleted( false ),
      hasCompletedElegant( false ),
      didntKick( false ),
      clearTime( 0.0f ),
      objectCount( -1 ),
      kickingCount( -1 )
{}

void CQuilloLevelList::CQuilloLevelFile::UpdateHash()
{
    // The same digest text as CQuilloUtil::GetMd5AsString, taken from the platform directly so
    // that the progress stays below the leaderboard services that read it.
    hash = platform::Md5Hex( HashText( *this ) );
}

void CQuilloLevelList::CQuilloLevelFile::Reset()
{
    completed = false;
    hasCompleted = false;
    hasCompletedElegant = false;
    clearTime = 0.0f;
    objectCount = -1;
    kickingCount = -1;
    UpdateHash();
}

// --- The list ----------------------------------------------------------------------------------

CQuilloLevelList::CQuilloLevelList()
    : runClearTime( 0.0f ),
      runObjectCount( -1 ),
      runKickingCount( -1 ),
      myCurrentLevel( 0 ),
      myGameLevelCount( -1 ),
      myPlayerFile( player_list_file, "player's level list", player_list_max_bytes ),
      myPlayerFileNotApplied( false ),
      myNotSaved( progress_not_saved_notice )
{
    ceng::XmlLoadFromFile( *this, game_list_file, list_root );
    myGameLevelCount = GetNumberOfLevels();
    myGameListStars = GameListStars();

    std::unique_ptr<ceng::CXmlNode> player = myPlayerFile.Load( list_root );
    if( player != nullptr && myGameLevelCount == 0 )
    {
        // Results belong to the game's levels; without them the file is kept for a later start.
        myPlayerFileNotApplied = true;
        Warn( "the game's level list " + ceng::QuotedFileName( game_list_file ) +
              " names no levels, so the results are not read and the file is not saved over" );
    }
    else
        ceng::CPlayerFile::ReadInto( player.get(), *this );
}

CQuilloLevelList::~CQuilloLevelList() = default;

bool CQuilloLevelList::IsInRange( int level ) const
{
    return level >= 0 && level < GetNumberOfLevels();
}

template <class T>
T CQuilloLevelList::Field( int level, T CQuilloLevelFile::*field, const T& outOfRange ) const
{
    return IsInRange( level ) ? myRecords[ level ].*field : outOfRange;
}

template <class T>
void CQuilloLevelList::SetField( int level, T CQuilloLevelFile::*field, const T& value )
{
    if( IsInRange( level ) )
        myRecords[ level ].*field = value;
}

int CQuilloLevelList::GetCurrentLevel() const
{
    return myCurrentLevel;
}

int CQuilloLevelList::GetNumberOfLevels() const
{
    return static_cast<int>( myRecords.size() );
}

std::string CQuilloLevelList::GetLevelFile( int level ) const
{
    return Field( level, &CQuilloLevelFile::filename, std::string() );
}

bool CQuilloLevelList::IsLevelCompleted( int level ) const
{
    return Field( level, &CQuilloLevelFile::completed, false );
}

bool CQuilloLevelList::IsLevelCompleted( const std::string& file ) const
{
    for( const CQuilloLevelFile& record : myRecords )
        if( record.filename == file )
            return record.completed;
    return false;
}

bool CQuilloLevelList::GetLevelHasCompleted( int level ) const
{
    return Field( level, &CQuilloLevelFile::hasCompleted, false );
}

bool CQuilloLevelList::GetLevelHasCompletedElegant( int level ) const
{
    return Field( level, &CQuilloLevelFile::hasCompletedElegant, false );
}

bool CQuilloLevelList::GetLevelDidntKick( int level ) const
{
    return Field( level, &CQuilloLevelFile::didntKick, false );
}

float CQuilloLevelList::GetLevelClearTime( int level ) const
{
    return Field( level, &CQuilloLevelFile::clearTime, 0.0f );
}

int CQuilloLevelList::GetLevelObjectCount( int level ) const
{
    return Field( level, &CQuilloLevelFile::objectCount, -1 );
}

int CQuilloLevelList::GetLevelKickingCount( int level ) const
{
    return Field( level, &CQuilloLevelFile::kickingCount, -1 );
}

void CQuilloLevelList::SetLevelHasCompleted( int level, bool value )
{
    SetField( level, &CQuilloLevelFile::hasCompleted, value );
}

void CQuilloLevelList::SetLevelHasCompletedElegant( int level, bool value )
{
    SetField( level, &CQuilloLevelFile::hasCompletedElegant, value );
}

void CQuilloLevelList::SetLevelDidntKick( int level, bool value )
{
    SetField( level, &CQuilloLevelFile::didntKick, value );
}

void CQuilloLevelList::SetLevelClearTime( int level, float seconds )
{
    SetField( level, &CQuilloLevelFile::clearTime, seconds );
}

void CQuilloLevelList::SetLevelObjectCount( int level, int count )
{
    SetField( level, &CQuilloLevelFile::objectCount, count );
}

void CQuilloLevelList::SetLevelKickingCount( int level, int count )
{
    SetField( level, &CQuilloLevelFile::kickingCount, count );
}

bool CQuilloLevelList::SetLevelHasCompletedIfNever( int level, bool value )
{
    if( !value || GetLevelHasCompleted( level ) )
        return false;
    SetLevelHasCompleted( level, true );
    return true;
}

bool CQuilloLevelList::SetLevelHasCompletedElegantIfNever( int level, bool value )
{
    if( !value || GetLevelHasCompletedElegant( level ) )
        return false;
    SetLevelHasCompletedElegant( level, true );
    return true;
}

bool CQuilloLevelList::SetLevelClearTimeIfFaster( int level, float seconds )
{
    // A stored time of 0.0 or less is none; no time at all never replaces a real one.
    const float stored = GetLevelClearTime( level );
    if( stored > 0.0f && ( seconds <= 0.0f || stored <= seconds ) )
        return false;
    if( !IsSaneClearTime( seconds ) )
        return false;
    SetLevelClearTime( level, seconds );
    return true;
}

bool CQuilloLevelList::SetLevelObjectCountIfLess( int level, int count )
{
    if( !IsLowerCount( count, GetLevelObjectCount( level ) ) )
        return false;
    SetLevelObjectCount( level, count );
    return true;
}

bool CQuilloLevelList::SetLevelKickingCountIfLess( int level, int count )
{
    if( !IsLowerCount( count, GetLevelKickingCount( level ) ) )
        return false;
    SetLevelKickingCount( level, count );
    return true;
}

std::string CQuilloLevelList::GetNextLevel()
{
    const int level = myCurrentLevel;
    if( IsInRange( level ) )
    {
        myRecords[ level ].completed = true;
        SetLevelHasCompletedIfNever( level, true );
        SetLevelHasCompletedElegantIfNever( level, runObjectCount == 1 && runKickingCount < 1 );
        SetLevelClearTimeIfFaster( level, runClearTime );
        SetLevelObjectCountIfLess( level, runObjectCount );
        SetLevelKickingCountIfLess( level, runKickingCount );
        SetLevelDidntKick( level, runKickingCount < 1 );
        myCurrentLevel = level + 1;
    }
    Save();
    return GetLevelFile( myCurrentLevel );
}

void CQuilloLevelList::Save()
{
    if( myPlayerFileNotApplied )
        return;
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( *this, list_root ) );
    platform::EWriteFailure failure = platform::EWriteFailure::none;
    myPlayerFile.Save( tree.get(), &failure );
    myNotSaved.AfterSave( failure );
}

bool CQuilloLevelList::FindGameLevel( const std::string& file, int& position ) const
{
    if( position < myGameLevelCount && myRecords[ position ].filename == file )
        return true;
    for( int level = 1; level < myGameLevelCount; ++level )
        if( myRecords[ level ].filename == file )
        {
            position = level;
            return true;
        }
    return false;
}

void CQuilloLevelList::LoadedThisFile( const std::string& file )
{
    for( int level = 0; level < GetNumberOfLevels(); ++level )
        if( myRecords[ level ].filename == file )
        {
            myCurrentLevel = level;
            return;
        }
}

int CQuilloLevelList::GetLevelNum( const std::string& file ) const
{
    for( int level = 0; level < GetNumberOfLevels(); ++level )
        if( myRecords[ level ].filename == file )
            return level;
    return 1;
}

std::string CQuilloLevelList::FindFirstLevelNotCompleted() const
{
    if( myRecords.empty() )
        return std::string();
    for( int level = 1; level < GetNumberOfLevels(); ++level )
        if( !myRecords[ level ].completed )
            return myRecords[ level ].filename;
    return myRecords.back().filename;
}

void CQuilloLevelList::NullAllCompletes()
{
    for( CQuilloLevelFile& record : myRecords )
        record.completed = false;
    stars.Clear();
}

void CQuilloLevelList::CollectAllStars()
{
    for( CQuilloLevelFile& record : myRecords )
    {
        record.completed = true;
        // The placeholder has no level, so no stars of its own.
        if( record.filename.empty() )
            continue;
        for( int star = 0; star < stars_per_level; ++star )
            stars.SetCollected( record.filename, star );
    }
}

void CQuilloLevelList::AddNewLevel( const std::string& file )
{
    for( const CQuilloLevelFile& record : myRecords )
        if( record.filename == file )
            return;
    // Reading skips position 0, so the first level must not land on the placeholder.
    if( myRecords.empty() )
        myRecords.emplace_back();
    myRecords.emplace_back( file, false );
}

std::string CQuilloLevelList::GetTimeString( float seconds )
{
    if( !IsSaneClearTime( seconds ) )
        return "--:--";
    const int whole = static_cast<int>( seconds );
    return ceng::FormatString( "%02d:%02d", whole / 60, whole % 60 );
}

std::string CQuilloLevelList::GetGameplayTimeString() const
{
    return GetTimeString( runClearTime );
}

std::string CQuilloLevelList::GetCurrentLevelRecordString() const
{
    if( !GetLevelHasCompleted( myCurrentLevel ) || GetLevelClearTime( myCurrentLevel ) <= 0.0f )
        return "--:--";
    return GetTimeString( GetLevelClearTime( myCurrentLevel ) );
}

void CQuilloLevelList::Serialize( ceng::CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = filesys->GetCurrentNode();
    // A name longer than a path may be names no level; kept out of the file, so that no name
    // a level's line gives can make the list too large to read back.
    std::string lastPlayed = lastPlayedLevel.size() <= longest_level_name_bytes ? lastPlayedLevel : std::string();
    ceng::XmlBindChild( filesys, "LastPlayedLevel", lastPlayed );
    if( !filesys->IsWriting() && lastPlayed.size() > longest_level_name_bytes )
        Warn( "the last level played has a name of more than " + std::to_string( longest_level_name_bytes ) +
              " bytes; it is not kept" );
    else if( !filesys->IsWriting() )
        lastPlayedLevel = lastPlayed;

    if( filesys->IsWriting() )
    {
        for( int position = 0; position < GetNumberOfLevels(); ++position )
        {
            CQuilloLevelFile& record = myRecords[ position ];
            record.clearTime = AsStored( record.clearTime );
            record.UpdateHash();
            filesys->AddElement( level_element );
            BindLevel( filesys, position, record );
            filesys->EndElement( level_element );
        }
    }
    else
    {
        for( int i = 0; i < node->GetChildCount(); ++i )
        {
            ceng::CXmlNode* child = node->GetChild( i );
            if( child->GetName() != level_element || !child->HasAttribute( "position" ) || !child->HasAttribute( "filename" ) )
                continue;
            int position = 0;
            CQuilloLevelFile record;
            ceng::CXmlFileSys levelReader( child, ceng::CXmlFileSys::reading );
            BindLevel( &levelReader, position, record );
            if( position < 1 || position > highest_position )
                continue;
            // The player's file holds results only: which file a level number loads is the
            // game's to say. A level the game's list moved keeps its results by name. The line
            // is the same for every such record, so that thousands of them fold into one.
            if( myGameLevelCount >= 0 && !FindGameLevel( record.filename, position ) )
            {
                Warn( "results name no level of the game; they are not read" );
                continue;
            }

            const std::string savedHash = record.hash;
            record.UpdateHash();
            if( record.hash != savedHash )
            {
                const std::string withResults = record.hash;
                record.Reset();
                if( record.hash != withResults )
                    ceng::CLog::GetSingletonPtr()->Write( "%s The results of level %d (%s) fail their checksum and "
                                                          "are reset\n",
                                                          ceng::warning_prefix, position,
                                                          ceng::QuotedFileName( record.filename ).c_str() );
            }
            if( !IsSaneClearTime( record.clearTime ) )
            {
                Warn( "the best time of level " + std::to_string( position ) +
                      " is not a time between 0 and a day; it is not kept" );
                record.clearTime = 0.0f;
            }
            // Grow only: a shorter file must not drop the levels behind it.
            if( position >= GetNumberOfLevels() )
                myRecords.resize( static_cast<size_t>( position ) + 1 );
            myRecords[ position ] = record;
        }
    }

    // The player's stars are those of the game's levels; a game list's own stars stay. What is
    // written is what a read keeps, so that no play can make the file outgrow its reader.
    if( filesys->IsWriting() )
    {
        CStarManager kept = stars;
        kept.KeepOnly( KeptStarKeys() );
        ceng::XmlBindChild( filesys, "StarManager", kept );
        return;
    }
    const bool playersStars = myGameLevelCount >= 0 && filesys->HasChildNamed( "StarManager" );
    ceng::XmlBindChild( filesys, "StarManager", stars );
    if( playersStars )
        ForgetUnknownStars();
}

std::set<std::string> CQuilloLevelList::KeptStarKeys() const
{
    std::set<std::string> kept = myGameListStars;
    for( int level = 1; level < myGameLevelCount; ++level )
        for( int star = 0; star < stars_per_level; ++star )
            kept.insert( stars.GetAsString( myRecords[ level ].filename, star ) );
    return kept;
}

void CQuilloLevelList::ForgetUnknownStars()
{
    // Stars of levels the game does not have would be carried, and saved, for ever.
    const size_t forgotten = stars.KeepOnly( KeptStarKeys() );
    if( forgotten > 0 )
        Warn( std::to_string( forgotten ) + " stars name no star of the game's levels; they are not kept" );
}

} // namespace quillo
