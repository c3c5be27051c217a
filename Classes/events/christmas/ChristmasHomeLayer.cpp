/*
 * Builds the Christmas home screen and routes its taps to the popups, the tour, the workshop and
 * the lobby. init sets the theme, then initLoad adds the menu, the slider and the avatar in that
 * order, since the slider is given the menu and the tour is given both. The gift count drives the
 * pile and the open-gift area: they are redrawn when a popup or the tour ends, and the area also
 * once a second. The flags firstExperienceRunning, friendsGiftsShown, sliderRaised and leaving
 * decide which taps count. Both ways out set leaving, hand a callback to a transition layer and
 * replace the scene from that callback.
 */
#include "events/christmas/ChristmasHomeLayer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/GameConstants.h"
#include "data/LobbyScreen.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "events/christmas/ChristmasFBGiftReceiveLayer.h"
#include "events/christmas/ChristmasFirstExperience.h"
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"
#include "events/christmas/ChristmasInfoLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "events/christmas/ChristmasWorkShopCascadingStage.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/RenderTexture.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "social/FacebookUser.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "ChristmasHomeLayer";
// What matters is the order of these values. The header's popups start at 20, so 19 is the highest
// layer here that still stays under every one of them.
constexpr int kMenuZOrder = 16;
constexpr int kOrnamentZOrder = 15;
constexpr int kSliderZOrder = 17;
constexpr int kRaisedOrnamentZOrder = 18;
constexpr int kFlashZOrder = 19;
// A gift count that changes elsewhere shows in the open-gift area after at most about this long.
constexpr float kRefreshSeconds = 1.0f;

std::string image(const std::string& name) {
    return Tools::imageNameByStage(name);
}

// A picture of the theme, or a stand-in of that size while the theme's art is missing.
Sprite* picture(const std::string& name, const Size& standIn) {
    return StandInPicture::create(image(name), standIn, kOwner);
}

// A null scene leaves the running one in place. If only the transition cannot be made, the scene
// is replaced at once without a fade.
void replaceWithFade(float seconds, Scene* scene) {
    if (!scene) return;
    Scene* transition = TransitionFade::create(seconds, scene);
    Director::getInstance()->replaceScene(transition ? transition : scene);
}

// Hands back the node it was given, null included, so it can wrap a create call directly; the
// caller still has to check the result.
template <typename T>
T* antialiased(T* node) {
    if (node) {
        if (Texture2D* texture = node->getTexture()) texture->setAntiAliasTexParameters();
    }
    return node;
}

}  // namespace

ChristmasHomeLayer::ChristmasHomeLayer() {
    // Registered before init runs, so the handler can be called while avatarPhoto is still null;
    // setAvatarTexture checks for that.
    NotificationCenter::getInstance()->addObserver(this, notification_selector(ChristmasHomeLayer::setAvatarTexture),
                                                   "facebookAvatar");
}

ChristmasHomeLayer::~ChristmasHomeLayer() {
    // Undoes what the home set up: the flash sound preloaded in initLoad, both notification
    // observers, the slider's touch registration and the hold on the captured texture. An observer
    // left behind would be called on a destroyed object.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->unloadStageEffect(kFlashSound, kTheme);
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, "facebookAvatar");
    center->removeObserver(this, "FACEBOOK_GOT_FACEBOOK_DETAILS");
    removeSceneCache();
    QX_SAFE_RELEASE_NULL(capturedTexture);
}

ChristmasHomeLayer* ChristmasHomeLayer::create() {
    return createWith(new (std::nothrow) ChristmasHomeLayer());
}

Scene* ChristmasHomeLayer::scene() {
    Scene* scene = Scene::create();
    ChristmasHomeLayer* home = create();
    // Null when either half cannot be built, so the caller never gets a scene without a home in
    // it.
    if (!scene || !home) return nullptr;
    scene->addChild(home);
    return scene;
}

