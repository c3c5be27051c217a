#include "renderer/PicturesAhead.h"

#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace qx {

void PicturesAhead::decode(const std::vector<std::string>& pictures) {
    if (!m_held) m_held = std::make_shared<Held>();
    TextureCache* cache = TextureCache::getInstance();
    // Those loaded already are held at once: a purge before the workers' answer would drop them.
    std::vector<std::string> later;
    for (const std::string& name : pictures) {
        if (Texture2D* texture = cache->loadedImage(name)) {
            texture->retain();
            m_held->textures.push_back(texture);
        } else {
            later.push_back(name);
        }
    }
    for (const std::string& name : later) holdOnArrival(m_held, name, true);
}

void PicturesAhead::holdOnArrival(const std::shared_ptr<Held>& held, const std::string& name, bool askAgain) {
    // Each picture's answer right behind its own decode, so that it is held in the hand-over that files it: one
    // answer for them all would come with the last, and a purge in the frames between would drop the first.
    TextureCache::getInstance()->preloadImagesThen({name}, [held, name, askAgain] {
        if (held->gone) return;
        if (Texture2D* texture = TextureCache::getInstance()->loadedImage(name)) {
            texture->retain();
            held->textures.push_back(texture);
        } else if (askAgain) {
            // Filed and let go before its answer (the answers came in two hand-overs): asked for once more.
            holdOnArrival(held, name, false);
        }
    });
}

void PicturesAhead::letGo() {
    if (!m_held) return;
    m_held->gone = true;
    for (Texture2D* texture : m_held->textures) texture->release();
    m_held->textures.clear();
    m_held.reset();
}

}  // namespace qx
