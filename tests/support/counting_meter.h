#ifndef QUILLO_TESTS_SUPPORT_COUNTING_METER_H
#define QUILLO_TESTS_SUPPORT_COUNTING_METER_H

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "ceng/utils/work/workmeter.h"

namespace testsupport {

/// A work meter, open on this thread while it lives, that counts the file-system calls the
/// engine parts charge it and, once more than allowedFileCalls were charged, refuses every
/// later charge, as a level's spent step does.
class CCountingMeter : public ceng::IWorkMeter
{
public:
    explicit CCountingMeter( size_t allowedFileCalls = std::numeric_limits<size_t>::max() ) :
        myAllowed( allowedFileCalls ), myScope( this )
    {}

    bool ChargeWork( ceng::EWork work, size_t count ) override
    {
        if( work == ceng::EWork::file_call )
            fileCalls += count;
        refused = refused || fileCalls > myAllowed;
        return !refused;
    }
    std::shared_ptr<size_t> TakeLiveSprite() override { return mySprites; }
    bool AdmitLogLine( const std::string& ) override { return true; }

    size_t fileCalls = 0;
    bool refused = false;

private:
    size_t myAllowed;
    std::shared_ptr<size_t> mySprites = std::make_shared<size_t>( 0 );
    ceng::CWorkScope myScope;
};

} // namespace testsupport

#endif
