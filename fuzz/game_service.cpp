// The leaderboard store ("gameservice.xml") read as the service starts, then a score and an
// achievement reported, which write it again.
#include "fuzz_support.h"
#include "vo/services/local_game_service.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( std::string( "documents/" ) + platform::CLocalGameService::store_file, data, size );
    ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    platform::CLocalGameService* service = platform::CLocalGameService::GetSingletonPtr();
    int best = 0;
    service->GetBestScore( "board", best );
    service->SignIn();
    service->ReportScore( "board", 90 );
    service->SubmitAchievement( "achievement", 50.0 );
    ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
}
