/*
 * Runs a diving bonus game: a tap sends the diver through the sea, chests and bubbles he comes
 * near give random points, and play ends when the clock runs out or nothing is left to collect.
 * Everything in the sea hangs in one container whose vertical move acts as the camera, while the
 * timer, score and air bar sit outside it and stay put. init builds the scene and the info popup,
 * startGame resets the state and starts the timers, and from then on update compares the diver's
 * position with the surface, the hold line and the collectibles. The flags for running, game over,
 * out of air, at surface and camera held decide what taps, ticks and frames may do. The end runs
 * from endGame through onScoreShown to closeWithScore, with a top-up on the way if the score is
 * under the floor.
 */
#include "bonus/action/DivingUnderwaterBonus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/LayerColor.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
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

constexpr const char* kFeature = DivingUnderwaterBonus::kFeature;
constexpr const char* kFont = "LobbyFontBig";
const Size kMissingButtonSize(240.f, 90.f);
// Used for the bobbing bubbles and the fish; the diver and the camera pass their own rate of 1.
constexpr float kEaseRate = 2.f;
// The camera's return to the top and the score box's move to the middle share this time, so they
// finish together.
constexpr float kEndMoveTime = 2.5f;

// The bubbles' offsets: their own width and height times these, each with a fresh r1 (x) and r2 (y).
struct BubbleRow {
    const char* image;
    float side;  // -1 left of the middle, +1 right
    float x;
    float y;
};
// The order matters: entry i becomes collectible row 7 + i, so these five fill rows 7 to 11, which
// the chest table leaves out.
constexpr BubbleRow kBubbles[] = {
    {"chest3_bubble", -1.f, 2.5f, 3.f}, {"chest4_bubble", -1.f, 0.1f, 5.f},  {"chest6_bubble", 1.f, 2.5f, 4.f},
    {"chest1_bubble", 1.f, 2.7f, 0.6f}, {"chest2_bubble", -1.f, 3.4f, 0.6f},
};

// The chests: x in their own widths from the middle, y in BH.
struct ChestRow {
    // The 1-based row that getCollectible takes; the sprite is stored at row - 1. Together with
    // the bubbles' rows each slot must be filled exactly once, since addCollectibles adds them all
    // to the sea without a null check.
    int row;
    const char* image;
    float x;
    // Measured from the container's zero, where the background is centred, so these negative
    // values lie in its lower half: with a background 2000 high, -0.44 puts a chest at -880.
    float y;
    bool mirrored;
};
constexpr ChestRow kChests[] = {
    {1, "chest01", -1.8f, -0.44f, false},    {2, "chest02", 3.8f, -0.282f, false},
    {3, "chest03", -2.5f, -0.235f, false},   {4, "chest04", -0.1f, -0.315f, false},
    {5, "chest05", 2.5f, -0.395f, false},    {6, "chest06", 0.4f, -0.419f, false},
    {12, "chest02", -2.82f, -0.375f, false}, {13, "chest03", 3.5f, -0.355f, true},
};

// The pattern must take exactly one int. The buffer holds 23 characters and snprintf cuts off what
// goes beyond; the longest name built here, "chest_collect_0.mp3", has 19.
std::string format(const char* pattern, int value) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Can give null, so callers test the label before placing it.
LabelBMFont* label(const std::string& text) {
    return LabelBMFont::create(text, Tools::fontNameForName(kFont));
}

// A null node counts as zero size, which lets the line getters below be called with no background:
// they then return 0.
Size sizeOf(const Node* node) {
    return node ? node->getContentSize() : Size();
}

SoundHelper* sound() {
    return getSharedSoundHelper();
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------------------

DivingUnderwaterBonus* DivingUnderwaterBonus::create() {
    auto* game = new (std::nothrow) DivingUnderwaterBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    // Reached with a null game too, when the allocation failed; deleting null does nothing.
    delete game;
    return nullptr;
}

Scene* DivingUnderwaterBonus::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    // A game that could not be made leaves the scene empty, so the caller still gets a scene to
    // show.
    if (DivingUnderwaterBonus* game = create()) scene->addChild(game);
    return scene;
}

std::vector<std::string> DivingUnderwaterBonus::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"bg-diver", "diver1", "boat_1", "diving-timer", "diving-score-box", "diving-bar",
                             "diving-bar-fill", "diving-Info-Popup-bg", "bt_Play-now-Static", "bt_Play-now-Pressed"})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    // chest02 and chest03 stand in two rows each, so their names come up twice in the list.
    for (const ChestRow& row : kChests) names.push_back(Tools::imageNameByFeatureTag(row.image, kFeature));
    for (const BubbleRow& row : kBubbles) names.push_back(Tools::imageNameByFeatureTag(row.image, kFeature));
    // The labels draw from the font's page pictures, so those are listed along with the sprites'
    // own.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kFont));
    return names;
}

// Callers use the result straight away without a null check, so it has to be a sprite even for a
// picture that is missing.
Sprite* DivingUnderwaterBonus::featureSprite(const std::string& name) {
    const std::string path = Tools::imageNameByFeatureTag(name, kFeature);
    return BonusArt::existingSpriteOrEmpty(path, "DivingUnderwaterBonus::featureSprite");
}

DivingUnderwaterBonus::~DivingUnderwaterBonus() {
    // The looped music and bubbles would otherwise play on if the screen goes away before endGame
    // has stopped them.
    if (SoundHelper* helper = sound()) helper->stopAllEffects();
    m_collectibles.clear();
}