bool ChristmasHomeLayer::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    // Has to come before initLoad, which passes this global to the music call.
    g_sCurrentTheme = kTheme;
    friendsGiftsShown = false;
    firstExperienceRunning = false;
    sliderRaised = false;
    preloadLoadingManager();
    initLoad();
    return true;
}

void ChristmasHomeLayer::keyBackClicked() {
    // Both are checked because the flag goes up before the tour object is created and the pointer
    // stays null if that creation fails.
    if (firstExperienceRunning && firstExperience) {
        firstExperience->skip();
        return;
    }
    Tools::showBackDialog();
}

void ChristmasHomeLayer::initLoad() {
    // The order counts: loadGiftSliderLayer passes on the menu made here, and loadFacebookImage
    // needs avatarPhoto to put a saved picture on.
    loadMenuItems();
    loadGiftSliderLayer();
    loadFacebookImage();
    // A first visit gets the tour and a later one the friends' gifts, so the two never open
    // together from here.
    if (ChristmasTools::getDidEnterChristmas2014Home()) {
        onFacebookGiftsAvailable();
    } else {
        // Saved before the tour starts: a tour cut short by a crash is not shown again.
        ChristmasTools::setDidEnterChristmas2014Home(true);
        showFirstUserExperience();
    }
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->preloadStageEffect(kFlashSound, kTheme);
        sound->playStageBackgroundMusic(kMusic, g_sCurrentTheme, true);
    }
    NotificationCenter::getInstance()->addObserver(this, notification_selector(ChristmasHomeLayer::didLoginToFacebook),
                                                   "FACEBOOK_GOT_FACEBOOK_DETAILS");
    // The gifts' win popup may come at any tap once gifts arrive, whether there are any now or not.
    laterPictures.decode(giftWinPictures());
    laterPictures.decode(ChristmasInfoLayer::pictures());
    laterPictures.decode(screenshotPictures());
    reportGiftUpdate();
}

void ChristmasHomeLayer::reportGiftUpdate() {
    // The longest text fits: 44 fixed characters, `11 for a 32-bit count and 20 for a 64-bit
    // amount make 75, plus the closing brace and the terminator, 77 of 128.
    char parameters[128];
    std::snprintf(parameters, sizeof parameters, "parameters={\"gifts_count\":%d,\"expected_coins\":%" PRId64 "}",
                  AppSettings::getNumberOfChristmasGifts(), static_cast<int64_t>(ChristmasTools::getGiftsValue()));
    AnalyticX::reportQXEvent("CHRISTMAS_GIFT_UPDATE", parameters);
}

