/*
 * Walks the player through a run of hint screens, each a dimmer, pictures and a menu in
 * p_ScreenContainer. The owner registers its callbacks, then calls a start method, which sets
 * n_Step and after a delay runs showNextScreen. That method drops the old screen, builds the one
 * for n_Step and stores the step to follow. A button's handler takes one press, calls the owner if
 * needed, and asks for the next screen or ends the run. The runs are 0, 1, 3, 5, 6, then 7 alone,
 * and 8 to 11 followed by 12.
 */
#include "adventure/AdventureMapFirstExperienceLayer.h"

#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kPrefix = "adventure_map_first_time_experience_screen_";
// Up to this step pictureName asks Tools::imageNameByStage; from step 7 on it names
// AdventureMapLayer::kStage itself.
constexpr int kLastMapStep = 6;
constexpr int kLastStep = 12;
// A missing picture stands in as a blank of this size.
constexpr float kBlankSide = 100.f;
constexpr float kBobSeconds = 1.f;
constexpr float kBobPause = 0.1f;

std::string screen(const std::string& rest) {
    return kPrefix + rest;
}

// The play screen's button takes the popups' play button, whose pictures are named with a dash.
constexpr const char* kPlayButton = "popup_playbutton";

// Gives the picture name for one state of a button: "popup_playbutton" pressed becomes
// "popup_playbutton-pressed", while a name ending in "0_btn_skip" gets "_pressed" added.
std::string buttonPicture(const std::string& name, bool pressed) {
    const bool dashed = name == kPlayButton;
    return name + (pressed ? (dashed ? "-pressed" : "_pressed") : (dashed ? "-static" : "_static"));
}

// A step's pictures and buttons, by their names: the screen that step shows.
struct ScreenNames {
    std::vector<std::string> pictures;
    std::vector<std::string> buttons;
};

// Preloading reads this table, while the build functions name their pictures themselves, so the
// two have to change together: a picture left out here still shows, but is not decoded ahead.
// Steps that share a case here share one in showNextScreen too. The digits in a picture's name are
// not the step: steps 2 and 3 use "2_bg" with "3_text".
ScreenNames screenNames(int step) {
    switch (step) {
        case 0:
            return {{screen("0_bg")}, {screen("0_btn_skip"), screen("0_btn_continue")}};
        case 1:
            return {{screen("1_bg"), screen("1_text"), screen("1_arrow")}, {screen("1_btn_skip")}};
        case 2:
        case 3:
            return {{screen("2_bg"), screen("3_text"), screen("3_arrow")}, {}};
        case 4:
        case 5:
            return {{screen("3_bg"), screen("5_text_1"), screen("5_text_2"), screen("5_arrow")},
                    {screen("5_btn_continue")}};
        case 6:
            return {{screen("6_text"), screen("6_arrow")}, {kPlayButton}};
        case 7:
            return {{screen("7_bg"), screen("7_text"), screen("7_arrow")}, {}};
        case 8:
        case 9:
        case 10:
        case 11:
            return {{screen("11_bg"), screen("11_text")}, {screen("11_btn_continue")}};
        case 12:
            return {{screen("12_bg"), screen("12_text")}, {screen("12_btn_continue")}};
        // A step outside 0 to 12 has empty lists, so preloading it asks for no picture.
        default:
            return {};
    }
}

}  // namespace

AdventureMapFirstExperienceLayer* AdventureMapFirstExperienceLayer::create() {
    return qx::createWith(new (std::nothrow) AdventureMapFirstExperienceLayer());
}

