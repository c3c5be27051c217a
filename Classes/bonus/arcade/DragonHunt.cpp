/*
 * Runs a timed shooting game through three states: the intro, play and the end. In play a touch
 * fires the crossbow, update tests the flying arrow against the dragon on each frame, and a hit
 * drops a treasure whose landing raises the score. The flags arrowReady and crossbowIdle together
 * decide when the next arrow is loaded and a touch is taken. When the clock runs out the score is
 * owed at once, then a chain of timed actions shows the chest and the board and hands the score to
 * the base layer.
 */
#include "bonus/arcade/DragonHunt.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "bonus/arcade/Arrow.h"
#include "bonus/arcade/Crossbow.h"
#include "bonus/arcade/Dragon.h"
#include "bonus/arcade/InstructionsLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

struct RewardKind {
    const char* image;
    int value;
    int weight;
};
// A row's index is the reward type: dropItem casts it to DragonRewardType, so the order has to
// match that enum. The weights sum to 28 and the weighted values to 215, so a hit is worth about
// 7.7 points on average.
const RewardKind kRewards[DragonHunt::kRewardTypes] = {
    {"gem1", 5, 3}, {"gem2", 10, 3}, {"gem3", 15, 3}, {"gem4", 20, 3}, {"gold-coin", 1, 15}, {"ring", 50, 1},
};

constexpr float kEaseRate = 2.f;
constexpr int kPanelZOrder = 30;
constexpr int kLabelZOrder = 31;
constexpr int kRewardZOrder = 40;
constexpr int kInstructionsZOrder = 30;
constexpr float kRewardGrowTime = 0.4f;
// The fade would end at 1.7 s, but the flight lands and removes the reward at 1.5 s, so it reaches
// the board still partly visible.
constexpr float kRewardFadeDelay = 1.2f;
constexpr float kRewardFadeTime = 0.5f;
constexpr float kObjectsFadeTime = 2.f;
// The chest's move and wait and the board's move and wait run one after another, 1 + 2 + 2 + 2 = 7
// s from the clock's end to gameOver. That leaves time for a treasure's 1.5 s flight to land
// first, if it was dropped by then.
constexpr float kChestMoveTime = 1.f;
constexpr float kChestWait = 2.f;
constexpr float kPanelFadeTime = 1.f;
constexpr float kBoardMoveTime = 2.f;
constexpr float kBoardWait = 2.f;

// The art sizes the layout leans on, for a machine that lacks the pictures.
const Size kBackgroundStandIn(1664.f, 640.f);
const Size kBoardStandIn(300.f, 100.f);
const Size kPanelStandIn(220.f, 90.f);
const Size kChestStandIn(260.f, 200.f);
const Size kRewardStandIn(50.f, 50.f);

Sprite* picture(const char* name, const Size& standIn) {
    return BonusArt::spriteOrStandIn(Tools::imageNameByStage(name), "DragonHunt", name, standIn);
}

constexpr const char* kScoreFont = "Superclarendon_52";
constexpr const char* kTimeFont = "Superclarendon_32";

// A label in the shared font of that name; the lobby's font when it is missing, so the numbers still show.
LabelBMFont* label(const std::string& text, const char* font) {
    // The result can still be null when the fallback fails too, which is why the users of both
    // labels test them.
    if (LabelBMFont* made = LabelBMFont::create(text, Tools::fontNameForName(font))) return made;
    SmartLogger::log("DragonHunt::label - %s is missing", Tools::fontNameForName(font).c_str());
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

// Both reward maps are written and read through this key, so its form can change here alone.
std::string typeKey(int type) {
    return std::to_string(type);
}

Vec2 worldPositionOf(const Node* node) {
    if (!node) return Vec2::ZERO;
    // A node's position is in its parent's space, so it is the parent that converts it.
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

std::vector<std::string> DragonHunt::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"background", "scoreBoard", "timePanel", "crossbow1", "crossbow2", "popup-box", "go-released", "go-pressed"})
        names.push_back(Tools::imageNameByStage(name));
    const std::vector<std::string> frames = Dragon::pictures();
    names.insert(names.end(), frames.begin(), frames.end());
    // The dragon's fire, a particle effect made as it is.
    names.push_back("Particles/cascade_machine_hit.png");
    for (const char* font : {kScoreFont, kTimeFont})
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(font));
    return names;
}

