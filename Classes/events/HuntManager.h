#pragma once
// A hunt: one item hidden on each of five screens (lobby, inbox, store, a reel machine, the adventure map)
// for the player to find and tap. Each hunt is a subclass (Derived) naming its record (Item), its data
// service (Service) and its texts (a HuntManagerNames); the one manager of a hunt is created at launch and
// kept for the life of the process.
//
// The hunt's items come from its data service, polled once per run: at launch when online, otherwise at
// the first "INTERNET_ON_EVENT". A reply with the hunt switched on replaces the item list; one with the hunt
// off leaves it. Each time a screen opens, its item is placed when the hunt is on, the hunt's package is on
// the device, and the first item of the list for that screen is not collected yet.
//
// A collected item is remembered in the player data under the hunt's collected key (its schedule id, type
// and placement, one line each), so a reply that lists it unclaimed again does not bring it back.
// Game thread only.

#include <string>
#include <vector>

#include "events/HuntItem.h"
#include "stage/StageManager.h"

// What tells one hunt's manager from another.
struct HuntManagerNames {
    const char* name;          // the manager's name, the prefix of its log lines
    const char* placeLog;      // the log prefix of a placement
    const char* featureTag;    // the package the hunt's pictures come in
    const char* collectedKey;  // the player data key of the collected items
};

template <class Derived, class Item, class Service>
class HuntManager : public StageManager {
public:
    enum HUNT_POSITION { LEFT_EDGE = 0, RIGHT_EDGE = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };

    static constexpr int kLobbyZOrder = 14;
    static constexpr int kInboxZOrder = 19;
    static constexpr int kStoreZOrder = 19;
    static constexpr int kMachineZOrder = 21;
    static constexpr int kAdventureMapZOrder = 6;

    static Derived* sharedManager();
    // Drops the manager of the run (tests; the process never does).
    static void purgeSharedManager();
    static Derived* create();
    ~HuntManager() override;
    bool init() override;

    // The five screens.
    void onStageSelectLayerOpened(qx::Ref* object = nullptr);
    void onInboxOpened(qx::Ref* object);
    void onStoreOpened(qx::Ref* object);
    void onEnteredMachine(qx::Ref* object = nullptr);
    void onAdventureMapOpened(qx::Ref* object = nullptr);

    void onServerDataReceived(qx::Ref* object = nullptr);
    // Sends this run's one poll when none went out yet and the device is online.
    void pollServerForItemData(qx::Ref* object = nullptr);
    void clearItems();

    // The first item of the list for that screen (and machine tag, compared exactly), claimed or not.
    Item* getItemForPlacement(HUNT_PLACEMENT_TYPE placement, const std::string& themeTag) const;
    // True when the screen has no item or its item is collected.
    bool isItemAlreadyCollectedForPlacement(HUNT_PLACEMENT_TYPE placement, const std::string& themeTag) const;
    static bool isFeatureAvailable();
    bool shouldUseFlyingItem() const;

    // Puts the item on the screen. For now the item is only remembered as placed (see m_lastPlacement); its
    // picture and hops come with the placement code.
    void placeItem(Item* item, HUNT_POSITION position, qx::Node* parent, int zOrder);

    // The item is collected: claimed for this run and remembered in the player data for its schedule.
    void rememberCollected(Item* item);
    bool wasCollectedBefore(const Item* item) const;

    Service* getService() const { return m_service; }
    const std::vector<Item*>& getItems() const { return m_items; }
    bool didRequestPoll() const { return m_didRequestPoll; }

    // The last placement asked for, and how many were asked for in the run.
    struct Placement {
        Item* item = nullptr;
        HUNT_POSITION position = LEFT_EDGE;
        qx::Node* parent = nullptr;
        int zOrder = 0;
    };
    const Placement& getLastPlacement() const { return m_lastPlacement; }
    int getPlacementCount() const { return m_placementCount; }

    float m_screenWidth = 0.f;
    float m_screenHeight = 0.f;

protected:
    HuntManager() = default;

private:
    // The gates every screen shares; the item to place, or nothing.
    Item* itemToPlace(HUNT_PLACEMENT_TYPE placement, const std::string& themeTag) const;
    std::string collectedLine(const Item* item) const;

    static Derived* s_sharedManager;

    bool m_didRequestPoll = false;
    Service* m_service = nullptr;
    std::vector<Item*> m_items;
    Placement m_lastPlacement;
    int m_placementCount = 0;
};
