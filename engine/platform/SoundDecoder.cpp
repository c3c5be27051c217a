/*
 * Decodes a sound file into mono float samples at the file's own rate. The whole file is read into
 * memory first, and libsndfile then reads it through a set of callbacks that share one position in
 * that buffer. The decoded channels are averaged into one, and a failure gives a null result with
 * a reason in the optional error text.
 */
#include "platform/SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/FileUtils.h"

namespace qx {

namespace {

// libsndfile reads the sound from memory: the file comes through the file utilities, which find it in the
// package folder or inside the APK alike.
struct MemoryFile {
    // Borrowed, so the vector must outlive the open sound file.
    const std::vector<uint8_t>* bytes = nullptr;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes->size());
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to = file->at + offset;
    if (whence == SEEK_END) to = size + offset;
    // The position is held between 0 and the size: in a file of 100 bytes, 20 before the end gives
    // 80 and 20 past the end gives 100. memoryRead relies on this.
    file->at = std::max<sf_count_t>(0, std::min(to, size));
    return file->at;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t left = static_cast<sf_count_t>(file->bytes->size()) - file->at;
    // Near the end the read comes out short: at 90 of 100 bytes a request for 20 gives 10, and the
    // next one 0.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, left));
    if (n > 0) std::memcpy(out, file->bytes->data() + file->at, static_cast<size_t>(n));
    file->at += n;
    return n;
}

// The sound is opened for reading only; this fills the write slot of the callback table and
// reports nothing written.
sf_count_t memoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

}  // namespace

std::shared_ptr<const DecodedSound> SoundDecoder::decode(const std::string& fullPath, std::string* error) {
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getFileData(fullPath);
    if (bytes.empty()) {
        if (error) *error = "the file is empty or cannot be read";
        return nullptr;
    }
    MemoryFile memory{&bytes, 0};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    // libsndfile wants the format field zeroed before a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        // There is no handle after a failed open, so the reason is asked for with null.
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    // Checked before the buffer is allocated, because the frames and channels from the header
    // decide its size.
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
    // Sized by the frames really decoded, which may be fewer than the header promised; a sound cut
    // short is kept up to there.
    sound->samples.resize(static_cast<size_t>(read));
    for (size_t frame = 0; frame < sound->samples.size(); ++frame) {
        float sum = 0.f;
        // The channels of a frame lie side by side: frame 3 of a stereo sound is at 6 and 7.
        // Samples 0.5 and 0.1 average to 0.3, so the mix is never louder than its loudest channel.
        for (size_t c = 0; c < channels; ++c) sum += interleaved[frame * channels + c];
        sound->samples[frame] = sum / static_cast<float>(channels);
    }
    return sound;
}

}  // namespace qx
