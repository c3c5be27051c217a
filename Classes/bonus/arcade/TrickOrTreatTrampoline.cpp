/*
 * Runs a timed sorting game: items fall onto a trampoline that the player turns left or right, and
 * fly on into the bucket of that side. init builds the scene and opens the instructions popup;
 * closing it starts two separate schedules, update for the drops and timeCount for the clock. Each
 * item then moves itself by actions whose callbacks lead from dropItem to bounceItemToBasket to
 * onItemReachedBucket, which scores it, stops the clock or starts the hard mode. When the clock
 * reaches 0 the drops end, the score is owed, and onTimeEnds closes the game after a delay in
 * which items still in the air can score.
 */
#include "bonus/arcade/TrickOrTreatTrampoline.h"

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
#include "bonus/arcade/TrickOrTreatTrampolineIntroLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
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

constexpr const char* kStage = TrickOrTreatTrampoline::kStage;

// What the game knows of one kind of item. The payout means points for the six plain kinds but
// seconds of stopped clock for the two clock kinds. The weights add up to 32, 5 for each plain
// kind and 1 for each clock kind.
struct ItemKind {
    const char* image;
    int payout;
    bool right;  // belongs in the right-hand bucket
    int weight;
};

// By HAUNTED_BONUS_DROPPED_ITEMS.
constexpr ItemKind kItemKinds[HAUNTED_ITEM_KINDS] = {
    {"item_Candy_1", 5, true, 5},     {"item_Candy_2", 5, true, 5},      {"item_Candy_3", 5, true, 5},
    {"item_Spider", 5, false, 5},     {"item_Bat", 5, false, 5},         {"item_TP", 5, false, 5},
    {"item_Candy_Clock", 3, true, 1}, {"item_Trick_Clock", 3, false, 1},
};

// The four bounce frames of a side, in the order they play.
constexpr const char* kTrampFrames[] = {"Tramp_Static", "Tramp_BounceDown", "Tramp_BounceUp", "Tramp_Static"};

const Size kTrampSize(300.f, 120.f);
const Size kBucketSize(220.f, 200.f);
const Size kItemSize(70.f, 70.f);

void playEffect(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, kStage);
}

LabelTTF* arialLabel(const std::string& text) {
    return LabelTTF::create(text, "Arial", 40.f);
}

// A kind outside the table, such as HAUNTED_ITEM_KINDS itself, reads entry 0 rather than memory
// past the end.
const ItemKind& kindOf(HAUNTED_BONUS_DROPPED_ITEMS kind) {
    return kItemKinds[kind >= 0 && kind < HAUNTED_ITEM_KINDS ? kind : 0];
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

TrickOrTreatTrampoline* TrickOrTreatTrampoline::create() {
    return createWith(new (std::nothrow) TrickOrTreatTrampoline());
}

std::string TrickOrTreatTrampoline::imagePath(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, kStage);
}

Sprite* TrickOrTreatTrampoline::picture(const std::string& name, const Size& standIn) {
    return BonusArt::existingSpriteOrStandIn(imagePath(name), "TrickOrTreatTrampoline::picture", standIn);
}

std::vector<std::string> TrickOrTreatTrampoline::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"BG", "Score_Bar", "Time_Bar", "Left_Button_Pressed", "Left_Button_Static",
                             "Right_Button_Pressed", "Right_Button_Static", "Tramp_Shadow", "Bucket_Left_bg",
                             "Bucket_Left_fg", "Bucket_Right_bg", "Bucket_Right_fg"})
        names.push_back(imagePath(name));
    for (const char* side : {"_Left", "_Right"}) {
        for (const char* frame : kTrampFrames) {
            const std::string path = imagePath(frame + std::string(side));
            // Tramp_Static opens and closes the bounce, so it comes up twice per side; the search
            // keeps each path once and leaves three frames a side.
            if (std::find(names.begin(), names.end(), path) == names.end()) names.push_back(path);
        }
    }
    const std::vector<std::string> intro = TrickOrTreatTrampolineIntroLayer::pictures();
    names.insert(names.end(), intro.begin(), intro.end());
    return names;
}

int TrickOrTreatTrampoline::payoutOf(HAUNTED_BONUS_DROPPED_ITEMS kind) {
    return kindOf(kind).payout;
}

