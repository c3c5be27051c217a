/*
 * Shows a jackpot win in one of two layouts, chosen in init() by whether the feature's package is
 * there. The plain layout is complete at once and shows the amount given to setLabel(). The
 * featured one plays an entrance, then startSecondPhase() brings in the box, counts the amount up
 * and drops the bars. Its collect button first shortens the count and closes only once the count
 * has finished. Both layouts end in closeLayer(), which hands the screen to the responder, else to
 * the parent stage, else removes it.
 */
#include "features/JackpotWinLayer.h"

#include <new>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kDefaultFolder = "Others/JackpotScreen/";
const char* const kFeatureFont = "jackpot_win_experience_win_sum_font";
const char* const kFallbackFont = "generic-numbers-font-bold";
const char* const kMusic = "jackpot_win_experience_bg_music.mp3";
const char* const kCoinSound = "coin_addition_once.mp3";
// The pictures of the plain screen (the app package's) and of the feature's screen (its package's).
const char* const kDefaultBackground = "Bg_Jackpot";
const char* const kDefaultShare = "bt_JackpotFacebook_on";
const char* const kDefaultSharePressed = "bt_JackpotFacebook_off";
const char* const kDefaultClose = "bt_JackpotClose";
const char* const kBackground = "jackpot_win_experience_bg";
const char* const kShine = "jackpot_win_experience_bg_shine";
const char* const kJackpotTitle = "jackpot_win_experience_jackpot_text";
const char* const kWinTitle = "jackpot_win_experience_win_text";
const char* const kCoinBox = "jackpot_win_experience_coin_box";
const char* const kCollect = "jackpot_win_experience_collect_button_static";
const char* const kCollectPressed = "jackpot_win_experience_collect_button_pressed";
const char* const kGoldenBar = "jackpot_win_experience_golden_bar";
const char* const kPileBack = "jackpot_win_experience_pile_bg";
const char* const kPileFront = "jackpot_win_experience_pile_fg";
const Color3B kAmountColour(255, 127, 0);

std::string defaultPicture(const char* name) {
    return Tools::imageNameForName(std::string(kDefaultFolder) + name);
}

std::string featurePicture(const char* name) {
    return Tools::imageNameByFeatureTag(name, JackpotWinLayer::kFeatureTag);
}

Sprite* featureSprite(const char* name) {
    Sprite* sprite = Sprite::create(featurePicture(name));
    if (!sprite) SmartLogger::log("JackpotWinLayer - missing picture %s", featurePicture(name).c_str());
    return sprite;
}

// Slow at both ends and quick in the middle; the rate of 2 gives a quadratic curve.
ActionInterval* eased(ActionInterval* action) {
    return EaseInOut::create(action, 2.f);
}

// To s1 over d1, s2 over d2, s3 over d3, each eased: the bounce every title and box comes in with.
ActionInterval* bounceIn(float s1, float d1, float s2, float d2, float s3, float d3) {
    return Sequence::create(eased(ScaleTo::create(d1, s1)), eased(ScaleTo::create(d2, s2)),
                            eased(ScaleTo::create(d3, s3)), nullptr);
}

void pulseForever(Node* node) {
    node->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.f, 0.95f), ScaleTo::create(1.f, 1.f), nullptr)));
}

std::string featureFont() {
    return Tools::fontNameByFeatureWithFeatureWithNoCache(kFeatureFont, JackpotWinLayer::kFeatureTag);
}

// True also when the content manager or its downloader is absent, which leads to the plain layout.
bool featurePackageMissing() {
    ContentManager* content = ContentManager::sharedContentManager();
    FeatureDownloadManager* features = content ? content->getFeatureDownloadManager() : nullptr;
    // Without the downloader nothing can say the package is there: the screen that needs nothing is shown.
    return !features || features->shouldDownloadPackage(JackpotWinLayer::kFeatureTag);
}

void removeTagged(Node* parent, int tag) {
    if (!parent) return;
    if (Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}

}  // namespace

// The plain layout uses the app's own font, so only the package's font is preloaded here.
void JackpotWinLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
    if (!featurePackageMissing()) LabelBMFont::preloadFont(featureFont());
}

