/*
 * Runs the gem mining game from its instructions popup to the final score. init() builds the ship,
 * cannons and labels with touches off; removeIntro() then starts the timers, touches and belts. A
 * tap fires one of two beams, a per-frame monitor compares its tip with the items, and a hit
 * replaces the actions of beam and item with a shared pull back to the ship. removeGem() ends an
 * item's life and pays for it if it was caught. When the clock runs out, stopGame() freezes
 * everything and onTimeEnds() hands over the score after a delay.
 */
#include "bonus/action/GemMinerLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "bonus/action/BeamSprite.h"
#include "bonus/action/Gem.h"
#include "bonus/action/GemMinerIntroLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A beam's tag tells which set of state belongs to it: its out flag, its pointer and its monitor.
constexpr const char* kNormalTag = "normal";
constexpr const char* kExtraTag = "extra";
constexpr const char* kLabelFont = "Arial";
constexpr float kLabelSize = 40.f;
constexpr double kDegreesPerRadian = 57.29577951308232;
// How long a caught item takes to snap onto the beam's tip.
constexpr float kSnapTime = 0.2f;

// The draw r = random % 100 at or above which each kind comes, checked from the first entry on.
struct KindDraw {
    int lowestDraw;
    int kind;
};
// The entries must run from the highest draw down, since the first match wins. Out of 100 draws
// they give 45 small asteroids, 30 medium gems, 11 big asteroids, 5 big gems, 5 small gems, 2
// potions and 2 clocks. The saucer has no entry: tryCreateFlyingSaucer() launches it.
constexpr KindDraw kKindDraws[] = {
    {55, Gem::kSmallAsteroid}, {25, Gem::kMediumGem},     {14, Gem::kBigAsteroid}, {9, Gem::kBigGem},
    {4, Gem::kSmallGem},       {2, Gem::kStrengthPotion}, {0, Gem::kTimeFreeze},
};

std::string format(const char* pattern, int value) {
    // The longest text made here is "00:" with an int of up to 11 characters, which fits with its
    // end mark; snprintf would cut anything longer.
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

float length(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

GemMinerLayer* GemMinerLayer::create() {
    auto* game = new (std::nothrow) GemMinerLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Scene* GemMinerLayer::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (GemMinerLayer* game = GemMinerLayer::create()) scene->addChild(game);
    }
    return scene;
}

int GemMinerLayer::returnGemType(const std::string& name) {
    const auto& kinds = Gem::kindTable();
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        // The saucer's null name is skipped, as comparing a string with null is undefined. A name
        // that matches no row falls through to the small gem.
        if (kinds[kind].name && name == kinds[kind].name) return static_cast<int>(kind);
    }
    return Gem::kSmallGem;
}

int GemMinerLayer::gemTypeForDraw(int r) {
    for (const KindDraw& draw : kKindDraws) {
        // A draw of 30 fails the 55 of the first entry and passes the 25 of the second, so it
        // gives a medium gem.
        if (r >= draw.lowestDraw) return draw.kind;
    }
    return Gem::kTimeFreeze;
}

std::vector<std::string> GemMinerLayer::pictures() {
    std::vector<std::string> names = GemMinerIntroLayer::pictures();
    for (const char* name : {"Others/SpaceGems/spaceship", "Others/SpaceGems/cannon", "Others/SpaceGems/spacebg",
                             "Others/SpaceGems/lblWinBackgroundGems", "Others/SpaceGems/lblTimeBackgroundGems"})
        names.push_back(Tools::imageNameForName(name));
    return names;
}

