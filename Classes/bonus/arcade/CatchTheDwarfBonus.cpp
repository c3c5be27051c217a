/*
 * Runs a timed tapping game, from its info screen to the handover of the win. The scene is built
 * at once under the info screen, and the play button starts the clock, the frame update and the
 * loop that sends in dwarves. Dwarves report taps and departures through the NotificationCenter,
 * and only those in the dwarves list are heeded. A tap spends a pick and adds a drawn value to the
 * score. The last pick and the last second both lead to endGame(), which fixes the score, owes it
 * and calls close() after the score bar's animation.
 */
#include "bonus/arcade/CatchTheDwarfBonus.h"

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
#include "base/NotificationCenter.h"
#include "bonus/arcade/BonusOddsManager.h"
#include "bonus/arcade/Dwarf.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = CatchTheDwarfBonus::kFeature;
// The screen's pictures (the dwarves' are theirs).
constexpr const char* kInfoScreen = "info_screen";
constexpr const char* kPlayButton = "btn_play_now";
constexpr const char* kPlayButtonSelected = "btn_play_now_selected";
constexpr const char* kBackground = "background";
constexpr const char* kTimeBar = "timebar";
constexpr const char* kPicksBar = "picksbar";
constexpr const char* kScoreBar = "scorebar";
constexpr const char* kLabelFont = "LobbyFontBig";
constexpr const char* kTapValueFont = "CoinGiftFont";

std::string picturePath(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

// Without a sound helper the effect is silently skipped.
void playSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeature);
}

// The shown clock: "00:%d" while the clock was above ten before this second, "00:0%d" from then on.
std::string clockText(int value, bool twoDigits) {
    char text[16];
    // The flag chooses the leading zero, not the value. Going from 11 to 10 passes true and gives
    // "00:10"; going from 10 to 9 passes false and gives "00:09". Values below zero are shown as
    // zero.
    std::snprintf(text, sizeof text, twoDigits ? "00:%d" : "00:0%d", std::max(value, 0));
    return text;
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

CatchTheDwarfBonus* CatchTheDwarfBonus::create() {
    return createWith(new (std::nothrow) CatchTheDwarfBonus());
}

// Gathers the screen's own pictures, the dwarves' frames and the page pictures of both fonts, so
// that init() can have them decoded before play. A picture added to the screen belongs in this
// list too.
std::vector<std::string> CatchTheDwarfBonus::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {kInfoScreen, kPlayButton, kPlayButtonSelected, kBackground, kTimeBar, kPicksBar, kScoreBar})
        names.push_back(picturePath(name));
    for (const std::string& frame : Dwarf::pictures()) names.push_back(frame);
    for (const char* font : {kLabelFont, kTapValueFont})
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByFeatureWithFeatureWithNoCache(font, kFeature));
    return names;
}

Sprite* CatchTheDwarfBonus::featurePicture(const std::string& name, const Size& standIn) {
    return BonusArt::existingSpriteOrStandIn(picturePath(name), "CatchTheDwarfBonus::featurePicture", standIn);
}

// The order matters: showInfoScreen() lays itself out by winSize, and initScene() asks oddsManager
// for the number of picks.
bool CatchTheDwarfBonus::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    winSize = Director::getInstance()->getWinSize();
    oddsManager = BonusOddsManager::create();
    if (!oddsManager) return false;
    // Balanced by the release in the destructor. Without it the manager could be gone before the
    // first tap asks for a value.
    oddsManager->retain();
    // Held while it lives: every look's dwarf comes as it plays.
    m_picturesAhead.decode(pictures());
    showInfoScreen();
    initScene();
    return true;
}

// The NotificationCenter does not retain its observers, so both registrations must go before the
// object does. The one for taps may already have been removed by the last pick, and removing it
// again does no harm.
CatchTheDwarfBonus::~CatchTheDwarfBonus() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->removeObserver(this, Dwarf::kTapEvent);
    centre->removeObserver(this, Dwarf::kLeavesSceneEvent);
    if (spawnLoopAction) spawnLoopAction->release();
    spawnLoopAction = nullptr;
    if (oddsManager) oddsManager->release();
    oddsManager = nullptr;
    dwarves.clear();
}