// When the picture item cannot be made, the caller gets a blank item of 200 by 100 with the same
// handler, so the button can still be pressed and its size can still be used for layout.
qx::MenuItem* AdventureMapFirstExperienceLayer::createButton(const std::string& normal, const std::string& pressed,
                                                             qx::Ref* target, qx::SEL_MenuHandler handler) {
    if (qx::MenuItem* item = qx::MenuItemImage::create(normal, pressed, target, handler)) return item;
    SmartLogger::log("AdventureMapFirstExperienceLayer - no button %s", normal.c_str());
    qx::MenuItem* blank = qx::MenuItem::create(target, handler);
    blank->setContentSize(qx::Size(2.f * kBlankSide, kBlankSide));
    blank->setAnchorPoint(qx::Vec2(0.5f, 0.5f));
    return blank;
}

bool AdventureMapFirstExperienceLayer::init() {
    if (!ModalLayer::init()) return false;
    // Stays false until showNextScreen has finished a screen, so takePress refuses whatever comes
    // during the start delay.
    b_IsAcceptingInput = false;
    p_Map = nullptr;
    p_ScreenContainer = nullptr;
    return true;
}

// Has to run before startFirstExperienceFromMap's screens come up: their handlers call these four
// selectors, and the connect screen opens and closes the bottom menu through p_Map.
void AdventureMapFirstExperienceLayer::registerSelectorsForMap(AdventureMapLayer* map, qx::SEL_CallFunc logIn,
                                                               qx::SEL_CallFunc skip, qx::SEL_CallFunc stagePressed,
                                                               qx::SEL_CallFunc playChallenge) {
    p_Map = map;
    sel_LogIn.set(map, logIn, false);
    sel_Skip.set(map, skip, false);
    sel_StagePressed.set(map, stagePressed, false);
    sel_PlayChallenge.set(map, playChallenge, false);
}

void AdventureMapFirstExperienceLayer::registerSelectorsForFirstChallengeComplete(AdventureMapLayer* map,
                                                                                  qx::SEL_CallFunc continueCallback) {
    p_Map = map;
    sel_FirstChallengeCompleteContinue.set(map, continueCallback, false);
}

// p_Map is left as it was; the progress bar's screen does not use it, and the places that do test
// it for null.
void AdventureMapFirstExperienceLayer::registerSelectorsForProgressBar(AdventureModeChallengeManager* manager,
                                                                       qx::SEL_CallFunc selector) {
    sel_ProgressBarPressed.set(manager, selector);
}

void AdventureMapFirstExperienceLayer::startFirstExperienceFromMap() {
    startAtStep(kMapStep);
}

void AdventureMapFirstExperienceLayer::startFirstExperienceFromMachine() {
    startAtStep(kMachineStep);
}

void AdventureMapFirstExperienceLayer::startFirstChallengeCompleteExperienceFromMap() {
    startAtStep(kFirstChallengeCompleteStep);
}

// Lists the full picture names a step needs, two for each button. Step 0 gives five names: its
// background, then the normal and pressed pictures of skip and continue.
std::vector<std::string> AdventureMapFirstExperienceLayer::screenPictures(int step) {
    // A connected player's connect hint gives way to the stage hint.
    if (step == 1 && FacebookManager::getInstance()->isConnectedToFacebook()) step = 2;
    // The step is passed on to pictureName rather than read from n_Step, since the step asked
    // about need not be the one on show.
    const ScreenNames names = screenNames(step);
    std::vector<std::string> pictures;
    for (const std::string& name : names.pictures) pictures.push_back(pictureName(name, step));
    for (const std::string& name : names.buttons) {
        pictures.push_back(pictureName(buttonPicture(name, false), step));
        pictures.push_back(pictureName(buttonPicture(name, true), step));
    }
    return pictures;
}

void AdventureMapFirstExperienceLayer::preloadScreen(int step) {
    qx::TextureCache::getInstance()->preloadImages(screenPictures(step));
}

void AdventureMapFirstExperienceLayer::startAtStep(int step) {
    n_Step = step;
    // Each screen's pictures are decoded on the workers before it comes: the first's during the start's delay,
    // every next one's while the screen before it is up.
    preloadScreen(step);
    // The first screen is built by the action and not here, so the owner can still set the layer
    // up after the start call returns.
    runAction(qx::Sequence::create(
        qx::DelayTime::create(kStartDelay),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapFirstExperienceLayer::showNextScreen)), nullptr));
}

