/*
 * Builds one racing snail and runs its crawl and its power-ups as actions. Creation picks the
 * picture, registers the animation frames in the shared cache and draws the speed factor. The race
 * calls crawlForward on its ticks and activateBoost when a power-up strikes. The flag boostActive
 * ties the two together: activateBoost sets it, crawlForward does nothing while it is set, and the
 * last step of each power-up's sequence clears it through disableBoost. Overlays are children of
 * the snail and are taken off before that last step.
 */
#include "bonus/arcade/Snail.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/arcade/SnailRace.h"
#include "data/SmartLogger.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

const Size Snail::kStandInSize(120.f, 64.f);

namespace {

// The format must hold exactly one integer conversion; a result longer than 95 characters is cut
// off.
std::string formatted(const char* format, int number) {
    char name[96];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// Frame 1 of the blue snail, for example, is "1_bluesnail".
std::string snailFrameName(int number, SNAIL_COLOR color) {
    char name[64];
    std::snprintf(name, sizeof name, "%d_%ssnail", number, Snail::getColorString(color).c_str());
    return name;
}

// A frame of the cache under its own name, from the machine's picture; nothing when the package lacks it.
void registerFrame(const std::string& name) {
    // The power-up frames have no colour in their names, so the first snail registers them and
    // later snails find them here and return.
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    if (cache->findSpriteFrame(name)) return;
    const std::string path = SnailRace::imagePath(name);
    if (!FileUtils::getInstance()->isFileExist(path)) {
        SmartLogger::log("Snail::preloadAnimations - missing picture %s", path.c_str());
        return;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) return;
    const Size size = texture->getContentSize();
    if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height)))
        cache->addSpriteFrame(frame, name);
}

// The frames a snail of the colour registers: its crawl's, then its power-ups' overlays.
std::vector<std::string> frameNames(SNAIL_COLOR color) {
    // Eleven names in all: three crawl frames of the colour, then two frames for each of the four
    // effects.
    std::vector<std::string> names;
    for (int i = 1; i <= 3; ++i) names.push_back(snailFrameName(i, color));
    for (const char* format : {"Snail_black_%d_snailrace", "Lightning_%d_snailrace", "Snail_Electricity_%d_snailrace",
                               "Smoke_%d_snailrace"}) {
        for (int i = 1; i <= 2; ++i) names.push_back(formatted(format, i));
    }
    return names;
}

}  // namespace

Snail* Snail::createWithColor(SNAIL_COLOR color) {
    auto* snail = new (std::nothrow) Snail();
    if (snail && snail->initWithColor(color)) {
        snail->autorelease();
        return snail;
    }
    delete snail;
    return nullptr;
}

bool Snail::initWithColor(SNAIL_COLOR value) {
    const std::string path = SnailRace::imagePath(snailFrameName(1, value));
    // If the picture is missing or fails to load, a plain sprite takes its place. It still needs a
    // size, because lanes, box pick-up and the finish test are all computed from the snail's
    // content size.
    if (!FileUtils::getInstance()->isFileExist(path) || !initWithFile(path)) {
        SmartLogger::log("Snail::initWithColor - missing picture %s", path.c_str());
        if (!Sprite::init()) return false;
        setContentSize(kStandInSize);
    }
    // The colour first: the frames registered are this snail's own.
    color = value;
    preloadAnimations();
    boostActive = false;
    // The lowest random bit decides: an odd draw gives 2, an even one 1. The factor then holds for
    // the snail's whole race.
    speedFactor = (RandomSource::next() & 1u) ? 2 : 1;
    return true;
}

std::string Snail::getColorString(SNAIL_COLOR value) {
    switch (value) {
        case SNAIL_COLOR_BLUE:
            return "blue";
        case SNAIL_COLOR_RED:
            return "red";
        case SNAIL_COLOR_YELLOW:
            return "yellow";
        case SNAIL_COLOR_GREEN:
            return "green";
        default:
            return "gray";
    }
}

void Snail::preloadAnimations() {
    for (const std::string& name : frameNames(color)) registerFrame(name);
}

// Built from the same name list as the registration, so what is loaded ahead matches what the
// frames need. The list also covers the snail's own picture, which is its first crawl frame.
std::vector<std::string> Snail::pictures(SNAIL_COLOR color) {
    std::vector<std::string> paths;
    for (const std::string& name : frameNames(color)) paths.push_back(SnailRace::imagePath(name));
    return paths;
}

// ---- the crawl -----------------------------------------------------------------------------------------------

