// The lottery call manager: attaching to a machine, the trigger, collecting and paying the prize, and the
// end of a call. The call's scene is in LotteryDudeManagerScene.cpp.

#include "features/LotteryDudeManager.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "features/LotteryDudeManagerService.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "nodes/Layer.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

LotteryDudeManager* s_manager = nullptr;

constexpr const char* kSimulatedCoinsWin = "BASESTAGE_ON_SIMULATE_FREE_COINS_WIN";
constexpr const char* kPollOdds = "BASESTAGE_POLL_SERVER_ODDS_EVENT";
constexpr const char* kStopSpinStart = "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT";
constexpr const char* kCascadingEndOfSpin = "CASCADING_END_OF_SPIN_EVENT";
constexpr const char* kEndOfSpin = "BASESTAGE_END_OF_SPIN_EVENT";
constexpr const char* kPrepareToExit = "BASESTAGE_PREPARE_TO_EXIT_MACHINE";
constexpr const char* kExited = "BASESTAGE_EXITED_MACHINE";
constexpr const char* kAvatar = "facebookAvatar";

// The cascading machines end their spins with their own notification, after the cascades.
bool isCascadingTheme(const std::string& tag) {
    return AppSettings::isCascadingReels(tag) || AppSettings::isCascadingWithSideExperiencesMachine(tag);
}

}  // namespace

LotteryDudeManager* LotteryDudeManager::sharedManager() {
    if (s_manager) return s_manager;
    auto* manager = new (std::nothrow) LotteryDudeManager();
    if (!manager) return nullptr;
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    // Kept by its attachment; one that is never attached goes with the frame.
    manager->autorelease();
    s_manager = manager;
    return s_manager;
}

LotteryDudeManager* LotteryDudeManager::currentManager() {
    return s_manager;
}

LotteryDudeManager::~LotteryDudeManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    removeSceneCache();
    if (oddsService) oddsService->release();
    if (s_manager == this) s_manager = nullptr;
}

bool LotteryDudeManager::init() {
    lotteryActive = false;
    phoneAnswered = false;
    prizeCollected = false;
    prizePaid = false;
    ringCount = 0;
    prizeCoins = 0.0;
    oddsService = LotteryDudeManagerService::create();
    if (!oddsService) return false;
    oddsService->retain();
    return true;
}

bool LotteryDudeManager::doesStageManagerHandleTheme(std::string tag) {
    (void)tag;
    return !g_isInChallenge && AppSettings::isClassicEventsSupported(g_sCurrentTheme);
}

bool LotteryDudeManager::isLotteryDudeAvailable() {
    FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    return downloads && downloads->isPackageOnDevice(kFeatureTag);
}

BaseStage* LotteryDudeManager::usedStage() const {
    if (!attached) return nullptr;
    // The stage of the attachment while it is still the open one.
    return BaseStage::Instance() == stage ? stage : nullptr;
}

void LotteryDudeManager::registerStageManager() {
    if (s_manager && s_manager != this) {
        SmartLogger::log("LotteryDudeManager::registerStageManager - another manager is attached");
        return;
    }
    // Attached again without a detach in between (the next machine opened straight away): start afresh,
    // keeping the attachment's reference.
    if (attached) detach(false);
    // The base takes the attachment's reference, once for this manager; the detach gives it back.
    StageManager::registerStageManager();
    stage = BaseStage::Instance();
    attached = true;
    s_manager = this;
    cascading = stage && isCascadingTheme(stage->getThemeTag());
    oddsService->pollServer();
    // A call's first frame shows its phone at once, in the frame of the spin's stop that wins it.
    if (isLotteryDudeAvailable()) startPictures.decode(callStartPictures());

    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(LotteryDudeManager::onBasestageSimulateFreeCoinsWin),
                        kSimulatedCoinsWin);
    centre->addObserver(this, notification_selector(LotteryDudeManager::onBaseStagePollServerOddsEvent), kPollOdds);
    centre->addObserver(this, notification_selector(LotteryDudeManager::onProcessStopSpinStartEvent), kStopSpinStart);
    centre->addObserver(this, notification_selector(LotteryDudeManager::onEndOfSpin),
                        cascading ? kCascadingEndOfSpin : kEndOfSpin);
    centre->addObserver(this, notification_selector(LotteryDudeManager::removeSceneCache), kPrepareToExit);
    centre->addObserver(this, notification_selector(LotteryDudeManager::unregisterStageManager), kExited);
    centre->addObserver(this, notification_selector(LotteryDudeManager::setAvatarTexture), kAvatar);
}

