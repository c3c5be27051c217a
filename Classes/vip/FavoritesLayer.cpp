/*
 * Keeps two stored lists of favourite machines and builds the popup that edits them. The list
 * functions work on the store directly: they read a whole list and, for a change, write the whole
 * list back, so nothing is cached between calls. loadUi puts the popup together, reads the stored
 * state once into _inFavorites and lets updateStar draw it. A star press flips _inFavorites and
 * goes through updateStar again, so picture and store change together. The X and OK buttons both
 * end in close, which acts once and leaves the removal to the responder if there is one.
 */
#include "vip/FavoritesLayer.h"

#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/LobbyScreen.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/StoredDatedTags.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Chooses the list for additions. Lookup reads both lists, and removal of a lounge machine visits
// both, so an entry of such a machine in the ordinary list still counts and is still cleared.
const char* keyFor(const std::string& tag) {
    return AppSettings::isVipLoungeTheme(tag) ? FavoritesLayer::kVipFavoritesKey : FavoritesLayer::kFavoritesKey;
}

using Favorites = StoredDatedTags::Entries;

Favorites readFavorites(const char* key) {
    Favorites favorites;
    if (!StoredDatedTags::read(key, favorites))
        SmartLogger::log("FavoritesLayer - %s is not a JSON object: read as no favourites", key);
    return favorites;
}

void writeFavorites(const char* key, const Favorites& favorites) {
    StoredDatedTags::write(key, favorites);
}

bool holdsTag(const Favorites& favorites, const std::string& tag) {
    return favorites.count(tag) != 0;
}

// A picture of the popup: the VIP lounge's package draws its machines' popups.
std::string pictureFor(bool vipLoungeMachine, const std::string& name) {
    if (vipLoungeMachine) return Tools::imageNameByStageWithStage(name, "vip_lounge");
    return Tools::imageNameForUniAssetSizeName("Others/LobbyComponents/" + name);
}

// The machine's picture beside the star.
std::string machinePictureOf(const std::string& tag) {
    // The order decides: a machine of the lounge takes its picture from the lounge's package
    // before the other tests are made. The tag "retro" gets its fixed picture at the fourth test
    // if the first three fail, and a tag that fails all four goes by its banner.
    if (AppSettings::isVipLoungeTheme(tag)) return Tools::imageNameByStageWithStage("ThemeBack_" + tag, "vip_lounge");
    if (tag == "adventure_world") return Tools::imageNameForName("Others/LobbyComponents/QX_lobby_theme_velloratrail");
    if (AppSettings::isVIPLounge(tag)) return Tools::imageNameForName("Others/LobbyComponents/QX_lobby_theme_vip");
    if (tag == "retro") return Tools::imageNameForName("Others/SelectThemeScreen/ThemeBack_retro");
    return Tools::imageNameByBannerTag(tag);
}

// Visits one list: drops the tag, writes the list back either way.
void removeFrom(const char* key, const std::string& tag) {
    Favorites favorites = readFavorites(key);
    if (favorites.erase(tag) == 0)
        SmartLogger::log("FavoritesLayer::RemoveStageFromFavorites %s - %s not found", key, tag.c_str());
    writeFavorites(key, favorites);
}

void playTabSwitch() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/tabSwitch.mp3");
}

}  // namespace

// ---- stored favourites ---------------------------------------------------------------------------------

void FavoritesLayer::AddStageToFavorites(const std::string& tag) {
    if (tag.empty()) return;
    const char* key = keyFor(tag);
    Favorites favorites = readFavorites(key);
    // updateStar calls this whenever it draws the filled star, so without this return opening the
    // popup of a favourite would replace its stored date with the current one.
    if (holdsTag(favorites, tag)) return;
    favorites[tag] = Rewards::currentDateStr();
    writeFavorites(key, favorites);
    SmartLogger::log("FavoritesLayer::AddStageToFavorites - %s", tag.c_str());
}

void FavoritesLayer::RemoveStageFromFavorites(const std::string& tag) {
    if (AppSettings::isVipLoungeTheme(tag)) removeFrom(kVipFavoritesKey, tag);
    // For a lounge machine listed only under the VIP key this second visit finds nothing and logs
    // it, which is no error.
    removeFrom(kFavoritesKey, tag);
}

bool FavoritesLayer::isStageInFavorites(const std::string& tag) {
    return holdsTag(readFavorites(kFavoritesKey), tag) || holdsTag(readFavorites(kVipFavoritesKey), tag);
}

// ---- the popup -----------------------------------------------------------------------------------------