// Uses the same test as initLoad(), so the list fits the layout that will be built as long as the
// package's state does not change in between.
std::vector<std::string> JackpotWinLayer::pictures() {
    std::vector<std::string> names;
    if (featurePackageMissing()) {
        for (const char* name : {kDefaultBackground, kDefaultShare, kDefaultSharePressed, kDefaultClose})
            names.push_back(defaultPicture(name));
    } else {
        for (const char* name : {kBackground, kShine, kJackpotTitle, kWinTitle, kCoinBox, kCollect, kCollectPressed,
                                 kGoldenBar, kPileBack, kPileFront})
            names.push_back(featurePicture(name));
    }
    return names;
}

JackpotWinLayer* JackpotWinLayer::create() {
    auto* layer = new (std::nothrow) JackpotWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The sum is set after init() has built the screen. That is early enough for the featured layout,
// whose count reads winningSum only when the second phase starts.
JackpotWinLayer* JackpotWinLayer::createWithWinningSum(double win) {
    JackpotWinLayer* layer = create();
    if (layer) layer->winningSum = win;
    return layer;
}

// The children are taken down first. The release then balances the retain made when the featured
// layout created the emitter.
JackpotWinLayer::~JackpotWinLayer() {
    removeSceneCache();
    if (coinsEmitter) coinsEmitter->release();
    coinsEmitter = nullptr;
}

bool JackpotWinLayer::init() {
    if (!ModalLayer::init()) return false;
    // Must be set before initLoad(), because the plain layout places everything from it.
    contentOffset = Vec2(105.f * g_rX, 50.f * g_rY);
    countFinished = false;
    skipRequested = false;
    responderTarget = nullptr;
    responderSelector = nullptr;
    initLoad();
    return true;
}

// The choice is made once and remembered. setLabel() and removeSceneCache() go by isDefaultLayout
// and not by a new test, so a package that arrives while the screen is open cannot mix the two
// layouts.
void JackpotWinLayer::initLoad() {
    if (featurePackageMissing()) {
        isDefaultLayout = true;
        initLoadDefaultJackpot();
    } else {
        isDefaultLayout = false;
        initLoadFeaturedJackpot();
    }
}

void JackpotWinLayer::initLoadDefaultJackpot() {
    // The offset is added to x but taken from y, which is measured down from 640. With both ratios
    // at 1 the offset is (105, 50), so the amount lands at (175 + 105, 640 - 115 - 50) = (280,
    // 475).
    const Vec2 o = contentOffset;
    setPositionX(Tools::getLeftMargin());

    backgroundSprite = Sprite::create(defaultPicture(kDefaultBackground));
    if (backgroundSprite) {
        backgroundSprite->setAnchorPoint(Vec2::ZERO);
        backgroundSprite->setPosition(o);
        addChild(backgroundSprite, 0);
    } else {
        SmartLogger::log("JackpotWinLayer::initLoadDefaultJackpot - missing picture %s",
                         defaultPicture(kDefaultBackground).c_str());
    }

    winLabel = LabelBMFont::create("0", Tools::fontNameForName(kFallbackFont));
    if (winLabel) {
        winLabel->setScale(Tools::isHighRes() ? 0.5f : 0.25f);
        if (Texture2D* texture = winLabel->getTexture()) texture->setAntiAliasTexParameters();
        winLabel->setColor(kAmountColour);
        winLabel->setPosition(Vec2(175.f * g_rX + o.x, -115.f * g_rY + 640.f - o.y));
        addChild(winLabel, 1);
    }

    facebookItem = MenuItemImage::create(defaultPicture(kDefaultShare), defaultPicture(kDefaultSharePressed), this,
                                         menu_selector(JackpotWinLayer::onClose));
    closeItem =
        PictureButton::create(defaultPicture(kDefaultClose), defaultPicture(kDefaultClose), this,
                              menu_selector(JackpotWinLayer::onClose), PictureButton::fingerSize(), "JackpotWinLayer");
    if (facebookItem) facebookItem->setPosition(Vec2(145.f * g_rX + o.x, -170.f * g_rY + 640.f - o.y));
    if (closeItem) closeItem->setPosition(Vec2(246.f * g_rX + o.x, -10.f * g_rY + 640.f - o.y));
    // Items are added one by one because either may be null, and a null in a null-terminated
    // argument list would end the list early and lose the items after it.
    if (Menu* menu = Menu::create()) {
        if (facebookItem) menu->addChild(facebookItem);
        if (closeItem) menu->addChild(closeItem);
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 2);
    }

    if (SoundHelper* sound = getSharedSoundHelper()) sound->playJackpotWinEffect();
}

