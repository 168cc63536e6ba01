#include "quillo_full/world/clevelwork.h"

#include <algorithm>

#include "ceng/utils/logger/logger.h"
#include "quillo_full/world/clevelconsole.h"

namespace quillo {

namespace {

size_t CallsFor( ceng::EWork work, size_t count )
{
    switch( work )
    {
    case ceng::EWork::sprite:
        return count * calls_per_sprite;
    case ceng::EWork::animator:
        return count * calls_per_animator;
    case ceng::EWork::file_call:
        return count * calls_per_file_call;
    case ceng::EWork::parse_bytes:
        return count / parse_bytes_per_call;
    case ceng::EWork::log_line:
        return count * calls_per_log_line;
    case ceng::EWork::own_line:
        return 1 + count / line_chars_per_call;
    }
    return count;
}

} // namespace

void CLevelWork::StartLevel()
{
    TellRepeats();
    myOwner = "Level";
    // Sprites of the last level still alive count on their own counter, not this level's.
    myLiveSprites = std::make_shared<size_t>( 0 );
    myKept = 0;
    mySpriteBoundSaid = false;
    myDrawnArea = std::make_shared<ceng::CDrawnArea>( max_level_drawn_px, myOwner );
}

void CLevelWork::SetOwner( const ceng::CLogSubject& owner )
{
    myOwner = owner;
    myDrawnArea->SetOwner( owner );
}

void CLevelWork::Warn( const std::string& what ) const
{
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: %s.\n", ceng::warning_prefix, myOwner.Text().c_str(), what.c_str() );
}

void CLevelWork::TellRepeats()
{
    // Taken out first: the summary lines are the game's, written outside the level's meter.
    const std::unordered_map<std::string, size_t> lines = std::move( myLogLines );
    const std::vector<std::string> repeated = std::move( myRepeatedInOrder );
    const size_t leftOut = myLinesLeftOut;
    myLogLines.clear();
    myRepeatedInOrder.clear();
    myLinesLeftOut = 0;
    const ceng::CWorkScope game( nullptr );
    ceng::CLog* log = ceng::CLog::GetSingletonPtr();
    for( const std::string& line : repeated )
        log->Write( "%s (and %zu more like this)\n", line.substr( 0, line.size() - 1 ).c_str(), lines.at( line ) );
    if( leftOut > 0 )
        log->Write( "%s %s: %zu more lines of its were not written (%zu different lines at most a level).\n",
                    ceng::warning_prefix, myOwner.Text().c_str(), leftOut, max_level_log_lines );
}

bool CLevelWork::ChargeWork( ceng::EWork work, size_t count )
{
    // A line the level's objects run between its lines (a sound frame's) costs the step its
    // lines do; the rest is charged only inside a line.
    CLevelConsole* console = CLevelConsole::GetSingletonPtr();
    return work == ceng::EWork::own_line ? console->ChargeStepCalls( CallsFor( work, count ) )
                                          : console->ChargeCalls( CallsFor( work, count ) );
}

bool CLevelWork::HasRefused() const
{
    const CLevelConsole* console = CLevelConsole::GetSingletonPtr();
    return console->IsRunningLine() && console->HasStopped();
}

std::shared_ptr<size_t> CLevelWork::TakeLiveSprite()
{
    if( myMakingKept && myKept > myKeptForLater )
    {
        --myKept;
        return myLiveSprites;
    }
    if( *myLiveSprites + myKept < max_level_sprites )
        return myLiveSprites;
    if( !mySpriteBoundSaid )
        ceng::CLog::GetSingletonPtr()->Write( "%s %s: it keeps %zu sprites alive, the most a level may; later sprites "
                                              "are not made.\n",
                                              ceng::warning_prefix, myOwner.Text().c_str(), max_level_sprites );
    mySpriteBoundSaid = true;
    return nullptr;
}

CLevelWork::CKeptSprites::CKeptSprites( size_t things )
{
    CLevelWork& work = *GetSingletonPtr();
    const size_t free = max_level_sprites - std::min( *work.myLiveSprites, max_level_sprites );
    work.myKept = std::min( things, free );
    myLeft = things;
}

CLevelWork::CKeptSprites::~CKeptSprites()
{
    GetSingletonPtr()->myKept = 0;
}

CLevelWork::CKeptSprites::CMaking::CMaking( CKeptSprites& kept )
{
    CLevelWork& work = *GetSingletonPtr();
    kept.myLeft -= std::min<size_t>( kept.myLeft, 1 );
    work.myKeptForLater = kept.myLeft;
    work.myMakingKept = true;
}

CLevelWork::CKeptSprites::CMaking::~CMaking()
{
    GetSingletonPtr()->myMakingKept = false;
}

bool CLevelWork::AdmitLogLine( const std::string& line )
{
    // What the load says is bounded by the load, and folded by it.
    if( !CLevelConsole::GetSingletonPtr()->IsRunningLine() )
        return true;
    const auto known = myLogLines.find( line );
    if( known != myLogLines.end() )
    {
        if( known->second++ == 0 )
            myRepeatedInOrder.push_back( line );
        return false;
    }
    if( myLogLines.size() >= max_level_log_lines )
    {
        ++myLinesLeftOut;
        return false;
    }
    myLogLines.emplace( line, 0 );
    // Written even when it spends the step's last calls: it may be the line that tells why.
    ChargeWork( ceng::EWork::log_line, 1 );
    return true;
}

} // namespace quillo