bool GemMinerLayer::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    // Touches stay off until removeIntro(), so no beam can be fired before play starts.
    setTouchEnabled(false);
    labelScale = Tools::isHighRes() ? 1.f : 0.5f;
    normalBeamImage = normalLaserImage;
    extraBeamImage = extraLaserImage;
    pullStrength = kStartPullStrength;
    score = 0;
    timeLeft = kStartTimeLeft;
    freezeTicks = 0;
    normalBeamOut = extraBeamOut = saucerLaunched = false;
    potionsActive = 0;
    winSize = Director::getInstance()->getWinSize();
    // The scale is 1 on a screen 768 high and 2 on one 1536 high. Beam and pull speeds are
    // multiplied by it, so a move over the same share of the height takes the same time.
    heightScale = winSize.height / 768.f;
    // The items ride in, the beams shoot out and the wheels turn in play: their pictures are decoded ahead.
    std::vector<std::string> later = Gem::pictures();
    for (const std::string* name : {&normalLaserImage, &extraLaserImage, &strengthLaserImage})
        later.push_back(Tools::imageNameForName(*name));
    for (const char* name : {"Others/SpaceGems/cogwheel", "Others/SpaceGems/Conveyer-belts"})
        later.push_back(Tools::imageNameForName(name));
    m_picturesAhead.decode(later);

    spaceship = sprite("Others/SpaceGems/spaceship");
    const Size shipSize = spaceship->getContentSize();
    spaceship->setPosition(Vec2(Tools::getCenterOfScreen().x, winSize.height - 0.4f * shipSize.height));
    extraCannon = sprite("Others/SpaceGems/cannon");
    cannon = sprite("Others/SpaceGems/cannon");
    for (Sprite* gun : {extraCannon, cannon}) {
        // An anchor of 1.6 puts the turning point 0.6 of the gun's height above its top edge, so
        // the gun swings like a pendulum. With the ship's lower edge at 600 and a gun 100 high,
        // the pivot is at 700 and the upright gun covers 540 to 640.
        gun->setAnchorPoint(Vec2(0.5f, 1.6f));
        gun->setPosition(Vec2(spaceship->getPositionX(),
                              spaceship->getPositionY() - 0.5f * shipSize.height + gun->getContentSize().height));
        if (Texture2D* texture = gun->getTexture()) texture->setAntiAliasTexParameters();
    }
    // The ship is drawn over both cannons.
    addChild(extraCannon, 6);
    addChild(cannon, 6);
    addChild(spaceship, 6);
    initImages();
    // This comes last because a missing popup makes startGame() begin play at once, and play needs
    // the cannons and labels made above.
    startGame();
    return true;
}

GemMinerLayer::~GemMinerLayer() {
    // Gives back the reference taken when the item was put in the list, for items that never got
    // as far as removeGem().
    for (Gem* gem : items) gem->release();
    items.clear();
    removeSceneCache();
    setTouchEnabled(false);
}

Sprite* GemMinerLayer::sprite(const std::string& baseName) {
    return BonusArt::spriteOrEmpty(Tools::imageNameForName(baseName), "GemMinerLayer::sprite", baseName);
}

void GemMinerLayer::initImages() {
    background = sprite("Others/SpaceGems/spacebg");
    background->setPosition(Tools::getCenterOfScreen());
    addChild(background, 0);

    scorePlate = sprite("Others/SpaceGems/lblWinBackgroundGems");
    const Size scoreSize = scorePlate->getContentSize();
    scorePlate->setPosition(Vec2(scoreSize.width / 2, winSize.height - scoreSize.height / 2));
    addChild(scorePlate, 5);
    scoreLabel = LabelTTF::create(format("%d", score), kLabelFont, kLabelSize);
    if (scoreLabel) {
        scoreLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        scoreLabel->setPosition(
            Vec2(scorePlate->getPositionX() + scoreSize.width / 6, scorePlate->getPositionY() - 2.f));
        addChild(scoreLabel, 5);
    }

    timePlate = sprite("Others/SpaceGems/lblTimeBackgroundGems");
    const Size timeSize = timePlate->getContentSize();
    timePlate->setPosition(Vec2(winSize.width - timeSize.width / 2, winSize.height - timeSize.height / 2));
    addChild(timePlate, 5);
    // The clock counts two steps to one displayed second, hence the halving.
    timeLabel = LabelTTF::create(format("00:%d", timeLeft / 2), kLabelFont, kLabelSize);
    if (timeLabel) {
        timeLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        timeLabel->setPosition(Vec2(timePlate->getPositionX() + timeSize.width / 6, timePlate->getPositionY() - 2.f));
        addChild(timeLabel, 5);
    }
}

