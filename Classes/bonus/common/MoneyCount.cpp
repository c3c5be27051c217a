/*
 * Plays a counting game as a chain of timed steps in which each step starts the next. The Go
 * handler fades the popup and opens the first try; a try schedules a ticking counter, and the end
 * of a count either unlocks the two buttons or, on the last try, ends the game. Taking the amount
 * leads to that same end, while trying again loops back to a new try. m_nCounter carries the
 * amount from the count through onEnd to endGame, so it must not change once the end has begun.
 * The scene must be built before the start popup, which disables the scene's buttons and is laid
 * over them.
 */
#include "bonus/common/MoneyCount.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Names are appended to this directly, so the trailing slash has to stay.
constexpr const char* kFolder = "Others/MoneyCount/";
// The pictures the screen is made of, besides the numbered ones and the animations' frames. The background is
// not among them: it is read in 16 bits a pixel as the screen is built, a depth the decode workers do not give.
constexpr const char* kBackground = "bg";
constexpr const char* kCountsPanel = "priorCountsBg";
constexpr const char* kCountBox = "priorCounts-numbers-bg";
constexpr const char* kCountNumber = "priorCounts-numbers-";
constexpr const char* kShadow = "button-shadow";
constexpr const char* kPopup = "money_count_popup_bg";
constexpr const char* kPopupScript = "money_count_popup_script";
constexpr const char* kRedLine = "red-line";
// A button's pictures: its name and "-static", "-pressed", "-disabled" (or "_static", ...).
struct ButtonPictures {
    const char* stem;
    const char* joint;
    // The joint is a field because the Go pictures are spelled with an underscore:
    // kGo.of("static") gives "money_count_btn_go_static", while kTakeWin.of("static") gives
    // "take-win-button-static".
    std::string of(const char* state) const { return std::string(stem) + joint + state; }
};
constexpr ButtonPictures kTakeWin{"take-win-button", "-"};
constexpr ButtonPictures kTryAgain{"try-again-button", "-"};
constexpr ButtonPictures kGo{"money_count_btn_go", "_"};
// The order is the one button() hands to MenuItemImage::create: normal, selected, disabled.
constexpr const char* kButtonStates[] = {"static", "pressed", "disabled"};
constexpr const char* kDigitsFont = "digital_digits";
constexpr const char* kUnlitDigitsFont = "digital_digits_fill";

void playEffect(const char* path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

// frameName("bills", 3) gives "bills_3". The same text is the picture's file name and its key in
// the frame cache, so initScene and cachedFrames must both get it from here. The result is cut at
// 31 characters, which a longer base would have to respect.
std::string frameName(const char* base, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%i", base, index);
    return name;
}

// The frames of one animation, from the engine's frame cache (where initScene put them).
Array* cachedFrames(const char* base, int count) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        // A frame that failed to load is skipped, so the animation gets shorter instead of
        // failing; with no frames at all the array is empty.
        if (SpriteFrame* frame = cache->spriteFrameByName(frameName(base, i))) frames->addObject(frame);
    }
    return frames;
}

void playOnce(Sprite* sprite, const char* base, int count, float seconds) {
    if (!sprite) return;
    // Two animations on one sprite would both set its picture, so the earlier one is stopped. This
    // also ends every other action of the sprite, moves and scalings included.
    sprite->stopAllActions();
    if (Animation* animation = Tools::buildAnimationWithSpriteFrames(cachedFrames(base, count), seconds)) {
        if (Animate* animate = Animate::create(animation)) sprite->runAction(animate);
    }
}

// The animations' frames: the counting machine's bills and the pile.
struct Frames {
    const char* base;
    int count;
    // Whether initScene turns on antialiased filtering for these textures.
    bool smooth;
};
// initScene takes entry 0 for the machine's first picture and entry 1 for the pile's, so the order
// is fixed.
constexpr Frames kAnimations[] = {{"bills", MoneyCount::kBillFrames, true},
                                  {"bills_pile", MoneyCount::kPileFrames, false}};

// pictures() and asset() both build their names here, so a name listed for decoding is the very
// one a sprite asks for later.
std::string pictureName(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

std::string fontName(const char* font) {
    return Tools::fontNameForName(std::string(kFolder) + font);
}

// The result can be null when pictures are missing; initScene and showStartPopUp test for it and
// put a plain MenuItem in its place.
MenuItem* button(const ButtonPictures& pictures, Ref* target, SEL_MenuHandler handler) {
    return MenuItemImage::create(pictureName(pictures.of(kButtonStates[0])), pictureName(pictures.of(kButtonStates[1])),
                                 pictureName(pictures.of(kButtonStates[2])), target, handler);
}

}  // namespace

