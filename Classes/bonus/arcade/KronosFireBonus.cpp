/*
 * Runs a timed shooting game driven by update and by callbacks at the ends of actions. init
 * decodes the later animation frames and builds the board under a splash; startGame schedules
 * update and forms the first fireball. From then on a loop runs: the forming action ends by
 * setting canShoot, a tap trades it for inFlight, and update tests the flying ball each frame
 * until breakPlate or hitCoin scores it and forms the next. When the clock runs out, timeUp ends
 * the loop and leaves the closing to actions on the score box, which call winStep and then
 * endGame.
 */
#include "bonus/arcade/KronosFireBonus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kStage = KronosFireBonus::kStageTag;
constexpr const char* kBronzePlate = "kronos_fire_bronze_plate_kronos_mystery";
constexpr const char* kSilverPlate = "kronos_fire_silver_plate_kronos_mystery";

// The art's sizes, for a package that lacks a picture.
const Size kBackgroundSize(1664.f, 640.f);
const Size kScoreBoxSize(300.f, 116.f);
const Size kCoinSize(140.f, 140.f);
const Size kBronzePlateSize(60.f, 56.f);
const Size kSilverPlateSize(40.f, 56.f);
const Size kFireBallSize(60.f, 100.f);
const Size kSplashSize(700.f, 460.f);
const Size kOkButtonSize(240.f, 90.f);

// A picture of the machine's package. Its names are complete: only the folder and the resolution ending
// are added. The machine is named rather than taken as the one open, so the factory's callers on other
// machines get the same pictures.
std::string picturePath(const std::string& name) {
    return Tools::getAssetsPathByStage(kStage) + Tools::imageNameForName(name);
}

Sprite* picture(const std::string& name, const Size& standIn) {
    return BonusArt::existingSpriteOrStandIn(picturePath(name), "KronosFireBonus", standIn);
}

// Returns the id of the playing sound, or 0 without a sound helper. stopFlame reads 0 as "no flame
// is burning", so the two must agree on that value.
unsigned int playEffect(const char* name) {
    SoundHelper* sound = getSharedSoundHelper();
    return sound ? sound->playStageEffect(name, kStage) : 0;
}

// Tries the machine's number font when asked and falls back to the app's font if the file is
// absent or the label cannot be made from it. The fallback can still come back null, which is why
// callers test the label before using it.
LabelBMFont* makeLabel(const std::string& text, bool machineFont) {
    if (machineFont) {
        const std::string font = Tools::fontNameByStageWithStageWithNoCache("norse_white_numbers", kStage);
        if (FileUtils::getInstance()->isFileExist(font)) {
            if (LabelBMFont* label = LabelBMFont::create(text, font)) return label;
        }
    }
    // Without the machine's font the numbers still show, in the app's own.
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

// A frame animation over its frames' time, whatever frames it has: the game's timeline never depends on
// which pictures the package holds.
ActionInterval* timedAnimation(Animation* animation, float duration) {
    // Setting the duration overrides what the frames would add up to. A breaking plate lasts 16 *
    // 0.04 = 0.64 s; with four pictures missing, the other twelve are spread over the same 0.64 s.
    // With no animation at all a plain delay fills the step, so the callbacks that follow in a
    // sequence still come on time.
    Animate* animate = animation ? Animate::create(animation) : nullptr;
    if (!animate) return DelayTime::create(duration);
    animate->setDuration(duration);
    return animate;
}

// A node's position is given in its parent's space, so it is the parent that converts it. This
// lets a fireball on the background be compared with a marker deep inside a turning ring.
Vec2 worldPosition(Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

KronosFireBonus* KronosFireBonus::create() {
    return createWith(new (std::nothrow) KronosFireBonus());
}

Scene* KronosFireBonus::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        // A game that cannot be created leaves an empty scene rather than no scene.
        if (KronosFireBonus* game = KronosFireBonus::create()) scene->addChild(game);
    }
    return scene;
}

std::vector<std::string> KronosFireBonus::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"kronos_fire_bg_kronos_mystery", "kronos_fire_scorebox_kronos_mystery", "kronos_fire_coin_kronos_mystery",
          "kronos_fire_splash_kronos_mystery", "btn_ok_kronos_fire_static_kronos_mystery",
          "btn_ok_kronos_fire_pressed_kronos_mystery", kSilverPlate, kBronzePlate})
        names.push_back(picturePath(name));
    char name[48];
    for (int i = 0; i < kIdleFrames; ++i) {
        std::snprintf(name, sizeof name, "kronos_fire_idle_%d", i);
        names.push_back(picturePath(name));
    }
    // The score's font, the app's.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName("LobbyFontBig"));
    return names;
}

