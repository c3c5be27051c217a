/*
 * Runs a bubble-shooting game from its instructions to its closing score. The go button registers
 * the touches, starts the clock and loads the cannon; from then on a drag or a tap turns the
 * cannon and the release shoots. One bubble waits in the container below while another sits in the
 * cannon, and the switch button exchanges them. endGame runs once, owes the final score at once,
 * and then plays one of three endings that bring m_score up to that figure before the bonus
 * closes.
 */
#include "bonus/arcade/BubblesCannon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "bonus/arcade/BubblesCannonWorldListener.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusPhysics.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kPi = 3.14159265358979f;

// Stand-in sizes of the pictures the layout is measured from.
const Size kCannonFrontSize(80.f, 140.f);
const Size kBarSize(220.f, 60.f);
const Size kBubbleSize(52.f, 52.f);
const Size kContainerSize(150.f, 90.f);
const Size kSwitchSize(80.f, 80.f);
const Size kInfoSize(900.f, 520.f);
const Size kGoSize(240.f, 90.f);

// Accepts a null label, so callers need no check when a font could not be loaded.
void setNumber(LabelBMFont* label, const char* format, int value) {
    if (!label) return;
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

void antiAlias(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

ActionInterval* popInAction() {
    return Spawn::create(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f), nullptr),
                         FadeIn::create(0.1f), nullptr);
}

ActionInterval* pulse(float low, float high) {
    return Sequence::create(ScaleTo::create(1.f, low), ScaleTo::create(1.f, high), nullptr);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

BubblesCannon* BubblesCannon::create() {
    return createWith(new (std::nothrow) BubblesCannon());
}

// If the game cannot be created, the scene comes back empty rather than null.
Scene* BubblesCannon::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (BubblesCannon* game = BubblesCannon::create()) scene->addChild(game);
    }
    return scene;
}

BubblesCannon::BubblesCannon() = default;

BubblesCannon::~BubblesCannon() {
    unscheduleUpdate();
    unregisterTouchDispatcher();
    NotificationCenter::getInstance()->removeObserver(this, kSkipEvent);
    // The bubbles go before the physics world that holds their bodies, and the world goes before
    // its contact listener, so nothing is left pointing at something already freed.
    m_grid.clear();
    m_bubbleStack.clear();
    m_pendingRemoval.clear();
    m_cannonBubble.reset();
    m_physics.reset();
    m_contactListener.reset();
}

bool BubblesCannon::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    // The layer's own touch handling stays off: the game registers itself as a targeted delegate
    // once the instructions are closed.
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    m_winSize = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", m_winSize.width, m_winSize.height);
    m_isGameOver = false;
    // Held while it lives: the bubbles and the end's titles come in play.
    m_picturesAhead.decode(pictures());
    // Has to come before the grid and the stack: it sets the bubble size, the rows and columns,
    // and the container that the first waiting bubble is added to.
    initScene();
    createWorld();
    createGrid();
    createWorldWalls();
    loadBubbleStack();
    showInfoScreen();
    NotificationCenter::getInstance()->addObserver(this, notification_selector(BubblesCannon::handleSkipFromBaseStage),
                                                   kSkipEvent);
    return true;
}

void BubblesCannon::onExit() {
    unregisterTouchDispatcher();
    unscheduleUpdate();
    Bonus::onExit();
}

std::string BubblesCannon::picture(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

// Falls back to the lobby's big font, with a log line, when the package has no such file. Creating
// the label may still fail, so the labels are checked for null where they are used.
std::string BubblesCannon::font(const std::string& name) const {
    const std::string path = Tools::fontNameByFeatureWithFeatureWithNoCache(name, kFeature);
    if (FileUtils::getInstance()->isFileExist(path)) return path;
    SmartLogger::log("BubblesCannon::font - %s is missing", path.c_str());
    return Tools::fontNameForName("LobbyFontBig");
}

void BubblesCannon::playEffect(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeature);
}

// A missing parent or effect is passed over in silence. The emitter removes itself when it
// finishes, so nobody has to keep it.
void BubblesCannon::addEmitter(const std::string& name, Node* parent, const Vec2& at, int zOrder) {
    if (!parent) return;
    ParticleSystemQuad* emitter = Tools::emitterByFeatureWithFeature(name, kFeature);
    if (!emitter) return;
    emitter->setPosition(at);
    emitter->setAutoRemoveOnFinish(true);
    parent->addChild(emitter, zOrder);
}

