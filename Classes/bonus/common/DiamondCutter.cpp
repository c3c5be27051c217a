/*
 * Runs a timed slicing game: diamonds fly in arcs over the background, and a finger drawn across
 * one cuts it for points. The Go button starts two timers, timeCount for the clock and runStep for
 * the throws and the time label, and registers the game for touches. m_liveDiamonds joins throwing
 * and cutting: runDiamondAnimation enters a flying piece with a retain of its own,
 * checkForCollision searches the list, and leaveLiveList or removeAllNodes gives the retain back.
 * At the end of the clock timeCount, onTimeEnds and endGame follow one another until onClose gets
 * the score.
 */
#include "bonus/common/DiamondCutter.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kStage = DiamondCutter::kStageTag;

std::string stagePicture(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, kStage);
}

// A picture of the game's frame (background, bars, info screen); an empty sprite, logged, when the machine's
// package lacks it, so the game still plays and ends.
Sprite* framePicture(const std::string& name) {
    return BonusArt::existingSpriteOrEmpty(stagePicture(name), "DiamondCutter::initScene");
}

void playStageEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, kStage);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

std::vector<std::string> DiamondCutter::pictures() {
    std::vector<std::string> names;
    // These are the pictures initScene puts up at once; those of laterPictures are first needed
    // after Go is pressed.
    for (const char* name :
         {"diamonds_cutter_bg", "diamonds_cutter_score_bar", "diamonds_cutter_time_bar", "diamonds_cutter_info_screen",
          "diamonds_cutter_info_screen_button_0", "diamonds_cutter_info_screen_button_1"})
        names.push_back(stagePicture(name));
    return names;
}

// Nine diamond pictures, three kinds in three sizes, then the sack and the page pictures of the
// font that showHitScore uses.
std::vector<std::string> DiamondCutter::laterPictures() {
    std::vector<std::string> names;
    for (int kind : {DIAMOND_GREEN, DIAMOND_PINK, DIAMOND_BLUE}) {
        for (int sizeLevel = 1; sizeLevel <= 3; ++sizeLevel) names.push_back(diamondPicture(kind, sizeLevel));
    }
    names.push_back(stagePicture("diamonds_cutter_sack"));
    BMFontConfiguration::addPagePicturesOf(names,
                                           Tools::fontNameByStageWithStageWithNoCache("DiamondCutterScore", kStage));
    return names;
}

DiamondCutter* DiamondCutter::create() {
    auto* game = new (std::nothrow) DiamondCutter();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Scene* DiamondCutter::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (DiamondCutter* game = DiamondCutter::create()) scene->addChild(game);
    }
    return scene;
}

bool DiamondCutter::init() {
    if (!Bonus::init()) return false;
    // The game plays its own rules, not the shared tap-to-collect.
    m_bSharedPlay = false;
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    m_sizeWindow = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", m_sizeWindow.width, m_sizeWindow.height);
    // The diamonds of every colour and cut, the sack and the points' font show once the play is on.
    m_picturesAhead.decode(laterPictures());
    // initScene writes the first time label from m_nTimeLeft and lays everything out by
    // m_sizeWindow, so both must be set before it runs.
    initVariables();
    initScene();
    removeAllNodes();
    return true;
}

DiamondCutter::~DiamondCutter() {
    removeTouchHandler();
    removeAllNodes();
}

// The clock counts in half seconds: m_nTimeLeft / 2 is the number on the label. m_nShownSeconds
// starts equal to what initScene writes, so updateTimeLabel leaves the text alone until the number
// changes.
void DiamondCutter::initVariables() {
    m_nTimeLeft = kStartTimeLeft;
    m_nShownSeconds = kStartTimeLeft / 2;
    m_nScore = 0;
    m_bRunning = false;
}

// Starts neither the clock nor the throws; onGoButtonPressed does that.
void DiamondCutter::startGame() {
    removeAllNodes();
}