void ChristmasHomeLayer::loadMenuItems() {
    winSize = Director::getInstance()->getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;

    background = picture("cm_bg", winSize);
    if (background) {
        background->setPosition(Vec2(0.5f * W, 0.5f * H));
        addChild(background, 1);
    }
    // Must follow the background, whose size places the pile. Both have z-order 1, so the pile
    // also relies on being added later to lie on top.
    updateGiftsSprite(ChristmasTools::getChristmasGiftCount());

    avatarFrame = picture("cm_avatar_frame", Size(180.f, 200.f));
    Vec2 photoPoint(0.5f * W, 0.5f * H);
    if (avatarFrame) {
        const Size frame = avatarFrame->getContentSize();
        avatarFrame->setPosition(Vec2(0.5f * W, 0.5f * H + 0.5f * frame.height));
        addChild(avatarFrame, 2);
        photoPoint =
            Vec2(avatarFrame->getPositionX() + frame.width / 45.f, avatarFrame->getPositionY() - frame.height / 30.f);
    }
    avatarPhoto = antialiased(picture("cm_avatar_user_photo", Size(140.f, 140.f)));
    if (avatarPhoto) {
        avatarPhoto->setPosition(photoPoint);
        addChild(avatarPhoto, 3);
        // The size on screen before any real photo arrives. setAvatarTexture scales each
        // downloaded picture back to it.
        avatarSize = avatarPhoto->getBoundingBox().size;
    }
    avatarGlass = picture("cm_avatar_glass_fg", Size(140.f, 140.f));
    if (avatarGlass) {
        avatarGlass->setPosition(photoPoint);
        addChild(avatarGlass, 4);
    }
    giftSign = picture("cm_spin_a_gift_button_static", Size(260.f, 160.f));
    // The sign's size places the play button, the tap area and the effects, so it needs a value
    // even when the sign itself could not be made.
    const Size signSize = giftSign ? giftSign->getContentSize() : Size(260.f, 160.f);
    const Vec2 signPoint(0.5f * W + signSize.width / 6.f, H / 1.25f);
    if (giftSign) {
        giftSign->setPosition(signPoint);
        addChild(giftSign, 5);
    }

    // An item with no picture that makes the middle of the sign act as a play button: 60% of each
    // side, so a 260 by 160 sign gives 156 by 96. It shares onPlayClicked with the real button.
    playTapArea = MenuItem::create(this, menu_selector(ChristmasHomeLayer::onPlayClicked));
    playTapArea->setContentSize(Size(0.6f * signSize.width, 0.6f * signSize.height));
    playTapArea->setPosition(signPoint);

    playButton =
        PictureButton::create(image("cm_spin_a_gift_play_button_static"), image("cm_spin_a_gift_play_button_pressed"),
                              this, menu_selector(ChristmasHomeLayer::onPlayClicked), Size(200.f, 80.f), kOwner);
    playButton->setPosition(Vec2(signPoint.x, H / 1.4f));
    // The lobby button shows its pressed picture at rest and the static one while held.
    lobbyButton = PictureButton::create(image("cm_lobby_button_pressed"), image("cm_lobby_button_static"), this,
                                        menu_selector(ChristmasHomeLayer::onLobbyClicked), Size(120.f, 60.f), kOwner);
    const Size lobbySize = lobbyButton->getContentSize();
    // Given a centred anchor, 0.55 of the width leaves a margin of 0.05 of it at the screen's
    // edge: x is 66 for a 120 wide button, which leaves 6. The snapshot button mirrors this on the
    // right.
    lobbyButton->setPosition(Vec2(0.55f * lobbySize.width, 0.94f * H));
    infoButton = PictureButton::create(image("cm_info_button_static"), image("cm_info_button_pressed"), this,
                                       menu_selector(ChristmasHomeLayer::onInfoClicked), Size(60.f, 60.f), kOwner);
    infoButton->setPosition(Vec2(0.32f * lobbySize.width, 0.06f * H));
    snapshotButton =
        PictureButton::create(image("cm_snapshot_button_static"), image("cm_snapshot_button_pressed"), this,
                              menu_selector(ChristmasHomeLayer::onScreenShot), Size(80.f, 80.f), kOwner);
    snapshotButton->setPosition(Vec2(W - 0.55f * snapshotButton->getContentSize().width, 0.9f * H));

    addEffect("ChristmasHomeFire", Vec2(signPoint.x, 0.25f * H), true);
    addEffect("FireHaze", Vec2(signPoint.x, 0.25f * H), false);
    addEffect("Moonlight", Vec2(0.2f * W, 0.85f * H), false);

    menu = Menu::create(snapshotButton, infoButton, playButton, lobbyButton, playTapArea, nullptr);
    // With the menu at the origin, the items' positions can be given in screen coordinates.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, kMenuZOrder);

    flashLayer = LayerColor::create(Color4B(255, 255, 255, 128));
    if (flashLayer) {
        addChild(flashLayer, kFlashZOrder);
        flashLayer->runAction(FadeOut::create(0.1f));
    }
    // The layer is reordered here and not added, as reorderChild expects an existing child.
    // Running actions are stopped first so that none competes with the fade to clear; darkenScreen
    // uses the same layer later.
    dimmingLayer = Tools::initOpaqueBGEffectModalLayer(this, 0.1f, 150.f);
    if (dimmingLayer) {
        reorderChild(dimmingLayer, kFlashZOrder);
        dimmingLayer->stopAllActions();
        dimmingLayer->runAction(FadeTo::create(0.2f, 0));
    }

    openGiftPlate = antialiased(picture("cm_timer_bg", Size(220.f, 90.f)));
    const Size plateSize = openGiftPlate ? openGiftPlate->getContentSize() : Size(220.f, 90.f);
    const float plateX = 0.5f * W - 1.1f * plateSize.width;
    if (openGiftPlate) {
        openGiftPlate->setPosition(Vec2(plateX, 0.2f * H));
        addChild(openGiftPlate, 8);
    }
    const std::string font = Tools::fontNameForName("ChristmasHomeTimerFont");
    // Both labels start empty. updateOpenGiftArea gives them their text once there is a gift to
    // open.
    firstLabel = antialiased(LabelBMFont::create("", font));
    if (firstLabel) {
        firstLabel->setScale(0.75f);
        firstLabel->setPosition(Vec2(plateX, 0.225f * H));
        addChild(firstLabel, 8);
    }
    secondLabel = antialiased(LabelBMFont::create("", font));
    if (secondLabel) {
        secondLabel->setScale(0.5f);
        secondLabel->setPosition(Vec2(plateX, 0.18f * H));
        addChild(secondLabel, 8);
    }
    openGiftItem = MenuItem::create(this, menu_selector(ChristmasHomeLayer::onOpenGifts));
    openGiftItem->setContentSize(openGiftPlate ? openGiftPlate->getBoundingBox().size : plateSize);
    openGiftItem->setPosition(Vec2(plateX, 0.2f * H));
    menu->addChild(openGiftItem);

    // Called once directly so that the area is right from the start and does not wait a second for
    // the first tick.
    updateOpenGiftArea();
    schedule([this](float dt) { refreshOpenGiftArea(dt); }, kRefreshSeconds, "ChristmasHomeLayer::openGiftArea");
}

