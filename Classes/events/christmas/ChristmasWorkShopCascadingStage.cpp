// ChristmasWorkShopCascadingStage: its life, the spins that move the gift, the stations it reaches, the gift
// screen at the sled, the machine's information screen and the way back to the Christmas home. The floor
// and its animations are in ChristmasWorkShopCascadingStageFloor.cpp.

#include "events/christmas/ChristmasWorkShopCascadingStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "events/christmas/ChristmasGiftSendLayer.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "events/christmas/ChristmasWorkShopOddsService.h"
#include "menus/Menu.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/KeyValueStore.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/PositionSetting.h"
#include "stage/StageScene.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The bet total, the saved share and the prize all pass through here, so they are turned into
// whole coins by one rule.
int64_t truncated(double value) {
    return Number::truncateToLong(value);
}

}  // namespace

Scene* ChristmasWorkShopCascadingStage::homeScene() {
    return ChristmasHomeLayer::scene();
}

Scene* ChristmasWorkShopCascadingStage::scene() {
    return sceneHoldingStage<ChristmasWorkShopCascadingStage>("ChristmasWorkShopCascadingStage");
}

ChristmasWorkShopCascadingStage* ChristmasWorkShopCascadingStage::create() {
    return createWith(new (std::nothrow) ChristmasWorkShopCascadingStage());
}

ChristmasWorkShopCascadingStage::~ChristmasWorkShopCascadingStage() {
    // Gives back the reference that init() took.
    if (oddsService) oddsService->release();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The same list and theme as in the preloading in init(); a sound added to kSounds is
        // covered in both places.
        for (const char* file : kSounds) sound->unloadStageEffect(file, kTheme);
    }
}

// ---- opening ------------------------------------------------------------------------------------------------

bool ChristmasWorkShopCascadingStage::init() {
    if (!CascadingSymbolsStage::init()) return false;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* file : kSounds) sound->preloadStageEffect(file, kTheme);
    }
    preloadAnimations();
    winSize = Director::getInstance()->getWinSize();

    oddsService = ChristmasWorkShopOddsService::create();
    // The stage also works without the service: each place that uses it has a default or skips the
    // step. The retain keeps it for the life of the stage, until the destructor.
    if (oddsService) {
        oddsService->retain();
        oddsService->pollServer();
    }

    currentStage = AppSettings::getChristmasProductionCurrentStage();
    giftCompleted = false;
    // The next stage is not stored but derived from the current one, so the two cannot disagree
    // after a restart.
    nextStage = nextStageOf(currentStage);

    buildWorkshopFloor();
    giftType = AppSettings::getChristmasProductionCurrentGift();
    giftSprite = chooseCurrentGiftSprite(giftType);
    const Vec2 stored = AppSettings::getChristmasProductionCurrentGiftPosition();
    // A stored (0, 0) is taken as no stored position, and the gift begins at the start of the
    // conveyor.
    Vec2 position = stored == Vec2::ZERO ? getGiftStartingPosition() : stored;
    // At the wrapping stage the x is the right trap door's, whatever was stored; the y is kept.
    if (currentStage == PRODUCTION_STAGE_WRAPPING && rightTrapDoor) position.x = rightTrapDoor->getPositionX();
    if (giftSprite) {
        giftSprite->setPosition(position);
        conveyorNode->addChild(giftSprite, kGiftZOrder);
    }

    const int storedSpins = AppSettings::getChristmasProductionNumberOfSpinsNeededForNextStage();
    // A negative stored number means that none has been set, so the service is asked for it. A
    // stored 7 stays 7; a stored -1 becomes the service's number, or 0 when there is no service.
    spinsLeftToNextStage =
        storedSpins < 0 && oddsService ? oddsService->getNumberOfSpinsForStage(nextStage) : std::max(storedSpins, 0);
    // The poll above is answered in a later frame, so this is the percent known before the reply.
    giftWinPercent = oddsService ? oddsService->getGiftPercent() : ChristmasWorkShopOddsService::kDefaultGiftPercent;
    cycleTotalBet = 0;
    SmartLogger::log("current stage %d", currentStage);
    SmartLogger::log("number of spins left to next stage %d", spinsLeftToNextStage);
    SmartLogger::log("stored total bet this round %lld", static_cast<long long>(AppSettings::getChristmasSavedWins()));

    // The vertical way to the next station is shared among the spins left: 300 units and 6 spins
    // give 50 a spin. The lower bound of 1 avoids a division by zero when no spin is left.
    stepPerSpin =
        std::fabs(getNextStagePosition().y - position.y) / static_cast<float>(std::max(spinsLeftToNextStage, 1));
    giftOnRightConveyor = getIsGiftOnRightConveyor();
    // No station animation is under way after opening, so the first spin may move the gift.
    giftReady = true;
    // The last gift went to the sled; the new box comes with the next spin.
    if (nextStage == PRODUCTION_STAGE_NEW_BOX && spinsLeftToNextStage == 0 && giftSprite) giftSprite->setVisible(false);

    // A player who comes back to waiting free spins does not get the screen now. The flag stays
    // unset, so a later visit without free spins still shows it.
    if (!AppSettings::getDidEnterChristmas_2014Stage() && !AppSettings::hasFreeSpinsForThemeTag(m_sThemeTag)) {
        // Shown before the flag is set, because displayChristmasInfo() reads the same flag to
        // choose its main button. The other order would give a first visit the pay table button
        // instead of the play button.
        displayChristmasInfo();
        AppSettings::setDidEnterChristmas_2014Stage(true);
    }
    return true;
}