// ---- the screen ----------------------------------------------------------------------------------------------

void BubblesCannon::initScene() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    const char* caller = "BubblesCannon::initScene";
    m_timeLeft = 0;
    m_score = 0;
    m_minCannonAngle = -60;
    m_maxCannonAngle = 60;

    Sprite* background = BonusArt::existingSpriteOrStandIn(picture("bubble_match_bg"), caller, Size(W, H));
    background->setPosition(Vec2(W / 2, H / 2));
    addChild(background, 0);

    m_scoreBar = BonusArt::existingSpriteOrStandIn(picture("bubble_match_score_bar"), caller, kBarSize);
    const Size scoreBar = m_scoreBar->getContentSize();
    m_scoreBar->setPosition(Vec2(scoreBar.width / 2, H - scoreBar.height / 2));
    addChild(m_scoreBar, 6);

    m_timeBar = BonusArt::existingSpriteOrStandIn(picture("bubble_match_time_bar"), caller, kBarSize);
    const Size timeBar = m_timeBar->getContentSize();
    m_timeBar->setPosition(Vec2(W - timeBar.width / 2, H - timeBar.height / 2));
    addChild(m_timeBar, 6);

    Sprite* front = BonusArt::existingSpriteOrStandIn(picture("bubble_match_cannon_front"), caller, kCannonFrontSize);
    Sprite* back = BonusArt::existingSpriteOrStandIn(picture("bubble_match_cannon_back"), caller, kCannonFrontSize);
    Sprite* drawer = BonusArt::existingSpriteOrStandIn(picture("bubble_match_drawer"), caller, kCannonFrontSize);
    const Size frontSize = front->getContentSize();
    m_cannon = Node::create();
    m_cannon->setContentSize(frontSize);
    m_cannon->setPosition(Vec2(W / 2, 0.2f * H));
    addChild(m_cannon, 2);
    // The parts share an anchor 35% up their own picture. Front and back sit with it on the
    // cannon's origin, and the drawer 0.85 of the front's height above. The back is at z-order 0
    // and the front at 2, which leaves 1 for the loaded bubble between them.
    for (Sprite* part : {front, back, drawer}) {
        part->setAnchorPoint(Vec2(0.5f, 0.35f));
        antiAlias(part);
    }
    front->setPosition(Vec2::ZERO);
    m_cannon->addChild(front, 2);
    back->setPosition(Vec2::ZERO);
    m_cannon->addChild(back, 0);
    drawer->setPosition(Vec2(front->getPositionX(), front->getPositionY() + 0.85f * frontSize.height));
    m_cannon->addChild(drawer, 1);
    // The gearing of a drag; art without a width still turns the cannon.
    m_cannonCircumference = std::max(1, static_cast<int>(frontSize.width * 2.f * kPi));

    const Vec2 cannonAt = m_cannon->getPosition();
    Sprite* limit = BonusArt::existingSpriteOrStandIn(picture("bubble_match_limit_indication"), caller, Size(W, 4.f));
    limit->setOpacity(100);
    // Lies 0.85 of the cannon's height above its pivot, the height at which the drawer stands when
    // the cannon is upright.
    limit->setPosition(Vec2(W / 2, cannonAt.y + 0.85f * m_cannon->getContentSize().height));
    addChild(limit, 0);

    m_switchButton = PictureButton::create(picture("bubble_match_switch_ball_arrow_static"),
                                           picture("bubble_match_switch_ball_arrow_pressed"), this,
                                           menu_selector(BubblesCannon::onBubbleChangePressed), kSwitchSize, caller);
    m_switchButton->setTag(kSwitchButtonTag);
    m_switchButton->setPosition(Vec2(cannonAt.x, cannonAt.y - m_switchButton->getContentSize().height / 2));
    // Stays off until startGame, because before that there is no bubble in the cannon to exchange.
    m_switchButton->setEnabled(false);
    Menu* switchMenu = Menu::createWithItem(m_switchButton);
    switchMenu->setPosition(Vec2::ZERO);
    switchMenu->setTouchPriority(-260);
    addChild(switchMenu, 3);

    m_ballContainer = BonusArt::existingSpriteOrStandIn(picture("bubble_match_ball_container"), caller, kContainerSize);
    m_ballContainer->setPosition(Vec2(cannonAt.x, cannonAt.y - m_ballContainer->getContentSize().height / 2));
    addChild(m_ballContainer, 1);

    // The labels are children of their bars and placed in the bars' coordinates, so they travel
    // along when the endings move the bars.
    m_timeLabel = LabelBMFont::create("0", font("bubble_match_time_label"));
    if (m_timeLabel) {
        m_timeLabel->setScale(0.8f);
        m_timeLabel->setPosition(Vec2(0.7f * timeBar.width, 0.5f * timeBar.height));
        m_timeBar->addChild(m_timeLabel);
    }
    m_scoreLabel = LabelBMFont::create("0", font("bubble_match_score_label"));
    if (m_scoreLabel) {
        m_scoreLabel->setScale(0.7f);
        m_scoreLabel->setPosition(Vec2(0.7f * scoreBar.width, 0.5f * scoreBar.height));
        m_scoreBar->addChild(m_scoreLabel);
    }
    if (!m_timeLabel || !m_scoreLabel) SmartLogger::log("BubblesCannon::initScene - no label font");

    addEmitter("bubbles_cannon_particle_ground_fire", this, Vec2(W / 2, -0.05f * H), 0);

    Sprite* blue = BonusArt::existingSpriteOrStandIn(picture("bubble_match_b_blue"), caller, kBubbleSize);
    m_bubbleSize = blue->getContentSize();
    if (m_bubbleSize.width < 1.f || m_bubbleSize.height < 1.f) m_bubbleSize = kBubbleSize;
    m_rows = 8;
    m_columns = 25;
    m_firstColumn = 5;
}

