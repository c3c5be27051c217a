/*
 * Shows the popup of a won goal, either the goal scene followed by the rising cup or the
 * championship scene, and pays the prize when the player collects it. Display records the prize as
 * owed before it builds a scene; the collect button leads to collectPrize, which settles that debt
 * at most once and lets the closing animation start. That animation flies the cup to the trophy
 * position, fades the scene and ends in onRemove, which calls the target back and removes the
 * layer. The steps are timed by separate action sequences that must agree with each other.
 * setTrophyMoveToPosition belongs after Display, whose headline and mode it reads, and before the
 * collect tap, which copies the position into the flight.
 */
#include "events/WorldCupWinLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "stage/BaseStage.h"
#include "tools/ClippedFrame.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Above the championship cup, which sits at 4, so the flying amount and the trophy burst are drawn
// over it.
constexpr int kFlyingWinZOrder = 12;
constexpr float kGoalAnimationSeconds = 3.f;
constexpr int kGoalFrames = 4;
// Has to follow the pictures displayGoal draws, because pictures() hands out exactly these names;
// the cup's picture varies and is added there. The list below does the same for displayChampion.
const char* const kGoalPictures[] = {"win_BG-screen",   "win_goal1",  "win_goal2",    "win_goal3",
                                     "win_goal4",       "win_BTN-01", "win_BTN-02",   "win_soccer_fan1",
                                     "win_soccer_fan2", "win_text",   "win_BG-trophy"};
const char* const kChampionPictures[] = {"champion_text", "champion_vuvuzella1", "champion_vuvuzella2",
                                         "champion_BTN-01", "champion_BTN-02"};
// The machine's font of the win amounts, the popup's and the one flying to the balance.
constexpr const char* kWinFont = "win_font";

// Never returns null, so the scenes can place and animate the sprite unchecked; a missing picture
// is logged and leaves an empty sprite.
Sprite* pictureOrEmpty(const std::string& name) {
    const std::string file = Tools::imageNameByStage(name);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        SmartLogger::log("WorldCupWinLayer - missing picture %s", file.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

LabelBMFont* winFontLabel(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontBonusForName(kWinFont));
    if (label) return label;
    // Without the machine's font the amount still shows, in the lobby's.
    SmartLogger::log("WorldCupWinLayer - no win font for %s", g_sCurrentTheme.c_str());
    // This too can fail, so both callers test the label before using it.
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

MenuItem* stageButton(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    return PictureButton::create(Tools::imageNameByStage(normal), Tools::imageNameByStage(pressed), target, selector,
                                 PictureButton::fingerSize(), "WorldCupWinLayer");
}

// A prize the player can be paid: not a number, infinite or negative ones pay nothing.
double payablePrize(double prize) {
    // The finite test is needed for a value that is not a number: its comparison with 0 is false,
    // so the sign test alone would let it through.
    if (!std::isfinite(prize) || prize < 0.0) return 0.0;
    return prize;
}

}  // namespace

std::vector<std::string> WorldCupWinLayer::pictures(bool champion, const std::string& cup) {
    std::vector<std::string> names;
    if (champion) {
        for (const char* name : kChampionPictures) names.push_back(Tools::imageNameByStage(name));
    } else {
        for (const char* name : kGoalPictures) names.push_back(Tools::imageNameByStage(name));
    }
    // A goal without a cup passes an empty name, which must not become a picture name.
    if (!cup.empty()) names.push_back(Tools::imageNameByStage(cup));
    // The font's page pictures join the list, since the amount's label draws from them.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontBonusForName(kWinFont));
    return names;
}

WorldCupWinLayer* WorldCupWinLayer::create() {
    auto* layer = new (std::nothrow) WorldCupWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

WorldCupWinLayer::~WorldCupWinLayer() {
    // Only clears the callback without calling it: a layer destroyed before onRemove has run does
    // not report back to its target.
    target = nullptr;
    selector = nullptr;
}

bool WorldCupWinLayer::init() {
    if (!ModalLayer::init()) return false;
    cupName.clear();
    target = nullptr;
    selector = nullptr;
    trophyMoveToPosition = Vec2::ZERO;
    balancePosition = Vec2::ZERO;
    isChampion = false;
    dimmedBackground = Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 150.f);
    const Size size = getContentSize();
    confettiEmitter = Tools::emitterByStage("confetti");
    if (confettiEmitter) {
        confettiEmitter->setPosition(Vec2(0.5f * size.width, 1.1f * size.height));
        addChild(confettiEmitter);
    } else {
        // The confetti is optional: init still succeeds without it, and fadeOutLayer tests the
        // pointer.
        SmartLogger::log("WorldCupWinLayer::init - no confetti emitter for %s", g_sCurrentTheme.c_str());
    }
    return true;
}

int WorldCupWinLayer::coinCountFor(double prize, int level) {
    // A level of 0 or below (a corrupt store) divides by 1.
    const double share = payablePrize(prize) / static_cast<double>(std::max(level, 1)) / 100.0;
    // Compared as a double before the cast, because converting a value too large for an int is
    // undefined. A prize of 1e15 at level 1 gives a share of 1e13 and leaves here. Below the limit
    // the cast drops the fraction, so 12.9 becomes 12 before the lower limit applies.
    if (!(share < static_cast<double>(kMaxCoins))) return kMaxCoins;
    return std::clamp(static_cast<int>(share), kMinCoins, kMaxCoins);
}

std::string WorldCupWinLayer::goalText(double prize) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prize) + " COINS AND";
}