int ChristmasWorkShopCascadingStage::nextStageOf(int stage) {
    // The stations form a ring: after the send box, and for a stored value outside the range, the
    // new box comes next. The step by 1 below relies on the stage constants following one another
    // without gaps.
    if (stage < PRODUCTION_STAGE_NEW_BOX || stage >= PRODUCTION_STAGE_SEND_BOX) return PRODUCTION_STAGE_NEW_BOX;
    return stage + 1;
}

void ChristmasWorkShopCascadingStage::setNewBoxType() {
    // The type is 0 or 1. It lives in memory until updateGameState() stores it.
    giftType = static_cast<int>(RandomSource::nextModulo(2));
}

// ---- a spin ---------------------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::processSpin() {
    // The player is leaving: the gift is gone and no spin starts.
    if (!giftSprite) return;
    CascadingSymbolsStage::processSpin();
    // The base call may decline to start a spin. Without this check such a press would still add
    // its bet and move the gift.
    if (!getSpinFlag()) return;
    if (g_nSpinCount % 10 == 0 && oddsService) {
        oddsService->pollServer();
        // The reply comes in a later frame: this spin takes the percent known before it.
        giftWinPercent = oddsService->getGiftPercent();
    }
    // Adds up the bets of the spins that go into one gift; the prize and the saved share are both
    // taken from this sum, and onRoundEnded() sets it back to 0.
    cycleTotalBet = truncated(static_cast<double>(cycleTotalBet) + getTotalBet());
    // At 0 the gift has made all its steps, and this spin enters the station. With 3 spins left,
    // three spins that find the gift ready move it, and the next spin reaches the station.
    if (spinsLeftToNextStage == 0) {
        moveToNextStage();
    } else if (giftReady) {
        // The count goes down together with a step. A spin that comes while the gift is not ready
        // changes neither, so the steps left still match the distance left.
        --spinsLeftToNextStage;
        giftReady = false;
        moveGift();
    }
    updateGameState();
}

