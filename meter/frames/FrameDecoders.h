#pragma once

// The decoders the frame timer hands a checked frame to, by its frame code. Each reads the frame
// from the receiver's FAnalySL and may throw: the timer's failure guard catches it.
class FrameDecoders {
public:
    virtual ~FrameDecoders() = default;
    virtual void AnalyseLiveFrame() = 0;
    virtual void AnalyseRecallFrame() = 0;
    virtual void AnalyseReplyFrame() = 0;
};
