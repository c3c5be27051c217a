/*
 * Leads the player through a chain of darkened screens, one displayed node at a time. A show
 * method builds its screen, records its number in `screen`, hands the node to
 * replaceDisplayedLayer and then lets the pictures of the possible next screens be decoded. Taps
 * come back through the menu handlers, which call the next show method. Two steps depend on the
 * home: screen 4 waits for the slider's drop call-back, and after screen 6 the tour stays without
 * a screen until Continue() brings screen 8. setReferences must run before screen 4 for the slider
 * to take part. The tour ends through skip() or onProceedToEnd(), which both fire the remove
 * call-back.
 */
#include "events/christmas/ChristmasFirstExperience.h"

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasHomeArt.h"
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

Size winSize() {
    return Director::getInstance()->getWinSize();
}

Sprite* picture(const char* name) {
    return ChristmasHomeArt::picture(name, "ChristmasFirstExperience");
}

// The pictures of the screens, and their buttons' stems ("_static" and "_pressed").
constexpr const char* kScreen1Window = "cm_fux_screen_01_window_bg";
constexpr const char* kScreen1Button = "cm_fux_screen_01_take_a_look_button";
constexpr const char* kScreen2Cover = "cm_fux_screen_02_black_cover";
constexpr const char* kScreen2Text = "cm_fux_screen_02_tap_text";
constexpr const char* kScreen2Arrow = "cm_fux_screen_02_arrow";
constexpr const char* kScreen2HintAfter = "cm_fux_screen_02_tap_text_after";
constexpr const char* kTapAnywhere = "cm_fux_screen_02_tap_anywhere";
constexpr const char* kScreen3Cover = "cm_fux_screen_03_black_cover";
constexpr const char* kScreen3Text = "cm_fux_screen_03_text";
constexpr const char* kScreen3Arrow = "cm_fux_screen_03_arrow";
constexpr const char* kScreen4Cover = "cm_fux_screen_04_black_cover";
constexpr const char* kScreen4Text = "cm_fux_screen_04_text";
constexpr const char* kScreen4Arrow = "cm_fux_screen_04_arrow";
constexpr const char* kScreen4Star = "cm_fux_screen_04_star_silhouette";
constexpr const char* kScreen5Cover = "cm_fux_screen_05_black_cover";
constexpr const char* kScreen5Text = "cm_fux_screen_05_text";
constexpr const char* kConnectCover = "cm_fux_screen_10_black_cover";
constexpr const char* kConnectText = "cm_fux_screen_10_text";
constexpr const char* kConnectArrow = "cm_fux_screen_10_arrow";
constexpr const char* kConnectButton = "cm_fux_screen_10_connect_button";
constexpr const char* kNoThanksButton = "cm_fux_screen_10_no_thanks_button";
constexpr const char* kScreen6Cover = "cm_fux_screen_06_black_cover_iphone5";
constexpr const char* kScreen6Arrow = "cm_fux_screen_06_arrow";
constexpr const char* kScreen6Text = "cm_fux_screen_06_tap_text";
constexpr const char* kScreen8Cover = "cm_fux_screen_08_black_cover";
constexpr const char* kScreen8Text = "cm_fux_screen_08_text";
constexpr const char* kScreen8Arrow = "cm_fux_screen_08_arrow";

// The stem "cm_fux_screen_01_take_a_look_button" becomes "..._static" and "..._pressed".
// screenPictures adds the same two endings, so a change here must be made there too, or the wrong
// names are decoded ahead.
MenuItem* button(const std::string& stem, Ref* target, SEL_MenuHandler selector) {
    return ChristmasHomeArt::button(stem + "_static", stem + "_pressed", target, selector, "ChristmasFirstExperience");
}

// The menu stands at zero, so an item's position inside it can be given directly in the
// coordinates of the screen's layer.
Menu* touchMenu() {
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ChristmasFirstExperience::kMenuTouchPriority);
    return menu;
}