// A missing effect is logged and skipped, and the home opens without it. The start size is read
// from the effect and doubled, so it follows whatever the effect's own data says.
void ChristmasHomeLayer::addEffect(const char* name, const Vec2& position, bool doubleStartSize) {
    ParticleSystemQuad* effect = Tools::emitterByStage(name);
    if (!effect) {
        SmartLogger::log("ChristmasHomeLayer::addEffect - no particle effect %s", name);
        return;
    }
    if (doubleStartSize) effect->setStartSize(2.f * effect->getStartSize());
    effect->setDuration(-1.f);
    effect->setAutoRemoveOnFinish(true);
    effect->setPositionType(ParticleSystem::PositionType::GROUPED);
    effect->setPosition(position);
    addChild(effect, 9);
}

void ChristmasHomeLayer::loadGiftSliderLayer() {
    // Two holders, because ornaments have to be drawn on both sides of the controls: this one at
    // 15 lies under the menu and the slider, the raised one at 18 lies above them.
    ornamentNode = Node::create();
    ornamentNode->setPosition(Vec2::ZERO);
    addChild(ornamentNode, kOrnamentZOrder);
    raisedOrnamentNode = Node::create();
    raisedOrnamentNode->setPosition(Vec2::ZERO);
    addChild(raisedOrnamentNode, kRaisedOrnamentZOrder);
    slider = ChristmasHomeGiftSliderLayer::create();
    if (!slider) {
        SmartLogger::log("ChristmasHomeLayer::loadGiftSliderLayer - the ornament slider cannot be built");
        return;
    }
    slider->initWithOrnamentNode(ornamentNode, raisedOrnamentNode, menu);
    addChild(slider, kSliderZOrder);
    // Paired with unregisterTouchDispatcher in removeSceneCache, which the destructor calls.
    slider->registerTouchDispatcher();
}

