/*
 * Streams interleaved stereo floats into a 16-bit WAV through libsndfile, counting frames as it
 * goes. Opening closes any earlier file first, writes do nothing while no file is open, and
 * closing turns the frame count and the rate into seconds.
 */
#include "AudioOutFile.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>

namespace host {

AudioOutFile::~AudioOutFile() {
    close();
}

bool AudioOutFile::open(const std::string& path, int rate) {
    close();
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    _file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!_file) {
        std::fprintf(stderr, "quorvex_host: cannot write the audio %s (%s)\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // The float samples are clipped at full scale instead of wrapping round.
    sf_command(_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    _rate = rate;
    _frames = 0;
    return true;
}

void AudioOutFile::write(const std::vector<float>& stereo) {
    if (!_file || stereo.size() < 2) return;
    const sf_count_t frames = static_cast<sf_count_t>(stereo.size() / 2);
    // Counts the frames libsndfile reports as written, not those handed in, so a short write
    // shortens the seconds that close returns. Five floats make two frames, and the odd one is
    // dropped.
    _frames += static_cast<uint64_t>(sf_writef_float(_file, stereo.data(), frames));
}

double AudioOutFile::close() {
    if (!_file) return 0.0;
    sf_close(_file);
    _file = nullptr;
    return _rate > 0 ? static_cast<double>(_frames) / _rate : 0.0;
}

}  // namespace host