DragonHunt* DragonHunt::create() {
    auto* game = new (std::nothrow) DragonHunt();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

bool DragonHunt::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    // The arrows, the rewards a hit drops and the end's chest come in play: decoded ahead.
    std::vector<std::string> later = {Tools::imageNameByStage("arrow"), Tools::imageNameByStage("treasure-box1"),
                                      Tools::imageNameByStage("treasure-box2")};
    for (const RewardKind& reward : kRewards) later.push_back(Tools::imageNameByStage(reward.image));
    m_picturesAhead.decode(later);
    instructionsLayer = nullptr;
    dragon = nullptr;
    crossbow = nullptr;
    arrow = nullptr;
    setTouchEnabled(true);
    setAccelerometerEnabled(false);
    winSize = Director::getInstance()->getWinSize();
    // State, flags and clock are set before the calls below: initUI draws timeLeft, and
    // openInstructionsLayer may start the hunt at once, which works only from STATE_INTRO.
    state = STATE_INTRO;
    arrowInFlight = false;
    arrowReady = true;
    crossbowIdle = true;
    score = 0;
    timeLeft = kGameTime;
    initUI();
    initGameObjects();
    // Stops before the instructions open, since starting the hunt uses the crossbow without
    // testing it.
    if (!dragon || !crossbow) return false;
    openInstructionsLayer();
    scheduleUpdate();
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBonusBackgroundMusic("dynamic-action-battle.mp3", g_sCurrentTheme, true);
    createItemDictionaries();
    return true;
}

DragonHunt::~DragonHunt() {
    rewardValues.clear();
    rewardWeights.clear();
}

void DragonHunt::initUI() {
    const float W = winSize.width;
    const float H = winSize.height;
    background = picture("background", kBackgroundStandIn);
    background->setPosition(Vec2(0.5f * W, 0.5f * H));
    addChild(background, 0);

    scoreBoard = picture("scoreBoard", kBoardStandIn);
    // Anchored by its top left corner to hang in the screen's corner. showOpenTreasureBox counts
    // on this anchor when it centres the board.
    scoreBoard->setAnchorPoint(Vec2(0.f, 1.f));
    scoreBoard->setPosition(Vec2(0.f, H));
    addChild(scoreBoard, kPanelZOrder);
    const Size board = scoreBoard->getContentSize();
    scoreLabel = label("0", kScoreFont);
    if (scoreLabel) {
        // Measured in the board's own space, (219, 55) on a board of 300 by 100. As a child the
        // label travels with the board at the end.
        scoreLabel->setPosition(Vec2(0.73f * board.width, 0.55f * board.height));
        scoreBoard->addChild(scoreLabel, kLabelZOrder);
    }

    timePanel = picture("timePanel", kPanelStandIn);
    timePanel->setAnchorPoint(Vec2(1.f, 1.f));
    timePanel->setPosition(Vec2(W, H));
    addChild(timePanel, kPanelZOrder);
    const Size panel = timePanel->getContentSize();
    timeLabel = label("", kTimeFont);
    if (timeLabel) {
        if (Texture2D* texture = timeLabel->getTexture()) texture->setAntiAliasTexParameters();
        timeLabel->setPosition(Vec2(0.73f * panel.width, 0.55f * panel.height));
        timePanel->addChild(timeLabel, kLabelZOrder);
    }
    updateTimeLabel();
}

// Has to run before the first hit, because a type missing from the maps has weight 0 and value 0.
void DragonHunt::createItemDictionaries() {
    rewardValues.clear();
    rewardWeights.clear();
    for (int type = 0; type < kRewardTypes; ++type) {
        rewardValues[typeKey(type)] = kRewards[type].value;
        rewardWeights[typeKey(type)] = kRewards[type].weight;
    }
}

int DragonHunt::rewardValue(int type) const {
    auto found = rewardValues.find(typeKey(type));
    return found == rewardValues.end() ? 0 : found->second;
}

int DragonHunt::rewardWeight(int type) const {
    auto found = rewardWeights.find(typeKey(type));
    return found == rewardWeights.end() ? 0 : found->second;
}

const char* DragonHunt::rewardImage(int type) {
    if (type < 0 || type >= kRewardTypes) return "";
    return kRewards[type].image;
}

