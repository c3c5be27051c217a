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
// A placed item is a picture in a menu of its own (tagged with the item's node tag, touch priority -259) that
// hops in from outside the screen's edge, rests, hops back out and repeats until it is tapped (placement in
// HuntManagerPlacement.cpp). A tap online pays the item's reward in coins through the wallet, storing it
// together with the collected record below in one commit, then fades the item out under a "+amount" label,
// reports the collection to the server and flies coins (or the balance panel) on the screen
// (HuntManagerCollect.cpp). A tap offline only alerts; a second tap on a collected picture does nothing.
//
// A collected item is remembered in the player data under the hunt's collected key (its schedule id, type
// and placement, one line each), so a reply that lists it unclaimed again does not bring it back.
// Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "events/HuntItem.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"

namespace qx {
class FiniteTimeAction;
struct Vec2;
}  // namespace qx

// What tells one hunt's manager from another.
struct HuntManagerNames {
    const char* name;            // the manager's name, the prefix of its log lines
    const char* placeLog;        // the log prefix of a placement
    const char* featureTag;      // the package the hunt's pictures come in
    const char* collectedKey;    // the player data key of the collected items
    const char* pictureFormat;   // the item picture in the package, with the item's type ("easter_egg_%i")
    bool rolls;                  // a ball: centred, it rolls where an egg squashes and leans
    const char* enterSound;      // played before the first hop's sound, or nullptr
    const char* sideHopSound;    // the first hop from a side edge
    const char* bottomHopSound;  // the first hop from below
    const char* hopSound;        // the second and third hops
    const char* outBounceSound;  // played before the hop out's sound, or nullptr
    const char* outSound;        // the hop back out
    const char* offlineMessage;  // the alert of a tap without a connection
    const char* collectLog;      // the log line of a collection, with one %f for the reward
};

// The font of the reward that rises from a collected item; its pages are held with the items' pictures.
inline constexpr const char* kHuntRewardFont = "win label plus digits only";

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

    // ---- placing an item (HuntManagerPlacement.cpp) ----
    static constexpr int kMenuTouchPriority = -259;
    // The item picture of that type in the hunt's package.
    static std::string itemPicture(int type);
    // The pictures of the items still to find, held decoded from the reply on while the package is on the
    // device (else from its arrival, or the next screen's opening once it is there), so that no screen decodes
    // its item in the frame it places it.
    void holdItemPicturesAhead();
    // Puts the item on the screen as its hopping picture, replacing the parent's earlier copy of it (same
    // tag). A position outside 0 to 3 leaves the menu still at the parent's origin. Nothing (logged) without
    // an item or a parent, for a type without a node tag, or when the picture is missing.
    void placeItem(Item* item, HUNT_POSITION position, qx::Node* parent, int zOrder);
    // The window width the cycles measure from: the one kept when the lobby opened, else the window's now.
    float placementWidth() const;
    // The hop cycle (one repetition; placeItem repeats it forever) for the picture of size w by h at that
    // position, with the cycle's two draws u0 and u1 in [0, 1). Its length is 1.5 u0 + 6.3 s (+ u1 s away
    // from the left edge); a ball's is 0.1 s longer where it settles.
    qx::FiniteTimeAction* buildHopCycle(qx::Node* picture, HUNT_POSITION position, float w, float h, float u0,
                                        float u1) const;
    // Where the menu starts (and returns to) for the position; false for a position outside 0 to 3.
    bool startPointFor(HUNT_POSITION position, float w, float h, qx::Vec2& start) const;

    // ---- collecting an item (HuntManagerCollect.cpp) ----
    // The item picture's selector. Offline: the alert and nothing else. Online, for a picture whose item is
    // not collected: the reward paid and stored with the collected record, the effect, the report.
    void handleItemClick(qx::Ref* sender);
    // The visual part: the menu stops hopping, a "+amount" label rises and fades, the picture fades and its
    // menu goes. Nothing without the menu or its screen.
    void collectItemReward(qx::Node* itemImage, Item* item);
    // Credits the amount in coins (with the collected record of `collected` in the same commit when given),
    // whether or not the picture is still on a screen, then flies coins to the screen's balance (lobby,
    // machine, adventure map) or shows the balance panel (any other screen). False, nothing credited and no
    // effect, when the wallet refused or could not store the credit.
    bool shootCoinsAndAddToBalance(qx::Node* itemImage, int64_t amount, Item* collected = nullptr);
    // The reward's whole coins: the value cut towards 0, within the wallet's limits.
    static int64_t wholeCoinsOf(double rewardValue);
    // The collected records as stored with the item's line added (unchanged when it is there already).
    std::string collectedTextWith(const Item* item) const;

    // The item is collected: claimed for this run and remembered in the player data for its schedule.
    void rememberCollected(Item* item);
    bool wasCollectedBefore(const Item* item) const;

    Service* getService() const { return m_service; }
    const std::vector<Item*>& getItems() const { return m_items; }
    bool didRequestPoll() const { return m_didRequestPoll; }

    // The last placement made, and how many were made in the run.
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
    qx::PicturesAhead m_itemPictures;
    bool m_itemPicturesHeld = false;
};
