#pragma once
// The collection zone: the trophies room with the galleries of the item collections. The player taps the
// dragon eggs' gallery (kDragonEggsTag), which stays closed with a message until the adventure map's volcano
// chapter is reached and its package is on the device and otherwise opens DragonEggsGallery over the zone
// (z 17), or the close button (kCloseTag) to leave.
// The caller makes it, calls init() and adds it. Rendering thread only.

#include "app/ModalLayer.h"

class CollectionZone : public ModalLayer {
public:
    static constexpr int kDragonEggsTag = 231341;
    static constexpr int kCloseTag = 231342;
    // The first adventure stage of the volcano chapter.
    static constexpr int kVolcanoStageIndex = 49;
    static constexpr int kGalleryZOrder = 17;

    CollectionZone() = default;
    bool init() override;

    void onDragonEggsChosen(qx::Ref* sender);
    // The gallery itself, past the unlock check.
    void openDragonEggsGallery();
    void onClose(qx::Ref* sender);
    // The highest adventure stage the player has opened; -1 while the map keeps none on the device.
    static int highestUnlockedAdventureStageIndex();
};