void GemMinerLayer::startGame() {
    intro = GemMinerIntroLayer::create();
    if (intro) {
        addChild(intro, 20);
    } else {
        // Without its popup the game cannot wait for Go: it starts at once.
        SmartLogger::log("GemMinerLayer::startGame - no instructions popup; starting");
        removeIntro();
    }
}

void GemMinerLayer::removeIntro() {
    // A second call during play would add another set of belts and wheels.
    if (playing) return;
    if (intro) {
        intro->removeFromParentAndCleanup(true);
        // The field holds no reference, so it is cleared once the popup has left the screen and
        // may be gone.
        intro = nullptr;
    }
    playing = true;
    getSharedSoundHelper()->playGemsBkSound();
    setTouchEnabled(true);
    schedule(schedule_selector(GemMinerLayer::gemGenerator), kSpawnInterval);
    schedule(schedule_selector(GemMinerLayer::timeCount), kClockInterval);
    initConveyers();
}

Sprite* GemMinerLayer::addWheelWithDir(bool anticlockwise) {
    Sprite* wheel = sprite("Others/SpaceGems/cogwheel");
    // A positive angle turns clockwise, so the wheel makes one full turn a second in the chosen
    // direction.
    wheel->runAction(RepeatForever::create(RotateBy::create(1.f, anticlockwise ? -360.f : 360.f)));
    addChild(wheel, 0);
    return wheel;
}

void GemMinerLayer::initConveyers() {
    const float W = winSize.width;
    const float H = winSize.height;
    belt = sprite("Others/SpaceGems/Conveyer-belts");
    mirroredBelt = sprite("Others/SpaceGems/Conveyer-belts");
    for (Sprite* run : {belt, mirroredBelt}) {
        run->setPosition(Vec2(W / 2, H / 4));
        addChild(run, 0);
    }
    // A negative x scale flips the picture about its centre, so both belts cover the same area.
    mirroredBelt->setScaleX(-mirroredBelt->getScaleX());

    const Size beltSize = belt->getContentSize();
    // The wheels are laid out for a width of 960 and d is half of what the window has beyond that:
    // 88 for a width of 1136, and negative for a narrower window.
    const float d = (W - 960.f) / 2;
    const float topY = belt->getPositionY() + beltSize.height / 2;
    const float bottomY = belt->getPositionY() - beltSize.height / 2;
    // The mirrored belt has the same three groups with its top and bottom runs exchanged.
    for (bool mirrored : {false, true}) {
        // One wheel is made ahead because the places depend on its size. It then takes the first
        // place, so a pass makes 12 wheels for 12 places.
        Sprite* first = addWheelWithDir(mirrored);
        const float w = first->getContentSize().width;
        const float h = first->getContentSize().height;
        const float upperY = mirrored ? bottomY + h / 2 : topY - h / 2;
        const float lowerY = mirrored ? topY - h / 2 : bottomY + h / 2;
        const float slope = mirrored ? 1.f : -1.f;
        std::vector<Vec2> places;
        for (int i : {0, 4, 8, 12}) places.emplace_back(d + w * i, upperY);
        for (int i : {0, 3, 6, 9}) {
            // The factors 0.66067475 and 0.7506723 are the x and y parts of a direction of length
            // 1, about 49 degrees steep. For a wheel 50 wide, i = 3 is 162 along the slope: 107 to
            // the right and 122 down, or up on the mirrored belt.
            places.emplace_back(d + beltSize.width / 2.87f * 0.682f + 1.08f * i * w * 0.66067475f,
                                upperY + slope * 1.08f * i * w * 0.7506723f);
        }
        // This group is counted back from the right edge, on the run that the sloping wheels lead
        // to.
        for (int i : {0, 4, 8, 12}) places.emplace_back(W - d - w * i, lowerY);
        for (size_t i = 0; i < places.size(); ++i) (i == 0 ? first : addWheelWithDir(mirrored))->setPosition(places[i]);
    }
}