// ---- the screens -------------------------------------------------------------------------------------

void AdventureMapFirstExperienceLayer::showNextScreen() {
    // Presses are refused from here until the new screen stands complete at the end of this
    // method.
    b_IsAcceptingInput = false;
    removeScreen();
    // The whole screen hangs on this one node, so removing it takes the dimmer, the pictures and
    // the menu away together.
    p_ScreenContainer = qx::Node::create();
    addChild(p_ScreenContainer);
    p_ScreenContainer->setPosition(qx::Vec2::ZERO);
    _menu = nullptr;
    _guidedButton = nullptr;

    if (n_Step == 1 && FacebookManager::getInstance()->isConnectedToFacebook()) {
        // A connected player has nothing to connect: the stage hint at once.
        n_Step = 2;
        // With n_Step at 2 the nested call cannot enter this branch again. It replaces the empty
        // container made above and does the preloading and the input flag itself, hence the
        // return.
        showNextScreen();
        return;
    }
    // Each case builds first and moves n_Step afterwards, because pictureName and the dimmer's log
    // line read n_Step as the step on show. Steps 6, 7 and 12 leave it alone: their buttons end
    // the run instead of asking for another screen.
    switch (n_Step) {
        case 0:
            buildOpeningScreen();
            n_Step = 1;
            break;
        case 1:
            // The rise goes into the stored point itself, before the build, so the spotlight, the
            // arrow and the hit area all use the raised spot. The step then moves to 3, so the run
            // does not pass here again.
            pt_TargetFBStage.y += kConnectSpotRise;
            buildConnectScreen();
            n_Step = 3;
            // The bottom menu opens, so that the connect button stands in the spotlight.
            if (p_Map) p_Map->onMenuPressed();
            break;
        case 2:
        case 3:
            buildStageScreen();
            n_Step = 5;
            break;
        case 4:
        case 5:
            buildWindowScreen();
            n_Step = 6;
            break;
        case 6:
            buildPlayScreen();
            break;
        case 7:
            buildProgressBarScreen();
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            buildPage("11", 0.85f, menu_selector(AdventureMapFirstExperienceLayer::onContinue), kFirstPageContinueTag);
            n_Step = 12;
            break;
        case kLastStep:
            buildPage("12", 0.82f,
                      menu_selector(AdventureMapFirstExperienceLayer::onContinuePressedAfterFirstChallengeComplete),
                      kSecondPageContinueTag);
            break;
        default:
            break;  // past the last screen: nothing to show
    }
    // n_Step already names the following screen here: after the opening screen it is 1, and
    // screenPictures turns that into 2 for a connected player.
    preloadScreen(n_Step);
    b_IsAcceptingInput = true;
}

// Continue leads on to step 1, while skip leaves the tutorial through sel_Skip. A radius of 0 dims
// the whole screen without a spotlight.
void AdventureMapFirstExperienceLayer::buildOpeningScreen() {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    addDimmer(0.f, qx::Vec2::ZERO);
    addPicture(screen("0_bg"), qx::Vec2(0.5f * win.width, 0.5f * win.height));
    addButton(screen("0_btn_skip"), menu_selector(AdventureMapFirstExperienceLayer::onSkipExperience),
              kSkipExperienceTag, qx::Vec2(0.3f * win.width, 0.05f * win.height));
    _guidedButton = addButton(screen("0_btn_continue"), menu_selector(AdventureMapFirstExperienceLayer::onContinue),
                              kContinueTag, qx::Vec2(0.7f * win.width, 0.05f * win.height));
    finishMenu(kTouchPriority);
}

