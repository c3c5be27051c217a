#pragma once
// The collection zone: the trophies room of the lobby's collections, one pedestal per collection in a row
// (Easter egg hunt, World Cup, Valentine, dragon eggs). The player taps a pedestal (a menu item whose tag is
// its kind: 0 Easter, 1 World Cup, 2 Valentine, 3 dragon eggs) to open that collection's gallery over the zone
// (z 17); the dragon eggs stay closed with a message until the adventure map's volcano chapter is reached and
// its package is on the device. The info button (kInfoTag) opens CollectionZoneInfoScreen (the frame after its pictures
// are decoded); the back button (kBackTag) closes the zone. On the first visit the info screen opens over a pointing
// hand at the Valentine pedestal (FirstExperienceLayer); after the info's OK, the pedestal under the hand opens its
// gallery. The collection lobby makes it, calls init() and adds it. Rendering thread only.

#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class FirstExperienceLayer;

class CollectionZone : public ModalLayer {
public:
    enum Kind { kEaster = 0, kWorldCup = 1, kValentine = 2, kDragonEggs = 3 };
    static constexpr int kBackTag = 231825;
    static constexpr int kInfoTag = 231826;
    static constexpr int kPedestalCount = 4;
    // The first adventure stage of the volcano chapter.
    static constexpr int kVolcanoStageIndex = 49;
    static constexpr int kGalleryZOrder = 17;

    CollectionZone() = default;
    ~CollectionZone() override;
    // False only when the modal base fails or the zone could not be left (no back button picture).
    bool init() override;
    // The pictures the zone opens with as it stands now (the pedestals of the collections shown, the first
    // visit's help), for its opener to have decoded first.
    static std::vector<std::string> pictures();

    void initPedestals();
    // A pedestal of the kind with its trophy, or a disabled empty one; nullptr without its picture.
    qx::MenuItem* createPedestalWithTrophy(bool hasTrophy, int kind);
    void addPedestalsToBg();
    void loadFirstTimeExperience();

    void onPedistolTouched(qx::Ref* item);
    void onEasterChosen();
    void onWorldCupChosen();
    void onValentineChosen();
    void onDragonEggsChosen();
    // The gallery itself, past the unlock check.
    void openDragonEggsGallery();
    void onEaserGalleryTriggeredToMachine();
    void onEaserGalleryTriggeredBack();
    void onWorldCupGalleryTriggeredToMachine();
    void onWorldCupGalleryTriggeredBack();
    void onInfo(qx::Ref* sender);
    void onLobby(qx::Ref* sender);
    // Told, with the zone, when the zone closes. Not retained: the listener holds the zone.
    void registerListenerOnLobby(qx::Ref* target, qx::SEL_CallFuncO selector);

    // The adventure map's progress, as the map keeps it: the index of its first locked stage.
    virtual int highestUnlockedAdventureStageIndex() const;

    const std::vector<qx::MenuItem*>& getPedestals() const { return _pedestals; }
    qx::MenuItem* getBackButton() const { return _backButton; }
    qx::MenuItem* getInfoButton() const { return _infoButton; }
    FirstExperienceLayer* getFirstTimeExperience() const { return _firstTime; }

private:
    // The help over the zone, at once (the info button opens it once its pictures are decoded).
    void showInfo();
    // Adds a gallery over the zone at z 17; nothing (logged) for none.
    void showGallery(qx::Node* gallery, const char* name);

    qx::Sprite* _background = nullptr;
    qx::MenuItem* _backButton = nullptr;
    qx::MenuItem* _infoButton = nullptr;
    qx::Menu* _menu = nullptr;
    FirstExperienceLayer* _firstTime = nullptr;
    qx::Ref* _lobbyTarget = nullptr;
    qx::SEL_CallFuncO _lobbySelector = nullptr;
    std::vector<qx::MenuItem*> _pedestals;
};
