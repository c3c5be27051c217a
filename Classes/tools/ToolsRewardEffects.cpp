// Currency that flies into the balance, progress bars, twinkles and counting win labels.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Ref.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kCoinLandingSound = "Sound/StageSelect/coin_collect.mp3";
constexpr const char* kGemLaunchSound = "Sound/AllSound/buygems.mp3";
// Coin i waits i times this gap, so ten coins leave within 0.9 s.
constexpr float kCoinLaunchGap = 0.1f;
constexpr float kGemLaunchGap = 0.15f;

std::string fixedCoinImage() {
    return std::string("Others/SelectThemeScreen/") + "collectCoin" + (Tools::isHighRes() ? "-hd.png" : ".png");
}

std::string resolutionImage(const char* name) {
    return std::string(name) + (Tools::isHighRes() ? "-hd.png" : ".png");
}

std::string gemImage() {
    return resolutionImage("Others/GenericUI/generic_ui_gem");
}

std::string blackDiamondImage() {
    return resolutionImage("Others/GenericUI/generic_ui_blackDiamond");
}

// Once a flight of one of the currencies every screen shoots has its coins, its picture is kept decoded for the
// next flight, which may come on any screen at any collect (a picture of the caller's own is left to it).
void keepForTheNextFlight(const std::string& image) {
    // The comparison is on the whole path, so an image given by a caller is kept only if it is
    // spelled exactly as in this list.
    const std::vector<std::string> kept = Tools::flyingCurrencyPictures();
    if (std::find(kept.begin(), kept.end(), image) != kept.end()) TextureCache::getInstance()->preloadImages({image});
}

// One of 1, 1/2, 1/3, 1/4 and 1/5 s with equal chance.
float flightDuration() {
    // A draw of 7 gives 7 % 5 + 1 = 3, so 1/3 s. Each flight draws anew, so a coin may overtake
    // those launched before it.
    return 1.f / static_cast<float>(RandomSource::next() % 5 + 1);
}

// Both control points lie at the height of the end point, 60 and 20 units to its right, so
// wherever the flight starts it arrives level, moving left.
BezierTo* flightTo(const Vec2& end) {
    BezierConfig path;
    path.controlPoint_1 = Vec2(end.x + 60.f, end.y);
    path.controlPoint_2 = Vec2(end.x + 20.f, end.y);
    path.endPosition = end;
    return BezierTo::create(flightDuration(), path);
}

// An invisible sprite at the start point in the parent; nothing (logged) when the image does not load.
Sprite* launchSprite(const std::string& image, const Vec2& start, Node* parent, int zOrder) {
    Sprite* sprite = Sprite::create(image);
    if (!sprite) {
        SmartLogger::log("Tools::shoot - cannot load %s", image.c_str());
        return nullptr;
    }
    sprite->setPosition(start);
    // Hidden until the Show step of its sequence; otherwise all the waiting coins would lie
    // visibly stacked on the start point.
    sprite->setVisible(false);
    parent->addChild(sprite, zOrder);
    return sprite;
}

// What a coin does after it lands, besides the sound and its removal.
using Landing = std::function<void(int index)>;

// Creates all the coins at once and lets the delays in their actions spread them out. A count
// below 1 or a null parent does nothing, and then the landing is not called either.
void flyCoins(const Vec2& start, const Vec2& end, int count, Node* parent, int zOrder, const std::string& image,
              const Landing& landing) {
    if (count < 1 || !parent) return;
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = launchSprite(image, start, parent, zOrder);
        // A coin that cannot be created is skipped while the others still fly; the landing never
        // gets its index.
        if (!sprite) continue;
        // The landing step holds the parent, so the parent outlives a step that still has to run; the
        // step dies with the action when the parent is removed with clean-up.
        RefPtr<Node> keptParent(parent);
        // The sprite is captured as a plain pointer because it owns the running action that owns
        // this step; a counted reference here would close a cycle for as long as the action
        // exists.
        CallFunc* land = TZFuncHelper::create([keptParent, sprite, landing, i] {
            getSharedSoundHelper()->playEffect(kCoinLandingSound);
            RefPtr<Sprite> self(sprite);  // removal must not free the sprite while its own step runs
            // The coin leaves the parent before the landing runs, so a callback that looks at the
            // parent's children no longer finds it.
            sprite->removeFromParentAndCleanup(true);
            if (landing) landing(i);
        });
        // Coin 3 waits 0.3 s, appears, flies for its own random time and then lands. Show has to
        // come before the flight, or the coin would travel unseen.
        sprite->runAction(Sequence::create(DelayTime::create(static_cast<float>(i) * kCoinLaunchGap), Show::create(),
                                           flightTo(end), land, nullptr));
    }
    keepForTheNextFlight(image);
}