void DragonHunt::initGameObjects() {
    dragon = Dragon::create();
    crossbow = Crossbow::create();
    if (!dragon || !crossbow) {
        SmartLogger::log("DragonHunt::initGameObjects - the dragon or the crossbow could not be made");
        // Both are cleared even if one was made, so init sees the failure. The one that was made
        // is not a child yet and goes with the autorelease pool.
        dragon = nullptr;
        crossbow = nullptr;
        return;
    }
    addChild(dragon);
    addChild(crossbow);
    crossbow->subscribeToCrossbowIdleEvent(this, callfunc_selector(DragonHunt::onCrossbowIdle));
    crossbow->setPosition(Vec2(0.5f * winSize.width, 0.5f * crossbow->getCrossbowSize().height));
}

void DragonHunt::openInstructionsLayer() {
    instructionsLayer = InstructionsLayer::create();
    if (!instructionsLayer) {
        // Without its panel the hunt starts at once rather than waiting for a button that is not there.
        SmartLogger::log("DragonHunt::openInstructionsLayer - no panel, the hunt starts");
        onInstructionsLayerClosed();
        return;
    }
    addChild(instructionsLayer, kInstructionsZOrder);
    instructionsLayer->subscribeToGoButtonPressed(this, callfunc_selector(DragonHunt::onInstructionsLayerClosed));
}

void DragonHunt::onInstructionsLayerClosed() {
    // Lets the hunt start only once; a second call would load another arrow and schedule the clock
    // again.
    if (state != STATE_INTRO) return;
    if (instructionsLayer) instructionsLayer->removeFromParentAndCleanup(true);
    instructionsLayer = nullptr;
    state = STATE_PLAYING;
    instantiateArrow();
    schedule(schedule_selector(DragonHunt::timeCount), 1.f);
}

// ---- the arrows ----------------------------------------------------------------------------------------------

void DragonHunt::instantiateArrow() {
    // The old arrow may still be flying after a hit. It is taken off here, so the layer holds one
    // arrow at a time.
    if (arrow) arrow->removeFromParentAndCleanup(true);
    arrow = Arrow::create();
    if (!arrow) {
        SmartLogger::log("DragonHunt::instantiateArrow - no arrow");
        return;
    }
    arrow->setPosition(crossbow->getPosition());
    addChild(arrow);
    crossbow->setArrow(arrow);
    arrow->subscribeToArrowMotionCompletionEvent(this, callfuncO_selector(DragonHunt::onArrowFlightDone));
}

// This and onArrowMotionCompleted are two halves of one handshake. Each sets its own flag and
// loads an arrow only if the other's flag is already up, so whichever comes last does the loading.
// Usually the crossbow is idle after its 0.1 s turn while the arrow still flies, and the arrow's
// end or hit then loads the next.
void DragonHunt::onCrossbowIdle() {
    if (state != STATE_PLAYING) return;
    crossbowIdle = true;
    if (arrowReady) instantiateArrow();
}

void DragonHunt::onArrowFlightDone(Ref* flown) {
    // An arrow that hit was replaced at once; its flight's end is not the new one's.
    if (flown != arrow) return;
    onArrowMotionCompleted();
}

void DragonHunt::onArrowMotionCompleted() {
    if (state != STATE_PLAYING) return;
    arrowInFlight = false;
    arrowReady = true;
    if (crossbowIdle) instantiateArrow();
}

bool DragonHunt::ccTouchBegan(Touch* touch, Event*) {
    // The arrow itself is tested too, as instantiateArrow can leave it null.
    if (state != STATE_PLAYING || !arrowReady || !crossbowIdle || !arrow) return false;
    // The flags change before the shot, so an idle event raised during shootArrow would not be
    // overwritten afterwards.
    crossbowIdle = false;
    arrowInFlight = true;
    arrowReady = false;
    crossbow->shootArrow(convertTouchToNodeSpace(touch));
    playOpenMachineEffect("arrow-fly.mp3");
    return true;
}

// The shot leaves when the finger goes down, so lifting it has nothing to do.
void DragonHunt::ccTouchEnded(Touch*, Event*) {}

// ---- hits and rewards ----------------------------------------------------------------------------------------