bool KronosFireBonus::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    windowSize = Director::getInstance()->getWinSize();
    // The fireball's forming and the plates' breaking come in play: their frames are decoded ahead.
    std::vector<std::string> frames;
    char name[96];
    // The names formatted here have to match those frameAnimation asks for later. Forming has one
    // more picture than its animation has frames: 0 to 14 are played, and 15 is the picture the
    // fireball sprite itself is made from.
    const struct {
        const char* format;
        int count;
    } animations[] = {{"Kronos_fire_fire_start_%d", kFormingFrames + 1},
                      {"kronos_fire_bronze_plate_breaking_%d", kBreakFrames},
                      {"kronos_fire_silver_plate_breaking_%d", kBreakFrames}};
    for (const auto& animation : animations) {
        for (int i = 0; i < animation.count; ++i) {
            std::snprintf(name, sizeof name, animation.format, i);
            frames.push_back(picturePath(name));
        }
    }
    m_picturesAhead.decode(frames);
    initScene();
    return true;
}

KronosFireBonus::~KronosFireBonus() {
    // Gives back the reference initScene retained. The marker lists hold plain pointers to nodes
    // the plates own, so clearing them frees nothing.
    if (idleAnimation) idleAnimation->release();
    idleAnimation = nullptr;
    silverTargets.clear();
    bronzeTargets.clear();
}

void KronosFireBonus::onExit() {
    // Taken off by the machine (its skip) while a fireball burns: its flame goes with it.
    stopFlame();
    BonusGameLayer::onExit();
}

// The cast drops the fraction, so 34.98 s reads "34" and the whole last second reads "0". A time
// just below zero, which the last frame before timeUp can leave, also reads "0" instead of a
// negative number.
std::string KronosFireBonus::clockText(float left) {
    const int whole = left > 0.f ? static_cast<int>(left) : 0;
    const int minutes = whole / 60;
    const int seconds = whole % 60;
    char text[24];
    if (minutes < 1) {
        std::snprintf(text, sizeof text, "%d", seconds);
    } else {
        std::snprintf(text, sizeof text, "%d:%d", minutes, seconds);
    }
    return text;
}

// ---- the screen ----------------------------------------------------------------------------------------------

