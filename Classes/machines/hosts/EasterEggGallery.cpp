/*
 * Builds the egg-hunt gallery: init() lays out the background and the button row, then loadEggs()
 * adds the eggs according to the won list in AppSettings. One pass fills the egg, tap target and
 * found lists in step, so one index, the theme's place in the hunt, serves all three. pictures()
 * makes the same choice between titled and shadow pictures without building a node, so it has to
 * change together with init() and loadEggs(). Starting over empties the stored hunt and closes the
 * gallery; the eggs already on screen are not redrawn.
 */
#include "machines/hosts/EasterEggGallery.h"

#include <algorithm>
#include <new>
#include <string>

#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "machines/hosts/EasterEggGalleryInfo.h"
#include "machines/hosts/EasterEggScreens.h"
#include "machines/hosts/GameBoardStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The same key as GameBoardStage::kHuntCollection, so emptying it here also empties the list the
// board checks when it picks the next egg.
constexpr const char* kWonCollection = "easterThemesWon";
constexpr const char* kEnteredCollection = "easterThemesEntered";
constexpr const char* kMachine = "easter";
constexpr int kEggsPerRow = 5;

// Gives the folder and bare name without an ending. The "-1" of a pressed picture has to be
// appended before Tools::imageNameForName turns the result into a full name.
std::string galleryImage(const char* name) {
    return std::string(EasterEggGallery::kFolder) + name;
}

// The button row's pictures, each with its pressed picture ("-1").
constexpr const char* kPlayImage = "egg_gallery_PlayMachine";
constexpr const char* kBackImage = "egg_gallery_Back";
constexpr const char* kInfoImage = "egg_gallery_Info";

}  // namespace

EasterEggGallery* EasterEggGallery::create() {
    auto* gallery = new (std::nothrow) EasterEggGallery();
    if (gallery && gallery->init()) {
        gallery->autorelease();
        return gallery;
    }
    delete gallery;
    return nullptr;
}

std::vector<std::string> EasterEggGallery::pictures() {
    std::vector<std::string> names = {Tools::imageNameForName(galleryImage("egg_gallery_bg")),
                                      Tools::imageNameForName(kStartOverImage)};
    for (const char* button : {kPlayImage, kBackImage, kInfoImage}) {
        names.push_back(Tools::imageNameForName(galleryImage(button)));
        names.push_back(Tools::imageNameForName(galleryImage(button) + "-1"));
    }
    const std::vector<std::string> won = AppSettings::getEasterEggThemesWon();
    for (const std::string& theme : AppSettings::getEasterEggThemesAll()) {
        const int number = AppSettings::getEasterStageIndex(theme);
        const bool found = std::find(won.begin(), won.end(), theme) != won.end();
        names.push_back(found ? EasterEggScreens::titledEggImageName(number)
                              : EasterEggScreens::shadowEggImageName(number));
    }
    for (const std::string& name : EasterEggGalleryInfo::pictures(kInfoBackground)) names.push_back(name);
    return names;
}

bool EasterEggGallery::init() {
    // Has to come first: the lines below read _background without a check.
    if (!initGallery(galleryImage("egg_gallery_bg"), "EasterEggGallery")) return false;
    const Size size = getContentSize();
    const Vec2 bg = _background->getPosition();
    const Size bgSize = _background->getContentSize();

    makeButtons(galleryImage(kPlayImage), galleryImage(kBackImage), galleryImage(kInfoImage),
                menu_selector(EasterEggGallery::onInfo), menu_selector(EasterEggGallery::onReset));
    if (_playButton) _playButton->setTag(kPlayTag);
    if (_backButton) _backButton->setTag(kBackTag);
    if (_infoButton) _infoButton->setTag(kInfoTag);
    // A missing button counts as zero size, so the buttons after it still get a place.
    const Size play = _playButton ? _playButton->getContentSize() : Size();
    // With a 1000 x 600 background centred at (500, 300), a play button of 200 x 80 and a back
    // button 100 wide, play lands at (600, 80) and back at x = 600 - 100 - 100 = 400.
    const Vec2 playAt(bg.x + play.width / 2.f, bg.y - bgSize.height / 2.f + play.height);
    if (_playButton) _playButton->setPosition(playAt);
    const Size back = _backButton ? _backButton->getContentSize() : Size();
    const Vec2 backAt(playAt.x - play.width / 2.f - back.width, playAt.y);
    if (_backButton) _backButton->setPosition(backAt);
    // Information and start-over are measured from the gallery's width, not the background's, so a
    // background of another width does not move them sideways.
    if (_infoButton)
        _infoButton->setPosition(Vec2(bg.x - size.width / 2.f + _infoButton->getContentSize().width, backAt.y));
    if (_resetButton) {
        _resetButton->setPosition(Vec2(bg.x + size.width / 2.f - _resetButton->getContentSize().width / 2.f, backAt.y));
    }
    addButtonMenu({_backButton, _infoButton, _resetButton, _playButton});

    loadEggs();

    if (AppSettings::getEasterEggThemesWon().empty()) {
        // A first-time visitor sees the explanation on top.
        if (EasterEggGalleryInfo* info = EasterEggGalleryInfo::create(kInfoBackground)) addChild(info, 10);
    }
    // Comes after the layout above, because hiding play also moves back, and the positions set
    // there would undo that.
    if (!Tools::canEnterTheme(kMachine)) hidePlayMachineButton();
    Tools::logEvent("easter collection screen opened");
    return true;
}