// Falls back to the app's font both when the feature's font file is absent and when a label cannot
// be made from it. The result can still be null, so callers test it.
LabelBMFont* CatchTheDwarfBonus::makeLabel(const char* font, const std::string& text) {
    const std::string path = Tools::fontNameByFeatureWithFeatureWithNoCache(font, kFeature);
    if (FileUtils::getInstance()->isFileExist(path)) {
        if (LabelBMFont* label = LabelBMFont::create(text, path)) return label;
    }
    // Without the package's font the numbers still show, in the app's own.
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

// ---- the intro and the scene ---------------------------------------------------------------------------------

void CatchTheDwarfBonus::showInfoScreen() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureBackgroundMusic("theme.mp3", kFeature, true);
    infoScreenRemoved = false;
    infoScreen = featurePicture(kInfoScreen, Size(760.f, 500.f));
    infoScreen->setPosition(Vec2(winSize.width * 0.5f, winSize.height * 0.5f));
    addChild(infoScreen, 102);
    shadowLayer = Tools::initOpaqueBGEffect(this, 0.3f, 200.f, true);
    if (shadowLayer) {
        // Places the shadow just under the info screen at 102 and above the score bar at 100.
        reorderChild(shadowLayer, 101);
    }
    const Size panel = infoScreen->getContentSize();
    playButton = PictureButton::create(picturePath(kPlayButton), picturePath(kPlayButtonSelected), this,
                                       menu_selector(CatchTheDwarfBonus::startGame), Size(240.f, 90.f),
                                       "CatchTheDwarfBonus::showInfoScreen");
    playButton->setTag(kPlayButtonTag);
    // Measured in the panel's own coordinates: on a panel of 760 by 500 the button sits at (380,
    // 75).
    playButton->setPosition(Vec2(panel.width * 0.5f, panel.height * 0.15f));
    infoMenu = Menu::createWithItem(playButton);
    infoMenu->setTag(kInfoMenuTag);
    infoMenu->setTouchPriority(ModalLayer::kTouchPriority);
    // With the menu at the origin, the button's position is read directly in panel coordinates.
    infoMenu->setPosition(Vec2::ZERO);
    infoScreen->addChild(infoMenu);
}

// Makes a bar with its number label as a child, so the two move and scale together. The label is
// handed back through the reference and may be null, while the bar is the return value.
Sprite* CatchTheDwarfBonus::addBar(const char* name, const Vec2& at, int zOrder, const std::string& text,
                                   LabelBMFont*& label) {
    Sprite* bar = featurePicture(name, Size(240.f, 70.f));
    bar->setPosition(at);
    addChild(bar, zOrder);
    const Size size = bar->getContentSize();
    label = makeLabel(kLabelFont, text);
    if (label) {
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
        label->setScale(0.9f);
        label->setPosition(Vec2(size.width * 0.5f, size.height * 0.43f));
        bar->addChild(label);
    }
    return bar;
}

void CatchTheDwarfBonus::initScene() {
    // These events may come from any dwarf, so both handlers pass the sender through ownDwarf()
    // first.
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(CatchTheDwarfBonus::onDwarfTapEvent), Dwarf::kTapEvent);
    centre->addObserver(this, notification_selector(CatchTheDwarfBonus::onDwarfLeftScene), Dwarf::kLeavesSceneEvent);
    score = 0;
    timeLeft = kGameTime;
    picksLeft = oddsManager->getPicks();

    const float W = winSize.width;
    const float H = winSize.height;
    background = featurePicture(kBackground, Size(W, H));
    background->setPosition(Vec2(W * 0.5f, H * 0.5f));
    addChild(background, 1);
    // In a window of 1000 by 600 the clock is at (150, 540), the picks at (850, 540) and the score
    // at (500, 528).
    timeBar = addBar(kTimeBar, Vec2(0.15f * W, 0.9f * H), 5, clockText(timeLeft, true), timeLabel);
    picksBar = addBar(kPicksBar, Vec2(0.85f * W, 0.9f * H), 5, std::to_string(picksLeft), picksLabel);
    scoreBar = addBar(kScoreBar, Vec2(0.5f * W, 0.88f * H), 100, std::to_string(score), scoreLabel);

    dwarfMenu = Menu::create();
    dwarfMenu->setPosition(Vec2::ZERO);
    dwarfMenu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(dwarfMenu, 3);
}