void BubblesCannon::showInfoScreen() {
    if (m_switchButton) m_switchButton->setEnabled(false);
    const float L = Tools::getLeftMargin();
    Layer* info = Layer::create();
    info->setTag(kInfoLayerTag);
    info->setPositionX(L);
    addChild(info, 7);
    Tools::initOpaqueBGEffect(info, 0.2f, 200, true);
    const Size layer = info->getContentSize();
    Sprite* panel = BonusArt::existingSpriteOrStandIn(picture("bubble_cannon_info_layer"),
                                                      "BubblesCannon::showInfoScreen", kInfoSize);
    // The layer is shifted right by the left margin, and the panel is shifted back by the same
    // amount. With a margin of 40 and a width of 1024 it sits at 472 in the layer, which is 512 in
    // the game.
    panel->setPosition(Vec2(layer.width / 2 - L, layer.height / 2));
    info->addChild(panel);
    m_goButton = PictureButton::create(
        picture("bubble_cannon_info_layer_button_go_static"), picture("bubble_cannon_info_layer_button_go_pressed"),
        this, menu_selector(BubblesCannon::onInfoClosed), kGoSize, "BubblesCannon::showInfoScreen");
    m_goButton->setTag(kGoButtonTag);
    m_goButton->setPosition(Vec2(panel->getContentSize().width / 2, 0.f));
    Menu* menu = Menu::createWithItem(m_goButton);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    panel->addChild(menu);
}

void BubblesCannon::onInfoClosed(Ref*) {
    Node* info = getChildByTag(kInfoLayerTag);
    // A second press finds no instructions and stops here, so the game cannot be started twice.
    if (!info) return;
    // The button belongs to the tree removed on the next line, so the pointer is cleared first.
    m_goButton = nullptr;
    info->removeFromParentAndCleanup(true);
    registerTouchDispatcher();
    startGame();
    scheduleUpdate();
}

void BubblesCannon::registerTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    // The check lets this be called repeatedly without registering the game twice. The true makes
    // the game swallow the touches it claims.
    if (!dispatcher->isDelegateRegistered(this)) dispatcher->addTargetedDelegate(this, kGameTouchPriority, true);
}

