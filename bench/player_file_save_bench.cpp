// A score store as large as play makes it, saved through its player file: 1,000 boards and
// 1,000 achievements, each named in 200 bytes of quotes, tabs, accents and ampersands (about
// 1.3 MB once escaped). "save" is the whole save (the text made from the tree, its read-back
// check and the atomic write into a temporary player's folder), "check" the read-back check
// alone. The counters give the bytes written and the minor page faults an iteration takes
// (memory the allocator got back from the system and touched again).
// Run build-bench/bench/quillo_player_file_save_bench.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/xml/cplayerfile.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "support/temp_folder.h"

namespace {

const int most_records = 1000;
const size_t name_bytes = 200;
const size_t store_max_bytes = size_t( 4 ) << 20;

// The index's digits, then a pattern that escapes long, up to name_bytes bytes.
std::string NameOf( int index )
{
    const std::string pattern = "\"\t\xc3\xa9&<";
    std::string name = std::to_string( index );
    while( name.size() < name_bytes )
        name += pattern[ name.size() % pattern.size() ];
    return name;
}

void AddRecord( ceng::CXmlNode& root, const char* element, const char* key, const std::string& name,
                const char* valueKey, const std::string& value )
{
    ceng::CXmlNode* record = new ceng::CXmlNode;
    record->SetName( element );
    record->AddAttribute( key, ceng::CAnyContainer( name ) );
    record->AddAttribute( valueKey, ceng::CAnyContainer( value ) );
    root.AddChild( record );
}

std::unique_ptr<ceng::CXmlNode> FullStore()
{
    std::unique_ptr<ceng::CXmlNode> root( new ceng::CXmlNode );
    root->SetName( "GameService" );
    for( int i = 0; i < most_records; ++i )
        AddRecord( *root, "Score", "category", NameOf( i ), "value", std::to_string( 100000 + i ) );
    for( int i = 0; i < most_records; ++i )
        AddRecord( *root, "Achievement", "identifier", NameOf( i ), "percent", "100" );
    return root;
}

long MinorFaults()
{
    rusage usage{};
    getrusage( RUSAGE_SELF, &usage );
    return usage.ru_minflt;
}

void BM_ScoreStore( benchmark::State& state, bool wholeSave )
{
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    const std::unique_ptr<ceng::CXmlNode> store = FullStore();
    const std::string text = ceng::XmlWriteText( store.get() );
    ceng::CPlayerFile file( "gameservice.xml", "score store", store_max_bytes );
    const long faultsBefore = MinorFaults();
    for( auto _ : state )
    {
        if( wholeSave )
        {
            if( !file.Save( store.get() ) )
                state.SkipWithError( "the store was not saved" );
        }
        else
            benchmark::DoNotOptimize( ceng::XmlReadBackProblem( text, store_max_bytes ) );
    }
    state.counters[ "bytes" ] = static_cast<double>( text.size() );
    state.counters[ "minor_faults" ] = benchmark::Counter( static_cast<double>( MinorFaults() - faultsBefore ),
                                                           benchmark::Counter::kAvgIterations );
}

BENCHMARK_CAPTURE( BM_ScoreStore, save, true )->Unit( benchmark::kMillisecond );
BENCHMARK_CAPTURE( BM_ScoreStore, check, false )->Unit( benchmark::kMillisecond );

} // namespace

BENCHMARK_MAIN();