FavoritesLayer* FavoritesLayer::createWithResponder(Ref* responder, SEL_CallFunc closeSelector,
                                                    const std::string& themeTag) {
    auto* layer = new (std::nothrow) FavoritesLayer();
    if (layer && layer->initWithResponder(responder, closeSelector, themeTag)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool FavoritesLayer::initWithResponder(Ref* responder, SEL_CallFunc closeSelector, const std::string& themeTag) {
    if (!ModalLayer::init()) return false;
    // The responder is kept as a plain pointer without a retain, so it has to stay alive until the
    // popup is closed.
    _responder = responder;
    _closeSelector = closeSelector;
    _themeTag = themeTag;
    _closing = false;
    _inFavorites = false;
    setPriority(kTouchPriority);
    loadUi();
    return true;
}

std::string FavoritesLayer::imageName(const std::string& name) const {
    return pictureFor(_vipLoungeMachine, name);
}

std::vector<std::string> FavoritesLayer::pictures(const std::string& themeTag) {
    const bool vipLoungeMachine = AppSettings::isVipLoungeTheme(themeTag);
    std::vector<std::string> names;
    // This list has to follow what loadUi loads, or a picture is left to be decoded when the popup
    // opens. An ordinary machine gives ten names, these nine and its own picture; a lounge machine
    // gives eleven with the banner mask.
    for (const char* name : {"QX_lobby_favorites", "Favorite_add_label", "Favorite_remove_label",
                             "Favorite_star_btn_01", "Favorite_star_btn_00", "Favorite_x_btn_00", "Favorite_x_btn_01",
                             "Favorite_ok_btn_00", "Favorite_ok_btn_01"}) {
        names.push_back(pictureFor(vipLoungeMachine, name));
    }
    names.push_back(machinePictureOf(themeTag));
    if (vipLoungeMachine) names.push_back(pictureFor(true, "Favorite_banner_mask"));
    return names;
}

void FavoritesLayer::loadUi() {
    // Set before the first imageName call, which picks the package by this flag.
    _vipLoungeMachine = AppSettings::isVipLoungeTheme(_themeTag);
    _vipLoungeEntry = AppSettings::isVIPLounge(_themeTag);
    _adventureWorld = _themeTag == "adventure_world";
    _inFavorites = false;

    const bool openedByLobby = LobbyScreen::of(_responder) != nullptr;
    const float margin = Tools::getLeftMargin();
    _background = Tools::initOpaqueBGEffect(this, 0.2f, 200.f, true);
    if (_background && _vipLoungeMachine && !openedByLobby)
        _background->setPositionX(_background->getPositionX() + margin);

    _frame = Sprite::create(imageName("QX_lobby_favorites"));
    if (!_frame) {
        // Without its frame the popup has no star and no close button: it closes itself on its first frame,
        // as a close press does, so the screen below is not held by an empty window.
        SmartLogger::log("FavoritesLayer::loadUi - no frame for %s", _themeTag.c_str());
        // Closing waits for the first frame because the popup is still being created here and its
        // opener does not have it yet.
        scheduleOnce(
            [this](float) {
                // Alive to the end of the frame: the responder may let the popup go inside its own timer.
                retain();
                close();
                autorelease();
            },
            0.f, "closeWithoutFrame");
        // updateStar is skipped as well, so a popup without a frame changes nothing in the store.
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    const Size frame = _frame->getContentSize();
    if (_vipLoungeMachine) {
        // With a window 1000 wide and a margin of 40, a lounge machine's frame is centred at 460
        // when the lobby opens the popup and at 500 otherwise. In the two branches below the frame
        // is at 460 whoever opens it.
        _frame->setPosition(Vec2(window.width / 2.f - (openedByLobby ? margin : 0.f), window.height * 0.52f));
    } else if (_adventureWorld || _vipLoungeEntry) {
        _frame->setPosition(Vec2(window.width / 2.f - margin, window.height / 2.f));
    } else {
        _frame->setPosition(Vec2(window.width / 2.f - margin, window.height * 0.54f));
    }

    const float labelY = frame.height * (_vipLoungeMachine ? 0.77f : 0.75f);
    _addLabel = Sprite::create(imageName("Favorite_add_label"));
    _removeLabel = Sprite::create(imageName("Favorite_remove_label"));
    for (Sprite* label : {_addLabel, _removeLabel}) {
        if (!label) continue;
        label->setPosition(Vec2(frame.width / 2.f, labelY));
        _frame->addChild(label);
    }

    const std::string filled = imageName("Favorite_star_btn_01");
    const std::string empty = imageName("Favorite_star_btn_00");
    // The two stars lie on the same spot with the same handler. Both stay enabled whatever their
    // opacity, and it does not matter which of them takes the touch, because starPressed goes by
    // _inFavorites.
    _filledStar = MenuItemImage::create(filled, filled, this, menu_selector(FavoritesLayer::starPressed));
    _emptyStar = MenuItemImage::create(empty, empty, this, menu_selector(FavoritesLayer::starPressed));
    _closeButton = MenuItemImage::create(imageName("Favorite_x_btn_00"), imageName("Favorite_x_btn_01"), this,
                                         menu_selector(FavoritesLayer::close));
    _okButton = MenuItemImage::create(imageName("Favorite_ok_btn_00"), imageName("Favorite_ok_btn_01"), this,
                                      menu_selector(FavoritesLayer::close));

    Sprite* machine = Sprite::create(machinePictureOf(_themeTag));
    // A machine of block size 1 has its picture shown unscaled and its star further right. In a
    // frame 600 wide the picture is at 216 and the star at 420, against 198 and 384 for the
    // others. Lounge machines are not looked up.
    const bool smallTile =
        !_vipLoungeMachine && GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(_themeTag) == 1;
    float starX = frame.width * 0.64f;
    if (machine) {
        if (smallTile) {
            machine->setPosition(Vec2(frame.width * 0.36f, frame.height * 0.42f));
        } else {
            machine->setScale(_vipLoungeMachine ? 0.5f : 0.65f);
            machine->setPosition(Vec2(frame.width * 0.33f, frame.height * 0.42f));
            if (_vipLoungeMachine) {
                if (Sprite* mask = Sprite::create(imageName("Favorite_banner_mask"))) {
                    const Size size = machine->getContentSize();
                    // The mask is placed by the machine picture's unscaled size and inherits its
                    // scale, so 1.7 comes out as 0.5 * 1.7 = 0.85 in the frame.
                    mask->setPosition(Vec2(size.width / 2.f, size.height * 0.08f));
                    mask->setScale(1.7f);
                    machine->addChild(mask);
                }
            }
        }
        _frame->addChild(machine);
    }
    if (smallTile) starX = frame.width * 0.7f;
    for (MenuItemImage* star : {_filledStar, _emptyStar}) {
        if (star) star->setPosition(Vec2(starX, frame.height * 0.42f));
    }
    if (_closeButton) _closeButton->setPosition(Vec2(frame.width * 0.98f, frame.height * 0.86f));
    if (_okButton) {
        _okButton->setPosition(Vec2(frame.width / 2.f, 0.f));
        // Transparency alone would leave the button pressable, so it is disabled too until the
        // first star press.
        _okButton->setOpacity(0);
        _okButton->setEnabled(false);
    }

    _menu = Menu::create();
    if (_menu) {
        for (MenuItemImage* item : {_closeButton, _okButton, _filledStar, _emptyStar}) {
            if (item) _menu->addChild(item);
        }
        _menu->setPosition(Vec2(0.f, 0.f));
        _menu->setHandlerPriority(kTouchPriority);
        _frame->addChild(_menu, 1);
    }
    addChild(_frame);

    _inFavorites = isStageInFavorites();
    updateStar();
}

// Draws _inFavorites and stores it. Adding a machine already in its list changes nothing, while
// removing rewrites the list and logs an absent tag, as happens on opening the popup of a machine
// that is no favourite. A lounge machine found only in the ordinary list gets a VIP entry here
// with the current date.
void FavoritesLayer::updateStar() {
    if (_inFavorites) {
        if (_emptyStar) _emptyStar->setOpacity(0);
        if (_filledStar) _filledStar->setOpacity(255);
        AddStageToFavorites(_themeTag);
        if (_addLabel) _addLabel->setOpacity(0);
        if (_removeLabel) _removeLabel->setOpacity(255);
    } else {
        if (_emptyStar) _emptyStar->setOpacity(255);
        if (_filledStar) _filledStar->setOpacity(0);
        RemoveStageFromFavorites(_themeTag);
        if (_addLabel) _addLabel->setOpacity(255);
        if (_removeLabel) _removeLabel->setOpacity(0);
    }
}

void FavoritesLayer::starPressed(Ref*) {
    playTabSwitch();
    // The change is stored during this press, so closing with X does not undo it; OK, shown from
    // the first press on, only closes.
    _inFavorites = !_inFavorites;
    updateStar();
    if (_okButton) {
        _okButton->setEnabled(true);
        _okButton->setOpacity(255);
    }
    // One confirmation at a time: a press while one is fading stores its change without a new message.
    if (_message || !_frame) return;
    const char* text = _inFavorites ? "Machine added to favorites" : "Machine removed from favorites";
    LabelBMFont* message = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
    if (!message) return;
    const Size frame = _frame->getContentSize();
    message->setPosition(Vec2(frame.width / 2.f, frame.height * 0.11f));
    message->setScale(0.78f);
    _frame->addChild(message);
    _message = message;
    // The label stays for 1 s and fades for 1 s, after which onMessageDone lets the next press
    // show a message again.
    message->runAction(Sequence::create(DelayTime::create(1.f), FadeOut::create(1.f),
                                        CallFunc::create(this, callfunc_selector(FavoritesLayer::onMessageDone)),
                                        nullptr));
}

void FavoritesLayer::onMessageDone() {
    if (!_message) return;
    LabelBMFont* message = _message;
    _message = nullptr;
    message->removeFromParentAndCleanup(true);
}

void FavoritesLayer::close(Ref*) {
    if (_closing) return;
    // Set before the call below, so a second press or a call back from the responder ends at the
    // test above.
    _closing = true;
    if (_responder && _closeSelector) {
        (_responder->*_closeSelector)();
        // Nothing may touch the members after the callback, since the responder may have released
        // the popup in it.
        return;
    }
    removeFromParentAndCleanup(true);
}
