#include "events/EasterEgg2018Manager.h"

#include <new>
#include <sstream>

#include "adventure/AdventureMapLayer.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "events/EasterEgg2018Service.h"
#include "lobby/StageSelectLayer.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kLobbyOpenedEvent = "STAGE_SELECT_LAYER_OPENED";
constexpr const char* kInboxOpenedEvent = "INBOX_LAYER_OPENED";
constexpr const char* kStoreOpenedEvent = "STORE_OPENED";
constexpr const char* kEnteredMachineEvent = "BASESTAGE_ENTERED_MACHINE";
constexpr const char* kAdventureMapEvent = "ADVENTURE_MAP_LAYER_CREATED";
constexpr const char* kInternetOnEvent = "INTERNET_ON_EVENT";
constexpr int kReelMachinePage = 3;

EasterEgg2018Manager* g_sharedManager = nullptr;

}  // namespace

EasterEgg2018Manager* EasterEgg2018Manager::sharedManager() {
    if (!g_sharedManager) {
        g_sharedManager = create();
        if (g_sharedManager) {
            g_sharedManager->retain();
            SmartLogger::log("EasterEgg2018Manager::sharedManager - created");
        }
    }
    return g_sharedManager;
}

void EasterEgg2018Manager::purgeSharedManager() {
    if (!g_sharedManager) return;
    EasterEgg2018Manager* manager = g_sharedManager;
    g_sharedManager = nullptr;
    manager->release();
}

EasterEgg2018Manager* EasterEgg2018Manager::create() {
    return createWith(new (std::nothrow) EasterEgg2018Manager());
}

EasterEgg2018Manager::~EasterEgg2018Manager() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {kLobbyOpenedEvent, kInboxOpenedEvent, kStoreOpenedEvent, kEnteredMachineEvent,
                             kAdventureMapEvent, EasterEgg2018Service::kDataEvent, kInternetOnEvent})
        center->removeObserver(this, name);
    clearEasterEggs();
    if (m_service) m_service->release();
    m_service = nullptr;
}

bool EasterEgg2018Manager::init() {
    if (!Node::init()) return false;
    m_didRequestPoll = false;

    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(EasterEgg2018Manager::onStageSelectLayerOpened), kLobbyOpenedEvent);
    center->addObserver(this, notification_selector(EasterEgg2018Manager::onInboxOpened), kInboxOpenedEvent);
    center->addObserver(this, notification_selector(EasterEgg2018Manager::onStoreOpened), kStoreOpenedEvent);
    center->addObserver(this, notification_selector(EasterEgg2018Manager::onEnteredMachine), kEnteredMachineEvent);
    center->addObserver(this, notification_selector(EasterEgg2018Manager::onAdventureMapOpened), kAdventureMapEvent);
    center->addObserver(this, notification_selector(EasterEgg2018Manager::onServerEggDataReceived),
                        EasterEgg2018Service::kDataEvent);
    center->addObserver(this, notification_selector(EasterEgg2018Manager::pollServerForEggData), kInternetOnEvent);

    m_service = EasterEgg2018Service::create();
    if (m_service) {
        m_service->init();
        m_service->retain();
    }
    pollServerForEggData();
    return true;
}

// ---- the run's poll and its reply ---------------------------------------------------------------------

void EasterEgg2018Manager::pollServerForEggData(Ref*) {
    if (m_didRequestPoll || !m_service || !Tools::isConnectedToInternet()) return;
    m_didRequestPoll = true;
    m_service->pollServerForData();
    NotificationCenter::getInstance()->removeObserver(this, kInternetOnEvent);
}

void EasterEgg2018Manager::onServerEggDataReceived(Ref*) {
    if (!m_service || !m_service->m_isEnabled) return;
    clearEasterEggs();
    for (Dictionary* data : m_service->m_itemsData) {
        EasterEgg2018* item = EasterEgg2018::createWithParameters(data);
        if (!item) continue;
        // A reply may list an egg the player collected in an earlier run as unclaimed; it stays collected.
        if (!item->m_isClaimed && wasCollectedBefore(item)) item->m_isClaimed = true;
        item->retain();
        m_items.push_back(item);
    }
}

void EasterEgg2018Manager::clearEasterEggs() {
    for (EasterEgg2018* item : m_items) item->release();
    m_items.clear();
}

// ---- look-ups -----------------------------------------------------------------------------------------

EasterEgg2018* EasterEgg2018Manager::getEggForPlacement(EASTER_EGG_2018_PLACEMENT_TYPE placement,
                                                        const std::string& themeTag) const {
    for (EasterEgg2018* item : m_items) {
        if (item->m_placement == placement && item->m_themeTag == themeTag) return item;
    }
    return nullptr;
}

bool EasterEgg2018Manager::isEggAlreadyCollectedForPlacement(EASTER_EGG_2018_PLACEMENT_TYPE placement,
                                                             const std::string& themeTag) const {
    const EasterEgg2018* item = getEggForPlacement(placement, themeTag);
    return !item || item->m_isClaimed;
}