// Gives 6 single pictures, 5 numbers, 9 button states and 11 + 7 animation frames, 38 names in
// all, followed by the page pictures of two fonts. A picture added to the scene belongs here too,
// or it is not decoded ahead.
std::vector<std::string> MoneyCount::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kCountsPanel, kCountBox, kShadow, kPopup, kPopupScript, kRedLine})
        names.push_back(pictureName(name));
    // Counts from 1 because the files carry the try's number; initScene asks for i + 1 to match.
    for (int i = 1; i <= kMaxTries; ++i) names.push_back(pictureName(kCountNumber + std::to_string(i)));
    for (const ButtonPictures& button : {kTakeWin, kTryAgain, kGo}) {
        for (const char* state : kButtonStates) names.push_back(pictureName(button.of(state)));
    }
    for (const Frames& frames : kAnimations) {
        for (int i = 0; i < frames.count; ++i) names.push_back(pictureName(frameName(frames.base, i)));
    }
    for (const char* font : {kDigitsFont, kUnlitDigitsFont})
        BMFontConfiguration::addPagePicturesOf(names, fontName(font));
    return names;
}

std::vector<std::string> MoneyCount::opaquePictures() {
    return {pictureName(kBackground)};
}

// ---- creation ------------------------------------------------------------------------------------------------

MoneyCount::MoneyCount() {
    // Paired with the unloading in the destructor. The pair also holds when init fails, since
    // create deletes the object then.
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->preloadEffect(kCounterSound);
        sound->preloadEffect(kEndSound);
    }
}

MoneyCount* MoneyCount::create() {
    auto* game = new (std::nothrow) MoneyCount();
    if (game && game->init()) {
        // The caller gets an autoreleased object and has to add it to a parent or retain it before
        // the pool is drained.
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

MoneyCount::~MoneyCount() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The music is stopped here as well as in endGame, for a game that is removed before it
        // reaches its end.
        sound->stopBackgroundMusic();
        sound->unloadEffect(kCounterSound);
        sound->unloadEffect(kEndSound);
    }
}

bool MoneyCount::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    // The size and the folder are set before initScene, which places everything by the one and
    // builds its log messages and picture names with the other.
    m_sizeWindow = Director::getInstance()->getWinSize();
    m_strAssetFolder = kFolder;
    // Its pictures are held while it lives: those it shows later in its play come after the cache may have let
    // go of what the opener had decoded.
    m_picturesAhead.decode(pictures());
    initScene();
    showStartPopUp();
    return true;
}

std::string MoneyCount::asset(const std::string& name) const {
    return pictureName(name);
}

// The callers use the result at once without a null test, so this relies on spriteOrEmpty to give
// a sprite even for a missing picture.
Sprite* MoneyCount::picture(const std::string& name) const {
    return BonusArt::spriteOrEmpty(asset(name), "MoneyCount::initScene", m_strAssetFolder + name);
}

// Null when the font is missing; initScene and updateTriesCounter both check for that and log it.
LabelBMFont* MoneyCount::digit(const char* text, const char* font) const {
    return LabelBMFont::create(text, fontName(font));
}