void AdventureMapFirstExperienceLayer::buildConnectScreen() {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    const qx::Vec2& f = pt_TargetFBStage;
    addDimmer(kSpotlightRadius, f);
    addPicture(screen("1_bg"), qx::Vec2(0.5f * win.width, 0.f), qx::Vec2(0.5f, 0.f));
    addPicture(screen("1_text"), qx::Vec2(0.5f * win.width, 0.7f * win.height));
    // Placed at the origin first, because its final place is worked out from its own size, known
    // only once the picture is loaded.
    qx::Sprite* arrow = addPicture(screen("1_arrow"), qx::Vec2::ZERO);
    const qx::Size a = arrow->getContentSize();
    // Both offsets use the height: an arrow 100 high sits 75 to the right of the spot and 125
    // above it.
    arrow->setPosition(qx::Vec2(f.x + 0.75f * a.height, f.y + 1.25f * a.height));
    // An item without a picture over the lit spot: the tap lands on this layer's menu, and
    // onLogInWithFB passes it to the owner. With a blank 100 by 100 arrow the area is 150 by 150.
    addHitArea(qx::Size(1.5f * a.width, 1.5f * a.height), f,
               menu_selector(AdventureMapFirstExperienceLayer::onLogInWithFB), kConnectTag);
    qx::MenuItem* skip = addButton(screen("1_btn_skip"), menu_selector(AdventureMapFirstExperienceLayer::onSkipConnect),
                                   kSkipConnectTag);
    // Set after creation since it depends on the button's width: a 200 wide button is placed 120
    // in from the right edge.
    skip->setPosition(qx::Vec2(win.width - 0.6f * skip->getContentSize().width, 0.1f * win.height));
    _guidedButton = skip;
    finishMenu(kTouchPriority);
}

// Points at the stage in pt_TargetStage, which must hold its place on the screen before this runs.
// The stage itself is not pressed: the hit area takes the tap and onStagePressed tells the owner.
void AdventureMapFirstExperienceLayer::buildStageScreen() {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    const qx::Vec2& s = pt_TargetStage;
    addDimmer(kSpotlightRadius, s);
    addPicture(screen("2_bg"), qx::Vec2(win.width, 0.f), qx::Vec2(1.f, 0.f));
    addPicture(screen("3_text"), qx::Vec2(0.52f * win.width, 0.52f * win.height));
    qx::Sprite* arrow = addPicture(screen("3_arrow"), qx::Vec2::ZERO, qx::Vec2(0.5f, 1.f));
    const qx::Size a = arrow->getContentSize();
    arrow->setPosition(qx::Vec2(s.x + 0.5f * a.height, s.y + 1.25f * a.height));
    arrow->setRotation(-50.f);
    // The two moves are opposite, so the arrow ends each round where it began and does not drift.
    // A 100 by 100 arrow goes 10 left and 10 down and returns, in 2.2 seconds with both pauses.
    // The action repeats until the screen is removed.
    const qx::Vec2 bob(0.1f * a.width, 0.1f * a.height);
    arrow->runAction(qx::RepeatForever::create(qx::Sequence::create(
        qx::EaseInOut::create(qx::MoveBy::create(kBobSeconds, -bob), 2.f), qx::DelayTime::create(kBobPause),
        qx::EaseInOut::create(qx::MoveBy::create(kBobSeconds, bob), 2.f), qx::DelayTime::create(kBobPause), nullptr)));
    _guidedButton = addHitArea(qx::Size(1.25f * a.width, 1.25f * a.height), s,
                               menu_selector(AdventureMapFirstExperienceLayer::onStagePressed), kStageTag);
    finishMenu(kTouchPriority);
}

