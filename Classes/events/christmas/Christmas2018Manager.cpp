/*
 * Runs the season for the lobby: it asks the server once for gift data, keeps the gift records,
 * and decides when snow, the lobby Santa and the gift centre appear. Control arrives through
 * notifications registered in init and through a scheduler timer that retries while no enabled
 * reply has come. A reply fills m_gifts; the lobby's finished-loading event then puts up the
 * Santa, whose click leads to the centre, whose closing gives the promotions back their display.
 * m_isLobbySantaShown spans that whole path and freezes the records meanwhile. The picture check
 * of the package stands in front of the lobby effects and remembers its success in a static flag.
 */
#include "events/christmas/Christmas2018Manager.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/LobbyScreen.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "events/christmas/Christmas2018CenterLayer.h"
#include "events/christmas/Christmas2018Gift.h"
#include "events/christmas/Christmas2018SantaLayer.h"
#include "events/christmas/Christmas2018Service.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/ScreenOpening.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOpenedEvent = "STAGE_SELECT_LAYER_OPENED";
constexpr const char* kFinishedLoadingEvent = "STAGE_SELECT_LAYER_FINISHED_LOADING";
constexpr const char* kEnteredMachineEvent = "BASESTAGE_ENTERED_MACHINE";
constexpr const char* kInternetOnEvent = "INTERNET_ON_EVENT";
constexpr const char* kBecameActiveEvent = "APP_BECOME_ACTIVE_EVENT";
constexpr const char* kSnowParticles = "lobby_snow";

// Holds one reference of its own, taken in sharedManager and given back in purgeSharedManager. It
// is still null while create() runs init, so code reached from init must not call sharedManager(),
// or a second manager would be made.
Christmas2018Manager* g_sharedManager = nullptr;

// The pictures of the package in text order, as the package lists them.
std::vector<std::string> buildAssetNames() {
    std::vector<std::string> names = {
        "christmas_center_before_exit_popup",
        "christmas_center_before_exit_popup_exit_button_pressed",
        "christmas_center_before_exit_popup_exit_button_static",
        "christmas_center_before_exit_popup_stay_button_pressed",
        "christmas_center_before_exit_popup_stay_button_static",
        "christmas_center_bg",
        "christmas_center_close_button_pressed",
        "christmas_center_close_button_static",
        "christmas_center_frame_sign_dont_forget",
        "christmas_center_frame_visit_tomorrow",
        "christmas_center_gift_1",
        "christmas_center_gift_10",
    };
    // Gift 10 already stands in the list above because "10" sorts before "2" as text, so the loop
    // adds 2 to 9.
    for (int i = 2; i <= 9; ++i) names.push_back("christmas_center_gift_" + std::to_string(i));
    for (const char* name :
         {"christmas_center_gift_award_font_christmas_2018", "christmas_center_info", "christmas_center_tree",
          "christmas_center_tree_lights_green", "christmas_center_tree_lights_purple",
          "christmas_center_tree_lights_red", "christmas_center_tree_stand", "flying_santa_christmas_2018",
          "lobby_santa_bg", "lobby_santa_frame", "lobby_santa_frame_1", "lobby_santa_frame_2"})
        names.push_back(name);
    // Frames 0 to 25 make 26 names, again in text order: 0, 1, 10 to 19, 2, 20 to 25, 3 to 9. A
    // frame added to the animation needs its name here too, or the package check will not notice
    // its absence.
    const std::string frame = "lobby_santa_frame_animation_";
    names.push_back(frame + "0");
    names.push_back(frame + "1");
    for (int i = 10; i <= 19; ++i) names.push_back(frame + std::to_string(i));
    names.push_back(frame + "2");
    for (int i = 20; i <= 25; ++i) names.push_back(frame + std::to_string(i));
    for (int i = 3; i <= 9; ++i) names.push_back(frame + std::to_string(i));
    names.push_back("lobby_santa_frame_sign_click_here");
    names.push_back("lobby_santa_skeleton_christmas_2018");
    return names;
}

}  // namespace

bool Christmas2018Manager::m_didAlreadyVerifyFeatureAssets = false;
std::vector<std::string> Christmas2018Manager::m_christmas2018Assets;

Christmas2018Manager* Christmas2018Manager::sharedManager() {
    if (!g_sharedManager) {
        g_sharedManager = create();
        if (g_sharedManager) {
            g_sharedManager->retain();
            SmartLogger::log("Christmas2018Manager::sharedManager - created");
        }
    }
    return g_sharedManager;
}

// The pointer is cleared before the release, so sharedManager() cannot hand out the manager that
// is being dropped.
void Christmas2018Manager::purgeSharedManager() {
    if (!g_sharedManager) return;
    Christmas2018Manager* manager = g_sharedManager;
    g_sharedManager = nullptr;
    manager->stopChristmas2018PollingTimer();
    manager->release();
}

