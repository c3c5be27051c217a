#pragma once
// The pictures of the bonus games and their screens: a missing picture costs its look, not the game, so a
// lookup hands an empty sprite in its place (the screen keeps its shape and its timeline) and logs the loss
// as "<caller> - missing picture <shown>".

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qx {
class Sprite;
class Texture2D;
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
    // Adds the page pictures of a bitmap font to a screen's pictures (nothing for a font that is not there).
    static void addFontPages(std::vector<std::string>& pictures, const std::string& fntFile);
};

// The pictures a screen shows later in its play (a stage's art, a result, an animation's frames): asked of the
// decode workers as the screen opens and held, once they are in, while it lives, so that none is decoded on the
// game thread in the frame that shows it, nor again when it comes back after the cache let it go.
class PicturesAhead {
public:
    PicturesAhead() = default;
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;
    ~PicturesAhead();
    // Asks for these too (held with those asked before); those already in are held as they are.
    void decode(const std::vector<std::string>& pictures);

private:
    struct Held {
        bool gone = false;
        std::vector<qx::Texture2D*> textures;
    };
    // Shared with the workers' answer, which may come after the screen is gone.
    std::shared_ptr<Held> m_held;
};
