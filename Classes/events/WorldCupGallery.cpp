/*
 * Shows the won cups at fixed places with buttons below them. An opener first has the files named
 * by pictures() decoded, then init() builds the background, buttons and cups, and opens the
 * information screen on top when no cup is won. The button handlers do nothing once the gallery is
 * closed. _collection and _tags are filled in init() before loadCups(), which depends on both.
 */
#include "events/WorldCupGallery.h"

#include <new>
#include <string>
#include <vector>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "events/WorldCupInfo.h"
#include "menus/MenuItem.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kCupsPerRow = 5;
// Distances from the middle of the window, one for each column. The last is 350, not a mirror of
// the first.
constexpr float kColumnOffsets[kCupsPerRow] = {-340.f, -170.f, 0.f, 170.f, 350.f};
// "cup_global" stands a little further right than the cup below it.
constexpr int kWidePlace = 8;
// Place 8 is column 3 of the upper row, so 180 replaces that column's 170.
constexpr float kWidePlaceOffset = 180.f;

std::string galleryImage(const char* name) {
    return std::string(WorldCupGallery::kFolder) + name;
}

constexpr const char* kBackgroundImage = "worldcup_gallery_bg";
constexpr const char* kPlayImage = "worldcup_gallery_playMachine";
constexpr const char* kBackImage = "worldcup_gallery_back";
constexpr const char* kInfoImage = "worldcup_gallery_info";

// The cups won, in their places' order.
std::vector<std::string> wonCups() {
    std::vector<std::string> won;
    Collection* collection = Collections::getCollectionByTag(WorldCupGallery::kCollectionTag);
    if (!collection) return won;
    const std::vector<std::string> tags = Collections::getCollectionItemsList(WorldCupGallery::kCollectionTag);
    // Bounded by the places as well as the tags, as in loadCups(), so a cup without a place is not
    // decoded for nothing.
    for (int i = 0; i < WorldCupGallery::kCupCount && i < static_cast<int>(tags.size()); ++i) {
        if (collection->wasItemCollected(tags[i])) won.push_back(tags[i]);
    }
    return won;
}

}  // namespace

// This list has to keep step with what init() and loadCups() show; a picture added there but not
// here would not be decoded ahead of opening.
std::vector<std::string> WorldCupGallery::pictures() {
    std::vector<std::string> names = {Tools::imageNameForName(galleryImage(kBackgroundImage)),
                                      Tools::imageNameForName(kStartOverImage)};
    for (const char* button : {kPlayImage, kBackImage, kInfoImage}) {
        names.push_back(Tools::imageNameForName(galleryImage(button)));
        // Each of these buttons has a second picture, named with "-1" at the end.
        names.push_back(Tools::imageNameForName(galleryImage(button) + "-1"));
    }
    const std::vector<std::string> won = wonCups();
    for (const std::string& cup : won) names.push_back(Tools::imageNameForName(kCupsFolder + cup));
    Collection* collection = Collections::getCollectionByTag(kCollectionTag);
    // The same test as in init(), which in this case opens the information screen at once and
    // needs its pictures too.
    if (!collection || collection->isCollectionEmpty()) {
        for (const std::string& name : WorldCupInfo::pictures()) names.push_back(name);
    }
    return names;
}

WorldCupGallery* WorldCupGallery::create() {
    auto* gallery = new (std::nothrow) WorldCupGallery();
    if (gallery && gallery->init()) {
        gallery->autorelease();
        return gallery;
    }
    // A gallery whose init() failed was not yet autoreleased, so it is deleted directly; deleting
    // null does nothing.
    delete gallery;
    return nullptr;
}

WorldCupGallery::~WorldCupGallery() {
    // The collection is only borrowed from Collections, so it is not released here.
    _collection = nullptr;
}