void JackpotWinLayer::initLoadFeaturedJackpot() {
    winSize = Director::getInstance()->getWinSize();
    const float w = winSize.width;
    const float h = winSize.height;

    if (LayerColor* curtain = LayerColor::create(Color4B(0, 0, 0, 0))) {
        curtain->setScale(1.1f);
        addChild(curtain, 0, kCurtainTag);
        curtain->runAction(FadeTo::create(0.5f, 255));
    }
    if (Sprite* background = featureSprite(kBackground)) {
        background->setPosition(Vec2(w / 2.f, h / 2.f));
        background->setOpacity(0);
        background->setScale(1.f);
        addChild(background, 1, kBackgroundTag);
        // Two actions run side by side: the picture is fully visible after 0.14 seconds while the
        // slow zoom goes on for nine.
        background->runAction(EaseOut::create(ScaleTo::create(9.f, 1.1f), 2.f));
        background->runAction(FadeTo::create(0.14f, 255));
    }
    if (Sprite* shine = featureSprite(kShine)) {
        shine->setPosition(Vec2(w / 2.f, h / 2.f));
        shine->setScale(0.f);
        addChild(shine, 2, kShineTag);
        shine->runAction(EaseOut::create(ScaleTo::create(0.14f, 1.f), 2.f));
        shine->runAction(RotateBy::create(40.f, 185.f));
    }
    if (Sprite* title = featureSprite(kJackpotTitle)) {
        title->setPosition(Vec2(w / 2.f, 0.8f * h));
        title->setOpacity(0);
        title->setScale(3.13f);
        title->setRotation(17.f);
        addChild(title, 6, kJackpotTitleTag);
        // Three actions run together on the title. The scale lands after about half a second and
        // only then hands over to the pulse; an endless action cannot be a step of a sequence, so
        // a callback starts it. The turn ends at 0.33 seconds, as the title first reaches full
        // size, and shakes the whole layer at that moment.
        title->runAction(Sequence::create(bounceIn(1.f, 0.33f, 1.05f, 0.0666f, 1.f, 0.1f),
                                          TZFuncHelper::create([title]() { pulseForever(title); }), nullptr));
        title->runAction(Sequence::create(RotateTo::create(0.33f, 0.f),
                                          TZFuncHelper::create([this]() { Tools::shakeNode(this, 1.f, 0.0025f); }),
                                          nullptr));
        title->runAction(FadeTo::create(0.33f, 255));
    }
    if (Sprite* winTitle = featureSprite(kWinTitle)) {
        winTitle->setPosition(Vec2(w / 2.f, h / 2.f));
        winTitle->setScale(0.f);
        addChild(winTitle, 8, kWinTitleTag);
        winTitle->runAction(
            Sequence::create(DelayTime::create(1.f), bounceIn(1.f, 0.233f, 0.95f, 0.133f, 1.f, 0.166f), nullptr));
    }

    Sprite* box = featureSprite(kCoinBox);
    // Without the box its size counts as zero, and the positions worked out from it fall back to
    // the middle of the screen.
    const Size boxSize = box ? box->getContentSize() : Size(0.f, 0.f);
    // The box hangs from the middle of the screen: in a 640 high window a 200 high box has its
    // centre at 220 and its top edge at 320.
    const Vec2 boxPosition(w / 2.f, h / 2.f - 0.5f * boxSize.height);
    if (box) {
        box->setPosition(boxPosition);
        // Invisible until startSecondPhase() scales it up.
        box->setScale(0.f);
        addChild(box, 7, kCoinBoxTag);
    }

    // The package's own font, else the app's numbers, so the amount always shows.
    std::string font = featureFont();
    if (!FileUtils::getInstance()->isFileExist(font)) {
        SmartLogger::log("JackpotWinLayer::initLoadFeaturedJackpot - no font %s", font.c_str());
        font = Tools::fontNameForName(kFallbackFont);
    }
    winLabel = LabelBMFont::create("0", font);
    if (winLabel) {
        // In the box's own coordinates, 42 above the lower edge of a 200 high box. The branch
        // without a box replaces it with a position on the layer.
        winLabel->setPosition(Vec2(0.5f * boxSize.width, 0.21f * boxSize.height));
        winLabel->setScale(0.8f);
        if (Texture2D* texture = winLabel->getTexture()) texture->setAntiAliasTexParameters();
        winLabel->setColor(kAmountColour);
        if (box) {
            box->addChild(winLabel, 10, kWinLabelTag);
        } else {
            winLabel->setPosition(boxPosition);
            addChild(winLabel, 10, kWinLabelTag);
        }
    }

    collectItem = MenuItemImage::create(featurePicture(kCollect), featurePicture(kCollectPressed), this,
                                        menu_selector(JackpotWinLayer::removeJackpotWinExperience));
    if (collectItem) {
        const float buttonHeight = collectItem->getContentSize().height;
        // The button overlaps the box by 4% of the box's height. With a 200 high box centred at
        // 220 and an 80 high button, the centre is 220 - 92 - 40 = 88, so the button's top is at
        // 128 and the box's lower edge at 120.
        collectItem->setPosition(Vec2(boxPosition.x, boxPosition.y - 0.46f * boxSize.height - 0.5f * buttonHeight));
        collectItem->setScale(0.f);
        if (Menu* menu = Menu::create(collectItem, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 7, kCollectMenuTag);
        }
    }

    coinsEmitter = Tools::emitterByFeatureWithFeature("jackpot_win_experience_coins_particles", kFeatureTag);
    if (coinsEmitter) {
        // The emitter has no parent until the second phase, so this reference is what keeps it
        // alive in the meantime.
        coinsEmitter->retain();
        coinsEmitter->setAutoRemoveOnFinish(false);
        coinsEmitter->setPositionType(ParticleSystem::PositionType::GROUPED);
        // The label's position is in the box's coordinates, which fits because the emitter is
        // later added to the box too.
        if (winLabel) coinsEmitter->setPosition(winLabel->getPosition());
    }

    for (int i = 0; i < kGoldenBars; ++i) {
        Sprite* bar = featureSprite(kGoldenBar);
        // All bars use one picture, so if the first cannot be made there is no point in trying,
        // and logging, the rest.
        if (!bar) break;
        const float start = i % 2 == 0 ? 0.3f : 1.0f;
        // The shift runs from 0 to 0.297 of the width. Even bars therefore start in the left 30%
        // of the screen and odd ones in the right 30%: in a 1000 wide window a draw of 50 gives a
        // shift of 0.15, so x is 150 or 850.
        const float shift = static_cast<float>(RandomSource::next() % 100u) / 100.f * 0.3f;
        // One full bar height above the top edge, where the bars wait out of view for the second
        // phase.
        bar->setPosition(Vec2((start - shift) * w, h + bar->getContentSize().height));
        bar->setRotation(static_cast<float>(RandomSource::next() % 70u) - 20.f);
        bar->setFlipX(i % 2 == 1);
        addChild(bar, 4);
        // Plain pointers: the layer owns the bars as its children, and this list only remembers
        // which ones to drop.
        goldenBars.push_back(bar);
    }

    for (int tag : {kPileBackTag, kPileFrontTag}) {
        Sprite* pile = featureSprite(tag == kPileBackTag ? kPileBack : kPileFront);
        if (!pile) continue;
        // The pile's top edge is level with the bottom of the screen, so it starts hidden. The
        // back pile is drawn at 3 and the front one at 5, which lets the bars at 4 fall between
        // them.
        pile->setPosition(Vec2(w / 2.f, -0.5f * pile->getContentSize().height));
        addChild(pile, tag == kPileBackTag ? 3 : 5, tag);
    }

    // The id is kept so that closeLayer() can stop this music and no other effect.
    if (SoundHelper* sound = getSharedSoundHelper()) musicEffectId = sound->playFeatureEffect(kMusic, kFeatureTag);

    runAction(Sequence::create(DelayTime::create(kSecondPhaseDelay),
                               TZFuncHelper::create([this]() { startSecondPhase(); }), nullptr));
}