Rect DragonHunt::getRectangleFromIntersection(const Rect& a, const Rect& b) {
    // The overlap runs from the larger of the two minimums to the smaller of the two maximums. For
    // a = (0, 0, 300, 200) and b = (280, 150, 40, 100) that gives (280, 150, 20, 50). Boxes that
    // only touch at an edge count as apart and give the empty rectangle that update tests for.
    const float left = std::max(a.getMinX(), b.getMinX());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    if (right <= left || top <= bottom) return Rect(0.f, 0.f, 0.f, 0.f);
    return Rect(left, bottom, right - left, top - bottom);
}

Rect DragonHunt::dragonBox() const {
    Rect box = dragon->getSprite()->getBoundingBox();
    // The sprite's box is in the dragon node's space, so adding the node's position brings it into
    // the layer's. The node's own scale is left out: the swell after a hit does not enlarge the
    // target.
    box.origin = box.origin + dragon->getPosition();
    return box;
}

Rect DragonHunt::arrowBox() const {
    Rect box = arrow->getSprite()->getBoundingBox();
    // The box is lowered by half the arrow's height: with a node at y = 400 and an arrow 80 high
    // it is shifted up by 360, not 400.
    box.origin = box.origin + Vec2(arrow->getPositionX(), arrow->getPositionY() - 0.5f * arrow->getArrowSize().height);
    return box;
}

void DragonHunt::update(float) {
    // The state is not tested, so an arrow in the air when the clock ends can still hit, and its
    // treasure is added to what is owed.
    if (!arrowInFlight || !arrow || !dragon || !dragon->getSprite()) return;
    const Rect target = dragonBox();
    const Rect shot = arrowBox();
    // Once the arrow's foot is level with the dragon's or above it, the shot no longer counts,
    // even if the pictures overlap.
    if (shot.getMinY() >= target.getMinY()) return;
    const Rect overlap = getRectangleFromIntersection(target, shot);
    if (overlap.size.width <= 0.f || overlap.size.height <= 0.f) return;
    SmartLogger::log("DragonHunt -> minX = %f minY = %f", overlap.getMinX(), overlap.getMinY());
    // The left edge of the overlap, raised from its bottom by a third of the dragon's height: an
    // overlap starting at y = 420 on a dragon 200 high gives about 487. The fire and the treasure
    // both start from this point.
    const Vec2 hit(overlap.getMinX(), overlap.getMinY() + dragon->getDragonSize().height / 3.f);
    dragon->onHit(hit);
    dropItem(hit);
    // Cleared here because onArrowMotionCompleted returns early once the hunt is over. Without
    // this a late arrow would hit again on each frame of the overlap.
    arrowInFlight = false;
    onArrowMotionCompleted();
}

void DragonHunt::dropItem(const Vec2& point) {
    std::vector<int> weights;
    // Filled in type order, so the index drawn is the type itself. A negative index, meaning no
    // draw, falls back to the coin.
    for (int type = 0; type < kRewardTypes; ++type) weights.push_back(rewardWeight(type));
    const int drawn = RandomSource::weightedIndex(weights);
    dropItem(drawn < 0 ? DRAGON_REWARD_GOLD_COIN : drawn, point);
}

void DragonHunt::dropItem(int type, const Vec2& point) {
    DragonReward* reward = DragonReward::create();
    if (!reward) return;
    const int value = rewardValue(type);
    reward->setType(static_cast<DragonRewardType>(type));
    reward->setValue(value);
    reward->setSprite(picture(rewardImage(type), kRewardStandIn));
    reward->setPosition(point);
    reward->setScale(0.f);
    addChild(reward, kRewardZOrder);
    reward->runAction(EaseInOut::create(ScaleTo::create(kRewardGrowTime, 1.f), kEaseRate));
    BezierConfig path;
    // Both control points lie straight below the hit, so the treasure drops first and then swings
    // up to the board. With H = 640, a hit at y = 480 and the label at y = 600, it is at about y =
    // 215 halfway through.
    path.controlPoint_1 = Vec2(point.x, winSize.height / 3.f);
    path.controlPoint_2 = Vec2(point.x, 0.f);
    // The label sits inside the board, so its place goes through world space into the layer's. It
    // is taken once, at the drop; a board that moves later is not followed.
    path.endPosition = convertToNodeSpace(worldPositionOf(scoreLabel ? static_cast<Node*>(scoreLabel) : scoreBoard));
    reward->runAction(Sequence::create(BezierTo::create(kRewardFlightTime, path),
                                       TZFuncHelper::create([this, reward, value] {
                                           // The score comes before the removal, which gives up
                                           // the layer's hold on the reward.
                                           addScore(reward, value);
                                           reward->removeFromParentAndCleanup(true);
                                       }),
                                       nullptr));
    if (Sprite* sprite = reward->getSprite())
        sprite->runAction(
            Sequence::create(DelayTime::create(kRewardFadeDelay), FadeOut::create(kRewardFadeTime), nullptr));
}

