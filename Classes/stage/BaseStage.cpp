#include "stage/BaseStage.h"

#include <sys/time.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/LastSpinResultData.h"
#include "data/OwedPrizes.h"
#include "data/PromotionsHook.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/ExperienceFactorService.h"
#include "stage/FlyingSack.h"
#include "stage/LevelComplete.h"
#include "stage/PositionSetting.h"
#include "stage/RemaininFreeSpinLayer.h"
#include "stage/RotatingEventsService.h"
#include "stage/SpecialSpinResultController.h"
#include "stage/StageHooks.h"
#include "stage/StageSetting.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/FirstExperienceFilterLobbyNewUsers.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

using namespace qx;

int g_nSpinCount = 0;

const int nStopArray[kReelStopSteps] = {30, 26, 22, 18, 14, 10, 5, -1, -3, -5, -7, -9};

BaseStage* BaseStage::s_instance = nullptr;

namespace {

long millisecondsBetween(const timeval& from, const timeval& to) {
    const long seconds = static_cast<long>(to.tv_sec - from.tv_sec);
    const long micros = static_cast<long>(to.tv_usec - from.tv_usec);
    return static_cast<long>(seconds * 1000.0 + micros / 1000.0 + 0.5);
}

}  // namespace

BaseStage::BaseStage() {
    for (int i = 0; i < kReelStopSteps; ++i) m_nStopArray[i] = nStopArray[i];
}

Scene* BaseStage::scene() {
    Scene* scene = Scene::create();
    BaseStage* stage = BaseStage::create();
    if (!scene) return nullptr;
    if (!stage) {
        // Nothing to show: the caller stays where it is instead of running an empty screen.
        SmartLogger::log("BaseStage::scene - the stage of %s cannot open", g_sCurrentTheme.c_str());
        return nullptr;
    }
    scene->addChild(stage);
    return scene;
}

BaseStage* BaseStage::create() {
    return createWith(new (std::nothrow) BaseStage());
}

BaseStage* BaseStage::Instance() {
    return s_instance;
}

bool BaseStage::init() {
    if (!Layer::init()) return false;
    takeCurrentTheme();
    const int previousPageState = g_nPageState;
    enterMachinePage();

    timeval started{};
    gettimeofday(&started, nullptr);
    SmartLogger::log("BaseStage::init 1");
    if (!loadMachineDefinition(previousPageState)) return false;
    loadReelsAndControls();
    timeval ended{};
    gettimeofday(&ended, nullptr);

    addSpinHighlight();
    Tools::logEvent(m_sThemeTag + "-Machine");
    preloadAllEffects();
    if (m_pLastSpinResultData) m_pLastSpinResultData->release();
    m_pLastSpinResultData = LastSpinResultData::create();
    if (m_pLastSpinResultData) m_pLastSpinResultData->retain();
    SmartLogger::log("entered machine: %s", m_sThemeTag.c_str());
    SmartLogger::log("[ User level: %d - Balance: %.2f - Gems: %d - Black Diamonds: %lld]", g_nLevel, g_rMyBalance,
                     static_cast<int>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds));
    addEditableInfoScreen();

    showFirstExperienceGuidance();
    showRotatingEventsOfTheDay();
    preloadSymbolAnimationsOnTheme(m_sThemeTag);
    observeAndAnnounceEntry();
    if (isLineLockedByDefinition()) {
        m_bLinesLocked = true;
        lockLines();
    }
    registerNotifications();
    logUserActivity();
    explainBetCurrency();
    manageSpecialEvents();
    if (!hasJackpotBar()) removeJackpotBar();

    SmartLogger::log("BaseStage init time: %ld ms", millisecondsBetween(started, ended));
    return true;
}