const char* TrickOrTreatTrampoline::imageOf(HAUNTED_BONUS_DROPPED_ITEMS kind) {
    return kindOf(kind).image;
}

bool TrickOrTreatTrampoline::isClockItem(HAUNTED_BONUS_DROPPED_ITEMS kind) {
    return kind == HAUNTED_ITEM_CANDY_CLOCK || kind == HAUNTED_ITEM_TRICK_CLOCK;
}

bool TrickOrTreatTrampoline::checkIfItemReachedCurrectBucket(bool right, HAUNTED_BONUS_DROPPED_ITEMS kind) {
    // A candy in the right bucket and a spider in the left are both correct: the table's side has
    // only to equal the bucket's.
    return kindOf(kind).right == right;
}

bool TrickOrTreatTrampoline::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    // Only the turning buttons and the popup take touches.
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    winSize = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", winSize.width, winSize.height);
    // The items drop in, and the hard mode's dark and its double score come later in play: decoded ahead.
    std::vector<std::string> later = {imagePath("FG_Dark"), imagePath("scoreX2")};
    for (const ItemKind& kind : kItemKinds) later.push_back(imagePath(kind.image));
    m_picturesAhead.decode(later);
    // Must come before initTramp, whose animations take their frames from the cache alone and load
    // nothing.
    preloadAnimations("_Left");
    preloadAnimations("_Right");
    startScore = 0;
    secondsLeft = kGameTime;
    shownSeconds = 0;
    score = 0;
    streak = 0;
    tickSoundId = 0;
    // At 0 the first frame of play already drops an item.
    nextDropIn = 0.0;
    facingLeft = false;
    gameOver = false;
    hardMode = false;
    initStaticAssets();
    initTramp();
    initBuckets();
    itemDropOdds.clear();
    for (const ItemKind& kind : kItemKinds) itemDropOdds.push_back(kind.weight);
    // Kept last: without a popup this starts the game at once, and by then the scene and the drop
    // odds have to be ready.
    showPromoScreen();
    return true;
}

// Gives back the references taken by hand: the two animations from initTramp, and one for each
// item that had not reached a bucket. currentBounce only points at one of the two and holds no
// reference.
TrickOrTreatTrampoline::~TrickOrTreatTrampoline() {
    if (leftBounce) leftBounce->release();
    if (rightBounce) rightBounce->release();
    leftBounce = rightBounce = currentBounce = nullptr;
    for (TrickOrTreatItem* item : items) item->release();
    items.clear();
}

// ---- the scene -----------------------------------------------------------------------------------------------

void TrickOrTreatTrampoline::preloadAnimations(const std::string& suffix) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const char* name : kTrampFrames) {
        const std::string path = imagePath(name + suffix);
        // Frames are cached under their full path. One already there is kept, and a missing file
        // is passed over, so the bounce merely gets shorter.
        if (cache->findSpriteFrame(path) || !FileUtils::getInstance()->isFileExist(path)) continue;
        Sprite* frame = Sprite::create(path);
        if (SpriteFrame* shown = frame ? frame->displayFrame() : nullptr) cache->addSpriteFrame(shown, path);
    }
}

// Gives the bounce frames of one side in playing order, up to four; frames absent from the cache
// are left out. The first argument is not used.
Array* TrickOrTreatTrampoline::getAnimationForTramp(Ref*, bool left) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const char* name : kTrampFrames) {
        if (SpriteFrame* frame = cache->findSpriteFrame(imagePath(std::string(name) + (left ? "_Left" : "_Right"))))
            frames->addObject(frame);
    }
    return frames;
}