Christmas2018Manager* Christmas2018Manager::create() {
    return createWith(new (std::nothrow) Christmas2018Manager());
}

// Undoes init: the six names must match the observers added there, so an observer added in init
// needs its name here as well. The internet observer may already be gone, since a poll removes it.
// The centre and the gifts are let go before the service.
Christmas2018Manager::~Christmas2018Manager() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {kOpenedEvent, kFinishedLoadingEvent, kEnteredMachineEvent,
                             Christmas2018Service::kDataEvent, kInternetOnEvent, kBecameActiveEvent})
        center->removeObserver(this, name);
    Director::getInstance()->getScheduler()->unscheduleSelector(
        schedule_selector(Christmas2018Manager::timedPollServer), this);
    if (m_centerLayer) m_centerLayer->release();
    m_centerLayer = nullptr;
    clearGifts();
    if (m_service) m_service->release();
    m_service = nullptr;
}

bool Christmas2018Manager::init() {
    if (!Node::init()) return false;
    m_didPollServer = false;
    m_isLobbySantaShown = false;
    m_didReceiveEnabledData = false;
    m_didLobbySantaLeave = false;
    m_centerLayer = nullptr;

    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(Christmas2018Manager::onStageSelectLayerOpened), kOpenedEvent);
    center->addObserver(this, notification_selector(Christmas2018Manager::onStageSelectLayerFinishedLoading),
                        kFinishedLoadingEvent);
    center->addObserver(this, notification_selector(Christmas2018Manager::onEnteredMachine), kEnteredMachineEvent);
    // The reply's observer is in place before the first poll further down, so even a reply that
    // comes at once is heard.
    center->addObserver(this, notification_selector(Christmas2018Manager::onServerChristmasGiftsReceived),
                        Christmas2018Service::kDataEvent);
    center->addObserver(this, notification_selector(Christmas2018Manager::pollServerForGiftData), kInternetOnEvent);
    center->addObserver(this, notification_selector(Christmas2018Manager::pollServerForGiftData), kBecameActiveEvent);

    // The service must exist before the poll below, which returns without doing anything when
    // m_service is null.
    m_service = Christmas2018Service::create();
    if (m_service) m_service->retain();

    pollServerForGiftData();
    startChristmas2018PollingTimer();
    return true;
}

// ---- polling -----------------------------------------------------------------------------------------

void Christmas2018Manager::pollServerForGiftData(Ref*) {
    // Being offline leaves m_didPollServer false, so a later event or timer step tries again. Once
    // a request goes out the flag stops further ones: the become-active observer stays registered,
    // but its calls end here.
    if (!Tools::isConnectedToInternet() || m_didPollServer || !m_service) return;
    m_didPollServer = true;
    m_service->pollServerForData();
    NotificationCenter::getInstance()->removeObserver(this, kInternetOnEvent);
}

void Christmas2018Manager::startChristmas2018PollingTimer() {
    SmartLogger::log("startChristmas2018PollingTimer");
    // Dropping a running timer first makes a second start begin a new interval instead of adding
    // to the old one.
    stopChristmas2018PollingTimer();
    Director::getInstance()->getScheduler()->scheduleSelector(schedule_selector(Christmas2018Manager::timedPollServer),
                                                              this, kPollInterval, Scheduler::REPEAT_FOREVER,
                                                              kPollInterval, false);
}

void Christmas2018Manager::stopChristmas2018PollingTimer() {
    SmartLogger::log("stopChristmas2018PollingTimer");
    Director::getInstance()->getScheduler()->unscheduleSelector(
        schedule_selector(Christmas2018Manager::timedPollServer), this);
}

// Covers the case where no event tells that the device is online. Offline at launch and connected
// at 400 s, the step at 300 s does nothing and the one at 600 s polls. After a request the steps
// go on without effect until an enabled reply has been seen, and the next step then removes the
// timer.
void Christmas2018Manager::timedPollServer(float) {
    if (m_didReceiveEnabledData) {
        Director::getInstance()->getScheduler()->unscheduleSelector(
            schedule_selector(Christmas2018Manager::timedPollServer), this);
        return;
    }
    pollServerForGiftData();
}

void Christmas2018Manager::onEnteredMachine(Ref*) {
    if (isChristmas2018FeatureAvailable()) pollServerForGiftData();
}

// ---- the reply's gifts -------------------------------------------------------------------------------

