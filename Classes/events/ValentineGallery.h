#pragma once
// The Valentine collection's gallery: how many of the Valentine items the player holds, and a back button
// (kBackTag) that closes it. Made by create(); see CollectionGalleryLayer. Rendering thread only.

#include "events/CollectionGalleryLayer.h"

class ValentineGallery : public CollectionGalleryLayer {
public:
    static constexpr int kBackTag = 231822;
    static constexpr const char* kCollectionTag = "valentineCollection";

    // Autoreleased; nullptr when it cannot be built.
    static ValentineGallery* create();
    bool init() override;

protected:
    ValentineGallery() = default;
};