// The counterpart of flyCoins for gems: the sound plays at launch instead of at landing, the gap
// is 0.15 s, and nobody is told of the arrival.
void flyJewels(const Vec2& start, const Vec2& end, int count, Node* parent, int zOrder, const std::string& image) {
    if (count < 1 || !parent) return;
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = launchSprite(image, start, parent, zOrder);
        if (!sprite) continue;
        CallFunc* launch = TZFuncHelper::create([] { getSharedSoundHelper()->playEffect(kGemLaunchSound); });
        CallFunc* land = TZFuncHelper::create([sprite] {
            // Keeps the sprite alive until this step returns, as its parent may hold the last
            // other reference.
            RefPtr<Sprite> self(sprite);
            sprite->removeFromParentAndCleanup(true);
        });
        sprite->runAction(Sequence::create(DelayTime::create(static_cast<float>(i) * kGemLaunchGap), Show::create(),
                                           launch, flightTo(end), land, nullptr));
    }
    keepForTheNextFlight(image);
}

}  // namespace

// Sets up a bar that grows along one axis from a fixed edge. Any other type leaves the timer as
// ProgressTimer::create made it. Returns null when the timer cannot be created.
ProgressTimer* Tools::createProgressBar(ProgressBarType type, Sprite* sprite) {
    ProgressTimer* timer = ProgressTimer::create(sprite);
    if (!timer) return nullptr;
    if (type == PROGRESS_BAR_HORIZONTAL) {
        timer->setType(ProgressTimer::Type::BAR);
        timer->setBarChangeRate(Vec2(1.f, 0.f));
        // The midpoint at x 0 pins the left edge, so 25 percent shows the left quarter of the
        // sprite.
        timer->setMidpoint(Vec2(0.f, 0.5f));
    } else if (type == PROGRESS_BAR_VERTICAL) {
        timer->setType(ProgressTimer::Type::BAR);
        timer->setBarChangeRate(Vec2(0.f, 1.f));
        // The midpoint at y 0 pins the bottom edge, so the bar grows upwards.
        timer->setMidpoint(Vec2(0.5f, 0.f));
    }
    return timer;
}

// The list is built anew on each call, so its file names follow the current isHighRes. A currency
// whose flights should keep their picture loaded has to be in it.
std::vector<std::string> Tools::flyingCurrencyPictures() {
    return {imageNameForUniAssetSizeName("Coin"), fixedCoinImage(), gemImage(), blackDiamondImage()};
}

void Tools::shootCoins(Vec2 start, Vec2 end, int count, Node* parent) {
    flyCoins(start, end, count, parent, 9, fixedCoinImage(), nullptr);
}

void Tools::shootCoins(Vec2 start, Vec2 end, int count, Node* parent, int zOrder, std::string image) {
    // The balance display sits in the 960-wide content area; callers give its point in content units.
    end.x -= (Director::getInstance()->getWinSize().width - 960.f) / 2.f;
    flyCoins(start, end, count, parent, zOrder, image, nullptr);
}

// Calls the selector on the parent once for each coin that lands, so five coins make five calls;
// use the overload with a target for a single call. The end point is taken as given.
void Tools::shootCoins(Vec2 start, Vec2 end, int count, Node* parent, int zOrder, std::string image,
                       SEL_CallFunc selector) {
    Landing landing;
    if (selector && parent) {
        // The plain parent pointer is enough here, since the landing step in flyCoins holds a
        // reference to the parent.
        landing = [parent, selector](int) { (parent->*selector)(); };
    }
    flyCoins(start, end, count, parent, zOrder, image, landing);
}

void Tools::shootCoins(Vec2 start, Vec2 end, int count, Node* parent, int zOrder, std::string image, Ref* target,
                       SEL_CallFunc selector) {
    if (!parent) return;
    Landing landing;
    if (target && selector) {
        // Every coin's step holds the target; only the coin launched last calls it.
        RefPtr<Ref> keptTarget(target);
        // Launched last does not mean landed last: of three coins, coin 2 leaves at 0.2 s and may
        // land at 0.4 s, while coin 0 may take until 1 s. The selector must not assume that all
        // the coins have arrived.
        const int last = count - 1;
        landing = [keptTarget, selector, last](int index) {
            if (index == last) (keptTarget.get()->*selector)();
        };
    }
    flyCoins(start, end, count, parent, zOrder, image, landing);
}

void Tools::shootGems(Vec2 start, Vec2 end, int count, Node* parent, int zOrder) {
    flyJewels(start, end, count, parent, zOrder, gemImage());
}

