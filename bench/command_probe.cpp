#include "command_probe.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/cscriptedevents.h"
#include "quillo_full/world/levelbudget.h"
#include "worst_levels.h"

namespace benchsupport {

namespace {

// A pile body's id: two of them and a command's name fit one timer's line.
const size_t id_chars = ( quillo::max_timed_line_chars - 100 ) / 2;
// Files the probe writes into the player's folder.
const char* const picture_file = "probe_many_sprites.xml";
const char* const element_file = "probe_element.xml";
const char* const missing_file = "probe_missing.xml";
// The smallest sprites of the game's data, for the many-sprite picture and the shown elements.
const char* const small_picture = "data/gfx/movie_bar.png";
const char* const small_sprite_file = "data/gfx/cues/level23/vent1_puff.xml";
const char* const pin_file = "data/gfx/pin_02.xml";
// One entry of the many-sprite picture: three elements, each charged ceng::xml_part_bytes.
const std::string picture_entry =
    std::string( "<SpriteEntry><Sprite><ImageFilename>" ) + small_picture + "</ImageFilename></Sprite></SpriteEntry>\n";
// The picture takes half of what a level's files may hold; the level's own pictures the rest.
const size_t picture_entries = quillo::level_budget_bytes / 2 / ( 3 * ceng::xml_part_bytes + picture_entry.size() );
// A step's calls of one command as a level's timers make them: every call of the command is a
// piece of a timer's line, and every line repeats each step (or each period). The start-up
// script runs as the level's play begins and the timers from its second step on, so that what
// the commands cost is not mixed with what queuing them costs.
const unsigned int step_ms = 17;
const unsigned int first_due_ms = 2 * step_ms;

std::string PileId( int i )
{
    char digits[ 8 ];
    std::snprintf( digits, sizeof( digits ), "%05d", i );
    return std::string( id_chars - 5, 'x' ) + digits;
}

std::string ElementId( size_t i )
{
    return "e" + std::to_string( i % quillo::max_level_records );
}

std::string Lower( std::string text )
{
    std::transform( text.begin(), text.end(), text.begin(), []( unsigned char c ) { return char( std::tolower( c ) ); } );
    return text;
}

CHostileUse Use( const char* command, const char* args, EProbeWorld world = EProbeWorld::bare, unsigned int periodMs = 17,
                 const char* undo = "", const char* prelude = "" )
{
    CHostileUse use;
    use.command = command;
    use.args = args;
    use.world = world;
    use.periodMs = periodMs;
    use.undo = undo;
    use.prelude = prelude;
    return use;
}

// The table: each command with the arguments, world and rhythm that make it work the most.
// Files are named every way a level can name one: a large one of the level's, a missing one
// (the same, and a new one each call), a refused one, one of the game's own data and the level
// itself.
std::vector<CHostileUse> Table()
{
    using W = EProbeWorld;
    const unsigned int keep_cycle_ms = 1224; // an element hidden longer than its 1150 ms fade-out
    return {
        Use( "TutorialStart", "" ),
        Use( "CameraLoadAnimation", "{camera}" ),
        Use( "CameraLoadAnimation", "missing_{i}.xml" ),
        Use( "CameraLoadAnimation", "{missing}" ),
        Use( "CameraLoadAnimation", "../refused_{i}.xml" ),
        Use( "CameraLoadAnimation", "data/camera/level50.xml" ),
        Use( "CameraLoadAnimation", "{self}" ),
        Use( "MenuOpen", "" ),
        Use( "OptionsReload", "" ),
        Use( "BackgroundAddElement", "{element_file}, a{i}" ),
        Use( "BackgroundAddElement", "missing_{i}.xml, a{i}" ),
        Use( "BackgroundAddElement", "data/gfx/movie_bar.xml, a{i}" ),
        Use( "BackgroundAddElement", "{self}, a{i}" ),
        Use( "BackgroundHideElement", "{element}", W::shown ),
        Use( "BackgroundHideElement", "{long_id}", W::elements ),
        Use( "BackgroundShowElement", "{element}", W::elements ),
        Use( "BackgroundShowElement", "{element}", W::elements, keep_cycle_ms, "Game::BackgroundHideElement({element})" ),
        Use( "BackgroundShowElement", "{long_id}", W::elements ),
        Use( "MousePushCursor", "cursor_draw_icon", W::bare, step_ms * 2, "Game::MousePopCursor()" ),
        Use( "MousePushCursor", "{long_id}" ),
        Use( "MousePopCursor", "" ),
        Use( "MovieBarsOpen", "" ),
        Use( "MovieBarsOpen", "", W::bare, step_ms * 2, "Game::MovieBarsClose()" ),
        Use( "MovieBarsClose", "", W::bare, step_ms, "", "Game::MovieBarsOpen()" ),
        Use( "PhysicsSetProperty", "{long_id}, linearDamping, 0", W::pile ),
        Use( "PhysicsSetProperty", "{body}, linearVelocity, 1, 1", W::pile ),
        Use( "PhysicsSetCollisionBetween", "{body}, {body2}, 0", W::pile ),
        Use( "PhysicsSetCollisionBetween", "{body}, {long_id}, 1", W::pile ),
        Use( "PhysicsRemoveAllJoints", "{body}", W::pile ),
        Use( "PhysicsRemoveAllJoints", "{long_id}", W::pile ),
        Use( "PhysicsRenameObject", "{body}, {body}", W::pile ),
        Use( "PhysicsAddExplosion", "0, -5, 20, 10", W::pile ),
        Use( "PhysicsExplodeObject", "{body}, 20, 10", W::pile ),
        Use( "PhysicsAddConstantForce", "{body}, 1, 0", W::pile ),
        Use( "ClearEvent", "event_startup" ),
        Use( "ClearEvent", "{long_id}" ),
        Use( "Not", "1" ),
        Use( "Not", "{long_id}" ),
        // A timer's line holds no quotes: the script a timer queues is a plain word.
        Use( "SetTimeout", "w{i}, 17, 17" ),
        Use( "SetTimeout", "w{i}, 0" ),
        Use( "SetTimeAt", "w{i}, 100000, 17" ),
        Use( "SetTimeAt", "w{i}, 0" ),
        Use( "ClearTimed", "" ),
        Use( "Audio::PlayEffect", "missing_{i}.wav" ),
        Use( "Audio::PlayEffect", "{missing}" ),
        Use( "Audio::PlayEffect", "../refused_{i}.wav" ),
        Use( "Audio::PlayEffect", "data/sfx/whoosh.wav" ),
        Use( "Audio::PlayEffect", "data/sfx/quillo_BGM2.m4a" ),
        Use( "Audio::PlayEffect", "{self}" ),
    };
}

// What a command the table lacks is tried with: nothing, every kind of id, file and number.
const char* const generic_args[] = { "",
                                     "{long_id}",
                                     "{body}",
                                     "{element}",
                                     "missing_{i}.xml",
                                     "{missing}",
                                     "data/gfx/movie_bar.xml",
                                     "{picture}",
                                     "{self}",
                                     "0, -5, 20, 10",
                                     "{body}, {body2}, 1" };

// The most wall pins, one on each pile body as WorstPile stands them (28 columns from x -13.5 m,
// rows up from y 4 m), each joining its body as the level starts.
std::string WallPins()
{
    std::string pins = "<WallPins>\n";
    for( size_t i = 0; i < quillo::max_level_records; ++i )
    {
        char position[ 64 ];
        std::snprintf( position, sizeof( position ), "<Position x=\"%.2f\" y=\"%.2f\"/>", -13.5 + double( i % 28 ),
                       4.0 - double( i / 28 ) );
        pins += std::string( "<WallPin gfx_file=\"" ) + pin_file + "\">\n" + position + "\n<Radius>0.2</Radius>\n</WallPin>\n";
    }
    return pins + "</WallPins>";
}

// The most background elements, each of picture, of type.
std::string Elements( const std::string& picture, const char* type )
{
    std::string elements;
    for( size_t i = 0; i < quillo::max_level_records; ++i )
        elements += "<BackgroundElement id=\"" + ElementId( i ) + "\" type=\"" + type + "\">\n<BackgroundFile>" +
                    picture + "</BackgroundFile>\n</BackgroundElement>\n";
    return elements;
}

// The level text of world, with its start-up script.
std::string WorldText( EProbeWorld world, const std::string& startup )
{
    const bool pile = world == EProbeWorld::pile || world == EProbeWorld::full;
    const bool hidden = world == EProbeWorld::elements || world == EProbeWorld::full;
    const std::string elements = hidden ? Elements( picture_file, "hidden" )
                                 : world == EProbeWorld::shown ? Elements( small_sprite_file, "show_always" )
                                                                : std::string();
    std::string text = WorstLevelText( startup, elements, pile ? WorstPile( PileId ) : WorstGround() );
    const std::string noPins = "<WallPins>\n</WallPins>";
    const size_t pins = text.find( noPins );
    if( pile && pins != std::string::npos )
        text.replace( pins, noPins.size(), WallPins() );
    return text;
}

// The timers' lines making calls calls of the line maker's a step: each line holds as many
// calls as a timer's line may, joined by ";".
std::vector<std::string> TimerLines( size_t calls, const std::function<std::string( size_t )>& call )
{
    std::vector<std::string> lines;
    std::string line;
    for( size_t i = 0; i < calls; ++i )
    {
        const std::string piece = call( i );
        if( !line.empty() && line.size() + 1 + piece.size() > quillo::max_timed_line_chars )
        {
            lines.push_back( line );
            line.clear();
        }
        line += ( line.empty() ? "" : ";" ) + piece;
    }
    if( !line.empty() )
        lines.push_back( line );
    return lines;
}

std::string QueueLines( const std::vector<std::string>& lines, unsigned int firstMs, unsigned int periodMs )
{
    std::string startup;
    for( const std::string& line : lines )
        startup += ";SetTimeout(\"" + line + "\", " + std::to_string( firstMs ) + ", " + std::to_string( periodMs ) + ")";
    return startup;
}

} // namespace

std::vector<CHostileUse> HostileUses( const std::string& command )
{
    std::vector<CHostileUse> uses;
    for( const CHostileUse& use : Table() )
        if( Lower( use.command ) == Lower( command ) )
            uses.push_back( use );
    if( uses.empty() )
        for( const char* args : generic_args )
            uses.push_back( Use( command.c_str(), args, EProbeWorld::full ) );
    return uses;
}

std::vector<std::string> LevelCommandNames()
{
    const std::vector<CHostileUse> table = Table();
    std::vector<std::string> names;
    for( const auto& entry : quillo::CLevelConsole::GetSingletonPtr()->GetMap() )
    {
        const auto known = std::find_if( table.begin(), table.end(), [&entry]( const CHostileUse& use ) {
            return Lower( use.command ) == Lower( entry.first );
        } );
        names.push_back( known != table.end() ? known->command : entry.first );
    }
    // The sound task's one line a level may run is the level console's own, not a command.
    names.push_back( "Audio::PlayEffect" );
    return names;
}

std::string ExpandWords( const std::string& text, size_t i )
{
    const std::map<std::string, std::string> words = {
        { "{i}", std::to_string( i ) },
        { "{element}", ElementId( i ) },
        { "{body}", PileId( 0 ) },
        { "{body2}", PileId( 1 ) },
        { "{long_id}", PileId( 99999 ) },
        { "{missing}", missing_file },
        { "{camera}", "worst_camera.xml" },
        { "{picture}", picture_file },
        { "{element_file}", element_file },
        { "{self}", probe_level_file },
    };
    std::string expanded;
    for( size_t at = 0; at < text.size(); )
    {
        const size_t open = text.find( '{', at );
        const size_t close = open == std::string::npos ? std::string::npos : text.find( '}', open );
        if( close == std::string::npos )
        {
            expanded += text.substr( at );
            break;
        }
        const auto word = words.find( text.substr( open, close - open + 1 ) );
        expanded += text.substr( at, open - at ) + ( word != words.end() ? word->second : text.substr( open, close - open + 1 ) );
        at = close + 1;
    }
    return expanded;
}

std::string HostileCall( const CHostileUse& use, size_t i )
{
    const std::string name = use.command.find( "::" ) != std::string::npos ? use.command : "Game::" + use.command;
    return name + "(" + ExpandWords( use.args, i ) + ")";
}

std::string ProbeLevelText( const CHostileUse& use, size_t calls )
{
    std::string startup = use.prelude;
    startup += QueueLines( TimerLines( calls, [&use]( size_t i ) { return HostileCall( use, i ); } ), first_due_ms,
                           use.periodMs );
    if( !use.undo.empty() )
        startup += QueueLines( TimerLines( calls, [&use]( size_t i ) { return ExpandWords( use.undo, i ); } ),
                               first_due_ms + step_ms, use.periodMs );
    if( use.prelude.empty() && !startup.empty() )
        startup.erase( 0, 1 );
    return WorldText( use.world, startup );
}

bool WriteProbeFiles( const std::string& folder )
{
    std::string picture = "<Sprite type=\"sprite_collection\">\n";
    for( size_t i = 0; i < picture_entries; ++i )
        picture += picture_entry;
    picture += "</Sprite>\n";
    const std::string element = std::string( "<BackgroundData type=\"show_always\">\n<BackgroundFile>" ) + picture_file +
                                "</BackgroundFile>\n</BackgroundData>\n";
    bool written = true;
    for( const auto& file : { std::make_pair( picture_file, picture ), std::make_pair( element_file, element ) } )
    {
        std::ofstream out( folder + "/" + file.first, std::ios::binary );
        out << file.second;
        out.close();
        if( !out )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s The probe's file \"%s/%s\" cannot be written\n", ceng::error_prefix,
                                                  folder.c_str(), file.first );
            written = false;
        }
    }
    return written;
}

const char* WorldName( EProbeWorld world )
{
    switch( world )
    {
    case EProbeWorld::bare:
        return "bare";
    case EProbeWorld::pile:
        return "pile";
    case EProbeWorld::elements:
        return "elements";
    case EProbeWorld::shown:
        return "shown";
    case EProbeWorld::full:
        return "full";
    }
    return "";
}

} // namespace benchsupport
