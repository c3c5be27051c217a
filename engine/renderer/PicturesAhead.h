#pragma once
// The one way to keep the pictures of a screen still to come decoded ahead of it (a bonus game's stages and
// results, a side experience's effects in the frames of a spin, a store's tab, the next step of a flow): a
// holder, owned by what will show them, asks the texture cache's workers for them and, once they are in,
// holds them until it is let go (letGo, or its end), shown or not, so that none is decoded on the game
// thread in the frame that shows it, nor again when it comes back after the cache's bound let it go.
//
//   m_picturesAhead.decode(ResultLayer::pictures());   // as the game opens; held while it lasts
//
// Held pictures are held as a node holds its picture: through the bound and the game's purge alike, and
// outside the bound's count. Until they are in they are kept as any preload is (TextureCache::preloadImages).
// The workers' answer may come after the holder is gone or let go: it then holds nothing. Game thread only.
// For a screen opened at once once its pictures are in, see openScreenWhenDecoded (renderer/ScreenOpening.h).

#include <memory>
#include <string>
#include <vector>

namespace qx {

class Texture2D;

class PicturesAhead {
public:
    PicturesAhead() = default;
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;
    ~PicturesAhead() { letGo(); }

    // Asks for these too, held with those asked before: those loaded already at once, the others from the
    // workers' answer on (the frame after on the host).
    void decode(const std::vector<std::string>& pictures);
    // Lets go of every picture held and of those still to come; a later decode starts holding again.
    void letGo();
    // Whether it was asked for pictures since it last let go: it holds them or waits for them (none when the
    // names led to no picture). What a holder asks for once a visit asks while this is false.
    bool isHolding() const { return m_held != nullptr; }

private:
    struct Held {
        bool gone = false;
        std::vector<Texture2D*> textures;
    };
    // Asks for a picture and holds it once it is in (asking once more when it was let go before its answer).
    static void holdOnArrival(const std::shared_ptr<Held>& held, const std::string& name, bool askAgain);

    // Shared with the workers' answers, which may come after the holder is let go.
    std::shared_ptr<Held> m_held;
};

}  // namespace qx
