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
// Game thread only.

#include <string>
#include <vector>

#include "events/WorldCup2018Ball.h"
#include "stage/StageManager.h"

class WorldCup2018Service;

class WorldCup2018Manager : public StageManager {
public:
    enum WORLD_CUP_2018_POSITION { LEFT_EDGE = 0, RIGHT_EDGE = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };

    static constexpr const char* kFeatureTag = "world_cup_2018";
    static constexpr const char* kCollectedKey = "world_cup_ball_2018_collected";
    static constexpr int kLobbyZOrder = 14;
    static constexpr int kInboxZOrder = 19;
    static constexpr int kStoreZOrder = 19;
    static constexpr int kMachineZOrder = 21;
    static constexpr int kAdventureMapZOrder = 6;

    static WorldCup2018Manager* sharedManager();
    // Drops the manager of the run (tests; the process never does).
    static void purgeSharedManager();
    static WorldCup2018Manager* create();
    ~WorldCup2018Manager() override;
    bool init() override;
    const char* getManagerName() const override { return "WorldCup2018Manager"; }

    // The five screens.
    void onStageSelectLayerOpened(qx::Ref* object = nullptr);
    void onInboxOpened(qx::Ref* object);
    void onStoreOpened(qx::Ref* object);
    void onEnteredMachine(qx::Ref* object = nullptr);
    void onAdventureMapOpened(qx::Ref* object = nullptr);

    void onServerBallDataReceived(qx::Ref* object = nullptr);
    // Sends this run's one poll when none went out yet and the device is online.
    void pollServerForBallData(qx::Ref* object = nullptr);
    void clearWorldCups();

    // The first ball of the list for that screen (and machine tag, compared exactly), claimed or not.
    WorldCup2018Ball* getBallForPlacement(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement,
                                          const std::string& themeTag) const;
    // True when the screen has no ball or its ball is collected.
    bool isBallAlreadyCollectedForPlacement(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement,
                                            const std::string& themeTag) const;
    static bool isWorldCup2018FeatureAvailable();
    bool shouldUseWorldCupFlyingBall() const;

    // Puts the ball on the screen. For now the ball is only remembered as placed (see m_lastPlacement); its
    // picture and hops come with the placement code.
    void placeBall(WorldCup2018Ball* item, WORLD_CUP_2018_POSITION position, qx::Node* parent, int zOrder);

    // The ball is collected: claimed for this run and remembered in the player data for its schedule.
    void rememberCollected(WorldCup2018Ball* item);
    bool wasCollectedBefore(const WorldCup2018Ball* item) const;

    WorldCup2018Service* getService() const { return m_service; }
    const std::vector<WorldCup2018Ball*>& getItems() const { return m_items; }
    bool didRequestPoll() const { return m_didRequestPoll; }

    // The last placement asked for, and how many were asked for in the run.
    struct Placement {
        WorldCup2018Ball* item = nullptr;
        WORLD_CUP_2018_POSITION position = LEFT_EDGE;
        qx::Node* parent = nullptr;
        int zOrder = 0;
    };
    const Placement& getLastPlacement() const { return m_lastPlacement; }
    int getPlacementCount() const { return m_placementCount; }

    float m_screenWidth = 0.f;
    float m_screenHeight = 0.f;

private:
    WorldCup2018Manager() = default;
    // The gates every screen shares; the ball to place, or nothing.
    WorldCup2018Ball* itemToPlace(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement, const std::string& themeTag) const;
    std::string collectedLine(const WorldCup2018Ball* item) const;

    bool m_didRequestPoll = false;
    WorldCup2018Service* m_service = nullptr;
    std::vector<WorldCup2018Ball*> m_items;
    Placement m_lastPlacement;
    int m_placementCount = 0;
};