std::string WorldCupWinLayer::flyingText(double amount) {
    return "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount) + " COINS";
}

Wallet::Credit WorldCupWinLayer::creditFor(double prize) {
    Wallet::Credit credit;
    const double amount = payablePrize(prize);
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) != CURRENCY_BLACK_DIAMONDS) {
        // Only one of the two currencies is filled. Black diamonds are whole, so 12.9 is credited
        // as 12, and an amount that wholeCountOf refuses is credited as none.
        credit.coins = amount;
    } else if (!Wallet::wholeCountOf(std::trunc(amount), credit.blackDiamonds)) {
        credit.blackDiamonds = 0;
    }
    return credit;
}

void WorldCupWinLayer::Display(double prize, const std::string& cup, bool champion, Ref* callbackTarget,
                               SEL_CallFunc callbackSelector) {
    winAmount = payablePrize(prize);
    // This comparison also catches a prize that is not a number, since such a value is unequal to
    // everything.
    if (winAmount != prize) SmartLogger::log("WorldCupWinLayer::Display - unusable prize %f, shown as 0", prize);
    // The debt is recorded once per layer, before anything is shown, and collectPrize settles it
    // by this id. A second Display would change the amount shown but not owe again.
    if (owedPrizeId.empty()) {
        owedPrizeId = OwedPrizes::oweCommitted(kPrizeId, creditFor(winAmount), "WorldCupWinLayer::Display");
    }
    // The members are set before the scene is built, because the building reads cupName and later
    // steps choose their path by isChampion.
    cupName = cup;
    isChampion = champion;
    target = callbackTarget;
    selector = callbackSelector;
    if (champion) {
        displayChampion();
    } else {
        displayGoal();
    }
}

void WorldCupWinLayer::beginDisplay(const char* music, const std::string& headlineName, float heightShare) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBonusBackgroundMusic(music, g_sCurrentTheme, true);
    const Size window = getContentSize();
    // The rest of both scenes is placed from this sprite, so beginDisplay has to run before
    // anything else in them.
    headline = pictureOrEmpty(headlineName);
    headline->setPosition(Vec2(0.5f * window.width, heightShare * window.height));
    addChild(headline);
}