bool DivingUnderwaterBonus::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    // Needed before initScene and showInfoScreen, which place everything by it.
    m_winSize = Director::getInstance()->getWinSize();
    // The fish, the diver's swim and the boat's rocking are drawn once the play starts: their frames are decoded
    // ahead.
    std::vector<std::string> later;
    for (int fish = 1; fish <= 3; ++fish) {
        for (int frame = 1; frame <= 2; ++frame)
            later.push_back(Tools::imageNameByFeatureTag(format("fish%d_", fish) + std::to_string(frame), kFeature));
    }
    for (int frame = 1; frame <= 4; ++frame) {
        // The names must match what getAnimationWithItemName builds later: "diver" plus a number,
        // but "boat_" with the underscore.
        later.push_back(Tools::imageNameByFeatureTag("diver" + std::to_string(frame), kFeature));
        later.push_back(Tools::imageNameByFeatureTag("boat_" + std::to_string(frame), kFeature));
    }
    m_picturesAhead.decode(later);
    scheduleUpdate();
    // The scene comes before the popup, and showInfoScreen leaves m_bRunning false, so update and
    // ccTouchBegan stay idle until the play button calls startGame.
    initScene();
    registerTouchDispatcher();
    showInfoScreen();
    return true;
}

void DivingUnderwaterBonus::registerTouchDispatcher() {
    setPriority(kTouchPriorityAhead);
    // Any earlier registration is dropped first, so the layer ends up registered once, with the
    // priority just set.
    ModalLayer::unregisterTouchDispatcher();
    ModalLayer::registerWithTouchDispatcher();
}

void DivingUnderwaterBonus::unregisterTouchDispatcher() {
    ModalLayer::unregisterTouchDispatcher();
}

// This and the three getters below are fractions of the background's height. The surface, the
// lowest target and the hold line are compared with the diver's y inside the sea container, the
// held height with the container's own y.
float DivingUnderwaterBonus::getSurfaceLine() const {
    return kSurfaceLine * sizeOf(m_pBackground).height;
}

float DivingUnderwaterBonus::getLowestTarget() const {
    return kLowestTarget * sizeOf(m_pBackground).height;
}

float DivingUnderwaterBonus::getHoldLine() const {
    return kHoldLine * sizeOf(m_pBackground).height;
}

float DivingUnderwaterBonus::getHeldCameraHeight() const {
    return kHeldCamera * sizeOf(m_pBackground).height;
}

Sprite* DivingUnderwaterBonus::getCollectible(int row) const {
    // Rows start at 1. A row outside the range gives null, and so does one already collected,
    // because collect() empties its slot.
    return row >= 1 && row <= kCollectibleCount ? m_pCollectibles[row - 1] : nullptr;
}

// ---- the scene ---------------------------------------------------------------------------------------------

void DivingUnderwaterBonus::initScene() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    // Holds all that scrolls. The draw order inside is background 1, collectibles and floating
    // points 2, sea bubbles 3, boat 4, diver 5, fish 6.
    m_pSeaContainer = Node::create();
    addChild(m_pSeaContainer, 0);

    m_pBackground = featureSprite("bg-diver");
    m_pBackground->setPosition(Vec2(0.5f * W, 0.f));
    m_pSeaContainer->addChild(m_pBackground, 1);
    const Size bg = sizeOf(m_pBackground);

    m_pDiver = featureSprite("diver1");
    // The container starts at y 0, so the diver begins at mid-screen. Each followed move changes
    // his y by dy and the container's by -dy, and the sum, his height on the screen, stays 0.5 H
    // until the camera is held.
    m_pDiver->setPosition(Vec2(0.5f * W, 0.5f * H));
    m_pSeaContainer->addChild(m_pDiver, 5);
    const Size diver = sizeOf(m_pDiver);
    m_pDiverBubbles = emitterForName("diver_bubbles");
    if (m_pDiverBubbles) {
        m_pDiverBubbles->setPositionType(ParticleSystem::PositionType::GROUPED);
        // update and leaveSurface keep hiding and showing this emitter through the plain pointer,
        // so it must not remove itself.
        m_pDiverBubbles->setAutoRemoveOnFinish(false);
        m_pDiverBubbles->setPosition(Vec2(0.3f * diver.width, 0.7f * diver.height));
        m_pDiver->addChild(m_pDiverBubbles, 1);
    }
    m_pSeaBubbles = emitterForName("bubbles_underwater");
    if (m_pSeaBubbles) {
        m_pSeaBubbles->setPositionType(ParticleSystem::PositionType::GROUPED);
        m_pSeaBubbles->setAutoRemoveOnFinish(false);
        m_pSeaBubbles->setPosition(Vec2(0.23f * bg.width, -0.35f * bg.height));
        m_pSeaContainer->addChild(m_pSeaBubbles, 3);
    }

    // Needs the container and the background to exist: the chests' heights are fractions of the
    // background's.
    addCollectibles();

    m_pBoat = featureSprite("boat_1");
    m_pBoat->setPosition(Vec2(0.5f * W, 0.265f * bg.height));
    m_pSeaContainer->addChild(m_pBoat, 4);

    addHud();
}

