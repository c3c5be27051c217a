/*
 * Runs the sack hunt from splash to payout. init builds the splash and the scene behind it; the Go
 * button then starts a one-second clock and a repeating wave action that fills the sack menu.
 * Taps, blasts and bombs come back as notifications or direct calls, and the handlers act on a
 * sack after ownSack has found it in this screen's list. Removing a caught coin or gem sack adds
 * its reward to pendingWin, which updateWinLabel moves point by point into shownWin, so their sum
 * is what has been earned so far. The flags started, spawning and gameOver decide which events
 * still count, and endGame settles the sum before it hands back the win.
 */
#include "bonus/action/SackHuntBonus.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = SackHuntBonus::kFeature;

// Sprites, the Go button's file check and the decode list in pictures() build their paths here, so
// a picture decoded ahead is the one later drawn.
std::string picturePath(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

// The screen's pictures (the clouds are kCloud numbered from 1; the sacks' are theirs).
constexpr const char* kSplash = "sack_hunt_bonus_splash";
constexpr const char* kGoStatic = "sack_hunt_bonus_btn_go_static";
constexpr const char* kGoPressed = "sack_hunt_bonus_btn_go_pressed";
constexpr const char* kBackground = "sack_hunt_bonus_bg";
constexpr const char* kGrass = "sack_hunt_bonus_grass";
constexpr const char* kSight = "sack_hunt_bonus_sight";
constexpr const char* kBigSight = "sack_hunt_bonus_sight_big";
constexpr const char* kCloud = "sack_hunt_bonus_cloud";
constexpr const char* kWinBar = "sack_hunt_bonus_win_bar";
constexpr const char* kTimeBar = "sack_hunt_bonus_time_bar";
constexpr const char* kShells = "sack_hunt_bonus_shells";
constexpr const char* kLabelFont = "LobbyFontBig";

// The sound helper may be null; the game then plays on without the effect.
void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeature);
}

struct CloudRun {
    float wait;
    Vec2 start;  // in window sizes
    float by;    // window widths
    float time;
};

// One row per entry of clouds. The start and the distance take a cloud from beyond the left edge
// to beyond the right: the first goes from -0.25 to -0.25 + 1.5 = 1.25 window widths, the third
// from -0.5 to 1.5. The wait is part of the loop, so the second cloud sets out every 15 + 55 = 70
// s.
constexpr CloudRun kCloudRuns[5] = {
    {0.f, {-0.25f, 0.8f}, 1.5f, 50.f}, {15.f, {-0.25f, 0.7f}, 1.5f, 55.f}, {25.f, {-0.5f, 0.55f}, 2.f, 60.f},
    {45.f, {-0.5f, 0.65f}, 2.f, 55.f}, {20.f, {-0.5f, 0.75f}, 2.f, 60.f},
};

// The clouds' art sizes, for a package that lacks them.
const Size kCloudSizes[5] = {{260.f, 120.f}, {200.f, 100.f}, {300.f, 130.f}, {220.f, 110.f}, {180.f, 90.f}};

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

SackHuntBonus* SackHuntBonus::create() {
    // A failed init deletes the object here, so the destructor must also cope with a game that has
    // no observers registered and no spawn action.
    auto* game = new (std::nothrow) SackHuntBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

// If the game can't be created the scene still comes back, without it; a caller gets null only
// when the scene itself fails.
Scene* SackHuntBonus::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (SackHuntBonus* game = SackHuntBonus::create()) scene->addChild(game);
    }
    return scene;
}

std::vector<std::string> SackHuntBonus::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {kSplash, kGoStatic, kGoPressed, kBackground, kGrass, kSight, kBigSight, kWinBar, kTimeBar, kShells})
        names.push_back(picturePath(name));
    // The file names count from 1 while kCloudSizes counts from 0, so its five entries give the
    // names ending in 1 to 5. A cloud added to the art needs a size here and a row in kCloudRuns.
    for (size_t i = 1; i <= sizeof kCloudSizes / sizeof kCloudSizes[0]; ++i)
        names.push_back(picturePath(kCloud + std::to_string(i)));
    for (const std::string& name : SackForBonus::pictureNames()) names.push_back(picturePath(name));
    // The font's glyphs lie on picture pages of their own, so these join the list too.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByFeatureWithFeatureWithNoCache(kLabelFont, kFeature));
    return names;
}