void GemMinerLayer::gemGenerator(float) {
    createRandomGemWithDir(true);
    createRandomGemWithDir(false);
    tryCreateFlyingSaucer();
}

int GemMinerLayer::returnRandomGemType() {
    return gemTypeForDraw(static_cast<int>(RandomSource::nextModulo(100)));
}

void GemMinerLayer::createRandomGemWithDir(bool fromRight) {
    Gem* gem = Gem::create(returnRandomGemType());
    if (!gem) return;
    // The item's node never gets a parent, so this reference is what keeps it alive past the
    // autorelease. removeGem() or the destructor releases it.
    gem->retain();
    items.push_back(gem);
    Sprite* picture = gem->getSprite();
    const float beltWidth = belt ? belt->getContentSize().width : winSize.width;
    const float centreX = Tools::getCenterOfScreen().x;
    // The item starts centred on the belt's outer edge, with its lower edge at winSize.height /
    // 2.4: 320 on a screen 768 high.
    picture->setPosition(Vec2(fromRight ? centreX + beltWidth / 2 : centreX - beltWidth / 2,
                              winSize.height / 2.4f + picture->getContentSize().height / 2));
    addChild(picture, 20);
    runItemPath(gem, fromRight);
}

// The item rides along the top, drops down the slope and leaves along the bottom, 4.8 seconds in
// all. With belt and window 960 wide it travels 432 + 134 + 533 = 1099, so it starts at one side
// and ends about 139 past the other. A catch stops this path together with the removal at its end.
void GemMinerLayer::runItemPath(Gem* gem, bool fromRight) {
    const float s = fromRight ? -1.f : 1.f;
    const float beltWidth = belt ? belt->getContentSize().width : winSize.width;
    Sprite* picture = gem->getSprite();
    picture->runAction(Sequence::create(MoveBy::create(2.f, Vec2(s * beltWidth * 0.45f, 0.f)),
                                        MoveBy::create(0.8f, Vec2(s * beltWidth * 0.14f, -winSize.height / 3.4f)),
                                        MoveBy::create(2.f, Vec2(s * winSize.width / 1.8f, 0.f)),
                                        TZFuncHelper::create([this, gem](Node* sender) { removeGem(sender, gem); }),
                                        nullptr));
}

void GemMinerLayer::tryCreateFlyingSaucer() {
    // The random number is drawn before the other tests, so a call uses up one draw even when no
    // saucer can come. Moving it behind them would shift the numbers that later items get.
    const bool chance = RandomSource::nextModulo(kSaucerChance) == 0;
    if (!chance || timeLeft < kSaucerLowestTimeLeft || saucerLaunched) return;
    // Set before the item is made, so a failed creation also uses up the game's one saucer.
    saucerLaunched = true;
    Gem* saucer = Gem::create(Gem::kFlyingSaucer);
    if (!saucer) return;
    saucer->retain();
    items.push_back(saucer);
    Sprite* picture = saucer->getSprite();
    const float beltWidth = belt ? belt->getContentSize().width : winSize.width;
    const Size size = picture->getContentSize();
    picture->setPosition(Vec2(Tools::getCenterOfScreen().x + beltWidth / 2, size.height));
    addChild(picture, 20);
    // The trails get this same move and duration below, which keeps them level with the saucer.
    const Vec2 flight(-beltWidth, 0.f);
    picture->runAction(
        Sequence::create(MoveBy::create(10.f, flight),
                         TZFuncHelper::create([this, saucer](Node* sender) { removeGem(sender, saucer); }), nullptr));

    const Vec2 at = picture->getPosition();
    ParticleSystemQuad** slots[] = {&trailEmitter, &trailEmitter2};
    const float side[] = {1.f, -1.f};
    for (int i = 0; i < 2; ++i) {
        ParticleSystemQuad* emitter = Tools::emitterForName("jetTrailEffect");
        if (!emitter) {
            SmartLogger::log("GemMinerLayer::tryCreateFlyingSaucer - missing jetTrailEffect");
            continue;
        }
        // The saucer flies left, so its trails sit to the right of its centre, one above and one
        // below it.
        emitter->setPosition(Vec2(at.x + size.width / 2.5f, at.y + side[i] * size.height / 2.5f));
        addChild(emitter, 0);
        *slots[i] = emitter;
        emitter->runAction(Sequence::create(
            MoveBy::create(10.f, flight),
            TZFuncHelper::create([this, emitter](Node* sender) { removeEmitter(sender, emitter); }), nullptr));
    }
}