void KronosFireBonus::initScene() {
    canShoot = false;
    inFlight = false;
    gameOver = false;
    started = false;
    score = 0;
    ringSpeed = kStartRingSpeed;
    timeLeft = kGameTime;
    // The member holds a counted reference, so an earlier action has to be released before the
    // pointer is overwritten.
    if (idleAnimation) idleAnimation->release();
    idleAnimation = nullptr;
    // The frames' time even when their pictures are missing, so the flicker never spins in one frame.
    idleAnimation = RepeatForever::create(timedAnimation(getFireBallIdleAnimation(), kIdleFrames * kFrameTime));
    // Between two fireballs no node runs this action, so without a reference of its own it would
    // be freed before the next ball needs it. The destructor releases it.
    if (idleAnimation) idleAnimation->retain();

    background = picture("kronos_fire_bg_kronos_mystery", kBackgroundSize);
    background->setPosition(Vec2(windowSize.width * 0.5f, windowSize.height * 0.5f));
    addChild(background);
    const Size bg = background->getContentSize();

    // An invisible item of the window's size. Its menu sits at the centre of the background, which
    // is itself centred in the window, so a tap anywhere reaches shootFireBall. It is live under
    // the splash too, but canShoot is still false then.
    tapTarget = MenuItem::create(this, menu_selector(KronosFireBonus::shootFireBall));
    tapTarget->setContentSize(windowSize);
    tapTarget->setTag(kTapTargetTag);
    Menu* tapMenu = Menu::createWithItem(tapTarget);
    tapMenu->setTouchPriority(kGameTouchPriority);
    tapMenu->setAnchorPoint(Vec2::ZERO);
    tapMenu->setPosition(Vec2(bg.width * 0.5f, bg.height * 0.5f));
    background->addChild(tapMenu);

    scoreBox = picture("kronos_fire_scorebox_kronos_mystery", kScoreBoxSize);
    const Size box = scoreBox->getContentSize();
    scoreBox->setPosition(Vec2(2.5f * box.width, 4.97f * box.height));
    scoreBox->setScale(0.57f);
    background->addChild(scoreBox, 3);
    scoreLabel = makeLabel("0", false);
    if (scoreLabel) {
        // The label is a child of a box drawn at 0.57 and later scaled up to 1.1, so its texture
        // needs smooth filtering.
        if (Texture2D* texture = scoreLabel->getTexture()) texture->setAntiAliasTexParameters();
        scoreLabel->setPosition(Vec2(0.66f * box.width, 0.45f * box.height));
        scoreBox->addChild(scoreLabel);
    }

    coin = picture("kronos_fire_coin_kronos_mystery", kCoinSize);
    const Size coinSize = coin->getContentSize();
    coin->setPosition(Vec2(5.88f * coinSize.width, 2.3f * coinSize.height));
    background->addChild(coin, 1);
    // The rings hang on the coin at its middle. Turning a ring therefore swings its plates around
    // the coin, and the shake in hitCoin moves coin and plates together.
    const Vec2 centre(coinSize.width * 0.5f, coinSize.height * 0.5f);

    silverRing = Node::create();
    silverRing->setPosition(centre);
    coin->addChild(silverRing);
    // The negative anchor puts a plate's pivot below the plate itself, and that distance is the
    // ring's radius. At a height of 56, -1.29 places the silver plates from 72 to 128 points off
    // the centre, and -2.5 places the bronze ones from 140 to 196, so the two rings never touch.
    buildRing(silverRing, kSilverPlate, kSilverPlateSize, -1.29f, silverTargets);
    // After the silver ring, so it draws above it.
    bronzeRing = Node::create();
    bronzeRing->setPosition(centre);
    coin->addChild(bronzeRing);
    buildRing(bronzeRing, kBronzePlate, kBronzePlateSize, -2.5f, bronzeTargets);

    fireBallStart = Vec2(0.285f * bg.width, coin->getPositionY());

    splash = picture("kronos_fire_splash_kronos_mystery", kSplashSize);
    splash->setPosition(Vec2(bg.width * 0.5f, bg.height * 0.5f));
    background->addChild(splash, 4);
    const Size splashSize = splash->getContentSize();
    okButton = PictureButton::create(picturePath("btn_ok_kronos_fire_static_kronos_mystery"),
                                     picturePath("btn_ok_kronos_fire_pressed_kronos_mystery"), this,
                                     menu_selector(KronosFireBonus::startGame), kOkButtonSize, "KronosFireBonus");
    okButton->setTag(kOkButtonTag);
    okButton->setPosition(Vec2(0.f, -0.35f * okButton->getContentSize().height));
    Menu* okMenu = Menu::createWithItem(okButton);
    okMenu->setTouchPriority(kGameTouchPriority);
    okMenu->setPosition(Vec2(0.5f * splashSize.width, 0.25f * splashSize.height));
    splash->addChild(okMenu);
}

void KronosFireBonus::buildRing(Node* ring, const char* plate, const Size& standIn, float anchorY,
                                std::vector<Node*>& markers) {
    // Twelve plates at steps of 30 degrees close the circle exactly; a change to kPlatesPerRing
    // needs a matching step here.
    for (int i = 0; i < kPlatesPerRing; ++i) {
        Sprite* sprite = picture(plate, standIn);
        sprite->setAnchorPoint(Vec2(0.5f, anchorY));
        sprite->setRotation(30.f * static_cast<float>(i));
        ring->addChild(sprite);
        const Size size = sprite->getContentSize();
        // The sprite's own position is the ring's centre because of its far-off anchor, the same
        // for all twelve plates. The marker sits in the middle of the picture instead, so its
        // world position tells where the plate really is while the ring turns.
        Node* marker = Node::create();
        marker->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        sprite->addChild(marker);
        markers.push_back(marker);
    }
}

// ---- frame animations ----------------------------------------------------------------------------------------

