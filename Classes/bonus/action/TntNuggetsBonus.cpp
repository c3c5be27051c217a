/*
 * Plays a blasting game in rounds: a needle sweeps a power bar, and where the player stops it
 * decides the round's win. Control passes along a chain of timed actions, from detonate through
 * Bob's animation, the fuse burst, the explosion, the falling pieces and their flight to the win
 * bar, which starts the next round or ends the game. Each link is started by a callback at the end
 * of the one before, so an action stopped midway stalls the game. The round number, the zone, the
 * running total and m_pieces are the state the links share.
 */
#include "bonus/action/TntNuggetsBonus.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = TntNuggetsBonus::kFeature;
constexpr const char* kBobPassive = "tnt_bonus_bob_passive";
constexpr const char* kBobAnimation = "tnt_bonus_bob_anim";
constexpr int kBobAnimationFrames = 11;
constexpr const char* kNuggetBig = "tnt_bonus_gold_nugget_big";
constexpr const char* kNuggetSmall = "tnt_bonus_gold_nugget_small";
constexpr const char* kRock = "tnt_bonus_rock";
// The rest of the screen's pictures; the mountain after each blast is kDetonatedMountain numbered from 1.
constexpr const char* kMountainBg = "tnt_bonus_mountain_bg";
constexpr const char* kGroundBg = "tnt_bonus_ground_bg";
constexpr const char* kWires = "tnt_bonus_wires";
constexpr const char* kKaBoom = "tnt_bonus_ka-boom";
constexpr const char* kPowerBar = "tnt_bonus_power_bar";
constexpr const char* kPowerBarNeedle = "tnt_bonus_power_bar_needle";
constexpr const char* kWinBar = "tnt_bonus_win_bar";
constexpr const char* kTntBar = "tnt_bonus_tnt_bar";
constexpr const char* kBtnFireStatic = "tnt_bonus_btn_fire_static";
constexpr const char* kBtnFirePressed = "tnt_bonus_btn_fire_pressed";
constexpr const char* kBobPassiveShadow = "tnt_bonus_bob_passive_shadow";
constexpr const char* kBoulder = "tnt_bonus_boulder";
constexpr const char* kDetonatorShadow = "tnt_bonus_detonator_shadow";
constexpr const char* kSplash = "tnt_bonus_splash";
constexpr const char* kBtnGoStatic = "tnt_bonus_btn_go_static";
constexpr const char* kBtnGoPressed = "tnt_bonus_btn_go_pressed";
constexpr const char* kExplosion = "tnt_bonus_explosion";
constexpr const char* kDetonatedMountain = "tnt_bonus_detonated_mountain_%i";
constexpr const char* kLabelFont = "LobbyFontBig";
// The picture the blasts' particles are drawn with.
constexpr const char* kParticleGlow = "tnt_bonus_particle_glow";

// Without a sound helper the effect is skipped and the game runs on silently.
void playSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeature);
}

std::string packagePicture(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

// The frame of a package picture, kept in the shared frame cache under the picture's name.
SpriteFrame* cachedFrame(const std::string& name) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    if (SpriteFrame* frame = cache->findSpriteFrame(name)) return frame;
    // A failed lookup is not remembered, so a missing picture is searched for and logged again at
    // each call. Callers test for null and keep the frame they already show.
    const std::string path = packagePicture(name);
    Sprite* sprite = FileUtils::getInstance()->isFileExist(path) ? Sprite::create(path) : nullptr;
    SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
    if (!frame) {
        SmartLogger::log("TntNuggetsBonus::cachedFrame - %s is missing", path.c_str());
        return nullptr;
    }
    cache->addSpriteFrame(frame, name);
    return frame;
}

// The pattern must hold exactly one int conversion, and a result over 63 characters is cut.
// kDetonatedMountain with 2 gives tnt_bonus_detonated_mountain_2.
std::string numbered(const char* pattern, int value) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// Frames count from 0, so the names run from tnt_bonus_bob_anim_0 to tnt_bonus_bob_anim_10.
std::string bobFrame(int index) {
    return std::string(kBobAnimation) + "_" + std::to_string(index);
}

std::string labelFont() {
    return Tools::fontNameByFeatureWithFeatureWithNoCache(kLabelFont, kFeature);
}

ActionInterval* easedInOut(ActionInterval* action) {
    return EaseInOut::create(action, 2.f);
}

ActionInterval* easedIn(ActionInterval* action) {
    return EaseIn::create(action, 2.f);
}

}  // namespace

// Lists the paths to load ahead, which init hands to m_picturesAhead. A picture constant added
// above has to be entered here too, or it will not be decoded ahead with the rest. The particles'
// glow is left out, and init appends it.
std::vector<std::string> TntNuggetsBonus::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {kMountainBg,  kGroundBg,      kWires,          kKaBoom,           kPowerBar,  kPowerBarNeedle,  kWinBar,
          kTntBar,      kBtnFireStatic, kBtnFirePressed, kBobPassiveShadow, kBoulder,   kDetonatorShadow, kSplash,
          kBtnGoStatic, kBtnGoPressed,  kExplosion,      kBobPassive,       kNuggetBig, kNuggetSmall,     kRock})
        names.push_back(packagePicture(name));
    // Picture 1 is the mountain before the first blast and round r leaves picture r + 1, so
    // kRounds rounds need kRounds + 1 pictures.
    for (int i = 1; i <= kRounds + 1; ++i) names.push_back(packagePicture(numbered(kDetonatedMountain, i)));
    for (int i = 0; i < kBobAnimationFrames; ++i) names.push_back(packagePicture(bobFrame(i)));
    BMFontConfiguration::addPagePicturesOf(names, labelFont());
    return names;
}