void DivingUnderwaterBonus::addCollectibles() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    const float BH = sizeOf(m_pBackground).height;
    for (const ChestRow& row : kChests) {
        Sprite* chest = featureSprite(row.image);
        const float cw = sizeOf(chest).width;
        chest->setPosition(Vec2(0.5f * W + row.x * cw, row.y * BH));
        if (row.mirrored) chest->setScaleX(-1.f);
        chest->setTag(kChestTag);
        // The table row picks the slot, not the loop order: row 12 goes to index 11, leaving 6 to
        // 10 for the bubbles.
        m_pCollectibles[row.row - 1] = chest;
    }
    for (size_t i = 0; i < sizeof kBubbles / sizeof kBubbles[0]; ++i) {
        const BubbleRow& row = kBubbles[i];
        Sprite* bubble = featureSprite(row.image);
        const Size own = sizeOf(bubble);
        const float r1 = Tools::randomFloatBetween(-1.5f, 1.5f);
        const float r2 = Tools::randomFloatBetween(-0.2f, 0.2f);
        // The side is only a tendency. The first bubble, with x 2.5 and r1 from -1.5 to 1.5, lands
        // 1 to 4 of its widths left of the middle; the second, with x 0.1, anywhere from 1.6
        // widths left to 1.4 widths right. In height the first lies 2.8 to 3.2 of its heights
        // below mid-screen.
        bubble->setPosition(Vec2(0.5f * W + row.side * (r1 + row.x) * own.width, 0.5f * H - (r2 + row.y) * own.height));
        bubble->setTag(kBubbleTag);
        // Up 20 and down 20 cancel out, so the bubble does not drift. The pick-up test reads its
        // position of the moment, bob included.
        bubble->runAction(RepeatForever::create(
            Sequence::create(EaseInOut::create(MoveBy::create(2.5f, Vec2(0.f, 20.f)), kEaseRate),
                             EaseInOut::create(MoveBy::create(2.5f, Vec2(0.f, -20.f)), kEaseRate), nullptr)));
        m_pCollectibles[6 + i] = bubble;
    }
    // Two views of the same sprites: m_pCollectibles finds one by row, while m_collectibles holds
    // references and is the list of what is left. collect() must take a sprite out of both.
    m_collectibles.clear();
    for (Sprite* collectible : m_pCollectibles) {
        m_pSeaContainer->addChild(collectible, 2);
        m_collectibles.emplace_back(collectible);
    }
}

void DivingUnderwaterBonus::addHud() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    m_pHud = Node::create();
    // With the node at the middle of the width, children count x from the centre: -0.5 W is the
    // left edge of the screen, and x 0 is where endGame brings the score box.
    m_pHud->setPosition(Vec2(0.5f * W, 0.f));
    addChild(m_pHud, 7);

    m_pTimerPanel = featureSprite("diving-timer");
    const Size panel = sizeOf(m_pTimerPanel);
    m_pTimerPanel->setAnchorPoint(Vec2(0.f, 0.5f));
    m_pTimerPanel->setPosition(Vec2(-0.5f * W + 0.1f * panel.width, H - 1.2f * panel.height));
    m_pHud->addChild(m_pTimerPanel, 8);
    m_pTimerLabel = label(format("%d", kStartTime));
    if (m_pTimerLabel) {
        m_pTimerLabel->setAnchorPoint(Vec2(0.5f, 0.f));
        const float lh = sizeOf(m_pTimerLabel).height;
        // The label is anchored at its bottom, so going down 0.6 of its height sets the text's
        // middle a tenth of its height under the panel's. The score label below works the same way
        // with 0.65.
        m_pTimerLabel->setPosition(Vec2(0.5f * panel.width, 0.5f * panel.height - 0.6f * lh));
        m_pTimerPanel->addChild(m_pTimerLabel, 9);
    }

    m_pScoreBox = featureSprite("diving-score-box");
    const Size box = sizeOf(m_pScoreBox);
    m_pScoreBox->setPosition(Vec2(-0.5f * W + 0.54f * box.width, H - 0.5f * box.height));
    m_pHud->addChild(m_pScoreBox, 10);
    m_pScoreLabel = label("0");
    if (m_pScoreLabel) {
        m_pScoreLabel->setAnchorPoint(Vec2(0.5f, 0.f));
        const float lh = sizeOf(m_pScoreLabel).height;
        m_pScoreLabel->setPosition(Vec2(0.65f * box.width, 0.5f * box.height - 0.65f * lh));
        m_pScoreBox->addChild(m_pScoreLabel, 11);
    }

    m_pAirBar = featureSprite("diving-bar");
    const Size bar = sizeOf(m_pAirBar);
    m_pAirBar->setPosition(Vec2(-0.5f * W + 0.7f * bar.width, H - 1.3f * bar.height));
    m_pHud->addChild(m_pAirBar, 12);
    m_pAirFill = ProgressTimer::create(featureSprite("diving-bar-fill"));
    if (m_pAirFill) {
        m_pAirFill->setType(ProgressTimer::Type::BAR);
        // Midpoint at the bottom and change in y only: the bar shrinks from the top downwards as
        // the air goes.
        m_pAirFill->setMidpoint(Vec2(0.f, 0.f));
        m_pAirFill->setBarChangeRate(Vec2(0.f, 1.f));
        m_pAirFill->setPercentage(100.f);
        m_pAirFill->setPosition(Vec2(0.695f * bar.width, 0.51f * bar.height));
        m_pAirBar->addChild(m_pAirFill);
    }
}

void DivingUnderwaterBonus::showInfoScreen() {
    m_bRunning = false;
    m_pInfoPopup = featureSprite("diving-Info-Popup-bg");
    m_pInfoPopup->setPosition(Vec2(0.5f * m_winSize.width, 0.5f * m_winSize.height));
    // Order 5 puts the popup over the sea at 0 but under the HUD at 7, so the clock and score stay
    // in sight.
    addChild(m_pInfoPopup, 5);
    MenuItem* play = PictureButton::create(Tools::imageNameByFeatureTag("bt_Play-now-Static", kFeature),
                                           Tools::imageNameByFeatureTag("bt_Play-now-Pressed", kFeature), this,
                                           menu_selector(DivingUnderwaterBonus::startGame), kMissingButtonSize,
                                           "DivingUnderwaterBonus::showInfoScreen");
    if (!play) return;
    const Size popup = sizeOf(m_pInfoPopup);
    play->setTag(kPlayButtonTag);
    play->setPosition(Vec2(0.5f * popup.width, 0.13f * popup.height));
    Menu* menu = Menu::create(play, nullptr);
    if (!menu) return;
    menu->setPosition(Vec2::ZERO);
    menu->setTag(kInfoMenuTag);
    // The button can get its touch because the game's own ccTouchBegan turns touches down while
    // m_bRunning is false.
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    m_pInfoPopup->addChild(menu);
}

