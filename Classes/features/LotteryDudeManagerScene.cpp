// The lottery call's scene: the phone that slides in and rings, Dude's announcement, the prize check with
// its buttons, the player's name and picture on it, the share, and the scene's tear-down. W and H are the
// window's width and height; a pair of fractions placed on a node is taken of that node's content size.
// Every step after a delay is an action on a node of the scene (or a timer of one), so removing the scene
// cancels what is pending.

#include <algorithm>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "features/LotteryDudeManager.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/RenderTexture.h"
#include "social/FacebookConnectMessageLayer.h"
#include "social/FacebookManager.h"
#include "social/FacebookUser.h"
#include "social/ImageCapturer.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Name of the repeating ring timer on the scene layer. phoneEnter schedules it, and phoneRingStep
// and removeSceneCache cancel it by this same name, so the three must agree.
constexpr const char* kRingTimer = "lottery_dude_ring";
// The check_avatar picture belongs to this first list because preloadFbDetails builds the
// placeholder portrait from it, long before the check that shows it.
const char* const kCallStartPictures[] = {"lottery_dude_phone", "lottery_dude_headset", "lottery_dude_check_avatar"};
const char* const kCallPictures[] = {"lottery_dude_half_bg",
                                     "lottery_dude_dude1",
                                     "lottery_dude_text1",
                                     "lottery_dude_text2",
                                     "lottery_dude_text3",
                                     "lottery_dude_bg",
                                     "lottery_dude_dude2",
                                     "lottery_dude_text4",
                                     "lottery_dude_check",
                                     "lottery_dude_CollectButton",
                                     "lottery_dude_CollectButton_pressed",
                                     "lottery_dude_CollectShareButton",
                                     "lottery_dude_CollectShareButton_pressed"};

// The array is taken by reference so that N is deduced from it: a name added to either list above
// is picked up with no count to keep in step.
template <size_t N>
std::vector<std::string> packagePictures(const char* const (&names)[N]) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(Tools::imageNameByFeatureTag(name, LotteryDudeManager::kFeatureTag));
    return paths;
}

constexpr const char* kPulseTimer = "lottery_dude_check_pulse";
constexpr const char* kAvatarNotification = "facebookAvatar";
// Used as the snprintf format in takeScreenShotAndPresentIt with a single string argument, so it
// has to keep exactly one %s and no other conversion.
constexpr const char* kShareTitle = "I just won %s Coins on Zorura Zizad Vellora Lottery!";
constexpr const char* kShareDescription = "I am so excited! Can't believe I won!";

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

// The result is in the node's own coordinates, which suits a child of that node. For a 200 by 100
// node, (0.5, 1) gives (100, 100), the middle of its top edge. Fractions below 0 or above 1 give
// points outside the node, and a null node gives (0, 0).
Vec2 of(Node* node, float x, float y) {
    const Size size = node ? node->getContentSize() : Size();
    return Vec2(size.width * x, size.height * y);
}

// The squash a landing phone makes.
FiniteTimeAction* squash() {
    return Sequence::create(ScaleTo::create(0.1f, 1.f, 0.95f), ScaleTo::create(0.05f, 1.f), nullptr);
}

// One slow second of the "breathing" that the speech texts do. It is fast at first and settles
// towards the end.
FiniteTimeAction* easedScale(float scale) {
    return EaseOut::create(ScaleTo::create(1.f, scale), 2.f);
}

// The picture a download put at the path, else the one the social-network manager wrote when the
// destination could not be opened; nullptr when neither loads.
Sprite* downloadedPicture(const std::string& path) {
    // An empty path skips straight to the fallback file, and a path that fails to load ends up
    // there too, so callers only have to test the final result for null.
    Sprite* picture = path.empty() ? nullptr : Sprite::create(path);
    if (!picture) picture = Sprite::create(FileUtils::getInstance()->getWritablePath() + "fb_pic.temp");
    return picture;
}

