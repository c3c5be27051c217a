#pragma once
// The pictures of the bonus games and their screens: a missing picture costs its look, not the game, so a
// lookup hands an empty sprite in its place (the screen keeps its shape and its timeline) and logs the loss
// as "<caller> - missing picture <shown>".

#include <string>
#include <vector>

#include "base/Types.h"

namespace qx {
class Sprite;
}  // namespace qx

class BonusArt {
public:
    static qx::Sprite* spriteOrEmpty(const std::string& path, const char* caller, const std::string& shown);
    static qx::Sprite* spriteOrEmpty(const std::string& path, const char* caller) {
        return spriteOrEmpty(path, caller, path);
    }
    // The same, reading only a file that is there: the texture cache is not asked for a picture the package
    // lacks (it may stand a drawn placeholder in for it).
    static qx::Sprite* existingSpriteOrEmpty(const std::string& path, const char* caller);
    // The same for a picture a game lays out by its size: the empty sprite in its place has the stand-in size.
    static qx::Sprite* spriteOrStandIn(const std::string& path, const char* caller, const std::string& shown,
                                       const qx::Size& standIn);
    static qx::Sprite* existingSpriteOrStandIn(const std::string& path, const char* caller, const qx::Size& standIn);
};