// ---- play ----------------------------------------------------------------------------------------------------

void DivingUnderwaterBonus::startGame(Ref*) {
    // A second press (one queued with the first) starts nothing twice.
    if (m_bRunning || m_bGameOver) return;
    // The pressed button is a child of the popup and goes with it. The pointer is cleared next, as
    // the popup may be freed here.
    if (m_pInfoPopup) m_pInfoPopup->removeFromParentAndCleanup(true);
    m_pInfoPopup = nullptr;
    m_bRunning = true;
    m_bGameOver = false;
    m_bCameraHeld = false;
    m_bOutOfAir = false;
    // Starts as true wherever the diver is; the first update that finds him at or below the
    // surface line then calls leaveSurface, which turns it off and shows his bubbles.
    m_bAtSurface = true;
    m_dAir = kFullAir;
    m_nScore = 0;
    m_nTimeLeft = kStartTime;
    m_nSpeed = kSpeed;
    startTimer();
    startAirTimer();
    animateBoat();
    startFish1Animation();
    startFish2Animation();
    startFish3Animation();
    if (SoundHelper* helper = sound()) {
        // The ids are kept because endGame needs them to stop the two loops.
        m_nMusicId = helper->playFeatureEffectLooped(" underwater_diver_bg.mp3", kFeature);
        m_nBubblesId = helper->playFeatureEffectLooped("bubbles.mp3", kFeature);
    }
}

void DivingUnderwaterBonus::startTimer() {
    schedule(schedule_selector(DivingUnderwaterBonus::timerTick), 1.f);
}

void DivingUnderwaterBonus::startAirTimer() {
    schedule(schedule_selector(DivingUnderwaterBonus::airTimerTick), kAirTickInterval);
}

bool DivingUnderwaterBonus::ccTouchBegan(Touch* touch, Event*) {
    // While out of air, taps are refused so that nothing interrupts the forced rise to the surface
    // or the refill.
    if (!m_bRunning || m_bGameOver || m_bOutOfAir || !touch || !m_pSeaContainer) return false;
    // Converting to the container's space takes the scroll out: with the container raised by 200,
    // a tap at screen height 300 means sea height 100. The target is kept because update swims to
    // it again when the camera is released.
    m_target = m_pSeaContainer->convertToNodeSpace(touch->getLocation());
    moveDiverToLocation(m_target);
    return true;
}

void DivingUnderwaterBonus::moveDiverToLocation(const Vec2& t) {
    if (!m_pDiver || !m_pSeaContainer) return;
    // Restarts the swim frames, which onMoveEnded stops at the end of each completed move.
    animateDiver();
    const Vec2 p = m_pDiver->getPosition();
    const float S = getSurfaceLine();
    const float L = getLowestTarget();
    float dy = 0.f;
    // Only the height is limited; x is taken as tapped. A tap at or above the surface goes to 1.05
    // S, a little past the line, so that update sees him cross it and lets him breathe. A tap at
    // or below the lowest target stops at that depth.
    if (t.y > L && t.y < S) {
        dy = t.y - p.y;
    } else if (t.y >= S) {
        dy = 1.05f * S - p.y;
    } else {
        dy = L - p.y;
    }
    const float dx = t.x - p.x;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The old move is stopped as a whole sequence, its onMoveEnded call included; otherwise that
    // call would arrive later and stop the new swim's frames and tilt.
    m_pDiver->stopActionByTag(kDiverMoveTag);
    const Vec2 diverGoal(t.x, p.y + dy);
    // The container goes the opposite way by the same dy: a dive of 400 raises it by 400.
    const Vec2 cameraGoal(m_pSeaContainer->getPositionX(), m_pSeaContainer->getPositionY() - dy);
    m_pSeaContainer->stopActionByTag(kCameraMoveTag);

    // The picture faces left, so it is mirrored for a swim to the right; a purely vertical move
    // counts as right.
    m_pDiver->setScaleX(dx < 0.f ? 1.f : -1.f);
    const float tilt = dx < 0.f ? 30.f : -30.f;
    const float rotation = m_pDiver->getRotation();
    // The rotation is only ever set to 0, 30 or -30, so comparing floats exactly works. He tilts
    // for a rise of more than 10 and otherwise lies flat; a new move also corrects a tilt left by
    // an interrupted one.
    if (rotation == 30.f || rotation == -30.f) {
        m_pDiver->setRotation(dy > 10.f ? tilt : 0.f);
    } else if (rotation == 0.f && dy > 10.f) {
        m_pDiver->setRotation(tilt);
    }

    // Swimming up is twice as fast.
    const float duration = (dy > 0.f ? 0.5f : 1.f) * distance / static_cast<float>(std::max(1, m_nSpeed));
    Action* swim = m_pDiver->runAction(Sequence::create(EaseInOut::create(MoveTo::create(duration, diverGoal), 1.f),
                                                        TZFuncHelper::create([this] { onMoveEnded(); }), nullptr));
    if (swim) swim->setTag(kDiverMoveTag);
    // With the camera held, only the diver moves, so he travels up or down the screen itself. When
    // it follows, it must have the same duration and easing as his swim, or his height on the
    // screen would waver.
    if (!m_bCameraHeld) {
        // The camera moves with the diver, so he stays at the same height on the screen.
        Action* camera = m_pSeaContainer->runAction(EaseInOut::create(MoveTo::create(duration, cameraGoal), 1.f));
        if (camera) camera->setTag(kCameraMoveTag);
    }
}