void LotteryDudeManager::stopObserving() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name : {kSimulatedCoinsWin, kPollOdds, kStopSpinStart,
                             cascading ? kCascadingEndOfSpin : kEndOfSpin, kPrepareToExit, kExited, kAvatar}) {
        centre->removeObserver(this, name);
    }
}

void LotteryDudeManager::unregisterStageManager(Ref* object) {
    if (isAnotherStagesExit(object)) return;
    detach(true);
}

void LotteryDudeManager::detach(bool letGo) {
    if (!attached) return;
    // A call still on screen when the stage goes without the exit's notice (its nodes go with the stage).
    removeSceneCache();
    stopObserving();
    startPictures.letGo();
    attached = false;
    stage = nullptr;
    lotteryActive = false;
    holdsTaken = false;
    if (!letGo) return;
    if (s_manager == this) s_manager = nullptr;
    // Not freed inside the notification that detaches it: at the end of the frame.
    autorelease();
}

bool LotteryDudeManager::didWinLottery() {
    if (!isLotteryDudeAvailable() || lotteryActive) return false;
    return oddsService->shouldWinLottery();
}

void LotteryDudeManager::onProcessStopSpinStartEvent(Ref*) {
    BaseStage* open = usedStage();
    if (!open || !didWinLottery()) return;
    SmartLogger::log("user won Lottery Dude!");
    open->delayStopSpin();
    open->startWaiting();
    holdsTaken = true;
    ringCount = 0;
    phoneAnswered = false;
    prizeCollected = false;
    prizePaid = false;
    lotteryActive = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(open);
    beginLotteryWin();
}

void LotteryDudeManager::onEndOfSpin(Ref*) {
    lotteryActive = false;
}

void LotteryDudeManager::onBaseStagePollServerOddsEvent(Ref*) {
    oddsService->pollServer();
}

void LotteryDudeManager::onBasestageSimulateFreeCoinsWin(Ref*) {
    if (BaseStage* open = usedStage()) open->resetCurrentlyReportedWinSource();
}

bool LotteryDudeManager::verifyPrizeSum(double amount) {
    return !std::isnan(amount);
}

void LotteryDudeManager::beginLotteryWin() {
    BaseStage* open = usedStage();
    if (!open) return;
    SmartLogger::log("lottery dude event start");
    prizeCoins = oddsService->getPrizeSum();
    if (!verifyPrizeSum(prizeCoins) || !(prizeCoins > 0.0)) {
        oddsService->loadDefaults();
        prizeCoins = oddsService->getPrizeSum();
        SmartLogger::log(
            "LotteryDudeManager::beginLotteryWin() prizeAmount received not intact, reverted to default minimum value");
        AnalyticX::reportError("LotteryDudeManager prizeAmount received not intact, reverted to default minimum value");
        // Even the defaults pay nothing on a total bet of 0: the call still runs and pays 0.
        if (!verifyPrizeSum(prizeCoins) || prizeCoins < 0.0) prizeCoins = 0.0;
    }
    // The call shows its prize from here: owed until the collect (or the leave) pays it.
    prizeId.clear();
    if (prizeCoins > 0.0) {
        Wallet::Credit credit;
        credit.coins = prizeCoins;
        prizeId = OwedPrizes::oweCommitted("lotteryDude", credit, "LotteryDudeManager::beginLotteryWin");
    }
    NotificationCenter::getInstance()->postNotification(kEventStart);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopAllEffects();

    // The rest of the call is decoded on the workers while the phone rings.
    TextureCache::getInstance()->preloadImages(callPictures());
    const Size win = Director::getInstance()->getWinSize();
    sceneLayer = Layer::create();
    sceneLayer->retain();
    sceneLayer->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    open->addChild(sceneLayer, kSceneZOrder);
    blockInput();

    phoneSprite = featureSprite("lottery_dude_phone");
    phoneSprite->setAnchorPoint(Vec2(0.5f, 0.f));
    phoneSprite->setPosition(Vec2(0.f, -win.height));
    sceneLayer->addChild(phoneSprite, 1);
    headsetSprite = featureSprite("lottery_dude_headset");
    const Size phone = phoneSprite->getContentSize();
    headsetSprite->setPosition(Vec2(phone.width * 0.52f, phone.height * 0.7f));
    phoneSprite->addChild(headsetSprite, -1);

    preloadFbDetails();
    phoneEnter();
}

