#ifndef VO_VO_ENGINERUNNER_H
#define VO_VO_ENGINERUNNER_H

#include <string>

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
};

/// The quillo program's engine: the process-wide ceng::Ceng on a start-up script, with the
/// command line's work around each pass: the due records of an events file are pushed into
/// the event queue before it, the frame it presented is counted (and saved) after it, and the
/// run ends after a number of passes or frames.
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
    };

    explicit CEngineRunner( const COptions& options );

    void CreateEngine() override;
    bool SingleLoop() override;
    bool SingleLoopOnlyGfx() override;
    int MsUntilNextPass() override;

    /// Passes made so far.
    long GetPassCount() const { return myPasses; }

private:
    COptions myOptions;
    long myPasses = 0;
    bool myOver = false;
    unsigned int myStartMs;
};

#endif