// Stops and lets go of a node the manager retained (nullptr stays nullptr).
template <typename T>
void dropNode(T*& node) {
    // The autorelease below pairs with the retain made when the pointer was stored, so pass only
    // pointers that hold their own retain. Sprites that just hang on a parent are set to nullptr
    // in removeSceneCache instead. A null pointer means the node is already gone, which makes a
    // repeated tear-down harmless.
    if (!node) return;
    node->stopAllActions();
    node->removeFromParentAndCleanup(true);
    // The node may be the one whose action step is running now: it goes at the end of the frame.
    node->autorelease();
    // The parameter is a reference, so this clears the member itself, and later steps that test
    // the member for null see that the node has gone.
    node = nullptr;
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------------------

std::vector<std::string> LotteryDudeManager::callStartPictures() {
    return packagePictures(kCallStartPictures);
}

std::vector<std::string> LotteryDudeManager::callPictures() {
    return packagePictures(kCallPictures);
}

// A missing picture is logged and replaced by a blank sprite, so callers position, scale and
// animate the result without a null check, and the sequence of steps carries on to the prize.
Sprite* LotteryDudeManager::featureSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameByFeatureTag(name, kFeatureTag));
    if (sprite) return sprite;
    SmartLogger::log("LotteryDudeManager::featureSprite - %s is missing from the package", name.c_str());
    return Sprite::create();
}

ParticleSystemQuad* LotteryDudeManager::featureEmitter(const std::string& name) {
    return Tools::emitterByFeatureWithFeature(name, kFeatureTag);
}

void LotteryDudeManager::playSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeatureTag);
}

// ---- the phone ------------------------------------------------------------------------------------

void LotteryDudeManager::blockInput() {
    // A single invisible item as large as the window serves as the answer button. It stays in
    // place after the call is answered and goes only in hideScene, so it also keeps taps from the
    // machine during the announcement and the check.
    if (!sceneLayer) return;
    MenuItem* answer = MenuItem::create(this, menu_selector(LotteryDudeManager::onUserAnswerClick));
    answer->setContentSize(windowSize());
    answer->setTag(kAnswerItemTag);
    answerMenu = Menu::create(answer, nullptr);
    answerMenu->setPosition(Vec2(0.f, 0.f));
    sceneLayer->addChild(answerMenu, 0);
}

void LotteryDudeManager::preloadFbDetails() {
    // The defaults go in first, so the check has a name and a portrait to show even if the player
    // is not known or the download never finishes.
    playerName = kDefaultPlayerName;
    avatarSprite = featureSprite("lottery_dude_check_avatar");
    // The portrait has no parent until addUserDetails puts it on the check, so this retain is what
    // keeps it alive through the whole call. removeSceneCache gives it back.
    avatarSprite->retain();
    FacebookManager* social = FacebookManager::getInstance();
    const FacebookUser* user = social->userExist() ? social->getUser() : nullptr;
    if (!user || user->pic_big.empty()) return;
    playerName = user->name;
    // A picture already on disk is used at once; only when that fails is a download started. The
    // download reports to the social-network manager rather than to this object, and the call goes
    // on without waiting for it.
    if (!Tools::loadFacebookImageFromFile(avatarSprite)) {
        TaskManager::getTaskManager()->loadFacebookImageFromUrl(
            user->pic_big, kAvatarNotification, social,
            callfuncO_selector(FacebookManager::downloadFacebookUserImageResponse));
    }
}

void LotteryDudeManager::phoneEnter() {
    if (!phoneSprite) return;
    const float h = windowSize().height;
    // The phone rises to -0.35 of the height, falls back to -0.5 and squashes as it lands. The
    // first ring comes after 1.1 + 0.4 + 0.2 + 0.15 + 0.15 = 2 seconds.
    phoneSprite->runAction(Sequence::create(
        DelayTime::create(1.1f), MoveTo::create(0.4f, Vec2(0.f, -0.35f * h)),
        MoveTo::create(0.2f, Vec2(0.f, -0.5f * h)), squash(), DelayTime::create(0.15f), TZFuncHelper::create([this] {
            // The timer's first tick comes one interval after it is scheduled, so the first ring
            // is made by hand here.
            phoneRings();
            if (sceneLayer) sceneLayer->schedule([this](float dt) { phoneRingStep(dt); }, kRingInterval, kRingTimer);
        }),
        nullptr));
}