// Sets the drawing order the rest relies on: the background at 0, the bars, labels and buttons at
// 2. Level 1 between them is for the bucket fronts and the hard mode's dark picture.
void TrickOrTreatTrampoline::initStaticAssets() {
    const float W = winSize.width;
    const float H = winSize.height;
    background = picture("BG", winSize);
    background->setPosition(Vec2(W * 0.5f, H * 0.5f));
    addChild(background, 0);
    scoreBar = picture("Score_Bar", Size(260.f, 80.f));
    scoreBar->setPosition(Vec2(0.2f * W, 0.85f * H));
    addChild(scoreBar, 2);
    timeBar = picture("Time_Bar", Size(260.f, 80.f));
    timeBar->setPosition(Vec2(0.8f * W, 0.85f * H));
    addChild(timeBar, 2);
    scoreLabel = arialLabel(std::to_string(startScore));
    if (scoreLabel) {
        // The text is a child of the layer and not of the bar, so it takes the bar's position to
        // lie on it.
        scoreLabel->setPosition(scoreBar->getPosition());
        addChild(scoreLabel, 2);
    }
    timeLabel = arialLabel("00:" + std::to_string(kGameTime));
    if (timeLabel) {
        timeLabel->setPosition(timeBar->getPosition());
        addChild(timeLabel, 2);
    }
    // The resting picture is the "pressed" one and the held picture the "static" one, as the art is drawn.
    leftButton = PictureButton::create(imagePath("Left_Button_Pressed"), imagePath("Left_Button_Static"), this,
                                       menu_selector(TrickOrTreatTrampoline::onBtnLeftPress), Size(160.f, 120.f),
                                       "TrickOrTreatTrampoline::initStaticAssets");
    leftButton->setTag(kLeftButtonTag);
    leftButton->setPosition(Vec2(0.15f * W, 0.125f * H));
    rightButton = PictureButton::create(imagePath("Right_Button_Pressed"), imagePath("Right_Button_Static"), this,
                                        menu_selector(TrickOrTreatTrampoline::onBtnRightPress), Size(160.f, 120.f),
                                        "TrickOrTreatTrampoline::initStaticAssets");
    rightButton->setTag(kRightButtonTag);
    rightButton->setPosition(Vec2(0.85f * W, 0.125f * H));
    menu = Menu::create(leftButton, rightButton, nullptr);
    menu->setTouchPriority(kGameTouchPriority);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 2);
}

// Both trampolines stand on the same spot and only one is visible, so turning swaps pictures
// without moving the point the items fall to. trampoline and currentBounce must both belong to the
// side that facingLeft names.
void TrickOrTreatTrampoline::initTramp() {
    const Vec2 at(winSize.width * 0.5f, winSize.height / 6.f);
    rightTrampoline = picture("Tramp_Static_Right", kTrampSize);
    leftTrampoline = picture("Tramp_Static_Left", kTrampSize);
    rightTrampoline->setPosition(at);
    leftTrampoline->setPosition(at);
    leftTrampoline->setVisible(false);
    trampoline = rightTrampoline;
    facingLeft = false;
    leftBounce = Animation::createWithSpriteFrames(getAnimationForTramp(this, true), 0.1f);
    rightBounce = Animation::createWithSpriteFrames(getAnimationForTramp(this, false), 0.1f);
    // The animations are reused for every bounce, so they are retained here until the destructor.
    if (leftBounce) leftBounce->retain();
    if (rightBounce) rightBounce->retain();
    currentBounce = rightBounce;
    Sprite* shadow = picture("Tramp_Shadow", kTrampSize);
    shadow->setPosition(Vec2(at.x, at.y - 0.2f * trampoline->getContentSize().height));
    addChild(shadow, 0);
    addChild(rightTrampoline, 0);
    addChild(leftTrampoline, 0);
}

void TrickOrTreatTrampoline::initBuckets() {
    // The table holds the addresses of the member pointers, so one loop can create and store both
    // buckets.
    const struct {
        const char* back;
        const char* front;
        float x;
        Sprite** backSprite;
        Sprite** frontSprite;
    } buckets[] = {
        {"Bucket_Left_bg", "Bucket_Left_fg", 0.15f, &leftBucket, &leftBucketFront},
        {"Bucket_Right_bg", "Bucket_Right_fg", 0.85f, &rightBucket, &rightBucketFront},
    };
    for (const auto& bucket : buckets) {
        const Vec2 at(bucket.x * winSize.width, 0.4f * winSize.height);
        *bucket.backSprite = picture(bucket.back, kBucketSize);
        *bucket.frontSprite = picture(bucket.front, kBucketSize);
        (*bucket.backSprite)->setPosition(at);
        (*bucket.frontSprite)->setPosition(at);
        // Items fly in at 0: in front of the back, behind the front.
        addChild(*bucket.backSprite, 0);
        // Back and front share one position, and shakeBucketOnHit moves them together to keep them
        // aligned.
        addChild(*bucket.frontSprite, 1);
    }
}