void BubblesCannon::unregisterTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void BubblesCannon::startGame() {
    m_isPlaying = true;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playFeatureBackgroundMusic("bubbles_cannon_music_bg.mp3", kFeature, true);
    m_timeLeft = kGameSeconds;
    schedule(schedule_selector(BubblesCannon::timer), 1.f);
    // Clears what an earlier shot could have left before the first bubble is loaded;
    // loadBubbleFromStack sets m_cannonBall again.
    m_cannonBall = nullptr;
    m_isHitHandled = false;
    if (m_switchButton) m_switchButton->setEnabled(true);
    loadBubbleFromStack();
}

// ---- the clock -----------------------------------------------------------------------------------------------

void BubblesCannon::timer(float) {
    // Counts down before the test, so the game ends on the tick that brings the clock to 0,
    // kGameSeconds ticks after the start.
    --m_timeLeft;
    updateTimeLabel();
    if (m_timeLeft <= 0) {
        unschedule(schedule_selector(BubblesCannon::timer));
        endGame(END_GAME_TIME_OVER);
    }
}

void BubblesCannon::updateTimeLabel() {
    setNumber(m_timeLabel, "%d", m_timeLeft);
}

void BubblesCannon::updateScoreLabel() {
    setNumber(m_scoreLabel, "%d", m_score);
}

// ---- the waiting bubble and the cannon -------------------------------------------------------------------------

Vec2 BubblesCannon::getStackBubblePosition() const {
    const Size container = m_ballContainer ? m_ballContainer->getContentSize() : kContainerSize;
    return Vec2(0.5f * container.width, 0.275f * container.height);
}

BubblesCannonBubble* BubblesCannon::createStackBubbleAtPosition(const Vec2& position) {
    return createBubble(getStackBiasedRandomBubbleType(), position, BUBBLE_TYPE_LOADED,
                        decideIfNextBubbleShouldHaveASpecialAttribute());
}

void BubblesCannon::loadBubbleStack() {
    loadNewBubbleToStack();
}

// A bubble without a record is not put on the stack, so the stack may still be empty afterwards
// and callers have to check.
void BubblesCannon::loadNewBubbleToStack() {
    BubblesCannonBubble* bubble = createStackBubbleAtPosition(getStackBubblePosition());
    BubbleBodyData* record = recordOf(bubble);
    if (!record) return;
    if (m_ballContainer) m_ballContainer->addChild(record->sprite.get(), 0, kLoadedBubbleTag);
    m_bubbleStack.emplace_back(bubble);
}

// The waiting bubble carries the same tag, so the parent tells the two apart: this looks only
// among the cannon's children.
Sprite* BubblesCannon::loadedSprite() const {
    return m_cannon ? dynamic_cast<Sprite*>(m_cannon->getChildByTag(kLoadedBubbleTag)) : nullptr;
}

void BubblesCannon::loadTheCannon(BubblesCannonBubble* bubble) {
    BubbleBodyData* record = recordOf(bubble);
    if (!record || !m_cannon) return;
    // Holds the sprite while it has no parent. Scale, rotation and position are then set afresh,
    // because they were relative to the container it came from.
    RefPtr<Sprite> sprite = record->sprite;
    sprite->removeFromParentAndCleanup(false);
    sprite->setScale(1.f);
    sprite->setRotation(0.f);
    // A place in the cannon's coordinates, 0.6 of its height up, so the bubble turns with the
    // cannon.
    sprite->setPosition(Vec2(0.f, 0.6f * m_cannon->getContentSize().height));
    m_cannon->addChild(sprite.get(), 1, kLoadedBubbleTag);
    // m_cannonBall is a bare pointer to the body and m_cannonBubble the reference that keeps its
    // bubble, so the two must be set and cleared together.
    m_cannonBall = bubble->getBody();
    m_cannonBubble = bubble;
}

// Moves the front bubble into the cannon and puts a new one in its place, so one bubble is waiting
// again afterwards. If no bubble can be made, the cannon is left as it was.
void BubblesCannon::loadBubbleFromStack() {
    if (m_bubbleStack.empty()) loadNewBubbleToStack();
    if (m_bubbleStack.empty()) return;
    // The reference keeps the bubble alive between leaving the stack and being taken over by
    // m_cannonBubble.
    RefPtr<BubblesCannonBubble> first = m_bubbleStack.front();
    m_bubbleStack.erase(m_bubbleStack.begin());
    loadTheCannon(first.get());
    loadNewBubbleToStack();
    fixBubblesOnStackPositions();
}