void ChristmasHomeLayer::removeSceneCache() {
    if (slider) slider->unregisterTouchDispatcher();
}

void ChristmasHomeLayer::setSliderToggleEnabled(bool enabled) {
    if (slider) slider->setLayerState(enabled);
}

void ChristmasHomeLayer::preloadLoadingManager() {
    TextureCache* cache = TextureCache::getInstance();
    for (const char* name : {"Others/LoadingBar/loadingbar_frame", "Others/LoadingBar/loadingbar_circle"}) {
        // Loading now puts the textures in the cache ahead of their use. A failure is only logged,
        // since the home itself does not draw them.
        if (!cache->addImage(Tools::imageNameForName(name))) {
            SmartLogger::log("ChristmasHomeLayer::preloadLoadingManager - %s did not load", name);
        }
    }
}

// ---- the gift pile and the open-gift area ---------------------------------------------------------------

int ChristmasHomeLayer::getGiftDisplayByGiftCount(int n) {
    // Limits a real count to the piles that have a picture: 5 stays 5, 200 becomes 13, and a
    // negative count becomes 0, which means no pile.
    return std::clamp(n, 0, kMaxPileGifts);
}

// Replaces the pile sprite instead of changing it. giftPileNumber is set only after the new sprite
// exists, so 0 always means that no pile is shown, be it for lack of gifts or of a sprite.
void ChristmasHomeLayer::updateGiftsSprite(int n) {
    n = getGiftDisplayByGiftCount(n);
    if (giftPile) {
        giftPile->removeFromParentAndCleanup(true);
        giftPile = nullptr;
    }
    giftPileNumber = 0;
    if (n < 1) return;
    giftPile = StandInPicture::create(giftPilePicture(n), Size(300.f, 200.f), kOwner);
    if (!giftPile) return;
    giftPileNumber = n;
    const Size box = background ? background->getContentSize() : winSize;
    giftPile->setPosition(Vec2(0.25f * box.width, 0.1f * box.height));
    addChild(giftPile, 1);
}

void ChristmasHomeLayer::refreshOpenGiftArea(float) {
    updateOpenGiftArea();
}

void ChristmasHomeLayer::updateOpenGiftArea() {
    const bool gifts = ChristmasTools::getChristmasGiftCount() >= 1;
    for (Node* node :
         {static_cast<Node*>(openGiftPlate), static_cast<Node*>(firstLabel), static_cast<Node*>(secondLabel)}) {
        if (node) node->setVisible(gifts);
    }
    if (!gifts) return;
    if (firstLabel) firstLabel->setString(kTapHereText);
    if (secondLabel) secondLabel->setString(kOpenGiftsText);
    // This runs every second, so a pulse is started only when none is running. Otherwise the
    // actions would pile up, and startLabelPulse would take a half-grown scale such as 0.76 for
    // the new base.
    if (firstLabel && firstLabel->getNumberOfRunningActions() == 0) startLabelPulse();
}

void ChristmasHomeLayer::startLabelPulse() {
    // The base is read from the labels at rest, and stopLabelPulse puts it back. The first label
    // goes from 0.75 to 0.77 in 1 second and back in 0.7, the second from 0.5 to 0.52.
    if (firstLabel) firstLabelBaseScale = firstLabel->getScale();
    if (secondLabel) secondLabelBaseScale = secondLabel->getScale();
    for (auto [label, base] : {std::pair<LabelBMFont*, float>(firstLabel, firstLabelBaseScale),
                               std::pair<LabelBMFont*, float>(secondLabel, secondLabelBaseScale)}) {
        if (!label) continue;
        label->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(1.0f, base + 0.02f), ScaleTo::create(0.7f, base), nullptr)));
    }
}

