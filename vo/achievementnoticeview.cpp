#include "vo/achievementnoticeview.h"

#include <algorithm>

#include "mq/mq_paths.h"

const char* const AchievementNoticeView::initial_label = "Someting message.";

AchievementNoticeView::AchievementNoticeView() : myLabel( initial_label ) {}

void AchievementNoticeView::addMessage( const std::string& text, double now, bool achievement )
{
    myMessages.push_back( CMessage{ getLocalizedString( text ), achievement } );
    displayMessage( now );
}

void AchievementNoticeView::LabelFirst()
{
    myLabel = myMessages.front().text;
    myLabelAchievement = myMessages.front().achievement;
}

void AchievementNoticeView::displayMessage( double now )
{
    if( myMessages.empty() )
        return;
    LabelFirst();
    if( !myHidden )
        return;
    myHidden = false;
    myLabelAlpha = 1;
    mySlide = 0;
    ++mySlideIns;
    Start( EStep::sliding_in, now, slide_in_delay, slide_in_duration );
}

void AchievementNoticeView::Start( EStep step, double now, double delay, double duration )
{
    myStep = step;
    myStart = now + delay;
    myDuration = duration;
}

void AchievementNoticeView::DidAppearNotice( double now )
{
    if( !myMessages.empty() )
        myMessages.pop_front();
    // The choice between leaving and the next message waits for the end of the wait, so a
    // message that arrives meanwhile is shown in full instead of leaving with the strip.
    Start( EStep::showing, now, show_delay, 0 );
}

void AchievementNoticeView::Continue( double now )
{
    if( myMessages.empty() )
    {
        ++mySlideOuts;
        Start( EStep::sliding_out, now, 0, step_duration );
    }
    else
    {
        Start( EStep::fading_label_out, now, 0, step_duration );
    }
}

void AchievementNoticeView::Update( double now )
{
    // Each finished step starts the next at the moment it ended, so a late call catches up.
    while( myStep != EStep::hidden )
    {
        const double end = myStart + myDuration;
        const float progress = myDuration > 0 ? static_cast<float>( std::clamp( ( now - myStart ) / myDuration, 0.0, 1.0 ) )
                                              : ( now >= end ? 1.0f : 0.0f );
        switch( myStep )
        {
        case EStep::sliding_in: mySlide = slide_distance * progress; break;
        case EStep::sliding_out: mySlide = slide_distance * ( 1.0f - progress ); break;
        case EStep::fading_label_out: myLabelAlpha = 1.0f - progress; break;
        case EStep::fading_label_in: myLabelAlpha = progress; break;
        default: break;
        }
        if( now < end )
            return;
        switch( myStep )
        {
        case EStep::sliding_in: DidAppearNotice( end ); break;
        case EStep::showing: Continue( end ); break;
        case EStep::fading_label_out:
            // The next message comes in as the last one went.
            if( !myMessages.empty() )
                LabelFirst();
            Start( EStep::fading_label_in, end, 0, step_duration );
            break;
        case EStep::fading_label_in: DidAppearNotice( end ); break;
        case EStep::sliding_out:
            myHidden = true;
            myStep = EStep::hidden;
            // A message that came while the strip left starts a new cycle.
            displayMessage( end );
            break;
        default: break;
        }
    }
}
