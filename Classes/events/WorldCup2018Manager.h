#pragma once
// The World Cup 2018 ball hunt: one ball hidden on each of five screens (lobby, inbox, store, a reel machine, the
// adventure map) for the player to find and tap. Created at launch and kept for the life of the process.
//
// The hunt's items come from WorldCup2018Service, polled once per run: at launch when online, otherwise at
// the first "INTERNET_ON_EVENT". A reply with the hunt switched on replaces the item list; one with the hunt
// off leaves it. Each time a screen opens, its ball is placed when the hunt is on, the package "world_cup_2018"
// is on the device, and the first ball of the list for that screen is not collected yet.
//
// A collected ball is remembered in the player data under "world_cup_ball_2018_collected" (its schedule id, type
// and placement, one line each), so a reply that lists it unclaimed again does not bring it back.
// A placed ball hops in from outside the screen's edge until tapped; a tap online pays its coins at once
// (stored with the collected record), a tap offline only alerts.
// The logic is HuntManager's. Game thread only.

#include <string>

#include "events/HuntManager.h"
#include "events/WorldCup2018Ball.h"

class WorldCup2018Service;

class WorldCup2018Manager : public HuntManager<WorldCup2018Manager, WorldCup2018Ball, WorldCup2018Service> {
public:
    using WORLD_CUP_2018_POSITION = HUNT_POSITION;

    static constexpr const char* kFeatureTag = "world_cup_2018";
    static constexpr const char* kCollectedKey = "world_cup_ball_2018_collected";

    const char* getManagerName() const override { return "WorldCup2018Manager"; }

    void onServerBallDataReceived(qx::Ref* object = nullptr) { onServerDataReceived(object); }
    // Sends this run's one poll when none went out yet and the device is online.
    void pollServerForBallData(qx::Ref* object = nullptr) { pollServerForItemData(object); }
    void clearWorldCups() { clearItems(); }

    WorldCup2018Ball* getBallForPlacement(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement,
                                          const std::string& themeTag) const {
        return getItemForPlacement(placement, themeTag);
    }
    bool isBallAlreadyCollectedForPlacement(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement,
                                            const std::string& themeTag) const {
        return isItemAlreadyCollectedForPlacement(placement, themeTag);
    }
    static bool isWorldCup2018FeatureAvailable() { return isFeatureAvailable(); }
    bool shouldUseWorldCupFlyingBall() const { return shouldUseFlyingItem(); }
    void placeBall(WorldCup2018Ball* item, WORLD_CUP_2018_POSITION position, qx::Node* parent, int zOrder) {
        placeItem(item, position, parent, zOrder);
    }
    void handleBallClick(qx::Ref* sender) { handleItemClick(sender); }
    void collectBallReward(qx::Node* itemImage, WorldCup2018Ball* item) { collectItemReward(itemImage, item); }

    static const HuntManagerNames& names();

private:
    friend HuntManager;
    WorldCup2018Manager() = default;
};