void DivingUnderwaterBonus::onMoveEnded() {
    if (!m_pDiver) return;
    m_pDiver->stopActionByTag(kDiverMoveTag);
    m_pDiver->stopActionByTag(kDiverAnimationTag);
    // Being level again at rest is also what lets the next move start from a known angle.
    m_pDiver->setRotation(0.f);
    SmartLogger::log("%f,%f", m_pDiver->getPositionY(), getSurfaceLine());
}

void DivingUnderwaterBonus::animateDiver() {
    if (!m_pDiver) return;
    // Called on each new move, so the running loop is replaced rather than stacked.
    m_pDiver->stopActionByTag(kDiverAnimationTag);
    Animation* frames = getAnimationWithItemName("diver", 0.5f, 4);
    if (!frames || frames->getFrameCount() == 0) return;
    Action* animation = m_pDiver->runAction(RepeatForever::create(Animate::create(frames)));
    if (animation) animation->setTag(kDiverAnimationTag);
}

void DivingUnderwaterBonus::update(float) {
    // Nothing moves the game before the play button or once the end has begun (the end's camera move
    // must not be taken over by the hold, and nothing is collected after the score is shown).
    if (!m_bRunning || m_bGameOver || !m_pDiver || !m_pSeaContainer) return;
    const float y = m_pDiver->getPositionY();
    const float D = getHoldLine();
    const float held = getHeldCameraHeight();
    // At the hold line the camera stops at a fixed height and the diver goes on down the screen.
    // Setting the height outright removes any overshoot from the last frame's move.
    if (!m_bCameraHeld && y <= D) {
        m_pSeaContainer->stopActionByTag(kCameraMoveTag);
        m_pSeaContainer->setPositionY(held);
        m_bCameraHeld = true;
    } else if (m_bCameraHeld && m_pSeaContainer->getPositionY() <= held && y >= D) {
        m_bCameraHeld = false;
        // The swim under way was started without a camera move. Starting it again from here to the
        // same target gives the camera its share of the way that is left.
        moveDiverToLocation(m_target);
    }

    checkForChest();
    // checkForChest may just have ended the game; going on could start the air timers again after
    // endGame had stopped them.
    if (m_bGameOver) return;

    const float S = getSurfaceLine();
    const float now = m_pDiver->getPositionY();
    // The flag makes each crossing count once: breathAir sets it on the way up and leaveSurface
    // clears it on the way down.
    if (now >= S && !m_bAtSurface) {
        breathAir();
        if (m_pDiverBubbles) m_pDiverBubbles->setVisible(false);
    } else if (m_bAtSurface && now <= S) {
        leaveSurface();
    }
}

void DivingUnderwaterBonus::leaveSurface() {
    m_bAtSurface = false;
    startAirTimer();
    unschedule(schedule_selector(DivingUnderwaterBonus::fillAirTimerTick));
    // The refill goes one step past full before it stops, so the surplus is cut off here and a
    // dive begins with full air at most.
    m_dAir = std::min(m_dAir, kFullAir);
    if (m_pDiverBubbles) m_pDiverBubbles->setVisible(true);
}

// ---- air -------------------------------------------------------------------------------------------------------

void DivingUnderwaterBonus::airTimerTick(float) {
    m_dAir -= kAirDrain;
    if (m_pAirFill) m_pAirFill->setPercentage(static_cast<float>(m_dAir * 100.0 / kFullAir));
    if (m_dAir > 0.0) return;
    runAction(Sequence::create(TZFuncHelper::create([this] { showRedHitFlash(); }), DelayTime::create(0.3f),
                               TZFuncHelper::create([this] { showRedHitFlash(); }), nullptr));
    // From here taps are refused and the clock loses 2 a second, until fillAirTimerTick clears the
    // flag.
    m_bOutOfAir = true;
    // Stopping the timer keeps the flashes and the forced rise from starting again on the next
    // tick.
    unschedule(schedule_selector(DivingUnderwaterBonus::airTimerTick));
    if (!m_pDiver) return;
    // He rises to the surface by himself.
    m_target = Vec2(m_pDiver->getPositionX(), 1.1f * getSurfaceLine());
    // The target at 1.1 of the surface line only has to lie above it: moveDiverToLocation turns
    // any such height into 1.05.
    moveDiverToLocation(m_target);
}

void DivingUnderwaterBonus::breathAir() {
    if (SoundHelper* helper = sound()) helper->playFeatureEffect("breath.mp3", kFeature);
    // Draining and refilling swap places here, and leaveSurface swaps them back, so the two timers
    // do not work against each other.
    unschedule(schedule_selector(DivingUnderwaterBonus::airTimerTick));
    schedule(schedule_selector(DivingUnderwaterBonus::fillAirTimerTick), kRefillInterval);
    // Out of air stays until the refill is full: the taps and the doubled clock wait for it.
    m_bAtSurface = true;
}

void DivingUnderwaterBonus::fillAirTimerTick(float) {
    // The test comes before the addition, so full air is noticed one tick late. With a full 100
    // and steps of 5, the tick at 95 makes 100, and the next one clears the flag, stops the timer
    // and still adds 5.
    if (m_dAir >= kFullAir) {
        m_bOutOfAir = false;
        unschedule(schedule_selector(DivingUnderwaterBonus::fillAirTimerTick));
    }
    m_dAir += kAirRefill;
    if (m_pAirFill) m_pAirFill->setPercentage(static_cast<float>(m_dAir * 100.0 / kFullAir));
}

