#include "vo/services/local_game_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"

namespace platform {

const char* const CLocalGameService::store_file = "gameservice.xml";
const char* const CLocalGameService::error_domain = "LocalGameServiceErrorDomain";

namespace {

const char* const root_name = "GameService";

struct CScoreRecord
{
    std::string category;
    int value = 0;

    void Serialize( ceng::CXmlFileSys* filesys )
    {
        ceng::XmlBindAttribute( filesys, "category", category );
        ceng::XmlBindAttribute( filesys, "value", value );
    }
};

struct CAchievementRecord
{
    std::string identifier;
    float percent = 0.0f;

    void Serialize( ceng::CXmlFileSys* filesys )
    {
        ceng::XmlBindAttribute( filesys, "identifier", identifier );
        ceng::XmlBindAttribute( filesys, "percent", percent );
    }
};

// The game has a few dozen boards and achievements with short names; more, or longer names,
// come from a damaged or hand-made store, which would otherwise be carried and rewritten at
// every change for ever.
const size_t most_entries = 1000;
const size_t longest_identifier = 200;

// True when key may be stored in entries: it is there already, or it is a name of a sane
// length and there is room for one more.
template <class Value>
bool HasRoomFor( const std::map<std::string, Value>& entries, const std::string& key )
{
    if( key.empty() || key.size() > longest_identifier )
        return false;
    return entries.size() < most_entries || entries.count( key ) != 0;
}

// Keeps score as the best of category when it is the first or a lower one; true when kept.
bool KeepBetterScore( std::map<std::string, int>& scores, const std::string& category, int score )
{
    if( !HasRoomFor( scores, category ) )
        return false;
    const auto stored = scores.find( category );
    if( stored != scores.end() && stored->second <= score )
        return false;
    scores[ category ] = score;
    return true;
}

// Raises the achievement to percent, clamped to 0 .. 100 (nothing for NaN); true when raised.
bool RaiseAchievement( std::map<std::string, double>& achievements, const std::string& identifier, double percent )
{
    if( std::isnan( percent ) || !HasRoomFor( achievements, identifier ) )
        return false;
    percent = std::min( std::max( percent, 0.0 ), 100.0 );
    const auto stored = achievements.find( identifier );
    if( stored != achievements.end() && stored->second >= percent )
        return false;
    achievements[ identifier ] = percent;
    return true;
}

} // namespace

bool CLocalGameService::IsAvailable()
{
    const char* off = std::getenv( "QUILLO_NO_SCORES" );
    return off == nullptr || std::string( off ) != "1";
}

CLocalGameService::CLocalGameService() : mySignedIn( false ), myStore( store_file, "score store", store_max_bytes )
{
    std::unique_ptr<ceng::CXmlNode> root = myStore.Load( root_name );
    ceng::CPlayerFile::ReadInto( root.get(), *this );
}

void CLocalGameService::SignIn()
{
    mySignedIn = true;
}

int CLocalGameService::ReportScore( const std::string& category, int score )
{
    if( !mySignedIn )
        return error_not_signed_in;
    return KeepBetterScore( myScores, category, score ) ? Store() : 0;
}

bool CLocalGameService::GetBestScore( const std::string& category, int& score ) const
{
    const auto stored = myScores.find( category );
    if( stored == myScores.end() )
        return false;
    score = stored->second;
    return true;
}

int CLocalGameService::SubmitAchievement( const std::string& identifier, double percent )
{
    if( !mySignedIn )
        return error_not_signed_in;
    return RaiseAchievement( myAchievements, identifier, percent ) ? Store() : 0;
}

int CLocalGameService::ResetAchievements()
{
    if( !mySignedIn )
        return error_not_signed_in;
    myAchievements.clear();
    return Store();
}

void CLocalGameService::Serialize( ceng::CXmlFileSys* filesys )
{
    std::vector<CScoreRecord> scores;
    std::vector<CAchievementRecord> achievements;
    if( filesys->IsWriting() )
    {
        for( const auto& score : myScores )
            scores.push_back( CScoreRecord{ score.first, score.second } );
        for( const auto& achievement : myAchievements )
            achievements.push_back( CAchievementRecord{ achievement.first, static_cast<float>( achievement.second ) } );
    }
    ceng::XmlBindContainer( filesys, "Score", scores );
    ceng::XmlBindContainer( filesys, "Achievement", achievements );
    if( filesys->IsWriting() )
        return;
    // Read through the same rules as a report, so a hand-edited file cannot hold what a report
    // could not have stored.
    size_t refused = 0;
    for( const CScoreRecord& score : scores )
        if( !HasRoomFor( myScores, score.category ) )
            ++refused;
        else
            KeepBetterScore( myScores, score.category, score.value );
    for( const CAchievementRecord& achievement : achievements )
        if( !HasRoomFor( myAchievements, achievement.identifier ) )
            ++refused;
        else
            RaiseAchievement( myAchievements, achievement.identifier, achievement.percent );
    if( refused > 0 )
        ceng::CLog::GetSingletonPtr()->Write( "%s The score store %s: %zu entries without a name, with a name "
                                              "longer than %zu bytes or beyond the first %zu of their kind are not "
                                              "kept.\n",
                                              ceng::warning_prefix, ceng::QuotedFileName( store_file ).c_str(), refused,
                                              longest_identifier, most_entries );
}

int CLocalGameService::Store()
{
    std::unique_ptr<ceng::CXmlNode> root( ceng::XmlConvertFrom( *this, root_name ) );
    return myStore.Save( root.get() ) ? 0 : error_not_stored;
}

} // namespace platform
