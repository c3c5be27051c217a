/*
 * Turns a property dictionary into emitter settings. apply() initialises the system first, because
 * that resets duration, mode and position type, then copies the values through the small readers
 * at the top, which fall back to a default when a key is missing or not a string, and sets the
 * texture last. loadTexture() tries picture files, then the embedded picture, then a placeholder.
 * Embedded data runs through decodeImageData(), where an empty vector stands for failure at each
 * stage. No state is kept here between calls; textures are shared through TextureCache.
 */
#include "particles/ParticlePlist.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "base/Log.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "particles/ParticleSystem.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace qx {
namespace {

// A particle picture is a few kilobytes; anything near this is not one.
constexpr size_t kMaxImageBytes = 16u * 1024u * 1024u;
constexpr int kPlaceholderSide = 32;

// Null both when the key is absent and when its value is not a String, so the readers below treat
// a wrongly typed entry like a missing one.
const String* text(const Dictionary* d, const char* key) {
    return dynamic_cast<const String*>(d->objectForKey(key));
}

float number(const Dictionary* d, const char* key, float fallback = 0.f) {
    const String* s = text(d, key);
    return s ? s->floatValue() : fallback;
}

// The first of two spellings that is present (designer versions differ).
float number(const Dictionary* d, const char* key, const char* otherKey, float fallback = 0.f) {
    return text(d, key) ? number(d, key) : number(d, otherKey, fallback);
}

std::string string(const Dictionary* d, const char* key) {
    const String* s = text(d, key);
    return s ? s->getString() : std::string();
}

// One fallback serves all four channels. The prefix "startColor" reads startColorRed,
// startColorGreen, startColorBlue and startColorAlpha, and a list without them gets opaque white
// from a fallback of 1.
Color4F colour(const Dictionary* d, const char* prefix, float fallback) {
    const std::string p(prefix);
    return Color4F(number(d, (p + "Red").c_str(), fallback), number(d, (p + "Green").c_str(), fallback),
                   number(d, (p + "Blue").c_str(), fallback), number(d, (p + "Alpha").c_str(), fallback));
}

// Returns no bytes for text that cannot be base64. Seven characters are padded to eight, which
// decode to 6 bytes; the one '=' is then taken off again, leaving 5. A single character left over
// after whole quads is refused, since its 6 bits cannot fill a byte.
std::vector<uint8_t> base64Decode(const std::string& input) {
    std::string clean;
    clean.reserve(input.size());
    for (char c : input) {
        if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
    }
    // Unpadded base64 is common; the block decoder wants whole quads.
    if (clean.size() % 4 == 1) return {};
    while (clean.size() % 4 != 0) clean.push_back('=');
    if (clean.empty()) return {};
    std::vector<uint8_t> out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return {};
    // The block decoder counts the padding as zero bytes.
    size_t padding = 0;
    if (clean[clean.size() - 1] == '=') ++padding;
    if (clean[clean.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// Looks at the first two bytes only. The common zlib header 0x78 0x9c passes: its low nibble is 8,
// and 0x789c is 30876, or 996 times 31. PNG (0x89) and JPEG (0xff) start with other low nibbles,
// so plain pictures are left alone.
bool isCompressed(const std::vector<uint8_t>& data) {
    if (data.size() < 2) return false;
    if (data[0] == 0x1f && data[1] == 0x8b) return true;  // gzip
    // zlib: deflate method with a header checksum that divides by 31.
    return (data[0] & 0x0f) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
}

std::vector<uint8_t> inflateAll(const std::vector<uint8_t>& data) {
    z_stream stream{};
    // 15 + 32: the largest window, with the gzip or zlib header detected.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return {};
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        // Checked after each chunk, so a small input that expands enormously is stopped at most
        // one 16384-byte chunk beyond the limit.
        if (out.size() > kMaxImageBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        // Input used up with room left in the chunk means no more output can come, although the
        // end of the stream was not reached. When the chunk is exactly full, zlib may still hold
        // output, so the loop goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;  // truncated stream
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return {};
    return out;
}

Texture2D* placeholderTexture(const std::string& name) {
    Image* image = Image::create();
    if (!image || !image->initPlaceholder(kPlaceholderSide, kPlaceholderSide, name.empty() ? "particle" : name)) {
        return nullptr;
    }
    // Uncached: a real picture of that name must still load when it appears.
    return TextureCache::getInstance()->addUIImage(image, "");
}

}  // namespace

std::vector<uint8_t> ParticlePlist::decodeImageData(const std::string& base64) {
    std::vector<uint8_t> raw = base64Decode(base64);
    if (raw.empty()) {
        log("ParticlePlist: textureImageData is not base64");
        return {};
    }
    if (!isCompressed(raw)) return raw;
    std::vector<uint8_t> image = inflateAll(raw);
    if (image.empty()) log("ParticlePlist: textureImageData does not inflate");
    return image;
}

Texture2D* ParticlePlist::loadTexture(const Dictionary* d, const std::string& folder, const std::string& source) {
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    const std::string name = string(d, "textureFileName");

    if (!name.empty()) {
        std::string beside = FileUtils::isAbsolutePath(name) ? name : folder + name;
        // With folder "fx/" and name "fire.png" this tries "fx/fire.png", then "fire.png". A file
        // that exists but does not load moves on to the next candidate, and after that to the
        // embedded data.
        for (const std::string& candidate : {beside, name}) {
            if (candidate.empty() || !files->isFileExist(candidate)) continue;
            if (Texture2D* texture = cache->addImage(candidate)) return texture;
        }
    }

    const std::string data = string(d, "textureImageData");
    if (!data.empty()) {
        // Stays empty when there is neither a source nor a file name to tell the picture by; the
        // cache lookup is then skipped and the data decoded afresh.
        std::string key;
        if (!source.empty()) {
            key = source + "#textureImageData";
        } else if (!name.empty()) {
            key = folder + name + "#textureImageData";
        }
        if (!key.empty()) {
            // Looked up before decoding, so further systems from the same list skip the base64 and
            // inflate work.
            if (Texture2D* cached = cache->textureForKey(key)) return cached;
        }
        std::vector<uint8_t> bytes = decodeImageData(data);
        Image* image = bytes.empty() ? nullptr : Image::create();
        if (image && image->initWithImageData(bytes.data(), bytes.size())) {
            if (Texture2D* texture = cache->addUIImage(image, key)) return texture;
        }
        log("ParticlePlist: the embedded texture of %s cannot be decoded",
            source.empty() ? (name.empty() ? "a particle list" : name.c_str()) : source.c_str());
    } else if (!name.empty()) {
        log("ParticlePlist: texture %s not found", name.c_str());
    }
    return placeholderTexture(name);
}

bool ParticlePlist::apply(ParticleSystem* system, const Dictionary* d, const std::string& folder,
                          const std::string& source) {
    if (!system || !d) {
        log("ParticlePlist::apply - %s is null", system ? "dictionary" : "system");
        return false;
    }
    const float maxParticles = number(d, "maxParticles");
    // Written as a negated comparison so that NaN is refused as well as 0, negative values and
    // fractions below 1.
    if (!(maxParticles >= 1.f)) {
        log("ParticlePlist: %s is not a particle list (maxParticles %g)",
            source.empty() ? "dictionary" : source.c_str(), static_cast<double>(maxParticles));
        return false;
    }
    // The cap at 1e9 keeps the float within the range of unsigned int, since converting a larger
    // one is undefined. initWithTotalParticles() then applies the limit of kMaxTotalParticles.
    if (!system->initWithTotalParticles(static_cast<unsigned int>(std::min(maxParticles, 1e9f)))) return false;

    system->setAngle(number(d, "angle"));
    system->setAngleVar(number(d, "angleVariance"));
    system->setDuration(number(d, "duration", ParticleSystem::DURATION_INFINITY));
    system->setBlendFunc(
        BlendFunc{static_cast<unsigned int>(number(d, "blendFuncSource", QX_GL_ONE)),
                  static_cast<unsigned int>(number(d, "blendFuncDestination", QX_GL_ONE_MINUS_SRC_ALPHA))});

    system->setStartColor(colour(d, "startColor", 1.f));
    system->setStartColorVar(colour(d, "startColorVariance", 0.f));
    system->setEndColor(colour(d, "finishColor", 1.f));
    system->setEndColorVar(colour(d, "finishColorVariance", 0.f));

    system->setStartSize(number(d, "startParticleSize"));
    system->setStartSizeVar(number(d, "startParticleSizeVariance"));
    // Without a finish size the particle keeps its start size for life instead of shrinking to 0.
    system->setEndSize(number(d, "finishParticleSize", ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE));
    system->setEndSizeVar(number(d, "finishParticleSizeVariance"));

    // The designer's source position is where the emitter sits; games usually move it afterwards.
    system->setPosition(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    system->setPosVar(Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")));

    system->setStartSpin(number(d, "rotationStart"));
    system->setStartSpinVar(number(d, "rotationStartVariance"));
    system->setEndSpin(number(d, "rotationEnd"));
    system->setEndSpinVar(number(d, "rotationEndVariance"));

    const int emitterType = static_cast<int>(number(d, "emitterType"));
    if (emitterType != 0 && emitterType != 1) {
        log("ParticlePlist: unknown emitterType %d in %s, using gravity", emitterType,
            source.empty() ? "dictionary" : source.c_str());
    }
    system->setEmitterMode(emitterType == 1 ? ParticleSystem::Mode::RADIUS : ParticleSystem::Mode::GRAVITY);

    system->setGravity(Vec2(number(d, "gravityx"), number(d, "gravityy")));
    system->setSpeed(number(d, "speed"));
    system->setSpeedVar(number(d, "speedVariance"));
    system->setRadialAccel(number(d, "radialAcceleration"));
    system->setRadialAccelVar(number(d, "radialAccelVariance", "radialAccelerationVariance"));
    system->setTangentialAccel(number(d, "tangentialAcceleration"));
    system->setTangentialAccelVar(number(d, "tangentialAccelVariance", "tangentialAccelerationVariance"));
    // Left untouched when the key is absent, whereas the settings around it are written with a
    // default.
    if (const String* dir = text(d, "rotationIsDir")) system->setRotationIsDir(dir->boolValue());

    // The list names the radii by size, the system by time: a particle starts at maxRadius and
    // moves towards minRadius over its life.
    system->setStartRadius(number(d, "maxRadius"));
    system->setStartRadiusVar(number(d, "maxRadiusVariance"));
    system->setEndRadius(number(d, "minRadius"));
    system->setEndRadiusVar(number(d, "minRadiusVariance"));
    system->setRotatePerSecond(number(d, "rotatePerSecond"));
    system->setRotatePerSecondVar(number(d, "rotatePerSecondVariance"));

    system->setLife(number(d, "particleLifespan"));
    system->setLifeVar(number(d, "particleLifespanVariance"));
    // The designer keeps the pool full: total / life particles a second, unless the list says otherwise.
    if (text(d, "emissionRate")) {
        system->setEmissionRate(number(d, "emissionRate"));
    } else if (system->getLife() > 0.f) {
        // 100 particles that live 2 seconds give 50 births a second. This needs the life set
        // above, and it uses the system's total, which is already limited, not the number in the
        // list.
        system->setEmissionRate(static_cast<float>(system->getTotalParticles()) / system->getLife());
    } else {
        system->setEmissionRate(static_cast<float>(system->getTotalParticles()));
    }

    system->setTexture(loadTexture(d, folder, source));
    return true;
}

}  // namespace qx
