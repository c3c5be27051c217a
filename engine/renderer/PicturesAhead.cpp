#include "renderer/PicturesAhead.h"

#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace qx {

void PicturesAhead::decode(const std::vector<std::string>& pictures) {
    if (!m_held) m_held = std::make_shared<Held>();
    TextureCache::getInstance()->preloadImagesThen(pictures, [held = m_held, pictures] {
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