void WorldCupWinLayer::displayGoal() {
    beginDisplay("goal_win.mp3", "win_BG-screen", 0.6f);
    const float w = getContentSize().width;
    const Size board = headline->getContentSize();
    const float bw = board.width;
    const float bh = board.height;

    // The goal scene and the rising cup are drawn only inside the background's window; without a window
    // (a background without size) they go straight onto the background.
    Node* window2 = headline;
    // On a board of 1000 x 800 the window starts at (90, 84) and measures 810 x 448.
    clippedFrame = ClippedFrame::createWithClippedRegion(Rect(0.09f * bw, 0.105f * bh, 0.81f * bw, 0.56f * bh));
    if (clippedFrame) {
        headline->addChild(clippedFrame);
        window2 = clippedFrame;
    }
    // The goal and the cup get a container each inside the same window, so DisplayTrophy can swap
    // the scenes by visibility alone.
    goalContainer = Node::create();
    goalContainer->setAnchorPoint(Vec2::ZERO);
    goalContainer->setPosition(Vec2::ZERO);
    window2->addChild(goalContainer);

    Sprite* goal = pictureOrEmpty("win_goal1");
    goal->setPosition(Vec2(0.495f * bw, 0.25f * bh));
    goalContainer->addChild(goal);
    Array* frames = Array::create();
    for (int i = 1; i <= kGoalFrames; ++i) {
        Sprite* frame = Sprite::create(Tools::imageNameByStage("win_goal" + std::to_string(i)));
        // A missing frame is left out, and the animation runs with those that loaded.
        if (frame && frame->displayFrame()) frames->addObject(frame->displayFrame());
    }
    if (Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, kGoalAnimationSeconds)) {
        // Keeps the last frame on screen during the one second pause before the loop starts over.
        animation->setRestoreOriginalFrame(false);
        goal->runAction(
            RepeatForever::create(Sequence::create(Animate::create(animation), DelayTime::create(1.f), nullptr)));
    }

    collectButton = stageButton("win_BTN-01", "win_BTN-02", this, menu_selector(WorldCupWinLayer::onClose));
    collectButton->setTag(kCollectTag);
    // The button belongs to the layer, not the board, so the clipping does not touch it. It sits
    // 0.6 of the board's height below the board's centre, which is a tenth of that height under
    // its lower edge.
    collectButton->setPosition(Vec2(headline->getPositionX(), headline->getPositionY() - 0.6f * bh));
    collectMenu = Menu::create(collectButton, nullptr);
    collectMenu->setTouchPriority(ModalLayer::kTouchPriority);
    collectMenu->setPosition(Vec2::ZERO);
    addChild(collectMenu);

    leftFan = pictureOrEmpty("win_soccer_fan1");
    if (leftFan->getTexture()) leftFan->getTexture()->setAntiAliasTexParameters();
    // The anchor is the point the fan swings around, near its lower left corner; the right fan
    // mirrors it. Both start a full width outside the screen and slide in within a second.
    leftFan->setAnchorPoint(Vec2(0.2f, 0.2f));
    leftFan->setPosition(Vec2(-leftFan->getContentSize().width, 0.f));
    addChild(leftFan);
    Sprite* left = leftFan;
    leftFan->runAction(
        Sequence::create(EaseOut::create(MoveTo::create(1.f, Vec2::ZERO), 2.f), TZFuncHelper::create([left] {
                             // The swing starts from a callback because an endless action has no
                             // duration and cannot be a step of a sequence. The pause is part of
                             // the loop, so a round takes 2.2 s against the right fan's 2 s, and
                             // the two drift out of step by 0.2 s a round.
                             left->runAction(RepeatForever::create(Sequence::create(
                                 DelayTime::create(0.2f), EaseInOut::create(RotateBy::create(1.f, 20.f), 2.f),
                                 EaseInOut::create(RotateBy::create(1.f, -20.f), 2.f), nullptr)));
                         }),
                         nullptr));
    rightFan = pictureOrEmpty("win_soccer_fan2");
    if (rightFan->getTexture()) rightFan->getTexture()->setAntiAliasTexParameters();
    rightFan->setAnchorPoint(Vec2(0.8f, 0.2f));
    rightFan->setPosition(Vec2(w + rightFan->getContentSize().width, 0.f));
    addChild(rightFan);
    Sprite* right = rightFan;
    rightFan->runAction(Sequence::create(
        EaseOut::create(MoveTo::create(1.f, Vec2(w, 0.f)), 2.f), TZFuncHelper::create([right] {
            right->runAction(
                RepeatForever::create(Sequence::create(EaseInOut::create(RotateBy::create(1.f, 20.f), 2.f),
                                                       EaseInOut::create(RotateBy::create(1.f, -20.f), 2.f), nullptr)));
        }),
        nullptr));

    Sprite* text = pictureOrEmpty("win_text");
    text->setPosition(Vec2(0.5f * bw, 0.53f * bh));
    goalContainer->addChild(text);
    winLabel = winFontLabel(goalText(winAmount));
    if (winLabel) {
        winLabel->setAlignment(TextHAlignment::CENTER);
        winLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        winLabel->setPosition(Vec2(0.5f * bw, 0.52f * bh));
        // Fits the text into three quarters of the board's width, as the number of digits varies
        // with the prize.
        winLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(0.75f * bw, winLabel, false));
        goalContainer->addChild(winLabel);
    }

    showContainer = Node::create();
    showContainer->setAnchorPoint(Vec2::ZERO);
    showContainer->setPosition(Vec2::ZERO);
    // Hidden until the prize is collected; DisplayTrophy shows it and hides the goal container.
    showContainer->setVisible(false);
    window2->addChild(showContainer);
    trophyBackground = pictureOrEmpty("win_BG-trophy");
    trophyBackground->setPosition(Vec2(0.495f * bw, 0.39f * bh));
    showContainer->addChild(trophyBackground);
    // A goal can be collected at once, while displayChampion holds the button back until its scene
    // has played.
    collectEnabled = true;
}

