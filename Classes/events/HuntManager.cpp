/*
 * Runs a hunt from the server poll to the placed item, written once as a template for the Easter,
 * Halloween and World Cup hunts. The service posts its data event, the manager rebuilds its item
 * list from it, and each screen-opened event then looks for an uncollected item to place on that
 * screen. Collected items are kept as text lines in the key-value store and checked again whenever
 * a reply is taken over. Without a service the manager still exists, but it neither polls nor
 * places an item.
 */
#include "events/HuntManager.h"

#include <new>
#include <sstream>

#include "adventure/AdventureMapLayer.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/LobbyScreen.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "events/EasterEgg2018Manager.h"
#include "events/EasterEgg2018Service.h"
#include "events/Halloween2018Manager.h"
#include "events/Halloween2018Service.h"
#include "events/WorldCup2018Manager.h"
#include "events/WorldCup2018Service.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Each name observed in init also has to be in the destructor's removal list.
constexpr const char* kLobbyOpenedEvent = "STAGE_SELECT_LAYER_OPENED";
constexpr const char* kInboxOpenedEvent = "INBOX_LAYER_OPENED";
constexpr const char* kStoreOpenedEvent = "STORE_OPENED";
constexpr const char* kEnteredMachineEvent = "BASESTAGE_ENTERED_MACHINE";
constexpr const char* kAdventureMapEvent = "ADVENTURE_MAP_LAYER_CREATED";
constexpr const char* kInternetOnEvent = "INTERNET_ON_EVENT";
constexpr const char* kFeatureFinishedEvent = "FEATURE_DOWNLOAD_FINISHED_EVENT";
constexpr int kReelMachinePage = 3;

}  // namespace

template <class Derived, class Item, class Service>
Derived* HuntManager<Derived, Item, Service>::sharedManager() {
    // Created on first use. If creation fails the pointer stays null, so the next call tries
    // again. The extra reference keeps the manager alive until purgeSharedManager.
    if (!s_sharedManager) {
        s_sharedManager = create();
        if (s_sharedManager) {
            s_sharedManager->retain();
            SmartLogger::log("%s::sharedManager - created", Derived::names().name);
        }
    }
    return s_sharedManager;
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::purgeSharedManager() {
    if (!s_sharedManager) return;
    Derived* manager = s_sharedManager;
    // The pointer is cleared before the release, so it does not point at a manager that is being
    // destroyed.
    s_sharedManager = nullptr;
    manager->release();
}

template <class Derived, class Item, class Service>
Derived* HuntManager<Derived, Item, Service>::create() {
    return createWith(new (std::nothrow) Derived());
}

template <class Derived, class Item, class Service>
HuntManager<Derived, Item, Service>::~HuntManager() {
    NotificationCenter* center = NotificationCenter::getInstance();
    // The observers are removed by name so that no event reaches a destroyed manager. The internet
    // event may already have been dropped by the poll.
    for (const char* name : {kLobbyOpenedEvent, kInboxOpenedEvent, kStoreOpenedEvent, kEnteredMachineEvent,
                             kAdventureMapEvent, Service::kDataEvent, kInternetOnEvent, kFeatureFinishedEvent})
        center->removeObserver(this, name);
    clearItems();
    if (m_service) m_service->release();
    m_service = nullptr;
}

template <class Derived, class Item, class Service>
bool HuntManager<Derived, Item, Service>::init() {
    if (!Node::init()) return false;
    m_didRequestPoll = false;

    // Observers are in place before the service is created and the poll goes out, so the reply's
    // event finds its listener.
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(HuntManager::onStageSelectLayerOpened), kLobbyOpenedEvent);
    center->addObserver(this, notification_selector(HuntManager::onInboxOpened), kInboxOpenedEvent);
    center->addObserver(this, notification_selector(HuntManager::onStoreOpened), kStoreOpenedEvent);
    center->addObserver(this, notification_selector(HuntManager::onEnteredMachine), kEnteredMachineEvent);
    center->addObserver(this, notification_selector(HuntManager::onAdventureMapOpened), kAdventureMapEvent);
    center->addObserver(this, notification_selector(HuntManager::onServerDataReceived), Service::kDataEvent);
    center->addObserver(this, notification_selector(HuntManager::pollServerForItemData), kInternetOnEvent);
    // The pictures come with a downloaded package, so a finished download is another moment to try
    // to hold them.
    center->addObserver(this, kFeatureFinishedEvent, [this](Ref*) { holdItemPicturesAhead(); });

    m_service = Service::create();
    if (m_service) {
        m_service->init();
        // Balanced by the release in the destructor.
        m_service->retain();
    }
    // Tries at once. When the device is offline this does nothing, and the internet observer above
    // repeats the call later.
    pollServerForItemData();
    return true;
}