// Gives back the retains taken in runDiamondAnimation and empties the list, but leaves the sprites
// in the background. A flight that ends later no longer finds its diamond in the list, so nothing
// is released twice.
void DiamondCutter::removeAllNodes() {
    for (Diamond* diamond : m_liveDiamonds) diamond->release();
    m_liveDiamonds.clear();
}

void DiamondCutter::initScene() {
    const Size& window = m_sizeWindow;
    m_pBackground = framePicture("diamonds_cutter_bg");
    m_pBackground->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pBackground->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    addChild(m_pBackground, 0);
    const Size background = m_pBackground->getContentSize();

    m_pScoreBar = framePicture("diamonds_cutter_score_bar");
    const Size scoreBar = m_pScoreBar->getContentSize();
    // For a centred sprite this puts the left edge at 20% of the background's width and the top
    // edge at 95% of its height: on a 1000 by 600 background a 200 by 60 bar goes to (300, 540).
    m_pScoreBar->setPosition(
        Vec2(0.2f * background.width + 0.5f * scoreBar.width, 0.95f * background.height - 0.5f * scoreBar.height));
    m_pBackground->addChild(m_pScoreBar, 4);
    m_pScoreLabel = LabelTTF::create("0", "Arial", 30);
    m_pScoreLabel->setPosition(Vec2(0.7f * scoreBar.width, 0.55f * scoreBar.height));
    m_pScoreBar->addChild(m_pScoreLabel, 4);

    m_pTimeBar = framePicture("diamonds_cutter_time_bar");
    const Size timeBar = m_pTimeBar->getContentSize();
    m_pTimeBar->setPosition(
        Vec2(0.6f * background.width + 0.5f * timeBar.width, 0.95f * background.height - 0.5f * timeBar.height));
    m_pBackground->addChild(m_pTimeBar, 4);
    char text[16];
    std::snprintf(text, sizeof text, "00:%d", m_nTimeLeft / 2);
    m_pTimeLabel = LabelTTF::create(text, "Arial", 30);
    m_pTimeLabel->setAnchorPoint(Vec2(0.3f, 0.15f));
    m_pTimeLabel->setPosition(
        Vec2(m_pTimeBar->getPositionX() + timeBar.width / 7.f, m_pTimeBar->getPositionY() - timeBar.height / 30.f));
    // The time label is a child of the background, not of its bar, so onTimeEnds has to fade the
    // two separately. The score label hangs in its bar and travels with it.
    m_pBackground->addChild(m_pTimeLabel, 4);

    m_pInfoScreen = framePicture("diamonds_cutter_info_screen");
    const Size info = m_pInfoScreen->getContentSize();
    m_pInfoScreen->setPosition(Vec2(0.5f * background.width, 0.5f * background.height));
    m_pBackground->addChild(m_pInfoScreen, 7);
    m_pGoButton = MenuItemImage::create(stagePicture("diamonds_cutter_info_screen_button_0"),
                                        stagePicture("diamonds_cutter_info_screen_button_1"), this,
                                        menu_selector(DiamondCutter::onGoButtonPressed));
    if (!m_pGoButton) {
        // Without its pictures the button is still there to start the game.
        SmartLogger::log("DiamondCutter::initScene - the Go button's pictures are missing");
        m_pGoButton = MenuItem::create(this, menu_selector(DiamondCutter::onGoButtonPressed));
        m_pGoButton->setContentSize(Size(0.25f * window.width, 0.12f * window.height));
    }
    m_pGoButton->setPosition(Vec2(0.5f * info.width, 0.18f * window.height));
    Menu* menu = Menu::createWithItem(m_pGoButton);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    m_pInfoScreen->addChild(menu, 7);

    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageBackgroundMusic("diamonds_cutter_bg_music.mp3", kStage, true);

    m_pCutEffect = Tools::emitterByStageWithStage("CutEffect", kStage);
    if (m_pCutEffect) {
        // One emitter serves all strokes: ccTouchBegan restarts it and ccTouchEnded stops it, so
        // it must not remove itself when its particles run out. FREE leaves particles where they
        // were emitted while the emitter follows the finger.
        m_pCutEffect->setAutoRemoveOnFinish(false);
        m_pCutEffect->setPositionType(ParticleSystem::PositionType::FREE);
        m_pCutEffect->setDuration(ParticleSystem::DURATION_INFINITY);
        m_pCutEffect->stopSystem();
        addChild(m_pCutEffect, 4);
    }
    m_sizePlayArea = window;
}

