/*
 * Sorts frame times into one bucket per kind and turns them into a summary line or a text file.
 * The maximum and the decode total are kept up to date as frames arrive, while the percentile and
 * the over-limit count are worked out from the stored frames on each request. A caller that wants
 * to record a cause has to ask wouldBeLongest before add, because add raises the maximum the
 * question compares with.
 */
#include "TaggedFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {

const char* TaggedFrames::name(Kind kind) {
    switch (kind) {
        case kSpinStart:
            return "spin-start";
        case kSpinEnd:
            return "spin-end";
        case kLevelUp:
            return "level-up";
        default:
            return "?";
    }
}

void TaggedFrames::add(Kind kind, double us, unsigned long long frame, int decoded) {
    Frames& frames = _kinds[kind];
    frames.frames.push_back({us, frame});
    frames.longestUs = std::max(frames.longestUs, us);
    frames.decoded += decoded;
}

// A tie is not longer, so the earlier of two equal frames keeps its cause. The empty check lets a
// first frame of 0 us count.
bool TaggedFrames::wouldBeLongest(Kind kind, double us) const {
    return _kinds[kind].frames.empty() || us > _kinds[kind].longestUs;
}

double TaggedFrames::longestUs(Kind kind) const {
    return _kinds[kind].longestUs;
}

double TaggedFrames::p99Us(Kind kind) const {
    const std::vector<Frame>& frames = _kinds[kind].frames;
    if (frames.empty()) return 0.0;
    std::vector<double> times;
    times.reserve(frames.size());
    for (const Frame& frame : frames) times.push_back(frame.us);
    // The rank counts from 1: 150 frames give ceil(148.5) = 149, so index 148. Below 100 frames
    // the rank equals the count and the result is simply the longest frame.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(times.size())));
    const size_t index = std::max<size_t>(rank, 1) - 1;
    // nth_element reorders what it works on, hence the copy: write needs the frames in the order
    // they came.
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(index), times.end());
    return times[index];
}

int TaggedFrames::overLimit(Kind kind) const {
    const std::vector<Frame>& frames = _kinds[kind].frames;
    return static_cast<int>(
        std::count_if(frames.begin(), frames.end(), [](const Frame& frame) { return frame.us > kLimitUs; }));
}

std::string TaggedFrames::summaryFields() const {
    std::string text;
    char field[224];
    for (int i = 0; i < kKindCount; ++i) {
        const Kind kind = static_cast<Kind>(i);
        std::snprintf(field, sizeof field,
                      "%s%s-frames=%d %s-max-us=%.0f %s-p99-us=%.0f %s-over-%.0fus=%d %s-pictures-decoded=%d",
                      text.empty() ? "" : " ", name(kind), count(kind), name(kind), longestUs(kind), name(kind),
                      p99Us(kind), name(kind), kLimitUs, overLimit(kind), name(kind), picturesDecoded(kind));
        text += field;
    }
    // The causes are free text of any length, so they are appended directly and not through the
    // fixed buffer.
    for (int i = 0; i < kKindCount; ++i) {
        const Kind kind = static_cast<Kind>(i);
        text += std::string(" ") + name(kind) + "-cause=\"" + _kinds[kind].longestCause + "\"";
    }
    return text;
}

bool TaggedFrames::write(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    for (int i = 0; i < kKindCount; ++i) {
        for (const Frame& frame : _kinds[i].frames) {
            std::fprintf(file, "%s %.1f %llu\n", name(static_cast<Kind>(i)), frame.us, frame.frame);
        }
    }
    // Closing flushes what is still buffered, so a failure of that last write also makes the
    // result false.
    return std::fclose(file) == 0;
}

}  // namespace host