Sprite* SackHuntBonus::featurePicture(const std::string& name, const Size& fallback) {
    const std::string path = picturePath(name);
    return BonusArt::existingSpriteOrStandIn(path, "SackHuntBonus::featurePicture", fallback);
}

bool SackHuntBonus::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    // The screen's own catch-all handler takes the touches no sack takes (its shots); the blocker stays
    // on screen, so the popup still counts as visible, but claims nothing.
    if (blockerItem) blockerItem->setEnabled(false);
    // Set before the two builders below, which place everything as fractions of it.
    winSize = Director::getInstance()->getWinSize();
    // Held while it lives: the sacks fly in once the hunt starts.
    m_picturesAhead.decode(pictures());
    showInfoScreen();
    initScene();
    return true;
}

SackHuntBonus::~SackHuntBonus() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    // The notification centre outlives this screen and would go on calling it, so the four
    // observers from initScene are taken off here. An event added there needs its name in this
    // list too.
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name : {SackForBonus::kShutgunEvent, SackForBonus::kBombEvent, SackForBonus::kClickedEvent,
                             SackForBonus::kReadyToBeRemovedEvent})
        centre->removeObserver(this, name);
    if (spawnLoopAction) spawnLoopAction->release();
    spawnLoopAction = nullptr;
    // Drops bare pointers; the sacks themselves go with the menu that owns them.
    sacks.clear();
}

// Callers test the result for null before use, so a font that fails to load costs the numbers and
// not the game.
LabelBMFont* SackHuntBonus::makeLabel(const std::string& text) {
    const std::string font = Tools::fontNameByFeatureWithFeatureWithNoCache(kLabelFont, kFeature);
    if (FileUtils::getInstance()->isFileExist(font)) {
        if (LabelBMFont* label = LabelBMFont::create(text, font)) return label;
    }
    // Without the package's font the numbers still show, in the app's own.
    return LabelBMFont::create(text, Tools::fontNameForName(kLabelFont));
}

// ---- the screen ----------------------------------------------------------------------------------------------

void SackHuntBonus::showInfoScreen() {
    started = false;
    splash = featurePicture(kSplash, Size(700.f, 460.f));
    splash->setPosition(Vec2(winSize.width * 0.5f, winSize.height * 0.5f));
    addChild(splash, 5);
    const Size size = splash->getContentSize();
    const std::string normal = picturePath(kGoStatic);
    if (FileUtils::getInstance()->isFileExist(normal)) {
        goButton =
            MenuItemImage::create(normal, picturePath(kGoPressed), this, menu_selector(SackHuntBonus::startGame));
    }
    // Without its picture the button becomes a bare item with a fixed tap area of 220 by 90,
    // because the hunt starts through this button's callback and the player would otherwise be
    // stuck on the splash.
    if (!goButton) {
        SmartLogger::log("SackHuntBonus::showInfoScreen - the Go button's pictures are missing");
        goButton = MenuItem::create(this, menu_selector(SackHuntBonus::startGame));
        goButton->setContentSize(Size(220.f, 90.f));
    }
    goButton->setTag(kGoButtonTag);
    // In the splash's own space, as the menu is its child at zero: centred, 8% of the picture's
    // height above its lower edge.
    goButton->setPosition(Vec2(size.width * 0.5f, size.height * 0.08f));
    goMenu = Menu::createWithItem(goButton);
    goMenu->setPosition(Vec2::ZERO);
    goMenu->setTag(0);
    goMenu->setTouchPriority(ModalLayer::kTouchPriority);
    splash->addChild(goMenu);
}