void Christmas2018Manager::onServerChristmasGiftsReceived(Ref*) {
    // A reply with the season off leaves m_didReceiveEnabledData false and the records untouched,
    // so the timer keeps running.
    if (!m_service || !m_service->m_isEnabled) return;
    m_didReceiveEnabledData = true;
    // Gifts on screen are never replaced under the player's finger.
    if (!m_service->m_isTreeGiftsEnabled || m_service->m_giftsData.empty() || m_isLobbySantaShown) return;
    // The old records go just when new ones are there to replace them; a reply with an empty list
    // keeps what is held. The gift items of the centre point at these records, so freeing them
    // while it is open would leave those pointers dangling.
    clearGifts();
    for (Dictionary* data : m_service->m_giftsData) {
        Christmas2018Gift* gift = Christmas2018Gift::createWithParameters(data);
        if (!gift) continue;
        // This reference is the manager's own and is paired with the release in clearGifts. Adding
        // to m_gifts without it would make clearGifts release a reference that was never taken.
        gift->retain();
        m_gifts.push_back(gift);
    }
}

void Christmas2018Manager::clearGifts() {
    for (Christmas2018Gift* gift : m_gifts) gift->release();
    m_gifts.clear();
}

// Ten records with three claimed give 7. No records give 0, which keeps the Santa away just as a
// fully claimed tree does.
int Christmas2018Manager::getNumOfNonClaimedGifts() const {
    int count = 0;
    for (const Christmas2018Gift* gift : m_gifts) count += gift->m_isClaimed ? 0 : 1;
    return count;
}

void Christmas2018Manager::setFlyingSantaEnabled(bool enabled) {
    if (m_service) m_service->m_isFlyingSantaEnabled = enabled;
}

// ---- the lobby ---------------------------------------------------------------------------------------

void Christmas2018Manager::onStageSelectLayerOpened(Ref*) {
    if (!isChristmas2018FeatureAvailable() || !m_service || !m_service->m_isEnabled ||
        !m_service->m_isSnowInLobbyEnabled)
        return;
    if (LobbyScreen* lobby = LobbyScreen::current()) addChristmasSnowParticlesToElement(lobby->asNode());
}

void Christmas2018Manager::addChristmasSnowParticlesToElement(Node* node) {
    if (!node || !isChristmas2018FeatureAvailable()) return;
    ParticleSystemQuad* snow = Tools::emitterByFeatureWithFeature(kSnowParticles, kFeatureTag);
    if (!snow) {
        SmartLogger::log("Christmas2018Manager::addChristmasSnowParticlesToElement - no %s", kSnowParticles);
        return;
    }
    snow->setAutoRemoveOnFinish(true);
    snow->setPositionType(ParticleSystem::PositionType::RELATIVE);
    const Size size = node->getContentSize();
    // The emitter sits at the middle of the node's top edge: a node of 1000 by 600 puts it at
    // (500, 600). With the relative position type the flakes move along with the node.
    snow->setPosition(Vec2(size.width * 0.5f, size.height));
    node->addChild(snow, kSnowZOrder, kSnowTag);
}

void Christmas2018Manager::onStageSelectLayerFinishedLoading(Ref*) {
    if (!isChristmas2018FeatureAvailable() || !m_service || !m_service->m_isEnabled) return;
    // The mark is kept per schedule id, so a new schedule can show the Santa on a day when the
    // previous one already did. A reply that arrives after this event fills the records but puts
    // up no Santa; he waits for the next time the lobby finishes loading.
    const bool displayed = AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId(m_service->m_scheduleId);
    LobbyScreen* lobby = LobbyScreen::current();
    if (m_service->m_isTreeGiftsEnabled && !displayed && lobby) addLobbySantaOnNode(lobby->asNode());
}

void Christmas2018Manager::addLobbySantaOnNode(Node* node) {
    // The gifts are tested here and not in the event handler, so a direct caller gets the same
    // answer: without an unclaimed gift there is no Santa.
    if (!node || !m_service || !m_service->m_isTreeGiftsEnabled || m_gifts.empty() || getNumOfNonClaimedGifts() <= 0)
        return;
    Christmas2018SantaLayer* santa = Christmas2018SantaLayer::createWithCallbackTargetOnSantaClicked(
        this, callfunc_selector(Christmas2018Manager::onLobbySantaClicked));
    if (!santa) {
        SmartLogger::log("Christmas2018Manager::addLobbySantaOnNode - the Santa cannot be built");
        return;
    }
    // Stays true past the Santa's own removal, until onChristmasCenterLayerClosed, so a reply in
    // between cannot replace the records. The promotions are held back over the same span, and
    // enableDisplay there is the counterpart of the call below.
    m_isLobbySantaShown = true;
    if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager()) promotions->disableDisplay();
    // Shifts the layer slightly to the left: a window 1000 wide gives x = -17.
    santa->setPosition(Vec2(Director::getInstance()->getWinSize().width * -0.017f, 0.f));
    santa->setTouchPriority(Christmas2018SantaLayer::kManagerTouchPriority);
    node->addChild(santa, kSantaZOrder);
    // Counted as shown once it is up, clicked or not.
    setCenterDisplayedToday();
}

