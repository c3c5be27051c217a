// The video-poker screen's life: entering, the touch lock, the banner, the light sweeps and the buy-button
// glow, the per-frame update and the road back to the lobby.

#include "casino_games/video_poker/VideoPokerLayer.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "casino_games/video_poker/VideoPokerDeck.h"
#include "data/AppServices.h"
#include "data/Dictionary.h"
#include "data/LobbyScreen.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/TZBlock.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "vip/ComponentPlayer.h"

using namespace qx;

namespace {

// Set by init and cleared by onExit or the destructor, but only while it still points at the layer
// going away. When a new table is initialised before the old one is torn down, the old one's exit
// thus leaves the new pointer in place.
VideoPokerLayer* g_instance = nullptr;
// Seconds after the enter transition before ready promotions show.
constexpr float kPromotionsDelay = 0.25f;
constexpr float kLobbyFadeSeconds = 0.4f;

}  // namespace

// Gives nullptr only when the scene itself cannot be made; if the layer fails, the caller still
// gets a scene, without a table in it.
Scene* VideoPokerLayer::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (VideoPokerLayer* layer = create()) scene->addChild(layer);
    return scene;
}

VideoPokerLayer* VideoPokerLayer::create() {
    auto* layer = new (std::nothrow) VideoPokerLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer whose init failed has not been autoreleased yet, so it is deleted directly; deleting
    // nullptr after a failed allocation does nothing.
    delete layer;
    return nullptr;
}

VideoPokerLayer* VideoPokerLayer::Instance() {
    return g_instance;
}

void VideoPokerLayer::saveHistoryVariables() {
    AppServices::get().saveHistoryVariables();
}

bool VideoPokerLayer::init() {
    if (!Layer::init()) return false;
    // Published before the view is built, so code reached from initView or resetGame can already
    // find the table through Instance().
    g_instance = this;
    deck = VideoPokerDeck::create();
    fontScale = Tools::isHighRes() ? 1.f : 0.5f;
    isCoinStoreOpen = isBlackDiamondStoreOpen = false;
    hasPlayedHand = handIsFinal = winTaken = storeRequestedByNoCoinsPopup = false;
    levelCompletePending = levelUpBonusDue = false;
    isExiting = false;
    touchesEnabled = true;
    betIndex = 0;
    calcBet();

    g_nPageState = kPageState;
    setCurrentBetCurrencyType(0);
    if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager()) {
        promotions->getPromoByPlacement("entered_machine");
    }
    setKeypadEnabled(true);
    opaqueBackground = nullptr;
    scheduleUpdate();

    initView();
    resetGame();
    // The maximum known at entry is not announced as new.
    previousMaxBetIndex = maxBetIndex;
    // Comes after initView because displayBanner returns without effect while bannerBg is null.
    displayBanner("TAP DEAL TO PLAY");
    return true;
}

VideoPokerLayer::~VideoPokerLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Gives back the reference taken in registerVipSlidingPromoLayer. removeComponents sets the
    // pointer to null after its own release, so the tab is not released twice.
    if (vipSlidingPromo) vipSlidingPromo->release();
    if (g_instance == this) g_instance = nullptr;
}

std::vector<std::string> VideoPokerLayer::playPictures() {
    std::vector<std::string> names = VideoPokerCard::pictures();
    // Builds the names of frames 0 to 33 from the same two constants that animateBuyBtns plays
    // from; changing the prefix or the count in one place only would leave the shine's frames
    // undecoded when it starts.
    for (int frame = 0; frame < kBuyShineFrames; ++frame) {
        names.push_back(Tools::imageNameForName(std::string(kBuyShine) + "_" + std::to_string(frame)));
    }
    names.push_back(Tools::imageNameForName(kTakeWinCoin));
    for (const std::string& name : payTablePictures()) names.push_back(name);
    return names;
}

void VideoPokerLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Whatever an earlier entry still holds is dropped before the new set is asked for.
    playPicturesAhead.letGo();
    playPicturesAhead.decode(playPictures());
    runAction(Sequence::create({DelayTime::create(kPromotionsDelay), TZFuncHelper::create([this] {
                                    // The player may press the menu button within the 0.25 s wait;
                                    // offers must not open over a table that is already leaving.
                                    if (!isExiting) showPromotionsAfterTransition();
                                })}));
}

void VideoPokerLayer::onExit() {
    NotificationCenter::getInstance()->postNotification("VIDEO_POKER_EXITED_MACHINE");
    unscheduleUpdate();
    // Off its scene the table is gone for the promotions: no offer flies to its labels any more.
    if (g_instance == this) g_instance = nullptr;
    playPicturesAhead.letGo();
    Layer::onExit();
}

void VideoPokerLayer::keyBackClicked() {
    // The back key closes the pay table first, as its close button does; on the bare table it asks to quit.
    if (isPayTableShown()) {
        onClosePayTable();
        return;
    }
    Tools::showBackDialog();
}

void VideoPokerLayer::update(float) {
    updateBetLabelDisplay();
    showReadyPromotions();
}

void VideoPokerLayer::registerVipSlidingPromoLayer(VipSlidingPromoLayer* layer) {
    // The new tab is retained before the old one is released, so registering the same tab again is
    // harmless: its count goes up by one and back down, where the other order could free it in
    // between. Passing nullptr just lets the kept tab go.
    if (layer) layer->retain();
    if (vipSlidingPromo) vipSlidingPromo->release();
    vipSlidingPromo = layer;
}

void VideoPokerLayer::setBalanceLabels(Node* coins, Node* gems, Node* blackDiamonds) {
    // The labels are kept as plain pointers without a reference, so whoever sets them must keep
    // them alive or pass nullptr before they go.
    balanceLabels[0] = coins;
    balanceLabels[1] = gems;
    balanceLabels[2] = blackDiamonds;
}

Vec2 VideoPokerLayer::labelPosition(Node* label, const Vec2& fallback) const {
    // A node's position is given in its parent's space, so the parent does the conversion. A label
    // without a parent has no place on screen and the fallback is used.
    if (label && label->getParent()) return label->getParent()->convertToWorldSpace(label->getPosition());
    return fallback;
}

Vec2 VideoPokerLayer::getGlobalLabelBalancePosition() {
    // Sizes for the fallback place; a missing button or bar counts as 0. With a 1000 by 600
    // window, a 40 wide button, an 80 high bar and no margin, the point is x = 500 - 7 * 40 = 220,
    // y = 600 - 0.425 * 80 = 566.
    const float buyWidth = buyCoinsButton ? buyCoinsButton->getContentSize().width : 0.f;
    const float barHeight = topBar ? topBar->getContentSize().height : 0.f;
    return labelPosition(balanceLabels[0], Vec2(winSize.width / 2.f - 7.f * buyWidth + Tools::getLeftMargin(),
                                                winSize.height - 0.425f * barHeight));
}

Vec2 VideoPokerLayer::getGlobalLabelGemsPosition() {
    const float buyWidth = buyCoinsButton ? buyCoinsButton->getContentSize().width : 0.f;
    const float barHeight = topBar ? topBar->getContentSize().height : 0.f;
    // Same height as the coins but nearer the centre: with a 1000 wide window, a 40 wide button
    // and no margin, x = 500 - 0.9 * 40 = 464.
    return labelPosition(balanceLabels[1], Vec2(winSize.width / 2.f - 0.9f * buyWidth + Tools::getLeftMargin(),
                                                winSize.height - 0.425f * barHeight));
}

Vec2 VideoPokerLayer::getBlackDiamondsBalanceLabelGlobalPosition() {
    // Tries the label set from outside first, then the table's own label, and last the top centre
    // of the window.
    return labelPosition(balanceLabels[2] ? balanceLabels[2] : static_cast<Node*>(blackDiamondsLabel),
                         Vec2(winSize.width / 2.f, winSize.height));
}

void VideoPokerLayer::setButtonsEnabled(bool enabled) {
    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(enabled), "state");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", info);
}

