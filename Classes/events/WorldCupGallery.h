#pragma once
// The World Cup cups' gallery: how many cups the player holds, a back button (kBackTag) and a play button
// (kContinueTag) that leads to the World Cup machine through the continue listener. The opener constructs it,
// calls init() and autoreleases it when init succeeds. See CollectionGalleryLayer. Rendering thread only.

#include "events/CollectionGalleryLayer.h"

class WorldCupGallery : public CollectionGalleryLayer {
public:
    static constexpr int kBackTag = 231823;
    static constexpr int kContinueTag = 231824;
    static constexpr const char* kCollectionTag = "worldCupCollection";

    WorldCupGallery() = default;
    bool init() override;
};