void WorldCupWinLayer::displayChampion() {
    beginDisplay("champion_win.mp3", "champion_text", 0.8f);
    const Size window = getContentSize();
    const float w = window.width;
    const float h = window.height;

    cupSprite = pictureOrEmpty(cupName);
    Tools::addTwinkle(cupSprite);
    // Starts a full height below the lower edge, out of sight until its rise.
    cupSprite->setPosition(Vec2(0.5f * w, 0.f - cupSprite->getContentSize().height));
    addChild(cupSprite, 4);

    showContainer = Node::create();
    showContainer->setAnchorPoint(Vec2::ZERO);
    showContainer->setPosition(Vec2::ZERO);
    addChild(showContainer);
    // Three pairs rise one after another, at 0, 3 and 6 s, each for 3 s. Every later pair ends 60
    // further from the middle and h / 15 higher, and is drawn behind the one before it. With h =
    // 900 the last pair stops 120 to each side at y = 120.
    for (int c = 0; c < 3; ++c) {
        Sprite* right = pictureOrEmpty("champion_vuvuzella2");
        right->setAnchorPoint(Vec2(0.8f, 0.4f));
        right->setPosition(Vec2(0.5f * w, 0.f - right->getContentSize().height));
        showContainer->addChild(right, 3 - c);
        Sprite* left = pictureOrEmpty("champion_vuvuzella1");
        left->setAnchorPoint(Vec2(0.2f, 0.4f));
        left->setPosition(Vec2(0.5f * w, 0.f - left->getContentSize().height));
        showContainer->addChild(left, 3 - c);
        const float y = static_cast<float>(c) * h / 15.f;
        right->runAction(Sequence::create(DelayTime::create(3.f * static_cast<float>(c)),
                                          EaseBackOut::create(MoveTo::create(3.f, Vec2(0.5f * w - 60.f * c, y))),
                                          nullptr));
        left->runAction(Sequence::create(DelayTime::create(3.f * static_cast<float>(c)),
                                         EaseBackOut::create(MoveTo::create(3.f, Vec2(0.5f * w + 60.f * c, y))),
                                         nullptr));
    }
    // The 9 s are the end of the last pair's rise, 6 + 3. The cup arrives at 11 s, the moment the
    // button is enabled, so a change to the loop's timing has to be carried over to both delays.
    cupSprite->runAction(
        Sequence::create(DelayTime::create(9.f), MoveTo::create(2.f, Vec2(0.5f * w, 0.4f * h)), nullptr));

    collectButton =
        stageButton("champion_BTN-01", "champion_BTN-02", this, menu_selector(WorldCupWinLayer::onChampionClose));
    collectButton->setTag(kCollectTag);
    collectButton->setPosition(Vec2(headline->getPositionX(), 0.14f * h));
    collectButton->setOpacity(0);
    collectMenu = Menu::create(collectButton, nullptr);
    collectMenu->setTouchPriority(ModalLayer::kTouchPriority);
    collectMenu->setPosition(Vec2::ZERO);
    // Transparency does not keep a button from taking touches, so the menu is off until
    // enableCollect. The collectEnabled flag guards the payment itself in collectPrize.
    collectMenu->setEnabled(false);
    addChild(collectMenu);
    collectEnabled = false;
    collectButton->runAction(Sequence::create(DelayTime::create(9.f), FadeIn::create(2.f),
                                              TZFuncHelper::create([this] { enableCollect(); }), nullptr));
}