// ---- the start and the dwarves -------------------------------------------------------------------------------

void CatchTheDwarfBonus::startGame(Ref*) {
    // The button stays on screen while the panel fades, so a second press must not start another
    // timer and spawn loop.
    if (started) return;
    started = true;
    // The theme is silent for three seconds while the start sound plays, then picks up where it
    // stopped.
    runAction(Sequence::create(TZFuncHelper::create([] {
                                   if (SoundHelper* sound = getSharedSoundHelper()) sound->pauseBackgroundMusic();
                                   playSound("startgame.mp3");
                               }),
                               DelayTime::create(3.f), TZFuncHelper::create([] {
                                   if (SoundHelper* sound = getSharedSoundHelper()) sound->resumeBackgroundMusic();
                               }),
                               nullptr));
    removeInfoScreen();
    startTimer();
    spawnLoop();
}

// Fades the panel for half a second, then removes it together with the shadow. The button is
// disabled at once, so it takes no press during the fade.
void CatchTheDwarfBonus::removeInfoScreen() {
    if (infoScreenRemoved) return;
    infoScreenRemoved = true;
    if (infoScreen) {
        infoScreen->runAction(
            Sequence::create(FadeOut::create(0.5f), TZFuncHelper::create([this] {
                                 for (Node* node : {static_cast<Node*>(infoScreen), static_cast<Node*>(shadowLayer)}) {
                                     if (!node) continue;
                                     node->stopAllActions();
                                     node->removeFromParentAndCleanup(true);
                                 }
                                 // The menu and its button are children of the panel and go with
                                 // it, so all four pointers are cleared together.
                                 infoScreen = nullptr;
                                 shadowLayer = nullptr;
                                 infoMenu = nullptr;
                                 playButton = nullptr;
                             }),
                             nullptr));
    }
    if (playButton) playButton->setEnabled(false);
    if (infoMenu) infoMenu->runAction(FadeOut::create(0.3f));
}

// The frame update sets the dwarves' depth and size, while timerTick() counts whole seconds.
void CatchTheDwarfBonus::startTimer() {
    scheduleUpdate();
    schedule(schedule_selector(CatchTheDwarfBonus::timerTick), 1.f);
}

// Repeats four spawns with a pause after each. With pauses of 0.5, 0.4, 1.0 and 1.5 seconds,
// dwarves are due at 0, 0.5, 0.9 and 1.9, and the round starts again at 3.4.
void CatchTheDwarfBonus::spawnLoop() {
    // The four pauses are drawn once for the whole game.
    const float d1 = Tools::randomFloatBetween(0.3f, 0.8f);
    const float d2 = Tools::randomFloatBetween(0.2f, 0.7f);
    const float d3 = Tools::randomFloatBetween(0.5f, 1.5f);
    const float d4 = Tools::randomFloatBetween(1.0f, 2.0f);
    spawning = true;
    // Makes a new action for each place in the sequence, because an action carries its own running
    // state and cannot stand in four places at once.
    auto spawn = [this] { return TZFuncHelper::create([this] { spawnDwarf(); }); };
    if (spawnLoopAction) {
        stopAction(spawnLoopAction);
        spawnLoopAction->release();
    }
    spawnLoopAction =
        RepeatForever::create(Sequence::create(spawn(), DelayTime::create(d1), spawn(), DelayTime::create(d2), spawn(),
                                               DelayTime::create(d3), spawn(), DelayTime::create(d4), nullptr));
    // The member needs a reference of its own, since close() and the destructor use the pointer
    // even if the node has already dropped the action.
    spawnLoopAction->retain();
    runAction(spawnLoopAction);
}