// Appends to the three lists without emptying them, so it may run only once per gallery; a second
// call would double the entries.
void EasterEggGallery::loadEggs() {
    const Size size = getContentSize();
    const std::vector<std::string> themes = AppSettings::getEasterEggThemesAll();
    const std::vector<std::string> won = AppSettings::getEasterEggThemesWon();
    Menu* targets = Menu::create();
    targets->setTouchPriority(kTouchPriority);
    // With the menu at the gallery's origin, a target can take its egg's position unchanged.
    targets->setPosition(Vec2(0.f, 0.f));
    // Ordered after the button row's menu, so that back stays the gallery's first button in its tree.
    addChild(targets, 3);
    for (size_t i = 0; i < themes.size(); ++i) {
        const bool found = std::find(won.begin(), won.end(), themes[i]) != won.end();
        const int number = AppSettings::getEasterStageIndex(themes[i]);
        // The loop index decides where an egg stands, while the stage number decides which picture
        // it gets.
        Sprite* egg = EasterEggScreens::createEgg(number, found);
        MenuItem* target = nullptr;
        if (egg) {
            // Shadows stand a little higher than won eggs: 20 units with a background 700 high.
            const float lift = found ? 0.f : _background->getContentSize().height / 35.f;
            // Index 7 gives column 2, row 1. In a gallery of 1260 x 640 that is x = 280 + 2 * 180
            // = 640 and y = 200 + 200 = 400, before the lift.
            const int column = static_cast<int>(i) % kEggsPerRow;
            const int row = static_cast<int>(i) / kEggsPerRow;
            egg->setPosition(Vec2(size.width / 4.5f + (size.width / 7.f) * static_cast<float>(column),
                                  (size.height / 3.2f) * static_cast<float>(row) + size.height / 3.2f + lift));
            addChild(egg, 1);
            if (found) {
                Tools::addTwinkle(egg);
            } else {
                target = MenuItem::create(this, menu_selector(EasterEggGallery::onToolTipPressed));
                target->setContentSize(egg->getContentSize());
                target->setPosition(egg->getPosition());
                target->setTag(static_cast<int>(i));
                targets->addChild(target);
            }
        }
        // Outside the egg check, so that a picture that fails to load still takes its slot and
        // later indexes do not shift. A null target can therefore mean a won egg or a missing
        // picture; _found tells them apart.
        _eggs.push_back(egg);
        _tapTargets.push_back(target);
        _found.push_back(found);
    }
}

// Answers from what loadEggs() saw, not from the store, so it still matches the screen after the
// collections change. An index out of range gives false.
bool EasterEggGallery::isEggShownFound(int index) const {
    return index >= 0 && index < static_cast<int>(_found.size()) && _found[index];
}

void EasterEggGallery::showToMachineButton(bool show) {
    if (!show) {
        hidePlayMachineButton();
        return;
    }
    if (!_playButton) return;
    _playButton->setEnabled(true);
    _playButton->setVisible(true);
    // Hiding play has moved back away, so its place is worked out again with the formula of
    // init().
    if (_backButton) {
        const Vec2 play = _playButton->getPosition();
        _backButton->setPosition(
            Vec2(play.x - _playButton->getContentSize().width / 2.f - _backButton->getContentSize().width, play.y));
    }
}

void EasterEggGallery::onInfo(Ref*) {
    if (isClosed()) return;
    if (EasterEggGalleryInfo* info = EasterEggGalleryInfo::create(kInfoBackground)) addChild(info, 10);
}

void EasterEggGallery::onToolTipPressed(Ref*) {}

void EasterEggGallery::onReset(Ref*) {
    if (isClosed()) return;
    SmartLogger::log("EasterEggGallery::onReset - the egg hunt starts again");
    AppSettings::resetCollection(kWonCollection);
    AppSettings::resetCollection(kEnteredCollection);
    // The setter flushes the store.
    AppSettings::setEasterEggHuntingCompleted(false);
    // The machine is told before the gallery leaves it (it is the gallery's parent).
    GameBoardStage* stage = EasterEggScreens::machineToTell(this);
    // eggGalleryRemoved() drops the machine's counted pointer to this gallery, and the close
    // follows; the extra reference keeps the object alive until both calls have returned.
    retain();
    // If a spin is held, this also picks the next egg, so the collections have to be emptied
    // before it.
    if (stage) stage->eggGalleryRemoved();
    closeCalling(false, nullptr, nullptr);
    release();
}
