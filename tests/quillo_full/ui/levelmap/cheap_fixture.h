#ifndef QUILLO_TESTS_QUILLO_FULL_LEVELMAP_CHEAP_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVELMAP_CHEAP_FIXTURE_H

// A cheap UI over test sprites whose buttons' signals are logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillo_full/ui/levelmap/ccheapui.h"
#include "quillo_full/ui/levelmap/sprite_fixture.h"

namespace testsupport {

typedef std::vector<std::string> Names;

// Records what the buttons' signals carry.
class CSignalLog
{
public:
    void Click( int id ) { events.push_back( "click " + std::to_string( id ) ); }
    void Over( int id ) { events.push_back( "over " + std::to_string( id ) ); }
    void Out( int id ) { events.push_back( "out " + std::to_string( id ) ); }

    void Listen( quillo::CCheapWidget* widget )
    {
        widget->myClickSignal.Connect( new ceng::CSlot( this, &CSignalLog::Click ) );
        widget->myOverSignal.Connect( new ceng::CSlot( this, &CSignalLog::Over ) );
        widget->myOutSignal.Connect( new ceng::CSlot( this, &CSignalLog::Out ) );
    }

    Names events;
    ceng::CMyIncomingSignals myIncomingSignals;
};

class CCheapUiBed : public ::testing::Test
{
protected:
    CSpriteBed bed;
    CSignalLog log;
    quillo::CCheapUi ui;

    /// A button of w x h at (x, y) with the id, its signals logged.
    quillo::CCheapWidget* Button( int x, int y, int w, int h, int id )
    {
        quillo::CCheapWidget* widget = ui.CreateNewWidget( bed.Sprite( x, y, w, h ) );
        widget->SetId( id );
        log.Listen( widget );
        return widget;
    }
};

} // namespace testsupport

#endif
