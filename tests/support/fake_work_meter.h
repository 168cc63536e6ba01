#ifndef QUILLO_TESTS_SUPPORT_FAKE_WORK_METER_H
#define QUILLO_TESTS_SUPPORT_FAKE_WORK_METER_H

// A work meter for the engine parts' tests, open on this thread while it lives: it notes each
// kind of work charged and lets a set number of units of the kinds it limits through (together,
// as a step's calls take them); past that, that charge and every later one is refused, as a
// level's spent step does. It keeps at most a set number of live sprites and admits every log
// line.

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ceng/utils/work/workmeter.h"

namespace testsupport {

class CFakeWorkMeter : public ceng::IWorkMeter
{
public:
    static constexpr size_t unbounded = std::numeric_limits<size_t>::max();

    /// allowed units of the limited kinds in all (by default sprites and animators); at most
    /// maxLive live sprites.
    explicit CFakeWorkMeter( size_t allowed = unbounded, size_t maxLive = unbounded,
                             std::initializer_list<ceng::EWork> limited = { ceng::EWork::sprite,
                                                                            ceng::EWork::animator } ) :
        myAllowed( allowed ), myMaxLive( maxLive ), myLimited( limited ), myScope( this )
    {
    }

    bool ChargeWork( ceng::EWork work, size_t count ) override
    {
        charged[ work ] += count;
        if( myLimited.count( work ) != 0 )
        {
            myCharged += count;
            refused = refused || myCharged > myAllowed;
        }
        return !refused;
    }
    bool HasRefused() const override { return refused; }
    std::shared_ptr<size_t> TakeLiveSprite() override
    {
        if( *live < myMaxLive )
            return live;
        ++liveRefused;
        return nullptr;
    }
    bool AdmitLogLine( const std::string& ) override { return true; }
    std::shared_ptr<ceng::CDrawnArea> GetDrawnArea() override { return area; }

    /// The drawn area the sprites made under the meter hold; none unless a test sets one.
    std::shared_ptr<ceng::CDrawnArea> area;

    /// Units charged of each kind, refused ones too.
    std::map<ceng::EWork, size_t> charged;
    /// Whether a charge has been refused (every later one is).
    bool refused = false;
    /// The live sprites counted now, and the sprites the bound turned away.
    std::shared_ptr<size_t> live = std::make_shared<size_t>( 0 );
    size_t liveRefused = 0;

private:
    size_t myAllowed;
    size_t myMaxLive;
    std::set<ceng::EWork> myLimited;
    size_t myCharged = 0;
    // Last: opened once the rest is set, closed first.
    const ceng::CWorkScope myScope;
};

} // namespace testsupport

#endif