// Frames the middle of the screen: the spotlight's diameter equals the screen's height, and the
// texts lie 0.225 of the height above and below the centre. At a height of 640 the radius is 320
// and the texts stand at 464 and 176.
void AdventureMapFirstExperienceLayer::buildWindowScreen() {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    addDimmer(0.5f * win.height, qx::Vec2(0.5f * win.width, 0.5f * win.height));
    addPicture(screen("3_bg"), qx::Vec2(win.width, 0.f), qx::Vec2(1.f, 0.f));
    addPicture(screen("5_text_1"), qx::Vec2(0.5f * win.width, 0.725f * win.height));
    addPicture(screen("5_text_2"), qx::Vec2(0.5f * win.width, 0.275f * win.height));
    // One arrow picture serves twice; the upper copy is turned half round so that the two point in
    // opposite directions.
    addPicture(screen("5_arrow"), qx::Vec2(0.5f * win.width, 0.65f * win.height))->setRotation(180.f);
    addPicture(screen("5_arrow"), qx::Vec2(0.5f * win.width, 0.35f * win.height));
    _guidedButton = addButton(screen("5_btn_continue"), menu_selector(AdventureMapFirstExperienceLayer::onContinue),
                              kWindowContinueTag, qx::Vec2(0.5f * win.width, 0.07f * win.height));
    // This menu alone takes kWindowScreenPriority; the other screens pass kTouchPriority. A change
    // to one of them does not reach the other.
    finishMenu(kWindowScreenPriority);
}

void AdventureMapFirstExperienceLayer::buildPlayScreen() {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    // The circle is centred on the bottom edge, so only its upper half shows: at a height of 640
    // it lights up to 320 above the play button's edge of the screen.
    addDimmer(0.5f * win.height, qx::Vec2(0.5f * win.width, 0.f));
    addPicture(screen("6_text"), qx::Vec2(0.5f * win.width, 0.5f * win.height));
    addPicture(screen("6_arrow"), qx::Vec2(0.5f * win.width, 0.4f * win.height));
    _guidedButton = addButton(kPlayButton, menu_selector(AdventureMapFirstExperienceLayer::onPlayChallengePressed),
                              kPlayTag, qx::Vec2(0.5f * win.width, 0.07f * win.height));
    finishMenu(kTouchPriority);
}

void AdventureMapFirstExperienceLayer::buildProgressBarScreen() {
    // A machine showing its info screen closes it first: the bar must be in sight.
    BaseStage* machine = BaseStage::Instance();
    if (g_nPageState == 3 && machine && machine->getIsInfoScreenDisp()) {
        qx::NotificationCenter::getInstance()->postNotification(kCloseInfoScreenEvent);
    }
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    addDimmer(0.f, qx::Vec2::ZERO);
    addPicture(screen("7_bg"), qx::Vec2(0.6f * win.width, 0.f), qx::Vec2(0.5f, 0.f));
    addPicture(screen("7_text"), qx::Vec2(0.26f * win.width, 0.42f * win.height));
    qx::Sprite* arrow = addPicture(screen("7_arrow"), qx::Vec2(0.15f * win.width, 0.6f * win.height));
    const qx::Size a = arrow->getContentSize();
    // Sized and placed by the arrow's width, while its height on the screen follows the window.
    // For a 100 wide arrow the area is 120 wide around x = 80, so it covers x from 20 to 140.
    _guidedButton = addHitArea(qx::Size(1.2f * a.width, 4.f * a.height), qx::Vec2(0.8f * a.width, 0.7f * win.height),
                               menu_selector(AdventureMapFirstExperienceLayer::onProgressBarPressed), kProgressBarTag);
    finishMenu(kTouchPriority);
}

// Lays out both closing pages: page is the number in the picture names. They differ in the text's
// height, the tag and the handler, which for "11" goes on to the next page and for "12" ends the
// run.
void AdventureMapFirstExperienceLayer::buildPage(const std::string& page, float textHeight, qx::SEL_MenuHandler handler,
                                                 int tag) {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    addDimmer(0.f, qx::Vec2::ZERO);
    addPicture(screen(page + "_bg"), qx::Vec2(0.5f * win.width, 0.f), qx::Vec2(0.5f, 0.f));
    addPicture(screen(page + "_text"), qx::Vec2(0.5f * win.width, textHeight * win.height));
    _guidedButton =
        addButton(screen(page + "_btn_continue"), handler, tag, qx::Vec2(0.5f * win.width, 0.1f * win.height));
    finishMenu(kTouchPriority);
}

