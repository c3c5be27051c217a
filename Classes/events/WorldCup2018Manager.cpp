#include "events/WorldCup2018Manager.h"

#include <new>
#include <sstream>

#include "adventure/AdventureMapLayer.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "events/WorldCup2018Service.h"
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

WorldCup2018Manager* g_sharedManager = nullptr;

}  // namespace

WorldCup2018Manager* WorldCup2018Manager::sharedManager() {
    if (!g_sharedManager) {
        g_sharedManager = create();
        if (g_sharedManager) {
            g_sharedManager->retain();
            SmartLogger::log("WorldCup2018Manager::sharedManager - created");
        }
    }
    return g_sharedManager;
}

void WorldCup2018Manager::purgeSharedManager() {
    if (!g_sharedManager) return;
    WorldCup2018Manager* manager = g_sharedManager;
    g_sharedManager = nullptr;
    manager->release();
}

WorldCup2018Manager* WorldCup2018Manager::create() {
    return createWith(new (std::nothrow) WorldCup2018Manager());
}

WorldCup2018Manager::~WorldCup2018Manager() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {kLobbyOpenedEvent, kInboxOpenedEvent, kStoreOpenedEvent, kEnteredMachineEvent,
                             kAdventureMapEvent, WorldCup2018Service::kDataEvent, kInternetOnEvent})
        center->removeObserver(this, name);
    clearWorldCups();
    if (m_service) m_service->release();
    m_service = nullptr;
}

bool WorldCup2018Manager::init() {
    if (!Node::init()) return false;
    m_didRequestPoll = false;

    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(WorldCup2018Manager::onStageSelectLayerOpened), kLobbyOpenedEvent);
    center->addObserver(this, notification_selector(WorldCup2018Manager::onInboxOpened), kInboxOpenedEvent);
    center->addObserver(this, notification_selector(WorldCup2018Manager::onStoreOpened), kStoreOpenedEvent);
    center->addObserver(this, notification_selector(WorldCup2018Manager::onEnteredMachine), kEnteredMachineEvent);
    center->addObserver(this, notification_selector(WorldCup2018Manager::onAdventureMapOpened), kAdventureMapEvent);
    center->addObserver(this, notification_selector(WorldCup2018Manager::onServerBallDataReceived),
                        WorldCup2018Service::kDataEvent);
    center->addObserver(this, notification_selector(WorldCup2018Manager::pollServerForBallData), kInternetOnEvent);

    m_service = WorldCup2018Service::create();
    if (m_service) {
        m_service->init();
        m_service->retain();
    }
    pollServerForBallData();
    return true;
}

// ---- the run's poll and its reply ---------------------------------------------------------------------

void WorldCup2018Manager::pollServerForBallData(Ref*) {
    if (m_didRequestPoll || !m_service || !Tools::isConnectedToInternet()) return;
    m_didRequestPoll = true;
    m_service->pollServerForData();
    NotificationCenter::getInstance()->removeObserver(this, kInternetOnEvent);
}

void WorldCup2018Manager::onServerBallDataReceived(Ref*) {
    if (!m_service || !m_service->m_isEnabled) return;
    clearWorldCups();
    for (Dictionary* data : m_service->m_itemsData) {
        WorldCup2018Ball* item = WorldCup2018Ball::createWithParameters(data);
        if (!item) continue;
        // A reply may list a ball the player collected in an earlier run as unclaimed; it stays collected.
        if (!item->m_isClaimed && wasCollectedBefore(item)) item->m_isClaimed = true;
        item->retain();
        m_items.push_back(item);
    }
}

void WorldCup2018Manager::clearWorldCups() {
    for (WorldCup2018Ball* item : m_items) item->release();
    m_items.clear();
}

// ---- look-ups -----------------------------------------------------------------------------------------

WorldCup2018Ball* WorldCup2018Manager::getBallForPlacement(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement,
                                                           const std::string& themeTag) const {
    for (WorldCup2018Ball* item : m_items) {
        if (item->m_placement == placement && item->m_themeTag == themeTag) return item;
    }
    return nullptr;
}

bool WorldCup2018Manager::isBallAlreadyCollectedForPlacement(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement,
                                                             const std::string& themeTag) const {
    const WorldCup2018Ball* item = getBallForPlacement(placement, themeTag);
    return !item || item->m_isClaimed;
}

bool WorldCup2018Manager::isWorldCup2018FeatureAvailable() {
    ContentManager* content = ContentManager::sharedContentManager();
    FeatureDownloadManager* downloads = content ? content->getFeatureDownloadManager() : nullptr;
    return downloads && !downloads->shouldDownloadPackage(kFeatureTag);
}

bool WorldCup2018Manager::shouldUseWorldCupFlyingBall() const {
    return m_service && m_service->m_isEnabled && isWorldCup2018FeatureAvailable();
}

// ---- the screens --------------------------------------------------------------------------------------