void LotteryDudeManager::onCollect(Ref*) {
    if (prizeCollected) return;
    prizeCollected = true;
    stopScalingCheck();
    giveReward();
    reportAnalytics(false);
}

bool LotteryDudeManager::takeOwedPrize() {
    if (prizeId.empty()) return true;
    const std::string id = prizeId;
    prizeId.clear();
    if (!OwedPrizes::isOwed(id)) {
        SmartLogger::log("LotteryDudeManager - the prize %s was paid at the launch", id.c_str());
        return false;
    }
    // Queued: the wallet's commit of the payment carries the removal.
    OwedPrizes::withdraw(id);
    return true;
}

void LotteryDudeManager::giveRewardPrize() {
    BaseStage* open = usedStage();
    if (prizePaid || !open) return;
    prizePaid = true;
    if (!takeOwedPrize()) return;
    open->setCurrentlyReportedWinSource(String::create(kWinSource));
    open->simulateCoinsWin(prizeCoins, true);
}

void LotteryDudeManager::endCall() {
    NotificationCenter::getInstance()->postNotification(kEventEnd);
    BaseStage* open = usedStage();
    if (!open || !holdsTaken) return;
    holdsTaken = false;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeInMusic(open);
    open->setScatterBackgroundSoundDefaultState();
    open->stopWaiting();
    open->continueStopSpin();
}

void LotteryDudeManager::giveReward() {
    hideScene();
    giveRewardPrize();
    endCall();
}

void LotteryDudeManager::payUncollectedPrize() {
    if (!lotteryActive || prizePaid) return;
    prizePaid = true;
    prizeCollected = true;
    // The stage is on its way out: no flight, no win meter, the coins straight into the balance.
    // The stage of the attachment, still alive while it exits (the next machine's may already be the
    // open one).
    if (prizeCoins > 0.0 && attached && stage && takeOwedPrize())
        stage->addToBalanceAndSave(prizeCoins, "LotteryDudeManager::removeSceneCache");
    SmartLogger::log("LotteryDudeManager::removeSceneCache - the player left before collecting: %.0f coins paid",
                     prizeCoins);
    NotificationCenter::getInstance()->postNotification(kEventEnd);
    reportAnalytics(false);
}

std::string LotteryDudeManager::analyticsText(bool didShare, double reward, double bet, double totalBet) {
    char text[256];
    std::snprintf(text, sizeof text, "parameters={\"did_share\":%d,\"reward\":%.1f,\"bet\":%.1f,\"total_bet\":%.1f}",
                  didShare ? 1 : 0, reward, bet, totalBet);
    return text;
}

void LotteryDudeManager::reportAnalytics(bool didShare) {
    BaseStage* open = usedStage();
    const double bet = open ? open->getBet() : 0.0;
    const double totalBet = open ? open->getTotalBet() : 0.0;
    AnalyticX::reportQXEvent("LOTTERY_DUDE_WIN", analyticsText(didShare, prizeCoins, bet, totalBet));
}
