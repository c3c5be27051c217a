#pragma once
// What a test of a screen that has its later pictures decoded ahead counts: the pictures decoded on the game
// thread from a point on, once the decode workers have handed in what they were asked so far.
//
//   const bonustest::InPlaceDecodes decodes([this] { advance(); });   // the game is open, its asks are in
//   ... play ...
//   EXPECT_EQ(decodes.count(), 0u) << "the last: " << decodes.last();

#include <cstdint>
#include <functional>
#include <string>

#include "renderer/TextureCache.h"

namespace bonustest {

class InPlaceDecodes {
public:
    // Lets the workers finish, runs the frame that takes their answers, and counts from there.
    explicit InPlaceDecodes(const std::function<void()>& nextFrame) {
        qx::TextureCache::getInstance()->waitForAsyncLoads();
        nextFrame();
        _before = qx::TextureCache::getInstance()->decodesInPlace();
    }
    uint64_t count() const { return qx::TextureCache::getInstance()->decodesInPlace() - _before; }
    const std::string& last() const { return qx::TextureCache::getInstance()->lastDecodedInPlace(); }

private:
    uint64_t _before = 0;
};

}  // namespace bonustest