void GemMinerLayer::registerWithTouchDispatcher() {
    // One ahead of the popups' priority: the game's taps come before its own blocker.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority - 1, true);
}

void GemMinerLayer::ccTouchEnded(Touch* touch, Event*) {
    shootAt(convertTouchToNodeSpace(touch));
}

// The first tap fires the normal beam, a tap while that is out fires the extra one, and a tap with
// both out does nothing. A missing picture returns before any state changes, so the next tap can
// try again.
void GemMinerLayer::shootAt(const Vec2& target) {
    if (!playing || isClosed()) return;
    if (!normalBeamOut) {
        BeamSprite* beam = BeamSprite::create(Tools::imageNameForName(normalBeamImage));
        if (!beam) {
            SmartLogger::log("GemMinerLayer::shootAt - missing beam picture %s", normalBeamImage.c_str());
            return;
        }
        beam->setBeamTag(kNormalTag);
        normalBeam = beam;
        // Flag, pointer and monitor are set before fireBeam(), because that call takes them back
        // when the tap is out of range.
        normalBeamOut = true;
        schedule(schedule_selector(GemMinerLayer::monitorNormalBeam));
        fireBeam(beam, target, cannon);
    } else if (!extraBeamOut) {
        BeamSprite* beam = BeamSprite::create(Tools::imageNameForName(extraBeamImage));
        if (!beam) {
            SmartLogger::log("GemMinerLayer::shootAt - missing beam picture %s", extraBeamImage.c_str());
            return;
        }
        beam->setBeamTag(kExtraTag);
        extraBeam = beam;
        extraBeamOut = true;
        schedule(schedule_selector(GemMinerLayer::monitorExtraBeam));
        fireBeam(beam, target, extraCannon);
    }
}

void GemMinerLayer::fireBeam(BeamSprite* beam, const Vec2& target, Sprite* gun) {
    // Read first, as the beam may be freed by its removal further down.
    const bool normal = beam->getBeamTag() == kNormalTag;
    addChild(beam, 5);
    const Vec2 pivot = gun->getPosition();
    beam->setMaskRect(Rect(0.f, 0.f, winSize.width, pivot.y));
    // With the anchor at the middle of the lower edge, the beam's position is its tip, which
    // handleCollisionsForBeam() relies on.
    beam->setAnchorPoint(Vec2(0.5f, 0.f));

    // 0 is straight down, positive towards the left.
    const float a = static_cast<float>(std::atan2(pivot.x - target.x, pivot.y - target.y) * kDegreesPerRadian);
    // A tap too far to the side costs nothing: the beam and its state are undone before any sound
    // is played or the cannon turns.
    if (a > kMaxBeamAngle || a < -kMaxBeamAngle) {
        beam->removeFromParentAndCleanup(true);
        if (normal) {
            normalBeamOut = false;
            normalBeam = nullptr;
            unschedule(schedule_selector(GemMinerLayer::monitorNormalBeam));
        } else {
            extraBeamOut = false;
            extraBeam = nullptr;
            unschedule(schedule_selector(GemMinerLayer::monitorExtraBeam));
        }
        return;
    }

    getSharedSoundHelper()->playEffect("Sound/BonusSpaceGems/beam-shoot.mp3");
    gun->setRotation(a);
    beam->setRotation(a);
    const double radians = a / kDegreesPerRadian;
    const float sinA = static_cast<float>(std::sin(radians));
    const float cosA = static_cast<float>(std::cos(radians));
    const float k = gun->getContentSize().height / 2;
    // R is the distance from the top middle of the screen to a bottom corner, about 906 for 960 by
    // 768. The beam therefore reaches the screen's edge at any allowed angle.
    const float R = std::sqrt(winSize.height * winSize.height + (winSize.width / 2) * (winSize.width / 2));
    // The beam starts half a gun height behind the pivot, on the line through the target, and that
    // start is also where a catch is pulled to.
    const Vec2 start(pivot.x + k * sinA, pivot.y + k * cosA);
    const Vec2 far(pivot.x - R * sinA, pivot.y - R * cosA);
    beam->setPosition(start);
    beam->setOrigin(start);

    const float T = timeFromSource(start, far, kBeamSpeed);
    // The beam can catch on its way out only: the monitor is stopped at the far point, and the way
    // back takes just as long. A hit replaces the whole sequence.
    beam->runAction(
        Sequence::create(MoveBy::create(T, far - start),
                         TZFuncHelper::create([this, beam](Node* sender) { stopMonitoringBeam(sender, beam); }),
                         MoveBy::create(T, start - far),
                         TZFuncHelper::create([this, beam](Node* sender) { removeBeam(sender, beam); }), nullptr));
}