WorldCup2018Ball* WorldCup2018Manager::itemToPlace(WORLD_CUP_BALL_2018_PLACEMENT_TYPE placement,
                                                   const std::string& themeTag) const {
    if (!m_service || !m_service->m_isEnabled) return nullptr;
    if (!isWorldCup2018FeatureAvailable()) return nullptr;
    if (isBallAlreadyCollectedForPlacement(placement, themeTag)) return nullptr;
    return getBallForPlacement(placement, themeTag);
}

void WorldCup2018Manager::onStageSelectLayerOpened(Ref*) {
    // Placement measures from the window, whether or not the hunt runs.
    const Size& window = Director::getInstance()->getWinSize();
    m_screenWidth = window.width;
    m_screenHeight = window.height;
    WorldCup2018Ball* item = itemToPlace(WORLD_CUP_BALL_2018_PLACEMENT_LOBBY, "");
    if (!item) return;
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (!lobby) return;
    placeBall(item, BOTTOM_RIGHT, lobby, kLobbyZOrder);
}

void WorldCup2018Manager::onInboxOpened(Ref* object) {
    WorldCup2018Ball* item = itemToPlace(WORLD_CUP_BALL_2018_PLACEMENT_INBOX, "");
    auto* inbox = dynamic_cast<Node*>(object);
    if (!item || !inbox) return;
    placeBall(item, LEFT_EDGE, inbox, kInboxZOrder);
}

void WorldCup2018Manager::onStoreOpened(Ref* object) {
    WorldCup2018Ball* item = itemToPlace(WORLD_CUP_BALL_2018_PLACEMENT_STORE, "");
    auto* store = dynamic_cast<Node*>(object);
    if (!item || !store) return;
    placeBall(item, RIGHT_EDGE, store, kStoreZOrder);
}

void WorldCup2018Manager::onEnteredMachine(Ref*) {
    if (g_nPageState != kReelMachinePage) return;
    BaseStage* stage = BaseStage::Instance();
    if (!stage) return;
    WorldCup2018Ball* item = itemToPlace(WORLD_CUP_BALL_2018_PLACEMENT_STAGE, g_sCurrentTheme);
    if (!item) return;
    static const WORLD_CUP_2018_POSITION kPositions[] = {LEFT_EDGE, RIGHT_EDGE, BOTTOM_LEFT, BOTTOM_RIGHT};
    placeBall(item, kPositions[RandomSource::next() & 3u], stage, kMachineZOrder);
}

void WorldCup2018Manager::onAdventureMapOpened(Ref*) {
    WorldCup2018Ball* item = itemToPlace(WORLD_CUP_BALL_2018_PLACEMENT_TRAIL, "");
    if (!item) return;
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (!map) return;
    placeBall(item, RIGHT_EDGE, map, kAdventureMapZOrder);
}

void WorldCup2018Manager::placeBall(WorldCup2018Ball* item, WORLD_CUP_2018_POSITION position, Node* parent,
                                    int zOrder) {
    if (!item || !parent) return;
    int tag = 0;
    if (!WorldCup2018Ball::nodeTagForType(item->m_type, tag)) {
        SmartLogger::log("WorldCup2018Manager::placeBall - type %d has no node tag, not placed", item->m_type);
        return;
    }
    m_lastPlacement = Placement{item, position, parent, zOrder};
    ++m_placementCount;
    SmartLogger::log("WorldCup2018Manager::placeBall - %s at %d", item->getPlacementAsString().c_str(),
                     static_cast<int>(position));
}

// ---- collected balls in the player data ----------------------------------------------------------------

std::string WorldCup2018Manager::collectedLine(const WorldCup2018Ball* item) const {
    const std::string scheduleId = m_service ? m_service->m_scheduleId : std::string();
    std::string line = scheduleId + "\t" + std::to_string(item->m_type) + "\t" + item->getPlacementAsString();
    // A line break inside the server's texts must not split the entry.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

bool WorldCup2018Manager::wasCollectedBefore(const WorldCup2018Ball* item) const {
    if (!item) return false;
    const std::string wanted = collectedLine(item);
    // Lines that are not of this form (an edited store) match nothing.
    std::istringstream stored(KeyValueStore::getInstance()->getStringForKey(kCollectedKey));
    for (std::string line; std::getline(stored, line);) {
        if (line == wanted) return true;
    }
    return false;
}

void WorldCup2018Manager::rememberCollected(WorldCup2018Ball* item) {
    if (!item) return;
    item->m_isClaimed = true;
    if (wasCollectedBefore(item)) return;
    KeyValueStore* store = KeyValueStore::getInstance();
    std::string stored = store->getStringForKey(kCollectedKey);
    if (!stored.empty() && stored.back() != '\n') stored += '\n';
    store->setStringForKey(kCollectedKey, stored + collectedLine(item) + "\n");
}