void DiamondCutter::onExit() {
    removeTouchHandler();
    Bonus::onExit();
}

// Called from onExit, endGame and the destructor; the flag lets the first call unregister and
// turns the later ones into no-ops.
void DiamondCutter::removeTouchHandler() {
    if (!m_bTouchHandlerRegistered) return;
    m_bTouchHandlerRegistered = false;
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

// ---- the clock and the throws ------------------------------------------------------------------------------

void DiamondCutter::onGoButtonPressed(Ref*) {
    // A second press would schedule and register again, so a running game or a screen already gone
    // ends the call here.
    if (m_bRunning || !m_pInfoScreen) return;
    m_pInfoScreen->setVisible(false);
    m_pInfoScreen->removeFromParentAndCleanup(true);
    // The button hangs in the info screen and goes with it, so both pointers are cleared together.
    m_pInfoScreen = nullptr;
    m_pGoButton = nullptr;
    if (!m_bTouchHandlerRegistered) {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, false);
        m_bTouchHandlerRegistered = true;
    }
    schedule(schedule_selector(DiamondCutter::timeCount), kClockInterval);
    schedule(schedule_selector(DiamondCutter::runStep), kClockInterval);
    m_bRunning = true;
}

void DiamondCutter::timeCount(float) {
    // The tests use the value from before the decrement. With 1 left, a tick sets 0 and
    // checkForCollision refuses cuts from then on; the next tick finds 0 and ends the play. That
    // is why the score can be owed below without changing afterwards.
    const int before = m_nTimeLeft--;
    if (before == kSackTimeLeft) {
        throwSack();
    } else if (before == kTimeUpSoundTimeLeft) {
        playStageEffect("diamonds_cutter_time_up.mp3");
    } else if (before <= 0) {
        unschedule(schedule_selector(DiamondCutter::timeCount));
        unschedule(schedule_selector(DiamondCutter::runStep));
        m_bRunning = false;
        // No cut scores any more: the score is owed from here, before the end's show and the close.
        oweScore(static_cast<double>(m_nScore));
        if (m_pTimeLabel) m_pTimeLabel->runAction(Blink::create(1.5f, 3));
        // The delay equals the blink's 1.5 s, so the label has stopped blinking when onTimeEnds
        // fades it.
        scheduleOnce(schedule_selector(DiamondCutter::onTimeEnds), 1.5f);
        for (Diamond* diamond : m_liveDiamonds) diamond->runAction(FadeOut::create(1.f));
    }
}

void DiamondCutter::runStep(float) {
    // Two throws in three, while 2 s or more are left.
    if (m_nTimeLeft >= kLowestThrowTimeLeft && RandomSource::nextModulo(3) != 0) createRandomColorDiamond();
    updateTimeLabel();
}

void DiamondCutter::createRandomColorDiamond() {
    if (Diamond* diamond = createDiamondSprite(getRandomColor(), 3)) popNewDiamond(diamond);
}

void DiamondCutter::updateTimeLabel() {
    // A count of 20 gives "00:10" and 19 gives "00:09", hence the leading zero from 19 down. A
    // tick that does not change the shown second returns before the label is touched.
    const int seconds = m_nTimeLeft / 2;
    if (seconds == m_nShownSeconds) return;
    m_nShownSeconds = seconds;
    char text[16];
    std::snprintf(text, sizeof text, m_nTimeLeft > 19 ? "00:%d" : "00:0%d", seconds);
    if (m_pTimeLabel) m_pTimeLabel->setString(text);
}