// Builds the hunt behind the splash while started is still false, so the music and clouds run but
// neither clock nor waves do. Depths set what covers what: background and sack menu at 0, clouds
// at 1, grass at 3, sights and effects at 4, bars and splash at 5. The sack menu is added after
// the background it shares a depth with, and the grass hides the sacks as they come up.
void SackHuntBonus::initScene() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(SackHuntBonus::addShells), SackForBonus::kShutgunEvent);
    centre->addObserver(this, notification_selector(SackHuntBonus::bombSackHit), SackForBonus::kBombEvent);
    centre->addObserver(this, notification_selector(SackHuntBonus::handleSackClicked), SackForBonus::kClickedEvent);
    centre->addObserver(this, notification_selector(SackHuntBonus::removeSackFromSacks),
                        SackForBonus::kReadyToBeRemovedEvent);

    waveCount = 0;
    freeShot = true;
    shells = 0;
    pendingWin = 0;
    shownWin = 0;
    gameOver = false;
    timeLeft = kGameTime;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playFeatureBackgroundMusic("sack_hunt_bonus_bg_music.mp3", kFeature, true);

    const float W = winSize.width;
    const float H = winSize.height;
    const Vec2 centrePoint(W * 0.5f, H * 0.5f);
    background = featurePicture(kBackground, Size(1664.f, 640.f));
    background->setPosition(centrePoint);
    addChild(background, 0);
    grass = featurePicture(kGrass, Size(1664.f, 640.f));
    grass->setPosition(centrePoint);
    addChild(grass, 3);
    sight = featurePicture(kSight, Size(90.f, 90.f));
    // The sights stay in the scene at zero opacity; a shot moves one, shows it in full and fades
    // it out again.
    sight->setOpacity(0);
    addChild(sight, 4);
    bigSight = featurePicture(kBigSight, Size(260.f, 260.f));
    bigSight->setOpacity(0);
    addChild(bigSight, 4);
    for (int i = 0; i < 5; ++i) {
        clouds[i] = featurePicture(kCloud + std::to_string(i + 1), kCloudSizes[i]);
        // Parked beyond the left edge until the cloud's first wait is over and its loop places it.
        clouds[i]->setPosition(Vec2(-0.6f * W, (i == 4 ? 0.6f : 0.5f) * H));
        addChild(clouds[i], 1);
    }

    sackMenu = Menu::create();
    // At zero the menu's space equals the screen's, so sack positions can be compared with the
    // sights and used for effects without converting.
    sackMenu->setPosition(Vec2::ZERO);
    sackMenu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(sackMenu, 0);

    winBar = featurePicture(kWinBar, Size(300.f, 70.f));
    winBar->setPosition(Vec2(0.83f * W, 0.93f * H));
    addChild(winBar, 5);
    const Size winBarSize = winBar->getContentSize();
    winLabel = makeLabel("0");
    if (winLabel) {
        winLabel->setScale(0.9f);
        winLabel->getTexture()->setAntiAliasTexParameters();
        winLabel->setPosition(Vec2(winBarSize.width * 0.71f, winBarSize.height * 0.45f));
        winBar->addChild(winLabel);
    }

    timeBar = featurePicture(kTimeBar, Size(260.f, 70.f));
    timeBar->setPosition(Vec2(0.15f * W, 0.93f * H));
    addChild(timeBar, 5);
    const Size timeBarSize = timeBar->getContentSize();
    timeLabel = makeLabel("");
    if (timeLabel) {
        timeLabel->setScale(0.9f);
        timeLabel->setPosition(Vec2(timeBarSize.width * 0.69f, timeBarSize.height * 0.45f));
        timeBar->addChild(timeLabel);
    }
    setTimeLabel();

    shellsIcon = featurePicture(kShells, Size(90.f, 60.f));
    shellsIcon->setPosition(Vec2(0.07f * W, 0.1f * H));
    // The label added below is a child of the icon, so the count hides and shows with it.
    shellsIcon->setVisible(false);
    addChild(shellsIcon, 5);
    shellsLabel = makeLabel("x0");
    if (shellsLabel) {
        shellsLabel->setColor(Color3B(255, 255, 0));
        const Size label = shellsLabel->getContentSize();
        shellsLabel->setPosition(Vec2(label.width * 1.9f, label.height * 0.7f));
        shellsIcon->addChild(shellsLabel);
    }
    animateClouds();
}