void CatchTheDwarfBonus::spawnDwarf() {
    // At the limit this turn is simply skipped. The loop runs on, so a later turn fills the place
    // once a dwarf has left.
    if (!spawning || static_cast<int>(dwarves.size()) >= kMaxDwarves) return;
    Dwarf* dwarf = Dwarf::create();
    if (!dwarf) return;
    // Listed before spawn(), because ownDwarf() rejects events from a dwarf that is not in the
    // list.
    dwarves.push_back(dwarf);
    addChild(dwarf, 2);
    // After the end no tap counts: the dwarves still coming in walk by frozen.
    if (gameOver || picksLeft == 0 || timeLeft == 0) dwarf->setFrozen(true);
    dwarf->spawn();
}

// Returns the sender as a dwarf of this game, or null when it is null, of another type or no
// longer in the list.
Dwarf* CatchTheDwarfBonus::ownDwarf(Ref* object) const {
    auto* dwarf = dynamic_cast<Dwarf*>(object);
    if (!dwarf || std::find(dwarves.begin(), dwarves.end(), dwarf) == dwarves.end()) return nullptr;
    return dwarf;
}

// Derives drawing order and size from the height on screen, so lower dwarves stand in front. At y
// = 0 the order is 100 and the scale 1; at y = 100 they are 90 and about 0.71; at y = 200 they are
// 80 and 0. Testing depth first keeps negative numbers out of the square root.
void CatchTheDwarfBonus::update(float) {
    for (Dwarf* dwarf : dwarves) {
        const float y = dwarf->getPositionY();
        reorderChild(dwarf, static_cast<int>(100.f - y / 10.f));
        // Far up the field a dwarf is small; from y = 200 on it is not seen at all.
        const float depth = 1.f - y / 200.f;
        const float scale = depth > 0.f ? std::sqrt(depth) : 0.f;
        dwarf->setScaleY(scale);
        // A negative direction mirrors the dwarf, so only the horizontal scale carries the sign.
        dwarf->setScaleX(scale * static_cast<float>(dwarf->getDirection()));
    }
}

// Counts one tap: spends the pick, draws the value, updates both labels and shows the effects at
// the dwarf. Taps from unlisted dwarves, without picks left or after the end are ignored.
void CatchTheDwarfBonus::onDwarfTapEvent(Ref* object) {
    Dwarf* dwarf = ownDwarf(object);
    if (!dwarf || picksLeft < 1 || gameOver) return;
    --picksLeft;
    if (picksLeft == 0) {
        // The last pick: nothing more counts, not even the tapped dwarf's own reaction.
        disableDwarves();
        NotificationCenter::getInstance()->removeObserver(this, Dwarf::kTapEvent);
    }
    char sound[24];
    std::snprintf(sound, sizeof sound, "ouch%d.mp3", dwarf->getType());
    playSound(sound);
    const int value = oddsManager->getWeightedTapValue();
    score += value;
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
    if (picksLabel) picksLabel->setString(std::to_string(picksLeft));

    const Vec2 at = dwarf->getPosition();
    if (ParticleSystemQuad* burst = Tools::emitterByFeatureWithFeature("particles_coinburst", kFeature)) {
        burst->setAutoRemoveOnFinish(true);
        burst->setPositionType(ParticleSystem::PositionType::FREE);
        burst->setPosition(at);
        addChild(burst, 4);
    }
    if (LabelBMFont* label = makeLabel(kTapValueFont, "+" + std::to_string(value))) {
        label->setScale(label->getScale() * 0.8f);
        // Lifts the label by half the sprite's height: for a dwarf at y = 100 with a sprite 120
        // high it starts at 160.
        const float spriteHeight = dwarf->getSprite() ? dwarf->getSprite()->getContentSize().height : 0.f;
        label->setPosition(Vec2(at.x, at.y + spriteHeight * 0.5f));
        addChild(label, 6);
        const float rise = label->getPositionY() + winSize.height / 12.f;
        // The label has faded out after 1.0 second, but the Spawn lasts as long as its longest
        // part, so the label is removed after 2.2 seconds.
        label->runAction(Sequence::create(
            Spawn::create(EaseOut::create(MoveBy::create(2.2f, Vec2(0.f, rise)), 1.f),
                          Sequence::create(DelayTime::create(0.6f), FadeOut::create(0.4f), nullptr), nullptr),
            RemoveSelf::create(true), nullptr));
    }
    // Has to come after the value is added, as endGame() owes the score as it stands at that
    // moment.
    if (picksLeft == 0) endGame();
}