void Christmas2018Manager::onLobbySantaClicked() {
    openChristmasCenterLayer();
}

void Christmas2018Manager::openChristmasCenterLayer() {
    if (m_centerLayer) return;
    // m_centerLayer stays null until the pictures are in, so two quick calls can both get this
    // far. The second callback is then stopped by the same test at the top of
    // showChristmasCenterLayer. The callback holds a plain pointer to the manager, which has to be
    // alive when it runs.
    LobbyScreen* lobby = LobbyScreen::current();
    // The room opens in the frame after its pictures are in; a tap meanwhile finds it open.
    openScreenWhenDecoded(lobby ? lobby->asNode() : nullptr, Christmas2018CenterLayer::pictures(),
                          [this] { showChristmasCenterLayer(); });
}

void Christmas2018Manager::showChristmasCenterLayer() {
    if (m_centerLayer) return;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(m_service ? m_service->m_scheduleId : std::string()), "challenge_id");
    AnalyticX::reportQXEvent(kEnteredCenterEvent, parameters);
    Christmas2018CenterLayer* center = Christmas2018CenterLayer::createWithCallbackTarget(
        this, callfunc_selector(Christmas2018Manager::onChristmasCenterLayerClosed));
    if (!center) {
        SmartLogger::log("Christmas2018Manager::openChristmasCenterLayer - the centre cannot be built");
        return;
    }
    if (LobbyScreen* lobby = LobbyScreen::current()) lobby->asNode()->addChild(center, kCenterZOrder);
    m_centerLayer = center;
    // Keeps the pointer valid even after the lobby has removed the layer from its tree. The
    // reference ends in onChristmasCenterLayerClosed, or in the destructor if the centre is still
    // open then.
    m_centerLayer->retain();
}

void Christmas2018Manager::onChristmasCenterLayerClosed() {
    // From here on a reply may replace the gift records again, and clearing m_centerLayer lets the
    // centre be opened anew.
    m_isLobbySantaShown = false;
    if (m_centerLayer) m_centerLayer->release();
    m_centerLayer = nullptr;
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    if (!promotions) return;
    // Display has to be enabled before the waiting promotions are taken from the queue, since
    // addLobbySantaOnNode switched it off.
    promotions->enableDisplay();
    if (LobbyScreen* lobby = LobbyScreen::current())
        promotions->dequeuePromotionsUnderAfterTransition(lobby->asNode(), kPromotionsZOrder);
}

bool Christmas2018Manager::wasCenterDisplayedToday() const {
    return m_service && AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId(m_service->m_scheduleId);
}

void Christmas2018Manager::setCenterDisplayedToday() {
    if (m_service) AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId(m_service->m_scheduleId, true);
}

// ---- the package -------------------------------------------------------------------------------------

void Christmas2018Manager::initChristmas2018AssetsVector() {
    // The list is built once per process, while the member is copied from it on each call, so a
    // changed member gets its full contents back.
    static const std::vector<std::string> names = buildAssetNames();
    m_christmas2018Assets = names;
}

bool Christmas2018Manager::isChristmas2018FeatureAvailable() {
    if (m_didAlreadyVerifyFeatureAssets) return true;
    ContentManager* content = ContentManager::sharedContentManager();
    FeatureDownloadManager* downloads = content ? content->getFeatureDownloadManager() : nullptr;
    if (!downloads) return false;
    // This comes before the file checks because a package still being downloaded lacks pictures
    // for a while and would otherwise be deleted as incomplete.
    if (downloads->shouldDownloadPackage(kFeatureTag) || downloads->isCurrentlyDownloadingPackage(kFeatureTag))
        return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = downloads->getPackageMainFolder(kFeatureTag);
    if (!files->isFileExist(folder)) return false;
    initChristmas2018AssetsVector();
    for (const std::string& name : m_christmas2018Assets) {
        const std::string path = Tools::imageNameByFeatureTag(name, kFeatureTag);
        if (files->isFileExist(path)) continue;
        SmartLogger::log("Christmas2018Manager::isChristmas2018FeatureAvailable - %s missing, the package comes again",
                         path.c_str());
        // The folder is removed before the download is requested, so the deletion cannot hit newly
        // arrived files. The first missing picture is enough; the rest are not looked at.
        Tools::deleteRecursive(folder);
        DownloadManager::notePackagesChanged();
        downloads->downloadSinglePackage(kFeatureTag);
        return false;
    }
    // Reached when each listed picture was found. Later calls return at the top without touching
    // the disk, so pictures deleted during the run are not noticed until the flag is cleared.
    m_didAlreadyVerifyFeatureAssets = true;
    return true;
}

bool Christmas2018Manager::shouldUseFlyingSanta() const {
    return isChristmas2018FeatureAvailable() && m_service && m_service->m_isFlyingSantaEnabled;
}