// ---- creation ------------------------------------------------------------------------------------------------

TntNuggetsBonus* TntNuggetsBonus::create() {
    return createWith(new (std::nothrow) TntNuggetsBonus());
}

// If the game cannot be created the caller still gets a scene, but an empty one.
Scene* TntNuggetsBonus::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (TntNuggetsBonus* game = TntNuggetsBonus::create()) scene->addChild(game);
    }
    return scene;
}

// The music is stopped here as well as in endGame, because the game may be removed before its
// closing step has run. m_pieces holds plain pointers to sprites that their parents own, so
// clearing it destroys none of them.
TntNuggetsBonus::~TntNuggetsBonus() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    m_pieces.clear();
}

bool TntNuggetsBonus::init() {
    if (!Bonus::init()) return false;
    // Its own play, not the shared tap-to-collect.
    m_bSharedPlay = false;
    m_screenSize = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", m_screenSize.width, m_screenSize.height);
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    // Opened by the machine itself its pictures are not in yet, and the blasts' come in play either way: held
    // with the particles' glow while the game lives.
    std::vector<std::string> later = pictures();
    later.push_back(packagePicture(kParticleGlow));
    m_picturesAhead.decode(later);
    // The order matters: showInfoScreen disables the fire button that initScene makes, and
    // setButtonState silently does nothing while there is no button.
    initScene();
    showInfoScreen();
    return true;
}

void TntNuggetsBonus::registerWithTouchDispatcher() {
    registerTouchDispatcher();
}

void TntNuggetsBonus::registerTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    // The check keeps the delegate from being added twice if this is called again. startNewRound
    // removes it once the rounds are used up.
    if (!dispatcher->isDelegateRegistered(this)) dispatcher->addTargetedDelegate(this, kTouchPriority, true);
}

// Callers use the result without a null check, so this counts on existingSpriteOrEmpty giving a
// sprite even when the file is missing.
Sprite* TntNuggetsBonus::picture(const std::string& name) const {
    const std::string path = packagePicture(name);
    return BonusArt::existingSpriteOrEmpty(path, "TntNuggetsBonus::picture");
}

// Shows the middle of a picture, cut to the window's width at full height. Art 1400 wide in a
// window 1000 wide gives a rectangle from x 200, 1000 wide; art 800 wide is shown whole from x 0.
// If the file is missing the sprite keeps what it had, so a lost blast picture leaves the previous
// mountain standing.
void TntNuggetsBonus::showWindowWide(Sprite* sprite, const std::string& name) const {
    if (!sprite) return;
    const std::string path = packagePicture(name);
    Texture2D* texture =
        FileUtils::getInstance()->isFileExist(path) ? TextureCache::getInstance()->addImage(path) : nullptr;
    if (!texture) {
        SmartLogger::log("TntNuggetsBonus::showWindowWide - %s is missing", path.c_str());
        return;
    }
    const Size art = texture->getContentSize();
    const float width = std::min(art.width, m_screenSize.width);
    sprite->setTexture(texture);
    sprite->setTextureRect(Rect(0.5f * (art.width - width), 0.f, width, art.height));
}