void MoneyCount::initScene() {
    const float W = m_sizeWindow.width;
    const float H = m_sizeWindow.height;

    // The background is large and opaque: 16 bits a pixel are enough for it.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    m_pBackground = picture(kBackground);
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    m_pBackground->setPosition(Vec2(W * 0.5f, H * 0.5f));
    addChild(m_pBackground, 0);

    m_pCountsPanel = picture(kCountsPanel);
    const Size panel = m_pCountsPanel->getContentSize();
    // A panel 200 wide has its centre 180 to the right of the screen's middle, so its left edge
    // lies 80 to the right of it.
    m_pCountsPanel->setPosition(Vec2(W * 0.5f + panel.width * 0.9f, H * 0.5f));
    addChild(m_pCountsPanel, 0);
    // From here on the positions are in the panel's own coordinates, since the boxes are its
    // children.
    Vec2 at(panel.width * 0.5f, panel.height * 0.83f);
    for (int i = 0; i < kMaxTries; ++i) {
        Sprite* box = picture(kCountBox);
        const Size size = box->getContentSize();
        // Each box sits 1.1 box heights below the one before: boxes 50 high are 55 apart, which
        // leaves a gap of 5.
        if (i > 0) at.y -= size.height * 1.1f;
        box->setPosition(at);
        m_pCountsPanel->addChild(box);
        Sprite* number = picture(kCountNumber + std::to_string(i + 1));
        number->setPosition(Vec2(size.width * 0.2f, size.height * 0.5f));
        box->addChild(number);
        m_pCountBoxes[i] = box;
    }

    m_pMachine = picture(frameName(kAnimations[0].base, 0));
    m_pMachine->setPosition(Vec2(W * 0.32f, H * 0.6f));
    addChild(m_pMachine, 1);
    m_pPile = picture(frameName(kAnimations[1].base, 0));
    // The pile lies exactly over the machine and is added after it on the same level, so it is
    // drawn on top. focusMachineToCenter keeps the two together by giving both the same moves.
    m_pPile->setPosition(m_pMachine->getPosition());
    m_pPile->setVisible(false);
    addChild(m_pPile, 1);

    MenuItem* take = button(kTakeWin, this, menu_selector(MoneyCount::onBtnTakeWinPressed));
    MenuItem* again = button(kTryAgain, this, menu_selector(MoneyCount::onBtnTryAgainPressed));
    // Without their pictures the buttons are still there, so the game can always end.
    if (!take) {
        SmartLogger::log("MoneyCount::initScene - the take-win button's pictures are missing");
        take = MenuItem::create(this, menu_selector(MoneyCount::onBtnTakeWinPressed));
        // A plain item has no picture to take a size from, so without this there would be no area
        // to press.
        take->setContentSize(Size(0.2f * W, 0.1f * H));
    }
    if (!again) {
        SmartLogger::log("MoneyCount::initScene - the try-again button's pictures are missing");
        again = MenuItem::create(this, menu_selector(MoneyCount::onBtnTryAgainPressed));
        again->setContentSize(Size(0.2f * W, 0.1f * H));
    }
    const Size takeSize = take->getContentSize();
    // The factors of 0.45 let the two faces overlap a little. With the machine at x 320 and both
    // buttons 200 wide, take is centred at 230 and again at 230 + 100 + 90 = 420, so take ends at
    // 330 where again begins at 320.
    take->setPosition(Vec2(m_pMachine->getPositionX() - takeSize.width * 0.45f, H * 0.15f));
    again->setPosition(Vec2(take->getPositionX() + takeSize.width * 0.5f + again->getContentSize().width * 0.45f,
                            take->getPositionY()));
    take->setTag(kTakeWinTag);
    again->setTag(kTryAgainTag);
    m_pTakeWinItem = take;
    m_pTryAgainItem = again;
    Menu* menu = Menu::createWithItems({take, again});
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    // With the menu at the origin, the items' positions are those of the screen.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 2);
    Sprite* shadow = picture(kShadow);
    shadow->setPosition(Vec2(take->getPositionX() + takeSize.width * 0.5f, take->getPositionY()));
    addChild(shadow, 1);

    const Size machine = m_pMachine->getContentSize();
    const float xs[3] = {0.275f, 0.5f, 0.725f};
    // Addresses of the members, so that the loop can fill them, hundreds first. When the font is
    // missing they stay null, and the methods that write or read the digits test for it.
    LabelBMFont** digits[3] = {&m_pHundredsDigit, &m_pTensDigit, &m_pOnesDigit};
    for (int i = 0; i < 3; ++i) {
        LabelBMFont* label = digit("0", kDigitsFont);
        LabelBMFont* unlit = digit("8", kUnlitDigitsFont);
        if (!label) {
            SmartLogger::log("MoneyCount::initScene - the digital_digits font is missing");
            continue;
        }
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
        // This is the right edge of a digit, as the anchor is (1, 0.5). On a machine 400 wide with
        // a "0" 40 wide, the first edge is at 110 + 20 = 130, which centres the "0" on 110. A
        // narrower digit keeps its right edge there, so the number does not shift sideways while
        // it counts.
        const Vec2 place(machine.width * xs[i] + label->getContentSize().width * 0.5f, machine.height * 0.71f);
        label->setAnchorPoint(Vec2(1.f, 0.5f));
        label->setPosition(place);
        m_pMachine->addChild(label, 1);
        if (unlit) {
            unlit->setAnchorPoint(Vec2(1.f, 0.5f));
            unlit->setPosition(place);
            // Under the lit digit: the segments it leaves dark.
            m_pMachine->addChild(unlit, 0);
        }
        *digits[i] = label;
    }

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    for (auto [base, count, smooth] : kAnimations) {
        for (int i = 0; i < count; ++i) {
            const std::string name = frameName(base, i);
            // Frames are cached under the same name playOnce looks up, so this loop has to be done
            // before the first try.
            Texture2D* texture = textures->addImage(asset(name));
            if (!texture) {
                SmartLogger::log("MoneyCount::initScene - %s%s is missing", m_strAssetFolder.c_str(), name.c_str());
                continue;
            }
            if (smooth) texture->setAntiAliasTexParameters();
            const Size size = texture->getContentSize();
            // Each picture is one whole frame, so the rectangle covers the full texture.
            if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height)))
                cache->addSpriteFrame(frame, name);
        }
    }
}

