#pragma once
// The Easter 2018 egg hunt: one egg hidden on each of five screens (lobby, inbox, store, a reel machine, the
// adventure map) for the player to find and tap. Created at launch and kept for the life of the process.
//
// The hunt's items come from EasterEgg2018Service, polled once per run: at launch when online, otherwise at
// the first "INTERNET_ON_EVENT". A reply with the hunt switched on replaces the item list; one with the hunt
// off leaves it. Each time a screen opens, its egg is placed when the hunt is on, the package "easter_2018"
// is on the device, and the first egg of the list for that screen is not collected yet.
//
// A collected egg is remembered in the player data under "easter_egg_2018_collected" (its schedule id, type
// and placement, one line each), so a reply that lists it unclaimed again does not bring it back.
// A placed egg hops in from outside the screen's edge until tapped; a tap online pays its coins at once
// (stored with the collected record), a tap offline only alerts.
// The logic is HuntManager's. Game thread only.

#include <string>

#include "events/EasterEgg2018.h"
#include "events/HuntManager.h"

class EasterEgg2018Service;

class EasterEgg2018Manager : public HuntManager<EasterEgg2018Manager, EasterEgg2018, EasterEgg2018Service> {
public:
    using EASTER_2018_POSITION = HUNT_POSITION;

    static constexpr const char* kFeatureTag = "easter_2018";
    static constexpr const char* kCollectedKey = "easter_egg_2018_collected";

    const char* getManagerName() const override { return "EasterEgg2018Manager"; }

    void onServerEggDataReceived(qx::Ref* object = nullptr) { onServerDataReceived(object); }
    // Sends this run's one poll when none went out yet and the device is online.
    void pollServerForEggData(qx::Ref* object = nullptr) { pollServerForItemData(object); }
    void clearEasterEggs() { clearItems(); }

    EasterEgg2018* getEggForPlacement(EASTER_EGG_2018_PLACEMENT_TYPE placement, const std::string& themeTag) const {
        return getItemForPlacement(placement, themeTag);
    }
    bool isEggAlreadyCollectedForPlacement(EASTER_EGG_2018_PLACEMENT_TYPE placement,
                                           const std::string& themeTag) const {
        return isItemAlreadyCollectedForPlacement(placement, themeTag);
    }
    static bool isEasterEgg2018FeatureAvailable() { return isFeatureAvailable(); }
    bool shouldUseEasterFlyingEgg() const { return shouldUseFlyingItem(); }
    void placeEgg(EasterEgg2018* item, EASTER_2018_POSITION position, qx::Node* parent, int zOrder) {
        placeItem(item, position, parent, zOrder);
    }
    void handleEggClick(qx::Ref* sender) { handleItemClick(sender); }
    void collectEggReward(qx::Node* itemImage, EasterEgg2018* item) { collectItemReward(itemImage, item); }

    static const HuntManagerNames& names();

private:
    friend HuntManager;
    EasterEgg2018Manager() = default;
};