void TntNuggetsBonus::setLabel(LabelBMFont* label, int value) const {
    if (!label) return;
    // Sixteen characters hold any 32-bit int: at most 11 with the sign, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

// ---- the scene -----------------------------------------------------------------------------------------------

void TntNuggetsBonus::initScene() {
    // Builds the layers from back to front: the mountains at 0 and 1, the ground, wires and
    // shadows at 2, Bob and the boulder at 4, the bars, button and labels at 5. Offsets are
    // fractions of the mountain's or Bob's size, so the layout scales with the art.
    const float W = m_screenSize.width;
    const float H = m_screenSize.height;
    const float L = Tools::getLeftMargin();
    Tools::initOpaqueBGEffect(this, 0.1f, 255, true);

    m_pMountain = Sprite::create();
    showWindowWide(m_pMountain, kMountainBg);
    m_pMountain->setPosition(Vec2(W / 2, H / 2));
    addChild(m_pMountain, 0);
    // This is the size after the cut to the window. When the art is at least as wide as the
    // window, x inside m_pMountain equals x on the screen, and the children added to it with
    // screen positions rely on that.
    const Size mountain = m_pMountain->getContentSize();

    m_pDetonatedMountain = Sprite::create();
    // This sprite stays for the whole game; after each blast animateExplosion just swaps its
    // texture.
    showWindowWide(m_pDetonatedMountain, numbered(kDetonatedMountain, 1));
    m_pDetonatedMountain->setPosition(Vec2(W / 2, H / 2));
    addChild(m_pDetonatedMountain, 1);

    m_pGround = picture(kGroundBg);
    m_pGround->setPosition(Vec2(W / 2 + L, H / 2));
    addChild(m_pGround, 2);

    Sprite* wires = picture(kWires);
    wires->setPosition(Vec2(W / 2 + L, H / 2 - 0.325f * mountain.height));
    addChild(wires, 2);

    m_pKaBoom = picture(kKaBoom);
    // Anchored at its base, so the squash in vibrateGround presses it down onto the ground instead
    // of shrinking it around its middle.
    m_pKaBoom->setAnchorPoint(Vec2(0.5f, 0.f));
    m_pKaBoom->setPosition(Vec2(W / 2 - 0.07f * mountain.width,
                                H / 2 - 0.39f * mountain.height - 0.5f * m_pKaBoom->getContentSize().height));
    // A child of the mountain, so it shakes along when vibrateGround moves the parent.
    m_pMountain->addChild(m_pKaBoom, 4);

    m_pPowerBar = picture(kPowerBar);
    m_pPowerBar->setPosition(Vec2(W / 2, H - 0.085f * mountain.height));
    addChild(m_pPowerBar, 5);

    m_pNeedle = picture(kPowerBarNeedle);
    // The left end of the sweep. startNewRound works out the same point again, so the two formulas
    // must stay alike.
    m_pNeedle->setPosition(Vec2(W / 2 - 0.45f * m_pPowerBar->getContentSize().width,
                                m_pPowerBar->getPositionY() - 0.5f * m_pNeedle->getContentSize().height));
    addChild(m_pNeedle, 5);

    m_pWinBar = picture(kWinBar);
    m_pWinBar->setPosition(Vec2(W / 2, H - 0.23f * mountain.height));
    addChild(m_pWinBar, 5);

    m_pTntBar = picture(kTntBar);
    const Size tntBar = m_pTntBar->getContentSize();
    m_pTntBar->setPosition(Vec2(W / 2 - 1.5f * tntBar.width, 0.7f * tntBar.height));
    addChild(m_pTntBar, 5);

    // Without its pictures the button is still there to fire.
    m_pFireButton = PictureButton::create(packagePicture(kBtnFireStatic), packagePicture(kBtnFirePressed), this,
                                          menu_selector(TntNuggetsBonus::detonate), Size(0.2f * W, 0.15f * H),
                                          "TntNuggetsBonus::initScene");
    m_pFireButton->setTag(kFireButtonTag);
    m_pFireButton->setPosition(Vec2(W / 2, 0.53f * m_pFireButton->getContentSize().height));
    m_pFireMenu = Menu::createWithItem(m_pFireButton);
    m_pFireMenu->setPosition(Vec2::ZERO);
    m_pFireMenu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(m_pFireMenu, 5);

    m_pBob = picture(kBobPassive);
    const Size bob = m_pBob->getContentSize();
    // With the anchor at his feet, Bob's breathing and his squash under the nugget leave him
    // standing in place. The shadow, boulder and detonator shadow below are measured from this
    // foot point.
    m_pBob->setAnchorPoint(Vec2(0.5f, 0.f));
    m_pBob->setPosition(
        Vec2(W / 2 + 0.284f * 0.682f * mountain.width + L, H / 2 - 0.5f * bob.height - 0.04f * mountain.height));
    addChild(m_pBob, 4);
    const Vec2 at = m_pBob->getPosition();

    m_pBobShadow = picture(kBobPassiveShadow);
    m_pBobShadow->setPosition(Vec2(at.x + 0.51f * bob.width, at.y + 0.06f * bob.height));
    addChild(m_pBobShadow, 2);

    Sprite* boulder = picture(kBoulder);
    boulder->setPosition(Vec2(at.x + 0.6f * bob.width, at.y + 0.04f * bob.height));
    addChild(boulder, 4);

    Sprite* detonatorShadow = picture(kDetonatorShadow);
    detonatorShadow->setPosition(Vec2(at.x + 0.01f * bob.width, at.y + 0.04f * bob.height));
    addChild(detonatorShadow, 2);

    std::string font = labelFont();
    // If the feature's own font file is missing, the general font of the same name is used
    // instead.
    if (!FileUtils::getInstance()->isFileExist(font)) {
        SmartLogger::log("TntNuggetsBonus::initScene - %s is missing", font.c_str());
        font = Tools::fontNameForName(kLabelFont);
    }
    m_pWinLabel = LabelBMFont::create("0", font);
    m_pRoundLabel = LabelBMFont::create("0/3", font);
    // A missing label is logged and tolerated: later uses test for null, and endGame then closes
    // the game from the node's own action.
    if (!m_pWinLabel || !m_pRoundLabel) SmartLogger::log("TntNuggetsBonus::initScene - no label font");
    const Size winBar = m_pWinBar->getContentSize();
    if (m_pWinLabel) {
        // 0.9 is the label's resting scale, which the pulses in endGame return to; change both
        // together.
        m_pWinLabel->setScale(0.9f * m_fLabelScale);
        m_pWinLabel->setPosition(Vec2(m_pWinBar->getPositionX() + 0.15f * winBar.width, m_pWinBar->getPositionY()));
        addChild(m_pWinLabel, 5);
    }
    if (m_pRoundLabel) {
        m_pRoundLabel->setScale(0.8f * m_fLabelScale);
        m_pRoundLabel->setPosition(
            Vec2(m_pTntBar->getPositionX() - 0.02f * tntBar.width, m_pTntBar->getPositionY() - 0.12f * tntBar.height));
        addChild(m_pRoundLabel, 5);
    }
    for (LabelBMFont* label : {m_pWinLabel, m_pRoundLabel}) {
        if (!label) continue;
        // The labels are drawn scaled, so their texture is filtered smoothly.
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    }
}

void TntNuggetsBonus::showInfoScreen() {
    // The fire button is already on the scene behind the splash, so it stays disabled until
    // startNewRound enables it.
    setButtonState(false);
    m_bSplashRemoved = false;
    const float W = m_screenSize.width;
    const float H = m_screenSize.height;
    m_pSplash = picture(kSplash);
    m_pSplash->setPosition(Vec2(W / 2, H / 2));
    addChild(m_pSplash, 5);
    const Size splash = m_pSplash->getContentSize();

    m_pPlayButton = PictureButton::create(packagePicture(kBtnGoStatic), packagePicture(kBtnGoPressed), this,
                                          menu_selector(TntNuggetsBonus::startGame), Size(0.2f * W, 0.12f * H),
                                          "TntNuggetsBonus::showInfoScreen");
    m_pPlayButton->setTag(kPlayButtonTag);
    m_pPlayButton->setPosition(Vec2(splash.width / 2, H / 2 - 0.35f * splash.height));
    m_pPlayMenu = Menu::createWithItem(m_pPlayButton);
    m_pPlayMenu->setPosition(Vec2::ZERO);
    m_pPlayMenu->setTag(0);
    m_pPlayMenu->setTouchPriority(ModalLayer::kTouchPriority);
    // The menu hangs on the splash, so it leaves the scene together with it.
    m_pSplash->addChild(m_pPlayMenu, 5);
}

// Works once: the flag and the cleared pointer turn a later call into a no-op. The members are
// cleared at once, while the fade still runs, so that no other method reaches a sprite that is
// about to go; the callback keeps its own copy of the pointer.
void TntNuggetsBonus::removeSplash() {
    if (m_bSplashRemoved || !m_pSplash) return;
    m_bSplashRemoved = true;
    Sprite* splash = m_pSplash;
    m_pSplash = nullptr;
    splash->runAction(Sequence::create(FadeOut::create(0.5f), TZFuncHelper::create([splash] {
                                           splash->stopAllActions();
                                           splash->removeFromParentAndCleanup(true);
                                       }),
                                       nullptr));
    // The button is still on screen during the fade. Disabling it stops a second tap from calling
    // startGame again, which would set the win and the round back to 0.
    if (m_pPlayButton) m_pPlayButton->setEnabled(false);
    if (m_pPlayMenu) m_pPlayMenu->runAction(FadeOut::create(0.3f));
    m_pPlayButton = nullptr;
    m_pPlayMenu = nullptr;
}

// ---- the buttons -----------------------------------------------------------------------------------------------

void TntNuggetsBonus::setButtonState(bool enabled) {
    if (m_pFireButton) m_pFireButton->setEnabled(enabled);
}

void TntNuggetsBonus::showLabels(bool visible) {
    // The win bar and its label are not touched, so the total stays in view while the blast plays.
    if (m_pTntBar) m_pTntBar->setVisible(visible);
    if (m_pRoundLabel) m_pRoundLabel->setVisible(visible);
    if (m_pFireButton) m_pFireButton->setVisible(visible);
}

void TntNuggetsBonus::animateFireButton() {
    if (!m_pFireButton) return;
    // The old loop is dropped first, so that two pulses do not work on the same scale.
    m_pFireButton->stopAllActions();
    m_pFireButton->runAction(RepeatForever::create(
        Sequence::create(easedInOut(ScaleTo::create(1.5f, 0.8f)), easedInOut(ScaleTo::create(1.5f, 1.f)), nullptr)));
}

// Dims the button, holds it, shrinks it away and then hides it, in about 2.1 s. The opacity is put
// back while the scale is 0 and the scale just before hiding, so the next round finds a full-size,
// opaque button. This ends well before that round, since the pieces are thrown only about 4 s
// after the detonation.
void TntNuggetsBonus::disableFireButon() {
    if (!m_pFireButton) return;
    MenuItem* button = m_pFireButton;
    // The pulse must end first, or its ScaleTo steps would fight the shrinking.
    button->stopAllActions();
    button->setEnabled(false);
    button->runAction(Sequence::create(FadeTo::create(0.4f, 120), DelayTime::create(1.5f), ScaleTo::create(0.2f, 0.f),
                                       FadeTo::create(0.01f, 255), TZFuncHelper::create([this, button] {
                                           button->setScale(1.f);
                                           showLabels(false);
                                       }),
                                       nullptr));
}

// ---- the rounds ------------------------------------------------------------------------------------------------

void TntNuggetsBonus::startGame(Ref*) {
    // Both counters are cleared before startNewRound, which raises the round to 1 and writes it in
    // the label.
    m_nTotalWin = 0;
    m_nRound = 0;
    removeSplash();
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playFeatureBackgroundMusic("tnt_bonus_wild_west_theme.mp3", kFeature, true);
    startNewRound();
}

// Entered from startGame and, after each round, from onNuggetArrived. While playing, m_nRound runs
// from 1 to kRounds; a call after the last round leaves it alone and ends the game.
void TntNuggetsBonus::startNewRound() {
    m_pieces.clear();
    if (m_nRound >= kRounds) {
        // Taps on the power bar stop here; the fire button was disabled and hidden by the last
        // detonation.
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        endGame();
        return;
    }
    ++m_nRound;
    if (m_pRoundLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "%d/%d", m_nRound, kRounds);
        m_pRoundLabel->setString(text);
    }

    if (SpriteFrame* passive = cachedFrame(kBobPassive)) m_pBob->setDisplayFrame(passive);
    // This ends what the last detonation left on Bob before the breathing loop starts: he sinks to
    // 0.99 of his height and rises again every 3 s.
    m_pBob->stopAllActions();
    m_pBob->runAction(RepeatForever::create(Sequence::create(easedInOut(ScaleTo::create(1.5f, 1.f, 0.99f)),
                                                             easedInOut(ScaleTo::create(1.5f, 1.f, 1.f)), nullptr)));

    const float barWidth = m_pPowerBar->getContentSize().width;
    const float y = m_pPowerBar->getPositionY() - 0.5f * m_pNeedle->getContentSize().height;
    // The needle's ends lie 0.45 of the bar's width from its centre, so it covers 0.05 to 0.95 of
    // the bar.
    const Vec2 left(m_screenSize.width / 2 - 0.45f * barWidth, y);
    const Vec2 right(m_screenSize.width / 2 + 0.45f * barWidth, y);
    m_pNeedle->stopAllActions();
    // Each round starts from the left end, because the first MoveTo sets out from wherever the
    // needle stands. The easing makes it slow at the ends and quickest in the middle, where the
    // best zone is.
    m_pNeedle->setPosition(left);
    m_pNeedle->runAction(RepeatForever::create(
        Sequence::create(easedInOut(MoveTo::create(1.5f, right)), easedInOut(MoveTo::create(1.5f, left)), nullptr)));
    // Allows one blast in this round; detonate clears it.
    m_bArmed = true;

    animateFireButton();
    setButtonState(true);
    showLabels(true);
}