void MoneyCount::showStartPopUp() {
    m_bLocked = true;
    setButtonState(false);
    m_bPopupRemoved = false;
    m_pPopup = picture(kPopup);
    m_pPopup->setPosition(Vec2(m_sizeWindow.width * 0.5f, m_sizeWindow.height * 0.5f));
    addChild(m_pPopup, 2);
    const Size popup = m_pPopup->getContentSize();
    Sprite* script = picture(kPopupScript);
    script->setPosition(Vec2(popup.width / 2.f, popup.height / 2.f));
    m_pPopup->addChild(script, 0, 1);

    m_pGoItem = button(kGo, this, menu_selector(MoneyCount::startGame));
    if (!m_pGoItem) {
        SmartLogger::log("MoneyCount::showStartPopUp - the Go button's pictures are missing");
        m_pGoItem = MenuItem::create(this, menu_selector(MoneyCount::startGame));
        m_pGoItem->setContentSize(Size(0.2f * m_sizeWindow.width, 0.1f * m_sizeWindow.height));
    }
    m_pGoItem->setTag(kGoTag);
    // Puts the button's lower edge half a button height above the script's lower edge. With a
    // popup 400 high, a script 300 high and a button 60 high, the centre is 200 - 150 + 60 = 110,
    // so the button reaches down to 80 and the script to 50.
    m_pGoItem->setPosition(Vec2(popup.width / 2.f, popup.height / 2.f - script->getContentSize().height / 2.f +
                                                       m_pGoItem->getContentSize().height));
    Menu* menu = Menu::createWithItem(m_pGoItem);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setPosition(Vec2::ZERO);
    m_pPopup->addChild(menu, 1, 0);
}

// ---- the start and the tries ---------------------------------------------------------------------------------

void MoneyCount::startGame(Ref*) {
    // Go starts the game once: the popup goes only on the sequence's first step, so a second press in the
    // same frame would otherwise start a second try beside the first.
    if (m_bStarted) return;
    m_bStarted = true;
    m_nTries = 0;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBackgroundMusic("Sound/MoneyCount/money_count_bg_sound.mp3", true);
    // The first try starts half a second after the press, when the popup's fade of 0.3 s is over.
    runAction(Sequence::create(TZFuncHelper::create([this] { removePopUp(); }), DelayTime::create(0.5f),
                               TZFuncHelper::create([this] { startNextTry(); }), nullptr));
}

void MoneyCount::removePopUp() {
    // The flag stops a second call while the popup is still fading, and the null test stops one
    // after it is gone.
    if (m_bPopupRemoved || !m_pPopup) return;
    m_bPopupRemoved = true;
    // The popup stays in the scene until its removal half a second later, so its button is closed
    // by hand.
    if (m_pGoItem) m_pGoItem->setEnabled(false);
    Tools::runActionRecursively(m_pPopup, FadeOut::create(0.3f));
    runAction(
        Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] { removePopUpCallBlock(); }), nullptr));
}

void MoneyCount::removePopUpCallBlock() {
    if (!m_pPopup) return;
    m_pPopup->stopAllActions();
    m_pPopup->removeFromParentAndCleanup(true);
    m_pPopup = nullptr;
    // The Go item goes with the popup it hangs from. The pointer is cleared so that getGoItem
    // gives null and not a dead item.
    m_pGoItem = nullptr;
}

void MoneyCount::startNextTry() {
    if (m_pPile) m_pPile->setVisible(false);
    m_bLocked = true;
    setButtonState(false);
    // Counts the tries begun, so during a try and the choice after it this is also the number of
    // its box.
    m_nTries += 1;
    schedule(schedule_selector(MoneyCount::animateBills), kMachineInterval);
    // The machine gets half a second alone before the pile appears and the count begins. Until
    // startCounting runs, m_nCounter still holds the refused amount.
    runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] { startPilingUpBills(); }),
                               TZFuncHelper::create([this] { startCounting(); }), nullptr));
}