void SackHuntBonus::animateClouds() {
    const float W = winSize.width;
    const float H = winSize.height;
    // Two clouds already in the sky at the start, each crossing once.
    const struct {
        int cloud;
        Vec2 at;
        float time;
    } kOnce[] = {{0, {0.25f, 0.8f}, 50.f}, {3, {0.65f, 0.7f}, 55.f}};
    // These are extra sprites with the art of clouds 1 and 4, kept out of the clouds array, whose
    // own sprites may still be waiting. 1.5 window widths carry them from 0.25 to 1.75 and from
    // 0.65 to 2.15, well past the right edge.
    for (const auto& once : kOnce) {
        Sprite* cloud = featurePicture(kCloud + std::to_string(once.cloud + 1), kCloudSizes[once.cloud]);
        cloud->setPosition(Vec2(once.at.x * W, once.at.y * H));
        addChild(cloud, 1);
        cloud->runAction(MoveBy::create(once.time, Vec2(1.5f * W, 0.f)));
    }
    for (int i = 0; i < 5; ++i) {
        const CloudRun& run = kCloudRuns[i];
        // Place comes after the wait in each round, so a cloud rests out of sight on the right and
        // jumps back to the left just before it moves.
        clouds[i]->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(run.wait), Place::create(Vec2(run.start.x * W, run.start.y * H)),
                             MoveBy::create(run.time, Vec2(run.by * W, 0.f)), nullptr)));
    }
}

// ---- start and spawning ----------------------------------------------------------------------------------------

void SackHuntBonus::startGame(Ref*) {
    // started is set inside removeSplash, so this test has to come first; it keeps a second tap on
    // Go from starting another clock and wave loop.
    if (started || gameOver) return;
    removeSplash();
    schedule(schedule_selector(SackHuntBonus::timerTick), 1.f);
    spawnLoop();
}

void SackHuntBonus::removeSplash() {
    if (started) return;
    // From here on ccTouchBegan turns touches into shots.
    started = true;
    if (goButton) goButton->setEnabled(false);
    if (goMenu) goMenu->runAction(FadeOut::create(0.3f));
    if (splash) {
        splash->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(true), nullptr));
    }
    // The splash removes itself after its half-second fade and takes the menu and button with it,
    // so the pointers are cleared now rather than left dangling.
    splash = nullptr;
    goMenu = nullptr;
    goButton = nullptr;
}

// The wave stands before the delay in the sequence, so the first sacks are made as soon as the
// hunt starts and later waves come at 5, 10 and so on up to 30 s. The clock clears spawning at 33
// s, and spawnWave then returns without counting a wave.
void SackHuntBonus::spawnLoop() {
    spawning = true;
    // A repeated call replaces the running loop: the old action is stopped and the hold on it
    // given up, so two loops never spawn side by side.
    if (spawnLoopAction) {
        stopAction(spawnLoopAction);
        spawnLoopAction->release();
    }
    spawnLoopAction = RepeatForever::create(Sequence::create(TZFuncHelper::create([this] {
                                                                 if (waveCount == kMaxWaves && spawnLoopAction)
                                                                     stopAction(spawnLoopAction);
                                                                 spawnWave();
                                                             }),
                                                             DelayTime::create(kWaveInterval), nullptr));
    // Held here too, so that stopping it twice (at the tenth wave, then at the end) is safe.
    spawnLoopAction->retain();
    runAction(spawnLoopAction);
}