// Turns the needle's place on the bar into a zone: 3 at the centre, 2 around it, 1 outside or when
// a sprite is missing. With a bar 400 wide whose left edge is at 100, zone 3 lies between 274 and
// 326 and zone 2 between 200 and 400. The limits themselves belong to the zone outside them.
int TntNuggetsBonus::getNeedlePosition() const {
    if (!m_pPowerBar || !m_pNeedle) return 1;
    const float w = m_pPowerBar->getContentSize().width;
    const float left = m_pPowerBar->getPositionX() - w / 2;
    const float x = m_pNeedle->getPositionX();
    // The centre is tested first because it lies inside the range of zone 2.
    if (x > left + 0.435f * w && x < left + 0.565f * w) return 3;
    if (x > left + 0.25f * w && x < left + 0.75f * w) return 2;
    return 1;
}

// A zone other than 2 or 3 pays as the outer one. Rounds in zones 3, 2 and 1 add up to 510.
int TntNuggetsBonus::roundValueOfZone(int zone) {
    return zone == 3 ? 240 : zone == 2 ? 170 : 100;
}

// In each list the rocks stand at indexes 1 and 3, and moveNuggetsToWinBar removes them by those
// indexes, so a changed list must keep them there. The lists are static, which lets throwNuggets
// hold a reference to one.
const std::vector<std::string>& TntNuggetsBonus::piecesOfZone(int zone) {
    static const std::vector<std::string> kCentre = {kNuggetBig, kRock, kNuggetSmall, kRock, kNuggetBig};
    static const std::vector<std::string> kMiddle = {kNuggetSmall, kRock, kNuggetBig, kRock, kNuggetSmall};
    static const std::vector<std::string> kOuter = {kNuggetSmall, kRock, kNuggetSmall, kRock};
    return zone == 3 ? kCentre : zone == 2 ? kMiddle : kOuter;
}