bool WorldCupGallery::init() {
    if (!initGallery(galleryImage(kBackgroundImage), "WorldCupGallery")) return false;
    const Size size = getContentSize();
    const Vec2 bg = _background->getPosition();

    makeButtons(galleryImage(kPlayImage), galleryImage(kBackImage), galleryImage(kInfoImage),
                menu_selector(WorldCupGallery::onInfo), menu_selector(WorldCupGallery::onReset));
    // Without a play button its size counts as zero, and the other buttons still get a position
    // from playAt.
    const Size play = _playButton ? _playButton->getContentSize() : Size();
    // In a window of 1000 by 600 with a play button of 200 by 80, this gives x = 800 - 100 = 700
    // and y = 75 - 40 = 35. A back button 200 wide then goes to x = 700 - 100 - 100 - 100 = 400.
    const Vec2 playAt(0.8f * size.width - play.width / 2.f, 0.125f * size.height - play.height / 2.f);
    if (_playButton) {
        _playButton->setTag(kContinueTag);
        _playButton->setPosition(playAt);
    }
    if (_backButton) {
        _backButton->setTag(kBackTag);
        _backButton->setPosition(Vec2(
            playAt.x - play.width / 2.f - 0.1f * size.width - _backButton->getContentSize().width / 2.f, playAt.y));
    }
    if (_infoButton) _infoButton->setTag(kInfoTag);
    if (_infoButton)
        _infoButton->setPosition(Vec2(bg.x - size.width / 2.f + _infoButton->getContentSize().width, playAt.y));
    if (_resetButton) {
        _resetButton->setPosition(Vec2(bg.x + size.width / 2.f - _resetButton->getContentSize().width / 2.f, playAt.y));
    }
    // Done after the back button was placed, because that position is worked out from the play
    // button.
    if (!Tools::canEnterTheme(kMachine)) hidePlayMachineButton();
    addButtonMenu({_playButton, _backButton, _infoButton, _resetButton});

    _collection = Collections::getCollectionByTag(kCollectionTag);
    _tags = Collections::getCollectionItemsList(kCollectionTag);
    loadCups();

    // Opened with its pictures (pictures()), so built at once, with the button's click.
    if (!_collection || _collection->isCollectionEmpty()) {
        getSharedSoundHelper()->playButtonClickSound();
        showInfo();
    }
    Tools::logEvent("world-cup collection screen opened");
    return true;
}

// Index 8 in a window of 1000 by 600 is row 1 and the wide place: x = 500 + 180 = 680, y = 0.63 *
// 600 = 378. Row 0 stands 0.353 of the height lower, at 166.2.
Vec2 WorldCupGallery::cupPosition(int index, const Size& size) {
    const int column = index % kCupsPerRow;
    const int row = index / kCupsPerRow;
    const float offset = index == kWidePlace ? kWidePlaceOffset : kColumnOffsets[column];
    return Vec2(size.width / 2.f + offset,
                0.63f * size.height - 0.353f * size.height + 0.353f * size.height * static_cast<float>(row));
}

// Meant to run once for each gallery: a second run would add new sprites without removing the
// earlier ones.
void WorldCupGallery::loadCups() {
    const Size size = getContentSize();
    _cups.assign(kCupCount, nullptr);
    if (_tags.size() > static_cast<size_t>(kCupCount)) {
        SmartLogger::log("WorldCupGallery::loadCups - %zu cups, only %d places", _tags.size(), kCupCount);
    }
    for (int i = 0; i < kCupCount && i < static_cast<int>(_tags.size()); ++i) {
        // Skipping keeps the index, so later cups do not move up into the gap and the entry in
        // _cups stays null.
        if (!_collection || !_collection->wasItemCollected(_tags[i])) continue;
        Sprite* cup = Sprite::create(Tools::imageNameForName(kCupsFolder + _tags[i]));
        if (!cup) {
            SmartLogger::log("WorldCupGallery::loadCups - no picture for %s", _tags[i].c_str());
            continue;
        }
        // Anchored at the bottom centre, cups of different heights stand on one line.
        cup->setAnchorPoint(Vec2(0.5f, 0.f));
        cup->setPosition(cupPosition(i, size));
        addChild(cup, 1);
        Tools::addTwinkle(cup);
        _cups[i] = cup;
    }
}

// Call it after init(); before that the buttons do not exist and nothing happens. The back button
// keeps its height and moves only sideways.
void WorldCupGallery::showOnlyBackButton() {
    if (_playButton) {
        _playButton->setEnabled(false);
        _playButton->setVisible(false);
    }
    if (_backButton) _backButton->setPosition(Vec2(getContentSize().width / 2.f, _backButton->getPositionY()));
}

void WorldCupGallery::onPlayMachine(Ref* sender) {
    // Checked before the event is logged, so a tap on a closed gallery is not counted as a visit.
    if (isClosed()) return;
    Tools::logEvent("world cup machine opened from gallery");
    CollectionGalleryLayer::onPlayMachine(sender);
}

void WorldCupGallery::onInfo(Ref*) {
    if (isClosed()) return;
    getSharedSoundHelper()->playButtonClickSound();
    // The click sounds at once, while the screen waits for its pictures; showInfo() then runs from
    // the callback.
    openScreenWhenDecoded(this, WorldCupInfo::pictures(), [this] { showInfo(); });
}

void WorldCupGallery::showInfo() {
    // Layer 10 puts the screen above the cups, which are on layer 1. If it cannot be made, the
    // gallery simply stays as it is.
    if (WorldCupInfo* info = WorldCupInfo::create()) addChild(info, 10);
}

void WorldCupGallery::onReset(Ref*) {
    if (isClosed()) return;
    SmartLogger::log("WorldCupGallery::onReset - the cups are taken back");
    AppSettings::resetCollection(kCollectionTag);
    // Closes instead of redrawing, since _cups still holds the sprites of the cups just taken
    // back.
    closeCalling(false, nullptr, nullptr);
}