void VideoPokerLayer::disableTouches() {
    // The flag changes before the notification is posted, so an observer that asks
    // areTouchesEnabled sees the new state. The flag also gates onBackHome and keeps the deal
    // sweep dark.
    touchesEnabled = false;
    setButtonsEnabled(false);
}

void VideoPokerLayer::enableTouches() {
    touchesEnabled = true;
    setButtonsEnabled(true);
}

void VideoPokerLayer::displayBanner(const std::string& text) {
    if (!bannerBg) return;
    // Made fully transparent before it is shown, so the banner does not flash at its old opacity;
    // after 0.2 s of waiting and 0.2 s of fading it stands complete at 0.4 s. The label below
    // follows the same timing to appear with it.
    bannerBg->setOpacity(0);
    bannerBg->setVisible(true);
    bannerBg->runAction(Sequence::create({DelayTime::create(0.2f), FadeIn::create(0.2f)}));
    if (bannerLabel) {
        bannerLabel->setOpacity(0);
        bannerLabel->setString(text);
        bannerLabel->runAction(Sequence::create({DelayTime::create(0.2f), FadeIn::create(0.2f)}));
    }
}

void VideoPokerLayer::toggleMenuAndBetButtons(bool on) {
    menuAndBetButtonsEnabled = on;
    const auto show = [](Node* node, bool visible) {
        if (node) node->setVisible(visible);
    };
    show(menuButton, on);
    show(betMinusButton, on);
    show(betPlusButton, on);
    show(menuButtonDisabled, !on);
    show(betMinusDisabled, !on);
    show(betPlusDisabled, !on);
    // Runs last because the calls above have just shown both bet buttons regardless of the bet;
    // this then sets them for the current one.
    if (on) updatePlusMinusButtonsStates();
}

void VideoPokerLayer::toggleAllBgButtons(bool enabled) {
    // The menu and bet buttons are not in this list: toggleMenuAndBetButtons governs them by
    // swapping them with their disabled pictures.
    for (MenuItem* item : {dealButton, bannerDealItem, drawButton, buyCoinsButton, buyGemsButton, payTableButton,
                           takeWinButton, doubleButton}) {
        if (item) item->setEnabled(enabled);
    }
}

Sprite* VideoPokerLayer::getDealButtonFrame(int i) const {
    // An index outside the array gives nullptr, the same answer as a frame that was not built or
    // was cleared; the sweep takes either as its end.
    return i >= 0 && i < kDealFrameCount ? dealButtonFrames[static_cast<size_t>(i)] : nullptr;
}

Sprite* VideoPokerLayer::getDoubleButtonFrame(int i) const {
    return i >= 0 && i < kDoubleFrameCount ? doubleButtonFrames[static_cast<size_t>(i)] : nullptr;
}

void VideoPokerLayer::runDealButtonAnimation() {
    dealFrameIndex = 0;
    // The first sweep starts at once and the schedule starts the later ones. A sweep takes 28
    // steps of at least 0.01 s, about 0.3 s or somewhat more, so it is normally over long before
    // the next tick at 5 s.
    runNextDealButtonFrame();
    schedule(schedule_selector(VideoPokerLayer::runNextDealButtonFrame), 5.f);
}

void VideoPokerLayer::runNextDealButtonFrame(float) {
    if (!getDealButtonFrame(dealFrameIndex)) return;
    // Each step hides the current frame, shows the next and queues itself again, so one call runs
    // the whole sweep. The frame is looked up again inside the callback because the array can be
    // emptied during the wait.
    runAction(Sequence::create({DelayTime::create(0.01f), TZFuncHelper::create([this] {
                                    Sprite* frame = getDealButtonFrame(dealFrameIndex);
                                    // The table was taken down meanwhile: the sweep ends.
                                    if (!frame) return;
                                    frame->setVisible(false);
                                    // With 28 frames this holds at index 27: the last frame has
                                    // just been hidden, the index returns to 0 and no further step
                                    // is queued, until the schedule calls again.
                                    if (dealFrameIndex > kDealFrameCount - 2) {
                                        dealFrameIndex = 0;
                                        return;
                                    }
                                    if (Sprite* next = getDealButtonFrame(dealFrameIndex + 1)) {
                                        // When touches are locked in mid-sweep the remaining
                                        // frames stay hidden, yet the index still runs to the end,
                                        // so the next sweep starts from frame 0.
                                        next->setVisible(touchesEnabled);
                                    }
                                    ++dealFrameIndex;
                                    runNextDealButtonFrame();
                                })}));
}