void DiamondCutter::updateScoreLabel() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nScore);
    if (m_pScoreLabel) m_pScoreLabel->setString(text);
}

// Gives 0, 1 or 2, that is blue, green or pink, and never the sack's 3.
int DiamondCutter::getRandomColor() {
    return static_cast<int>(RandomSource::nextModulo(3));
}

// A whole number from 0 to width - 1; the test keeps a zero width out of the modulo.
int DiamondCutter::randomXpos() {
    const int width = static_cast<int>(m_sizeWindow.width);
    return width > 0 ? static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(width))) : 0;
}

// Keeps 31 random bits and divides them by 2^31: 0x40000000 gives 0.5. The cast to float can round
// the very largest values up to 1, so callers must accept both ends of their ranges.
float DiamondCutter::r01() {
    return static_cast<float>(static_cast<double>(RandomSource::next() & 0x7fffffffu) / 2147483648.0);
}

float DiamondCutter::randomFloatBetween(float a, float b) {
    return a + (b - a) * r01();
}

BezierConfig DiamondCutter::buildBezierWithEndPoint(const Vec2& end, const Vec2& first, const Vec2& second) {
    BezierConfig curve;
    curve.endPosition = end;
    curve.controlPoint_1 = first;
    curve.controlPoint_2 = second;
    return curve;
}

// Kind 1 at level 2 gives "diamonds_cutter_diamond_green2". A kind other than green or pink gets
// the blue picture, and createDiamondSprite stores the kind by the same rule, so the colour seen
// and the points given agree.
std::string DiamondCutter::diamondPicture(int kind, int sizeLevel) {
    const char* colour = kind == DIAMOND_GREEN ? "green" : kind == DIAMOND_PINK ? "pink" : "blue";
    return stagePicture("diamonds_cutter_diamond_" + std::string(colour) + std::to_string(sizeLevel));
}

// Returns nullptr, logged, when the picture is missing. The callers cope with that: a throw is
// skipped, and splitDiamond ignores an absent piece.
Diamond* DiamondCutter::createDiamondSprite(int kind, int sizeLevel) {
    const std::string picture = diamondPicture(kind, sizeLevel);
    Diamond* diamond = Diamond::create(picture);
    if (!diamond) {
        SmartLogger::log("DiamondCutter::createDiamondSprite - %s is missing", picture.c_str());
        return nullptr;
    }
    diamond->setKind(kind == DIAMOND_GREEN || kind == DIAMOND_PINK ? static_cast<DIAMONDS_MATCH_BONUS_DIAMONDS>(kind)
                                                                   : DIAMOND_BLUE);
    diamond->setSizeLevel(sizeLevel);
    if (Texture2D* texture = diamond->getTexture()) texture->setAntiAliasTexParameters();
    return diamond;
}

void DiamondCutter::throwSack() {
    const std::string picture = stagePicture("diamonds_cutter_sack");
    Diamond* sack = Diamond::create(picture);
    if (!sack) {
        SmartLogger::log("DiamondCutter::throwSack - %s is missing", picture.c_str());
        return;
    }
    // Level 0 keeps the sack out of the halving branch of checkForCollision; its kind then leads
    // to the branch that spills whole diamonds.
    sack->setSizeLevel(0);
    sack->setKind(DIAMOND_SACK);
    if (Texture2D* texture = sack->getTexture()) texture->setAntiAliasTexParameters();
    popNewDiamond(sack);
}