void BaseStage::takeCurrentTheme() {
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    m_sThemeTag = g_sCurrentTheme;
    g_isInTournament = false;
    s_instance = this;
    setShouldOverrideBalanceDisplay(false);

    m_eBetCurrencyType = AppSettings::getCurrencyBetForTheme(m_sThemeTag);
    setCurrentBetCurrencyType(m_eBetCurrencyType);

    initSymbolRatesService();
    initExperienceFactorService();
    pollServerForFlyingGemMachines();
    AppSettings::pollServerForSpinSpeedVariablesForTheme();
}

void BaseStage::enterMachinePage() {
    setTouchEnabled(true);
    setKeypadEnabled(true);
    g_nPageState = 3;
    m_dLastWin = 0.0;
    m_fExternalWinMultiplier = 1.f;
    m_nExternalFreeSpinsAddition = 0;
    m_bIsVipLoungeTheme = AppSettings::isVipLoungeTheme(m_sThemeTag);

    PositionSetting::defineUserDefaults();
    StageSetting::defineUserDefaults();
}

bool BaseStage::loadMachineDefinition(int previousPageState) {
    // A machine without a readable definition has no reels, symbols or lines to play: it does not open. A
    // screen without reels (or a tag that is no slot machine) whose own class is still to come stands in as
    // the plain stage without one.
    if (loadLineSystemInfo()) {
        initInfo();
    } else if (StageFactoryTable::screenForTheme(m_sThemeTag).reelStage && AppSettings::isMachine(m_sThemeTag)) {
        SmartLogger::log("BaseStage::init - %s cannot open: its machine definition did not load", m_sThemeTag.c_str());
        // The screen that asked for the machine stays, and so does its page.
        if (s_instance == this) s_instance = nullptr;
        g_nPageState = previousPageState;
        return false;
    } else {
        SmartLogger::log("BaseStage::init - %s has no reels: the plain stage stands in without a definition",
                         m_sThemeTag.c_str());
    }
    return true;
}

void BaseStage::loadReelsAndControls() {
    loadExperienceFactorFromServer();
    loadLayers();
    loadSymbolRatesFromServer();
    initSpecialSpinResultController();
    if (m_pSymbolRatesService) m_pSymbolRatesService->pollServerForBehindReelsParams();

    SmartLogger::log("BaseStage::init 4");
    setBtnStates(true);
    scheduleUpdate();

    if (AppSettings::is100LinesMachine(m_sThemeTag)) {
        m_fBigWinFactor = 5.0;
    } else if (m_sThemeTag == "arcade" || m_sThemeTag == "lady_claus") {
        m_fBigWinFactor = 7.0;
    } else if (m_sThemeTag == "elemental" || m_sThemeTag == "reel_sweet") {
        m_fBigWinFactor = 10.0;
    } else if (AppSettings::isAutoRaiseMinimumBetGemBarMachine(m_sThemeTag)) {
        m_fBigWinFactor = 7.0;
    } else {
        m_fBigWinFactor = 1.0;
    }
    SmartLogger::log("BaseStage::init 5");

    // The collect-bonus countdown is not scheduled here: GameConstants ticks it for the whole process, and a
    // second tick source would count it down twice as fast while a machine is open.

    Tools::logEvent(m_sThemeTag + "-Machine");
    SmartLogger::log("BaseStage::init 6 - END");
}

void BaseStage::addSpinHighlight() {
    // The spin button's highlight waits, stopped, for auto spin to light it.
    m_pEmitter = Tools::emitterForName("highlightEffect");
    if (!m_pEmitter) return;
    if (MenuItem* spin = getSpinButton()) {
        const Size size = spin->getContentSize();
        m_pEmitter->setPosition(spin->getPosition() + Vec2(size.width * 0.5f, -size.height * 0.5f));
        m_pEmitter->setStartRadius(size.height * 0.5f);
        m_pEmitter->setEndRadius(size.height * 0.5f);
    }
    addChild(m_pEmitter, 10);
    m_pEmitter->stopSystem();
}

