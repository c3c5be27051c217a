#include "events/Halloween2018Manager.h"

#include <new>
#include <sstream>

#include "adventure/AdventureMapLayer.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "events/Halloween2018Service.h"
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

Halloween2018Manager* g_sharedManager = nullptr;

}  // namespace

Halloween2018Manager* Halloween2018Manager::sharedManager() {
    if (!g_sharedManager) {
        g_sharedManager = create();
        if (g_sharedManager) {
            g_sharedManager->retain();
            SmartLogger::log("Halloween2018Manager::sharedManager - created");
        }
    }
    return g_sharedManager;
}

void Halloween2018Manager::purgeSharedManager() {
    if (!g_sharedManager) return;
    Halloween2018Manager* manager = g_sharedManager;
    g_sharedManager = nullptr;
    manager->release();
}

Halloween2018Manager* Halloween2018Manager::create() {
    return createWith(new (std::nothrow) Halloween2018Manager());
}

Halloween2018Manager::~Halloween2018Manager() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {kLobbyOpenedEvent, kInboxOpenedEvent, kStoreOpenedEvent, kEnteredMachineEvent,
                             kAdventureMapEvent, Halloween2018Service::kDataEvent, kInternetOnEvent})
        center->removeObserver(this, name);
    clearHalloweens();
    if (m_service) m_service->release();
    m_service = nullptr;
}

bool Halloween2018Manager::init() {
    if (!Node::init()) return false;
    m_didRequestPoll = false;

    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(Halloween2018Manager::onStageSelectLayerOpened), kLobbyOpenedEvent);
    center->addObserver(this, notification_selector(Halloween2018Manager::onInboxOpened), kInboxOpenedEvent);
    center->addObserver(this, notification_selector(Halloween2018Manager::onStoreOpened), kStoreOpenedEvent);
    center->addObserver(this, notification_selector(Halloween2018Manager::onEnteredMachine), kEnteredMachineEvent);
    center->addObserver(this, notification_selector(Halloween2018Manager::onAdventureMapOpened), kAdventureMapEvent);
    center->addObserver(this, notification_selector(Halloween2018Manager::onServerPumpkinDataReceived),
                        Halloween2018Service::kDataEvent);
    center->addObserver(this, notification_selector(Halloween2018Manager::pollServerForPumpkinData), kInternetOnEvent);

    m_service = Halloween2018Service::create();
    if (m_service) {
        m_service->init();
        m_service->retain();
    }
    pollServerForPumpkinData();
    return true;
}

// ---- the run's poll and its reply ---------------------------------------------------------------------

void Halloween2018Manager::pollServerForPumpkinData(Ref*) {
    if (m_didRequestPoll || !m_service || !Tools::isConnectedToInternet()) return;
    m_didRequestPoll = true;
    m_service->pollServerForData();
    NotificationCenter::getInstance()->removeObserver(this, kInternetOnEvent);
}

void Halloween2018Manager::onServerPumpkinDataReceived(Ref*) {
    if (!m_service || !m_service->m_isEnabled) return;
    clearHalloweens();
    for (Dictionary* data : m_service->m_itemsData) {
        Halloween2018Pumpkin* item = Halloween2018Pumpkin::createWithParameters(data);
        if (!item) continue;
        // A reply may list a pumpkin the player collected in an earlier run as unclaimed; it stays collected.
        if (!item->m_isClaimed && wasCollectedBefore(item)) item->m_isClaimed = true;
        item->retain();
        m_items.push_back(item);
    }
}

void Halloween2018Manager::clearHalloweens() {
    for (Halloween2018Pumpkin* item : m_items) item->release();
    m_items.clear();
}

// ---- look-ups -----------------------------------------------------------------------------------------

Halloween2018Pumpkin* Halloween2018Manager::getPumpkinForPlacement(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                                                   const std::string& themeTag) const {
    for (Halloween2018Pumpkin* item : m_items) {
        if (item->m_placement == placement && item->m_themeTag == themeTag) return item;
    }
    return nullptr;
}

bool Halloween2018Manager::isPumpkinAlreadyCollectedForPlacement(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                                                 const std::string& themeTag) const {
    const Halloween2018Pumpkin* item = getPumpkinForPlacement(placement, themeTag);
    return !item || item->m_isClaimed;
}

bool Halloween2018Manager::isHalloween2018FeatureAvailable() {
    ContentManager* content = ContentManager::sharedContentManager();
    FeatureDownloadManager* downloads = content ? content->getFeatureDownloadManager() : nullptr;
    return downloads && !downloads->shouldDownloadPackage(kFeatureTag);
}

bool Halloween2018Manager::shouldUseHalloweenFlyingPumpkin() const {
    return m_service && m_service->m_isEnabled && isHalloween2018FeatureAvailable();
}

// ---- the screens --------------------------------------------------------------------------------------