void VideoPokerLayer::runNextDoubleButtonFrame(float) {
    runAction(Sequence::create({DelayTime::create(0.01f), TZFuncHelper::create([this] {
                                    // Works as the deal sweep does, with 25 frames, so index 24
                                    // ends it. The check for a missing frame sits only here,
                                    // inside the callback.
                                    Sprite* frame = getDoubleButtonFrame(doubleFrameIndex);
                                    if (!frame) return;
                                    frame->setVisible(false);
                                    if (doubleFrameIndex > kDoubleFrameCount - 2) {
                                        doubleFrameIndex = 0;
                                        return;
                                    }
                                    if (Sprite* next = getDoubleButtonFrame(doubleFrameIndex + 1)) {
                                        // Lit only while there is a win to double and no double is
                                        // being played; once either changes, the rest of the sweep
                                        // runs dark.
                                        next->setVisible(!isDoubling && currentWin != 0);
                                    }
                                    ++doubleFrameIndex;
                                    runNextDoubleButtonFrame();
                                })}));
}

void VideoPokerLayer::animateBuyBtns(float) {
    if (isExiting || !buyCoinsButton || !buyGemsButton) return;
    MenuItem* buttons[] = {buyCoinsButton, buyGemsButton, buyBlackDiamondsButton};
    // All buttons are checked before any glow is added: one glow found means the set is already in
    // place, so repeated calls do not stack glows. The black-diamond button may be null, which the
    // cast passes on as null.
    for (MenuItem* button : buttons) {
        auto* item = dynamic_cast<MenuItemSprite*>(button);
        Node* normal = item ? item->getNormalImage() : nullptr;
        if (normal && normal->getChildByTag(kBuyGlowTag)) return;
    }
    for (MenuItem* button : buttons) {
        auto* item = dynamic_cast<MenuItemSprite*>(button);
        auto* normal = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
        if (!normal) continue;
        Sprite* glow = Sprite::createWithTexture(normal->getTexture());
        if (!glow) continue;
        glow->setTag(kBuyGlowTag);
        glow->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size size = normal->getContentSize();
        glow->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        // As a child of the button's normal image the glow moves and goes away with the button,
        // and its tag is what the check above finds.
        normal->addChild(glow, 1);
        if (Animate* shine = Tools::getAnimationForImage(kBuyShine, "", kBuyShineFrames, 1.f, true)) {
            glow->runAction(RepeatForever::create(Sequence::create({shine, DelayTime::create(5.f)})));
        }
    }
}

void VideoPokerLayer::onFinishedUpdatingBalance(Ref*) {
    // 0 stands for no take-win sound; removeComponents puts the id back to 0.
    if (takeWinSoundId == 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(takeWinSoundId);
}

void VideoPokerLayer::onBackHome(Ref*) {
    // Needs touches on and either the bet phase or an offered win. In the middle of a hand, with
    // the menu and bet buttons off and no win offered, the press is ignored; isExiting makes a
    // second press do nothing.
    if (!touchesEnabled || (!menuAndBetButtonsEnabled && !winOffered) || isExiting) return;
    touchesEnabled = false;
    AppServices::get().setSpinId("EMPTY_SPIN_ID");
    isExiting = true;
    if (winOffered) {
        // Leaving with a win offered takes it, as take win does; the wallet is stored below.
        payOfferedWin("VideoPokerLayer::onBackHome");
        winTaken = true;
        reportDealAnalytics();
        // Cleared only after the payment and the report, so both run while the amount is still
        // there.
        currentWin = 0;
    }
    saveHistoryVariables();
    SmartLogger::log(" *** back home click *** ");
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playStageEffect("general_buttonclick.mp3", kThemeTag);
        sound->stopBackgroundMusic();
    }
    // Timers and observers stop before the cover goes up. The lobby opens later, from the cover's
    // step, so removeComponents below still works on a layer that is on its scene.
    unscheduleAllTasks();
    leaveToLobby();
    Tools::logEvent("Video Poker Home button pressed");
    removeComponents();
}