// Shows the instructions and waits for them to close. The callback clears introLayer before play
// starts, so the pointer does not outlast the popup.
void TrickOrTreatTrampoline::showPromoScreen() {
    introLayer = TrickOrTreatTrampolineIntroLayer::create([this] {
        introLayer = nullptr;
        onPromoClosed();
    });
    if (introLayer) {
        addChild(introLayer, 2);
    } else {
        // Without its popup the game starts at once rather than wait for a button nobody can press.
        SmartLogger::log("TrickOrTreatTrampoline::showPromoScreen - no instructions popup: starting");
        onPromoClosed();
    }
}

void TrickOrTreatTrampoline::onPromoClosed() {
    // Play starts only once; a second call must not restart the music or the schedules.
    if (playing) return;
    playing = true;
    scheduleUpdate();
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBonusBackgroundMusic("bonus_bg_sound_haunded.mp3", kStage, false);
    // Separate from update, so that a clock item can halt the countdown while items keep dropping.
    schedule(schedule_selector(TrickOrTreatTrampoline::timeCount), 1.f);
}

// ---- turning ---------------------------------------------------------------------------------------------------

void TrickOrTreatTrampoline::onBtnLeftPress(Ref*) {
    // A press for the side already faced does nothing. Otherwise the flag, the visible sprite and
    // the animation change together, since the next bounce reads all three.
    if (facingLeft) return;
    facingLeft = true;
    trampoline->setVisible(false);
    trampoline = leftTrampoline;
    trampoline->setVisible(true);
    currentBounce = leftBounce;
}

// The mirror of the left press, bringing back the right sprite and its animation.
void TrickOrTreatTrampoline::onBtnRightPress(Ref*) {
    if (!facingLeft) return;
    facingLeft = false;
    trampoline->setVisible(false);
    trampoline = rightTrampoline;
    trampoline->setVisible(true);
    currentBounce = rightBounce;
}

// ---- dropping and landing --------------------------------------------------------------------------------------

void TrickOrTreatTrampoline::update(float dt) {
    if (gameOver) return;
    nextDropIn -= dt;
    // At most one item falls per frame. dropItem sets a new wait instead of adding to the old one,
    // so a long frame does not cause a burst of drops.
    if (nextDropIn < 0.0) dropItem(decideWhichItemToDrop());
}

HAUNTED_BONUS_DROPPED_ITEMS TrickOrTreatTrampoline::decideWhichItemToDrop() {
    const int index = RandomSource::weightedIndex(itemDropOdds);
    // A negative index from the draw becomes kind 0, the first candy.
    return static_cast<HAUNTED_BONUS_DROPPED_ITEMS>(index < 0 ? 0 : index);
}

void TrickOrTreatTrampoline::dropItem(HAUNTED_BONUS_DROPPED_ITEMS kind) {
    // The next wait is 2 s when the draw is 0 and 1 s otherwise. It is set before the item is
    // made, so a failed creation is tried again after the wait and not on the next frame.
    nextDropIn = RandomSource::nextModulo(100) == 0 ? 2.0 : 1.0;
    TrickOrTreatItem* item = TrickOrTreatItem::create();
    if (!item) return;
    item->setSprite(picture(imageOf(kind), kItemSize));
    item->setItemType(kind);
    item->setItemPayout(payoutOf(kind));
    // The list owns a reference besides the parent's, which onItemReachedBucket or the destructor
    // gives back. The raw pointers in the callbacks rely on it.
    item->retain();
    items.push_back(item);
    // Starts above the top edge: on a 600 high window at 720, falling to the trampoline at 100.
    item->setPosition(Vec2(winSize.width * 0.5f, winSize.height * 1.2f));
    addChild(item, 0);
    // The ease-in makes the item speed up like a falling body. The bounce follows straight after
    // the 1.5 s fall, whichever way the trampoline faces.
    item->runAction(Sequence::create(EaseIn::create(MoveTo::create(1.5f, trampoline->getPosition()), 2.f),
                                     TZFuncHelper::create([this, item] { bounceItemToBasket(this, item); }), nullptr));
}