void Snail::crawlForward() {
    if (boostActive) return;
    // A draw of 0 to 12 plus 4 gives steps of 4 to 16 points, or 8 to 32 for a snail with factor
    // 2.
    const float step = static_cast<float>((RandomSource::nextModulo(kCrawlStepRange) + kCrawlStepMin) * speedFactor);
    Action* move = MoveBy::create(kCrawlTime, Vec2(step, 0.f));
    move->setTag(kCrawlActionTag);
    runAction(move);
    // The slight stretch runs beside the move and has no tag, so stopping the crawl by its tag
    // leaves it running. It ends at scale 1 by itself, and the snail keeps its size.
    runAction(Sequence::create(ScaleTo::create(kCrawlTime / 2.f, 1.015f, 1.f), ScaleTo::create(kCrawlTime / 2.f, 1.f),
                               nullptr));
}

// ---- power-ups -------------------------------------------------------------------------------------------------

void Snail::activateBoost(SNAIL_BOOST_TYPE type) {
    // Flag and type are set before the behaviour starts, as performBoostBehaviour reads the type
    // from the field.
    boostActive = true;
    boostType = type;
    performBoostBehaviour();
}

void Snail::performBoostBehaviour() {
    // Each case must start a sequence that ends in disableBoost. A new type without one would
    // leave the flag set, and the snail would never crawl again.
    switch (boostType) {
        case SNAIL_BOOST_JETPACK:
            SmartLogger::log("Flying around on a jetpack");
            startJetpackBoostAction();
            break;
        case SNAIL_BOOST_FREEZE:
            SmartLogger::log("Doing nothing, frozen");
            startFrozenBoostAction();
            break;
        case SNAIL_BOOST_HAND:
            SmartLogger::log("Picked up by a hand");
            startHandBoostAction();
            break;
        case SNAIL_BOOST_LIGHTNING:
            SmartLogger::log("Doing nothing, struck by lightning");
            startLightningBoostAction();
            break;
    }
}

void Snail::disableBoost() {
    // Only the flag changes; getBoostType() goes on naming the last power-up.
    boostActive = false;
}

float Snail::boostDistance() const {
    // In a window 1000 wide, a snail 120 wide at x 700 has 1000 - 80 - 700 = 220 points of room
    // and flies 220 instead of 300. At x 950 the room is -30, which becomes 0.
    const float room = Director::getInstance()->getWinSize().width - getContentSize().width / 1.5f - getPositionX();
    // Past the right edge (a snail crawls on after the line) there is no room left: no flight backwards.
    return std::max(0.f, std::min(kBoostDistance, room));
}

Sprite* Snail::addOverlay(const std::string& name, const Vec2& at, int zOrder) {
    Sprite* overlay = SnailRace::picture(name, Size(60.f, 60.f));
    overlay->setPosition(at);
    addChild(overlay, zOrder);
    return overlay;
}

// The jetpack and the hand carry the snail d points forward in three legs, lifted 10 points on the way: the
// overlay at (w / atX, h / atY), the legs d / first, d / middle and d / first long.
struct SnailCarry {
    const char* overlay;
    float atX;
    float atY;
    float first;
    float middle;
    float times[3];
};

// The three legs have to add up to the full distance: for 300 points they are 75, 150 and 75,
// flown in 1 + 2 + 1 = 4 seconds.
constexpr SnailCarry kJetpackCarry{"Jet-pack_snailracemain", 20.f, 2.5f, 4.f, 2.f, {1.f, 2.f, 1.f}};
// Here 300 points split into 50, 200 and 50, over 3 seconds.
constexpr SnailCarry kHandCarry{"hand1_snailracemain", 3.f, 1.5f, 6.f, 1.5f, {0.5f, 2.f, 0.5f}};

void Snail::runCarry(const SnailCarry& carry) {
    const Size size = getContentSize();
    const float d = boostDistance();
    Sprite* overlay = addOverlay(carry.overlay, Vec2(size.width / carry.atX, size.height / carry.atY), 0);
    // A crawl still under way would pull the snail back to its own path.
    stopActionByTag(kCrawlActionTag);
    // The lift of 10 and the drop of 10 cancel out, so the snail lands back on its own lane. The
    // boost is cleared last: until then no crawl can start and disturb the flight.
    runAction(Sequence::create(MoveBy::create(carry.times[0], Vec2(d / carry.first, 10.f)),
                               MoveBy::create(carry.times[1], Vec2(d / carry.middle, 0.f)),
                               MoveBy::create(carry.times[2], Vec2(d / carry.first, -10.f)),
                               CallFuncND::create(this, callfuncND_selector(Snail::removeNode), overlay),
                               TZFuncHelper::create([this] { disableBoost(); }), nullptr));
}

void Snail::startJetpackBoostAction() {
    runCarry(kJetpackCarry);
}

void Snail::startHandBoostAction() {
    runCarry(kHandCarry);
}

void Snail::startFrozenBoostAction() {
    const Size size = getContentSize();
    Sprite* ice = addOverlay("Snails-Frozen_snailracemain", Vec2(size.width / 2.3f, size.height / 2.f), 100);
    runAction(Sequence::create(DelayTime::create(kFreezeTime),
                               CallFuncND::create(this, callfuncND_selector(Snail::removeNode), ice),
                               TZFuncHelper::create([this] { disableBoost(); }), nullptr));
}