// ---- the detonation --------------------------------------------------------------------------------------------

bool TntNuggetsBonus::ccTouchBegan(Touch* touch, Event*) {
    if (!touch || !m_pPowerBar || !isVisible()) return false;
    // The bar is a direct child of this node, so its bounding box and the converted touch share
    // the same coordinates.
    if (!m_pPowerBar->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) return false;
    // A tap on the bar does the same as the fire button. It is claimed even when no blast is
    // armed, as detonate ignores it then.
    detonate(nullptr);
    return true;
}

void TntNuggetsBonus::detonate(Ref*) {
    // The button and the bar both lead here, so a second tap in the same round must be dropped or
    // the chain would run twice.
    if (!m_bArmed) return;
    animateDetonatingBob();
    // The needle's resting place is the round's result: throwNuggets reads it about 4 s later, so
    // nothing may move it before then.
    m_pNeedle->stopAllActions();
    m_bArmed = false;
    disableFireButon();
}

void TntNuggetsBonus::animateDetonatingBob() {
    playSound("tnt_bonus_bob_effort.mp3");
    // The shadow belongs to the passive pose; animateExplosion shows it again when that pose
    // returns.
    m_pBobShadow->setVisible(false);
    Array* frames = Array::create();
    for (int i = 0; i < kBobAnimationFrames; ++i) {
        // Missing frames are left out and the animation plays with the ones found.
        if (SpriteFrame* frame = cachedFrame(bobFrame(i))) frames->addObject(frame);
    }
    m_pBob->stopAllActions();
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, 0.5f);
    std::vector<FiniteTimeAction*> steps;
    if (animation) {
        // Bob holds the last frame, with the charge set off, until animateExplosion brings back
        // the passive picture.
        animation->setRestoreOriginalFrame(false);
        steps.push_back(Animate::create(animation));
    } else {
        // Without the frames the fuse burns after the animation's time all the same.
        steps.push_back(DelayTime::create(0.5f));
    }
    steps.push_back(TZFuncHelper::create([this] { showNeedleStopParticle(); }));
    steps.push_back(DelayTime::create(2.f));
    // The next link hangs on this action: stopping Bob's actions before the burst callback would
    // leave the round without an explosion.
    m_pBob->runAction(Sequence::create(steps));
}

void TntNuggetsBonus::showNeedleStopParticle() {
    playSound("tnt_bonus_fuse_burst.mp3");
    ParticleSystemQuad* burst = Tools::emitterByFeatureWithFeature("tnt_bonus_needle_stop_particle", kFeature);
    Node* holder = burst;
    if (burst) {
        burst->setPositionType(ParticleSystem::PositionType::GROUPED);
    } else {
        // Without the particle effect an empty node carries the timer, so the explosion still
        // comes.
        holder = Node::create();
    }
    holder->setPosition(Vec2(m_pNeedle->getPositionX(), m_pPowerBar->getPositionY()));
    addChild(holder, 5);
    // The timer runs on the holder, which removes itself once the explosion has started.
    holder->runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] { animateExplosion(); }),
                                       RemoveSelf::create(true), nullptr));
}

