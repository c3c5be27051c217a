/*
 * Lays out the instructions popup and passes the press of its button on to the game. init() places
 * everything relative to the centre and size of the box, so the box is made first. The button's
 * handler leaves the removal to the parent game, which also starts play. The destructor hands the
 * sprites and the button to the resource manager through removeSceneCache().
 */
#include "bonus/action/GemMinerIntroLayer.h"

#include <new>
#include <string>

#include "bonus/action/GemMinerLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string picture(const char* name) {
    return Tools::imageNameForName(std::string("Others/SpaceGems/") + name);
}

// init() uses the result at once, with no null test of its own.
Sprite* sprite(const char* name) {
    return BonusArt::spriteOrEmpty(picture(name), "GemMinerIntroLayer::init", name);
}

}  // namespace

std::vector<std::string> GemMinerIntroLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"introBox", "gemIntroText", "gemIntroScreenshot", "gemBox1", "gemBox2", "gemGoButton2", "gemGoButton1"})
        names.push_back(picture(name));
    return names;
}

GemMinerIntroLayer* GemMinerIntroLayer::create() {
    auto* intro = new (std::nothrow) GemMinerIntroLayer();
    if (intro && intro->init()) {
        intro->autorelease();
        return intro;
    }
    delete intro;
    return nullptr;
}

bool GemMinerIntroLayer::init() {
    if (!ModalLayer::init()) return false;
    box = sprite("introBox");
    box->setPosition(Tools::getCenterOfScreen());
    addChild(box);
    const Vec2 at = box->getPosition();
    const Size boxSize = box->getContentSize();

    text = sprite("gemIntroText");
    // The text's centre lies two text heights below the box's top edge: with a box 500 high and a
    // text 50 high, that is 250 - 100 = 150 above the box's centre.
    text->setPosition(Vec2(at.x, at.y + boxSize.height / 2 - 2 * text->getContentSize().height));
    addChild(text);
    screenshot = sprite("gemIntroScreenshot");
    screenshot->setPosition(Vec2(at.x, at.y + screenshot->getContentSize().height / 3));
    addChild(screenshot);
    gemBox1 = sprite("gemBox1");
    const Size gemSize = gemBox1->getContentSize();
    // The row's centre is 1.4 picture heights above the box's bottom edge, which leaves 0.9 of a
    // height free beneath the pictures. The second picture uses the same y, so both stand in one
    // row whatever its own height is.
    const float gemY = at.y - boxSize.height / 2 + 1.4f * gemSize.height;
    // An offset of width / 1.5 is two thirds of a width, so the picture's inner edge stays a sixth
    // of its width away from the middle.
    gemBox1->setPosition(Vec2(at.x - gemSize.width / 1.5f, gemY));
    addChild(gemBox1);
    gemBox2 = sprite("gemBox2");
    gemBox2->setPosition(Vec2(at.x + gemBox2->getContentSize().width / 1.5f, gemY));
    addChild(gemBox2);

    // Without its pictures the button is still there to press.
    goItem = PictureButton::create(picture("gemGoButton2"), picture("gemGoButton1"), this,
                                   menu_selector(GemMinerIntroLayer::onStart), Size(220.f, 90.f),
                                   "GemMinerIntroLayer::init");
    if (!goItem) return false;
    goItem->setTag(kGoButtonTag);
    goItem->setPosition(Vec2(at.x, at.y - boxSize.height / 2 + goItem->getContentSize().height / 1.22f));
    Menu* menu = Menu::create(goItem, nullptr);
    if (!menu) return false;
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu);
    return true;
}

GemMinerIntroLayer::~GemMinerIntroLayer() {
    removeSceneCache();
}

// The fields are null afterwards, so getGoButton() returns null and the popup can no longer be
// laid out or pressed through them.
void GemMinerIntroLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (Sprite** picture : {&box, &text, &screenshot, &gemBox1, &gemBox2}) {
        resources->removeSprite(*picture);
        *picture = nullptr;
    }
    resources->removeMenuItem(goItem);
    goItem = nullptr;
}

void GemMinerIntroLayer::onStart(Ref*) {
    getSharedSoundHelper()->playEffect("Sound/BonusSpaceGems/space-gems-startup.mp3");
    // The game removes this popup (and may free it) while it starts.
    RefPtr<GemMinerIntroLayer> keep(this);
    // Only a gem miner screen can take the popup down. Under another parent the press is logged
    // and the popup stays.
    if (auto* game = dynamic_cast<GemMinerLayer*>(getParent())) {
        game->removeIntro();
    } else {
        SmartLogger::log("GemMinerIntroLayer::onStart - not on a gem miner screen");
    }
}