void LotteryDudeManager::phoneRings() {
    if (!phoneSprite || !headsetSprite) return;
    if (SoundHelper* sound = getSharedSoundHelper())
        ringSoundId = sound->playFeatureEffect("lottery_dude_phone_ring.mp3", kFeatureTag);
    const float h = windowSize().height;
    // The turns are relative and must add up to zero: 2.5 - 5 + 5 - 5 + 5 - 2.5 = 0. Otherwise the
    // phone would stand a little more crooked after each ring.
    phoneSprite->runAction(Sequence::create(squash(), MoveTo::create(0.4f, Vec2(0.f, -0.2f * h)),
                                            RotateBy::create(0.15f, 2.5f), RotateBy::create(0.15f, -5.f),
                                            RotateBy::create(0.15f, 5.f), RotateBy::create(0.15f, -5.f),
                                            RotateBy::create(0.15f, 5.f), RotateBy::create(0.15f, -2.5f),
                                            MoveTo::create(0.2f, Vec2(0.f, -0.5f * h)), squash(), nullptr));

    // The 0.45 second wait lets the phone leave the ground before the headset lifts from 0.7 to
    // 0.8 of the phone's height. The sparks start once it is up.
    std::vector<FiniteTimeAction*> rattle = {
        DelayTime::create(0.45f), MoveTo::create(0.05f, of(phoneSprite, 0.52f, 0.8f)), TZFuncHelper::create([this] {
            if (!headsetSprite) return;
            ParticleSystemQuad* sparks = featureEmitter("lottery_dude_Phone-Headset");
            if (!sparks) return;
            sparks->setPosition(of(headsetSprite, 0.5f, 1.f));
            // The headset owns the sparks from here on; headsetEmitter is a plain pointer that
            // removeSceneCache clears.
            headsetSprite->addChild(sparks, -1);
            headsetEmitter = sparks;
        }),
        RotateBy::create(0.05f, 5.f)};
    // The first turn of 5 degrees puts the headset at one end of its swing. These fourteen then
    // carry it between +5 and -5, ending at +5, and the last turn of -5 brings it back to 0. An
    // odd number of turns here would leave it tilted.
    for (int turn = 0; turn < 14; ++turn) rattle.push_back(RotateBy::create(0.05f, turn % 2 == 0 ? -10.f : 10.f));
    rattle.push_back(RotateBy::create(0.05f, -5.f));
    rattle.push_back(MoveTo::create(0.05f, of(phoneSprite, 0.52f, 0.7f)));
    headsetSprite->runAction(Sequence::create(rattle));
}

void LotteryDudeManager::phoneRingStep(float) {
    // The count is raised after the test. With a limit of 3, for example, ticks that find 0, 1 or
    // 2 ring again, and the tick that finds 3 stops the timer and starts the announcement.
    if (ringCount <= kRingsBeforeAnswer - 1) {
        phoneRings();
    } else {
        if (sceneLayer) sceneLayer->unschedule(kRingTimer);
        playDudeAnswers();
    }
    ++ringCount;
}

void LotteryDudeManager::onUserAnswerClick(Ref*) {
    // Only the first tap counts. It does not start the announcement itself but moves the count to
    // the limit, so the next tick of the ring timer takes the answering branch. An unanswered call
    // reaches the same branch by counting up.
    if (phoneAnswered) return;
    phoneAnswered = true;
    ringCount = kRingsBeforeAnswer;
}

// ---- Dude's announcement --------------------------------------------------------------------------

void LotteryDudeManager::playDudeAnswers() {
    if (!sceneLayer || !phoneSprite || !headsetSprite) return;
    const Size win = windowSize();
    // A rattle still under way would fight the moves below, because its last step sets the
    // headset's position.
    headsetSprite->stopAllActions();
    // The anchor moves close to the headset's right end, so the turns below swing it about that
    // end. The position is set again right after, as it now refers to the new anchor.
    headsetSprite->setAnchorPoint(Vec2(0.9f, 0.5f));
    headsetSprite->setPosition(of(phoneSprite, 1.2f, 0.8f));
    headsetSprite->runAction(Sequence::create(RotateBy::create(0.3f, 90.f), MoveBy::create(0.15f, Vec2(10.f, 0.f)),
                                              RotateBy::create(0.05f, -2.5f), nullptr));

    halfBackground = featureSprite("lottery_dude_half_bg");
    // Starts a window's width to the left and slides in below. Dude is its child, so he rides
    // along and then makes his own move from 0.2 to 0.6 of its width.
    halfBackground->setPosition(Vec2(Tools::getLeftMargin() - win.width, 0.f));
    sceneLayer->addChild(halfBackground, 2);
    dudeTalking = featureSprite("lottery_dude_dude1");
    dudeTalking->setPosition(of(halfBackground, 0.2f, 0.2f));
    halfBackground->addChild(dudeTalking, 1);

    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopEffect(ringSoundId);
        sound->playFeatureBackgroundMusic("lottery_dude_bg_sound.mp3", kFeatureTag, true);
    }
    phoneSprite->runAction(
        Sequence::create(DelayTime::create(0.5f),
                         Spawn::create(MoveTo::create(0.2f, Vec2(0.15f * win.width, -0.2f * win.height)),
                                       RotateTo::create(0.2f, 40.f), nullptr),
                         nullptr));
    // Runs beside the headset's first sequence, which lasts 0.3 + 0.15 + 0.05 = 0.5 seconds. The
    // equal delay makes this turn begin just as that one ends; the total turn is 90 - 2.5 - 60 =
    // 27.5 degrees.
    headsetSprite->runAction(Sequence::create(DelayTime::create(0.5f), RotateBy::create(0.2f, -60.f), nullptr));
    halfBackground->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.2f, Vec2(-0.25f * win.width, 0.f)), nullptr));
    dudeTalking->runAction(
        Sequence::create(DelayTime::create(0.75f), MoveTo::create(0.2f, of(halfBackground, 0.6f, 0.2f)), nullptr));
    // The slides are over after 0.75 + 0.2 = 0.95 seconds, so Dude has been standing still for
    // about half a second when he starts to talk.
    sceneLayer->runAction(
        Sequence::create(DelayTime::create(1.5f), TZFuncHelper::create([this] { playDudeTalks(); }), nullptr));
}