// Second leg of the flight: plays one of the bounce sounds, animates the trampoline and sends the
// item along a curve to the bucket of the side faced now.
void TrickOrTreatTrampoline::bounceItemToBasket(Node*, void* object) {
    auto* item = static_cast<TrickOrTreatItem*>(object);
    char sound[24];
    std::snprintf(sound, sizeof sound, "bounce_%u.mp3", RandomSource::nextModulo(3));
    playEffect(sound);
    if (currentBounce) {
        // Halves the 0.1 s per frame given at creation, so four frames take 0.2 s; afterwards the
        // sprite returns to the frame it had before.
        currentBounce->setDelayPerUnit(0.05f);
        currentBounce->setRestoreOriginalFrame(true);
        if (Animate* bounce = Animate::create(currentBounce)) trampoline->runAction(bounce);
    }
    // The side is the one the trampoline faces now; turning during the flight changes nothing.
    const Size size = item->getSprite() ? item->getSprite()->getBoundingBox().size : Size();
    const Vec2 from = trampoline->getPosition();
    // The control points are absolute positions, set off from both ends by the item's size to make
    // an arch. On a 1000 x 600 window a 70 x 70 item going right leaves (500, 100), is drawn
    // toward (570, 170) and (780, 310), and ends at (850, 240). The left side mirrors this.
    BezierConfig curve;
    if (facingLeft) {
        const Vec2 to = leftBucket->getPosition();
        curve.controlPoint_1 = Vec2(from.x - size.width, from.y + size.height);
        curve.controlPoint_2 = Vec2(to.x + size.width, to.y + size.height);
        curve.endPosition = to;
    } else {
        const Vec2 to = rightBucket->getPosition();
        curve.controlPoint_1 = Vec2(from.x + size.width, from.y + size.height);
        curve.controlPoint_2 = Vec2(to.x - size.width, to.y + size.height);
        curve.endPosition = to;
    }
    item->runAction(Sequence::create(BezierTo::create(0.8f, curve),
                                     TZFuncHelper::create([this, item] { onItemReachedBucket(this, item); }), nullptr));
}

// Settles an item at the end of its flight: works out the bucket, pays or stops the clock, then
// lets the item go.
void TrickOrTreatTrampoline::onItemReachedBucket(Node*, void* object) {
    auto* item = static_cast<TrickOrTreatItem*>(object);
    auto found = std::find(items.begin(), items.end(), item);
    // An item no longer in the list has been settled already; going on would score it and release
    // it twice.
    if (found == items.end()) return;
    // Taken off the list before scoring, because the hard mode may start below and pauses every
    // item still listed.
    items.erase(found);
    // The curve ends at the bucket's position, so the item's place tells the side even if the
    // trampoline has turned since. Whatever is not inside the right bucket counts as left.
    const bool right = rightBucket->getBoundingBox().containsPoint(item->getPosition());
    shakeBucketOnHit(right);
    const HAUNTED_BONUS_DROPPED_ITEMS kind = item->getItemType();
    const bool correct = checkIfItemReachedCurrectBucket(right, kind);
    playEffect(correct ? "collect_right.mp3" : "collect_wrong.mp3");
    // Read before the streak is counted, so the item that starts the hard mode still pays the
    // single amount. Doubling applies to clock seconds too: 3 become 6.
    const int amount = item->getItemPayout() * (hardMode ? 2 : 1);
    if (!isClockItem(kind)) {
        // A wrong bucket still pays, but only a third: a plain item gives 15 or 5 points, and 30
        // or 10 in the hard mode.
        showScoreOnItemPickUp(correct ? 3 * amount : amount, right, false);
        if (correct) {
            ++streak;
            // hardMode stays on once set, so the transition plays at most once in a game.
            if (streak >= kHardModeStreak && !hardMode) startHardMode();
        } else {
            streak = 0;
        }
    } else if (correct) {
        // Clock items leave the streak as it is, in either bucket. In the wrong one they give
        // neither time nor points.
        stopClockFor(amount);
        showScoreOnItemPickUp(amount, right, true);
    }
    item->removeFromParentAndCleanup(true);
    // Comes last, as this may be the reference that keeps the item alive.
    item->release();
}