void Tools::shootBlackDiamonds(Vec2 start, Vec2 end, int count, Node* parent, int zOrder) {
    flyJewels(start, end, count, parent, zOrder, blackDiamondImage());
}

// Adds a new emitter on each call, so calling it twice on one sprite gives two twinkles. The
// sprite owns the emitter as its child.
void Tools::addTwinkle(Sprite* sprite) {
    if (!sprite) return;
    ParticleSystemQuad* twinkle = emitterForName("cupcake-twinkle");
    if (!twinkle) {
        SmartLogger::log("Tools::addTwinkle - no twinkle emitter");
        return;
    }
    const Size size = sprite->getContentSize();
    // Grouped particles move along with the sprite instead of staying behind where they were
    // emitted.
    twinkle->setPositionType(ParticleSystem::PositionType::GROUPED);
    // In the sprite's own coordinates: for 120 by 90 the centre is (60, 60), and the variance
    // below spreads the particles by 20 across and 22.5 up and down.
    twinkle->setPosition(Vec2(size.width * 0.5f, size.height / 1.5f));
    twinkle->setAutoRemoveOnFinish(false);
    twinkle->setPosVar(Vec2(size.width / 6.f, size.height * 0.25f));
    twinkle->setStartSpinVar(500.f);
    sprite->addChild(twinkle);
}

// Shows the start value at once, adds the increment in evenly spaced ticks, then writes the final
// value. The final value is set and not summed: from 0 with an increment of 33 and 3 steps the
// label shows 33, 66, 99 and then 100.
void Tools::startWinCoinCountToValue(long long finalValue, long long startValue, long long increment, int steps,
                                     LabelBMFont* label, float duration, std::string tickSound) {
    if (!label) return;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", startValue);
    label->setString(digits);

    // The label runs the count and its steps only touch the label, so they hold nothing else.
    CallFunc* showFinal = TZFuncHelper::create([label, finalValue] {
        label->setString(
            ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(finalValue));
    });
    // Without steps there is nothing to count, and the delay below would divide by zero.
    if (steps < 1) {
        label->runAction(showFinal);
        return;
    }
    // The sum has to outlive this function and carry over from tick to tick, as Repeat runs the
    // same step each time.
    auto running = std::make_shared<long long>(startValue);
    CallFunc* tick = TZFuncHelper::create([label, running, increment, tickSound] {
        // The theme is read when the tick runs, not when the count starts.
        getSharedSoundHelper()->playStageEffect(tickSound, g_sCurrentTheme);
        *running += increment;
        label->setString(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(*running));
    });
    // A duration of 2 s with 40 steps gives a tick every 0.05 s, the first one after 0.05 s.
    Sequence* step = Sequence::create(DelayTime::create(duration / static_cast<float>(steps)), tick, nullptr);
    label->runAction(Sequence::create(Repeat::create(step, static_cast<unsigned int>(steps)), showFinal, nullptr));
}

// Builds the wait, the appearance and the flight without starting them, so that the caller can
// append its own landing step. Index 4 waits 0.4 s; a k of 3 flies for 1/4 s.
FiniteTimeAction* Tools::surpriseFlight(int index, const Vec2& target) {
    BezierConfig path;
    path.controlPoint_1 = Vec2(target.x + 60.f, target.y);
    path.controlPoint_2 = Vec2(target.x + 20.f, target.y);
    path.endPosition = target;
    const uint32_t k = RandomSource::nextModulo(5);
    return Sequence::create(DelayTime::create(0.1f * static_cast<float>(index)), Show::create(),
                            BezierTo::create(1.f / static_cast<float>(k + 1), path), nullptr);
}

// Unlike the other flights, this one neither plays a sound nor removes the coin: landed receives
// the coin and decides what becomes of it. It is called without a check, so it must hold a
// function.
void Tools::shootSurpriseCoins(Node* parent, const Vec2& from, const Vec2& target, const std::string& picture,
                               int count, const std::function<void(Node* coin, bool last)>& landed) {
    if (!parent) return;
    for (int i = 0; i < count; ++i) {
        Sprite* coin = Sprite::create(picture);
        // A picture that does not load is replaced by an empty sprite, so that landed is still
        // called for this coin and the last one is still reported.
        if (!coin) coin = Sprite::create();
        if (!coin) continue;
        coin->setVisible(false);
        coin->setPosition(from);
        parent->addChild(coin, 9);
        // Marks the coin launched last; the random flight times may let it arrive before others.
        const bool last = i == count - 1;
        coin->runAction(Sequence::create(surpriseFlight(i, target),
                                         TZFuncHelper::create([landed, last](Node* arrived) { landed(arrived, last); }),
                                         nullptr));
    }
    if (count > 0) keepForTheNextFlight(picture);
}