void DiamondCutter::popNewDiamond(Diamond* diamond) {
    if (!diamond || !m_pBackground) return;
    playStageEffect("diamonds_cutter_diamond_pop.mp3");
    const Size size = diamond->getContentSize();
    const float x = static_cast<float>(randomXpos());
    // The start lies half the picture's height below the bottom edge, so the diamond rises into
    // view.
    diamond->setPosition(Vec2(x, -0.5f * size.height));
    m_pBackground->addChild(diamond, diamond->getKind() == DIAMOND_SACK ? 3 : 2);

    const float width = m_sizePlayArea.width;
    const float height = static_cast<float>(static_cast<int>(m_sizePlayArea.height));
    Vec2 end;
    float x1 = 0.f;
    float x2 = 0.f;
    // A diamond flies to the side farther from its start and ends just outside it. With a play
    // area 1000 wide and a picture 100 wide, a start at x = 700 ends at -50 with control points at
    // 150 and 400; a start at 300 ends at 1050 with control points at 900 and 650.
    if (x > width / 2.f) {
        end = Vec2(static_cast<float>(static_cast<int>(-0.5f * size.width)), 0.f);
        x1 = static_cast<float>(static_cast<int>(0.15f * width));
        x2 = static_cast<float>(static_cast<int>(0.4f * width));
    } else {
        end = Vec2(static_cast<float>(static_cast<int>(width + 0.5f * size.width)), 0.f);
        x1 = end.x - static_cast<float>(static_cast<int>(0.15f * width));
        x2 = end.x - static_cast<float>(static_cast<int>(0.4f * width));
    }
    const float y1 = (0.75f + 0.25f * r01()) * height;
    const float y2 = (0.2f + 0.55f * r01()) * height;
    // Flight and turn each last 1 to 2.5 s but are drawn separately, so the turn may stop before
    // the flight does. The angle lies between -60 and 60 degrees.
    const float flight = 1.f + 1.5f * r01();
    const float turnDegrees = 120.f * r01() - 60.f;
    const float turnTime = 1.f + 1.5f * r01();
    runDiamondAnimation(diamond, BezierTo::create(flight, buildBezierWithEndPoint(end, Vec2(x1, y1), Vec2(x2, y2))),
                        RotateBy::create(turnTime, turnDegrees));
}

// The first step of the sequence puts the diamond on the live list with a retain, and from then
// until the move ends it can be cut. The turn runs beside the sequence and has no part in the
// diamond's lifetime.
void DiamondCutter::runDiamondAnimation(Diamond* diamond, ActionInterval* move, ActionInterval* turn) {
    if (!diamond) return;
    // The lambdas hold the diamond through its own actions, which end with it.
    diamond->runAction(Sequence::create(CallFunc::create([this, diamond] {
                                            diamond->retain();
                                            m_liveDiamonds.push_back(diamond);
                                        }),
                                        move, CallFunc::create([this, diamond] { leaveLiveList(diamond); }),
                                        RemoveSelf::create(true), nullptr));
    diamond->runAction(turn);
}

// Reached both by a cut and by the end of the flight. A cut diamond flies on unseen, so its flight
// calls this a second time; the early return then prevents a second release.
void DiamondCutter::leaveLiveList(Diamond* diamond) {
    auto found = std::find(m_liveDiamonds.begin(), m_liveDiamonds.end(), diamond);
    if (found == m_liveDiamonds.end()) return;
    m_liveDiamonds.erase(found);
    diamond->release();
}

// ---- the cut -------------------------------------------------------------------------------------------------

bool DiamondCutter::ccTouchBegan(Touch* touch, Event*) {
    if (m_pCutEffect) {
        if (touch) m_pCutEffect->setPosition(touch->getLocation());
        m_pCutEffect->resetSystem();
    }
    // Accepting the touch is what brings its moves to ccTouchMoved. Pressing alone cuts nothing,
    // since the hit test runs on moves.
    return true;
}

void DiamondCutter::ccTouchMoved(Touch* touch, Event*) {
    if (touch) checkForCollision(touch->getLocation());
}

void DiamondCutter::ccTouchEnded(Touch*, Event*) {
    if (m_pCutEffect) m_pCutEffect->stopSystem();
}

void DiamondCutter::coolDownEffect(float) {
    m_bSliceCoolDown = false;
}

