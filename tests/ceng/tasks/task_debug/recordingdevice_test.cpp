/*
 * Checks how InputRecordingPath maps a name into the player's folder, which comes from the
 * QUILLO_DOCUMENTS setting of the fixture. Slashes are dropped from names. Empty, absolute or
 * ".."-climbing names give an empty path and a warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/tasks/task_debug/recordingdevice.h"
#include "recording_fixture.h"
#include "support/log_capture.h"

namespace {

using RecordingPath = testsupport::CRecordingTest;

TEST_F( RecordingPath, NamesStayInThePlayersFolder )
{
    const std::string folder = myDocuments.Path().string() + "/";
    struct Case { const char* name; std::string path; const char* why; };
    const Case cases[] = {
        { "drag.txt", folder + "drag.txt", "a plain name" },
        { "rec/drag.txt", folder + "recdrag.txt", "components run together, as for every saved file" },
        { "rec..txt", folder + "rec..txt", "dots inside a name are no parent folder" },
        { "", "", "no name" },
        { "/etc/passwd", "", "an absolute path" },
        { "../drag.txt", "", "a parent folder" },
        { "rec/../../drag.txt", "", "a parent folder inside" },
        { "rec/..", "", "a parent folder at the end" },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( ceng::InputRecordingPath( c.name ), c.path ) << c.why;
        // An accepted name must log no warning, and each refused one must log one.
        EXPECT_EQ( log.Contains( "[WARNING]" ), c.path.empty() ) << c.why;
    }
}

} // namespace