void BubblesCannon::fixBubblesOnStackPositions() {
    for (const RefPtr<BubblesCannonBubble>& bubble : m_bubbleStack) {
        if (BubbleBodyData* record = recordOf(bubble.get()))
            record->sprite->runAction(MoveTo::create(0.2f, getStackBubblePosition()));
    }
}

void BubblesCannon::onBubbleChangePressed(Ref*) {
    // With a ball in flight there is nothing in the cannon to give back, and after the end the
    // bubbles must stay as they are.
    if (m_isBallInFlight || m_isGameOver) return;
    playEffect("bubbles_cannon_music_button_switch_bubble_pressed.mp3");
    if (m_switchButton) m_switchButton->setRotation(m_switchButton->getRotation() + 90.f);
    switchBubbleInCannonWithABubbleFromStack();
}

// Sends the waiting bubble into the cannon and puts a new bubble with the loaded one's colour and
// special attribute in the container. The loaded bubble itself is destroyed, not moved.
void BubblesCannon::switchBubbleInCannonWithABubbleFromStack() {
    if (m_bubbleStack.empty() || !m_cannonBall || !m_ballContainer) return;
    RefPtr<BubblesCannonBubble> waiting = m_bubbleStack.front();
    BubbleBodyData* waitingRecord = recordOf(waiting.get());
    BubbleBodyData* ballRecord = BonusPhysics::userDataOf<BubbleBodyData>(m_cannonBall);
    if (!waitingRecord || !ballRecord) return;
    // Read before loadTheCannon gives the sprite a new parent, position and tag; the replacement
    // takes over these old values.
    const Vec2 p = waitingRecord->sprite->getPosition();
    const int tag = waitingRecord->sprite->getTag();

    // Made before anything is destroyed: if it fails, both bubbles are still in place. It also has
    // to come first because ballRecord hangs on the body destroyed below.
    BubblesCannonBubble* swapped = createBubble(ballRecord->color, p, BUBBLE_TYPE_LOADED, ballRecord->specialAttribute);
    BubbleBodyData* swappedRecord = recordOf(swapped);
    if (!swappedRecord) return;

    ballRecord->sprite->removeFromParentAndCleanup(true);
    m_physics->destroyBody(m_cannonBall);
    m_cannonBall = nullptr;
    m_cannonBubble.reset();

    loadTheCannon(waiting.get());
    // Overwrites the stack's reference to the waiting bubble, which by now is held by
    // m_cannonBubble.
    m_bubbleStack.front() = swapped;
    m_ballContainer->addChild(swappedRecord->sprite.get(), 0, tag);
}

// ---- touches -------------------------------------------------------------------------------------------------

void BubblesCannon::chargeBall() {
    // Without a loaded sprite the cannon stays uncharged. Otherwise the bubble sinks by a tenth of
    // its height, 5.2 points for one 52 high.
    Sprite* sprite = loadedSprite();
    if (!sprite) return;
    sprite->runAction(MoveBy::create(0.1f, Vec2(0.f, -0.1f * sprite->getContentSize().height)));
    m_isCannonCharged = true;
}

bool BubblesCannon::ccTouchBegan(Touch* touch, Event*) {
    m_dragDistance = 0.f;
    m_touchBeganPoint = convertTouchToNodeSpace(touch);
    m_lastTouchX = static_cast<int>(m_touchBeganPoint.x);
    if (!m_isBallInFlight) chargeBall();
    return true;
}

void BubblesCannon::ccTouchMoved(Touch* touch, Event*) {
    const Vec2 point = convertTouchToNodeSpace(touch);
    const float d = static_cast<float>(m_lastTouchX) - point.x;
    // Adds up the distance regardless of direction, so a drag 20 right and 20 back counts as 40
    // and is not taken for a tap that ended where it began.
    m_dragDistance += std::fabs(d);
    m_lastTouchX = static_cast<int>(point.x);
    moveCannonBy(std::fabs(d), d > 0.f);
    // Covers a touch that began while a ball was in flight: the new bubble is charged as soon as
    // the finger moves after the flight is over.
    if (!m_isCannonCharged && !m_isBallInFlight) chargeBall();
}