void TntNuggetsBonus::animateExplosion() {
    Sprite* explosion = picture(kExplosion);
    const Size mountain = m_pDetonatedMountain->getContentSize();
    // At scale 0 the flash is unseen during its 0.3 s wait.
    explosion->setScale(0.f);
    explosion->setPosition(
        Vec2(0.23f * mountain.width, (0.9f - 0.1f * static_cast<float>(m_nRound)) * mountain.height));
    addChild(explosion, 1);
    const int round = m_nRound;
    explosion->runAction(Sequence::create(
        DelayTime::create(0.3f), TZFuncHelper::create([this] {
            vibrateGround();
            showSmoke();
            playSound("tnt_bonus_explosion.mp3");
        }),
        ScaleTo::create(0.06f, 0.63f), ScaleTo::create(0.035f, 0.53f), ScaleTo::create(0.07f, 0.67f),
        ScaleTo::create(0.105f, 0.6f), ScaleTo::create(0.035f, 0.f), TZFuncHelper::create([this, round] {
            // The new mountain appears when the flash has shrunk to 0, about 0.6 s after the
            // sprite was added. Round 1 brings picture 2.
            showWindowWide(m_pDetonatedMountain, numbered(kDetonatedMountain, round + 1));
        }),
        DelayTime::create(2.5f), TZFuncHelper::create([this] {
            // The 2.5 s wait lets the shaking, which takes 0.75 s, finish before pieces are
            // dropped onto the mountain that shakes.
            if (SpriteFrame* passive = cachedFrame(kBobPassive)) m_pBob->setDisplayFrame(passive);
            m_pBobShadow->setVisible(true);
            throwNuggets();
        }),
        RemoveSelf::create(true), nullptr));
}

void TntNuggetsBonus::vibrateGround() {
    // The steps add up to zero both ways (6 - 2 - 2 + 4 - 6 and 4 + 2 - 4 + 3 - 5), so each pass
    // ends where it began. A changed step must keep that sum, or the mountain would drift a little
    // further with each round.
    static const Vec2 kSteps[] = {Vec2(6.f, 4.f), Vec2(-2.f, 2.f), Vec2(-2.f, -4.f), Vec2(4.f, 3.f), Vec2(-6.f, -5.f)};
    std::vector<FiniteTimeAction*> shake;
    for (int pass = 0; pass < 3; ++pass) {
        for (const Vec2& step : kSteps) shake.push_back(MoveBy::create(0.05f, step));
    }
    // Three passes of five steps at 0.05 s. The children of m_pMountain move with it, while the
    // detonated mountain is a separate sprite and stays still.
    m_pMountain->runAction(Sequence::create(shake));

    // The sign is raised and lowered by the same amount and ends at full height, so it is ready
    // for the next blast.
    const float rise = 0.1f * m_pKaBoom->getContentSize().height;
    m_pKaBoom->runAction(Sequence::create(
        ScaleTo::create(0.04f, 1.f, 0.97f), easedIn(MoveBy::create(0.2f, Vec2(0.f, rise))),
        ScaleTo::create(0.04f, 1.f, 1.f), DelayTime::create(1.f), easedIn(MoveBy::create(0.2f, Vec2(0.f, -rise))),
        ScaleTo::create(0.04f, 1.f, 0.97f), ScaleTo::create(0.04f, 1.f, 1.f), nullptr));
}

void TntNuggetsBonus::showSmoke() {
    struct Smoke {
        const char* name;
        float heightFactor;
        float emitting;
        float lifeLess;
    };
    // Both smokes start lower with each round, following the blast: the factors are 1.35 and 1.28
    // in round 1, then 1.2 and 1.06 in round 2.
    const float round = static_cast<float>(m_nRound);
    const Smoke smokes[] = {{"tnt_bonus_particle_explosion_smoke", 1.5f - 0.15f * round, 2.f, 0.f},
                            {"tnt_bonus_particle_smoking_mountain", 1.5f - 0.22f * round, 3.f, 1.5f}};
    const float mountainWidth = m_pDetonatedMountain->getContentSize().width;
    const float mountainY = m_pDetonatedMountain->getPositionY();
    for (const Smoke& smoke : smokes) {
        ParticleSystemQuad* emitter = Tools::emitterByFeatureWithFeature(smoke.name, kFeature);
        if (!emitter) {
            SmartLogger::log("TntNuggetsBonus::showSmoke - %s is missing", smoke.name);
            // A missing effect costs just that smoke, and the round goes on.
            continue;
        }
        emitter->setScale(0.8f);
        emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
        emitter->setAutoRemoveOnFinish(true);
        emitter->setPosition(Vec2(0.42f * mountainWidth, smoke.heightFactor * mountainY));
        m_pDetonatedMountain->addChild(emitter, 1);
        // After emission stops, the emitter stays for the particles' life less lifeLess, but not
        // below 0. A life of 4 s with 1.5 taken off leaves 2.5 s.
        const float linger = std::max(0.f, emitter->getLife() - smoke.lifeLess);
        // The callback may hold a plain pointer because the action runs on the emitter itself and
        // ends with it.
        emitter->runAction(Sequence::create(DelayTime::create(smoke.emitting),
                                            TZFuncHelper::create([emitter] { emitter->stopSystem(); }),
                                            DelayTime::create(linger), RemoveSelf::create(true), nullptr));
    }
}

// ---- the pieces ------------------------------------------------------------------------------------------------