void DivingUnderwaterBonus::showRedHitFlash() {
    LayerColor* flash = LayerColor::create(Color4B(255, 0, 0, 200), m_winSize.width, m_winSize.height);
    if (!flash) return;
    // Order 15 covers the HUD as well. Each flash lasts 0.2 s and airTimerTick starts its two 0.3
    // s apart, so the first is gone before the second.
    addChild(flash, 15);
    flash->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create(), nullptr));
}

// ---- clock -----------------------------------------------------------------------------------------------------

void DivingUnderwaterBonus::timerTick(float) {
    m_nTimeLeft -= m_bOutOfAir ? 2 : 1;
    // Counting in twos the clock can pass 5 by: then it does not blink.
    if (m_nTimeLeft == kBlinkAt) blinkTimer();
    if (m_nTimeLeft <= 0) {
        // A step of 2 from 1 gives -1; the clock is set to 0 so that no negative time is shown.
        m_nTimeLeft = 0;
        unschedule(schedule_selector(DivingUnderwaterBonus::timerTick));
        if (m_pTimerLabel) m_pTimerLabel->setString(format("%d", m_nTimeLeft));
        endGame();
        return;
    }
    if (m_pTimerLabel) m_pTimerLabel->setString(format("%d", m_nTimeLeft));
}

void DivingUnderwaterBonus::blinkTimer() {
    if (!m_pTimerLabel) return;
    LabelBMFont* timer = m_pTimerLabel;
    // Five rounds of one second cover the last five seconds when the clock counts by ones. The
    // action runs on the label itself, so the captured pointer is not used after the label is
    // gone.
    timer->runAction(
        Repeat::create(Sequence::create(TZFuncHelper::create([timer] { timer->setColor(Color3B(255, 0, 0)); }),
                                        DelayTime::create(0.5f),
                                        TZFuncHelper::create([timer] { timer->setColor(Color3B(255, 255, 255)); }),
                                        DelayTime::create(0.5f), nullptr),
                       5));
}

// ---- collection ------------------------------------------------------------------------------------------------

void DivingUnderwaterBonus::checkForChest() {
    if (!m_pDiver || m_bGameOver) return;
    const Vec2 diver = m_pDiver->getPosition();
    // Taken from a copy: collect() shortens the list.
    const std::vector<RefPtr<Sprite>> list = m_collectibles;
    for (const RefPtr<Sprite>& item : list) {
        Sprite* collectible = item.get();
        const Size own = collectible->getContentSize();
        const Vec2 at = collectible->getPosition();
        // A box test from centre to centre: a chest 100 wide and 80 high is taken when the diver's
        // centre is less than 80 away across and 64 up or down. The mirrored chest needs no
        // special case, since the content size ignores the scale.
        if (std::fabs(at.x - diver.x) < 0.8f * own.width && std::fabs(at.y - diver.y) < 0.8f * own.height)
            collect(collectible);
    }
    // Asked after the whole pass, so several pieces taken in one frame all count before the score
    // is settled.
    if (m_collectibles.empty()) endGame();
}

void DivingUnderwaterBonus::collect(Sprite* collectible) {
    // The range is exclusive at the top: a minimum of 10 with a range of 5 would give 10 to 14.
    const int points = kMinPoints + static_cast<int>(RandomSource::nextModulo(kPointsRange));
    m_nScore += points;
    if (m_pScoreLabel) m_pScoreLabel->setString(format("%d", m_nScore));
    playChestCollectSound();
    showPoints(collectible->getPosition(), points);
    // Holds the sprite through the steps below, where the list gives up its reference and the sea
    // container then drops the child.
    RefPtr<Sprite> keep(collectible);
    for (Sprite*& slot : m_pCollectibles) {
        if (slot == collectible) slot = nullptr;
    }
    m_collectibles.erase(
        std::remove_if(m_collectibles.begin(), m_collectibles.end(),
                       [collectible](const RefPtr<Sprite>& item) { return item.get() == collectible; }),
        m_collectibles.end());
    collectible->removeFromParentAndCleanup(true);
}

void DivingUnderwaterBonus::showPoints(const Vec2& at, int points) {
    LabelBMFont* floating = label(format("%d", points));
    if (!floating || !m_pSeaContainer) return;
    floating->setScale(0.4f);
    floating->setPosition(Vec2(at.x, at.y + floating->getContentSize().height));
    // Added to the sea and not the HUD, so the number stays at the spot of the find while the
    // camera moves.
    m_pSeaContainer->addChild(floating, 2);
    floating->runAction(Sequence::create(Spawn::create(MoveBy::create(0.8f, Vec2(0.f, 20.f)),
                                                       ScaleTo::create(0.8f, 0.75f), FadeOut::create(0.8f), nullptr),
                                         RemoveSelf::create(), nullptr));
}

void DivingUnderwaterBonus::playChestCollectSound() {
    // Gives 0, 1 or 2, the numbers in the file names. The draw is made even without a sound
    // helper, so each find takes two draws, points first and then sound, whether or not anything
    // is heard.
    const int which = static_cast<int>(RandomSource::nextModulo(3));
    if (SoundHelper* helper = sound()) helper->playFeatureEffect(format("chest_collect_%d.mp3", which), kFeature);
}

// ---- the end ---------------------------------------------------------------------------------------------------

