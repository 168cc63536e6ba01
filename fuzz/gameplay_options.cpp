// The player's gameplay options ("GameplayOptions") read as the game starts, reloaded, then
// saved again.
#include "fuzz_support.h"
#include "quillo_full/options/cglobaloptions.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( std::string( "documents/" ) + quillo::CGlobalOptions::player_file, data, size );
    // Made anew: an option this input leaves out must not keep an earlier input's value.
    ceng::CSingletonPtr<quillo::CGlobalOptions>::Delete();
    quillo::CGlobalOptions* options = quillo::CGlobalOptions::GetSingletonPtr();
    options->Reload();
    options->SaveGamePlayOptions();
}