void ChristmasHomeLayer::stopLabelPulse() {
    // The first label's actions stand for both labels. While there are gifts the pulse does not
    // stay off: the next updateOpenGiftArea, at most about a second later, starts it again.
    if (!firstLabel || firstLabel->getNumberOfRunningActions() == 0) return;
    firstLabel->stopAllActions();
    firstLabel->setScale(firstLabelBaseScale);
    if (secondLabel) {
        secondLabel->stopAllActions();
        secondLabel->setScale(secondLabelBaseScale);
    }
}

// ---- the menu ---------------------------------------------------------------------------------------------

void ChristmasHomeLayer::setMenuButtonsState(bool enabled) {
    for (MenuItem* item : {playTapArea, playButton, lobbyButton, snapshotButton, infoButton, openGiftItem}) {
        if (item) item->setEnabled(enabled);
    }
    setSliderToggleEnabled(enabled);
}

void ChristmasHomeLayer::darkenScreen(bool dark) {
    if (!dimmingLayer) return;
    // Stops a fade still under way, so that quick dark and light calls do not pull the opacity two
    // ways; the last call wins.
    dimmingLayer->stopAllActions();
    dimmingLayer->runAction(FadeTo::create(0.2f, dark ? 180 : 0));
}

void ChristmasHomeLayer::onGiftSliderToggle() {
    // Reads sliderRaised before it flips. Going up, the old value is false and the info button
    // goes off; going down, it is true and the button comes back. Swapping the two lines would
    // reverse that.
    if (infoButton) infoButton->setEnabled(sliderRaised);
    sliderRaised = !sliderRaised;
}

// ---- the info popup and the tour --------------------------------------------------------------------------

void ChristmasHomeLayer::onInfoClicked(Ref*) {
    // Off until the popup has finished growing, so a double tap cannot open two. It comes back
    // through setBtnInfoEnabled, or, if the tour is running, when the tour closes with the slider
    // down.
    if (infoButton) infoButton->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    showChristmasInfoLayer();
}

void ChristmasHomeLayer::showChristmasInfoLayer() {
    if (firstExperienceRunning) return;
    Tools::logEvent("Pressed christmas info");
    ChristmasInfoLayer* info = ChristmasInfoLayer::create();
    if (!info) {
        setBtnInfoEnabled();
        return;
    }
    info->registerOnTakeTourCallback(this, callfunc_selector(ChristmasHomeLayer::showFirstUserExperience));
    addChild(info, kInfoZOrder);
    // What its take-the-tour shows at once: the tour's first screen over the full pile.
    tourStartPictures.decode(ChristmasFirstExperience::screenPictures(1));
    tourStartPictures.decode({giftPilePicture(kMaxPileGifts)});
    // Grows from 0.7 to full size in 0.15 seconds, and only then is the info button switched on
    // again.
    info->setScale(0.7f);
    info->runAction(Sequence::create(ScaleTo::create(0.15f, 1.0f),
                                     CallFunc::create(this, callfunc_selector(ChristmasHomeLayer::setBtnInfoEnabled)),
                                     nullptr));
}

void ChristmasHomeLayer::setBtnInfoEnabled() {
    if (infoButton) infoButton->setEnabled(true);
}

void ChristmasHomeLayer::showFirstUserExperience() {
    if (openGiftItem) openGiftItem->setEnabled(false);
    firstExperienceRunning = true;
    std::vector<std::string> end = ChristmasHomeGiftSliderLayer::ornamentPictures();
    // Worked out from the real count, because the pile on screen is about to be swapped for the
    // tour's full one. With no gifts there is no pile picture to prepare.
    const int pile = getGiftDisplayByGiftCount(ChristmasTools::getChristmasGiftCount());
    if (pile >= 1) end.push_back(giftPilePicture(pile));
    tourEndPictures.decode(end);
    firstExperience = ChristmasFirstExperience::create();
    if (firstExperience) {
        firstExperience->setReferences(slider, raisedOrnamentNode, ornamentNode, snapshotButton, playButton);
        firstExperience->registerRemoveCallback(this, callfunc_selector(ChristmasHomeLayer::onFirstExperienceClose));
        addChild(firstExperience, kPopupZOrder);
        // Any number from 13 up gives the full pile, as the count is clamped. It affects the
        // picture only; the stored gift count is untouched.
        updateGiftsSprite(200);
        tourStartPictures.letGo();
    } else {
        // No tour: nothing stays locked for it.
        SmartLogger::log("ChristmasHomeLayer::showFirstUserExperience - the tour cannot be built");
        // Uses the normal closing path, so the flag, the open-gift item and the real pile are all
        // put back in one place.
        onFirstExperienceClose();
    }
}