float GemMinerLayer::timeFromSource(const Vec2& from, const Vec2& to, float speed) const {
    // A length of 1000 at speed 50 and scale 1 takes 1000 / 10 / 50 = 2 seconds, and half of that
    // at scale 2.
    return length(to - from) / 10.f / (speed * heightScale);
}

float GemMinerLayer::pullSpeedForWeight(float weight) const {
    // The lower bound of 1 keeps a heavy item moving and the pull time's divisor above zero. A
    // strength of 60 and a weight of 40 give 20, so a pull over 400 takes 2 seconds at scale 1.
    return std::clamp(pullStrength - weight, 1.f, 150.f);
}

void GemMinerLayer::monitorNormalBeam(float) {
    handleCollisionsForBeam(normalBeam);
}

void GemMinerLayer::monitorExtraBeam(float) {
    handleCollisionsForBeam(extraBeam);
}

void GemMinerLayer::handleCollisionsForBeam(BeamSprite* beam) {
    if (!beam || beam->isHit()) return;
    const Vec2 tip = beam->getPosition();
    for (Gem* gem : items) {
        // An item already on the other beam is passed over, so it cannot be pulled or paid for
        // twice.
        if (gem->isCaught()) continue;
        Sprite* picture = gem->getSprite();
        const Size size = picture->getContentSize();
        // The picture's position is its centre, so half the size is taken off to get the lower
        // left corner. Where items overlap, the one earliest in the list is caught.
        const Rect area(picture->getPositionX() - size.width / 2, picture->getPositionY() - size.height / 2, size.width,
                        size.height);
        if (!area.containsPoint(tip)) continue;

        beam->setHit(true);
        if (beam->getBeamTag() == kNormalTag) {
            unschedule(schedule_selector(GemMinerLayer::monitorNormalBeam));
        } else {
            unschedule(schedule_selector(GemMinerLayer::monitorExtraBeam));
        }
        beam->stopAllActions();
        // This also drops the removal at the end of the item's ride, which would otherwise take it
        // away during the pull.
        picture->stopAllActions();
        if (gem->getType() == Gem::kFlyingSaucer) {
            for (ParticleSystemQuad** trail : {&trailEmitter, &trailEmitter2}) {
                if (!*trail) continue;
                (*trail)->stopAllActions();
                (*trail)->setAutoRemoveOnFinish(true);
                (*trail)->stopSystem();
                // It removes itself once its particles are gone.
                *trail = nullptr;
            }
        }
        gem->setCaught(true);
        const float speed = pullSpeedForWeight(gem->getWeight());
        // Item and beam share this vector and the time P. The beam waits while the item snaps to
        // its tip, and from then on the two move as one.
        const Vec2 back = beam->getOrigin() - tip;
        const float P = length(back) / 10.f / (speed * heightScale);
        picture->runAction(Sequence::create(MoveTo::create(kSnapTime, tip), MoveBy::create(P, back),
                                            TZFuncHelper::create([this, gem](Node* sender) { removeGem(sender, gem); }),
                                            nullptr));
        beam->runAction(Sequence::create(DelayTime::create(kSnapTime), MoveBy::create(P, back),
                                         TZFuncHelper::create([this, beam](Node* sender) { removeBeam(sender, beam); }),
                                         nullptr));
        // A beam takes one item, so the search ends here.
        return;
    }
}