void SackHuntBonus::spawnWave() {
    if (!spawning) return;
    ++waveCount;
    const int count = waveCount / 2 + 4;
    for (int i = 0; i < count; ++i) {
        // 69 coin, 10 shotgun, 15 bomb and 5 gem sacks in 99.
        const uint32_t k = RandomSource::nextModulo(99);
        SACK_FOR_BONUS_TYPES kind = SACK_FOR_BONUS_GEM;
        if (k <= 68) {
            kind = SACK_FOR_BONUS_COIN;
        } else if (k <= 78) {
            kind = SACK_FOR_BONUS_SHUTGUN;
        } else if (k <= 93) {
            kind = SACK_FOR_BONUS_BOMB;
        }
        spawnSackWithType(kind);
    }
}

void SackHuntBonus::spawnSackWithType(SACK_FOR_BONUS_TYPES kind) {
    if (!spawning || !sackMenu) return;
    const uint32_t r = RandomSource::nextModulo(99);
    SackForBonus* sack = SackForBonus::createWithTarget(this, menu_selector(SackHuntBonus::sackClickFromScene), kind);
    if (!sack) return;
    // Nothing takes a sack out of this list during the game, not even its removal, which just
    // hides it. That keeps indexes and pointers valid while handlers walk the list.
    sacks.push_back(sack);
    if (kind == SACK_FOR_BONUS_GEM) {
        if (ParticleSystemQuad* trail = Tools::emitterByFeatureWithFeature("sack_hunt_bonus_sack_trail", kFeature)) {
            const Size item = sack->getContentSize();
            trail->setPosition(Vec2(item.width * 0.5f, item.height * 0.4f));
            // Added below the sack's own pictures, and known to the sack so that its removal can
            // stop the stream.
            sack->addChild(trail, -1);
            sack->setTrailEffect(trail);
        }
    }
    sackMenu->addChild(sack, 2);
    sackMenu->setTouchPriority(ModalLayer::kTouchPriority);
    // With r from 0 to 98 the centre lands between 1% and 99% of the window's width, and 13% of
    // its height below the lower edge.
    sack->setPosition(Vec2(winSize.width * 0.01f * static_cast<float>(r + 1), -0.13f * winSize.height));
}

// ---- shooting --------------------------------------------------------------------------------------------------

bool SackHuntBonus::ccTouchBegan(Touch* touch, Event* event) {
    // The base decides whether the touch is claimed and that answer is returned whatever happens
    // here, so touches before the start or after the end are still swallowed but fire no shot.
    const bool claimed = Bonus::ccTouchBegan(touch, event);
    if (!claimed || !started || gameOver || !touch) return claimed;
    // In the screen's own space, where the sights and the sacks are: the shot lands under the finger
    // wherever the screen stands in the window.
    lastTouch = convertTouchToNodeSpace(touch);
    shootScreenAtLocation(lastTouch);
    return claimed;
}

// Notifications reach every observer of their name, so a handler can be given a sack of another
// screen, or an object that is no sack at all. Both give null, and the callers then do nothing.
SackForBonus* SackHuntBonus::ownSack(Ref* object) const {
    auto* sack = dynamic_cast<SackForBonus*>(object);
    if (!sack || std::find(sacks.begin(), sacks.end(), sack) == sacks.end()) return nullptr;
    return sack;
}

void SackHuntBonus::sackClickFromScene(Ref* sender) {
    if (SackForBonus* sack = ownSack(sender)) sack->sackClicked();
}

// A tapped sack takes the shot at its own centre and not under the finger. With shells loaded this
// spends one and blasts around it; the tapped sack is already caught by then, so the blast passes
// over it.
void SackHuntBonus::handleSackClicked(Ref* object) {
    if (SackForBonus* sack = ownSack(object)) shootScreenAtLocation(sack->getPosition());
}