void WorldCupWinLayer::setTrophyMoveToPosition(const Vec2& point) {
    const Vec2 world(point.x + Tools::getLeftMargin(), point.y);
    // The target must be in the space the cup moves in: the championship cup is a child of the
    // layer, the goal's cup moves in board coordinates. Both isChampion and headline are set by
    // Display, and without a headline the point stays in world coordinates.
    Node* carrier = isChampion ? static_cast<Node*>(this) : static_cast<Node*>(headline);
    trophyMoveToPosition = carrier ? carrier->convertToNodeSpace(world) : world;
}

void WorldCupWinLayer::enableCollect() {
    collectEnabled = true;
    if (collectMenu) collectMenu->setEnabled(true);
}

// Returns true exactly once, on the first tap after collecting is enabled. The button handlers
// rely on that to start their closing animation a single time.
bool WorldCupWinLayer::collectPrize() {
    if (collected || !collectEnabled) return false;
    // Set before the payment and the effects, so a second tap finds the prize taken.
    collected = true;
    if (collectMenu) collectMenu->setEnabled(false);
    // What the goal owed: nothing when a launch paid it already.
    if (!OwedPrizes::pay(owedPrizeId, "WorldCupWinLayer::collect")) {
        // A refused payment is only logged: the coins, the amount and the closing animation still
        // run, so the popup cannot get stuck.
        SmartLogger::log("WorldCupWinLayer - nothing owed for %f, nothing paid", winAmount);
    }
    const Vec2 from = collectButton ? collectButton->getPosition() : Vec2::ZERO;
    Tools::shootCoins(from, balancePosition, coinCountFor(winAmount, g_nLevel), this);
    displayFlyingWinAtPosition(from, static_cast<float>(winAmount));
    return true;
}

void WorldCupWinLayer::onClose(Ref*) {
    // The mode is tested first, because collectPrize pays as a side effect and must not run for
    // the wrong scene.
    if (isChampion || !collectPrize()) return;
    DisplayTrophy();
    if (collectMenu) collectMenu->setVisible(false);
}