void BaseStage::showFirstExperienceGuidance() {
    // First-run guidance on the first machine: shown once, the flag is spent at once.
    LaunchFlags& launch = AppServices::get().launch();
    if (m_sThemeTag == "retro" && launch.fireFirstExperienceInMachine) {
        launch.fireFirstExperienceInMachine = false;
        if (FirstExperienceFilterLobbyNewUsers* guidance = FirstExperienceFilterLobbyNewUsers::create()) {
            guidance->setPosition(Vec2(0.f, 0.f));
            addChild(guidance, 21);
            guidance->registerSelectorsForBaseStage(this, callfunc_selector(BaseStage::onFirstExperienceSpinPressed));
            guidance->startFirstExperienceOnMachine();
            m_bIsFirstTimeExperienceDisplayed = true;
        }
    }
}

void BaseStage::showRotatingEventsOfTheDay() {
    // The daily surprises of the rotating events, on their machine of the day, unless free spins wait there.
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    const bool freeSpinsWaiting = AppSettings::hasFreeSpinsForThemeTag(m_sThemeTag);
    if (!events || freeSpinsWaiting) return;
    if (m_sThemeTag == g_nLeprechaunThemeTag && !events->getLeprechaunThemeTag().empty() &&
        !AppSettings::getSeenDailyLeprechaunPopup()) {
        dispDailyLeprechaunPopup();
    }
    if (m_sThemeTag == g_nHotMachineThemeTag && !events->getHotMachineThemeTag().empty()) {
        dispBurningWinBar();
        if (!AppSettings::getSeenDailyHotMachinePopup()) dispDailyHotMachinePopup();
    }
    if (!events->getMiniJackpotThemeTag().empty() && events->getMiniJackpotThemeTag() == m_sThemeTag &&
        !AppSettings::getSeenRotatingJackpotInstructions() && !AppSettings::isRotatingJackpotDisable(m_sThemeTag)) {
        dispRotatingJackpotPopupWithPaytable(false);
    }
}

void BaseStage::observeAndAnnounceEntry() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(BaseStage::updateLevelLabel), "GIFT_ADDED_EVENT");
    center->addObserver(this, notification_selector(BaseStage::removeSymbolLayer),
                        "ADVENTURE_MAP_FIRST_TIME_EXPERIENCE_SCREEN_7");

    PromotionsHook::get().getPromoByPlacement("entered_machine");
    setScatterBackgroundSoundDefaultState();
    center->postNotification("BASESTAGE_ENTERED_MACHINE");
}

void BaseStage::explainBetCurrency() {
    // The first visit of a machine that bets gems or black diamonds explains the bet.
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS &&
        !AppSettings::getDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(m_sThemeTag)) {
        TextureCache::getInstance()->preloadImages(betPromptPictures(m_eBetCurrencyType, false));
        showBetWithBlackDiamondsPrompt();
    } else if (m_eBetCurrencyType == CURRENCY_GEMS &&
               !AppSettings::getDidSeeBetWithGemWinCoinsPopupForStage(m_sThemeTag)) {
        TextureCache::getInstance()->preloadImages(betPromptPictures(m_eBetCurrencyType, false));
        showBetWithGemPrompt();
    }
}

bool BaseStage::hasJackpotBar() const {
    return !(m_sThemeTag == "latino" || m_sThemeTag == "mad_scatter" || m_sThemeTag == "christmas2016" ||
             m_sThemeTag == "luxurious_ladies" || AppSettings::isInstantJackpotMachine(m_sThemeTag) ||
             m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS);
}