// Smaller pieces are worth more. A blue diamond gives 7 - 0 - 3 = 4 whole, 5 for a half and 6 for
// a quarter, so cutting it up completely brings 4 + 2 * 5 + 4 * 6 = 38. Pink starts from 5 and
// brings 2 + 2 * 3 + 4 * 4 = 24. The sack gives 4.
int DiamondCutter::calcScore(Diamond* diamond) const {
    if (!diamond) return 0;
    const int base = diamond->getKind() == DIAMOND_SACK ? 4 : 7 - diamond->getKind();
    return base - diamond->getSizeLevel();
}

void DiamondCutter::checkForCollision(const Vec2& point) {
    if (m_nTimeLeft < 1) return;
    if (m_pCutEffect) m_pCutEffect->setPosition(point);

    Diamond* hit = nullptr;
    // The touch is in world coordinates and the bounding box in those of the parent, so the point
    // is converted first. The search stops at the first match: one move cuts at most one diamond,
    // the one longest in the list where several overlap.
    for (Diamond* diamond : m_liveDiamonds) {
        Node* parent = diamond->getParent();
        const Vec2 local = parent ? parent->convertToNodeSpace(point) : point;
        if (diamond->getBoundingBox().containsPoint(local)) {
            hit = diamond;
            break;
        }
    }
    if (!hit) return;
    // The hit diamond leaves the list below; it stays alive for the rest of this cut and its split.
    RefPtr<Diamond> keep(hit);

    // The cool-down limits the slice sound to one per 0.1 s; cuts made in between still split and
    // score.
    if (!m_bSliceCoolDown) {
        m_bSliceCoolDown = true;
        playStageEffect("diamonds_cutter_diamond_slice.mp3");
        scheduleOnce(schedule_selector(DiamondCutter::coolDownEffect), 0.1f);
    }

    // Level 3 splits into two of level 2, and those into two of level 1 each. A level 1 piece
    // matches neither branch: it just vanishes and scores.
    if (hit->getSizeLevel() >= 2) {
        Diamond* right = createDiamondSprite(hit->getKind(), hit->getSizeLevel() - 1);
        Diamond* left = createDiamondSprite(hit->getKind(), hit->getSizeLevel() - 1);
        // The halves wait 0.03 s, held with the diamond they come from (let go with the step, run or not).
        RefPtr<Diamond> parent(hit);
        RefPtr<Diamond> rightHalf(right);
        RefPtr<Diamond> leftHalf(left);
        runAction(Sequence::create(DelayTime::create(0.03f), CallFunc::create([this, parent, rightHalf, leftHalf] {
                                       splitDiamond(rightHalf.get(), parent.get(), true);
                                       splitDiamond(leftHalf.get(), parent.get(), false);
                                   }),
                                   nullptr));
    } else if (hit->getKind() == DIAMOND_SACK) {
        for (int i = 0; i < kSackPieces; ++i) {
            // The 1st, 3rd, 5th ... piece goes left, the 2nd, 4th ... right.
            if (Diamond* piece = createDiamondSprite(getRandomColor(), 3)) splitDiamond(piece, hit, i % 2 == 1);
        }
    }

    // Made invisible rather than removed, the diamond keeps its place in the background and its
    // flight, and the delayed split reads its position from it. Off the list, it cannot be hit
    // again.
    hit->setOpacity(0);
    leaveLiveList(hit);
    const int points = calcScore(hit);
    m_nScore += points;
    updateScoreLabel();
    showHitScore(points, hit->getPosition());
}