void LotteryDudeManager::playDudeTalks() {
    if (!dudeTalking) return;
    for (int i = 0; i < 3; ++i) {
        talkTexts[i] = featureSprite("lottery_dude_text" + std::to_string(i + 1));
        // With the anchor in the lower left corner, each text grows up and to the right out of one
        // fixed point by Dude's head as its scale goes from 0 to 1.
        talkTexts[i]->setAnchorPoint(Vec2(0.f, 0.f));
        talkTexts[i]->setPosition(of(dudeTalking, 0.3f, 0.85f));
        talkTexts[i]->setScale(0.f);
        dudeTalking->addChild(talkTexts[i], 1);
    }
    auto speech = [this](int i, float delay) {
        const std::string sound = "lottery_dude_Lorie" + std::to_string(i + 1) + ".mp3";
        // The sound's name is captured by value because the step runs after this lambda has
        // returned. A text is up for 1.85 seconds from its delay, so the first ends at 1.85 and
        // the second runs from 2.5 to 4.35. Keep the third text's 4.5 seconds in step if these
        // times change.
        talkTexts[i]->runAction(
            Sequence::create(DelayTime::create(delay), TZFuncHelper::create([this, sound] { playSound(sound); }),
                             ScaleTo::create(0.1f, 1.f), ScaleTo::create(0.05f, 0.95f), ScaleTo::create(0.1f, 1.f),
                             DelayTime::create(1.5f), ScaleTo::create(0.1f, 0.f), nullptr));
    };
    speech(0, 0.f);
    speech(1, 2.5f);
    // The last text breathes for three seconds and fades instead of shrinking. Its final step, 8.1
    // seconds after the talk began, is what moves the scene on to the win shout.
    talkTexts[2]->runAction(Sequence::create(
        DelayTime::create(4.5f), TZFuncHelper::create([this] { playSound("lottery_dude_Lorie3.mp3"); }),
        ScaleTo::create(0.1f, 1.f), easedScale(0.95f), easedScale(1.f), easedScale(0.95f), FadeOut::create(0.5f),
        TZFuncHelper::create([this] { playDudeWinShout(); }), nullptr));
}