// Runs once, from the timer set at the end of initLoadFeaturedJackpot(). Parts are looked up by
// tag and each is skipped if its picture was missing, so the count and the timers still run
// without them.
void JackpotWinLayer::startSecondPhase() {
    if (Node* winTitle = getChildByTag(kWinTitleTag)) pulseForever(winTitle);
    Node* box = getChildByTag(kCoinBoxTag);
    if (box) box->runAction(bounceIn(1.f, 0.233f, 0.95f, 0.133f, 1.f, 0.166f));
    if (collectItem) {
        collectItem->runAction(
            Sequence::create(DelayTime::create(1.f), bounceIn(1.f, 0.4f, 0.95f, 0.2f, 1.f, 0.3f), nullptr));
    }
    if (Node* front = getChildByTag(kPileFrontTag)) {
        const float height = front->getContentSize().height;
        // A 200 high front pile rises from -100 to 70, which brings its top edge to 170. The back
        // pile below goes to 60, so its top stops a little lower, at 160, and it takes a second
        // longer.
        front->runAction(eased(MoveTo::create(5.f, Vec2(front->getPositionX(), 0.35f * height))));
    }
    if (Node* back = getChildByTag(kPileBackTag)) {
        const float height = back->getContentSize().height;
        back->runAction(FadeTo::create(4.f, 200));
        back->runAction(eased(MoveTo::create(6.f, Vec2(back->getPositionX(), 0.3f * height))));
    }
    runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this]() {
                                   Tools::shakeNode(this, 4.f, 0.0015f);
                                   // Children until each removes itself at the end of its fall.
                                   const std::vector<Node*> bars = std::move(goldenBars);
                                   goldenBars.clear();
                                   // The bars fall one after another, 0.35 seconds apart, so the
                                   // third starts 0.7 seconds after the first. Each ends 1.1
                                   // heights below the bottom edge and removes itself. The list
                                   // was emptied beforehand so that it holds no pointer to a
                                   // removed bar.
                                   for (size_t i = 0; i < bars.size(); ++i) {
                                       Node* bar = bars[i];
                                       const float height = bar->getContentSize().height;
                                       bar->runAction(Sequence::create(
                                           DelayTime::create(static_cast<float>(i) * 0.35f),
                                           MoveTo::create(1.f, Vec2(bar->getPositionX(), -1.1f * height)),
                                           RemoveSelf::create(), nullptr));
                                   }
                               }),
                               nullptr));

    // A node can have only one parent, so the emitter is added only while it has none. Without a
    // box it is not shown.
    if (coinsEmitter && box && !coinsEmitter->getParent()) box->addChild(coinsEmitter, 9, kCoinsEmitterTag);
    // The amount is taken now; a later setLabel() does not change a count already under way.
    if (winLabel) startWinCoinCountToValue(winningSum, winLabel, kCountDuration);
    runAction(
        Sequence::create(DelayTime::create(kCountDuration), TZFuncHelper::create([this]() { stopCoins(); }), nullptr));
}