void BubblesCannon::ccTouchEnded(Touch* touch, Event*) {
    m_touchEndedPoint = convertTouchToNodeSpace(touch);
    // A short touch is a tap and aims at its point; after a longer one the cannon keeps the angle
    // it was dragged to. Both then shoot.
    if (m_dragDistance < kTapDistance) rotateCannonToViewPoint(m_touchEndedPoint);
    shootTheCannon();
}

void BubblesCannon::moveCannonBy(float distance, bool towardsLeft) {
    // rotateCannonBy applies the gearing.
    rotateCannonBy(std::floor(distance) / static_cast<float>(std::max(1, m_cannonCircumference)) * 360.f, towardsLeft);
}

void BubblesCannon::rotateCannonBy(float angle, bool towardsLeft) {
    if (!m_cannon) return;
    const float step = towardsLeft ? -angle * kGearing : angle * kGearing;
    const float rotation = m_cannon->getRotation();
    // Checks only the limit in the direction of the turn and stops exactly on it: at 50 degrees, a
    // step of 20 to the right ends at 60.
    if (!towardsLeft && rotation + step > m_maxCannonAngle)
        m_cannon->setRotation(static_cast<float>(m_maxCannonAngle));
    else if (towardsLeft && rotation + step < m_minCannonAngle)
        m_cannon->setRotation(static_cast<float>(m_minCannonAngle));
    else
        m_cannon->setRotation(rotation + step);
}

void BubblesCannon::rotateCannonToViewPoint(const Vec2& point) {
    if (!m_cannon) return;
    const Vec2 cannon = m_cannon->getPosition();
    // Measured from the vertical, with both distances made positive, so the side is put back by
    // the sign below. A point 100 across and 100 up gives 45 degrees; one 300 across and 100 up
    // gives 71.6, clamped to 60. A point below the cannon aims like its mirror image above.
    float angle = std::atan2(std::fabs(cannon.x - point.x), std::fabs(cannon.y - point.y)) * 180.f / kPi;
    if (point.x <= cannon.x) angle = -angle;
    angle = std::clamp(angle, static_cast<float>(m_minCannonAngle), static_cast<float>(m_maxCannonAngle));
    m_cannon->setRotation(angle);
}

// ---- the end ---------------------------------------------------------------------------------------------------

void BubblesCannon::endGame(BUBBLES_MATCH_BONUS_END_GAME_STATUS status) {
    // The clock and a cleared board can both end the game; only the first call counts, and its
    // status picks the ending.
    if (m_isGameOver) return;
    m_isGameOver = true;
    m_endStatus = status;
    // Comes after the status is stored, because getClosingScore reads it. The full score is owed
    // before the endings start, while m_score still lacks the points they add.
    oweClosingScore();
    // Also freezes m_timeLeft, which is worth points when the board was cleared.
    unschedule(schedule_selector(BubblesCannon::timer));
    setTouchEnabled(false);
    if (m_switchButton) m_switchButton->setEnabled(false);
    unregisterTouchDispatcher();

    const float W = m_winSize.width;
    const float H = m_winSize.height;
    Layer* end = Layer::create();
    end->setTag(kEndLayerTag);
    end->setPositionX(Tools::getLeftMargin());
    // Z-order 5 lies below the two bars at 6, so they stay visible over the dimmed game.
    addChild(end, 5);
    Tools::initOpaqueBGEffect(end, 0.2f, 180, true);
    playEffect("bubbles_cannon_music_game_complete.mp3");

    Sprite* title = BonusArt::existingSpriteOrStandIn(picture("bubbles_cannon_title_game_over"),
                                                      "BubblesCannon::endGame", Size(0.5f * W, 0.2f * H));
    title->setPosition(Vec2(0.4f * W, 1.2f * H));
    end->addChild(title);
    title->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(0.4f * W, 0.5f * H)),
                                      MoveTo::create(0.1f, Vec2(0.4f * W, 0.6f * H)), nullptr));
    if (m_scoreBar)
        m_scoreBar->runAction(
            Sequence::create(DelayTime::create(1.f), MoveTo::create(1.f, Vec2(0.5f * W, 0.45f * H)), nullptr));

    runAction(Sequence::create(DelayTime::create(kEndBranchDelay), TZFuncHelper::create([this, status] {
                                   // A cleared board is paid for the seconds left, even if the
                                   // score is below kTopUpScore. Otherwise a score that reaches
                                   // kTopUpScore closes at once, and a lower one is raised to it.
                                   if (status == END_GAME_BOARD_CLEARED) {
                                       playExtraTimeRemainingEndExperience();
                                   } else if (m_score >= kTopUpScore) {
                                       m_endPointsAdded = true;
                                       if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
                                       Bonus::onClose(static_cast<double>(m_score));
                                   } else {
                                       playExtraCoinRewardedExperience();
                                   }
                               }),
                               nullptr));
}

