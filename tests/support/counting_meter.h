#ifndef QUILLO_TESTS_SUPPORT_COUNTING_METER_H
#define QUILLO_TESTS_SUPPORT_COUNTING_METER_H

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "ceng/utils/work/workmeter.h"

namespace testsupport {

/// A work meter, open on this thread while it lives, that counts the file-system calls and
/// the animators the engine parts charge it and, once more than it allows of either were
/// charged, refuses every later charge, as a level's spent step does.
class CCountingMeter : public ceng::IWorkMeter
{
public:
    explicit CCountingMeter( size_t allowedFileCalls = std::numeric_limits<size_t>::max(),
                             size_t allowedAnimators = std::numeric_limits<size_t>::max() ) :
        myAllowedFileCalls( allowedFileCalls ), myAllowedAnimators( allowedAnimators ), myScope( this )
    {}

    bool ChargeWork( ceng::EWork work, size_t count ) override
    {
        if( work == ceng::EWork::file_call )
            fileCalls += count;
        if( work == ceng::EWork::animator )
            animators += count;
        refused = refused || fileCalls > myAllowedFileCalls || animators > myAllowedAnimators;
        return !refused;
    }
    std::shared_ptr<size_t> TakeLiveSprite() override { return mySprites; }
    bool AdmitLogLine( const std::string& ) override { return true; }

    size_t fileCalls = 0;
    size_t animators = 0;
    bool refused = false;

private:
    size_t myAllowedFileCalls;
    size_t myAllowedAnimators;
    std::shared_ptr<size_t> mySprites = std::make_shared<size_t>( 0 );
    ceng::CWorkScope myScope;
};

} // namespace testsupport

#endif
