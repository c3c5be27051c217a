// The World Cup machine's screens: the court with its ball and trophy button, the first-visit introduction,
// the information popup, the cup gallery, the bet effects and the controls it adds to the base's.

#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "events/WorldCupGallery.h"
#include "events/WorldCupStage.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Never returns null: a missing picture is logged and replaced by an empty sprite, so callers can
// place it, measure it and add children to it without a check. Positions worked out as shares of
// its size then depend on an empty sprite's size.
Sprite* pictureOrEmpty(const std::string& name) {
    const std::string file = Tools::imageNameByStage(name);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        SmartLogger::log("WorldCupStage - missing picture %s", file.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

MenuItem* stageButton(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    return PictureButton::create(Tools::imageNameByStage(normal), Tools::imageNameByStage(pressed), target, selector,
                                 PictureButton::fingerSize(), "WorldCupStage");
}

// The menu takes the modal layer's own touch priority, so its buttons compete with the layer for
// touches on equal terms. Anchor and position at zero make the items' positions count in the
// popup's space, which is how the callers work them out. Returns null when no menu can be made,
// and the callers then add nothing.
Menu* popupMenu(const std::vector<MenuItem*>& items) {
    Menu* menu = Menu::createWithItems(items);
    if (!menu) return nullptr;
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->setPosition(Vec2::ZERO);
    return menu;
}

// Scales the steady rate that keeps the emitter full, its particle total divided by its life. With
// 100 particles living 0.5 s, a rate of 0.25 gives 0.25 * 100 / 0.5 = 50 particles per second. A
// life of 0 turns emission off instead of dividing by it.
void setEmission(ParticleSystemQuad* emitter, float rate) {
    const float life = emitter->getLife();
    emitter->setEmissionRate(life > 0.f ? rate * static_cast<float>(emitter->getTotalParticles()) / life : 0.f);
}

}  // namespace

// ---- the court ----------------------------------------------------------------------------------------

void WorldCupStage::loadCourt() {
    const Size window = Director::getInstance()->getWinSize();
    courtSprite = pictureOrEmpty("court");
    courtSprite->setPosition(Vec2(0.06f * window.width, 0.5f * window.height));
    addChild(courtSprite, kCourtZOrder);
    const Size court = courtSprite->getContentSize();

    ballSprite = pictureOrEmpty("ball_1");
    // The ball is a child of the court, so this is in court coordinates: 0.41 of the width, half
    // of the height. On a court 200 wide, x is 82.
    ballSprite->setPosition(Vec2(0.5f * court.width - 0.09f * court.width, 0.5f * court.height));
    courtSprite->addChild(ballSprite);
    registerBallFrames();

    trophyButton =
        stageButton("TrophyButton", "TrophyButton2", this, menu_selector(WorldCupStage::onOpenTrophyCollection));
    if (trophyButton) {
        trophyButton->setTag(kTrophyButtonTag);
        // The button hangs in a menu on the stage, not on the court, so its place is built from
        // the court's stage position plus shares of its size. Moving the court later would leave
        // the button behind.
        trophyButton->setPosition(Vec2(courtSprite->getPositionX() - 0.05f * court.width,
                                       courtSprite->getPositionY() + 0.55f * court.height));
        trophyMenu = Menu::create(trophyButton, nullptr);
        if (trophyMenu) {
            trophyMenu->setPosition(Vec2::ZERO);
            addChild(trophyMenu, kCourtZOrder);
        }
    }
}

void WorldCupStage::removeSceneCache() {
    if (trophyButton) ResourceManager::sharedResourceManager()->removeMenuItem(trophyButton);
    if (courtSprite) courtSprite->setVisible(false);
    // Removing the bubble with cleanup also stops its running sequence, whose last step would
    // otherwise call back into the stage.
    removeToolTip();
    BaseStage::removeSceneCache();
}

// ---- controls -----------------------------------------------------------------------------------------

void WorldCupStage::setBtnStates(bool enabled) {
    BaseStage::setBtnStates(enabled);
    // The trophy button is this class's own, so both of the base's switches, this one and
    // setBtnEnabled, are overridden to carry it along. Another button added here needs the same
    // two lines.
    if (trophyButton) trophyButton->setEnabled(enabled);
}

void WorldCupStage::setBtnEnabled(bool enabled) {
    BaseStage::setBtnEnabled(enabled);
    if (trophyButton) trophyButton->setEnabled(enabled);
}

bool WorldCupStage::dispDoubleOrNothingLayer() {
    const bool shown = BaseStage::dispDoubleOrNothingLayer();
    // Hidden only when the base really put its layer up. removeDoubleOrNothingLayerWithWin shows
    // it again on the same condition, so the two overrides have to stay a pair.
    if (shown && trophyButton) trophyButton->setVisible(false);
    return shown;
}

bool WorldCupStage::removeDoubleOrNothingLayerWithWin(double win, bool played) {
    const bool removed = BaseStage::removeDoubleOrNothingLayerWithWin(win, played);
    if (removed && trophyButton) trophyButton->setVisible(true);
    return removed;
}

// Deliberately empty: it replaces the base's handler, so the line input does nothing on this
// machine.
void WorldCupStage::onLine(Ref*) {}

void WorldCupStage::onInfo(Ref*) {
    if (isContinueProcess()) displayWorldCupInfo();
}

void WorldCupStage::onOpenTrophyCollection(Ref*) {
    // The check runs at the tap, while the gallery is built later in the callback. Unlike
    // openGalleryDuringyCycle, this path registers no back listener and leaves the gallery member
    // alone, so closing this one does not end a goal's spin.
    if (!isContinueProcess()) return;
    Tools::logEvent("world cup gallery opened from world cup stage");
    // Built the frame after its pictures are decoded on the workers.
    openScreenWhenDecoded(this, WorldCupGallery::pictures(), [this] {
        auto* layer = new (std::nothrow) WorldCupGallery();
        if (!layer || !layer->init()) {
            // A layer whose init failed has not been autoreleased yet, so it is deleted directly.
            // Deleting a null pointer does nothing, which lets one branch serve both failures.
            delete layer;
            SmartLogger::log("WorldCupStage::onOpenTrophyCollection - the gallery cannot open");
            return;
        }
        layer->autorelease();
        layer->showOnlyBackButton();
        addChild(layer, kPopupZOrder);
    });
}

void WorldCupStage::openGalleryDuringyCycle() {
    // Stays null until the layer is really added, so getGallery() returns nothing while the
    // pictures are still being decoded.
    gallery = nullptr;
    // Built the frame after its pictures are decoded on the workers; its back button ends the goal's spin, or,
    // when it cannot open, its building does.
    openScreenWhenDecoded(this, WorldCupGallery::pictures(), [this] {
        auto* layer = new (std::nothrow) WorldCupGallery();
        if (!layer || !layer->init()) {
            delete layer;
            SmartLogger::log("WorldCupStage::openGalleryDuringyCycle - the gallery cannot open");
            // Without a gallery there is no back button to call this, and the goal's spin would
            // stay unfinished. Every path through this callback therefore leads to
            // onWorldCupExperienceEnd, at once or on the way back.
            onWorldCupExperienceEnd();
            return;
        }
        layer->autorelease();
        // Only the way back: it ends the spin of the goal.
        layer->showOnlyBackButton();
        layer->registerListenerOnBack(this, callfunc_selector(WorldCupStage::onWorldCupExperienceEnd));
        addChild(layer, kPopupZOrder);
        gallery = layer;
    });
}

// ---- the introduction and the information popup ------------------------------------------------------

void WorldCupStage::displayIntro() {
    // One introduction at a time; removeWorldCupIntro clears the pointer, which lets it open
    // again.
    if (introLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    Tools::initOpaqueBGEffectModalLayer(layer, 0.5f, 150.f);
    layer->setAnchorPoint(Vec2::ZERO);
    addChild(layer, kPopupZOrder);
    introLayer = layer;
    const Size window = Director::getInstance()->getWinSize();
    Sprite* picture = pictureOrEmpty("worlcup_info");
    picture->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    layer->addChild(picture);
    const Size size = picture->getContentSize();
    MenuItem* go =
        stageButton("info_go_btn", "info_go_btn_on", this, menu_selector(WorldCupStage::removeWorldCupIntro));
    go->setTag(kIntroGoTag);
    // Placed relative to the picture's centre in layer coordinates. For a picture of 800 x 600
    // centred at (512, 384), the button lands at (472, 210).
    go->setPosition(Vec2(picture->getPositionX() - 0.05f * size.width, picture->getPositionY() - 0.29f * size.height));
    if (Menu* menu = popupMenu({go})) layer->addChild(menu);
}

void WorldCupStage::removeWorldCupIntro(Ref*) {
    if (!introLayer) return;
    introLayer->removeFromParentAndCleanup(true);
    introLayer = nullptr;
}

void WorldCupStage::displayWorldCupInfo() {
    if (infoLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    layer->setAnchorPoint(Vec2::ZERO);
    addChild(layer, kPopupZOrder);
    infoLayer = layer;
    const Size window = Director::getInstance()->getWinSize();
    Sprite* picture = pictureOrEmpty("info_bg");
    picture->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    layer->addChild(picture);
    const Size size = picture->getContentSize();
    const Vec2 centre = picture->getPosition();
    MenuItem* play =
        stageButton("info_play_btn", "info_play_btn_on", this, menu_selector(WorldCupStage::onInfoPlayNow));
    play->setTag(kInfoPlayTag);
    play->setPosition(Vec2(centre.x - 0.2f * size.width, centre.y - 0.4f * size.height));
    MenuItem* paytable =
        stageButton("pay_table_button_1", "pay_table_button_2", this, menu_selector(WorldCupStage::displayPayTable));
    paytable->setTag(kInfoPaytableTag);
    paytable->setPosition(Vec2(centre.x + 0.2f * size.width, centre.y - 0.4f * size.height));
    // The cross shares its handler with the play button: both click and close. Only the tags and
    // places tell them apart.
    MenuItem* close = stageButton("info_x_btn", "info_x_on", this, menu_selector(WorldCupStage::onInfoPlayNow));
    close->setTag(kInfoCloseTag);
    // The x comes from the window's width and the y from the picture, so the cross keeps to the
    // screen's right edge however wide the picture is.
    close->setPosition(Vec2(0.97f * window.width, centre.y + 0.45f * size.height));
    if (Menu* menu = popupMenu({play, paytable, close})) layer->addChild(menu);
}

void WorldCupStage::removeWorldCupInfo() {
    if (!infoLayer) return;
    infoLayer->removeFromParentAndCleanup(true);
    infoLayer = nullptr;
}

void WorldCupStage::onInfoPlayNow(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeWorldCupInfo();
}

void WorldCupStage::displayPayTable(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The popup goes before the symbol layer opens, so the two are not up together.
    removeWorldCupInfo();
    dispSymbolLayer();
}

// ---- bet effects --------------------------------------------------------------------------------------

float WorldCupStage::sparkRate() const {
    // With a lowest index of 2 and a bet index of 11 the rate is 9 / 18 = 0.5. A lowest index of
    // 20 or more would make the range zero or negative and returns 0. Nothing caps the result: a
    // bet index above 20 gives more than 1.
    const int range = 20 - m_nMinBetIndex;
    if (range <= 0) return 0.f;
    return static_cast<float>(m_nBetIndex - m_nMinBetIndex) / static_cast<float>(range);
}

void WorldCupStage::onBet(Ref* sender) {
    // The base handles the bet first, so the sparks and the bubble are worked out from the index
    // it leaves behind.
    BaseStage::onBet(sender);
    if (isContinueProcess()) animateBetChange();
}

void WorldCupStage::animateBetChange() {
    sparkShoesAndBet();
    // At the highest bet only the sparks play; the bubble appears while a higher bet is still
    // possible.
    if (m_nBetIndex < m_nMaxBetIndex) showToolTip();
}

void WorldCupStage::sparkShoesAndBet() {
    const float rate = sparkRate();
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (!info || info->getNType() != kShoeSymbolType) continue;
            Sprite* picture = symbol->getM_sprite();
            ParticleSystemQuad* spark = Tools::emitterByStage("shoe_spark");
            if (!spark || !picture) continue;
            setEmission(spark, rate);
            spark->setDuration(0.1f);
            // The emitter runs for 0.1 s and then removes itself, so no pointer to it is kept.
            spark->setAutoRemoveOnFinish(true);
            // The symbol's picture is positioned in its parent's space while the spark is added to
            // the stage, hence the way through world space. A picture without a parent is used as
            // it stands.
            spark->setPosition(picture->getParent() ? convertToNodeSpace(picture->getParent()->convertToWorldSpace(
                                                          picture->getPosition()))
                                                    : picture->getPosition());
            addChild(spark, kCourtZOrder);
        }
    }
    // Everything below is the bet label's own spark; the shoes have had theirs by now.
    if (!m_pBetLabel) return;
    if (ParticleSystemQuad* spark = Tools::emitterByStage("shoe_spark")) {
        setEmission(spark, rate);
        spark->setGravity(Vec2::ZERO);
        spark->setDuration(0.1f);
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(betLabelPosition());
        addChild(spark, 10);
    }
}

Vec2 WorldCupStage::betLabelPosition() const {
    if (!m_pBetLabel) return Vec2::ZERO;
    Node* parent = m_pBetLabel->getParent();
    return parent ? convertToNodeSpace(parent->convertToWorldSpace(m_pBetLabel->getPosition()))
                  : m_pBetLabel->getPosition();
}

void WorldCupStage::showToolTip() {
    // A bubble already up is left to finish, so quick bet changes neither stack bubbles nor
    // restart this one.
    if (toolTipShown) return;
    Sprite* bubble = Sprite::create(Tools::imageNameByStage("bet_tooltip"));
    if (!bubble) {
        SmartLogger::log("WorldCupStage::showToolTip - no bet_tooltip picture");
        return;
    }
    // Set only once the picture exists, so a missing picture does not block the next bet change
    // from trying again.
    toolTipShown = true;
    toolTipSprite = bubble;
    const float bar = m_pDownBar ? m_pDownBar->getContentSize().height : 0.f;
    const float x = 1.02f * betLabelPosition().x;
    float y = 0.85f * bar;
    // Starts higher when the jackpot tooltip is up. With a bar 100 high and a bubble 200 high, y
    // is 85 + 52 = 137, and the move at the end brings it down to 85. Without that tooltip the
    // move ends where it began.
    if (getIsShowingJackpotTooltip()) y += 0.26f * bubble->getContentSize().height;
    bubble->setAnchorPoint(Vec2(0.5f, 0.f));
    bubble->setPosition(Vec2(x, y));
    bubble->setOpacity(0);
    addChild(bubble, kToolTipZOrder);
    // The bubble lives 4.5 s: 0.5 fading in, 3 waiting and 1 for the parallel move and fade, which
    // last as long as the longer of the two. The last step frees the flag for the next bet change.
    bubble->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(3.f),
                                       Spawn::create(EaseInOut::create(MoveTo::create(0.9f, Vec2(x, 0.85f * bar)), 2.f),
                                                     FadeOut::create(1.f), nullptr),
                                       TZFuncHelper::create([this] { removeToolTip(); }), nullptr));
}

void WorldCupStage::removeToolTip() {
    // Can be called repeatedly, by the bubble's own sequence and by removeSceneCache; with no
    // bubble up it only resets the two members.
    if (toolTipShown && toolTipSprite) toolTipSprite->removeFromParentAndCleanup(true);
    toolTipSprite = nullptr;
    toolTipShown = false;
}
