#pragma once
// Helpers shared by the action kinds (internal to engine/actions).
//
// "Done in the first frame whose clock >= start + d" must hold for the usual frame steps (1/60, 1/30,
// 1/70 s ...) whose float sums seldom land exactly on d. Leaf actions accumulate their elapsed time in
// float, whose summing error grows with the number of frames (about 1e-5 of d after 30 s at 60 fps), so
// their tolerance is relative to d; composites keep a double clock and only the float rounding of each
// dt (at most about 6e-8 of the time) is left to absorb. Both tolerances stay far below one frame.

#include <cmath>

#include "actions/Action.h"

namespace qx {
namespace actiontiming {

inline bool leafReached(float elapsed, float duration) {
    return elapsed >= duration - (1e-6f + 4e-5f * duration);
}

inline double clockTolerance(double time) {
    return 1e-6 + 1e-7 * std::fabs(time);
}

inline bool clockReached(double clock, double end) {
    return clock >= end - clockTolerance(end);
}

// Time into a step that starts at `start`. A clock within the tolerance of the start counts as the start:
// the frame that ends one step exactly (but for float rounding) begins the next one at its start value.
inline double timeInto(double clock, double start) {
    double into = clock - start;
    return std::fabs(into) <= clockTolerance(start) ? 0.0 : into;
}

// Durations given by callers are sanitised: negative or NaN become 0 (the action then completes at
// its first step) instead of failing, so that a computed duration can never end a nullptr-terminated
// action list early.
float sanitizeDuration(float duration, const char* who);

// Copies keep the tag of the original, so that each node of a tree given its own copy can still be
// addressed by the tag.
template <typename T>
T* keepTag(T* copy, const Action* original) {
    if (copy) copy->setTag(original->getTag());
    return copy;
}

}  // namespace actiontiming

// Asks the processor to start loading the first 64 bytes of an object a step reads soon (one line or two:
// an object seldom starts on a line's start). Most actions fit; a larger one asks for the rest of what its
// step reads in its own prefetchParts.
inline void prefetchObject(const void* object) {
    const char* bytes = static_cast<const char*>(object);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 63);
}

}  // namespace qx