void LotteryDudeManager::playDudeWinShout() {
    if (!sceneLayer) return;
    const Size win = windowSize();
    winBackground = featureSprite("lottery_dude_bg");
    winBackground->setPosition(Vec2(0.f, 0.f));
    winBackground->setOpacity(0);
    sceneLayer->addChild(winBackground, 3);
    dudeShouting = featureSprite("lottery_dude_dude2");
    dudeShouting->setPosition(of(winBackground, 0.3f, 0.325f));
    // Dude has his own zero opacity and his own fade, timed like the background's (0.25 seconds of
    // delay, then 0.1), so that the two appear together.
    dudeShouting->setOpacity(0);
    winBackground->addChild(dudeShouting, 3);
    talkTexts[3] = featureSprite("lottery_dude_text4");
    talkTexts[3]->setAnchorPoint(Vec2(0.f, 0.f));
    talkTexts[3]->setPosition(of(winBackground, 0.25f, 0.6f));
    talkTexts[3]->setScale(0.f);
    winBackground->addChild(talkTexts[3], 3);

    if (phoneSprite) {
        phoneSprite->runAction(Sequence::create(MoveTo::create(0.25f, Vec2(0.1f * win.width, -0.2f * win.height)),
                                                MoveTo::create(0.5f, Vec2(win.width, -0.2f * win.height)), nullptr));
    }
    // The coins start half a second after the background is visible, at 1.1 of its height, so they
    // fall in from above its top edge.
    winBackground->runAction(Sequence::create(
        DelayTime::create(0.25f), FadeIn::create(0.1f), DelayTime::create(0.5f), TZFuncHelper::create([this] {
            ParticleSystemQuad* rain = featureEmitter("lottery_dude_Coin-WinRain");
            if (!rain || !winBackground) return;
            rain->setPosition(of(winBackground, 0.5f, 1.1f));
            winBackground->addChild(rain, 1);
            backgroundCoinRain = rain;
        }),
        nullptr));
    if (dudeTalking) {
        dudeTalking->runAction(
            Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.3f, Vec2(-10.f, 0.f)), nullptr));
    }
    dudeShouting->runAction(Sequence::create(
        DelayTime::create(0.25f), FadeIn::create(0.1f),
        Spawn::create(MoveBy::create(0.2f, Vec2(10.f, 0.f)), ScaleBy::create(2.f, 1.05f), nullptr), nullptr));
    playSound("lottery_dude_Lorie4.mp3");
    // The check is called up from the middle of this sequence, 3.35 seconds in, and the text goes
    // on breathing for two more seconds while the check arrives.
    talkTexts[3]->runAction(Sequence::create(
        DelayTime::create(0.25f), ScaleTo::create(0.1f, 1.f), easedScale(0.95f), easedScale(1.f), easedScale(0.95f),
        TZFuncHelper::create([this] { playCheckAnimation(); }), easedScale(1.f), easedScale(0.95f), nullptr));
}

// ---- the prize check ------------------------------------------------------------------------------

void LotteryDudeManager::playCheckAnimation() {
    BaseStage* open = usedStage();
    // An existing checkLayer means the check is already up, and a second one would overwrite the
    // retained pointer.
    if (!open || checkLayer) return;
    const Size win = windowSize();
    Node* shade = Tools::initOpaqueBGEffect(open, 1.5f, 220.f, true);
    if (!shade) {
        // Without the shade the check still needs a layer of its own.
        shade = Layer::create();
        open->addChild(shade, kCheckZOrder);
    }
    checkLayer = shade;
    // The check layer hangs on the stage, not on sceneLayer, so removing sceneLayer does not take
    // it along. It has its own retain and its own dropNode in removeSceneCache.
    checkLayer->retain();
    // Its "collect and share" has a player who is not connected connect first: the popup that asks is decoded on
    // the workers as the check shows and kept while it is up, for each time the player asks and says no.
    if (!FacebookManager::getInstance()->isConnectedToFacebook())
        connectPopupPictures.decode(FacebookConnectMessageLayer::pictures());
    checkLayer->setPositionX(0.f);
    checkLayer->setZOrder(kCheckZOrder);
    // The check and its buttons stand at window points, whatever size the shade is drawn at.
    const Vec2 centre = checkLayer->convertToNodeSpace(Vec2(win.width * 0.5f, win.height * 0.5f));
    if (ParticleSystemQuad* rain = featureEmitter("lottery_dude_Coin-WinRain")) {
        rain->setPosition(checkLayer->convertToNodeSpace(Vec2(win.width * 0.5f, win.height * 1.1f)));
        checkLayer->addChild(rain, 1);
        checkCoinRain = rain;
    }

    prizeCheck = featureSprite("lottery_dude_check");
    prizeCheck->setPosition(centre);
    prizeCheck->setScale(0.f);
    checkLayer->addChild(prizeCheck, 1);
    // Hidden for one second, then popped in over 0.6. The pulse timer's 1.6 second delay at the
    // end of this method is the sum of the two and must follow any change here.
    prizeCheck->runAction(Sequence::create(DelayTime::create(1.f), ScaleTo::create(0.2f, 1.f),
                                           ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.2f, 1.f), nullptr));
    addUserDetails();
    addPrizeDetails();

    collectButton =
        MenuItemImage::create(Tools::imageNameByFeatureTag("lottery_dude_CollectButton", kFeatureTag),
                              Tools::imageNameByFeatureTag("lottery_dude_CollectButton_pressed", kFeatureTag), this,
                              menu_selector(LotteryDudeManager::onCollect));
    shareButton =
        MenuItemImage::create(Tools::imageNameByFeatureTag("lottery_dude_CollectShareButton", kFeatureTag),
                              Tools::imageNameByFeatureTag("lottery_dude_CollectShareButton_pressed", kFeatureTag),
                              this, menu_selector(LotteryDudeManager::onCollectShare));
    // When a button's picture fails to load, a plain item with the same callback takes its place,
    // so the calls below never get a null button.
    if (!collectButton) collectButton = MenuItem::create(this, menu_selector(LotteryDudeManager::onCollect));
    if (!shareButton) shareButton = MenuItem::create(this, menu_selector(LotteryDudeManager::onCollectShare));
    collectButton->setTag(kCollectButtonTag);
    shareButton->setTag(kShareButtonTag);
    collectButton->setScale(0.f);
    shareButton->setScale(0.f);
    collectMenu = Menu::create(collectButton, shareButton, nullptr);
    collectMenu->setTouchPriority(-259);
    collectMenu->setPosition(checkLayer->convertToNodeSpace(Vec2(win.width * 0.25f, win.height * 0.28f)));
    checkLayer->addChild(collectMenu, 2);
    // The Collect button under the left part of the win background, the share button beside it.
    float collectX = 0.f;
    // The background's point goes through window coordinates into the menu's, since the two hang
    // on different parents. Without a background the button stays at the menu's origin.
    if (winBackground) {
        const Vec2 world = winBackground->convertToWorldSpace(of(winBackground, 0.335f, 0.f));
        collectX = collectMenu->convertToNodeSpace(world).x;
    }
    collectButton->setPosition(Vec2(collectX, 0.f));
    // Spaced by the Collect button's own width: at 200 wide the centres are 220 apart, which
    // leaves a gap of 20 between buttons of equal size.
    shareButton->setPosition(Vec2(collectX + 1.1f * collectButton->getContentSize().width, 0.f));
    auto pop = [](float delay) {
        return Sequence::create(DelayTime::create(delay), ScaleTo::create(0.1f, 1.f), ScaleTo::create(0.1f, 0.97f),
                                ScaleTo::create(0.1f, 1.f), nullptr);
    };
    // Both buttons pop after the check has settled at 1.6 seconds, Collect first and the share
    // button 0.2 seconds behind it.
    collectButton->runAction(pop(1.8f));
    shareButton->runAction(pop(2.f));
    // The pulse begins once the check has popped in.
    checkLayer->schedule([this](float dt) { scaleCheck(dt); }, kCheckPulseInterval, Scheduler::REPEAT_FOREVER, 1.6f,
                         kPulseTimer);
}