// ---- the run's poll and its reply ---------------------------------------------------------------------

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::pollServerForItemData(Ref*) {
    // An attempt made offline returns before the flag is set, so it does not use up the run's
    // single poll.
    if (m_didRequestPoll || !m_service || !Tools::isConnectedToInternet()) return;
    m_didRequestPoll = true;
    m_service->pollServerForData();
    // Once the poll is out, later connection changes have nothing left to trigger.
    NotificationCenter::getInstance()->removeObserver(this, kInternetOnEvent);
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::onServerDataReceived(Ref*) {
    if (!m_service || !m_service->m_isEnabled) return;
    // The service's list holds all the items it has accepted so far, so the manager's list is
    // rebuilt from empty; appending would duplicate entries.
    clearItems();
    // The service writes its schedule id before it posts the event, and wasCollectedBefore below
    // depends on that id.
    for (Dictionary* data : m_service->m_itemsData) {
        Item* item = Item::createWithParameters(data);
        if (!item) continue;
        // A reply may list an item the player collected in an earlier run as unclaimed; it stays collected.
        if (!item->m_isClaimed && wasCollectedBefore(item)) item->m_isClaimed = true;
        // The factory returns an autoreleased item; this reference keeps it until clearItems.
        item->retain();
        m_items.push_back(item);
    }
    // Pictures held for the previous list are let go and the flag is reset before a new hold is
    // tried for the new list.
    m_itemPictures.letGo();
    m_itemPicturesHeld = false;
    holdItemPicturesAhead();
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::clearItems() {
    for (Item* item : m_items) item->release();
    m_items.clear();
}

// ---- look-ups -----------------------------------------------------------------------------------------

template <class Derived, class Item, class Service>
Item* HuntManager<Derived, Item, Service>::getItemForPlacement(HUNT_PLACEMENT_TYPE placement,
                                                               const std::string& themeTag) const {
    // The first match in reply order wins. If two items share a placement, collecting the first
    // does not bring up the second, because the look-up keeps returning the claimed one.
    for (Item* item : m_items) {
        if (item->m_placement == placement && item->m_themeTag == themeTag) return item;
    }
    return nullptr;
}

template <class Derived, class Item, class Service>
bool HuntManager<Derived, Item, Service>::isItemAlreadyCollectedForPlacement(HUNT_PLACEMENT_TYPE placement,
                                                                             const std::string& themeTag) const {
    const Item* item = getItemForPlacement(placement, themeTag);
    // A placement without an item counts as collected, so callers need a single test for "nothing
    // to find here".
    return !item || item->m_isClaimed;
}

template <class Derived, class Item, class Service>
bool HuntManager<Derived, Item, Service>::isFeatureAvailable() {
    ContentManager* content = ContentManager::sharedContentManager();
    // A missing content or download manager means the package cannot be confirmed, and the hunt is
    // then treated as unavailable.
    FeatureDownloadManager* downloads = content ? content->getFeatureDownloadManager() : nullptr;
    return downloads && !downloads->shouldDownloadPackage(Derived::names().featureTag);
}

template <class Derived, class Item, class Service>
bool HuntManager<Derived, Item, Service>::shouldUseFlyingItem() const {
    return m_service && m_service->m_isEnabled && isFeatureAvailable();
}

// ---- the screens --------------------------------------------------------------------------------------

template <class Derived, class Item, class Service>
Item* HuntManager<Derived, Item, Service>::itemToPlace(HUNT_PLACEMENT_TYPE placement,
                                                       const std::string& themeTag) const {
    // All screens go through these checks, so switching the hunt off, a missing package or a
    // collected item stops placement everywhere. The flag is read at each opening, so a change
    // takes effect on the next screen.
    if (!m_service || !m_service->m_isEnabled) return nullptr;
    if (!isFeatureAvailable()) return nullptr;
    if (isItemAlreadyCollectedForPlacement(placement, themeTag)) return nullptr;
    return getItemForPlacement(placement, themeTag);
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::onStageSelectLayerOpened(Ref*) {
    // Placement measures from the window, whether or not the hunt runs.
    const Size& window = Director::getInstance()->getWinSize();
    m_screenWidth = window.width;
    m_screenHeight = window.height;
    holdItemPicturesAhead();
    Item* item = itemToPlace(HUNT_PLACEMENT_LOBBY, "");
    if (!item) return;
    // The lobby event's argument is not used; the node comes from the current lobby screen, and
    // without one the item is not placed.
    LobbyScreen* lobby = LobbyScreen::current();
    if (!lobby) return;
    placeItem(item, BOTTOM_RIGHT, lobby->asNode(), kLobbyZOrder);
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::onInboxOpened(Ref* object) {
    holdItemPicturesAhead();
    Item* item = itemToPlace(HUNT_PLACEMENT_INBOX, "");
    // The event carries the inbox itself as its object. A null or a non-node object leaves nothing
    // to attach to, and the item stays uncollected for the next opening.
    auto* inbox = dynamic_cast<Node*>(object);
    if (!item || !inbox) return;
    placeItem(item, LEFT_EDGE, inbox, kInboxZOrder);
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::onStoreOpened(Ref* object) {
    holdItemPicturesAhead();
    Item* item = itemToPlace(HUNT_PLACEMENT_STORE, "");
    auto* store = dynamic_cast<Node*>(object);
    if (!item || !store) return;
    placeItem(item, RIGHT_EDGE, store, kStoreZOrder);
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::onEnteredMachine(Ref*) {
    holdItemPicturesAhead();
    // Entering a machine is announced by an event that is acted on just while the page state is
    // that of a reel machine.
    if (g_nPageState != kReelMachinePage) return;
    BaseStage* stage = BaseStage::Instance();
    if (!stage) return;
    // A machine's item is found by the theme in play, which has to equal the tag taken from the
    // item's "stage-" placement exactly.
    Item* item = itemToPlace(HUNT_PLACEMENT_STAGE, g_sCurrentTheme);
    if (!item) return;
    static const HUNT_POSITION kPositions[] = {LEFT_EDGE, RIGHT_EDGE, BOTTOM_LEFT, BOTTOM_RIGHT};
    // Masking with 3 gives an index from 0 to 3, for example 7 & 3 = 3 for BOTTOM_RIGHT. The mask
    // relies on the table having exactly four entries.
    placeItem(item, kPositions[RandomSource::next() & 3u], stage, kMachineZOrder);
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::onAdventureMapOpened(Ref*) {
    holdItemPicturesAhead();
    Item* item = itemToPlace(HUNT_PLACEMENT_TRAIL, "");
    if (!item) return;
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (!map) return;
    placeItem(item, RIGHT_EDGE, map, kAdventureMapZOrder);
}

// ---- collected items in the player data ----------------------------------------------------------------

template <class Derived, class Item, class Service>
std::string HuntManager<Derived, Item, Service>::collectedLine(const Item* item) const {
    const std::string scheduleId = m_service ? m_service->m_scheduleId : std::string();
    // Schedule id, type and placement are joined by tabs: schedule "12", type 3 in the lobby gives
    // "12", "3" and "lobby" on one line. With the schedule id in the line, the same item under a
    // new schedule counts as not collected. Changing this form would make lines already stored
    // stop matching.
    std::string line = scheduleId + "\t" + std::to_string(item->m_type) + "\t" + item->getPlacementAsString();
    // A line break inside the server's texts must not split the entry.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

template <class Derived, class Item, class Service>
bool HuntManager<Derived, Item, Service>::wasCollectedBefore(const Item* item) const {
    if (!item) return false;
    // The line is built by the same method that made the stored ones, so replaced line breaks
    // match as well.
    const std::string wanted = collectedLine(item);
    // Lines that are not of this form (an edited store) match nothing.
    std::istringstream stored(KeyValueStore::getInstance()->getStringForKey(Derived::names().collectedKey));
    for (std::string line; std::getline(stored, line);) {
        // The whole line has to be equal; a partial match would confuse type 1 with type 11.
        if (line == wanted) return true;
    }
    return false;
}

template <class Derived, class Item, class Service>
std::string HuntManager<Derived, Item, Service>::collectedTextWith(const Item* item) const {
    // Returns the full text to store and writes nothing itself. For a null or already recorded
    // item that is the stored text unchanged, so repeated calls add no duplicate lines.
    std::string stored = KeyValueStore::getInstance()->getStringForKey(Derived::names().collectedKey);
    if (!item || wasCollectedBefore(item)) return stored;
    // If the stored text lacks its final line break, the new entry would run into the last one and
    // neither would be found again.
    if (!stored.empty() && stored.back() != '\n') stored += '\n';
    return stored + collectedLine(item) + "\n";
}

template <class Derived, class Item, class Service>
void HuntManager<Derived, Item, Service>::rememberCollected(Item* item) {
    if (!item) return;
    // Marked in memory first, so the item counts as collected in this run even when the line is
    // already stored and the method returns early.
    item->m_isClaimed = true;
    if (wasCollectedBefore(item)) return;
    KeyValueStore::getInstance()->setStringForKey(Derived::names().collectedKey, collectedTextWith(item));
}

// Every instantiation has its own pointer, so the hunts do not share a manager.
template <class Derived, class Item, class Service>
Derived* HuntManager<Derived, Item, Service>::s_sharedManager = nullptr;

// The template's bodies are in this source file, so each hunt has to be instantiated here; a new
// hunt without such a line would fail to link.
template class HuntManager<EasterEgg2018Manager, EasterEgg2018, EasterEgg2018Service>;
template class HuntManager<Halloween2018Manager, Halloween2018Pumpkin, Halloween2018Service>;
template class HuntManager<WorldCup2018Manager, WorldCup2018Ball, WorldCup2018Service>;