Animation* KronosFireBonus::frameAnimation(const char* format, int frames, float frameTime) {
    // Builds an animation from numbered pictures and keeps each frame in the shared cache under
    // its full path, so a picture is loaded from file only if it is not there yet. A missing
    // picture is logged and left out, and the rest still play in order.
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> list;
    char name[96];
    for (int i = 0; i < frames; ++i) {
        std::snprintf(name, sizeof name, format, i);
        const std::string path = picturePath(name);
        if (!cache->findSpriteFrame(path)) {
            Sprite* sprite = FileUtils::getInstance()->isFileExist(path) ? Sprite::create(path) : nullptr;
            if (!sprite || !sprite->displayFrame()) {
                SmartLogger::log("KronosFireBonus::frameAnimation - missing picture %s", path.c_str());
                continue;
            }
            cache->addSpriteFrame(sprite->displayFrame(), path);
        }
        if (SpriteFrame* frame = cache->findSpriteFrame(path)) list.push_back(frame);
    }
    return Animation::createWithSpriteFrames(list, frameTime);
}

Animation* KronosFireBonus::getFireBallIdleAnimation() {
    return frameAnimation("kronos_fire_idle_%d", kIdleFrames, kFrameTime);
}

Animation* KronosFireBonus::getBreakAnimationForBronzeBrick() {
    return frameAnimation("kronos_fire_bronze_plate_breaking_%d", kBreakFrames, kFrameTime);
}

Animation* KronosFireBonus::getBreakAnimationForSilverBrick() {
    return frameAnimation("kronos_fire_silver_plate_breaking_%d", kBreakFrames, kFrameTime);
}

void KronosFireBonus::cachAnimationFrames() {
    frameAnimation("Kronos_fire_fire_start_%d", kFormingFrames, kFormingFrameTime);
    getFireBallIdleAnimation();
    getBreakAnimationForBronzeBrick();
    getBreakAnimationForSilverBrick();
}

// ---- start and shooting --------------------------------------------------------------------------------------

void KronosFireBonus::startGame(Ref*) {
    // One start, however many presses reach the button before the splash goes.
    if (started) return;
    started = true;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBonusBackgroundMusic("kronos_bonus_bgmusic.mp3", kStage, true);
    // The OK button and its menu are children of the splash and leave with it, so both pointers
    // are cleared at once and the getters report null from here on.
    if (splash) splash->removeFromParentAndCleanup(true);
    splash = nullptr;
    okButton = nullptr;

    const Size bg = background->getContentSize();
    clockLabel = makeLabel(clockText(timeLeft), true);
    if (clockLabel) {
        clockLabel->setPosition(Vec2(0.285f * bg.width, 0.435f * bg.height));
        clockLabel->setScale(0.88f);
        background->addChild(clockLabel);
    }
    updateTimer();
    // The frame update is scheduled here and not at creation, so the rings stand still and the
    // clock does not run while the splash is up.
    scheduleUpdate();
    startFireBallAppearenceAnimation();
}

void KronosFireBonus::startFireBallAppearenceAnimation() {
    char first[48];
    std::snprintf(first, sizeof first, "Kronos_fire_fire_start_%d", kFormingFrames);
    fireBall = picture(first, kFireBallSize);
    // An anchor near the lower edge makes the ball turn about its base when shootFireBall rotates
    // it, instead of about its middle.
    fireBall->setAnchorPoint(Vec2(0.5f, 0.1f));
    fireBall->setPosition(fireBallStart);
    background->addChild(fireBall, 2);
    playEffect("kronos_ignite_fireball.mp3");

    ActionInterval* forming =
        timedAnimation(frameAnimation("Kronos_fire_fire_start_%d", kFormingFrames, kFormingFrameTime),
                       kFormingFrames * kFormingFrameTime);
    // The callback belongs to an action on this very sprite. Removing the sprite with cleanup
    // stops the action, so a ball taken away while forming can neither set canShoot nor start a
    // flame; timeUp relies on this.
    Sprite* formed = fireBall;
    fireBall->runAction(Sequence::create(forming, TZFuncHelper::create([this, formed] {
                                             canShoot = true;
                                             // One action object serves all the fireballs, one
                                             // after another. It can run on a single node at a
                                             // time, so the old ball must be gone before the next
                                             // has formed.
                                             if (idleAnimation) formed->runAction(idleAnimation);
                                             flameEffect = playEffect("kronos_burning_flame.mp3");
                                         }),
                                         nullptr));
}

void KronosFireBonus::shootFireBall(Ref*) {
    // canShoot is cleared by the shot and set again only when the next ball has formed, so a
    // second tap during a flight finds it false and does nothing.
    if (!canShoot || !fireBall) return;
    canShoot = false;
    inFlight = true;
    // A clockwise turn of 270 degrees points the picture's top to the left, so the flame trails
    // behind a ball that flies right.
    fireBall->setRotation(270.f);
    // Ball and coin are both children of the background, so the coin's position can be used
    // directly as the target.
    fireBall->runAction(MoveTo::create(kFlightTime, coin->getPosition()));
}