// Counts up in kCountSteps equal steps; if there were 100 of them, a five second count would step
// every 0.05 seconds. The actions run on the label and not on the layer, so countStep() can end
// the count by itself without stopping the layer's other timers.
void JackpotWinLayer::startWinCoinCountToValue(double target, LabelBMFont* label, float duration) {
    if (!label) return;
    countedValue = 0.0;
    countTicks = 0;
    label->setString("0.0");
    const float step = duration / static_cast<float>(kCountSteps);
    label->runAction(Sequence::create(
        Repeat::create(
            Sequence::create(DelayTime::create(step),
                             TZFuncHelper::create([this, target, label]() { countStep(target, label); }), nullptr),
            kCountSteps),
        TZFuncHelper::create([this, target, label]() {
            // Ends on the exact target, because adding up many small fractions can leave a
            // rounding difference.
            countFinished = true;
            countedValue = target;
            showCountedValue(label, target);
        }),
        nullptr));
}

// Adds one share of the target and plays the coin sound on every tenth step. With a target of 1000
// and 100 steps, each adds 10, so the third sound comes with 300 on the label.
void JackpotWinLayer::countStep(double target, LabelBMFont* label) {
    ++countTicks;
    if (countTicks % 10 == 0) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(kCoinSound, kFeatureTag);
    }
    countedValue += target / kCountSteps;
    // A tap only sets the flag; the jump happens here. Stopping the label's actions also drops the
    // callback that made this call, so the lines after it use the parameters and not what that
    // callback captured.
    if (skipRequested) {
        countFinished = true;
        countedValue = target;
        stopCoins();
        // No later step and no final step: the count ends here.
        label->stopAllActions();
    }
    showCountedValue(label, countedValue);
}