BaseStage::~BaseStage() {
    if (s_instance == this) s_instance = nullptr;
    releaseSpecialSpinResultController();
    NotificationCenter::getInstance()->removeAllObservers(this);
    unscheduleAllSelectors();
    releaseMachineInfo();
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int position = 0; position < kMaxReelLength; ++position) {
            if (m_pReelSymbols[reel][position]) m_pReelSymbols[reel][position]->release();
            m_pReelSymbols[reel][position] = nullptr;
        }
    }
    releaseSpareReelSymbols();
    // The no-money popup is the one popup the stage holds a reference on.
    if (m_pNoMoneyLayer) m_pNoMoneyLayer->release();
    m_pNoMoneyLayer = nullptr;
    releaseCatchTheDwarfBonus();
    if (m_pLastSpinResultData) m_pLastSpinResultData->release();
    // The spin-end popups' pictures are no longer wanted ahead: bound like any other picture no node holds.
    TextureCache::getInstance()->releasePreloads(m_nPreloadScope);
    releaseSpinPreloads();
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    if (m_pExperienceFactorService) m_pExperienceFactorService->release();
    m_pLastSpinResultData = nullptr;
    m_pSymbolRatesService = nullptr;
    m_pExperienceFactorService = nullptr;
}

void BaseStage::onEnter() {
    Layer::onEnter();
    // The stage keeps itself alive while it is on screen; onExit gives the reference back. Taken here and
    // not in init, so that a stage that is never shown is still freed.
    if (!m_bSelfRetained) {
        retain();
        m_bSelfRetained = true;
    }
}

void BaseStage::preloadSpinEndPictures() {
    // The popups any spin's end may open, decoded while the player looks at the machine rather than in the
    // frame that shows them, and kept while the machine is open: the out-of-coins popup (the balance runs out
    // by other ways than a spin) and the free spins' count. Asked for once the machine shows, not while it is
    // built: the screen it replaces (a map of several large chapters) is still up until then. The win
    // screens, the free-spins popup and the bonus screens come when a spin's result opens them
    // (preloadSpinResultPictures), the level-up popup's when a spin makes the level up pending
    // (calculateLevelProgress).
    TextureCache* textures = TextureCache::getInstance();
    textures->releasePreloads(m_nPreloadScope);
    m_nPreloadScope = textures->beginPreloadScope();
    StoreHooks::get().preloadNoMoneyPictures();
    RemaininFreeSpinLayer::preloadPictures();
    // And the machine's own symbols: it shows only some when it opens, the first spins bring the others.
    SymbolSprite::preloadPictures(m_pSymbolInfoArray);
    preloadSpinStartPictures();
    textures->endPreloadScope();
    // The out-of-coins offer's pictures, much larger than the plain popup's, only while the balance runs low.
    if (!m_noMoneyPictures) m_noMoneyPictures = StoreHooks::get().watchNoMoneyPictures();
    followNoMoneyChance();
    // Every spin's start asks whether the machine has the flying gems: asked now, the lists are read here
    // rather than in the first spin's frame (twice: a missing list is written by the first asking and read,
    // then kept, by the second).
    if (AppSettings::isClassicEventsSupported(m_sThemeTag)) {
        // And the flying diamond's pictures, which a spin's start may draw from the first spin on.
        if (!m_flyingDiamondPictures.isHolding())
            m_flyingDiamondPictures.decode(StageHooks::get().flyingDiamondPictures());
        for (int asking = 0; asking < 2; ++asking) {
            AppSettings::doesMachineHaveFlyingGem(m_sThemeTag);
            AppSettings::doesMachineHaveFlyingGemSack(m_sThemeTag);
        }
    }
}

void BaseStage::followNoMoneyChance() {
    if (!m_noMoneyPictures) return;
    // Only a coin bet the balance cannot pay opens the out-of-coins popup.
    const double bet = m_eBetCurrencyType == CURRENCY_COINS ? m_dTotalBet + m_dAdditionalTotalBet : 0.0;
    m_noMoneyPictures->follow(g_rMyBalance, bet);
}