void GemMinerLayer::stopMonitoringBeam(Node*, BeamSprite* beam) {
    // For a beam with a catch the monitor was already stopped at the hit.
    if (beam->isHit()) return;
    if (beam->getBeamTag() == kNormalTag) {
        unschedule(schedule_selector(GemMinerLayer::monitorNormalBeam));
    } else {
        unschedule(schedule_selector(GemMinerLayer::monitorExtraBeam));
    }
}

// Clearing the flag is what lets the next tap fire this beam again. The monitor needs no stopping
// here, as the far point or the hit has done it.
void GemMinerLayer::removeBeam(Node*, BeamSprite* beam) {
    const bool normal = beam->getBeamTag() == kNormalTag;
    beam->removeFromParentAndCleanup(true);
    if (normal) {
        normalBeamOut = false;
        normalBeam = nullptr;
    } else {
        extraBeamOut = false;
        extraBeam = nullptr;
    }
}

void GemMinerLayer::removeGem(Node*, Gem* gem) {
    auto found = std::find(items.begin(), items.end(), gem);
    // The search compares pointers only, so an item no longer in the list is left alone without
    // being read.
    if (found == items.end()) return;
    // The payment comes before the removal because the points label is placed where the picture
    // is.
    if (gem->isCaught()) processGemCollect(gem);
    gem->getSprite()->removeFromParentAndCleanup(true);
    items.erase(found);
    // Released last, since this may free the item.
    gem->release();
}

void GemMinerLayer::processGemCollect(Gem* gem) {
    const Gem::Kind& kind = Gem::kindTable()[static_cast<size_t>(gem->getType())];
    if (kind.collectSound) getSharedSoundHelper()->playEffect(kind.collectSound);
    addScore(gem->getValue());
    // Potion and clock are worth 0 points, so they show no "+0" and act through
    // performSpecialAbility() alone.
    if (gem->getValue() > 0) {
        LabelBMFont* plus =
            LabelBMFont::create(format("+%d", gem->getValue()), Tools::fontNameForName("win label plus digits only"));
        if (plus) {
            plus->setScale(labelScale);
            plus->setPosition(gem->getSprite()->getPosition());
            addChild(plus, 9);
            plus->runAction(Sequence::create(
                Spawn::create(MoveBy::create(2.f, Vec2(0.f, -200.f)), FadeTo::create(2.f, 0), nullptr),
                TZFuncHelper::create([this, plus](Node* sender) { removeNode(sender, plus); }), nullptr));
        }
    }
    performSpecialAbility(gem);
}

void GemMinerLayer::addScore(int points) {
    score += points;
    updateScoreLabel();
}

void GemMinerLayer::updateScoreLabel() {
    if (scoreLabel) scoreLabel->setString(format("%d", score));
}