void TntNuggetsBonus::throwNuggets() {
    // Settles the round's win from the stopped needle before a piece falls; what follows only
    // shows it.
    m_nZone = getNeedlePosition();
    m_nRoundWin = roundValueOfZone(m_nZone);
    m_nTotalWin += m_nRoundWin;
    // The last round's blast makes the total final: owed from here, before its nuggets and the close.
    if (m_nRound >= kRounds) oweScore(static_cast<double>(m_nTotalWin));
    // Both are reset before the new pieces get their actions, since onPieceLanded compares the
    // count with the size of m_pieces.
    m_nLandedPieces = 0;
    m_pieces.clear();
    const float W = m_screenSize.width;
    const float H = m_screenSize.height;
    const std::vector<std::string>& names = piecesOfZone(m_nZone);
    for (size_t i = 0; i < names.size(); ++i) {
        Sprite* piece = picture(names[i]);
        m_pieces.push_back(piece);
        // The position below is given in screen measures but read in the mountain's space, as for
        // the sign.
        m_pMountain->addChild(piece, 3);
        // The draw of 0 to 11 gives d from -24 to 20 in steps of 4. It sets the start, from 0.33
        // to 0.55 of the width, and also the sideways drift.
        const float d = (static_cast<float>(RandomSource::nextModulo(12)) - 6.f) * 4.f;
        // The start is a full picture height above the screen's top, so the piece falls in from
        // outside.
        const Vec2 start(W * (0.45f + 0.005f * d), H + piece->getContentSize().height);
        piece->setPosition(start);
        // The random part is at most 0.08 s, less than the 0.25 s between pieces, so they fall in
        // the order of the list.
        const float wait = static_cast<float>(i) * 0.25f + static_cast<float>(RandomSource::nextModulo(5)) * 0.02f;
        // Later pieces land lower, from 0.22 of the height for the first to 0.16 for the fifth.
        // With d = 8 a piece lands 8 points to the right of its start and then hops 24 further.
        const Vec2 landing(start.x + d, (0.22f - 0.015f * static_cast<float>(i)) * H);
        piece->runAction(Sequence::create(DelayTime::create(wait), easedIn(MoveTo::create(0.2f, landing)),
                                          TZFuncHelper::create([] {
                                              char name[40];
                                              std::snprintf(name, sizeof name, "tnt_bonus_rock_hit_0%d.mp3",
                                                            2 + static_cast<int>(RandomSource::nextModulo(2)));
                                              playSound(name);
                                          }),
                                          JumpTo::create(0.2f, Vec2(landing.x + 3.f * d, landing.y), 0.02f * H, 1),
                                          TZFuncHelper::create([this] { onPieceLanded(); }), nullptr));
    }
}

void TntNuggetsBonus::onPieceLanded() {
    // m_pieces must keep its size until the last piece is down, or this count would miss the
    // moment to go on.
    ++m_nLandedPieces;
    if (static_cast<size_t>(m_nLandedPieces) != m_pieces.size()) return;
    if (m_nZone == 3) {
        // The centre zone adds a nugget that hits Bob and then starts the flight itself; the other
        // zones go there after a pause.
        throwNuggetOnBob();
        return;
    }
    runAction(
        Sequence::create(DelayTime::create(1.5f), TZFuncHelper::create([this] { moveNuggetsToWinBar(); }), nullptr));
}

void TntNuggetsBonus::throwNuggetOnBob() {
    // This nugget is for show: the win was fixed in throwNuggets and does not grow with it.
    Sprite* nugget = picture(kNuggetSmall);
    const float H = m_screenSize.height;
    const Size bob = m_pBob->getContentSize();
    const float nuggetHeight = nugget->getContentSize().height;
    const Vec2 bobAt = m_pBob->getPosition();
    const Vec2 start(bobAt.x - 0.15f * bob.width, H + nuggetHeight);
    nugget->setPosition(start);
    // It is added to this node and not to the mountain, because its path is measured from Bob, who
    // is a child of this node.
    addChild(nugget, 4);
    // The nugget's centre stops half its own height above the point at 0.77 of Bob's height, so it
    // touches his head with its lower edge.
    const Vec2 head(bobAt.x, bobAt.y + 0.77f * bob.height + nuggetHeight / 2);
    BezierConfig curve;
    curve.controlPoint_1 = Vec2(start.x + 30.f, bobAt.y + bob.height + nuggetHeight / 2 + 0.02f * H);
    curve.controlPoint_2 = Vec2(start.x + 40.f, bobAt.y + bob.height + nuggetHeight / 2);
    // Taking the 0.77 off again brings the nugget to rest at the level of Bob's feet, 50 points to
    // his right; the hop then carries it 15 further.
    curve.endPosition = Vec2(head.x + 50.f, head.y - 0.77f * bob.height);
    nugget->runAction(Sequence::create(
        DelayTime::create(0.5f), MoveTo::create(0.22f, head), TZFuncHelper::create([this] {
            playSound("tnt_bonus_metal_hit.mp3");
            m_pBob->runAction(
                Sequence::create(easedIn(ScaleTo::create(0.1f, 1.f, 0.985f)), ScaleTo::create(0.2f, 1.f, 1.f),
                                 TZFuncHelper::create([] { playSound("tnt_bonus_bob_grunt.mp3"); }), nullptr));
        }),
        BezierTo::create(0.5f, curve), TZFuncHelper::create([] { playSound("tnt_bonus_rock_hit_02.mp3"); }),
        JumpTo::create(0.2f, Vec2(head.x + 65.f, head.y - 0.77f * bob.height), 0.02f * H, 1), DelayTime::create(1.5f),
        TZFuncHelper::create([this, nugget] {
            // It joins m_pieces only now, when the landing count is done. Coming last, it leaves
            // the rocks at indexes 1 and 3.
            m_pieces.push_back(nugget);
            moveNuggetsToWinBar();
        }),
        nullptr));
}