void WorldCupWinLayer::onChampionClose(Ref*) {
    if (!isChampion || !collectPrize()) return;
    if (collectMenu) collectMenu->setVisible(false);
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBonusBackgroundMusic("win_clap.mp3", g_sCurrentTheme, true);
    if (cupSprite) {
        // Ends the rise from displayChampion, so that two moves do not pull at the cup's position
        // together.
        cupSprite->stopAllActions();
        // The cup waits 4 s and flies for 2, so it vanishes at 6 s, a second before the layer's
        // own sequence below reaches onRemove at 7 s.
        cupSprite->runAction(
            Sequence::create(DelayTime::create(4.f),
                             Spawn::create(EaseIn::create(MoveTo::create(2.f, trophyMoveToPosition), 2.f),
                                           ScaleTo::create(2.f, 0.2f), nullptr),
                             TZFuncHelper::create([this] { suckTrophy(); }), nullptr));
    }
    // Runs on the layer and not on the cup, so the machine is called back even when there is no
    // cup sprite.
    runAction(Sequence::create(DelayTime::create(2.f), TZFuncHelper::create([this] { fadeOutLayer(); }),
                               DelayTime::create(5.f), TZFuncHelper::create([this] { onRemove(); }), nullptr));
}

void WorldCupWinLayer::DisplayTrophy() {
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBonusBackgroundMusic("win_clap.mp3", g_sCurrentTheme, true);
    if (showContainer) showContainer->setVisible(true);
    if (goalContainer) goalContainer->setVisible(false);
    const float bw = headline ? headline->getContentSize().width : 0.f;
    const float bh = headline ? headline->getContentSize().height : 0.f;
    cupSprite = pictureOrEmpty(cupName);
    Tools::addTwinkle(cupSprite);
    cupSprite->setPosition(Vec2(0.5f * bw, 0.f));
    if (showContainer) {
        showContainer->addChild(cupSprite);
    } else {
        addChild(cupSprite);
    }
    // Rises until 2 s, rests until 7 s, flies until 9 s. The target is copied into the move here,
    // so a later setTrophyMoveToPosition no longer changes this flight.
    cupSprite->runAction(Sequence::create(EaseOut::create(MoveTo::create(2.f, Vec2(0.5f * bw, 0.4f * bh)), 2.f),
                                          DelayTime::create(5.f),
                                          EaseInOut::create(MoveTo::create(2.f, trophyMoveToPosition), 2.f),
                                          TZFuncHelper::create([this] { suckTrophy(); }), nullptr));
    // Shrinks the cup alongside its flight; the 7 s equal the rise and rest of the sequence above
    // and have to change with them.
    cupSprite->runAction(Sequence::create(DelayTime::create(7.f), ScaleTo::create(2.f, 0.2f), nullptr));
    // The fade runs from 5 to 7 s, and the clipping ends at 7 s as the cup sets off, since
    // otherwise the cup would be cut off at the window's edge. onRemove comes at 10 s, one second
    // after the cup has vanished.
    runAction(Sequence::create(DelayTime::create(5.f), TZFuncHelper::create([this] { fadeOutLayer(); }),
                               DelayTime::create(2.f), TZFuncHelper::create([this] { removeClipping(); }),
                               DelayTime::create(3.f), TZFuncHelper::create([this] { onRemove(); }), nullptr));
}

void WorldCupWinLayer::suckTrophy() {
    if (trophySucked || !cupSprite) return;
    trophySucked = true;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->playStageEffect("trophy_suck.mp3", g_sCurrentTheme);
    }
    Vec2 point = cupSprite->getPosition();
    // The burst is added to the layer, so the position of the goal's cup is converted out of its
    // container. The championship cup is already a child of the layer.
    if (!isChampion && cupSprite->getParent())
        point = convertToNodeSpace(cupSprite->getParent()->convertToWorldSpace(point));
    // Hidden rather than removed, because this runs as the last step of the cup's own action.
    cupSprite->setVisible(false);
    if (ParticleSystemQuad* burst = Tools::emitterByStage("trophy_suck")) {
        burst->setPosition(point);
        burst->setAutoRemoveOnFinish(true);
        addChild(burst, kFlyingWinZOrder);
    } else {
        SmartLogger::log("WorldCupWinLayer::suckTrophy - no trophy_suck emitter for %s", g_sCurrentTheme.c_str());
    }
}