void DivingUnderwaterBonus::endGame() {
    // The clock's last tick and the last collectible can come in one frame: the end runs once.
    if (m_bGameOver) return;
    // No tap may start a new swim while the score is being shown.
    unregisterTouchDispatcher();
    if (SoundHelper* helper = sound()) {
        helper->stopLoopedEffect(static_cast<int>(m_nMusicId));
        helper->stopLoopedEffect(static_cast<int>(m_nBubblesId));
        helper->stopAllEffects();
        // Played after stopAllEffects, which would otherwise silence it as well.
        helper->playFeatureEffect("finish_bonus.mp3", kFeature);
    }
    // Set before anything else can lead back here; it also stops update, so the score cannot grow
    // after this point.
    m_bGameOver = true;
    // Owed from the end with the top-up the close will show, before the score box's show and the close.
    oweScore(static_cast<double>(std::max(m_nScore, kFloorScore)));
    unschedule(schedule_selector(DivingUnderwaterBonus::timerTick));
    unschedule(schedule_selector(DivingUnderwaterBonus::airTimerTick));
    unschedule(schedule_selector(DivingUnderwaterBonus::fillAirTimerTick));
    if (m_pDiver) m_pDiver->stopAllActions();
    if (m_pSeaContainer) {
        // A camera move still running would pull against the return to the start view. The fish
        // and the boat have their own actions and carry on.
        m_pSeaContainer->stopAllActions();
        m_pSeaContainer->runAction(MoveTo::create(kEndMoveTime, Vec2::ZERO));
    }
    if (!m_pScoreBox) {
        onScoreShown();
        return;
    }
    // The box needs 2.5 s to reach the middle of the screen and grows and shrinks back within the
    // first 2, so it is at normal size when onScoreShown runs.
    m_pScoreBox->runAction(Sequence::create(
        Spawn::create(MoveTo::create(kEndMoveTime, Vec2(0.f, 0.5f * m_winSize.height)),
                      Sequence::create(ScaleTo::create(1.f, 1.2f), ScaleTo::create(1.f, 1.f), nullptr), nullptr),
        TZFuncHelper::create([this] { onScoreShown(); }), nullptr));
}

void DivingUnderwaterBonus::onScoreShown() {
    // With a floor of 500, a score of 500 or more closes at once, while 320 first shows "+180" and
    // closes with 500. Either way the sum equals the one endGame has already owed.
    if (m_nScore >= kFloorScore) {
        closeWithScore();
        return;
    }
    awardExtraScore();
}

void DivingUnderwaterBonus::awardExtraScore() {
    LabelBMFont* extra = label(format("+%d", kFloorScore - m_nScore));
    LabelBMFont* awarded = label("EXTRA SCORE AWARDED");
    if (!extra || !m_pHud || !m_pScoreBox) {
        // Without the nodes to animate, the top-up is still given, only not shown.
        m_nScore = kFloorScore;
        closeWithScore();
        return;
    }
    const Vec2 box = m_pScoreBox->getPosition();
    const float boxWidth = m_pScoreBox->getContentSize().width;
    extra->setPosition(Vec2(box.x + 0.5f * boxWidth + 0.5f * extra->getContentSize().width, box.y));
    extra->setOpacity(0);
    m_pHud->addChild(extra, 11);
    if (awarded) {
        awarded->setPosition(Vec2(box.x, box.y - 2.f * awarded->getContentSize().height));
        awarded->setOpacity(0);
        m_pHud->addChild(awarded, 11);
        awarded->runAction(FadeIn::create(0.2f));
    }
    // The extra points fade in at the box's right edge and slide onto it. The score changes after
    // 0.4 + 1 + 0.2 + 0.2 = 1.8 s, the close follows at 2.3 s; m_nScore has to be raised before
    // that, as closeWithScore sends it as it stands.
    extra->runAction(Sequence::create(
        DelayTime::create(0.4f), FadeIn::create(1.f), MoveTo::create(0.2f, Vec2(box.x + 0.25f * boxWidth, box.y)),
        DelayTime::create(0.2f), TZFuncHelper::create([this] {
            if (m_pScoreLabel) m_pScoreLabel->setString(format("+%d", kFloorScore));
            m_nScore = kFloorScore;
        }),
        FadeOut::create(0.1f), DelayTime::create(0.4f), TZFuncHelper::create([this] { closeWithScore(); }), nullptr));
}

void DivingUnderwaterBonus::closeWithScore() {
    // The responder removes (and may free) the game while it takes the score.
    RefPtr<DivingUnderwaterBonus> keep(this);
    onClose(static_cast<double>(m_nScore));
}

// ---- animations ------------------------------------------------------------------------------------------------

Animation* DivingUnderwaterBonus::getAnimationWithItemName(const std::string& prefix, float delay, int count) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int n = 1; n <= count; ++n) {
        const std::string name = prefix + std::to_string(n);
        const std::string path = Tools::imageNameByFeatureTag(name, kFeature);
        Sprite* sprite = FileUtils::getInstance()->isFileExist(path) ? Sprite::create(path) : nullptr;
        // Frames go into the shared cache under their short names, such as "fish1_2". A picture
        // that is missing is skipped, which makes the animation shorter instead of failing.
        if (sprite && sprite->displayFrame()) cache->addSpriteFrame(sprite->displayFrame(), name);
    }
    Array* frames = Array::create();
    for (int n = 1; n <= count && frames; ++n) {
        if (SpriteFrame* frame = cache->spriteFrameByName(prefix + std::to_string(n))) frames->addObject(frame);
    }
    // With no frames at all the result is an empty animation, which is why callers check the frame
    // count before they run it.
    if (!frames || frames->count() == 0) return Animation::create();
    // Each frame shows for the delay: the helper spreads the time it is given over the frames.
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, delay * static_cast<float>(frames->count()));
    // Keeps the last frame on show when the animation ends instead of going back to the one before
    // it.
    if (animation) animation->setRestoreOriginalFrame(false);
    return animation ? animation : Animation::create();
}

Animation* DivingUnderwaterBonus::getAnimationForFishWithFishNumber(int number) {
    // Two frames of 0.2 s make a flap of 0.4 s.
    return getAnimationWithItemName(format("fish%d_", number), 0.2f, 2);
}

