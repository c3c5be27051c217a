#pragma once
// Decodes a sound file of the package (WAV, OGG Vorbis, FLAC: what libsndfile reads) into the mono samples
// the mixer plays. A file with two or more channels is mixed down to one: the game pans its effects itself.
// A file that does not decode gives null and the reason, which the audio engine logs once; it never throws.

#include <memory>
#include <string>
#include <vector>

namespace qx {

// A decoded sound: samples from -1 to 1 at their own rate, shared by every voice that plays it.
struct DecodedSound {
    std::vector<float> samples;
    int rate = 0;
};

class SoundDecoder {
public:
    // Longer files are refused: a stand-in is seconds long, and a runaway header must not claim the memory.
    static constexpr long long MAX_FRAMES = 48000LL * 600;

    static std::shared_ptr<const DecodedSound> decode(const std::string& fullPath, std::string* error);
};

}  // namespace qx