void DiamondCutter::splitDiamond(Diamond* piece, Diamond* parent, bool right) {
    if (!piece || !parent || !m_pBackground) return;
    const Size parentSize = parent->getContentSize();
    const Size size = piece->getContentSize();
    const float side = static_cast<float>(static_cast<int>(right ? parentSize.width : -parentSize.width));
    // Each piece starts a quarter of the parent's width to its side and a quarter of its height
    // up: a 120 by 80 parent at (500, 300) puts the right piece at (530, 320) and the left one at
    // (470, 320).
    piece->setPosition(Vec2(parent->getPositionX() + side * 0.25f, parent->getPositionY() + 0.25f * parentSize.height));
    m_pBackground->addChild(piece, 1);

    const float width = m_sizePlayArea.width;
    const float height = static_cast<float>(static_cast<int>(m_sizePlayArea.height));
    const Vec2 end = right ? Vec2(static_cast<float>(static_cast<int>(width + 0.5f * size.width)), 0.f)
                           : Vec2(static_cast<float>(static_cast<int>(-0.5f * size.width)), 0.f);
    // Both control points share this x, 15% of the width in from the end point. In a play area
    // 1000 wide, a piece 60 wide going right ends at 1030 and bends at 880; going left it ends at
    // -30 and bends at 150.
    const float x = right ? end.x - static_cast<float>(static_cast<int>(0.15f * width))
                          : static_cast<float>(static_cast<int>(0.15f * width));
    const float y1 = (0.9f + 0.1f * r01()) * height;
    const float y2 = (0.25f + 0.5f * r01()) * height;
    const float duration = 0.75f + 2.25f * r01();
    const float turn = 90.f * r01() - 45.f;
    runDiamondAnimation(piece, BezierTo::create(duration, buildBezierWithEndPoint(end, Vec2(x, y1), Vec2(x, y2))),
                        RotateBy::create(duration, turn));
}

void DiamondCutter::showHitScore(int points, const Vec2& position) {
    if (!m_pBackground) return;
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    const std::string font = Tools::fontNameByStageWithStageWithNoCache("DiamondCutterScore", kStage);
    LabelBMFont* label = FileUtils::getInstance()->isFileExist(font) ? LabelBMFont::create(text, font) : nullptr;
    // Without the machine's score font the points still show, in the app's number font.
    if (!label) label = LabelBMFont::create(text, Tools::fontNameForName("generic-numbers-font-regular"));
    if (!label) return;
    const Vec2 at(static_cast<float>(static_cast<int>(position.x)), static_cast<float>(static_cast<int>(position.y)));
    label->setPosition(at);
    m_pBackground->addChild(label, 4);
    // The label climbs 20 units in 2 s but has faded out after the first, so it is already
    // invisible when it removes itself.
    label->runAction(Sequence::create(MoveTo::create(2.f, Vec2(at.x, at.y + 20.f)), RemoveSelf::create(true), nullptr));
    label->runAction(FadeTo::create(1.f, 0));
}

// ---- the end -------------------------------------------------------------------------------------------------

void DiamondCutter::onTimeEnds(float) {
    unschedule(schedule_selector(DiamondCutter::onTimeEnds));
    if (m_pTimeBar) m_pTimeBar->runAction(FadeOut::create(0.5f));
    if (m_pTimeLabel) m_pTimeLabel->runAction(FadeOut::create(0.5f));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    // The bar, with the score in it, slides for 1 s; endGame follows after 1.5 s, which leaves the
    // total standing for another half second.
    if (m_pScoreBar && m_pBackground) m_pScoreBar->runAction(MoveTo::create(1.f, m_pBackground->getPosition()));
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { endGame(); }), nullptr));
}

// Touches are cut off first, so no cut can arrive while the scene is taken down. The list's
// retains are given back before the children go, and the pointers are cleared because the nodes
// behind them are gone. onClose comes last, when nothing here depends on the scene any more.
void DiamondCutter::endGame() {
    removeTouchHandler();
    // The responder usually removes this game while it takes the score.
    RefPtr<DiamondCutter> keep(this);
    removeAllNodes();
    removeAllChildrenWithCleanup(true);
    m_pBackground = nullptr;
    m_pScoreBar = nullptr;
    m_pTimeBar = nullptr;
    m_pScoreLabel = nullptr;
    m_pTimeLabel = nullptr;
    m_pCutEffect = nullptr;
    onClose(static_cast<double>(m_nScore));
}