// Chooses between a blast and a plain shot. freeShot delays new shells by one shot: tapping a
// shotgun sack with none left brings 5 shells first, then its own shot, still plain, which clears
// freeShot; the next shot is a blast and leaves 4. Once shells are back at 0, a plain shot sets
// freeShot again.
void SackHuntBonus::shootScreenAtLocation(const Vec2& point) {
    if (shells > 0 && !freeShot) {
        // A fade left from the previous shot would go on dimming the sight just shown.
        bigSight->stopAllActions();
        bigSight->setPosition(point);
        bigSight->setOpacity(255);
        bigSight->runAction(FadeOut::create(0.1f));
        // Paid before the blast, which may bring shells itself: with 1 left the count drops to 0,
        // a shotgun sack under the sight raises it to 5, and as freeShot is still false the next
        // shot is a blast too.
        --shells;
        updateShellsLabel();
        handleShutgunBlastRadius();
        playSound("sack_hunt_bonus_shutgun_shoot.mp3");
        return;
    }
    // A plain shot hits nothing by itself; it only decides whether the next one may use a shell.
    freeShot = shells == 0;
    sight->stopAllActions();
    sight->setPosition(point);
    sight->setOpacity(255);
    sight->runAction(FadeOut::create(0.1f));
    playSound("sack_hunt_bonus_shoot.mp3");
}

void SackHuntBonus::handleShutgunBlastRadius() {
    // The reach is the picture's upright rectangle, not a circle, and a sack counts when its
    // centre lies inside. The sight must already stand at the shot's point, as
    // shootScreenAtLocation sees to.
    const Rect area = bigSight->getBoundingBox();
    // By index: a bomb among the blasted explodes others (marking them caught) while the walk goes on.
    for (size_t i = 0; i < sacks.size(); ++i) {
        SackForBonus* sack = sacks[i];
        if (!sack->isVisible() || !sack->getIsOnScreen() || sack->getIsCaught()) continue;
        if (!area.containsPoint(sack->getPosition())) continue;
        // The sack is caught first and its effect then set off by direct call, because a blasted
        // sack posts just its removal, where a tapped one posts its bomb or shell event itself.
        sack->shutGunBlastSack();
        if (sack->getSackType() == SACK_FOR_BONUS_BOMB) bombSackHit(sack);
        if (sack->getSackType() == SACK_FOR_BONUS_SHUTGUN) addShells(sack);
    }
}

// ---- hits and removal ------------------------------------------------------------------------------------------

void SackHuntBonus::addShells(Ref* object) {
    SackForBonus* sack = ownSack(object);
    // A shotgun sack's shells come once, whether a tap, a blast or a bomb reached it first.
    if (!sack || !sack->takeEffect()) return;
    shells += kShellsPerSack;
    playSound("sack_hunt_bonus_got_shells.mp3");
    updateShellsLabel();
}

void SackHuntBonus::bombSackHit(Ref* object) {
    SackForBonus* bomb = ownSack(object);
    if (!bomb || !bomb->takeEffect()) return;
    // Sacks waiting below the screen and those already removed are hidden, so the visibility test
    // leaves both out.
    std::vector<SackForBonus*> reached;
    for (SackForBonus* sack : sacks) {
        if (sack->isVisible() && sack->getIsOnScreen()) reached.push_back(sack);
    }
    for (SackForBonus* sack : reached) {
        sack->explodeSack();
        if (sack->getSackType() == SACK_FOR_BONUS_SHUTGUN) addShells(sack);
        // Each bomb goes off once: the one that set this off, and the others it takes, which set off no more.
        if (sack->getSackType() == SACK_FOR_BONUS_BOMB && (sack == bomb || sack->takeEffect()))
            playSound("sack_hunt_bonus_bomb.mp3");
    }
}

void SackHuntBonus::removeSackFromSacks(Ref* object) {
    SackForBonus* sack = ownSack(object);
    // endGame may remove a caught sack ahead of its own post; this test keeps a later call from
    // paying it twice.
    if (!sack || sack->isRemoved()) return;
    if (ParticleSystemQuad* trail = sack->getTrailEffect()) trail->stopSystem();
    sack->markRemoved();
    // A sack that flew off uncaught ends here, hidden and without effect or reward.
    if (!sack->getIsCaught()) return;
    switch (sack->getSackType()) {
        case SACK_FOR_BONUS_COIN:
            displaySackBlastEffect(sack);
            displayCoinReward(sack);
            break;
        case SACK_FOR_BONUS_GEM:
            displaySackBlastEffect(sack);
            displayGemReward(sack);
            break;
        case SACK_FOR_BONUS_BOMB:
            displayBombSackBlastEffect(sack);
            break;
        case SACK_FOR_BONUS_SHUTGUN:
            displayShutgunSackBlastEffect(sack);
            break;
    }
}