// Stores the four values that init() reads back at the next opening; the next stage and the step
// length are left out because init() derives them. Once the gift sprite is gone, the position
// stored last is kept.
void ChristmasWorkShopCascadingStage::updateGameState() {
    AppSettings::setChristmasProductionCurrentGift(giftType);
    if (giftSprite) AppSettings::setChristmasProductionCurrentGiftPosition(giftSprite->getPosition());
    AppSettings::setChristmasProductionCurrentStage(currentStage);
    AppSettings::setChristmasProductionNumberOfSpinsNeededForNextStage(spinsLeftToNextStage);
}

// ---- stations -------------------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::moveToNextStage() {
    // The order matters: the next stage follows from the current one, the spin count belongs to
    // the next stage, and the step length needs both. The state is stored before the animation
    // starts, so a player who leaves during it comes back to the station already reached.
    currentStage = nextStage;
    nextStage = nextStageOf(currentStage);
    spinsLeftToNextStage = oddsService ? oddsService->getNumberOfSpinsForStage(nextStage) : 0;
    giftOnRightConveyor = getIsGiftOnRightConveyor();
    setMovementFactorForCurrentStage(true);
    updateGameState();
    onNewStageReached();
}

void ChristmasWorkShopCascadingStage::setMovementFactorForCurrentStage(bool fromStart) {
    // For a new box the way is measured from the starting position, because animateNewBox() runs
    // after this and the sprite may still be where the last gift ended. Otherwise it is measured
    // from where the gift is now.
    const Vec2 from = currentStage == PRODUCTION_STAGE_NEW_BOX && fromStart
                          ? getGiftStartingPosition()
                          : (giftSprite ? giftSprite->getPosition() : getGiftStartingPosition());
    // The same sharing as in init(): 480 units over 4 spins give steps of 120, and with 0 spins
    // left the whole way is one step.
    stepPerSpin = std::fabs(getNextStagePosition().y - from.y) / static_cast<float>(std::max(spinsLeftToNextStage, 1));
}

Vec2 ChristmasWorkShopCascadingStage::getNextStagePosition() {
    // Stays null when the new box comes next or when the station's node is missing; the starting
    // position is then returned, so callers need no check of their own.
    Node* station = nullptr;
    switch (nextStage) {
        case PRODUCTION_STAGE_FILL_COINS:
            station = arms[0];
            break;
        case PRODUCTION_STAGE_CLOSE_BOX:
            station = arms[1];
            break;
        case PRODUCTION_STAGE_TELEPORT_DOOR:
            station = leftTrapDoor;
            break;
        case PRODUCTION_STAGE_WRAPPING:
            station = arms[2];
            break;
        case PRODUCTION_STAGE_RIBBON:
            station = arms[3];
            break;
        case PRODUCTION_STAGE_SEND_BOX:
            station = sled;
            break;
        default:
            break;
    }
    return station ? station->getPosition() : getGiftStartingPosition();
}

void ChristmasWorkShopCascadingStage::onNewStageReached() {
    // Holds the countdown in processSpin() until the gift is marked ready again, so spins made
    // during the station's animation use up no steps.
    giftReady = false;
    switch (currentStage) {
        case PRODUCTION_STAGE_NEW_BOX:
            animateNewBox();
            break;
        case PRODUCTION_STAGE_FILL_COINS:
            animateFillCoins();
            break;
        case PRODUCTION_STAGE_CLOSE_BOX:
            animateCloseBox();
            break;
        case PRODUCTION_STAGE_TELEPORT_DOOR:
            animateTeleport();
            break;
        case PRODUCTION_STAGE_WRAPPING:
            animateWrapping();
            break;
        case PRODUCTION_STAGE_RIBBON:
            animateRibbon();
            break;
        case PRODUCTION_STAGE_SEND_BOX:
            onSendBoxStage();
            break;
        default:
            SmartLogger::log("selected christmas workshot stage not supported");
            break;
    }
}