// ---- the frame -----------------------------------------------------------------------------------------------

void KronosFireBonus::update(float dt) {
    // The rings turn before the game-over test, so they keep turning through the closing
    // animation. At the start bronze makes 35 degrees a second and silver 17.5 the other way;
    // after three hits it is 65 and 32.5.
    bronzeRing->setRotation(bronzeRing->getRotation() + ringSpeed * dt);
    silverRing->setRotation(silverRing->getRotation() - 0.5f * ringSpeed * dt);

    if (!gameOver) {
        // The test comes before the subtraction, so the end is taken on the frame after the time
        // reaches zero. timeUp removes the fireball, and the check below then leaves without a hit
        // test.
        if (timeLeft <= 0.f) {
            timeUp();
        } else {
            timeLeft -= dt;
            updateTimer();
        }
    }

    if (!inFlight || !fireBall) return;
    const Vec2 at = worldPosition(fireBall);
    const Target targets[] = {
        {&bronzeTargets, kBronzePoints, 0.62f, kBronzePlate, "kronos_hit_bronze.mp3",
         &KronosFireBonus::getBreakAnimationForBronzeBrick},
        {&silverTargets, kSilverPoints, 0.5f, kSilverPlate, "kronos_hit_silver.mp3",
         &KronosFireBonus::getBreakAnimationForSilverBrick},
    };
    for (const Target& target : targets) {
        if (Node* marker = markerHit(*target.markers, at, target.hitRadius)) {
            breakPlate(marker, target);
            // breakPlate has changed a marker list and replaced the fireball, so the position
            // taken above no longer belongs to the current ball and nothing more may be tested
            // this frame.
            return;
        }
    }
    if (at.distance(worldPosition(coin)) <= 0.32f * coin->getContentSize().width) hitCoin(at);
}

Node* KronosFireBonus::markerHit(const std::vector<Node*>& markers, const Vec2& world, float radius) const {
    for (Node* marker : markers) {
        const Node* plate = marker->getParent();
        if (world.distance(worldPosition(marker)) <= radius * plate->getContentSize().width) return marker;
    }
    return nullptr;
}

void KronosFireBonus::updateTimer() {
    if (clockLabel) clockLabel->setString(clockText(timeLeft));
}

// ---- hits ----------------------------------------------------------------------------------------------------

void KronosFireBonus::breakPlate(Node* marker, const Target& target) {
    std::vector<Node*>& markers = *target.markers;
    // The marker leaves the list before its plate is destroyed below; a pointer left behind would
    // be read by markerHit on the next flight. The search always finds it, since the marker came
    // from this same list.
    markers.erase(std::find(markers.begin(), markers.end(), marker));
    Node* plate = marker->getParent();
    Node* ring = plate->getParent();
    // Read now, because the marker goes away with the plate.
    const Vec2 world = worldPosition(marker);

    Sprite* broken = picture(target.plate, plate->getContentSize());
    // As the plate stands on screen: its own angle on its ring and the ring's turn.
    broken->setRotation(plate->getRotation() + ring->getRotation());
    broken->setPosition(convertToNodeSpace(world));
    // The breaking picture is added to the layer and not to the ring, so it stays where the plate
    // was hit while the ring turns on.
    addChild(broken, 1);
    ActionInterval* breaking = timedAnimation((this->*target.breaking)(), kBreakFrames * kFrameTime);
    broken->runAction(Sequence::create(breaking, RemoveSelf::create(true), nullptr));

    showPoints(target.points, world);
    plate->removeFromParentAndCleanup(true);
    stopFlame();
    playEffect(target.sound);
    // The old ball has to go first: forming the next one overwrites the fireBall pointer.
    removeFireBall();
    startFireBallAppearenceAnimation();
    setScore(score + target.points);
    ringSpeed += kRingSpeedStep;
}