void WorldCupWinLayer::fadeOutLayer() {
    const Size window = getContentSize();
    if (isChampion) {
        if (showContainer)
            showContainer->runAction(EaseIn::create(MoveTo::create(2.f, Vec2(0.f, -0.5f * window.height)), 2.f));
    } else {
        if (leftFan)
            leftFan->runAction(EaseIn::create(MoveTo::create(2.f, Vec2(-leftFan->getContentSize().width, 0.f)), 2.f));
        if (rightFan) {
            rightFan->runAction(
                EaseIn::create(MoveTo::create(2.f, Vec2(window.width + rightFan->getContentSize().width, 0.f)), 2.f));
        }
        if (trophyBackground) trophyBackground->runAction(EaseIn::create(FadeOut::create(2.f), 2.f));
    }
    if (headline) headline->runAction(EaseIn::create(FadeOut::create(2.f), 2.f));
    if (dimmedBackground) dimmedBackground->runAction(EaseIn::create(FadeTo::create(2.f, 0), 2.f));
    // Stops new confetti only; pieces already in the air live out their time.
    if (confettiEmitter) confettiEmitter->stopSystem();
}

void WorldCupWinLayer::removeClipping() {
    if (clippedFrame) clippedFrame->setIsClippingEnabled(false);
}

void WorldCupWinLayer::onRemove() {
    // The callback ends the popup for the machine, so it may go out only once, whatever leads
    // here.
    if (calledBack) return;
    calledBack = true;
    // The layer lives until the machine's callback has returned: removing it gives up the scene's reference.
    retain();
    Ref* callbackTarget = target;
    SEL_CallFunc callbackSelector = selector;
    // Cleared before the call, so nothing the callback sets off can reach the target through this
    // layer again.
    target = nullptr;
    selector = nullptr;
    if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)();
    removeFromParentAndCleanup(true);
    release();
}

void WorldCupWinLayer::displayFlyingWinAtPosition(const Vec2& point, float amount) {
    flyingWinLabel = winFontLabel(flyingText(static_cast<double>(amount)));
    if (!flyingWinLabel) return;
    Vec2 position = point;
    const float half = 0.5f * flyingWinLabel->getContentSize().width * flyingWinLabel->getScaleX();
    const float width = getContentSize().width;
    // Keeps the centred text inside the layer. With half = 100 and a width of 1000, x = 30 becomes
    // 100 and x = 950 becomes 900. For text wider than the layer the second correction wins and
    // aligns the right edge.
    if (position.x - half < 0.f) position.x += half - position.x;
    if (position.x + half > width) position.x -= position.x + half - width;
    flyingWinLabel->setPosition(position);
    addChild(flyingWinLabel, kFlyingWinZOrder);
    LabelBMFont* label = flyingWinLabel;
    // The label is captured by itself, because the member may point elsewhere by then; removeNode
    // clears the member only if it still names this label.
    flyingWinLabel->runAction(Sequence::create(MoveBy::create(4.f, Vec2(0.f, 100.f)),
                                               TZFuncHelper::create([this, label] { removeNode(label); }), nullptr));
    // Runs beside the move and lasts the same 4 s, so the text is fully faded when it is removed.
    flyingWinLabel->runAction(FadeTo::create(4.f, 0));
}

void WorldCupWinLayer::removeNode(Node* node) {
    if (!node) return;
    if (node == flyingWinLabel) flyingWinLabel = nullptr;
    node->removeFromParentAndCleanup(true);
}

void WorldCupWinLayer::removeCoin(Node*, Node* coin) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/StageSelect/coin_collect.mp3");
    if (coin) coin->removeFromParentAndCleanup(true);
}