void LotteryDudeManager::addUserDetails() {
    if (!prizeCheck) return;
    nameLabel = LabelBMFont::create(playerName, Tools::fontNameForName("LobbyFont"));
    if (nameLabel) {
        nameLabel->setPosition(of(prizeCheck, 0.32f, 0.355f));
        prizeCheck->addChild(nameLabel, 1);
    }
    if (avatarSprite) {
        avatarSprite->setPosition(of(prizeCheck, 0.915f, 0.8f));
        // A negative order draws the portrait before the check itself, so the check's artwork lies
        // over its edges.
        prizeCheck->addChild(avatarSprite, -1);
    }
}

void LotteryDudeManager::addPrizeDetails() {
    if (!prizeCheck) return;
    const std::string amount =
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prizeCoins);
    prizeLabel = LabelBMFont::create(amount, Tools::fontNameForName("LobbyFontBig"));
    if (!prizeLabel) return;
    prizeLabel->setPosition(of(prizeCheck, 0.775f, 0.415f));
    // The amount may take up to 38 percent of the check's width, for example 380 on a check 1000
    // wide, so the scale depends on how many digits were won.
    prizeLabel->setScale(
        Tools::getLabelScaleByContainerMaxWidth(prizeCheck->getContentSize().width * 0.38f, prizeLabel, false));
    prizeCheck->addChild(prizeLabel, 1);
}

void LotteryDudeManager::scaleCheck(float) {
    if (!prizeCheck) return;
    // One pulse takes 1.5 seconds and ends at full scale, so each tick of the timer starts from
    // the same size.
    prizeCheck->runAction(Sequence::create(ScaleTo::create(0.75f, 0.97f), ScaleTo::create(0.75f, 1.f), nullptr));
}

