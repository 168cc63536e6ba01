#ifndef CENG_CENG_H
#define CENG_CENG_H

#include <string>

namespace ceng {

class CKernel;

/// The one object through which a host starts and drives the engine. Constructing it brings
/// up the kernel and the application console and runs the start-up script silently; the host
/// then calls SingleLoop() once per engine pass. The host keeps it for the life of the
/// process; it owns nothing.
class Ceng
{
public:
    /// Runs the start-up script: "autoexec.txt", or argv[ 1 ] when argc is 2 or more (further
    /// arguments are not used). argv may be null when argc is 0. The script is looked up as a
    /// bundle resource; one that does not open runs nothing and reports nothing, so the kernel
    /// has no task and the first SingleLoop() returns false.
    Ceng( int argc, char** argv );

    /// One engine pass. True while tasks remain; false is final.
    bool SingleLoop();
    /// A pass that updates only the task named "Gfx". True while tasks remain.
    bool SingleLoopOnlyGfx();
    /// Ms the host may wait before the next pass (the next frame or timed work); see
    /// CKernel::GetMsUntilNextPass.
    int GetMsUntilNextPass() const;

private:
    CKernel* myKernel;
    std::string myScript;
};

} // namespace ceng

#endif
