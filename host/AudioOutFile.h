#pragma once
// The desktop's audio output (quorvex_host --audio-out FILE): the audio engine's mix of each frame appended
// to a stereo 16-bit WAV at the mix's rate, so a person can listen to what a session played. The frames come
// from the deterministic clock, so the same session writes the same file every run.

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

namespace host {

class AudioOutFile {
public:
    AudioOutFile() = default;
    AudioOutFile(const AudioOutFile&) = delete;
    AudioOutFile& operator=(const AudioOutFile&) = delete;
    ~AudioOutFile();

    // A new file (the folder made when missing); false with the reason on standard error.
    bool open(const std::string& path, int rate);
    bool isOpen() const { return _file != nullptr; }
    // Interleaved left and right from -1 to 1; louder samples are clipped.
    void write(const std::vector<float>& stereo);
    // Writes the header's sizes and closes; the seconds written.
    double close();

private:
    sf_private_tag* _file = nullptr;
    int _rate = 0;
    uint64_t _frames = 0;
};

}  // namespace host