// Dips the bucket by 2.5 percent of its height, 5 for a 200 high one, and raises it by the same
// amount, so it ends where it began.
void TrickOrTreatTrampoline::shakeBucketOnHit(bool right) {
    Sprite* back = right ? rightBucket : leftBucket;
    Sprite* front = right ? rightBucketFront : leftBucketFront;
    const float drop = 0.025f * back->getContentSize().height;
    // An action drives a single node, so back and front each get a sequence of their own.
    for (Sprite* sprite : {back, front}) {
        sprite->runAction(Sequence::create(EaseOut::create(MoveBy::create(0.1f, Vec2(0.f, -drop)), 2.f),
                                           EaseInOut::create(MoveBy::create(0.15f, Vec2(0.f, drop)), 2.f), nullptr));
    }
}

// Floats the amount above the bucket and books it. The label rises and fades for 4 s and then
// removes itself; points and seconds share the method, told apart by isTime.
void TrickOrTreatTrampoline::showScoreOnItemPickUp(int amount, bool right, bool isTime) {
    char text[32];
    std::snprintf(text, sizeof text, isTime ? "Extra %d Seconds!" : "%d", amount);
    if (LabelTTF* label = arialLabel(text)) {
        const Vec2 bucket = (right ? rightBucket : leftBucket)->getPosition();
        label->setPosition(Vec2(bucket.x, bucket.y * 1.2f));
        addChild(label, 2);
        label->runAction(
            Sequence::create(Spawn::create(MoveBy::create(4.f, Vec2(0.f, 200.f)), FadeTo::create(4.f, 0), nullptr),
                             RemoveSelf::create(true), nullptr));
    }
    // Seconds are shown but add 0 to the score.
    lastAward = isTime ? 0 : amount;
    score += lastAward;
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
    // After the clock, items still in the air score until the close: the score is owed as it grows.
    if (gameOver && lastAward != 0) oweScore(static_cast<double>(score));
}

// ---- the clock -------------------------------------------------------------------------------------------------

void TrickOrTreatTrampoline::stopClockFor(int seconds) {
    // After the end there is no countdown left to stop.
    if (gameOver) return;
    // A second clock item during a stop must not start another ticking loop, whose id would
    // replace the first and leave that one playing.
    if (!clockStopped) {
        clockStopped = true;
        if (SoundHelper* sound = getSharedSoundHelper())
            tickSoundId = sound->playStageEffectLooped("clock_tick.mp3", kStage);
    }
    unschedule(schedule_selector(TrickOrTreatTrampoline::timeCount));
    // The wait runs as an action on the layer, since the timer it brings back is off. The
    // countdown then begins a new full second; the part of a second already run before the stop is
    // not kept.
    runAction(Sequence::create(DelayTime::create(static_cast<float>(seconds)),
                               TZFuncHelper::create([this] { continueClock(); }), nullptr));
}

// Ends the ticking loop if there is one; an id of 0 means none. It can be called at any time, and
// clearing clockStopped lets the next clock item start the sound again.
void TrickOrTreatTrampoline::stopTick() {
    if (tickSoundId != 0) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopLoopedEffect(static_cast<int>(tickSoundId));
    }
    tickSoundId = 0;
    clockStopped = false;
}

void TrickOrTreatTrampoline::continueClock() {
    stopTick();
    // A clock that ran out, or stands still for the transition, is not restarted by the end of a stop.
    if (gameOver || transition) return;
    schedule(schedule_selector(TrickOrTreatTrampoline::timeCount), 1.f);
}

// Takes the seconds before the tick to choose the padding: coming from 11 it writes 00:10, coming
// from 10 it needs the zero and writes 00:09. The value shown is kept from going below 0.
void TrickOrTreatTrampoline::showTime(int before) {
    char text[16];
    std::snprintf(text, sizeof text, before > 10 ? "00:%d" : "00:0%d", std::max(shownSeconds, 0));
    if (timeLabel) timeLabel->setString(text);
}

