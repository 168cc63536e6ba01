#ifndef VO_VO_FRAMECAPTURE_H
#define VO_VO_FRAMECAPTURE_H

#include <string>

namespace platform {
class CGLLayer;
}

/// Saves the frames a GL layer presents as PNG files, for reviewers and tests: after each
/// engine pass the host asks it to look for a new frame. Files are named "frame_0001.png" by
/// the frame's number (counted from the capture's start), are opaque as the view shows them,
/// and carry the engine pass that drew them in their "Comment" text ("pass 17"). Called by
/// whichever thread runs the engine pass, one at a time.
class VoFrameCapture
{
public:
    /// Watches layer (not owned; it must outlive the capture) and saves every every-th frame
    /// (1: each one) into folder, asking the layer to read back those frames only; an empty
    /// folder saves nothing, only counts frames and leaves the read-back alone.
    VoFrameCapture( platform::CGLLayer& layer, const std::string& folder, long every );

    /// Makes the folder when it is missing. False, with an "[ERROR]" line in the log, when it
    /// cannot be made.
    bool Prepare() const;
    /// Counts the frame presented since the last call, if any, and saves it when its number
    /// is a multiple of every. A frame that cannot be written is reported in the log by the
    /// PNG writer and leaves no file (nor a part of one) of its name. Returns the number of
    /// frames presented since the capture began.
    long AfterPass( long pass );
    /// The number of frame files written so far (every every-th frame that could be saved).
    long GetFramesSaved() const { return mySaved; }
    /// Tells the player on standard output what the capture wrote, "3 frames captured into
    /// DIR", the same for every kind of run, and logs an error naming the frames that could
    /// not be written. Returns false when some could not; true without a folder.
    bool PrintSummary() const;

private:
    platform::CGLLayer& myLayer;
    std::string myFolder;
    long myEvery;
    int myPresentsBefore;
    long myFrames;
    long mySaved;
    long myNotSaved;
};

#endif