// ---- the end of the spin and the gift screen ------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::processStopSpin() {
    // Posted before any check, so listeners hear it on each call, also when the stop is then put
    // off.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    // While something still delays the stop nothing is decided here; the stop has to be called
    // again later.
    if (delayStopSpinCount() > 0) return;
    // The gift waits for the last cascade: a finished gift in a spin that still cascades takes the
    // ordinary stop, and the gift screen comes with a later one.
    if (getShouldCascade() || !giftCompleted) {
        BaseStage::processStopSpin();
        return;
    }
    // Held until the gift screen has closed (onCompletion).
    if (giftScreen || getActionByTag(kGiftScreenDelayTag)) return;
    // A flying sack or diamond that is on screen or due gets its time first, and the gift screen
    // follows after the delay.
    if (isFlyingSackDisplayed() || isFlyingDiamondDisplayed() || m_bFlyingSackDue || m_bFlyingDiamondDue) {
        Action* delayed = Sequence::create(DelayTime::create(kGiftScreenDelayWithSurprise),
                                           TZFuncHelper::create([this] { showGiftScreen(); }), nullptr);
        // The guard above looks for this tag. Without it, a second stop during the delay would
        // line up another gift screen.
        delayed->setTag(kGiftScreenDelayTag);
        runAction(delayed);
        return;
    }
    showGiftScreen();
}

int64_t ChristmasWorkShopCascadingStage::calculateWinningPrize() const {
    // The percent is used as a plain factor: 0.5 with bets of 2501 gives 1250.5, which becomes
    // 1250 coins. kMinimumPrize is applied later, by showGiftScreen().
    return truncated(giftWinPercent * static_cast<double>(cycleTotalBet));
}

void ChristmasWorkShopCascadingStage::showGiftScreen() {
    if (giftScreen) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    const double savePercent =
        oddsService ? oddsService->getGiftSavePercent() : ChristmasWorkShopOddsService::kDefaultGiftSavePercent;
    // A second share of the same bets, separate from the prize. It joins the saved wins, which
    // ChristmasTools::getGiftsValue() adds to the worth of the gifts.
    const int64_t saved = truncated(savePercent * static_cast<double>(cycleTotalBet));
    const int64_t total = AppSettings::getChristmasSavedWins() + saved;
    // The sum is held at kSavedWinsCap, and a total below 1 is not written at all.
    if (total >= 1) AppSettings::setChristmasSavedWins(std::min(total, kSavedWinsCap));
    const std::string ornament = oddsService ? oddsService->getRandomOrnament() : std::string();
    int64_t prize = calculateWinningPrize();
    if (prize <= kMinimumPrize) prize = kMinimumPrize;
    // The gift earns its coins: owed in the commit of the gift's count, paid when the popup's coins arrive.
    const std::string owedPrizeId = OwedPrizes::freshId(ChristmasGiftSendLayer::kGiftPrizeId);
    Wallet::Credit credit;
    credit.coins = static_cast<double>(prize);
    OwedPrizes::owe(owedPrizeId, credit, "ChristmasWorkShopCascadingStage::showGiftScreen");
    ChristmasTools::addChristmasGiftCount(1);
    // One flush after both the debt and the count, so they are committed together; a flush between
    // them could leave a debt without its gift.
    KeyValueStore::getInstance()->flush();

    // Large enough for any 64-bit number, which takes at most 20 characters with its sign, and the
    // closing zero.
    char text[32];
    Dictionary* parameters = Dictionary::create();
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(prize));
    parameters->setObject(String::create(text), "winAmount");
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(saved));
    parameters->setObject(String::create(text), "savedWin");
    AnalyticX::reportQXEvent("CHRISTMAS_MADE_GIFT", "parameters", parameters);

    // The popup reports back through onCompletion(), which adds the prize and the ornament and
    // ends the round. The branch below does the same work at once when there is no popup.
    giftScreen = ChristmasGiftSendLayer::create(prize, ornament, PositionSetting::returnPosition("btMenu"),
                                                PositionSetting::returnPosition("labelBalance"), this,
                                                callfunc_selector(ChristmasWorkShopCascadingStage::onCompletion));
    if (!giftScreen) {
        // Without its screen the gift still pays, so the spin is not held for ever.
        SmartLogger::log("ChristmasWorkShopCascadingStage::showGiftScreen - no gift screen, the prize is paid");
        OwedPrizes::pay(owedPrizeId, "ChristmasWorkShopCascadingStage::showGiftScreen");
        addToCurrentWin(static_cast<double>(prize));
        if (!ornament.empty())
            AppSettings::addItemToCollection(ChristmasWorkShopOddsService::kOrnamentCollection, ornament);
        // The base version is called by name because giftCompleted is still set; this class's own
        // processStopSpin() would lead back to the gift screen.
        BaseStage::processStopSpin();
        onRoundEnded();
        return;
    }
    // Handed over before the popup joins the stage, so it knows which debt its coins settle.
    giftScreen->setOwedPrizeId(owedPrizeId);
    addChild(giftScreen, kGiftScreenZOrder);
}