void MoneyCount::animateBills(float) {
    playOnce(m_pMachine, "bills", kBillFrames, 0.5f);
}

void MoneyCount::startPilingUpBills() {
    if (!m_pPile) return;
    m_pPile->setVisible(true);
    playOnce(m_pPile, "bills_pile", kPileFrames, 1.75f);
}

void MoneyCount::startCounting() {
    playEffect(kCounterSound);
    for (LabelBMFont* label : {m_pHundredsDigit, m_pTensDigit, m_pOnesDigit})
        if (label) label->setString("0");
    m_nTarget = static_cast<int>(RandomSource::nextModulo(kAmountRange)) + kMinAmount;
    m_nCounter = 0;
    // The step must be at least 1 or the count would never end: the lowest amount, 250, gives 10,
    // but an amount below 25 would give 0 once updateCounter has cut the fraction.
    m_fStep = static_cast<float>(m_nTarget) / static_cast<float>(kCountSteps);
    schedule(schedule_selector(MoneyCount::updateCounter), kCountInterval);
}

void MoneyCount::updateCounter(float) {
    // The fraction is dropped on each tick, so a count can take a few ticks more than 25. For 599
    // the step is 23: tick 26 reaches 598 and tick 27 passes the target, after 1.35 s. For 250 the
    // step is 10 and tick 25 lands on it exactly.
    m_nCounter += static_cast<int>(m_fStep);
    if (m_nCounter < m_nTarget) {
        updateCounterTo(m_nCounter);
        return;
    }
    playEffect(kEndSound);
    unschedule(schedule_selector(MoneyCount::updateCounter));
    // The last tick may overshoot (621 for a target of 599), so the counter is set back before
    // anything shows, stores or pays it.
    m_nCounter = m_nTarget;
    updateCounterTo(m_nCounter);
    // The machine's animation has to be off before the end can begin, because playOnce stops all
    // the sprite's actions and would cancel the move to the centre.
    stopMachine();
    updateTriesCounter();
    // The last try goes straight to the end with the buttons still locked, so there is no choice
    // to make.
    if (m_nTries >= kMaxTries) {
        onEnd();
        return;
    }
    m_bLocked = false;
    setButtonState(true);
}

void MoneyCount::updateCounterTo(int amount) {
    char text[8];
    // 374 gives 3, 7 and 4, and a small amount keeps its zeros: 23 shows as 023. There are only
    // three places, so the highest amount must stay below 1000.
    const int digits[3] = {amount / 100, (amount % 100) / 10, amount % 10};
    LabelBMFont* labels[3] = {m_pHundredsDigit, m_pTensDigit, m_pOnesDigit};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(text, sizeof text, "%d", digits[i]);
        if (labels[i]) labels[i]->setString(text);
    }
}

std::string MoneyCount::getDisplay() const {
    std::string shown;
    // A digit without a label is shown as "?", so a missing font cannot be taken for a zero.
    for (LabelBMFont* label : {m_pHundredsDigit, m_pTensDigit, m_pOnesDigit}) shown += label ? label->getString() : "?";
    return shown;
}

void MoneyCount::stopMachine() {
    unschedule(schedule_selector(MoneyCount::animateBills));
}

void MoneyCount::updateTriesCounter() {
    Sprite* box = getCountBox(m_nTries);
    if (!box) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nCounter);
    LabelBMFont* label = digit(text, "digital_digits_side_grey");
    if (!label) {
        SmartLogger::log("MoneyCount::updateTriesCounter - the digital_digits_side_grey font is missing");
        return;
    }
    const Size size = box->getContentSize();
    label->setPosition(Vec2(size.width * 0.7f, size.height * 0.4f));
    // The tag lets markTriesBoxWithRedLine find this label again.
    box->addChild(label, 1, kCountLabelTag);
    if (m_nTries >= kMaxTries) return;
    // Shrinks, holds for 0.4 s, grows back and shrinks again. The label then rests at 0.8 while
    // the player chooses.
    label->runAction(Sequence::create(ScaleTo::create(0.4f, 0.8f), ScaleTo::create(0.4f, 0.8f),
                                      ScaleTo::create(0.4f, 1.f), ScaleTo::create(0.4f, 0.8f), nullptr));
}