// Takes a dwarf off the list and off the scene, which also frees a place under kMaxDwarves. The
// local reference keeps it alive until both are done.
void CatchTheDwarfBonus::onDwarfLeftScene(Ref* object) {
    Dwarf* dwarf = ownDwarf(object);
    if (!dwarf) return;
    RefPtr<Dwarf> keep(dwarf);
    dwarf->stopAllActions();
    dwarves.erase(std::find(dwarves.begin(), dwarves.end(), dwarf));
    dwarf->removeFromParentAndCleanup(true);
}

void CatchTheDwarfBonus::disableDwarves() {
    for (Dwarf* dwarf : dwarves) dwarf->setFrozen(true);
}

// ---- the clock and the end -----------------------------------------------------------------------------------

void CatchTheDwarfBonus::timerTick(float) {
    // The value before the countdown is kept because clockText() picks its format by it.
    const int before = timeLeft;
    --timeLeft;
    if (timeLabel) timeLabel->setString(clockText(timeLeft, before > 10));
    // The test for equality starts the blinking once, not on every later second. Five rounds of
    // half a second red and half a second white last five seconds.
    if (timeLeft == kBlinkTimeLeft && timeLabel) {
        LabelBMFont* label = timeLabel;
        runAction(
            Repeat::create(Sequence::create(TZFuncHelper::create([label] { label->setColor(Color3B(255, 0, 0)); }),
                                            DelayTime::create(0.5f),
                                            TZFuncHelper::create([label] { label->setColor(Color3B(255, 255, 255)); }),
                                            DelayTime::create(0.5f), nullptr),
                           5));
    }
    if (timeLeft <= 0) endGame();
}

// Reached from the last pick and from the clock, and the guard lets only the first call through.
// The spawn loop and the frame update go on until close(), so dwarves keep walking, frozen, behind
// the celebration.
void CatchTheDwarfBonus::endGame() {
    if (gameOver) return;
    gameOver = true;
    disableDwarves();
    unschedule(schedule_selector(CatchTheDwarfBonus::timerTick));
    // The minimum is applied before the score is logged, owed and passed on at the close, so all
    // of them and the label agree.
    if (score < kMinWin) {
        score = kMinWin;
        if (scoreLabel) scoreLabel->setString(std::to_string(score));
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    playSound("win.mp3");
    SmartLogger::log("CatchTheDwarfBonus::endGame - score %d", score);
    // Owed from the end, before the score bar's celebration and the close.
    oweScore(static_cast<double>(score));
    scoreBar->runAction(MoveTo::create(1.5f, Vec2(winSize.width * 0.5f, winSize.height * 0.5f)));
    // Growing takes 1.5 seconds, three pulses of one second follow, then a pause of 1.5, so
    // close() runs after 6 seconds. ScaleBy multiplies the present scale, so a pulse goes from 2.8
    // to 2.52 and back to about 2.77.
    scoreBar->runAction(Sequence::create(
        ScaleBy::create(1.5f, 2.8f),
        Repeat::create(Sequence::create(ScaleBy::create(0.5f, 0.9f), ScaleBy::create(0.5f, 1.1f), nullptr), 3),
        DelayTime::create(1.5f), TZFuncHelper::create([this] { close(); }), nullptr));
}

// Stops the spawn loop and the frame update before handing over the score, since nothing should
// touch the scene once onClose() has run. The local reference keeps the object valid until that
// call returns.
void CatchTheDwarfBonus::close() {
    if (spawning && spawnLoopAction) stopAction(spawnLoopAction);
    spawning = false;
    unscheduleUpdate();
    // The responder usually removes this game while it takes the win.
    RefPtr<CatchTheDwarfBonus> keep(this);
    onClose(static_cast<double>(score));
}