void ChristmasWorkShopCascadingStage::onCompletion() {
    // A repeated report finds no screen and ends here, so the prize and the ornament are added
    // once.
    if (!giftScreen) return;
    ChristmasGiftSendLayer* screen = giftScreen;
    giftScreen = nullptr;
    // Prize and ornament are read before the screen is removed below, since the removal may
    // destroy it.
    addToCurrentWin(static_cast<double>(screen->getPrize()));
    AppSettings::addItemToCollection(ChristmasWorkShopOddsService::kOrnamentCollection, screen->getOrnament());
    SmartLogger::log("gift collected with %lld and ornament: %s", static_cast<long long>(screen->getPrize()),
                     screen->getOrnament().c_str());
    screen->removeFromParentAndCleanup(true);
    // Carries out the stop that processStopSpin() held back while the gift screen was open.
    BaseStage::processStopSpin();
    // As the cascading stop does after its evaluation: a cascade keeps the spin running.
    if (getShouldCascade()) {
        setSpinFlag(true);
        setBtnStates(false);
    }
    onRoundEnded();
}

// Both ways out of the gift screen end here. Clearing giftCompleted lets the next stop take the
// ordinary path, and the bet total begins again for the next gift.
void ChristmasWorkShopCascadingStage::onRoundEnded() {
    moveSantaBackToView();
    updateGameState();
    giftCompleted = false;
    cycleTotalBet = 0;
}

// ---- information screen ---------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::onInfo(Ref*) {
    if (isContinueProcess()) openScreenWhenDecoded(this, infoPictures(), [this] { displayChristmasInfo(); });
}

std::vector<std::string> ChristmasWorkShopCascadingStage::infoPictures() {
    // Holds the pictures of both main buttons, because displayChristmasInfo() chooses between them
    // when it runs. A picture added there belongs in this list too, or it will not be decoded
    // beforehand.
    return stagePictures({"machine_info", "pay_table_button_static", "pay_table_button_pressed",
                          "play_machine_button_static", "play_machine_button_pressed", "close_button_static",
                          "close_button_pressed"});
}