// ---- effects and rewards ---------------------------------------------------------------------------------------

void SackHuntBonus::addEmitterAt(const char* name, SackForBonus* sack) {
    ParticleSystemQuad* emitter = Tools::emitterByFeatureWithFeature(name, kFeature);
    if (!emitter) return;
    emitter->setPosition(sack->getPosition());
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
    addChild(emitter, 4);
}

void SackHuntBonus::displaySackBlastEffect(SackForBonus* sack) {
    addEmitterAt("sack_hunt_bonus_coin_blast", sack);
    addEmitterAt("sack_hunt_bonus_sack_blast", sack);
    playSound("sack_hunt_bonus_sack_gold.mp3");
}

void SackHuntBonus::displayBombSackBlastEffect(SackForBonus* sack) {
    addEmitterAt("sack_hunt_bonus_bomb_blast", sack);
}

void SackHuntBonus::displayShutgunSackBlastEffect(SackForBonus* sack) {
    Sprite* shellsPicture = featurePicture(kShells, Size(90.f, 60.f));
    shellsPicture->setPosition(sack->getPosition());
    shellsPicture->setScale(0.6f);
    shellsPicture->setOpacity(200);
    addChild(shellsPicture, 4);
    // Rises by 5% of the window's height, fades, then removes itself, 0.6 s in all.
    shellsPicture->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0.f, 0.05f * winSize.height)),
                                              FadeOut::create(0.3f), RemoveSelf::create(true), nullptr));
}

void SackHuntBonus::displayCoinReward(SackForBonus* sack) {
    showReward(sack, getRandCoinReward(), Color3B(255, 255, 0));
}

void SackHuntBonus::displayGemReward(SackForBonus* sack) {
    showReward(sack, getRandGemReward(), Color3B(255, 0, 255));
}

void SackHuntBonus::showReward(SackForBonus* sack, int value, const Color3B& colour) {
    char text[24];
    std::snprintf(text, sizeof text, "+%d", value);
    if (LabelBMFont* label = makeLabel(text)) {
        label->setColor(colour);
        label->setPosition(sack->getPosition());
        addChild(label, 4);
        label->runAction(Sequence::create(MoveBy::create(1.5f, Vec2(0.f, 0.15f * winSize.height)),
                                          FadeOut::create(0.5f), RemoveSelf::create(true), nullptr));
    }
    // The reward counts as earned at once, even when its label could not be made; the win label
    // merely catches up.
    pendingWin += value;
    // One timer serves every reward: a second one arriving during the count-up just lengthens it.
    // A reward of 20 takes 20 x 0.02 = 0.4 s.
    if (!counting) {
        counting = true;
        schedule(schedule_selector(SackHuntBonus::updateWinLabel), kCountUpInterval);
    }
}

int SackHuntBonus::getRandCoinReward() {
    // 0 to 20 plus 12 gives 12 to 32, both ends included.
    return static_cast<int>(RandomSource::nextModulo(21)) + 12;
}

int SackHuntBonus::getRandGemReward() {
    // 0 to 114 plus 50 gives 50 to 164, both ends included.
    return static_cast<int>(RandomSource::nextModulo(115)) + 50;
}

void SackHuntBonus::updateWinLabel(float) {
    if (pendingWin > 0) {
        // One point changes sides, so pendingWin + shownWin stays the same and endGame can add
        // them at whatever moment the clock runs out.
        --pendingWin;
        ++shownWin;
        if (winLabel) winLabel->setString(std::to_string(shownWin));
    }
    checkInternalCounter();
}