void DivingUnderwaterBonus::animateBoat() {
    if (!m_pBoat) return;
    // Four frames of 1.5 s each: one rocking takes 6 s.
    Animation* frames = getAnimationWithItemName("boat_", 1.5f, 4);
    if (frames && frames->getFrameCount() > 0) m_pBoat->runAction(RepeatForever::create(Animate::create(frames)));
}

Sprite* DivingUnderwaterBonus::addFish(int number, const Vec2& start, float facing) {
    Sprite* fish = featureSprite(format("fish%d_1", number));
    fish->setPosition(start);
    fish->setScaleX(facing);
    // Order 6 lets the fish pass in front of the diver. They are scenery: checkForChest looks only
    // at the collectibles.
    m_pSeaContainer->addChild(fish, 6);
    Animation* flap = getAnimationForFishWithFishNumber(number);
    if (flap && flap->getFrameCount() > 0) fish->runAction(RepeatForever::create(Animate::create(flap)));
    return fish;
}

namespace {

// A relative move, so a path built of these needs a Place at its end to bring the fish back to the
// start for the next round.
FiniteTimeAction* swimBy(float duration, const Vec2& by) {
    return EaseInOut::create(MoveBy::create(duration, by), kEaseRate);
}

// The action runs on the very fish it captures, so the pointer holds for as long as the action
// does.
FiniteTimeAction* face(Sprite* fish, float scaleX) {
    return TZFuncHelper::create([fish, scaleX] { fish->setScaleX(scaleX); });
}

}  // namespace

void DivingUnderwaterBonus::startFish1Animation() {
    const Size bg = sizeOf(m_pBackground);
    // This sprite is made only to measure the width that spaces the school; it is never added to
    // the scene.
    const float fw = sizeOf(featureSprite("fish1_1")).width;
    const Vec2 a(1.2f * bg.width, -0.35f * bg.height);
    const struct {
        Vec2 start;
        float first;
        float second;
    } school[] = {
        {a, 3.2f, 2.8f},
        {a + Vec2(0.55f * fw, 0.7f * fw), 3.1f, 2.9f},
        {a + Vec2(0.5f * fw, -0.5f * fw), 3.2f, 2.9f},
    };
    // Each fish swims left from its start by 1.3 background widths in two legs, the leader from
    // 1.2 to -0.1, then jumps back and waits 9 s. A round takes 15 s for the first two and 15.1 s
    // for the third, which falls slowly behind.
    for (const auto& one : school) {
        Sprite* fish = addFish(1, one.start, 1.f);
        fish->runAction(
            RepeatForever::create(Sequence::create(swimBy(one.first, Vec2(-0.7f * bg.width, -0.05f * bg.height)),
                                                   swimBy(one.second, Vec2(-0.6f * bg.width, 0.03f * bg.height)),
                                                   Place::create(one.start), DelayTime::create(9.f), nullptr)));
    }
}

void DivingUnderwaterBonus::startFish2Animation() {
    const Size bg = sizeOf(m_pBackground);
    const Vec2 start(1.2f * bg.width, -0.3f * bg.height);
    Sprite* fish = addFish(2, start, 1.f);
    const Size own = fish->getContentSize();
    // After 4.9 s it swims left from 1.2 to 0.27 background widths, turns and goes back one body
    // length while rising one body height, then turns again and leaves to the left. The last turn
    // restores the facing it began with, so the next round starts right. One round takes 18.3 s.
    fish->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(4.9f), swimBy(4.f, Vec2(-0.93f * bg.width, -0.05f * bg.height)),
                         face(fish, -1.f), swimBy(2.2f, Vec2(own.width, own.height)), face(fish, 1.f),
                         swimBy(4.2f, Vec2(-0.7f * bg.width, 0.03f * bg.height)), Place::create(start),
                         DelayTime::create(3.f), nullptr)));
}

void DivingUnderwaterBonus::startFish3Animation() {
    const Size bg = sizeOf(m_pBackground);
    const Size own = sizeOf(featureSprite("fish3_1"));
    const float fw = own.width;
    const float fh = own.height;
    const Vec2 a(-0.4f * bg.width, -0.3f * bg.height);
    const struct {
        Vec2 start;
        float turn;
        float last;
    } school[] = {
        {a, 2.2f, 4.2f},
        {a + Vec2(-0.5f * fw, 0.5f * fh), 2.2f, 4.2f},
        {a + Vec2(-1.25f * fw, 0.f), 2.15f, 4.2f},
        {a + Vec2(-0.75f * fw, 0.15f * fh), 2.f, 3.9f},
    };
    for (const auto& one : school) {
        // This school swims to the right, so its facing is the reverse of the others' and its
        // short turn back goes left.
        Sprite* fish = addFish(3, one.start, -1.f);
        // A round lasts 17.9 s for the first two fish, 17.85 s for the third and 17.4 s for the
        // fourth, so the formation loosens as play goes on.
        fish->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(3.5f), swimBy(4.f, Vec2(1.25f * bg.width, -0.05f * bg.height)),
                             face(fish, 1.f), swimBy(one.turn, Vec2(-fw, fh)), face(fish, -1.f),
                             swimBy(one.last, Vec2(0.7f * bg.width, 0.03f * bg.height)), Place::create(one.start),
                             DelayTime::create(4.f), nullptr)));
    }
}

ParticleSystemQuad* DivingUnderwaterBonus::emitterForName(const std::string& name) {
    ParticleSystemQuad* emitter = Tools::emitterByFeatureWithFeature(name, kFeature);
    // A missing emitter is only logged: initScene skips it, and later uses of the diver's bubbles
    // test the pointer.
    if (!emitter) SmartLogger::log("DivingUnderwaterBonus::emitterForName - no emitter %s", name.c_str());
    return emitter;
}
