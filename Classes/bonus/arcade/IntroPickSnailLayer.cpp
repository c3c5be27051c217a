/*
 * Lays out four picture buttons on a box and turns a press into the colour handed to the parent
 * race. One table drives both the list of pictures and the buttons, whose tags carry the colour
 * from layout to press handler, so no other record of the choice is kept.
 */
#include "bonus/arcade/IntroPickSnailLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/arcade/Snail.h"
#include "bonus/arcade/SnailRace.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"

using namespace qx;

namespace {

constexpr const char* kBox = "box1_snailracemain";

// The order sets the layout as well: even entries go left and odd ones right, the first two on the
// top row.
const struct {
    const char* picture;
    SNAIL_COLOR color;
} kChoices[] = {{"Snails-bule-box_snailracemain", SNAIL_COLOR_BLUE},
                {"Snails-yellow-box_snailracemain", SNAIL_COLOR_YELLOW},
                {"Snails-green-box_snailracemain", SNAIL_COLOR_GREEN},
                {"Snails-red-box_snailracemain", SNAIL_COLOR_RED}};

}  // namespace

std::vector<std::string> IntroPickSnailLayer::pictures() {
    std::vector<std::string> paths = {SnailRace::imagePath(kBox)};
    for (const auto& choice : kChoices) paths.push_back(SnailRace::imagePath(choice.picture));
    return paths;
}

IntroPickSnailLayer* IntroPickSnailLayer::create() {
    auto* layer = new (std::nothrow) IntroPickSnailLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool IntroPickSnailLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    const Size win = Director::getInstance()->getWinSize();
    box = SnailRace::picture(kBox, Size(460.f, 340.f));
    box->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(box);
    const Size boxSize = box->getContentSize();

    menu = Menu::create();
    float topRow = 0.f;
    for (int i = 0; i < 4; ++i) {
        const std::string path = SnailRace::imagePath(kChoices[i].picture);
        MenuItem* item = PictureButton::create(path, path, this, menu_selector(IntroPickSnailLayer::onStart),
                                               Size(180.f, 120.f), "IntroPickSnailLayer::init");
        item->setTag(kChoices[i].color);
        const Size size = item->getContentSize();
        // Blue and yellow side by side, green and red one row below them.
        const float x = boxSize.width / 2.f + (i % 2 == 0 ? -1.f : 1.f) * size.width / 1.9f;
        // The top row is fixed by the first button and reused, so the second row hangs from the
        // same line, lower by each button's own height.
        if (i == 0) topRow = boxSize.height / 1.7f;
        item->setPosition(Vec2(x, i < 2 ? topRow : topRow - size.height));
        menu->addChild(item);
    }
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    // A menu at the box's origin lets the buttons be placed in box coordinates.
    menu->setPosition(Vec2::ZERO);
    menu->setAnchorPoint(Vec2::ZERO);
    box->addChild(menu);
    return true;
}

void IntroPickSnailLayer::onStart(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    // The colour is read before the children are removed, since the sender is one of the buttons
    // that go with them.
    const int color = item->getTag();
    // The layer empties itself even when its parent is not a race; then no colour is passed on.
    if (auto* race = dynamic_cast<SnailRace*>(getParent())) race->removeIntroWithColor(static_cast<SNAIL_COLOR>(color));
    removeAllChildrenWithCleanup(true);
    // The box and its menu have just left the layer, so the pointers are cleared and the getters
    // return null from here on.
    box = nullptr;
    menu = nullptr;
}
