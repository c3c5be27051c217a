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
    if (later.empty()) return;
    cache->preloadImagesThen(later, [held = m_held, pictures = later] {
        if (held->gone) return;
        for (const std::string& name : pictures) {
            if (Texture2D* texture = TextureCache::getInstance()->loadedImage(name)) {
                texture->retain();
                held->textures.push_back(texture);
            }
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