bool EasterEgg2018Manager::isEasterEgg2018FeatureAvailable() {
    ContentManager* content = ContentManager::sharedContentManager();
    FeatureDownloadManager* downloads = content ? content->getFeatureDownloadManager() : nullptr;
    return downloads && !downloads->shouldDownloadPackage(kFeatureTag);
}

bool EasterEgg2018Manager::shouldUseEasterFlyingEgg() const {
    return m_service && m_service->m_isEnabled && isEasterEgg2018FeatureAvailable();
}

// ---- the screens --------------------------------------------------------------------------------------

EasterEgg2018* EasterEgg2018Manager::itemToPlace(EASTER_EGG_2018_PLACEMENT_TYPE placement,
                                                 const std::string& themeTag) const {
    if (!m_service || !m_service->m_isEnabled) return nullptr;
    if (!isEasterEgg2018FeatureAvailable()) return nullptr;
    if (isEggAlreadyCollectedForPlacement(placement, themeTag)) return nullptr;
    return getEggForPlacement(placement, themeTag);
}

void EasterEgg2018Manager::onStageSelectLayerOpened(Ref*) {
    // Placement measures from the window, whether or not the hunt runs.
    const Size& window = Director::getInstance()->getWinSize();
    m_screenWidth = window.width;
    m_screenHeight = window.height;
    EasterEgg2018* item = itemToPlace(EASTER_EGG_2018_PLACEMENT_LOBBY, "");
    if (!item) return;
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (!lobby) return;
    placeEgg(item, BOTTOM_RIGHT, lobby, kLobbyZOrder);
}

void EasterEgg2018Manager::onInboxOpened(Ref* object) {
    EasterEgg2018* item = itemToPlace(EASTER_EGG_2018_PLACEMENT_INBOX, "");
    auto* inbox = dynamic_cast<Node*>(object);
    if (!item || !inbox) return;
    placeEgg(item, LEFT_EDGE, inbox, kInboxZOrder);
}

void EasterEgg2018Manager::onStoreOpened(Ref* object) {
    EasterEgg2018* item = itemToPlace(EASTER_EGG_2018_PLACEMENT_STORE, "");
    auto* store = dynamic_cast<Node*>(object);
    if (!item || !store) return;
    placeEgg(item, RIGHT_EDGE, store, kStoreZOrder);
}

void EasterEgg2018Manager::onEnteredMachine(Ref*) {
    if (g_nPageState != kReelMachinePage) return;
    BaseStage* stage = BaseStage::Instance();
    if (!stage) return;
    EasterEgg2018* item = itemToPlace(EASTER_EGG_2018_PLACEMENT_STAGE, g_sCurrentTheme);
    if (!item) return;
    static const EASTER_2018_POSITION kPositions[] = {LEFT_EDGE, RIGHT_EDGE, BOTTOM_LEFT, BOTTOM_RIGHT};
    placeEgg(item, kPositions[RandomSource::next() & 3u], stage, kMachineZOrder);
}

void EasterEgg2018Manager::onAdventureMapOpened(Ref*) {
    EasterEgg2018* item = itemToPlace(EASTER_EGG_2018_PLACEMENT_TRAIL, "");
    if (!item) return;
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (!map) return;
    placeEgg(item, RIGHT_EDGE, map, kAdventureMapZOrder);
}

void EasterEgg2018Manager::placeEgg(EasterEgg2018* item, EASTER_2018_POSITION position, Node* parent, int zOrder) {
    if (!item || !parent) return;
    int tag = 0;
    if (!EasterEgg2018::nodeTagForType(item->m_type, tag)) {
        SmartLogger::log("EasterEgg2018Manager::placeEgg - type %d has no node tag, not placed", item->m_type);
        return;
    }
    m_lastPlacement = Placement{item, position, parent, zOrder};
    ++m_placementCount;
    SmartLogger::log("EasterEgg2018Manager::placeEgg - %s at %d", item->getPlacementAsString().c_str(),
                     static_cast<int>(position));
}

// ---- collected eggs in the player data ----------------------------------------------------------------

std::string EasterEgg2018Manager::collectedLine(const EasterEgg2018* item) const {
    const std::string scheduleId = m_service ? m_service->m_scheduleId : std::string();
    std::string line = scheduleId + "\t" + std::to_string(item->m_type) + "\t" + item->getPlacementAsString();
    // A line break inside the server's texts must not split the entry.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

bool EasterEgg2018Manager::wasCollectedBefore(const EasterEgg2018* item) const {
    if (!item) return false;
    const std::string wanted = collectedLine(item);
    // Lines that are not of this form (an edited store) match nothing.
    std::istringstream stored(KeyValueStore::getInstance()->getStringForKey(kCollectedKey));
    for (std::string line; std::getline(stored, line);) {
        if (line == wanted) return true;
    }
    return false;
}

void EasterEgg2018Manager::rememberCollected(EasterEgg2018* item) {
    if (!item) return;
    item->m_isClaimed = true;
    if (wasCollectedBefore(item)) return;
    KeyValueStore* store = KeyValueStore::getInstance();
    std::string stored = store->getStringForKey(kCollectedKey);
    if (!stored.empty() && stored.back() != '\n') stored += '\n';
    store->setStringForKey(kCollectedKey, stored + collectedLine(item) + "\n");
}