// The shift is relative, so calling it again with the opposite sign restores the old order. A null
// node, or one without a parent, is skipped.
void shiftZOrder(Node* node, int by) {
    if (node && node->getParent()) node->getParent()->reorderChild(node, node->getZOrder() + by);
}

}  // namespace

// init() already shows screen 1, so the tour has a displayed screen before the home has lent it
// anything.
ChristmasFirstExperience* ChristmasFirstExperience::create() {
    auto* tour = new (std::nothrow) ChristmasFirstExperience();
    if (tour && tour->init()) {
        tour->autorelease();
        return tour;
    }
    delete tour;
    return nullptr;
}

ChristmasFirstExperience::~ChristmasFirstExperience() = default;

bool ChristmasFirstExperience::init() {
    if (!Layer::init()) return false;
    // The slider and the two buttons are still null here, so screen 1 must not depend on them.
    showScreen1();
    return true;
}

// The lists must name the same pictures as the matching show method, or a tap has to decode the
// missing one. Screen 1 gives three names: the window, then its button's static and pressed
// pictures. A number without a case, such as 0, gives an empty list.
std::vector<std::string> ChristmasFirstExperience::screenPictures(int number) {
    std::vector<const char*> names;
    std::vector<std::string> buttons;
    switch (number) {
        case 1:
            names = {kScreen1Window};
            buttons = {kScreen1Button};
            break;
        case 2:
            // Both hints: Christmas day may come between the asking and the screen.
            names = {kScreen2Cover, kScreen2Text, kScreen2Arrow, kScreen2HintAfter, kTapAnywhere};
            break;
        case 3:
            names = {kScreen3Cover, kTapAnywhere, kScreen3Text, kScreen3Arrow};
            break;
        case 4:
            names = {kScreen4Cover, kScreen4Text, kScreen4Arrow, kScreen4Star};
            break;
        case 5:
            names = {kScreen5Cover, kTapAnywhere, kScreen5Text};
            break;
        // Three plain pictures and two buttons with two pictures each: seven names in the result.
        case kConnectScreen:
            names = {kConnectCover, kConnectText, kConnectArrow};
            buttons = {kConnectButton, kNoThanksButton};
            break;
        case 6:
            names = {kScreen6Cover, kScreen6Arrow, kScreen6Text};
            break;
        case 8:
            names = {kScreen8Cover, kScreen8Text, kScreen8Arrow};
            break;
        default:
            break;
    }
    std::vector<std::string> pictures;
    for (const char* name : names) pictures.push_back(Tools::imageNameByStage(name));
    for (const std::string& stem : buttons) {
        pictures.push_back(Tools::imageNameByStage(stem + "_static"));
        pictures.push_back(Tools::imageNameByStage(stem + "_pressed"));
    }
    return pictures;
}

// The show methods call this after their own sprites exist, since it first releases the pictures
// that were held for them. Calling it before building the screen would throw away that work just
// when it is needed.
void ChristmasFirstExperience::decodeAhead(std::initializer_list<int> screens) {
    nextScreens.letGo();
    for (int next : screens) nextScreens.decode(screenPictures(next));
}

// The pointers are stored without a retain, so the lent nodes must stay alive as long as the tour
// may use them. The slider may be null: the code that uses it tests for that.
void ChristmasFirstExperience::setReferences(ChristmasHomeGiftSliderLayer* giftSlider, Node* upper, Node* lower,
                                             MenuItem* snapshot, MenuItem* play) {
    slider = giftSlider;
    upperNode = upper;
    lowerNode = lower;
    snapshotButton = snapshot;
    playButton = play;
    if (slider) slider->resetToFirstTime();
}

void ChristmasFirstExperience::registerRemoveCallback(Ref* target, SEL_CallFunc selector) {
    removeCallback.registerRemoveCallback(target, selector);
}

// Expected after onProceed, when no screen is displayed and `screen` is 0. The pictures of screen
// 8 have been held since screen 6 was shown.
void ChristmasFirstExperience::Continue() {
    showScreen8();
}

