#include "events/ValentineGallery.h"

#include <new>

ValentineGallery* ValentineGallery::create() {
    auto* gallery = new (std::nothrow) ValentineGallery();
    if (gallery && gallery->init()) {
        gallery->autorelease();
        return gallery;
    }
    delete gallery;
    return nullptr;
}

bool ValentineGallery::init() {
    return initWithCollection(kCollectionTag, "ValentineGallery", "valentine_gallery", false, kBackTag, 0);
}
