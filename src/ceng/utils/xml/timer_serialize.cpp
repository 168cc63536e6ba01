// CTimer's XML form lives beside the other serialisation code; the timer itself knows
// nothing of XML beyond the cursor's name.
#include "ceng/utils/timer/timer.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

void CTimer::Serialize( CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;

    if( fs->IsWriting() )
    {
        unsigned int time = GetTime();
        XmlBindChild( fs, "time", time );
        if( IsPaused() )
        {
            bool paused = true;
            XmlBindChild( fs, "pause", paused );
        }
        return;
    }

    const bool hasTime = fs->HasChildNamed( "time" );
    unsigned int time = 0;
    if( hasTime )
        XmlConvertTo( fs->FindChildByName( "time" ), time );
    if( fs->HasChildNamed( "pause" ) )
    {
        bool paused = false;
        XmlConvertTo( fs->FindChildByName( "pause" ), paused );
        if( paused )
            Pause();
        else
            Resume();
    }
    // SetTime rebases a running timer with signed arithmetic, so a saved reading ahead of
    // the source's time is kept, and sets the frozen value of a paused one.
    if( hasTime )
        SetTime( time );
}

} // namespace ceng