// Runs once a second while the clock goes, and on reaching 0 ends play and prepares the close.
void TrickOrTreatTrampoline::timeCount(float) {
    const int before = secondsLeft;
    --secondsLeft;
    if (secondsLeft != shownSeconds) {
        shownSeconds = secondsLeft;
        showTime(before);
    }
    if (secondsLeft > 0) return;
    unschedule(schedule_selector(TrickOrTreatTrampoline::timeCount));
    unscheduleUpdate();
    // Set before the score is owed: from here each later award sees the flag and owes the new
    // total itself.
    gameOver = true;
    // Play is over: the score is owed from here (and as the items still in the air add to it).
    oweScore(static_cast<double>(score));
    // The layer stays up for kCloseDelay, so items in the air can still land.
    scheduleOnce(schedule_selector(TrickOrTreatTrampoline::onTimeEnds), kCloseDelay);
}

void TrickOrTreatTrampoline::onTimeEnds(float) {
    unschedule(schedule_selector(TrickOrTreatTrampoline::onTimeEnds));
    shownSeconds = 0;
    showTime(0);
    stopTick();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    SmartLogger::log("TrickOrTreatTrampoline::onTimeEnds - score %d", score);
    // Closing may drop the last outside reference to the layer; this one keeps it alive until
    // onClose has returned.
    RefPtr<TrickOrTreatTrampoline> keep(this);
    onClose(static_cast<double>(score));
}

// ---- the doubled payouts ---------------------------------------------------------------------------------------

void TrickOrTreatTrampoline::startHardMode() {
    hardMode = true;
    // Set for the whole transition, so a clock stop that runs out meanwhile does not restart the
    // countdown.
    transition = true;
    stopGame();
    // The sequence takes 5 s: the background darkens from second 2, the dark picture and badge
    // come at second 3, and play goes on at second 5. It runs on the layer, which stopGame does
    // not pause.
    runAction(Sequence::create(DelayTime::create(2.f), TZFuncHelper::create([this] { darkenBG(); }),
                               DelayTime::create(1.f), TZFuncHelper::create([this] { addSecondDarkLayer(); }),
                               DelayTime::create(2.f), TZFuncHelper::create([this] { continueGame(); }), nullptr));
}

// Freezes play without losing anything: the items hang where they are with their actions half
// done, and secondsLeft and nextDropIn keep their values for continueGame.
void TrickOrTreatTrampoline::stopGame() {
    stopTick();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->pauseBackgroundMusic();
    unschedule(schedule_selector(TrickOrTreatTrampoline::timeCount));
    unscheduleUpdate();
    for (TrickOrTreatItem* item : items) item->pauseSchedulerAndActions();
}

void TrickOrTreatTrampoline::darkenBG() {
    // Tinting to black multiplies the colours away over 2 s, so the background is still fading
    // when the dark picture arrives.
    background->runAction(TintTo::create(2.f, 0, 0, 0));
    playEffect("hard_mode_transition.mp3");
}

void TrickOrTreatTrampoline::addSecondDarkLayer() {
    darkLayer = picture("FG_Dark", winSize);
    darkLayer->setPosition(background->getPosition());
    // At level 1 and added after the bucket fronts, it covers them and the items but leaves the
    // bars, labels and buttons at 2 clear.
    addChild(darkLayer, 1);
    // Goes black in 0.1 s and then brightens to its own colours over 1.9 s, finishing as play
    // resumes.
    darkLayer->runAction(Sequence::create(TintTo::create(0.1f, 0, 0, 0), TintTo::create(1.9f, 255, 255, 255), nullptr));
    Sprite* badge = picture("scoreX2", Size(200.f, 120.f));
    badge->setPosition(Vec2(winSize.width * 0.5f, winSize.height * 0.5f));
    addChild(badge, 2);
}

void TrickOrTreatTrampoline::continueGame() {
    // Cleared first, so that later clock stops can restart the countdown again.
    transition = false;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->resumeBackgroundMusic();
    // The item that completed the streak may have landed after the clock ran out; then neither the
    // countdown nor the drops may come back.
    if (!gameOver) {
        schedule(schedule_selector(TrickOrTreatTrampoline::timeCount), 1.f);
        scheduleUpdate();
    }
    // Items in the air go on from where they were paused, even after the clock has ended, so they
    // can still land.
    for (TrickOrTreatItem* item : items) item->resumeSchedulerAndActions();
}
