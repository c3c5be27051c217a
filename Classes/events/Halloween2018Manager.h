#pragma once
// The Halloween 2018 pumpkin hunt: one pumpkin hidden on each of five screens (lobby, inbox, store, a reel machine, the
// adventure map) for the player to find and tap. Created at launch and kept for the life of the process.
//
// The hunt's items come from Halloween2018Service, polled once per run: at launch when online, otherwise at
// the first "INTERNET_ON_EVENT". A reply with the hunt switched on replaces the item list; one with the hunt
// off leaves it. Each time a screen opens, its pumpkin is placed when the hunt is on, the package "halloween_2018"
// is on the device, and the first pumpkin of the list for that screen is not collected yet.
//
// A collected pumpkin is remembered in the player data under "halloween_pumpkin_2018_collected" (its schedule id, type
// and placement, one line each), so a reply that lists it unclaimed again does not bring it back.
// A placed pumpkin hops in from outside the screen's edge until tapped; a tap online pays its coins at once
// (stored with the collected record), a tap offline only alerts.
// The logic is HuntManager's. Game thread only.

#include <string>

#include "events/Halloween2018Pumpkin.h"
#include "events/HuntManager.h"

class Halloween2018Service;

class Halloween2018Manager : public HuntManager<Halloween2018Manager, Halloween2018Pumpkin, Halloween2018Service> {
public:
    using HALLOWEEN_2018_POSITION = HUNT_POSITION;

    static constexpr const char* kFeatureTag = "halloween_2018";
    static constexpr const char* kCollectedKey = "halloween_pumpkin_2018_collected";

    const char* getManagerName() const override { return "Halloween2018Manager"; }

    void onServerPumpkinDataReceived(qx::Ref* object = nullptr) { onServerDataReceived(object); }
    // Sends this run's one poll when none went out yet and the device is online.
    void pollServerForPumpkinData(qx::Ref* object = nullptr) { pollServerForItemData(object); }
    void clearHalloweens() { clearItems(); }

    Halloween2018Pumpkin* getPumpkinForPlacement(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                                 const std::string& themeTag) const {
        return getItemForPlacement(placement, themeTag);
    }
    bool isPumpkinAlreadyCollectedForPlacement(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                               const std::string& themeTag) const {
        return isItemAlreadyCollectedForPlacement(placement, themeTag);
    }
    static bool isHalloween2018FeatureAvailable() { return isFeatureAvailable(); }
    bool shouldUseHalloweenFlyingPumpkin() const { return shouldUseFlyingItem(); }
    void placePumpkin(Halloween2018Pumpkin* item, HALLOWEEN_2018_POSITION position, qx::Node* parent, int zOrder) {
        placeItem(item, position, parent, zOrder);
    }
    void handlePumpkinClick(qx::Ref* sender) { handleItemClick(sender); }
    void collectPumpkinReward(qx::Node* itemImage, Halloween2018Pumpkin* item) { collectItemReward(itemImage, item); }

    static const HuntManagerNames& names();

private:
    friend HuntManager;
    Halloween2018Manager() = default;
};