void BubblesCannon::popInTitle(const std::string& name, const Vec2& at) {
    Node* end = getChildByTag(kEndLayerTag);
    if (!end) return;
    Sprite* title = BonusArt::existingSpriteOrStandIn(picture(name), "BubblesCannon::popInTitle",
                                                      Size(0.4f * m_winSize.width, 0.15f * m_winSize.height));
    title->setPosition(at);
    // Starts invisible at scale 0; popInAction brings it to 1.1 and back to 1 within 0.3 s.
    title->setScale(0.f);
    title->setOpacity(0);
    end->addChild(title);
    title->runAction(popInAction());
}

void BubblesCannon::playExtraTimeRemainingEndExperience() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    popInTitle("bubbles_cannon_title_board_cleaned", Vec2(0.5f * W, 0.25f * H));
    if (!m_timeBar || !m_scoreBar) {
        m_endPointsAdded = true;
        gameOver();
        return;
    }
    // One width of the score bar to the right of its centre, so that bars of equal width end up
    // edge to edge.
    const Vec2 besideScore(m_scoreBar->getPositionX() + m_scoreBar->getContentSize().width, m_scoreBar->getPositionY());
    m_timeBar->runAction(Sequence::create(
        DelayTime::create(1.f), MoveTo::create(1.f, besideScore), DelayTime::create(0.5f), TZFuncHelper::create([this] {
            const int seconds = std::max(0, m_timeLeft);
            const int from = m_score;
            const int total = from + kPointsPerSecondLeft * seconds;
            // Four digits and more are shown at 0.7 to fit the bar, and the pulse is scaled by the
            // same factor.
            const float k = total > 999 ? 0.7f : 1.f;
            if (m_scoreLabel) {
                m_scoreLabel->setScale(k);
                m_scoreLabel->runAction(RepeatForever::create(pulse(0.8f * k, k)));
            }
            // Both counts take the same number of steps, so the clock reaches 0 as the score
            // reaches its total. With 20 s left that is 2 s, and the bonus closes at 2.5 s.
            startWinCoinCountToValue(0, seconds, m_timeLabel, seconds, -1);
            startWinCoinCountToValue(total, from, m_scoreLabel, seconds, kPointsPerSecondLeft);
            // Set to the total at once, while the label is still counting. The flag goes with it,
            // so that getClosingScore does not add the seconds a second time.
            m_score = total;
            m_endPointsAdded = true;
            runAction(Sequence::create(DelayTime::create(seconds * 0.1f + 0.5f),
                                       TZFuncHelper::create([this] { gameOver(); }), nullptr));
        }),
        nullptr));
}