void ChristmasHomeLayer::onFirstExperienceClose() {
    // The real pile is put up before its decoded picture is let go, so the picture is still held
    // when the sprite asks for it.
    updateGiftsSprite(ChristmasTools::getChristmasGiftCount());
    tourEndPictures.letGo();
    firstExperienceRunning = false;
    firstExperience = nullptr;
    // What the tour switched off comes back with its end: the gifts, and the info button unless the slider is up.
    if (openGiftItem) openGiftItem->setEnabled(true);
    if (!sliderRaised) setBtnInfoEnabled();
}

// ---- gifts from friends -----------------------------------------------------------------------------------

void ChristmasHomeLayer::onFacebookGiftsAvailable() {
    // Keeps a second popup from opening over the first; onGiftReceiveRemove clears the flag when
    // the popup goes.
    if (friendsGiftsShown) return;
    friendsGiftsShown = true;
    Array* gifts = FacebookManager::getInstance()->getFacebookGiftsArray();
    if (!gifts || gifts->count() == 0) return;
    if (!ChristmasTools::getDidEnterChristmas2014Home()) return;
    ChristmasFBGiftReceiveLayer* popup = ChristmasFBGiftReceiveLayer::create();
    if (!popup) return;
    addChild(popup, kFriendsGiftsZOrder);
    // The pile its collect leaves, which shows as it closes.
    const int pile =
        getGiftDisplayByGiftCount(ChristmasTools::getChristmasGiftCount() + static_cast<int>(gifts->count()));
    // The friends' gifts are added to the count before clamping: 4 held and 5 new prepare pile 9,
    // while 10 and 5 make 15 and prepare pile 13.
    friendsGiftsPile.decode({giftPilePicture(pile)});
    popup->showFacebookGifts(gifts);
    popup->registerRemoveCallback(this, callfunc_selector(ChristmasHomeLayer::onGiftReceiveRemove));
    popup->setScale(0.7f);
    popup->runAction(ScaleTo::create(0.15f, 1.0f));
}

void ChristmasHomeLayer::onGiftReceiveRemove() {
    friendsGiftsShown = false;
    updateGiftsSprite(ChristmasTools::getChristmasGiftCount());
    friendsGiftsPile.letGo();
    // Called directly so that the plate and labels appear as the popup closes, not at the next
    // tick.
    updateOpenGiftArea();
    if (slider) slider->refreshOrnaments();
}

// ---- the avatar -------------------------------------------------------------------------------------------

void ChristmasHomeLayer::loadFacebookImage() {
    FacebookManager* facebook = FacebookManager::getInstance();
    if (!facebook->userExist() || !facebook->getUser()) return;
    const std::string& address = facebook->getUser()->pic_big;
    if (!address.empty()) loadAvatarImage(address);
}

// Covers a login that completes while the home is open; initLoad has already tried once for a
// player who was logged in before.
void ChristmasHomeLayer::didLoginToFacebook(Ref*) {
    loadFacebookImage();
}