void LotteryDudeManager::stopScalingCheck() {
    // Removing the menu takes both buttons with it, so their pointers are cleared along with it.
    // From then on enableCollectButtons and disableCollectButtons do nothing.
    if (collectMenu) collectMenu->removeFromParentAndCleanup(true);
    collectMenu = nullptr;
    collectButton = nullptr;
    shareButton = nullptr;
    if (checkLayer) checkLayer->unschedule(kPulseTimer);
    if (prizeCheck) {
        // The timer is cancelled first so that no new pulse can start. A pulse stopped halfway
        // would leave the check slightly small, hence the scale is set back to 1. The screenshot
        // then shows it at full size and without buttons.
        prizeCheck->stopAllActions();
        prizeCheck->setScale(1.f);
    }
}

void LotteryDudeManager::disableCollectButtons() {
    if (collectButton) collectButton->setEnabled(false);
    if (shareButton) shareButton->setEnabled(false);
}

void LotteryDudeManager::enableCollectButtons() {
    if (collectButton) collectButton->setEnabled(true);
    if (shareButton) shareButton->setEnabled(true);
}

// ---- the player's picture -------------------------------------------------------------------------

void LotteryDudeManager::setAvatarTexture(Ref* response) {
    // Anything other than a String casts to null and is ignored, as is a picture that arrives
    // after the tear-down has cleared the portrait and the scene.
    auto* path = dynamic_cast<String*>(response);
    if (!avatarSprite || !path || !sceneLayer) return;
    Sprite* picture = downloadedPicture(path->getString());
    if (!picture) return;
    // Only the frame is taken over, so the portrait keeps its place and parent while the temporary
    // sprite goes away. The size has to be read after this line, since it comes from the new
    // frame.
    avatarSprite->setDisplayFrame(picture->displayFrame());
    const float side = 0.2f * windowSize().height;
    const Size size = avatarSprite->getContentSize();
    // Width and height are scaled separately so that any picture fills the same square. In a
    // window 640 high the side is 128, and a 200 by 100 picture gets scales of 0.64 and 1.28.
    if (size.width > 0.f) avatarSprite->setScaleX(side / size.width);
    if (size.height > 0.f) avatarSprite->setScaleY(side / size.height);
}

void LotteryDudeManager::onReloadCheckSuccess(Ref* path) {
    setAvatarTexture(path);
    if (avatarSprite && prizeCheck) avatarSprite->setPosition(of(prizeCheck, 0.915f, 0.8f));
}

void LotteryDudeManager::reloadCheck() {
    SmartLogger::log("LotteryDudeManager::reloadCheck");
    FacebookManager* social = FacebookManager::getInstance();
    if (!social->isConnectedToFacebook()) return;
    const FacebookUser* user = social->getUser();
    if (!user) return;
    if (!user->name.empty()) {
        playerName = user->name;
        // The name changes at once, while the picture follows when its download ends. Without a
        // label yet, the new playerName is simply used when the check is built.
        if (nameLabel) nameLabel->setString(playerName);
    }
    if (!user->pic_big.empty()) {
        TaskManager::getTaskManager()->loadFacebookImageFromUrl(
            user->pic_big, kAvatarNotification, social,
            callfuncO_selector(FacebookManager::downloadFacebookUserImageResponse));
    }
}

// ---- sharing --------------------------------------------------------------------------------------

void LotteryDudeManager::onCollectShare(Ref*) {
    FacebookManager* social = FacebookManager::getInstance();
    if (!social->isConnectedToFacebook()) {
        if (!checkLayer) return;
        // Both buttons stay disabled while the popup is up. Its success and failure callbacks each
        // enable them again, so every way out of the popup must reach one of the two.
        disableCollectButtons();
        if (!connectPopup) {
            connectPopup = FacebookConnectMessageLayer::create();
            if (!connectPopup) {
                enableCollectButtons();
                return;
            }
            // The popup is kept for the next time the player taps while not connected; only the
            // layer that holds it is made anew for each showing.
            connectPopup->retain();
        }
        Layer* holder = Layer::create();
        checkLayer->addChild(holder, 3);
        connectPopup->popFacebookConnectMessage(holder, "Lottery_Dude", this,
                                                callfunc_selector(LotteryDudeManager::onCollectShareSuccess),
                                                callfunc_selector(LotteryDudeManager::onCollectShareFail));
        return;
    }
    if (prizeCollected) return;
    // Set before the flash begins, so another tap cannot start a second share. The coins
    // themselves are paid later, in takeScreenShotAndPresentIt.
    prizeCollected = true;
    RunShareAndCollect();
}