void SackHuntBonus::checkInternalCounter() {
    // The timer stops in the tick that moves the last point; clearing counting lets the next
    // reward start it again.
    if (pendingWin > 0) return;
    counting = false;
    unschedule(schedule_selector(SackHuntBonus::updateWinLabel));
}

void SackHuntBonus::updateShellsLabel() {
    if (shellsLabel) shellsLabel->setString("x" + std::to_string(shells));
    if (shellsIcon) shellsIcon->setVisible(shells > 0);
}

// ---- the clock and the end -------------------------------------------------------------------------------------

void SackHuntBonus::setTimeLabel() {
    char text[16];
    // Seconds below 10 get a leading zero: 35 shows as 00:35 and 9 as 00:09.
    std::snprintf(text, sizeof text, timeLeft >= 10 ? "00:%d" : "00:0%d", std::max(timeLeft, 0));
    if (timeLabel) timeLabel->setString(text);
}

void SackHuntBonus::timerTick(float) {
    // The first tick comes one second after the start, so timeLeft is 34 then and reaches 0 after
    // 35 ticks.
    --timeLeft;
    setTimeLabel();
    // Equality starts the blinking once. Five rounds of 0.5 s red and 0.5 s white fill the 5 s
    // that remain. The label runs the action itself, so the pointer held by the two calls lives as
    // long as they can be made.
    if (timeLeft == kBlinkTimeLeft && timeLabel) {
        LabelBMFont* label = timeLabel;
        label->runAction(
            Repeat::create(Sequence::create(TZFuncHelper::create([label] { label->setColor(Color3B(255, 0, 0)); }),
                                            DelayTime::create(0.5f),
                                            TZFuncHelper::create([label] { label->setColor(Color3B(255, 255, 255)); }),
                                            DelayTime::create(0.5f), nullptr),
                           5));
    }
    // Sacks already in the air can still be shot; no new ones come.
    if (timeLeft <= kLastSpawnTimeLeft) spawning = false;
    if (timeLeft <= 0) {
        unschedule(schedule_selector(SackHuntBonus::timerTick));
        endGame();
    }
}

void SackHuntBonus::endGame() {
    if (gameOver) return;
    gameOver = true;
    if (spawnLoopAction) stopAction(spawnLoopAction);
    spawning = false;
    setTouchEnabled(false);
    // Nothing more can be earned once the win is handed back: the sacks still flying stay out of reach.
    if (sackMenu) sackMenu->setEnabled(false);
    // Everything earned is paid: the sacks caught and not yet removed are removed now (their rewards
    // drawn), and the count-up is finished at once.
    for (size_t i = 0; i < sacks.size(); ++i) {
        if (sacks[i]->getIsCaught() && !sacks[i]->isRemoved()) removeSackFromSacks(sacks[i]);
    }
    // With 150 shown and 30 pending the 180 earned are raised to 200; with 310 and 64 the win is
    // 374.
    shownWin = std::max(shownWin + pendingWin, kMinWin);
    pendingWin = 0;
    counting = false;
    unschedule(schedule_selector(SackHuntBonus::updateWinLabel));
    if (winLabel) winLabel->setString(std::to_string(shownWin));
    if (winBar) {
        winBar->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(winSize.width * 0.5f, winSize.height * 0.5f)),
                                           ScaleTo::create(0.7f, 1.3f), ScaleTo::create(0.7f, 1.f),
                                           ScaleTo::create(0.7f, 1.3f), ScaleTo::create(0.7f, 1.f),
                                           ScaleTo::create(0.7f, 1.3f), nullptr));
    }
    SmartLogger::log("SackHuntBonus::endGame - win %d", shownWin);
    // The responder usually removes this game while it takes the win.
    RefPtr<SackHuntBonus> keep(this);
    // Called last, with the label and shownWin already final; the win bar's move to the centre has
    // been started but not waited for.
    onClose(static_cast<double>(shownWin));
}