Sprite* MoneyCount::getCountBox(int tryNumber) const {
    // Tries are numbered from 1 and the array from 0. Before the first try the number is 0, which
    // gives null, and the callers do nothing then.
    return tryNumber >= 1 && tryNumber <= kMaxTries ? m_pCountBoxes[tryNumber - 1] : nullptr;
}

MenuItem* MoneyCount::getTakeWinItem() const {
    return m_pTakeWinItem;
}

MenuItem* MoneyCount::getTryAgainItem() const {
    return m_pTryAgainItem;
}

// Keeps the items and m_bLocked in step. The handlers test the flag themselves, so a call that
// does not come through the menu is held back too.
void MoneyCount::setButtonState(bool enabled) {
    if (m_pTakeWinItem) m_pTakeWinItem->setEnabled(enabled);
    if (m_pTryAgainItem) m_pTryAgainItem->setEnabled(enabled);
    m_bLocked = !enabled;
}

// ---- the choice and the end ----------------------------------------------------------------------------------

void MoneyCount::onBtnTakeWinPressed(Ref*) {
    if (m_bLocked) return;
    setButtonState(false);
    playEffect("Sound/MoneyCount/button_click_collect_bills.mp3");
    onEnd();
}

void MoneyCount::onBtnTryAgainPressed(Ref*) {
    if (m_bLocked) return;
    setButtonState(false);
    playEffect("Sound/MoneyCount/button_click_collect_bills.mp3");
    // Must come before startNextTry, which raises m_nTries: the line would otherwise go into the
    // box of the new try.
    markTriesBoxWithRedLine();
    startNextTry();
}

void MoneyCount::markTriesBoxWithRedLine() {
    Sprite* box = getCountBox(m_nTries);
    if (!box) return;
    if (Node* label = box->getChildByTag(kCountLabelTag)) {
        // The player may refuse while the label is still pulsing, and two actions would then set
        // its scale against each other.
        label->stopAllActions();
        label->runAction(ScaleTo::create(0.1f, 1.f));
    }
    Sprite* line = picture(kRedLine);
    const Size size = box->getContentSize();
    line->setPosition(Vec2(size.width * 0.7f, size.height * 0.5f));
    box->addChild(line, 2);
}

void MoneyCount::onEnd() {
    // One end, whichever way it comes.
    if (m_bEnding) return;
    m_bEnding = true;
    // The kept amount is final: owed from here.
    oweScore(static_cast<double>(m_nCounter));
    // The machine sets off after 0.5 s and travels for 2 s, so it stands still for 1.5 s before
    // endGame runs at 4 s.
    runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] { focusMachineToCenter(); }),
                               DelayTime::create(3.5f), TZFuncHelper::create([this] { endGame(); }), nullptr));
    // The casts give the list a single element type. The machine and the pile are left out, so
    // they stay bright while the rest darkens.
    for (Node* node : {static_cast<Node*>(m_pBackground), static_cast<Node*>(m_pTakeWinItem),
                       static_cast<Node*>(m_pTryAgainItem), static_cast<Node*>(m_pCountsPanel)}) {
        if (node) node->runAction(TintTo::create(1.f, 100, 100, 100));
    }
    // Plays the sound three times, at 1.0, 1.3 and 1.6 s after the end began.
    runAction(Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] { playCachingSound(); }),
                               DelayTime::create(0.3f), TZFuncHelper::create([this] { playCachingSound(); }),
                               DelayTime::create(0.3f), TZFuncHelper::create([this] { playCachingSound(); }), nullptr));
}

void MoneyCount::focusMachineToCenter() {
    if (!m_pMachine) return;
    // Aims a fifth of the machine's width left of the middle: on a screen 1000 wide, a machine 400
    // wide goes to x 420.
    const Vec2 centre(m_sizeWindow.width * 0.5f - m_pMachine->getContentSize().width * 0.2f,
                      m_sizeWindow.height * 0.5f);
    for (Sprite* sprite : {m_pMachine, m_pPile}) {
        if (!sprite) continue;
        reorderChild(sprite, 2);
        sprite->runAction(MoveTo::create(2.f, centre));
        sprite->runAction(ScaleBy::create(2.f, 1.2f));
    }
}

void MoneyCount::playCachingSound() {
    playEffect(kEndSound);
}

void MoneyCount::endGame() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    // The responder usually removes (and frees) the game while it takes the amount.
    RefPtr<MoneyCount> keep(this);
    // The same amount onEnd recorded as owed: the buttons have been locked since then and no count
    // is running.
    onClose(static_cast<double>(m_nCounter));
}
