#ifndef VO_ACHIEVEMENTNOTICEVIEW_H
#define VO_ACHIEVEMENTNOTICEVIEW_H

#include <deque>
#include <string>

/// The strip that shows notice messages one after another, an achievement's (drawn with the
/// achievement star) or a plain one: it slides in from beyond the top edge of the screen,
/// shows each queued message for about 3 s with a cross-fade between messages, and slides out
/// once the queue is empty. Its animations run on the shell's clock (seconds, given to every
/// call). Main thread only.
class AchievementNoticeView
{
public:
    /// How far the strip slides, in points.
    static constexpr float slide_distance = 60.0f;
    /// Animation timing, in seconds.
    static constexpr double slide_in_delay = 0.2;
    static constexpr double slide_in_duration = 0.5;
    static constexpr double show_delay = 3.0;
    static constexpr double step_duration = 1.0;
    /// The label's text before the first message.
    static const char* const initial_label;

    /// Where the notice cycle stands.
    enum class EStep { hidden, sliding_in, showing, fading_label_out, fading_label_in, sliding_out };

    AchievementNoticeView();

    /// One queued message: its text and whether it is an achievement's.
    struct CMessage
    {
        std::string text;
        bool achievement = true;
    };

    /// Looks text up in the bundle's localized strings (a text without an entry is used as it
    /// is), queues it and shows the queue (displayMessage).
    void addMessage( const std::string& text, double now, bool achievement = true );
    /// When the queue is not empty: shows its first message on the label and, if the strip is
    /// hidden, shows it and starts sliding it in. While the strip is out nothing more happens.
    void displayMessage( double now );
    /// Runs the animations up to now, starting each step as the one before ends.
    void Update( double now );

    EStep GetStep() const { return myStep; }
    bool IsHidden() const { return myHidden; }
    /// How far the strip has slid in: 0 (out of sight) to slide_distance.
    float GetSlide() const { return mySlide; }
    /// The label's opacity, 0 to 1.
    float GetLabelAlpha() const { return myLabelAlpha; }
    const std::string& GetLabel() const { return myLabel; }
    /// Whether the label's message is an achievement's (true before the first message).
    bool IsLabelAchievement() const { return myLabelAchievement; }
    /// Messages waiting; the first is the one on show or next to show.
    const std::deque<CMessage>& GetMessages() const { return myMessages; }
    /// Number of times the strip has started sliding in, and out.
    int GetSlideInCount() const { return mySlideIns; }
    int GetSlideOutCount() const { return mySlideOuts; }

private:
    // Starts step at now: its animation begins after delay and lasts duration.
    void Start( EStep step, double now, double delay, double duration );
    // The strip is in and shows its first message: drop it from the queue, wait to go on.
    void DidAppearNotice( double now );
    // Decides, once the wait is over, whether the strip leaves or the next message comes.
    void Continue( double now );

    // Puts the first queued message on the label.
    void LabelFirst();

    std::deque<CMessage> myMessages;
    std::string myLabel;
    bool myLabelAchievement = true;
    EStep myStep = EStep::hidden;
    bool myHidden = true;
    double myStart = 0;
    double myDuration = 0;
    float mySlide = 0;
    float myLabelAlpha = 1;
    int mySlideIns = 0;
    int mySlideOuts = 0;
};

#endif
