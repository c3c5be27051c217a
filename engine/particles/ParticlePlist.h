#pragma once
// Reads particle property lists in the particle-designer format into a particle system: emitter kind
// (0 gravity, 1 radius), counts, timing, motion, size, spin and colour with their variances, source
// position and spread, blend functions, and the texture, named by "textureFileName" (looked up beside
// the list first, then as a package name) or embedded as "textureImageData" (base64 of a gzip'd or
// zlib'd PNG or JPEG). A texture that cannot be found or decoded is logged and replaced by a
// placeholder of the name, so callers that tune the texture still have one.

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

class Dictionary;
class ParticleSystem;
class Texture2D;

class ParticlePlist {
public:
    // folder: the list's folder (ends with '/'), or "". source: the list's path, or "" for a
    // dictionary made in memory; it keys the cached embedded texture. False (logged) when the
    // dictionary is not a particle list (no positive maxParticles).
    static bool apply(ParticleSystem* system, const Dictionary* dictionary, const std::string& folder,
                      const std::string& source);

    // The bytes of an embedded picture: base64 decoded, then inflated when gzip'd or zlib'd. Empty
    // (logged) when the text is not base64 or the stream is corrupt or unreasonably large.
    static std::vector<uint8_t> decodeImageData(const std::string& base64);

private:
    static Texture2D* loadTexture(const Dictionary* dictionary, const std::string& folder, const std::string& source);
};

}  // namespace qx