void BaseStage::preloadSpinStartPictures() {
    preloadFirstPaidSpinConfirmation();
    TextureCache::getInstance()->preloadImages(frameSwapPictures());
    if (isBigNumberCurrency()) TextureCache::getInstance()->preloadImages(bigNumberSymbolPictures());
    if (AppSettings::isClassicEventsSupported(m_sThemeTag)) {
        FlyingSack::preloadPictures(AppSettings::doesMachineHaveFlyingGemSack(m_sThemeTag));
        if (AppSettings::doesMachineHaveTeleportingSack(m_sThemeTag))
            StageHooks::get().preloadTeleportingSackPictures();
    }
}

void BaseStage::preloadForThisSpin(void (*preloads)()) {
    TextureCache* textures = TextureCache::getInstance();
    if (m_nSpinPreloadScope == 0) {
        m_nSpinPreloadScope = textures->beginPreloadScope();
    } else {
        textures->resumePreloadScope(m_nSpinPreloadScope);
    }
    preloads();
    textures->endPreloadScope();
}

void BaseStage::preloadForThisSpinLater(void (*preloads)()) {
    deferSpinStartWork([this, preloads] { preloadForThisSpin(preloads); });
}

void BaseStage::releaseSpinPreloads() {
    TextureCache::getInstance()->releasePreloads(m_nSpinPreloadScope);
    m_nSpinPreloadScope = 0;
}

void BaseStage::deferSpinStartWork(std::function<void()> work) {
    if (m_vDeferredSpinStartWork.empty()) {
        m_nDeferredSpinStartFrame = Director::getInstance()->getTotalFrames();
        schedule(schedule_selector(BaseStage::onDeferredSpinStartWorkFrame), 0.f);
    }
    m_vDeferredSpinStartWork.push_back(std::move(work));
}

void BaseStage::runDeferredSpinStartWork() {
    if (m_vDeferredSpinStartWork.empty()) return;
    unschedule(schedule_selector(BaseStage::onDeferredSpinStartWorkFrame));
    // Work may ask for more: that waits for its own frame.
    std::vector<std::function<void()>> work;
    work.swap(m_vDeferredSpinStartWork);
    for (const std::function<void()>& step : work) step();
}

void BaseStage::onDeferredSpinStartWorkFrame(float) {
    // The frame count moves as a frame starts: a spin pressed before the frame's logic counts as that frame,
    // so the work waits until the count is two past the one it was asked under.
    if (Director::getInstance()->getTotalFrames() < m_nDeferredSpinStartFrame + 2) return;
    runDeferredSpinStartWork();
}

void BaseStage::runInFrameAfter(Ref* owner, const std::string& key, std::function<void()> work) {
    // As the spin start's deferred work: the count moves as a frame starts, so the work waits until it is
    // two past the one it was asked under.
    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    const uint64_t asked = director->getTotalFrames();
    scheduler->schedule(
        [director, scheduler, owner, key, asked, work = std::move(work)](float) {
            if (director->getTotalFrames() < asked + 2) return;
            // Unscheduled first, which lets go of this callback: what it runs is kept here.
            const std::function<void()> run = work;
            const std::string timer = key;
            scheduler->unschedule(timer, owner);
            run();
        },
        owner, 0.f, Scheduler::REPEAT_FOREVER, 0.f, false, key);
}

void BaseStage::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    preloadSpinEndPictures();
    SpecialSpinResultController::readFirstRunSetsAhead();
    // Offers waiting for the machine may appear now, below the machine's popups.
    PromotionsHook& promotions = PromotionsHook::get();
    promotions.enableDisplay();
    promotions.dequeuePromotionsUnderAfterTransition(this, 28);
}

void BaseStage::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    // Leaving: the spin-end popups will not open, and the next screen is built beside what is kept.
    TextureCache::getInstance()->releasePreloads(m_nPreloadScope);
    m_nPreloadScope = 0;
    m_noMoneyPictures.reset();
    m_vDeferredSpinStartWork.clear();
    unschedule(schedule_selector(BaseStage::onDeferredSpinStartWorkFrame));
    releaseSpinPreloads();
}