void TntNuggetsBonus::moveNuggetsToWinBar() {
    // The rocks (the 4th, then the 2nd piece) never reach the bar.
    for (size_t rock : {size_t{3}, size_t{1}}) {
        // The higher index goes first, so that erasing it does not shift the lower one. What
        // remains is 4 nuggets for zone 3 with Bob's, 3 for zone 2 and 2 for zone 1.
        if (rock >= m_pieces.size()) continue;
        m_pieces[rock]->removeFromParentAndCleanup(true);
        m_pieces.erase(m_pieces.begin() + static_cast<std::ptrdiff_t>(rock));
    }
    // The loop and the expected count use a copy, because onNuggetArrived shrinks m_pieces as the
    // nuggets come in.
    const std::vector<Sprite*> nuggets = m_pieces;
    m_nArrivedNuggets = 0;
    // The target goes through world space because the nuggets have different parents: the
    // mountain, or this node for the one that hit Bob.
    const Vec2 winBar = m_pWinBar->getParent()->convertToWorldSpace(m_pWinBar->getPosition());
    for (size_t i = 0; i < nuggets.size(); ++i) {
        Sprite* nugget = nuggets[i];
        const Vec2 target = nugget->getParent()->convertToNodeSpace(winBar);
        const size_t count = nuggets.size();
        nugget->runAction(
            Sequence::create(DelayTime::create(0.2f + 0.3f * static_cast<float>(i)), MoveTo::create(0.3f, target),
                             TZFuncHelper::create([this, nugget, count] { onNuggetArrived(nugget, count); }),
                             RemoveSelf::create(true), nullptr));
    }

    m_nCountUpStep = 0;
    // An earlier count is dropped first, so its ticks do not mix with the new one. The repeat
    // count leaves out the first call, hence kCountUpSteps - 1 for kCountUpSteps calls.
    unschedule(schedule_selector(TntNuggetsBonus::countUp));
    schedule(schedule_selector(TntNuggetsBonus::countUp), kCountUpInterval, kCountUpSteps - 1, kCountUpInterval);
}

void TntNuggetsBonus::onNuggetArrived(Sprite* nugget, size_t nuggets) {
    // The nugget's own action removes it right after this step.
    auto found = std::find(m_pieces.begin(), m_pieces.end(), nugget);
    // The pointer must leave m_pieces before the sprite is removed, or the list would keep a
    // dangling one.
    if (found != m_pieces.end()) m_pieces.erase(found);
    playSound("tnt_bonus_cash_nugget.mp3");
    if (++m_nArrivedNuggets != nuggets) return;
    // The pause runs on this node, as the nugget is about to go and would take its actions with
    // it.
    runAction(Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] { startNewRound(); }), nullptr));
}

void TntNuggetsBonus::countUp(float) {
    ++m_nCountUpStep;
    // Counts from the total before this round up to the new one. With 100 before, a round win of
    // 240 and 20 steps, step 5 would show 100 + 60 = 160. The last step shows the total itself, so
    // no rounding remains.
    const int shown = m_nCountUpStep >= kCountUpSteps
                          ? m_nTotalWin
                          : (m_nTotalWin - m_nRoundWin) +
                                static_cast<int>(static_cast<float>(m_nRoundWin) / static_cast<float>(kCountUpSteps) *
                                                 static_cast<float>(m_nCountUpStep));
    setLabel(m_pWinLabel, shown);
    if (m_nCountUpStep >= kCountUpSteps) unschedule(schedule_selector(TntNuggetsBonus::countUp));
}

// ---- the end ---------------------------------------------------------------------------------------------------

void TntNuggetsBonus::endGame() {
    // A second call would pay out twice, since each run ends in onClose.
    if (m_bEnded) return;
    m_bEnded = true;
    // The bar and its label move by the same distance and pulse in the same rhythm, so they look
    // like one piece.
    const float drop = -2.f * m_pWinBar->getContentSize().height;
    m_pWinBar->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, drop)), ScaleTo::create(0.7f, 1.3f),
                                          ScaleTo::create(0.7f, 1.f), ScaleTo::create(0.7f, 1.3f),
                                          ScaleTo::create(0.7f, 1.f), ScaleTo::create(0.7f, 1.3f), nullptr));
    const float k = m_fLabelScale;
    // Both endings below use this step, so the win is reported in the same way with or without a
    // label. It passes the same total that throwNuggets owed at the last blast.
    FiniteTimeAction* close = TZFuncHelper::create([this] {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
        // The responder usually removes this game while it takes the win.
        RefPtr<TntNuggetsBonus> keep(this);
        onClose(static_cast<double>(m_nTotalWin));
    });
    if (!m_pWinLabel) {
        // 5.5 s equals the label's sequence below: 0.5 to drop, five pulses of 0.7 and 1.5 of
        // rest.
        runAction(Sequence::create(DelayTime::create(5.5f), close, nullptr));
        return;
    }
    // The scales are the resting 0.9 and 1.3 times that, 1.17, to match the bar's pulses between 1
    // and 1.3.
    m_pWinLabel->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, drop)), ScaleTo::create(0.7f, 1.17f * k),
                                            ScaleTo::create(0.7f, 0.9f * k), ScaleTo::create(0.7f, 1.17f * k),
                                            ScaleTo::create(0.7f, 0.9f * k), ScaleTo::create(0.7f, 1.17f * k),
                                            DelayTime::create(1.5f), close, nullptr));
}