Halloween2018Pumpkin* Halloween2018Manager::itemToPlace(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE placement,
                                                        const std::string& themeTag) const {
    if (!m_service || !m_service->m_isEnabled) return nullptr;
    if (!isHalloween2018FeatureAvailable()) return nullptr;
    if (isPumpkinAlreadyCollectedForPlacement(placement, themeTag)) return nullptr;
    return getPumpkinForPlacement(placement, themeTag);
}

void Halloween2018Manager::onStageSelectLayerOpened(Ref*) {
    // Placement measures from the window, whether or not the hunt runs.
    const Size& window = Director::getInstance()->getWinSize();
    m_screenWidth = window.width;
    m_screenHeight = window.height;
    Halloween2018Pumpkin* item = itemToPlace(HALLOWEEN_PUMPKIN_2018_PLACEMENT_LOBBY, "");
    if (!item) return;
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (!lobby) return;
    placePumpkin(item, BOTTOM_RIGHT, lobby, kLobbyZOrder);
}

void Halloween2018Manager::onInboxOpened(Ref* object) {
    Halloween2018Pumpkin* item = itemToPlace(HALLOWEEN_PUMPKIN_2018_PLACEMENT_INBOX, "");
    auto* inbox = dynamic_cast<Node*>(object);
    if (!item || !inbox) return;
    placePumpkin(item, LEFT_EDGE, inbox, kInboxZOrder);
}

void Halloween2018Manager::onStoreOpened(Ref* object) {
    Halloween2018Pumpkin* item = itemToPlace(HALLOWEEN_PUMPKIN_2018_PLACEMENT_STORE, "");
    auto* store = dynamic_cast<Node*>(object);
    if (!item || !store) return;
    placePumpkin(item, RIGHT_EDGE, store, kStoreZOrder);
}

void Halloween2018Manager::onEnteredMachine(Ref*) {
    if (g_nPageState != kReelMachinePage) return;
    BaseStage* stage = BaseStage::Instance();
    if (!stage) return;
    Halloween2018Pumpkin* item = itemToPlace(HALLOWEEN_PUMPKIN_2018_PLACEMENT_STAGE, g_sCurrentTheme);
    if (!item) return;
    static const HALLOWEEN_2018_POSITION kPositions[] = {LEFT_EDGE, RIGHT_EDGE, BOTTOM_LEFT, BOTTOM_RIGHT};
    placePumpkin(item, kPositions[RandomSource::next() & 3u], stage, kMachineZOrder);
}

void Halloween2018Manager::onAdventureMapOpened(Ref*) {
    Halloween2018Pumpkin* item = itemToPlace(HALLOWEEN_PUMPKIN_2018_PLACEMENT_TRAIL, "");
    if (!item) return;
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (!map) return;
    placePumpkin(item, RIGHT_EDGE, map, kAdventureMapZOrder);
}

void Halloween2018Manager::placePumpkin(Halloween2018Pumpkin* item, HALLOWEEN_2018_POSITION position, Node* parent,
                                        int zOrder) {
    if (!item || !parent) return;
    int tag = 0;
    if (!Halloween2018Pumpkin::nodeTagForType(item->m_type, tag)) {
        SmartLogger::log("Halloween2018Manager::placePumpkin - type %d has no node tag, not placed", item->m_type);
        return;
    }
    m_lastPlacement = Placement{item, position, parent, zOrder};
    ++m_placementCount;
    SmartLogger::log("Halloween2018Manager::placePumpkin - %s at %d", item->getPlacementAsString().c_str(),
                     static_cast<int>(position));
}

// ---- collected pumpkins in the player data ----------------------------------------------------------------

std::string Halloween2018Manager::collectedLine(const Halloween2018Pumpkin* item) const {
    const std::string scheduleId = m_service ? m_service->m_scheduleId : std::string();
    std::string line = scheduleId + "\t" + std::to_string(item->m_type) + "\t" + item->getPlacementAsString();
    // A line break inside the server's texts must not split the entry.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

bool Halloween2018Manager::wasCollectedBefore(const Halloween2018Pumpkin* item) const {
    if (!item) return false;
    const std::string wanted = collectedLine(item);
    // Lines that are not of this form (an edited store) match nothing.
    std::istringstream stored(KeyValueStore::getInstance()->getStringForKey(kCollectedKey));
    for (std::string line; std::getline(stored, line);) {
        if (line == wanted) return true;
    }
    return false;
}

void Halloween2018Manager::rememberCollected(Halloween2018Pumpkin* item) {
    if (!item) return;
    item->m_isClaimed = true;
    if (wasCollectedBefore(item)) return;
    KeyValueStore* store = KeyValueStore::getInstance();
    std::string stored = store->getStringForKey(kCollectedKey);
    if (!stored.empty() && stored.back() != '\n') stored += '\n';
    store->setStringForKey(kCollectedKey, stored + collectedLine(item) + "\n");
}