void BaseStage::onExit() {
    unregisterNotifications();
    Dictionary* info = Dictionary::create();
    info->setObject(String::create(m_sThemeTag), "theme");
    NotificationCenter* center = NotificationCenter::getInstance();
    center->postNotification("BASESTAGE_EXITED_MACHINE_WITH_THEME_TAG", info);
    // With the stage: a manager already attached to the next machine keeps it.
    center->postNotification("BASESTAGE_EXITED_MACHINE", this);
    unloadAllEffects();
    Layer::onExit();
    if (m_bSelfRetained) {
        m_bSelfRetained = false;
        // The last line: the stage may be freed here.
        release();
    }
}

void BaseStage::registerNotifications() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(BaseStage::onBetChanged), "BASESTAGE_CHANGED_BET_EVENT");
    center->addObserver(this, notification_selector(BaseStage::removeSymbolLayer), "VIP_CLOSE_INFO_SCREEN");
}

void BaseStage::unregisterNotifications() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, "GIFT_ADDED_EVENT");
    center->removeObserver(this, "ADVENTURE_MAP_FIRST_TIME_EXPERIENCE_SCREEN_7");
    center->removeObserver(this, "BASESTAGE_CHANGED_BET_EVENT");
    center->removeObserver(this, "VIP_CLOSE_INFO_SCREEN");
    if (!m_sThemeTag.empty()) center->removeObserver(this, m_sThemeTag);
}

// ---- odds and experience factor -----------------------------------------------------------------------