void ChristmasWorkShopCascadingStage::displayChristmasInfo() {
    // Opening waits for the pictures, so a second press can ask again before the first screen is
    // up; the later request ends here.
    if (machineInfoLayer) return;
    machineInfoLayer = ModalLayer::create();
    if (!machineInfoLayer) return;
    machineInfoLayer->setAnchorPoint(Vec2::ZERO);
    addChild(machineInfoLayer, kInfoZOrder);
    if (Sprite* picture = workshopPicture("machine_info", Size(900.f, 560.f))) {
        picture->setPosition(Vec2(0.5f * winSize.width, 0.5f * winSize.height));
        machineInfoLayer->addChild(picture);
    }
    const Vec2 lower(0.5f * winSize.width, 0.15f * winSize.height);
    MenuItem* main = nullptr;
    // On the first visit the flag is still unset and the main button starts play; after that it
    // leads to the pay table.
    if (AppSettings::getDidEnterChristmas_2014Stage()) {
        main = PictureButton::create(Tools::imageNameByStage("pay_table_button_static"),
                                     Tools::imageNameByStage("pay_table_button_pressed"), this,
                                     menu_selector(ChristmasWorkShopCascadingStage::displayPayTable),
                                     PictureButton::fingerSize(), "ChristmasWorkShopCascadingStage");
    } else {
        main = PictureButton::create(Tools::imageNameByStage("play_machine_button_static"),
                                     Tools::imageNameByStage("play_machine_button_pressed"), this,
                                     menu_selector(ChristmasWorkShopCascadingStage::onInfoPlayNow),
                                     PictureButton::fingerSize(), "ChristmasWorkShopCascadingStage");
    }
    // Closing and playing share one handler, as both just take the screen away.
    MenuItem* close = PictureButton::create(Tools::imageNameByStage("close_button_static"),
                                            Tools::imageNameByStage("close_button_pressed"), this,
                                            menu_selector(ChristmasWorkShopCascadingStage::onInfoPlayNow),
                                            PictureButton::fingerSize(), "ChristmasWorkShopCascadingStage");
    if (!main || !close) return;
    main->setPosition(lower);
    close->setPosition(Vec2(0.9f * winSize.width, 0.9f * winSize.height));
    close->setTag(kMachineInfoTag);
    if (Menu* menu = Menu::create(main, close, nullptr)) {
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setPosition(Vec2::ZERO);
        machineInfoLayer->addChild(menu);
    }
}

void ChristmasWorkShopCascadingStage::onInfoPlayNow(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeMachineInfo();
}

void ChristmasWorkShopCascadingStage::displayPayTable(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The information screen goes first, so the symbol layer does not open on top of it.
    removeMachineInfo();
    dispSymbolLayer();
}

void ChristmasWorkShopCascadingStage::removeMachineInfo() {
    if (!machineInfoLayer) return;
    machineInfoLayer->removeFromParentAndCleanup(true);
    // Cleared so that displayChristmasInfo() can open the screen again and a second removal does
    // nothing.
    machineInfoLayer = nullptr;
}

// ---- leaving --------------------------------------------------------------------------------------------------

void ChristmasWorkShopCascadingStage::exitScene() {
    // The null pointer is also the sign to processSpin() that no further spin may start while the
    // transition runs. Stopping the actions first ends the gift's movement before the sprite goes.
    if (giftSprite) {
        giftSprite->stopAllActions();
        giftSprite->removeFromParentAndCleanup(true);
        giftSprite = nullptr;
    }
    // The scene is not left here: exit() runs when the transition layer calls back.
    Tools::addTransitionLayer(this, kTransitionZOrder, this, callfuncND_selector(ChristmasWorkShopCascadingStage::exit),
                              nullptr);
}

void ChristmasWorkShopCascadingStage::exit(Node*, void*) {
    stageCleanup();
    PromotionsHook& promotions = PromotionsHook::get();
    promotions.getPromoByPlacement("exited_machine");
    if (GameConstants* constants = GameConstants::sharedGameConstants()) constants->pollServerForCollectInfo();
    // The home is built before the current scene is given up, so when that fails the player stays
    // in this scene.
    if (Scene* home = ChristmasHomeLayer::scene()) {
        Scene* fade = TransitionFade::create(0.3f, home);
        // Without the fade the home replaces this scene directly.
        Director::getInstance()->replaceScene(fade ? fade : home);
    } else {
        SmartLogger::log("ChristmasWorkShopCascadingStage::exit - the Christmas home cannot be built");
    }
    // Reached whether or not the home could be built.
    promotions.disableDisplay();
}