// One path serves whichever screen is up: the pointer tests and the raised flag skip what was not
// set up yet or has been undone already.
void ChristmasFirstExperience::skip() {
    // A screen 5 still waiting after the ornament's drop does not come.
    stopAllActions();
    // The arrow is normally a child of the slider, so removing the displayed layer would leave it
    // behind on the home.
    if (screen4Arrow) {
        screen4Arrow->removeFromParentAndCleanup(true);
        screen4Arrow = nullptr;
    }
    // The flag keeps the lowering paired with a raise. Without it, skipping from screen 5 or later
    // would push the slider and the two nodes 100 below their own z order.
    if (raisedOverCover) {
        raiseOverCover(-kRaiseZOrder);
        raisedOverCover = false;
    }
    // The blocker belongs to the displayed layer removed below, so the pointer is dropped before
    // it can dangle.
    touchBlocker = nullptr;
    if (slider) {
        slider->removeSceneCache();
        slider->closeSlider();
        slider->refreshOrnaments();
    }
    replaceDisplayedLayer(nullptr);
    screen = 0;
    nextScreens.letGo();
    // Kept alive through the end: removing the tour may drop its last reference.
    retain();
    // The call-back may take the tour off its parent itself, hence the parent test on the next
    // line.
    removeCallback.fire();
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}

// The old node is removed with cleanup, which also stops the bobbing of its arrows. Passing null
// leaves the tour without a screen. The caller sets `screen`, which this method does not touch.
void ChristmasFirstExperience::replaceDisplayedLayer(Node* node) {
    if (displayedLayer) displayedLayer->removeFromParentAndCleanup(true);
    displayedLayer = node;
    if (node) addChild(node);
}

// ---- building blocks -----------------------------------------------------------------------------------------

Sprite* ChristmasFirstExperience::place(Node* parent, const char* name, float x, float y, float xw, float yh,
                                        const Vec2& anchor) {
    // x and y give a base point, and xw and yh shift it by multiples of the picture's own size, so
    // the layout follows the size of the picture. The arrow of screen 2 has yh = -0.9: if it is
    // 100 high, it sits 90 below the middle of the window.
    Sprite* sprite = picture(name);
    const Size size = sprite->getContentSize();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(Vec2(x + xw * size.width, y + yh * size.height));
    parent->addChild(sprite);
    return sprite;
}

// The move and its opposite cancel out, so the arrow returns to its start every two seconds and
// does not drift, however long the screen stays.
void ChristmasFirstExperience::bob(Node* arrow, const Vec2& by) {
    arrow->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(kBobSeconds, by), MoveBy::create(kBobSeconds, -by), nullptr)));
}

MenuItem* ChristmasFirstExperience::tapAnywhere(Node* parent, SEL_MenuHandler selector) {
    const Size win = winSize();
    MenuItem* item = MenuItem::create(this, selector);
    // The item has no picture, so its touch area comes from the size set here. Together with the
    // centred anchor and position it covers the window exactly.
    item->setContentSize(win);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    Menu* menu = touchMenu();
    menu->addChild(item);
    // At z 10 the menu lies above the pictures, which are added at the default order.
    parent->addChild(menu, 10);
    return item;
}

// With the tour at z 22, a sibling at z 3 goes to 103 and lies over the tour's cover, and the
// opposite call brings it back to 3. Two raises in a row would add up, so the callers guard the
// call with raisedOverCover.
void ChristmasFirstExperience::raiseOverCover(int by) {
    shiftZOrder(slider, by);
    shiftZOrder(upperNode, by);
    shiftZOrder(lowerNode, by);
}

// ---- the screens -----------------------------------------------------------------------------------------------

