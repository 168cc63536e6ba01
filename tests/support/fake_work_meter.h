#ifndef QUILLO_TESTS_SUPPORT_FAKE_WORK_METER_H
#define QUILLO_TESTS_SUPPORT_FAKE_WORK_METER_H

// A work meter for the engine parts' tests, open on this thread while it lives: it lets a set
// number of sprites and animators through (together, as a step's calls take them), lets every
// other kind of work through, notes each kind charged, keeps at most a set number of live
// sprites and admits every log line.

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "ceng/utils/work/workmeter.h"

namespace testsupport {

class CFakeWorkMeter : public ceng::IWorkMeter
{
public:
    static constexpr size_t unbounded = std::numeric_limits<size_t>::max();

    /// allowed sprites and animators in all; at most maxLive live sprites.
    explicit CFakeWorkMeter( size_t allowed = unbounded, size_t maxLive = unbounded ) :
        myAllowed( allowed ), myMaxLive( maxLive ), myScope( this )
    {
    }

    bool ChargeWork( ceng::EWork work, size_t count ) override
    {
        charged[ work ] += count;
        if( work != ceng::EWork::sprite && work != ceng::EWork::animator )
            return true;
        myCharged += count;
        return myCharged <= myAllowed;
    }
    std::shared_ptr<size_t> TakeLiveSprite() override
    {
        if( *live < myMaxLive )
            return live;
        ++liveRefused;
        return nullptr;
    }
    bool AdmitLogLine( const std::string& ) override { return true; }

    /// Units charged of each kind, refused ones too.
    std::map<ceng::EWork, size_t> charged;
    /// The live sprites counted now, and the sprites the bound turned away.
    std::shared_ptr<size_t> live = std::make_shared<size_t>( 0 );
    size_t liveRefused = 0;

private:
    size_t myAllowed;
    size_t myMaxLive;
    size_t myCharged = 0;
    // Last: opened once the rest is set, closed first.
    const ceng::CWorkScope myScope;
};

} // namespace testsupport

#endif