void BubblesCannon::playExtraCoinRewardedExperience() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    popInTitle("bubbles_cannon_title_extra_reward", Vec2(0.42f * W, 0.3f * H));
    Node* end = getChildByTag(kEndLayerTag);
    const int amount = kTopUpScore - m_score;
    // Keeps the missing points on record while the label is on its way, so getClosingScore can
    // already include them.
    m_pendingTopUp = amount;
    char text[24];
    std::snprintf(text, sizeof text, "+%d", amount);
    LabelBMFont* label = end ? LabelBMFont::create(text, font("bubble_match_score_label")) : nullptr;
    // With no label to show or no bar to fly to, the points are added directly and the bonus
    // closes without the animation.
    if (!label || !m_scoreBar) {
        m_score += amount;
        m_endPointsAdded = true;
        updateScoreLabel();
        gameOver();
        return;
    }
    const Vec2 scoreBarAt = m_scoreBar->getPosition();
    // The bar is the game's child and the label the end layer's, which is shifted by the left
    // margin; going through world coordinates puts the label beside the bar.
    label->setPosition(end->convertToNodeSpace(
        convertToWorldSpace(Vec2(scoreBarAt.x + m_scoreBar->getContentSize().width, scoreBarAt.y))));
    label->setOpacity(0);
    label->setScale(0.f);
    end->addChild(label);
    label->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(0.1f), nullptr));
    label->runAction(
        Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f),
                         DelayTime::create(0.5f), TZFuncHelper::create([this, label, amount] {
                             // Keeps the label alive while it changes parents. Removing it without
                             // cleanup leaves its running actions in place, and the converted
                             // position keeps it at the same spot on the screen.
                             RefPtr<LabelBMFont> keep(label);
                             const Vec2 world = label->getParent()->convertToWorldSpace(label->getPosition());
                             label->removeFromParentAndCleanup(false);
                             label->setPosition(convertToNodeSpace(world));
                             addChild(label, 6);
                             const Vec2 target = m_scoreBar ? m_scoreBar->getPosition() : label->getPosition();
                             label->runAction(Sequence::create(
                                 Spawn::create(MoveTo::create(0.5f, target), ScaleTo::create(0.3f, 0.f), nullptr),
                                 TZFuncHelper::create([this, label, amount] {
                                     // The points count only now, as the label reaches the bar.
                                     // The flag set next makes getClosingScore stop adding
                                     // m_pendingTopUp, which keeps its value.
                                     m_score += amount;
                                     m_endPointsAdded = true;
                                     updateScoreLabel();
                                     if (m_scoreLabel) m_scoreLabel->runAction(RepeatForever::create(pulse(1.2f, 1.f)));
                                     label->removeFromParentAndCleanup(true);
                                     runAction(Sequence::create(DelayTime::create(1.f),
                                                                TZFuncHelper::create([this] { gameOver(); }), nullptr));
                                 }),
                                 nullptr));
                         }),
                         nullptr));
}

// Shows from, then changes it by step every 0.1 s, repeats times, and ends on target. From 3 with
// 3 repeats and a step of -1, the label reads 3, 2, 1, 0. With no repeats it goes straight to the
// target.
void BubblesCannon::startWinCoinCountToValue(int target, int from, LabelBMFont* label, int repeats, int step) {
    if (!label) return;
    setNumber(label, "%d", from);
    // Shared, because the steps are separate callbacks that have to work on one running value.
    auto value = std::make_shared<int>(from);
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < repeats; ++i) {
        steps.push_back(DelayTime::create(0.1f));
        steps.push_back(TZFuncHelper::create([label, value, step] {
            *value += step;
            setNumber(label, "%d", *value);
        }));
    }
    // Written outright, so the label ends on the right number even if the steps do not add up to
    // it.
    steps.push_back(TZFuncHelper::create([label, target] { setNumber(label, "%d", target); }));
    label->runAction(Sequence::create(steps));
}

// Gives the score the game will close with, at whatever point of the ending it is asked. The order
// matters: once the points are in m_score nothing more may be added, and a cleared board is paid
// by its seconds and never topped up.
int BubblesCannon::getClosingScore() const {
    if (m_endPointsAdded) return m_score;
    if (m_endStatus == END_GAME_BOARD_CLEARED) return m_score + kPointsPerSecondLeft * std::max(0, m_timeLeft);
    if (m_pendingTopUp > 0) return m_score + m_pendingTopUp;
    return std::max(m_score, kTopUpScore);
}

void BubblesCannon::oweClosingScore() {
    const int score = getClosingScore();
    // An unchanged figure is not owed again, so repeated calls cost nothing.
    if (score == m_owedScore) return;
    m_owedScore = score;
    oweScore(static_cast<double>(score));
}

void BubblesCannon::gameOver() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    Bonus::onClose(static_cast<double>(m_score));
}

void BubblesCannon::handleSkipFromBaseStage(Ref*) {
    unregisterTouchDispatcher();
    unscheduleUpdate();
    // A skip is handled once; the observer leaves here, so a later event no longer reaches the
    // game.
    NotificationCenter::getInstance()->removeObserver(this, kSkipEvent);
    m_pendingRemoval.clear();
}