// ---- the screens' pieces -----------------------------------------------------------------------------

void AdventureMapFirstExperienceLayer::addDimmer(float radius, const qx::Vec2& focus) {
    auto* dimmer = new (std::nothrow) CShadowLayer();
    if (!dimmer || !dimmer->init()) {
        delete dimmer;
        SmartLogger::log("AdventureMapFirstExperienceLayer::showNextScreen - no dimmer for step %d", n_Step);
        return;
    }
    dimmer->autorelease();
    dimmer->setPosition(qx::Vec2::ZERO);
    // A radius of 0 means no spotlight, and the focus passed with it is ignored.
    if (radius > 0.f) {
        dimmer->setFocusRadius(radius);
        dimmer->setFocusPos(focus);
    }
    p_ScreenContainer->addChild(dimmer);
    dimmer->show(false);
}

std::string AdventureMapFirstExperienceLayer::pictureName(const std::string& name) const {
    return pictureName(name, n_Step);
}

// Takes the step as an argument so that preloading can name a coming screen's pictures while
// n_Step still belongs to another. Both overloads share this rule, so the name decoded ahead is
// the name shown later.
std::string AdventureMapFirstExperienceLayer::pictureName(const std::string& name, int step) {
    if (step <= kLastMapStep) return Tools::imageNameByStage(name);
    return Tools::imageNameByStageWithStage(name, AdventureMapLayer::kStage);
}

// Hands back a sprite even when the picture is missing: a blank of 100 by 100, at the same anchor
// and place. The build functions rely on this, reading the size of the result or turning it
// without a test.
qx::Sprite* AdventureMapFirstExperienceLayer::addPicture(const std::string& name, const qx::Vec2& position,
                                                         const qx::Vec2& anchor) {
    qx::Sprite* picture = qx::Sprite::create(pictureName(name));
    if (picture && picture->getTexture()) {
        picture->getTexture()->setAntiAliasTexParameters();
    } else if (!picture) {
        SmartLogger::log("AdventureMapFirstExperienceLayer - no picture %s", name.c_str());
        picture = qx::Sprite::create();
        picture->setContentSize(qx::Size(kBlankSide, kBlankSide));
    }
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    p_ScreenContainer->addChild(picture);
    return picture;
}

qx::MenuItem* AdventureMapFirstExperienceLayer::addButton(const std::string& name, qx::SEL_MenuHandler handler, int tag,
                                                          const qx::Vec2& position) {
    const std::string normal = pictureName(buttonPicture(name, false));
    const std::string pressed = pictureName(buttonPicture(name, true));
    qx::MenuItem* item = createButton(normal, pressed, this, handler);
    item->setTag(tag);
    item->setPosition(position);
    // The first button or hit area of a screen makes the menu and the later ones join it. This
    // works because showNextScreen sets _menu to null before each build.
    if (!_menu) _menu = qx::Menu::create();
    _menu->addChild(item);
    return item;
}

// Adds an item that draws nothing but takes taps in a rectangle centred on position, through the
// anchor of (0.5, 0.5). It shares the menu with the screen's buttons.
qx::MenuItem* AdventureMapFirstExperienceLayer::addHitArea(const qx::Size& size, const qx::Vec2& position,
                                                           qx::SEL_MenuHandler handler, int tag) {
    qx::MenuItem* item = qx::MenuItem::create(this, handler);
    item->setContentSize(size);
    item->setAnchorPoint(qx::Vec2(0.5f, 0.5f));
    item->setPosition(position);
    item->setTag(tag);
    if (!_menu) _menu = qx::Menu::create();
    _menu->addChild(item);
    return item;
}

// Has to be the last call of a build function: until then the menu has no parent, so its buttons
// neither show nor react. Added last, it also lies over the pictures. A screen without buttons has
// no menu and returns at once.
void AdventureMapFirstExperienceLayer::finishMenu(int priority) {
    if (!_menu) return;
    _menu->setPosition(qx::Vec2::ZERO);
    _menu->setTouchPriority(priority);
    p_ScreenContainer->addChild(_menu);
}

