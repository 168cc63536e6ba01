#ifndef QUILLO_TESTS_CENG_TASKS_TASK_DEBUG_RECORDING_FIXTURE_H
#define QUILLO_TESTS_CENG_TASKS_TASK_DEBUG_RECORDING_FIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace testsupport {

/// A fresh player's folder and a fake global clock at 1000 ms for tests of input recordings.
class CRecordingTest : public ::testing::Test
{
protected:
    CRecordingTest() : myDocumentsEnv( "QUILLO_DOCUMENTS", myDocuments.Path().c_str() ), myClock( 1000 ) {}

    /// The text of a file in the player's folder ("" when missing).
    std::string ReadDocument( const std::string& name ) const
    {
        std::ifstream in( myDocuments.Path() / name, std::ios::binary );
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Writes a file into the player's folder.
    void WriteDocument( const std::string& name, const std::string& text ) const { myDocuments.Write( name, text ); }

    CTempFolder myDocuments;
    CScopedEnv myDocumentsEnv;
    CFakeClock myClock;
};

} // namespace testsupport

#endif