void GemMinerLayer::performSpecialAbility(Gem* gem) {
    SoundHelper* sound = getSharedSoundHelper();
    if (gem->getType() == Gem::kTimeFreeze) {
        // The running tick-tock is stopped first, because the next line but one overwrites its
        // handle and it could not be stopped afterwards.
        if (freezeTicks > 0) sound->stopEffect(tickTockEffect);
        // The count is set and not added to, so a second clock restarts the freeze instead of
        // lengthening it by a full one.
        freezeTicks = kFreezeTicks;
        tickTockEffect = sound->playEffect("Sound/BonusBubbles/tick_tock.mp3");
        // The music stays off for the rest of the game.
        sound->stopBackgroundMusic();
    } else if (gem->getType() == Gem::kStrengthPotion) {
        // Potions add up. Each has its own timer that takes its share off again, and a pull
        // already under way keeps the speed it was given.
        pullStrength += kPotionStrength;
        ++potionsActive;
        normalBeamImage = strengthLaserImage;
        extraBeamImage = strengthLaserImage;
        // An action of the screen: the end's freeze stops it with the rest.
        runAction(Sequence::create(DelayTime::create(kPotionSeconds),
                                   TZFuncHelper::create([this] { resetPullStrength(); }), nullptr));
    }
}

void GemMinerLayer::resetPullStrength() {
    pullStrength -= kPotionStrength;
    --potionsActive;
    // The plain beam pictures return when the last potion ends: with two active, the first to run
    // out lowers the strength but leaves the pictures.
    if (potionsActive <= 0) {
        potionsActive = 0;
        normalBeamImage = normalLaserImage;
        extraBeamImage = extraLaserImage;
    }
}

void GemMinerLayer::timeCount(float) {
    if (freezeTicks > 0) {
        // A frozen step uses up the freeze instead of game time.
        --freezeTicks;
    } else {
        --timeLeft;
    }
    // Zero still counts as play: from 1 left, the first step shows 0 and the second ends the game.
    if (timeLeft < 0) {
        stopGame();
        return;
    }
    updateTimeLabel();
}

void GemMinerLayer::updateTimeLabel() {
    // Below 20 the halved value has one digit and needs the extra zero: 20 shows 00:10 and 19
    // shows 00:09.
    if (timeLabel) timeLabel->setString(format(timeLeft > 19 ? "00:%d" : "00:0%d", timeLeft / 2));
}

void GemMinerLayer::stopGame() {
    unschedule(schedule_selector(GemMinerLayer::timeCount));
    setTouchEnabled(false);
    playing = false;
    getSharedSoundHelper()->stopGemsBkSound();
    stopAllActions();
    // This must come before onTimeEnds() is scheduled below, or that call would be cancelled too.
    // The monitors, the item timer and the clock all stop here.
    unscheduleAllSelectors();
    // Items, beams, wheels and labels freeze where they are: a catch under way is never collected.
    for (Node* child : getChildren()) child->stopAllActions();
    // Nothing scores after the freeze: the score the end hands back is owed from here.
    oweScore(std::max(score, kMinScore));
    scheduleOnce(schedule_selector(GemMinerLayer::onTimeEnds), kEndDelay);
}

void GemMinerLayer::onTimeEnds(float) {
    unschedule(schedule_selector(GemMinerLayer::onTimeEnds));
    unscheduleUpdate();
    // The same floor as for the owed score, so the amount handed over agrees with it.
    score = std::max(score, kMinScore);
    SmartLogger::log("GemMinerLayer::onTimeEnds - score %d", score);
    // The responder removes (and may free) this game while it takes the score.
    RefPtr<GemMinerLayer> keep(this);
    onClose(score);
}

void GemMinerLayer::removeNode(Node*, Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void GemMinerLayer::removeEmitter(Node*, ParticleSystemQuad* emitter) {
    if (!emitter) return;
    // The field is cleared so that a later catch of the saucer does not touch an emitter that may
    // already have removed itself.
    if (emitter == trailEmitter) trailEmitter = nullptr;
    if (emitter == trailEmitter2) trailEmitter2 = nullptr;
    // Stopping ends the supply of new particles; those in the air fade out before the emitter
    // leaves the screen.
    emitter->setAutoRemoveOnFinish(true);
    emitter->stopSystem();
}

// Covers the sprites held in fields for the whole game. Items go through their own list, and the
// belts are still null here if play never started.
void GemMinerLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (Sprite** picture :
         {&background, &scorePlate, &timePlate, &spaceship, &cannon, &extraCannon, &belt, &mirroredBelt}) {
        resources->removeSprite(*picture);
        *picture = nullptr;
    }
}
