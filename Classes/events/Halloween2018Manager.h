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
// Game thread only.

#include <string>
#include <vector>

#include "events/Halloween2018Pumpkin.h"
#include "stage/StageManager.h"

class Halloween2018Service;

class Halloween2018Manager : public StageManager {
public:
    enum HALLOWEEN_2018_POSITION { LEFT_EDGE = 0, RIGHT_EDGE = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };

    static constexpr const char* kFeatureTag = "halloween_2018";
    static constexpr const char* kCollectedKey = "halloween_pumpkin_2018_collected";
    static constexpr int kLobbyZOrder = 14;
    static constexpr int kInboxZOrder = 19;
    static constexpr int kStoreZOrder = 19;
    static constexpr int kMachineZOrder = 21;
    static constexpr int kAdventureMapZOrder = 6;

    static Halloween2018Manager* sharedManager();
    // Drops the manager of the run (tests; the process never does).
    static void purgeSharedManager();
    static Halloween2018Manager* create();
    ~Halloween2018Manager() override;
    bool init() override;
    const char* getManagerName() const override { return "Halloween2018Manager"; }

    // The five screens.
    void onStageSelectLayerOpened(qx::Ref* object = nullptr);
    void onInboxOpened(qx::Ref* object);
    void onStoreOpened(qx::Ref* object);
    void onEnteredMachine(qx::Ref* object = nullptr);
    void onAdventureMapOpened(qx::Ref* object = nullptr);

    void onServerPumpkinDataReceived(qx::Ref* object = nullptr);
    // Sends this run's one poll when none went out yet and the device is online.
    void pollServerForPumpkinData(qx::Ref* object = nullptr);
    void clearHalloweens();

    // The first pumpkin of the list for that screen (and machine tag, compared exactly), claimed or not.
    Halloween2018Pumpkin* getPumpkinForPlacement(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                                 const std::string& themeTag) const;
    // True when the screen has no pumpkin or its pumpkin is collected.
    bool isPumpkinAlreadyCollectedForPlacement(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                               const std::string& themeTag) const;
    static bool isHalloween2018FeatureAvailable();
    bool shouldUseHalloweenFlyingPumpkin() const;

    // Puts the pumpkin on the screen. For now the pumpkin is only remembered as placed (see m_lastPlacement); its
    // picture and hops come with the placement code.
    void placePumpkin(Halloween2018Pumpkin* item, HALLOWEEN_2018_POSITION position, qx::Node* parent, int zOrder);

    // The pumpkin is collected: claimed for this run and remembered in the player data for its schedule.
    void rememberCollected(Halloween2018Pumpkin* item);
    bool wasCollectedBefore(const Halloween2018Pumpkin* item) const;

    Halloween2018Service* getService() const { return m_service; }
    const std::vector<Halloween2018Pumpkin*>& getItems() const { return m_items; }
    bool didRequestPoll() const { return m_didRequestPoll; }

    // The last placement asked for, and how many were asked for in the run.
    struct Placement {
        Halloween2018Pumpkin* item = nullptr;
        HALLOWEEN_2018_POSITION position = LEFT_EDGE;
        qx::Node* parent = nullptr;
        int zOrder = 0;
    };
    const Placement& getLastPlacement() const { return m_lastPlacement; }
    int getPlacementCount() const { return m_placementCount; }

    float m_screenWidth = 0.f;
    float m_screenHeight = 0.f;

private:
    Halloween2018Manager() = default;
    // The gates every screen shares; the pumpkin to place, or nothing.
    Halloween2018Pumpkin* itemToPlace(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                      const std::string& themeTag) const;
    std::string collectedLine(const Halloween2018Pumpkin* item) const;

    bool m_didRequestPoll = false;
    Halloween2018Service* m_service = nullptr;
    std::vector<Halloween2018Pumpkin*> m_items;
    Placement m_lastPlacement;
    int m_placementCount = 0;
};