void LotteryDudeManager::onCollectShareSuccess() {
    SmartLogger::log("LotteryDudeManager::onCollectShareSuccess");
    // Connecting does not share by itself. The player gets the buttons back, sees the check with
    // their own name and picture, and has to tap again to share.
    enableCollectButtons();
    if (checkLayer) {
        // The short wait runs on the check layer, so the reload is dropped if the check is torn
        // down first.
        checkLayer->runAction(
            Sequence::create(DelayTime::create(0.2f), TZFuncHelper::create([this] { reloadCheck(); }), nullptr));
    }
}

void LotteryDudeManager::onCollectShareFail() {
    enableCollectButtons();
}

void LotteryDudeManager::RunShareAndCollect() {
    stopScalingCheck();
    runFbImageShare();
}

void LotteryDudeManager::runFbImageShare() {
    BaseStage* open = usedStage();
    if (!open) return;
    const Size win = windowSize();
    flashLayer = LayerColor::create(Color4B(255, 255, 255, 128), win.width, win.height);
    flashLayer->retain();
    flashLayer->setOpacity(0);
    open->addChild(flashLayer, kFlashZOrder);
    playSound("lottery_dude_camera_flash.mp3");
    // The flash rises to half opacity and falls back to 0 before the picture is taken, so it does
    // not whiten the screenshot. The layer is dropped from within its own action, which dropNode
    // allows for.
    flashLayer->runAction(Sequence::create(FadeTo::create(0.1f, 128), FadeTo::create(0.1f, 0),
                                           TZFuncHelper::create([this] {
                                               takeScreenShotAndPresentIt();
                                               dropNode(flashLayer);
                                           }),
                                           nullptr));
}

void LotteryDudeManager::takeScreenShotAndPresentIt() {
    // A picture already taken is used again. The retain keeps a new one beyond this frame, until
    // removeSceneCache drops it.
    if (!screenshot) {
        screenshot = ImageCapturer::sharedInstance()->captureScreen();
        if (screenshot) screenshot->retain();
    }
    if (LoadingManager* loading = LoadingManager::sharedLoadingManager())
        loading->displayLoadingWithText("Uploading Image", 10.f);
    const std::string amount =
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prizeCoins);
    char title[160];
    std::snprintf(title, sizeof title, kShareTitle, amount.c_str());
    if (screenshot) ImageCapturer::sharedInstance()->postImageOnFB(screenshot, title, kShareDescription, "");
    // Paid whether or not the post goes through.
    giveReward();
    reportAnalytics(true);
}

// ---- the end of the scene -------------------------------------------------------------------------

void LotteryDudeManager::hideScene() {
    // The call is over: the machine takes taps again while the check fades.
    if (answerMenu) answerMenu->removeFromParentAndCleanup(true);
    answerMenu = nullptr;
    // With no check on screen there is nothing to fade, so the tear-down happens at once.
    // Otherwise it is the last step of the check layer's half-second fade.
    if (!checkLayer) {
        removeSceneCache();
        return;
    }
    if (prizeCheck) prizeCheck->runAction(FadeOut::create(0.5f));
    checkLayer->runAction(
        Sequence::create(FadeOut::create(0.5f), TZFuncHelper::create([this] { removeSceneCache(); }), nullptr));
}

void LotteryDudeManager::removeSceneCache(Ref*) {
    // Comes first, while the scene's state is still in place; the lines below take it apart.
    payUncollectedPrize();
    if (sceneLayer) sceneLayer->unschedule(kRingTimer);
    if (checkLayer) checkLayer->unschedule(kPulseTimer);
    // The nodes passed to dropNode are the ones held by a retain. The pointers cleared further
    // down belong to children that go with their parents, and clearing them makes the null checks
    // in the other methods turn late calls away.
    dropNode(avatarSprite);
    dropNode(sceneLayer);
    dropNode(checkLayer);
    dropNode(flashLayer);
    dropNode(screenshot);
    dropNode(connectPopup);
    connectPopupPictures.letGo();
    screenshotSprite = nullptr;
    phoneSprite = nullptr;
    headsetSprite = nullptr;
    for (Sprite*& text : talkTexts) text = nullptr;
    winBackground = nullptr;
    halfBackground = nullptr;
    dudeTalking = nullptr;
    dudeShouting = nullptr;
    prizeCheck = nullptr;
    nameLabel = nullptr;
    prizeLabel = nullptr;
    collectMenu = nullptr;
    collectButton = nullptr;
    shareButton = nullptr;
    answerMenu = nullptr;
    headsetEmitter = nullptr;
    backgroundCoinRain = nullptr;
    checkCoinRain = nullptr;
}