void BaseStage::initSymbolRatesService() {
    const bool mega = AppSettings::isMegaFreeSpinsMachine(m_sThemeTag);
    SymbolRatesService* service =
        SymbolRatesService::createWithOddsType(mega ? ODDS_TYPE_MEGA_FREE_SPINS : ODDS_TYPE_DEFAULT);
    if (!service) {
        SmartLogger::log("BaseStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    // createWithOddsType hands over one reference, kept until the service is replaced or the stage goes.
    if (mega) service->setShouldOverrideServerOdds(true);
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

void BaseStage::initExperienceFactorService() {
    if (m_pExperienceFactorService) m_pExperienceFactorService->release();
    // create() hands over the only reference.
    m_pExperienceFactorService = ExperienceFactorService::create();
}

void BaseStage::loadExperienceFactorFromServer() {
    if (m_pExperienceFactorService) m_pExperienceFactorService->tryLoadingExperienceFactorFromServer();
}

void BaseStage::loadSymbolRatesFromServer() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_POLL_SERVER_ODDS_EVENT");
    // The odds endpoint keeps coin and gem odds only: a black-diamond machine plays the coin odds, so it asks
    // for "coins" (not currencyName's "black_diamonds", which the server does not know here).
    requestSymbolRatesFromServer(m_eBetCurrencyType == CURRENCY_GEMS ? "gems" : "coins");
}

void BaseStage::requestSymbolRatesFromServer(const std::string& currency) {
    NotificationCenter* center = NotificationCenter::getInstance();
    if (!m_pSymbolRatesService) return;
    m_pSymbolRatesService->setOddsRequestLines(m_nNumberOfBetLines);

    // The odds request and the two feature polls go out together: the common fields are built once for the three.
    const std::map<std::string, std::string> common = AppSettings::getDefaultServerParams();
    const std::map<std::string, std::string> params =
        m_pSymbolRatesService->oddsRequestFields(common, m_dBet, currency, m_nNumberOfBetLines);

    // The hub posts the reply under the theme tag; the stage observes it only while it is open, so a reply
    // that comes after the machine was left reaches nobody.
    if (!center->isObserving(this, m_sThemeTag)) {
        center->addObserver(this, notification_selector(BaseStage::responseLoadSymbolRates), m_sThemeTag);
    }
    TaskManager* hub = TaskManager::getTaskManager();
    hub->requestServerConstants(g_baseApiUrl + "getgameconstants.php", Tools::mapToPOST(params), m_sThemeTag, hub,
                                callfuncO_selector(TaskManager::postNotificationResponse));
    m_pSymbolRatesService->pollServerForCardDrawProbability(common);
    m_pSymbolRatesService->pollServerForMagicalChestParams(common);
}

void BaseStage::responseLoadSymbolRates(Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response || !m_pSymbolRatesService) return;
    // The service reads the odds of a good reply and puts the compiled-in odds in force after a failed one.
    m_pSymbolRatesService->responseTryLoadingOddsFromServer(static_cast<int>(response->getStatus()),
                                                            response->getBody());
}

bool BaseStage::isLineLockedByDefinition() {
    Dictionary* info = getMachineInfo();
    String* value = info ? dynamic_cast<String*>(info->objectForKey("IsLineLocked")) : nullptr;
    if (!value) return false;
    return value->getString() == "true" || value->getString() == "YES";
}

std::string BaseStage::getCurrentOddsID() {
    return m_pSymbolRatesService ? m_pSymbolRatesService->getOddsID() : "NO_ODDS";
}

// ---- small operations of the lifecycle ------------------------------------------------------------------

void BaseStage::onFirstExperienceSpinPressed() {
    m_bIsFirstTimeExperienceDisplayed = false;
    onSpinPressed(nullptr);
}

void BaseStage::setScatterBackgroundSoundDefaultState() {
    m_nScatterMusicState = Tools::isStageFolderContainsAsset("spin_scatter.mp3", m_sThemeTag) ? 1 : 0;
}

void BaseStage::displayJackpotBar() {
    m_bJackpotBarShown = true;
    Tools::showJackpotbar(m_pJackpotHeaderButton, m_pJackpotHeader);
}

void BaseStage::removeJackpotBar() {
    m_bJackpotBarShown = false;
    Tools::hideJackpotbar(m_pJackpotHeaderButton, m_pJackpotHeader);
}

void BaseStage::showAdminFreeSpins() {
    _showingAdminFreeSpins = true;
    if (auto* counter = dynamic_cast<RemaininFreeSpinLayer*>(returnRemainFreeSpinLayer()))
        counter->showAdminFreeSpins();
}

void BaseStage::continueFreeSpinsAfter(float seconds) {
    scheduleOnce(schedule_selector(BaseStage::continueFreeSpinIfNeeded), seconds);
}

void BaseStage::reportLastSpin() {
    if (m_pLastSpinResultData) reportLastSpin(m_pLastSpinResultData);
}

void BaseStage::reportLastSpin(LastSpinResultData* data) {
    TaskManager::getTaskManager()->reportLastSpinResult(m_sThemeTag, data);
}

void BaseStage::addToBalanceAndSave(double amount, const char* source) {
    Wallet::addToBalance(amount, source);
}

void BaseStage::oweWin(const std::string& id, double win, const char* source) {
    Wallet::Credit credit;
    if (!Wallet::winCredit(win, m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS, credit)) {
        SmartLogger::log("BaseStage::oweWin - a win of %f is no amount (%s): what was owed stays", win, source);
        return;
    }
    // A score that stands still (a game's label refreshed each frame) commits nothing.
    if (OwedPrizes::oweTotal(id, credit, source)) KeyValueStore::getInstance()->flush();
}

double BaseStage::payOwedWin(const std::string& id, const char* source) {
    if (id.empty()) return 0.0;
    const Wallet::Credit credit = OwedPrizes::owedCredit(id);
    if (!OwedPrizes::pay(id, source)) return 0.0;
    return m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS ? static_cast<double>(credit.blackDiamonds) : credit.coins;
}

void BaseStage::addToGemsAndSave(int64_t amount, const char* source) {
    Wallet::addToGems(amount, source);
}

void BaseStage::addToBlackDiamondsAndSave(int64_t amount, const char* source) {
    Wallet::addToBlackDiamonds(amount, source);
}
