/*
 * Builds the process-wide options in layers. The built-in defaults come first, then the defaults
 * file. That file is written from the built-ins when it is absent or leads out of the player's
 * folder. Then comes the player's file, read on every Reload. Saving writes only the player's file
 * and passes the failure kind to the notice. ResetGameplay reloads the options from a cached tree
 * held in memory.
 */
#include "quillo_full/options/cglobaloptions.h"

#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "platform/file_replace.h"

namespace quillo {

const char* const CGlobalOptions::defaults_file = "datadevdefault_gameplayoptions.xml";
const char* const CGlobalOptions::player_file = "datadevgameplayoptions.xml";

namespace {

const char* const gameplay_root = "GameplayOptions";

// Converts the options to a tree under the GameplayOptions root and writes it to the save path,
// with the same byte cap used for reading.
bool WriteGameplay( options::COptionsGameplay& gameplay, const char* fileName )
{
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( gameplay, gameplay_root ) );
    return ceng::XmlWriteFile( tree.get(), ceng::XmlSavePath( fileName ), options_file_max_bytes );
}

} // namespace

CGlobalOptions::CGlobalOptions() :
    debug( new options::COptionsDebug ),
    gameplay( new options::COptionsGameplay ),
    myPlayerFile( player_file, "player's gameplay options", options_file_max_bytes ),
    myNotSaved( options_not_saved_notice )
{
    // An existing defaults file is never overwritten, even when it does not parse: the loader
    // reports it and the built-in defaults stay. A link leading out of the player's folder is
    // taken for no file.
    const ceng::CLogSubject subject( "The gameplay option defaults", defaults_file );
    if( isExistFile( defaults_file, 1 ) &&
        ceng::XmlStaysInPlayerFolder( ceng::XmlSavePath( defaults_file ), subject,
                                      "and the built-in defaults are used and written in its place" ) )
    {
        const std::unique_ptr<ceng::CXmlNode> defaults = ceng::XmlLoadTree( defaults_file, options_file_max_bytes );
        ceng::XmlConvertTo( defaults.get(), *gameplay );
    }
    else
        WriteGameplay( *gameplay, defaults_file );
    // Runs last, so the player's values override both default layers.
    Reload();
}

CGlobalOptions::~CGlobalOptions() = default;

void CGlobalOptions::Reload()
{
    std::unique_ptr<ceng::CXmlNode> tree = myPlayerFile.Load( gameplay_root );
    ceng::CPlayerFile::ReadInto( tree.get(), *gameplay );
    // Set to 1 after every read, whatever the player's file held.
    gameplay->mouseOnlyMenu = 1;
}

bool CGlobalOptions::SaveGamePlayOptions()
{
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( *gameplay, gameplay_root ) );
    platform::EWriteFailure failure = platform::EWriteFailure::none;
    // failure starts as none, and AfterSave is given it whether or not the save succeeded.
    const bool saved = myPlayerFile.Save( tree.get(), &failure );
    myNotSaved.AfterSave( failure );
    return saved;
}

void CGlobalOptions::ResetGameplay()
{
    // With no cached tree, the call changes nothing.
    if( myCachedOptions.Get() != nullptr )
        ceng::XmlLoadFromMemory( *gameplay, myCachedOptions.Get(), gameplay_root );
}

} // namespace quillo