void ChristmasFirstExperience::showScreen1() {
    const Size win = winSize();
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    // The screens after this one place a cover picture instead of asking for this shade.
    Tools::initOpaqueBGEffectModalLayer(layer, kDimSeconds, kDimOpacity);
    place(layer, kScreen1Window, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    MenuItem* look = button(kScreen1Button, this, menu_selector(ChristmasFirstExperience::onScreen1Press));
    // The button sits below the middle by 0.31 of its own height: 31 points for a button 100 high.
    look->setPosition(Vec2(win.width / 2.f, win.height / 2.f - 0.31f * look->getContentSize().height));
    Menu* menu = touchMenu();
    menu->addChild(look);
    layer->addChild(menu, 10);
    screen = 1;
    replaceDisplayedLayer(layer);
    decodeAhead({2});
}

void ChristmasFirstExperience::showScreen2() {
    const Size win = winSize();
    ModalLayer* layer = ModalLayer::create();
    // Nothing has changed at this point, so when the layer can't be made, screen 1 stays up with
    // its number and can be tapped again.
    if (!layer) return;
    place(layer, kScreen2Cover, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    place(layer, kScreen2Text, win.width / 2.f, win.height / 2.f, 0.3f, 0.f);
    Sprite* arrow = place(layer, kScreen2Arrow, win.width / 2.f, win.height / 2.f, 0.3f, -0.9f);
    // The arrow swings to the left and back by a fifth of its width: 20 points for one 100 wide.
    bob(arrow, Vec2(-0.2f * arrow->getContentSize().width, 0.f));
    // From Christmas day on the hint says the gifts can be opened.
    const char* hint = ChristmasTools::isNowAfterChristmas2014() ? kScreen2HintAfter : kTapAnywhere;
    // The offset counts in heights of the hint itself: one 20 high sits 240 below the middle.
    place(layer, hint, win.width / 2.f, win.height / 2.f, 0.3f, -12.f);
    tapAnywhere(layer, menu_selector(ChristmasFirstExperience::onScreen2Press));
    screen = 2;
    replaceDisplayedLayer(layer);
    decodeAhead({3});
}

void ChristmasFirstExperience::showScreen3() {
    const Size win = winSize();
    // A plain node takes no touches itself; the window-sized item added by tapAnywhere does.
    Node* layer = Node::create();
    place(layer, kScreen3Cover, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    place(layer, kTapAnywhere, win.width / 2.f, win.height / 2.f, 0.f, -8.f);
    place(layer, kScreen3Text, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    Sprite* arrow = place(layer, kScreen3Arrow, win.width / 2.f, win.height / 2.f, 0.f, -1.8f);
    bob(arrow, Vec2(0.f, -0.2f * arrow->getContentSize().height));
    tapAnywhere(layer, menu_selector(ChristmasFirstExperience::onScreen3Press));
    screen = 3;
    replaceDisplayedLayer(layer);
    decodeAhead({4});
}

void ChristmasFirstExperience::showScreen4() {
    const Size win = winSize();
    if (slider) slider->openSlider();
    // A plain node again, so that touches under the blocker's lower edge can get through to the
    // slider.
    Node* layer = Node::create();
    // Anchored by the middle of its top edge, the cover hangs from the top of the window whatever
    // its height is.
    place(layer, kScreen4Cover, win.width / 2.f, win.height, 0.f, 0.f, Vec2(0.5f, 1.f));
    place(layer, kScreen4Text, win.width / 2.f, win.height / 2.f, 0.f, 0.f);

    // The arrow points at the ornament on the slider, so it lives in the slider and moves with it.
    screen4Arrow = picture(kScreen4Arrow);
    const Size arrowSize = screen4Arrow->getContentSize();
    // In a 640 x 960 window an arrow of 50 x 40 stands at x = 320 + 50 = 370 and y = 480 - 120 =
    // 360. The point is in window coordinates and is converted below when the slider becomes the
    // parent.
    const Vec2 arrowPoint(win.width / 2.f + arrowSize.width, win.height / 2.f - 3.f * arrowSize.height);
    if (slider) {
        screen4Arrow->setPosition(slider->convertToNodeSpace(arrowPoint));
        slider->addChild(screen4Arrow, kScreen4ArrowZOrder);
    } else {
        screen4Arrow->setPosition(arrowPoint);
        layer->addChild(screen4Arrow);
    }

    Sprite* star = place(layer, kScreen4Star, win.width / 2.f, win.height / 2.f, -3.33f, 3.3f);
    // Kept because the drop comes later and needs the spot as the ornament's target. The layer
    // stands at the tour's origin, so the point also holds in the tour's own space.
    starPoint = star->getPosition();

    // The top 85 % of the screen takes touches and does nothing; the slider at the bottom stays usable.
    touchBlocker = MenuItem::create(this, menu_selector(ChristmasFirstExperience::onScreen4Press));
    // In a window 960 high the item is 816 high and covers y 144 to 960. The top anchor set next
    // lets onOrnamentDrop enlarge it to the full window without moving it.
    touchBlocker->setContentSize(Size(win.width, 0.85f * win.height));
    touchBlocker->setAnchorPoint(Vec2(0.5f, 1.f));
    touchBlocker->setPosition(Vec2(win.width / 2.f, win.height));
    Menu* menu = touchMenu();
    menu->addChild(touchBlocker);
    layer->addChild(menu, 10);

    // The flag records the raise, so that showing this screen twice does not lift the nodes twice
    // and the later lowering matches.
    if (!raisedOverCover) {
        raiseOverCover(kRaiseZOrder);
        raisedOverCover = true;
    }
    if (slider) slider->registerDropCallback(this, callfuncND_selector(ChristmasFirstExperience::onOrnamentDrop));
    screen = 4;
    replaceDisplayedLayer(layer);
    decodeAhead({5});
}

// The slider calls this with the dropped ornament's sprite as untyped data. The ornament flies to
// the star while the tour waits 0.2 + 0.5 = 0.7 seconds, then screen 5 comes.
void ChristmasFirstExperience::onOrnamentDrop(Node*, void* data) {
    auto* ornament = static_cast<Sprite*>(data);
    const Size win = winSize();
    // The blocker now covers the slider's strip as well, so a second ornament can't be picked up
    // during the wait.
    if (touchBlocker) touchBlocker->setContentSize(win);
    if (slider) slider->closeSlider();
    if (!ornament) {
        SmartLogger::log("ChristmasFirstExperience::onOrnamentDrop - no ornament");
        // The tour goes on after the same 0.7 seconds even without an ornament, instead of staying
        // on screen 4.
        runAction(Sequence::create(DelayTime::create(kFlyToStarSeconds + kStarWaitSeconds),
                                   TZFuncHelper::create([this] { showScreen5(); }), nullptr));
        return;
    }
    // The star point in the space of the ornament's own node (the home's ornament node).
    const Vec2 star =
        ornament->getParent() ? ornament->getParent()->convertToNodeSpace(convertToWorldSpace(starPoint)) : starPoint;
    // An action left over from the drag would compete with the flight for the ornament's position.
    ornament->stopAllActions();
    ornament->runAction(MoveTo::create(kFlyToStarSeconds, star));
    // The next screen refills the slider, which replaces the ornament's sprite: its wait runs here.
    runAction(Sequence::create(DelayTime::create(kFlyToStarSeconds + kStarWaitSeconds),
                               TZFuncHelper::create([this] { showScreen5(); }), nullptr));
    // The tag is the index into the slider's names. With 12 names, tags 0 to 11 are saved, while
    // -1 or 12 is logged and not saved.
    const int tag = ornament->getTag();
    if (slider && tag >= 0 && tag < static_cast<int>(slider->getOrnamentNamesByTag().size())) {
        // What is saved is the flight's target, since the ornament has just begun to move. Saving
        // now and not after the wait means that leaving the tour in between keeps the ornament.
        ChristmasTools::saveOrnament(slider->getOrnamentNamesByTag()[static_cast<size_t>(tag)], star);
    } else {
        SmartLogger::log("ChristmasFirstExperience::onOrnamentDrop - ornament %d has no name", tag);
    }
}

// First takes back what screen 4 put outside its own layer: the arrow in the slider and the raised
// z orders. These would outlast the change of layer.
void ChristmasFirstExperience::showScreen5() {
    const Size win = winSize();
    if (screen4Arrow) {
        screen4Arrow->removeFromParentAndCleanup(true);
        screen4Arrow = nullptr;
    }
    // By now the flight has been over for half a second, so replacing the ornament's sprite does
    // not cut it short.
    if (slider) slider->refreshOrnaments();
    if (raisedOverCover) {
        raiseOverCover(-kRaiseZOrder);
        raisedOverCover = false;
    }
    // Must happen before the layer of screen 4 is replaced, because the blocker is freed with it.
    touchBlocker = nullptr;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    place(layer, kScreen5Cover, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    place(layer, kTapAnywhere, win.width / 2.f, win.height / 2.f, 0.f, -8.f);
    place(layer, kScreen5Text, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    tapAnywhere(layer, menu_selector(ChristmasFirstExperience::onProceedToScreen6));
    screen = 5;
    replaceDisplayedLayer(layer);
    // The login offer or screen 6, as the player is logged in or not at the tap.
    decodeAhead({kConnectScreen, 6});
}

void ChristmasFirstExperience::showConncetToFBScreen() {
    const Size win = winSize();
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    place(layer, kConnectCover, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    place(layer, kConnectText, win.width / 2.f, win.height / 2.f, 0.f, -0.4f);
    Sprite* arrow = place(layer, kConnectArrow, win.width / 2.f, win.height / 2.f, 1.f, 0.4f);
    bob(arrow, Vec2(0.2f * arrow->getContentSize().width, 0.f));
    MenuItem* connect = button(kConnectButton, this, menu_selector(ChristmasFirstExperience::onConnectToFB));
    const Size connectSize = connect->getContentSize();
    // Half a width to the right puts the button's left edge on the middle line, and the other
    // button mirrors it, so the two meet there. With a size of 200 x 80 this one is centred 100
    // right of and 80 below the middle.
    connect->setPosition(Vec2(win.width / 2.f + connectSize.width / 2.f, win.height / 2.f - connectSize.height));
    // onScreen5Press is the refusal: it goes on to screen 6 without a login.
    MenuItem* noThanks = button(kNoThanksButton, this, menu_selector(ChristmasFirstExperience::onScreen5Press));
    const Size noThanksSize = noThanks->getContentSize();
    noThanks->setPosition(Vec2(win.width / 2.f - noThanksSize.width / 2.f, win.height / 2.f - noThanksSize.height));
    Menu* menu = touchMenu();
    menu->addChild(connect);
    menu->addChild(noThanks);
    layer->addChild(menu, 10);
    screen = kConnectScreen;
    replaceDisplayedLayer(layer);
    decodeAhead({6});
}

void ChristmasFirstExperience::showScreen6() {
    const Size win = winSize();
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    // The right-hand anchor keeps the cover flush with the window's right edge, and the arrow is
    // also measured from that edge.
    place(layer, kScreen6Cover, win.width, win.height / 2.f, 0.f, 0.f, Vec2(1.f, 0.5f));
    Sprite* arrow = place(layer, kScreen6Arrow, win.width, win.height / 2.f, -1.2f, 1.f);
    const Size arrowSize = arrow->getContentSize();
    bob(arrow, Vec2(0.3f * arrowSize.height, 0.3f * arrowSize.width));
    place(layer, kScreen6Text, win.width / 2.f, win.height / 2.f, 0.f, 0.f);

    Menu* menu = touchMenu();
    // First in the menu, so it wins over the window-sized item under it.
    if (snapshotButton) {
        // An invisible double of the home's button. The tap reaches onProceed first, which clears
        // the screen and then presses the real button.
        MenuItem* over = MenuItem::create(this, menu_selector(ChristmasFirstExperience::onProceed));
        over->setContentSize(snapshotButton->getContentSize());
        over->setAnchorPoint(snapshotButton->getAnchorPoint());
        // The button's position counts in its own parent, which need not stand at the origin. The
        // world point fits the tour's menu, which stands at zero.
        const Vec2 at = snapshotButton->getParent()
                            ? snapshotButton->getParent()->convertToWorldSpace(snapshotButton->getPosition())
                            : snapshotButton->getPosition();
        over->setPosition(at);
        menu->addChild(over);
    }
    // Swallows the taps beside the button, so the home under the cover does not react.
    MenuItem* elsewhere = MenuItem::create(this, menu_selector(ChristmasFirstExperience::doNothing));
    elsewhere->setContentSize(win);
    elsewhere->setAnchorPoint(Vec2(0.5f, 0.5f));
    elsewhere->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    menu->addChild(elsewhere);
    layer->addChild(menu, 10);
    buttonToPressNext = snapshotButton;
    screen = 6;
    replaceDisplayedLayer(layer);
    decodeAhead({8});
}

void ChristmasFirstExperience::showScreen8() {
    const Size win = winSize();
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    place(layer, kScreen8Cover, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    place(layer, kScreen8Text, win.width / 2.f, win.height / 2.f, 0.f, 0.f);
    Sprite* arrow = place(layer, kScreen8Arrow, win.width / 2.f, win.height / 2.f, -1.5f, 1.5f);
    bob(arrow, Vec2(0.5f * arrow->getContentSize().width, 0.f));
    tapAnywhere(layer, menu_selector(ChristmasFirstExperience::onProceedToEnd));
    buttonToPressNext = playButton;
    screen = 8;
    replaceDisplayedLayer(layer);
    // The tour has no screen after this one, so nothing is left to decode ahead.
    nextScreens.letGo();
}

// ---- the handlers ---------------------------------------------------------------------------------------------

void ChristmasFirstExperience::onScreen1Press(Ref*) {
    showScreen2();
}

void ChristmasFirstExperience::onScreen2Press(Ref*) {
    showScreen3();
}

void ChristmasFirstExperience::onScreen3Press(Ref*) {
    showScreen4();
}

void ChristmasFirstExperience::onScreen4Press(Ref*) {}

void ChristmasFirstExperience::onProceedToScreen6(Ref*) {
    if (FacebookManager::getInstance()->isConnectedToFacebook()) {
        showScreen6();
    } else {
        showConncetToFBScreen();
    }
}

void ChristmasFirstExperience::onScreen5Press(Ref*) {
    showScreen6();
}

void ChristmasFirstExperience::onConnectToFB(Ref*) {
    // The tour goes on at once; the login's outcome does not hold it up.
    FacebookManager::getInstance()->loginFB(kLoginSource);
    showScreen6();
}

// The screen goes first, so its cover and items don't lie over what the button opens. The tour
// itself stays on its parent and waits for Continue().
void ChristmasFirstExperience::onProceed(Ref*) {
    replaceDisplayedLayer(nullptr);
    screen = 0;
    if (snapshotButton) snapshotButton->activate();
}

void ChristmasFirstExperience::doNothing(Ref*) {}

void ChristmasFirstExperience::onProceedToEnd(Ref*) {
    // The number is set to 0 below, so a second tap can't fire the call-back or press play again.
    if (screen != 8) return;
    replaceDisplayedLayer(nullptr);
    screen = 0;
    MenuItem* play = playButton;
    // Kept alive through the end: removing the tour may drop its last reference.
    retain();
    // The home's call-back may release the button along with other nodes; this reference keeps it
    // usable until it has been pressed.
    if (play) play->retain();
    removeCallback.fire();
    if (getParent()) removeFromParentAndCleanup(true);
    if (play) {
        // Play is pressed last, once the home has been called back and the tour is off its parent,
        // so what the button starts does not meet a running tour.
        play->activate();
        play->release();
    }
    release();
}
