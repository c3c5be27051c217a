#include "platform/SoundDecoder.h"

#include <sndfile.h>

namespace qx {

std::shared_ptr<const DecodedSound> SoundDecoder::decode(const std::string& fullPath, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(fullPath.c_str(), SFM_READ, &info);
    if (!file) {
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 1 || info.frames > MAX_FRAMES) {
        if (error) *error = "no samples, or more than the engine plays (" + std::to_string(info.frames) + " frames)";
        sf_close(file);
        return nullptr;
    }
    const size_t channels = static_cast<size_t>(info.channels);
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    if (read < 1) {
        if (error) *error = "the samples do not decode";
        return nullptr;
    }
    auto sound = std::make_shared<DecodedSound>();
    sound->rate = info.samplerate;
    sound->samples.resize(static_cast<size_t>(read));
    for (size_t frame = 0; frame < sound->samples.size(); ++frame) {
        float sum = 0.f;
        for (size_t c = 0; c < channels; ++c) sum += interleaved[frame * channels + c];
        sound->samples[frame] = sum / static_cast<float>(channels);
    }
    return sound;
}

}  // namespace qx