// The scale is worked out again for each text, since the number widens as it grows. The limit is
// 54% of the box's width, 270 for a 500 wide box; without a box the scale is left alone.
void JackpotWinLayer::showCountedValue(LabelBMFont* label, double value) {
    label->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value));
    if (Node* box = getChildByTag(kCoinBoxTag)) {
        label->setScale(Tools::getLabelScaleByContainerMaxWidth(0.54f * box->getContentSize().width, label, false));
    }
}

void JackpotWinLayer::stopCoins() {
    if (coinsEmitter) coinsEmitter->stopSystem();
}

// The plain layout shows the amount at once. The featured one only stores it for the count, so it
// must be called before the second phase starts.
void JackpotWinLayer::setLabel(double amount) {
    if (isDefaultLayout && winLabel) {
        winLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
    }
    winningSum = amount;
}

void JackpotWinLayer::registerResponder(Ref* target, SEL_CallFunc selector) {
    responderTarget = target;
    responderSelector = selector;
}

void JackpotWinLayer::removeJackpotWinExperience(Ref*) {
    // The flag is not cleared again, so a tap that comes before the count has begun makes its very
    // first step jump to the full amount. A tap after the end goes on to close.
    skipRequested = true;
    // During the count the tap only shortens it: the next step jumps to the end.
    if (!countFinished || m_bClosed) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // Ends the timers still waiting on the layer, such as the one that stops the coins, before the
    // screen is handed over.
    stopAllActions();
    closeLayer();
}

void JackpotWinLayer::onClose(Ref*) {
    closeLayer();
}

void JackpotWinLayer::closeLayer() {
    // Two buttons, or a tap landing with a collect: the screen is handed over once.
    if (m_bClosed) return;
    // Set before anyone is told, so a close that comes back in from the responder or the stage
    // returns at once.
    m_bClosed = true;
    SmartLogger::log("JackpotWinLayer::onClose - closing the jackpot win layer");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(musicEffectId);
    // The opener removes, and may free, this screen while it is told.
    RefPtr<JackpotWinLayer> keep(this);
    // A responder takes the place of the stage: when it is called, the stage is not asked, and
    // removing the screen is left to the responder.
    if (responderTarget && responderSelector) {
        (responderTarget->*responderSelector)();
        return;
    }
    if (auto* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeJackWinLayer();
        return;
    }
    SmartLogger::log("JackpotWinLayer::onClose - no responder and the parent is not a slot stage");
    if (getParent()) removeFromParentAndCleanup(true);
}

// The plain layout hands back its background and stops there. The featured layout removes its
// tagged children, and since tags that are not found are passed over, calling this again does no
// harm.
void JackpotWinLayer::removeSceneCache() {
    if (isDefaultLayout) {
        if (backgroundSprite) ResourceManager::sharedResourceManager()->removeSprite(backgroundSprite);
        backgroundSprite = nullptr;
        return;
    }
    for (int tag : {kCurtainTag, kBackgroundTag, kShineTag, kPileBackTag, kPileFrontTag, kJackpotTitleTag, kWinTitleTag,
                    kCollectMenuTag}) {
        removeTagged(this, tag);
    }
    // The box goes last, because its coins and label are found through it.
    if (Node* box = getChildByTag(kCoinBoxTag)) {
        removeTagged(box, kCoinsEmitterTag);
        removeTagged(box, kWinLabelTag);
        removeChild(box, true);
    }
    // The button went with its menu above, so the pointer must not be used any more.
    collectItem = nullptr;
}