// What is owed is the new total, not the gain: with 45 points at the clock's end, a gem of 20
// landing later makes it 65.
void DragonHunt::addScore(Node*, int value) {
    score += value;
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
    // A treasure dropped before the clock ran out still reaches the board: what is owed grows with it.
    if (state == STATE_OVER) oweScore(static_cast<double>(score));
    playOpenMachineEffect("item-collect.mp3");
}

// ---- the clock and the end -----------------------------------------------------------------------------------

void DragonHunt::updateTimeLabel() {
    if (!timeLabel) return;
    // Never shows a negative time; 30 is written as 00:30 and 65 would be 01:05.
    const int shown = std::max(0, timeLeft);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", shown / 60, shown % 60);
    timeLabel->setString(text);
}

void DragonHunt::timeCount(float) {
    if (state != STATE_PLAYING) return;
    --timeLeft;
    updateTimeLabel();
    if (timeLeft > 0) return;
    // The state changes first, and from here touches are declined and no new arrow is loaded. The
    // first tick comes a second after the start, so the 30th brings timeLeft from 30 to 0.
    state = STATE_OVER;
    unschedule(schedule_selector(DragonHunt::timeCount));
    // The score is owed from the clock's end, before the chest's show and the close.
    oweScore(static_cast<double>(score));
    startGameOverSequence();
}

void DragonHunt::startGameOverSequence() {
    const float W = winSize.width;
    const float H = winSize.height;
    if (dragon) dragon->runFadeOutAnimation(kObjectsFadeTime);
    if (crossbow) crossbow->runFadeOutAnimation(kObjectsFadeTime);
    if (arrow) arrow->runFadeOutAnimation(kObjectsFadeTime);

    closedChest = picture("treasure-box1", kChestStandIn);
    // Starts just outside the left edge, at x = -130 for a chest 260 wide. The open chest already
    // waits hidden at the centre, where the closed one stops, so the two can be swapped in place.
    closedChest->setPosition(Vec2(-0.5f * closedChest->getContentSize().width, 0.5f * H));
    addChild(closedChest, kPanelZOrder);
    openChest = picture("treasure-box2", kChestStandIn);
    openChest->setPosition(Vec2(0.5f * W, 0.5f * H));
    openChest->setVisible(false);
    addChild(openChest, kPanelZOrder);
    closedChest->runAction(Sequence::create(
        EaseInOut::create(MoveTo::create(kChestMoveTime, Vec2(0.5f * W, 0.5f * H)), kEaseRate),
        DelayTime::create(kChestWait), TZFuncHelper::create([this] { showOpenTreasureBox(); }), nullptr));
    if (timePanel) timePanel->runAction(EaseInOut::create(FadeOut::create(kPanelFadeTime), kEaseRate));
    if (timeLabel) timeLabel->setVisible(false);
}

void DragonHunt::showOpenTreasureBox() {
    if (closedChest) closedChest->setVisible(false);
    if (openChest) openChest->setVisible(true);
    if (!scoreBoard) {
        // Without a board to move there is no action to end the game, so it closes directly.
        gameOver();
        return;
    }
    const Size board = scoreBoard->getContentSize();
    // The anchor is the board's top left corner. On a 960 by 640 screen a 300 by 100 board goes to
    // (330, 420), which centres it across with its foot at mid-height, y = 320.
    const Vec2 over(0.5f * winSize.width - 0.5f * board.width, 0.5f * winSize.height + board.height);
    scoreBoard->runAction(Sequence::create(EaseInOut::create(MoveTo::create(kBoardMoveTime, over), kEaseRate),
                                           DelayTime::create(kBoardWait), TZFuncHelper::create([this] { gameOver(); }),
                                           nullptr));
}

void DragonHunt::gameOver() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->pauseBackgroundMusic();
    // Holds a reference until this method returns, since onClose may take the layer off the screen
    // and drop the last one while its code is still running.
    RefPtr<DragonHunt> keep(this);
    onClose(static_cast<double>(score));
}