void ChristmasHomeLayer::loadAvatarImage(const std::string& address) {
    // A picture already on the device is used first and saves the download. Without one, only an
    // address starting with https is fetched; for any other the placeholder photo stays.
    if (avatarPhoto && Tools::loadFacebookImageFromFile(avatarPhoto)) return;
    if (!Tools::hasPrefix(address, "https")) return;
    FacebookManager* facebook = FacebookManager::getInstance();
    // The request carries the same name as the notification the constructor observes, which
    // setAvatarTexture handles.
    TaskManager::getTaskManager()->loadFacebookImageFromUrl(
        address, "facebookAvatar", facebook, callfuncO_selector(FacebookManager::downloadFacebookUserImageResponse));
}

void ChristmasHomeLayer::setAvatarTexture(Ref* object) {
    SmartLogger::log("ChristmasHomeLayer::setAvatarTexture");
    auto* path = dynamic_cast<String*>(object);
    if (!path || !avatarPhoto) return;
    Sprite* loaded = path->getString().empty() ? nullptr : Sprite::create(path->getString());
    // Second try when the message has an empty path or its file gives no sprite: the picture file
    // in the writable folder. If that fails too, the current photo stays.
    if (!loaded) loaded = Sprite::create(FileUtils::getInstance()->getWritablePath() + "fb_pic.temp");
    if (!loaded) return;
    // Only the frame is taken over, so the photo node keeps its position and its place under the
    // glass. Each axis is then scaled by itself: for a 140 by 140 area, a 200 by 100 picture gets
    // 0.7 and 1.4. An empty size is skipped to avoid dividing by zero.
    avatarPhoto->setDisplayFrame(loaded->displayFrame());
    const Size content = avatarPhoto->getContentSize();
    if (content.width > 0.f) avatarPhoto->setScaleX(avatarSize.width / content.width);
    if (content.height > 0.f) avatarPhoto->setScaleY(avatarSize.height / content.height);
}

// ---- play and the lobby -----------------------------------------------------------------------------------

void ChristmasHomeLayer::onPlayClicked(Ref*) {
    if (leaving) return;
    // Checked before leaving is set, so a refused press does not block later presses of play or
    // lobby.
    if (!Tools::canEnterTheme(kTheme)) {
        SmartLogger::log("ChristmasHomeLayer::onPlayClicked - the workshop cannot be entered");
        return;
    }
    leaving = true;
    // The workshop is built for the theme that is current then, whatever a popup of the home changed.
    g_sCurrentTheme = kTheme;
    Tools::addTransitionLayer(this, kTransitionZOrder, this, callfuncND_selector(ChristmasHomeLayer::onPlay), nullptr);
}

void ChristmasHomeLayer::onPlay(Node*, void*) {
    if (playButton) playButton->setEnabled(false);
    if (lobbyButton) lobbyButton->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kBellsSound, g_sCurrentTheme);
    Scene* workshop = ChristmasWorkShopCascadingStage::scene();
    if (!workshop) {
        SmartLogger::log("ChristmasHomeLayer::onPlay - the workshop cannot open");
        // Without this reset, play and lobby would ignore every further press. The buttons
        // switched off above are enabled again for the same reason.
        leaving = false;
        setMenuButtonsState(true);
        return;
    }
    replaceWithFade(kFadeSeconds, workshop);
}

void ChristmasHomeLayer::onLobbyClicked(Ref*) {
    if (leaving) return;
    leaving = true;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The music stops first, so the click sound is heard without it while the transition
        // begins.
        sound->stopBackgroundMusic();
        sound->playButtonClickSound();
    }
    Tools::addTransitionLayer(this, kTransitionZOrder, this, callfuncND_selector(ChristmasHomeLayer::exit), nullptr);
}

void ChristmasHomeLayer::exit(Node*, void*) {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    // Promotions are requested before the scene changes, and their display is disabled only after
    // the lobby has been handed to the director.
    promotions->getPromoByPlacement("exited_machine");
    if (GameConstants* constants = GameConstants::sharedGameConstants()) constants->pollServerForCollectInfo();
    replaceWithFade(0.4f, LobbyScreen::scene());
    promotions->disableDisplay();
}