ActionInterval* Snail::frameRun(const char* format, const std::vector<int>& numbers, unsigned int loops) {
    std::vector<SpriteFrame*> frames;
    for (int number : numbers) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(formatted(format, number));
        // A single missing frame replaces the whole run with a wait. Two frames played 10 times at
        // 0.1 s wait 2 seconds, so whatever follows in a sequence keeps its moment.
        if (!frame) return DelayTime::create(kFrameDelay * static_cast<float>(numbers.size() * loops));
        frames.push_back(frame);
    }
    return Animate::create(Animation::createWithSpriteFrames(frames, kFrameDelay, loops));
}

// Four overlays run side by side. The bolt flashes for 2 seconds and removes itself; the scorch
// flickers for 2 seconds and then stays. Sparks and smoke each go through four rounds of 1 second
// hidden and 1 second shown, 8 seconds in all. The snail's own sequence clears smoke, scorch and
// boost at the end.
void Snail::startLightningBoostAction() {
    const Size size = getContentSize();
    const SEL_CallFuncND remove = callfuncND_selector(Snail::removeNode);
    const SEL_CallFuncND toggle = callfuncND_selector(Snail::toggleNodeVisibility);

    Sprite* scorch = addOverlay("Snail_black_1_snailrace", Vec2(size.width / 2.3f, size.height / 2.f), 1000);
    // Running 2 before 1 ends the flicker on frame 1, the picture the overlay was made with.
    scorch->runAction(frameRun("Snail_black_%d_snailrace", {2, 1}, 10));

    Sprite* bolt = addOverlay("Lightning_1_snailrace", Vec2(size.width / 2.f, size.height / 2.f), 1000);
    bolt->setPositionY(size.height / 2.f + bolt->getContentSize().height / 2.5f);
    bolt->runAction(Sequence::create(frameRun("Lightning_%d_snailrace", {1, 2}, 10),
                                     CallFuncND::create(this, remove, bolt), nullptr));

    Sprite* sparks = addOverlay("Snail_Electricity_1_snailrace", Vec2(size.width / 2.f, size.height / 2.7f), 1000);
    // Visibility is flipped, not set, so a round needs exactly two toggles: the overlay starts
    // visible, is hidden for the wait and is shown again for its frames. An odd number would
    // reverse the next round.
    sparks->runAction(Sequence::create(
        Repeat::create(Sequence::create(CallFuncND::create(this, toggle, sparks), DelayTime::create(1.f),
                                        CallFuncND::create(this, callfuncND_selector(Snail::playSound), nullptr),
                                        CallFuncND::create(this, toggle, sparks),
                                        frameRun("Snail_Electricity_%d_snailrace", {1, 2}, 5), nullptr),
                       4),
        CallFuncND::create(this, remove, sparks), nullptr));

    Sprite* smoke = addOverlay("Smoke_1_snailrace", Vec2(size.width / 2.5f, size.height / 1.2f), 1000);
    // The snail runs the smoke's timeline: it removes the smoke itself at its end.
    runAction(Sequence::create(
        Repeat::create(Sequence::create(CallFuncND::create(this, toggle, smoke), DelayTime::create(1.f),
                                        CallFuncND::create(this, toggle, smoke), DelayTime::create(1.f), nullptr),
                       4),
        CallFuncND::create(this, remove, smoke), CallFuncND::create(this, remove, scorch),
        TZFuncHelper::create([this] { disableBoost(); }), nullptr));
    // The wait of 1 second matches the hidden half of the round that the snail runs, so the frames
    // play while the smoke is visible. A change to one timeline needs the same change in the
    // other.
    smoke->runAction(Repeat::create(
        Sequence::create(DelayTime::create(1.f), frameRun("Smoke_%d_snailrace", {1, 2}, 5), nullptr), 4));
}

// ---- overlays ---------------------------------------------------------------------------------------------------

void Snail::removeNode(Node*, void* overlay) {
    removeChildStopped(this, static_cast<Node*>(overlay));
}

void Snail::removeChildStopped(Node* parent, Node* child) {
    // The parent test reads the child itself, so the pointer must still refer to a living node.
    // The overlays meet this because the snail holds them as children until they are removed here.
    if (!child || child->getParent() != parent) return;
    child->stopAllActions();
    child->removeFromParentAndCleanup(true);
}

void Snail::toggleNodeVisibility(Node*, void* node) {
    if (auto* target = static_cast<Node*>(node)) target->setVisible(!target->isVisible());
}

void Snail::playSound(Node*, void*) {
    // Plays at the start of each visible spark round, four times for each snail struck.
    playOpenMachineEffect("small_zap_sound_snailrace.mp3");
}
