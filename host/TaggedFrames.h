#pragma once
// The frames a player feels as a stutter, kept by kind: the frame where a spin starts (the press taken, the bet
// charged), the frame where a spin ends (the result shown, the end-of-spin notification posted) and the frame
// where a level-up shows. Each keeps the processor time of every such frame (the host's measure of a frame, the
// input handled before it included), so that a session's count, longest and 99th percentile can be printed,
// and every frame written out for a percentile over many sessions (scripts/tagged_frames.py). Only the
// longest frame of each kind keeps its cause: naming one walks the scene.

#include <string>
#include <vector>

namespace host {

class TaggedFrames {
public:
    enum Kind { kSpinStart, kSpinEnd, kLevelUp, kKindCount };
    // The goal for these frames; the summary counts the frames past it.
    static constexpr double kLimitUs = 500.0;

    static const char* name(Kind kind);

    // decoded: the pictures the texture cache decoded in the frame, on the game thread (none a preload reached).
    void add(Kind kind, double us, unsigned long long frame, int decoded = 0);
    // True when a frame of that length would be the longest of its kind so far: its cause is then wanted.
    bool wouldBeLongest(Kind kind, double us) const;
    void setLongestCause(Kind kind, std::string cause) { _kinds[kind].longestCause = std::move(cause); }

    int count(Kind kind) const { return static_cast<int>(_kinds[kind].frames.size()); }
    double longestUs(Kind kind) const;
    // The nearest-rank 99th percentile: the smallest time that at least 99 % of the frames do not exceed.
    double p99Us(Kind kind) const;
    int overLimit(Kind kind) const;
    int picturesDecoded(Kind kind) const { return _kinds[kind].decoded; }

    // "spin-start-frames=N spin-start-max-us=.. spin-start-p99-us=.. spin-start-over-500us=N
    // spin-start-pictures-decoded=N ..." for the three kinds, then "spin-start-cause=\"...\" ..." (a kind without
    // frames has "-").
    std::string summaryFields() const;
    // One line a frame, "KIND US FRAME"; false when the file cannot be written.
    bool write(const std::string& path) const;

private:
    struct Frame {
        double us;
        unsigned long long frame;
    };
    struct Frames {
        std::vector<Frame> frames;
        double longestUs = 0.0;
        int decoded = 0;
        std::string longestCause = "-";
    };
    Frames _kinds[kKindCount];
};

}  // namespace host
