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
// Game thread only.

#include <string>
#include <vector>

#include "events/EasterEgg2018.h"
#include "stage/StageManager.h"

class EasterEgg2018Service;

class EasterEgg2018Manager : public StageManager {
public:
    enum EASTER_2018_POSITION { LEFT_EDGE = 0, RIGHT_EDGE = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };

    static constexpr const char* kFeatureTag = "easter_2018";
    static constexpr const char* kCollectedKey = "easter_egg_2018_collected";
    static constexpr int kLobbyZOrder = 14;
    static constexpr int kInboxZOrder = 19;
    static constexpr int kStoreZOrder = 19;
    static constexpr int kMachineZOrder = 21;
    static constexpr int kAdventureMapZOrder = 6;

    static EasterEgg2018Manager* sharedManager();
    // Drops the manager of the run (tests; the process never does).
    static void purgeSharedManager();
    static EasterEgg2018Manager* create();
    ~EasterEgg2018Manager() override;
    bool init() override;
    const char* getManagerName() const override { return "EasterEgg2018Manager"; }

    // The five screens.
    void onStageSelectLayerOpened(qx::Ref* object = nullptr);
    void onInboxOpened(qx::Ref* object);
    void onStoreOpened(qx::Ref* object);
    void onEnteredMachine(qx::Ref* object = nullptr);
    void onAdventureMapOpened(qx::Ref* object = nullptr);

    void onServerEggDataReceived(qx::Ref* object = nullptr);
    // Sends this run's one poll when none went out yet and the device is online.
    void pollServerForEggData(qx::Ref* object = nullptr);
    void clearEasterEggs();

    // The first egg of the list for that screen (and machine tag, compared exactly), claimed or not.
    EasterEgg2018* getEggForPlacement(EASTER_EGG_2018_PLACEMENT_TYPE placement, const std::string& themeTag) const;
    // True when the screen has no egg or its egg is collected.
    bool isEggAlreadyCollectedForPlacement(EASTER_EGG_2018_PLACEMENT_TYPE placement, const std::string& themeTag) const;
    static bool isEasterEgg2018FeatureAvailable();
    bool shouldUseEasterFlyingEgg() const;

    // Puts the egg on the screen. For now the egg is only remembered as placed (see m_lastPlacement); its
    // picture and hops come with the placement code.
    void placeEgg(EasterEgg2018* item, EASTER_2018_POSITION position, qx::Node* parent, int zOrder);

    // The egg is collected: claimed for this run and remembered in the player data for its schedule.
    void rememberCollected(EasterEgg2018* item);
    bool wasCollectedBefore(const EasterEgg2018* item) const;

    EasterEgg2018Service* getService() const { return m_service; }
    const std::vector<EasterEgg2018*>& getItems() const { return m_items; }
    bool didRequestPoll() const { return m_didRequestPoll; }

    // The last placement asked for, and how many were asked for in the run.
    struct Placement {
        EasterEgg2018* item = nullptr;
        EASTER_2018_POSITION position = LEFT_EDGE;
        qx::Node* parent = nullptr;
        int zOrder = 0;
    };
    const Placement& getLastPlacement() const { return m_lastPlacement; }
    int getPlacementCount() const { return m_placementCount; }

    float m_screenWidth = 0.f;
    float m_screenHeight = 0.f;

private:
    EasterEgg2018Manager() = default;
    // The gates every screen shares; the egg to place, or nothing.
    EasterEgg2018* itemToPlace(EASTER_EGG_2018_PLACEMENT_TYPE placement, const std::string& themeTag) const;
    std::string collectedLine(const EasterEgg2018* item) const;

    bool m_didRequestPoll = false;
    EasterEgg2018Service* m_service = nullptr;
    std::vector<EasterEgg2018*> m_items;
    Placement m_lastPlacement;
    int m_placementCount = 0;
};
