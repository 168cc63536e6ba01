#ifndef VO_VO_ENGINERUNNER_H
#define VO_VO_ENGINERUNNER_H

#include <string>

#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/globaltimer.h"

namespace platform {
class CInputScript;
}
class VoFrameCapture;

/// The engine as the game view drives it: made once, then run pass by pass by one thread at a
/// time (the main thread or the engine thread).
class IEngineRunner
{
public:
    virtual ~IEngineRunner() = default;
    /// Builds the engine once per process, running its start-up script; later calls do nothing.
    virtual void CreateEngine() = 0;
    /// One engine pass. False when the run is over: the kernel holds no task, or a limit of
    /// the run was reached (no pass is made then).
    virtual bool SingleLoop() = 0;
    /// A pass that updates only the graphics task. False when the run is over.
    virtual bool SingleLoopOnlyGfx() = 0;
    /// Ms to wait before the next pass: until the next frame or timed work is due, at most
    /// one frame; 0 when a pass is due now.
    virtual int MsUntilNextPass() = 0;
    /// Whether the engine runs on the game's own time (a stepped clock that moves only with
    /// the passes): the main loop then makes every pass itself and times its own work on the
    /// engine's clock (EAGLView::StepGame).
    virtual bool IsOnGameTime() const { return false; }
};

/// The quillo program's engine: the process-wide ceng::Ceng on a start-up script, with the
/// command line's work around each pass: the due records of an events file are pushed into
/// the event queue before it, the frame it presented is counted (and saved) after it, and the
/// run ends after a number of passes or frames. On a stepped clock the engine's clock moves
/// one gameplay step (vo_stage_frame_ms) before each pass and stands still in between, and
/// no pass waits: pass N is the same moment of the game on any machine, however fast.
class CEngineRunner : public IEngineRunner
{
public:
    /// What the command line asks of the passes.
    struct COptions
    {
        /// The start-up script, as the engine reads its program arguments.
        std::string program = "quillo";
        std::string script = "autoexec.txt";
        /// Passes, and presented frames, after which the run ends; negative for no limit.
        long passes = -1;
        long frames = -1;
        /// Timed input records (null: none) and the frame capture (null: none); not owned.
        platform::CInputScript* events = nullptr;
        VoFrameCapture* capture = nullptr;
        /// Runs the engine on a stepped clock instead of the wall clock (headless replays of
        /// an events file, whose records are timed in passes or ms of the game).
        bool steppedClock = false;
    };

    /// With a stepped clock, the engine's global clock reads it from here on.
    explicit CEngineRunner( const COptions& options );
    /// Gives the global clock back the time source it had before.
    ~CEngineRunner() override;
    CEngineRunner( const CEngineRunner& ) = delete;
    CEngineRunner& operator=( const CEngineRunner& ) = delete;

    void CreateEngine() override;
    bool SingleLoop() override;
    bool SingleLoopOnlyGfx() override;
    int MsUntilNextPass() override;
    bool IsOnGameTime() const override { return mySteppedClock != nullptr; }
    /// Where the game's own time stands, in seconds (IsOnGameTime); 0 on the wall clock.
    double GameSeconds() const;

    /// Passes made so far.
    long GetPassCount() const { return myPasses; }

private:
    class CSteppedClock;

    /// Ms of the run so far, as the events file's "<N>ms" records count them.
    unsigned int ElapsedMs() const;

    COptions myOptions;
    long myPasses = 0;
    bool myOver = false;
    unsigned int myStartMs;
    /// The stepped clock (null on the wall clock) and the source it replaced.
    CSteppedClock* mySteppedClock = nullptr;
    ceng::CSmartPtr<ceng::IGlobalTimerImpl> myPreviousClock;
};

#endif