// Lets one press through for each screen, whichever button it came from. Without it two quick taps
// on continue could run showNextScreen twice and pass over a hint. The flag comes back only when
// showNextScreen has finished a screen, so after the last one it stays down.
bool AdventureMapFirstExperienceLayer::takePress() {
    if (!b_IsAcceptingInput) return false;
    b_IsAcceptingInput = false;
    return true;
}

// Can be called with no screen up, as before the first one. Cleanup also stops actions such as the
// stage arrow's endless bobbing. _menu and _guidedButton belong to the removed screen, so they are
// cleared with it.
void AdventureMapFirstExperienceLayer::removeScreen() {
    if (p_ScreenContainer) p_ScreenContainer->removeFromParentAndCleanup(true);
    p_ScreenContainer = nullptr;
    _menu = nullptr;
    _guidedButton = nullptr;
}

// ---- the buttons -------------------------------------------------------------------------------------

void AdventureMapFirstExperienceLayer::onContinue(qx::Ref*) {
    // Serves the opening, window and first closing screens alike: showNextScreen has already
    // stored the step that follows, so nothing is chosen here.
    if (!takePress()) return;
    showNextScreen();
}

void AdventureMapFirstExperienceLayer::onSkipExperience(qx::Ref*) {
    if (!takePress()) return;
    // The map removes the tutorial: it stays alive to the end of its own handler.
    qx::RefPtr<AdventureMapFirstExperienceLayer> self(this);
    sel_Skip.call();
}

void AdventureMapFirstExperienceLayer::onLogInWithFB(qx::Ref*) {
    if (!takePress()) return;
    // The owner's callback may remove this layer, and showNextScreen still uses its members
    // afterwards, so the reference has to last until the handler returns.
    qx::RefPtr<AdventureMapFirstExperienceLayer> self(this);
    sel_LogIn.call();
    showNextScreen();
}

void AdventureMapFirstExperienceLayer::onSkipConnect(qx::Ref*) {
    if (!takePress()) return;
    // n_Step is 3 by now, so the stage hint comes up, the same screen that follows a log in.
    showNextScreen();
    // The bottom menu the connect screen opened closes.
    if (p_Map) p_Map->onMenuPressed();
}

void AdventureMapFirstExperienceLayer::onStagePressed(qx::Ref*) {
    if (!takePress()) return;
    qx::RefPtr<AdventureMapFirstExperienceLayer> self(this);
    // The owner reacts to the stage press first; the window screen, step 5, is then built on top
    // of the result.
    sel_StagePressed.call();
    showNextScreen();
}

void AdventureMapFirstExperienceLayer::onPlayChallengePressed(qx::Ref*) {
    if (!takePress()) return;
    qx::RefPtr<AdventureMapFirstExperienceLayer> self(this);
    // The hint goes before the owner is called, so it no longer covers what the callback brings
    // up. No further screen is asked for: the map's run ends here.
    removeScreen();
    sel_PlayChallenge.call();
}

void AdventureMapFirstExperienceLayer::onProgressBarPressed(qx::Ref*) {
    if (!takePress()) return;
    qx::RefPtr<AdventureMapFirstExperienceLayer> self(this);
    // Step 7 has no successor, so the screen is removed here and the manager's callback decides
    // what comes next.
    removeScreen();
    sel_ProgressBarPressed.call();
}

void AdventureMapFirstExperienceLayer::onContinuePressedAfterFirstChallengeComplete(qx::Ref*) {
    if (!takePress()) return;
    qx::RefPtr<AdventureMapFirstExperienceLayer> self(this);
    // Ends the run of closing pages: the last page is taken down first, then the map continues
    // through its callback.
    removeScreen();
    sel_FirstChallengeCompleteContinue.call();
}