void VideoPokerLayer::leaveToLobby() {
    // Autoreleased and held by the cover's step only: a layer taken off the screen first opens nothing.
    auto* block = TZBlock<void()>::create([] {
        Scene* lobby = LobbyScreen::scene();
        if (!lobby) {
            SmartLogger::log("VideoPokerLayer::onBackHome - the lobby cannot be built");
            return;
        }
        Scene* fade = TransitionFade::create(kLobbyFadeSeconds, lobby, Color3B::BLACK);
        // If the fade cannot be made, the lobby replaces the table without one.
        Director::getInstance()->replaceScene(fade ? fade : lobby);
        if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager()) {
            promotions->getPromoByPlacement("exited_machine");
        }
    });
    if (!block) return;
    // The helper takes an object and a member function, so the lambda is wrapped in a block whose
    // execute is the callback.
    Tools::addTransitionLayer(this, kTransitionZOrder, block, callfunc_selector(TZBlock<void()>::execute));
}

void VideoPokerLayer::unscheduleAllTasks() {
    if (balanceComponent) {
        balanceComponent->unscheduleUpdate();
        balanceComponent->destroy();
        balanceComponent->removeFromParentAndCleanup(true);
        // Set to null so that removeComponents, which runs later on the way out, does not touch
        // the removed component again.
        balanceComponent = nullptr;
    }
    NotificationCenter::getInstance()->removeAllObservers(this);
    unschedule(schedule_selector(VideoPokerLayer::runNextDealButtonFrame));
    unschedule(schedule_selector(VideoPokerLayer::runNextDoubleButtonFrame));
    unschedule(schedule_selector(VideoPokerLayer::animateBuyBtns));
}

void VideoPokerLayer::removeComponents() {
    unscheduleAllSelectors();
    if (balanceComponent) {
        balanceComponent->removeFromParentAndCleanup(true);
        balanceComponent = nullptr;
    }
    if (vipSlidingPromo) {
        vipSlidingPromo->release();
        vipSlidingPromo = nullptr;
    }
    // Takes the member pointer by reference, so the member itself becomes null and not a copy;
    // auto lets it serve both sprites and menus.
    const auto drop = [](auto*& node) {
        if (node) node->removeFromParentAndCleanup(true);
        node = nullptr;
    };
    drop(topBar);
    drop(bottomBar);
    drop(winBar);
    drop(resultBox);
    drop(topMenu);
    drop(bannerBg);
    drop(cardsMenu);
    drop(touchBlockerMenu);
    for (Sprite*& cover : cardCovers) drop(cover);
    // Whatever lived in what was removed.
    bottomMenu = nullptr;
    // These are only set to null, not removed one by one, since they went with their parents
    // above. A null buy button also makes animateBuyBtns return early and counts as zero width in
    // the label positions.
    buyCoinsButton = buyGemsButton = buyBlackDiamondsButton = menuButton = nullptr;
    payTableButton = betMinusButton = betPlusButton = dealButton = drawButton = takeWinButton = nullptr;
    betMinusDisabled = betPlusDisabled = betPlusLock = drawDisabled = dealDisabled = takeWinDisabled = nullptr;
    // A sweep step may still be waiting in an action, which unscheduling does not stop; with the
    // array emptied it finds no frame and ends instead of touching a removed sprite.
    dealButtonFrames.fill(nullptr);
    dealButtonFrameLabels.fill(nullptr);
    betLabel = winLabel = resultLabel = bannerLabel = nullptr;
    deck.reset();
    takeWinSoundId = 0;
}