void KronosFireBonus::hitCoin(const Vec2& world) {
    removeFireBall();
    startFireBallAppearenceAnimation();
    // The four moves add up to zero (5 - 10 + 10 - 5), so the coin ends where it began. They take
    // 0.14 s, less than a fireball needs to form, so the next shot aims at a coin at rest.
    coin->runAction(Sequence::create(MoveBy::create(0.03f, Vec2(5.f, 0.f)), MoveBy::create(0.04f, Vec2(-10.f, 0.f)),
                                     MoveBy::create(0.04f, Vec2(10.f, 0.f)), MoveBy::create(0.03f, Vec2(-5.f, 0.f)),
                                     nullptr));
    setScore(score + kCoinPoints);
    ringSpeed += kRingSpeedStep;
    // Stopping after the next ball has begun to form is still in time: the new flame starts only
    // once forming ends, so the id held here is the old ball's.
    stopFlame();
    playEffect("kronos_hit_coin.mp3");
    showPoints(kCoinPoints, world);
}

void KronosFireBonus::showPoints(int points, const Vec2& world) {
    char text[24];
    std::snprintf(text, sizeof text, "+%d", points);
    LabelBMFont* label = makeLabel(text, true);
    if (!label) return;
    const float height = label->getContentSize().height;
    label->setPosition(convertToNodeSpace(world) + Vec2(0.f, height));
    addChild(label, 3);
    label->runAction(
        Sequence::create(Spawn::create(MoveBy::create(0.7f, Vec2(0.f, 1.5f * height)), FadeOut::create(0.7f), nullptr),
                         RemoveSelf::create(true), nullptr));
}

void KronosFireBonus::setScore(int value) {
    score = value;
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
}

void KronosFireBonus::stopFlame() {
    // Clearing the id makes a repeated call harmless, which matters because hits, the clock, the
    // end and onExit all come through here.
    if (!flameEffect) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(flameEffect);
    flameEffect = 0;
}

void KronosFireBonus::removeFireBall() {
    inFlight = false;
    if (fireBall) fireBall->removeFromParentAndCleanup(true);
    fireBall = nullptr;
}

// ---- the end -------------------------------------------------------------------------------------------------

void KronosFireBonus::timeUp() {
    canShoot = false;
    // A fireball still flying scores nothing.
    removeFireBall();
    stopFlame();
    const Size bg = background->getContentSize();
    // These steps run on the score box, so they stop if the game is taken off before they finish.
    // The separate move to the centre takes 0.9 s and is done before winStep at 0.95 s, which
    // places its label by the box's position.
    scoreBox->runAction(
        Sequence::create(ScaleTo::create(kWinStepDelay, 1.1f), TZFuncHelper::create([this] { winStep(); }),
                         ScaleTo::create(0.5f, 0.95f), ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.5f, 0.95f),
                         ScaleTo::create(0.5f, 1.05f), TZFuncHelper::create([this] { endGame(); }), nullptr));
    scoreBox->runAction(MoveTo::create(0.9f, Vec2(bg.width * 0.5f, bg.height * 0.5f)));
    // Keeps update from calling timeUp again on the next frame, which would start a second closing
    // sequence and a second payout.
    gameOver = true;
    timeLeft = 0.f;
    if (clockLabel) clockLabel->setString("0");
    // Nothing scores after the clock: the score the end hands back, raised to the minimum, is owed from here.
    oweScore(static_cast<double>(std::max(score, kMinWin)));
}

void KronosFireBonus::winStep() {
    playEffect("kronos_bonus_win.mp3");
    if (score >= kMinWin) return;
    char text[32];
    std::snprintf(text, sizeof text, "EXTRA, +%d", kMinWin - score);
    // The score is raised at once, but its label follows only when the extra line has faded in and
    // waited, 1.2 s later. A score of 240 shows "EXTRA, +60" and then 300. endGame comes 2 s after
    // this step, so it hands over the raised score whatever the label has reached.
    score = kMinWin;
    LabelBMFont* extra = makeLabel(text, false);
    if (!extra) {
        setScore(score);
        return;
    }
    extra->setPosition(scoreBox->getPosition() - Vec2(0.f, 0.95f * scoreBox->getContentSize().height));
    extra->setOpacity(0);
    background->addChild(extra, 3);
    extra->runAction(Sequence::create(FadeIn::create(0.6f), DelayTime::create(0.6f),
                                      TZFuncHelper::create([this] { setScore(score); }), RemoveSelf::create(true),
                                      nullptr));
}

void KronosFireBonus::endGame() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->pauseBackgroundMusic();
    stopFlame();
    // The responder usually removes this game while it takes the win.
    RefPtr<KronosFireBonus> keep(this);
    // winStep has run by now, so the score handed over is at least kMinWin and equals the amount
    // timeUp announced as owed.
    onClose(static_cast<double>(score));
}
