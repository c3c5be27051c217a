/*
 * Asks the game server for the friends who can get a gift, lays them out as a two-column list of
 * tick boxes and keeps the ids of the ticked ones. init() builds the top buttons, subscribes to
 * the reply notification and sends the request; the reply comes back through
 * responsePollFriendData(), which parses the body with readFriends() and hands the ordered records
 * to showFacebookFriends(). That method fills `friends` and `friendToggles` in step, so one index
 * names a record and its tick box, and the selection handlers rely on this. The two send lists
 * hold the selection itself, while the boxes only mirror it, so code that changes one has to
 * change the other. An empty list leads to a separate window with an ok button.
 */
#include "events/christmas/ChristmasFacebookPicker.h"

#include <map>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "extensions/ScrollView.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "menus/MenuItemToggle.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "renderer/Texture2D.h"
#include "social/FacebookFriendData.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "ChristmasFacebookPicker::responsePollFriendData";
constexpr const char* kHttps = "https";

// Null when the picture can't be loaded, which is logged here; callers check for null and go on
// without the sprite or give up the element it belongs to.
Sprite* picture(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameByStage(name));
    if (!sprite) SmartLogger::log("ChristmasFacebookPicker - missing picture %s", name.c_str());
    return sprite;
}

// A two-state tick box: state 0 shows `off`, state 1 shows `on` (the same picture pressed and not).
MenuItemToggle* tickBox(const std::string& off, const std::string& on, Ref* target, SEL_MenuHandler selector) {
    // One missing picture makes the whole box null, so a box that exists has both of its states.
    Sprite* offNormal = picture(off);
    Sprite* offPressed = picture(off);
    Sprite* onNormal = picture(on);
    Sprite* onPressed = picture(on);
    if (!offNormal || !offPressed || !onNormal || !onPressed) return nullptr;
    MenuItemSprite* unticked = MenuItemSprite::create(offNormal, offPressed);
    MenuItemSprite* ticked = MenuItemSprite::create(onNormal, onPressed);
    if (!unticked || !ticked) return nullptr;
    // The order of the items fixes the state numbers: unticked is index 0 (kNotTicked) and ticked
    // is index 1 (kTicked). The closing nullptr ends the variable argument list.
    return MenuItemToggle::createWithTarget(target, selector, unticked, ticked, nullptr);
}

// A member as text: a missing member is empty quietly, one of another type is empty and logged.
std::string textMember(const rapidjson::Value& element, const char* key, size_t position) {
    std::string text;
    // A failed read alone does not tell a missing member from a wrong type; the extra has() check
    // does, so only the wrong type is logged.
    if (!ReplyReader::readString(element, key, text) && ReplyReader::has(element, key)) {
        SmartLogger::log("%s - friend %d: \"%s\" is no text", kWhere, static_cast<int>(position), key);
    }
    return text;
}

// The installed flag: only the JSON value true counts; anything but a boolean is logged.
bool installedMember(const rapidjson::Value& element, size_t position) {
    // Starts as false, so a friend whose flag is missing or unreadable is sorted with those who
    // don't play.
    bool installed = false;
    if (!ReplyReader::readBool(element, "installed", installed) && ReplyReader::has(element, "installed")) {
        SmartLogger::log("%s - friend %d: \"installed\" is no boolean, not playing", kWhere,
                         static_cast<int>(position));
    }
    return installed;
}

}  // namespace

Array* strVecToArray(const std::vector<std::string>& texts) {
    Array* array = Array::create();
    for (const std::string& text : texts) array->addObject(String::create(text));
    return array;
}

ChristmasFacebookPicker* ChristmasFacebookPicker::create() {
    // The nothrow form yields null when memory runs out instead of throwing, so createWith() is
    // handed that null.
    return createWith(new (std::nothrow) ChristmasFacebookPicker());
}

ChristmasFacebookPicker::ChristmasFacebookPicker() {
    // The new arrays are autoreleased; the retain keeps them for the life of the picker, and the
    // destructor gives the reference back.
    friends = Array::create();
    friends->retain();
    friendToggles = Array::create();
    friendToggles->retain();
}

ChristmasFacebookPicker::~ChristmasFacebookPicker() {
    // init() registered this object for the reply. A reply can still be on its way when the picker
    // goes, and without this call it would be delivered to a destroyed object.
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(friends);
    QX_SAFE_RELEASE(friendToggles);
}

bool ChristmasFacebookPicker::init() {
    if (!ModalLayer::init()) return false;
    rowHeight = kRowHeight;
    columnWidth = kColumnWidth;
    selectAllOn = false;
    selectPlayersOn = false;

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(0.5f * win.width, 0.5f * win.height);
    frame = picture("cm_friend_select_bg");
    if (frame) {
        frame->setPosition(centre);
        addChild(frame, 0);
    }
    Sprite* closeNormal = picture("cm_friend_select_x");
    Sprite* closePressed = picture("cm_friend_select_x_selected");
    // The sprite button needs both pictures. If either is missing, PictureButton builds the button
    // from the same two names with the same handler, so the player still has a way to close the
    // popup.
    if (closeNormal && closePressed) {
        closeButton =
            MenuItemSprite::create(closeNormal, closePressed, this, menu_selector(ChristmasFacebookPicker::close));
    } else {
        closeButton = PictureButton::create(
            Tools::imageNameByStage("cm_friend_select_x"), Tools::imageNameByStage("cm_friend_select_x_selected"), this,
            menu_selector(ChristmasFacebookPicker::close), PictureButton::fingerSize(), "ChristmasFacebookPicker");
    }
    if (closeButton) {
        // The offset from the screen centre is counted in button sizes: with a centre of (512,
        // 384) and a 60 x 60 button, the position is (512 + 330, 384 + 216) = (842, 600).
        const Size button = closeButton->getContentSize();
        closeButton->setPosition(Vec2(centre.x + 5.5f * button.width, centre.y + 3.6f * button.height));
    }
    selectPlayersToggle = tickBox("cm_friend_select_top_bar_not_select", "cm_friend_select_top_bar_select", this,
                                  menu_selector(ChristmasFacebookPicker::selectVelloraPlayers));
    selectAllToggle = tickBox("cm_friend_select_top_bar_not_select", "cm_friend_select_top_bar_select", this,
                              menu_selector(ChristmasFacebookPicker::onSelectAll));
    if (selectPlayersToggle && selectAllToggle) {
        // Both placed by the size of the ticked picture.
        auto* ticked = static_cast<MenuItem*>(selectPlayersToggle->getSubItems()->objectAtIndex(kTicked));
        const Size toggle = ticked->getContentSize();
        selectPlayersToggle->setPosition(Vec2(centre.x + 2.f * toggle.width, centre.y + 4.5f * toggle.height));
        selectAllToggle->setPosition(Vec2(centre.x + 7.6f * toggle.width, centre.y + 4.5f * toggle.height));
    }
    topMenu = Menu::create();
    if (topMenu) {
        // A button that could not be built is null and is left out; the others still work.
        for (MenuItem* item : {static_cast<MenuItem*>(closeButton), static_cast<MenuItem*>(selectPlayersToggle),
                               static_cast<MenuItem*>(selectAllToggle)}) {
            if (item) topMenu->addChild(item);
        }
        topMenu->setPosition(Vec2::ZERO);
        topMenu->setAnchorPoint(Vec2::ZERO);
        topMenu->setTouchPriority(kTouchPriority);
        addChild(topMenu, 1);
    }

    // Subscribed before the request goes out, because the answer comes back only as this
    // notification.
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(ChristmasFacebookPicker::responsePollFriendData), kReplyEvent);
    pollFriendData();
    return true;
}

void ChristmasFacebookPicker::registerRemoveCallback(Node* target, SEL_CallFunc selector) {
    // The target is kept as a plain pointer without a reference, so it must stay alive until the
    // picker closes or another registration replaces it. A later call overwrites an earlier one.
    removeTarget = target;
    removeSelector = selector;
}

void ChristmasFacebookPicker::callRemoveCallback() {
    // Both members are copied and cleared before the call, so a callback that leads back into
    // close() finds nothing to call and the callback can't run twice.
    Node* target = removeTarget;
    SEL_CallFunc selector = removeSelector;
    removeTarget = nullptr;
    removeSelector = nullptr;
    if (target && selector) (target->*selector)();
}

void ChristmasFacebookPicker::close(Ref*) {
    // Stopped on each way out, since the picker may close while the request is still pending.
    LoadingManager::sharedLoadingManager()->stopLoading();
    // The callback may remove the picker's parent; the reference keeps the picker until it is off.
    retain();
    callRemoveCallback();
    // The callback may already have taken the picker off its parent, hence the check.
    if (getParent()) removeFromParentAndCleanup(true);
    // This may drop the last reference and destroy the picker, so callers return after close()
    // without touching a member.
    release();
}

// ---- the friends request --------------------------------------------------------------------------------------

void ChristmasFacebookPicker::pollFriendData() {
    FacebookManager* facebook = FacebookManager::getInstance();
    if (!facebook->isConnectedToFacebook()) {
        SmartLogger::log("ChristmasFacebookPicker::pollFriendData - not logged in to the social network");
        close();
        return;
    }
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Loading", kLoadingSeconds);
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // The token goes into the posted fields next to the default parameters, not into the address.
    fields["token"] = facebook->getAccessToken();
    TaskManager* hub = TaskManager::getTaskManager();
    // The callback target is the task manager, not the picker: it posts the reply as kReplyEvent,
    // and the picker hears it only while it is subscribed. A picker closed early is therefore not
    // called by the request.
    hub->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(fields), kReplyEvent, hub,
                 callfuncO_selector(TaskManager::postNotificationResponse));
}

bool ChristmasFacebookPicker::readFriends(const std::string& body, Array* out) {
    rapidjson::Document document;
    // `out` is touched only after the body and its list have been accepted, so a false result
    // leaves it as it was.
    if (!out || !ReplyReader::readBody(body, document, kWhere)) return false;
    const auto list = document.FindMember("facebookfriends");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        SmartLogger::log("%s - no list \"facebookfriends\"", kWhere);
        return false;
    }
    // Friends who don't play wait here while playing ones go straight to `out`, then follow at the
    // end. A reply of A (not playing), B (playing), C (not playing), D (playing) gives B, D, A, C.
    Array* others = Array::create();
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        const rapidjson::Value& element = list->value[i];
        // One bad element costs only its own row; the rest of the list is still read.
        if (!element.IsObject()) {
            SmartLogger::log("%s - friend %d is no object: skipped", kWhere, static_cast<int>(i));
            continue;
        }
        FacebookFriendData* record = FacebookFriendData::create();
        if (!record) continue;
        record->setId(textMember(element, "id", i));
        record->setFirstName(textMember(element, "first_name", i));
        record->setLastName(textMember(element, "last_name", i));
        record->setPicture(textMember(element, "picture", i));
        record->setInstalled(installedMember(element, i));
        (record->getInstalled() ? out : others)->addObject(record);
    }
    for (Ref* record : *others) out->addObject(record);
    return true;
}

void ChristmasFacebookPicker::responsePollFriendData(Ref* reply) {
    // Names and ids stay out of the log: the reply is logged by its status and size only.
    auto* response = dynamic_cast<HttpResponse*>(reply);
    SmartLogger::log("%s - status %ld, %zu bytes", kWhere, response ? static_cast<long>(response->getStatus()) : 0L,
                     response ? response->getBody().size() : static_cast<size_t>(0));
    // Without an answer there is nothing to show, so the overlay goes and the picker closes.
    if (!ReplyReader::answered(reply)) {
        LoadingManager::sharedLoadingManager()->stopLoading();
        close();
        return;
    }
    Array* ordered = Array::create();
    // An unreadable body leaves the picker as it is, open without a list, until the player closes it.
    if (!readFriends(response->getBody(), ordered)) return;
    LoadingManager::sharedLoadingManager()->stopLoading();
    showFacebookFriends(ordered);
}

// ---- the list ---------------------------------------------------------------------------------------------------

std::string ChristmasFacebookPicker::shortName(const std::string& name) {
    // A name of 20 bytes stays whole; one of 21 becomes its first 17 bytes plus three dots, 20 in
    // all, so a shortened name is never longer than the limit.
    if (name.size() <= kMaxNameLength) return name;
    return name.substr(0, kShortNameLength) + "...";
}

void ChristmasFacebookPicker::showFacebookFriends(Array* list) {
    const size_t n = list ? list->count() : 0;
    // Must come before the layout sums: n is unsigned, and with n = 0 the term n / 2 - 1 below
    // would wrap round to a huge number.
    if (n == 0) {
        showComeBackLater();
        return;
    }
    // A second reply would append its friends to the arrays behind the first ones, so the list is
    // built once only.
    if (listView) {
        SmartLogger::log("ChristmasFacebookPicker::showFacebookFriends - the list is already shown");
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    const Size frameSize = frame ? frame->getContentSize() : win;
    listView = ScrollView::create(Size(0.8f * frameSize.width, 0.495f * frameSize.height));
    if (!listView) return;
    // The row count is n / 2 rounded up: 5 friends need 2 + 1 = 3 rows, a content height of 450; 4
    // friends need 2 rows, 300.
    listView->setContentSize(Size(0.8f * frameSize.width, rowHeight * static_cast<float>(n / 2 + n % 2)));
    listView->setTouchEnabled(true);
    listView->setTouchPriority(kTouchPriority);
    listView->setBounceable(false);
    // The y of the first row, which is one row less than the content height, because cells are
    // placed by their lower left corner. With 5 friends it is 150 x 2 = 300 and the last row lands
    // at 0; with 4 friends it is 150 x (2 - 1) = 150.
    listTopOffset = rowHeight * static_cast<float>(n % 2 == 1 ? n / 2 : n / 2 - 1);
    listView->setContentOffset(Vec2(0.f, -listTopOffset), false);
    // Centres the view across the screen, as 0.4 is half of its 0.8 width: on a 1000 wide screen
    // with a 900 wide frame the view is 720 wide and starts at 500 - 360 = 140, leaving 140 on the
    // right too.
    listView->setPosition(Vec2(0.5f * win.width - 0.4f * frameSize.width, win.height / 4.8f));
    addChild(listView, 2);

    Dictionary* links = Dictionary::create();
    Dictionary* placeholders = Dictionary::create();
    for (size_t i = 0; i < n; ++i) {
        // Objects of another type are dropped here, which is what lets friendAt() use a static
        // cast later.
        auto* record = dynamic_cast<FacebookFriendData*>(list->objectAtIndex(i));
        if (!record) continue;
        Sprite* cell = picture("christmas_fbreceive_user_item_bg");
        MenuItemToggle* toggle = tickBox("cm_friend_not_selected", "cm_friend_selected", this,
                                         menu_selector(ChristmasFacebookPicker::onFriendSelected));
        // Skipped before either array grows, so records and boxes stay paired.
        if (!cell || !toggle) continue;
        const Size cellSize = cell->getContentSize();
        cell->setAnchorPoint(Vec2::ZERO);
        // Numbered by the friends accepted so far, not by i, so the key carries the same number as
        // the row. The address and the placeholder sprite are stored under this one key, which
        // pairs them for the download.
        const std::string key = kPictureKeyPrefix + std::to_string(friends->count());
        // Without the blank picture the row has no placeholder under its key, but it keeps its
        // names and tick box.
        if (Sprite* avatar = picture("christmas_fbreceive_blank")) {
            avatar->setPosition(Vec2(0.19f * cellSize.width, 0.5f * cellSize.height));
            if (Texture2D* texture = avatar->getTexture()) texture->setAntiAliasTexParameters();
            cell->addChild(avatar);
            placeholders->setObject(avatar, key);
        }
        // Pictures come from secure addresses only, as the player's own avatar does; another address
        // leaves the placeholder.
        const std::string& address = record->getPicture();
        links->setObject(String::create(Tools::hasPrefix(address, kHttps) ? address : std::string()), key);
        const float lineY[2] = {0.6f, 0.4f};
        const std::string lines[2] = {shortName(record->getFirstName()), shortName(record->getLastName())};
        for (int line = 0; line < 2; ++line) {
            if (LabelTTF* label = LabelTTF::create(lines[line], "Arial", 20.f)) {
                label->setAnchorPoint(Vec2(0.f, 0.5f));
                label->setPosition(Vec2(0.32f * cellSize.width, lineY[line] * cellSize.height));
                cell->addChild(label);
            }
        }
        toggle->setPosition(Vec2(0.8f * cellSize.width, 0.5f * cellSize.height));
        // Each cell has a menu of its own, so the tick box scrolls along with the cell. It shares
        // its touch priority with the top menu, which is why onFriendSelected() looks for
        // overlaps.
        if (Menu* menu = Menu::create(toggle, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            cell->addChild(menu);
        }
        // Taken before the two arrays grow, so it is the index the new record and box are about to
        // get. Counting accepted friends rather than i also means that a skipped record leaves no
        // hole in the grid.
        const int index = static_cast<int>(friends->count());
        friendToggles->addObject(toggle);
        friends->addObject(record);
        cell->setPosition(getGiftPosition(index, listTopOffset));
        listView->getContainer()->addChild(cell);
    }
    // One call after the loop covers the pictures of all rows, matched to their placeholders by
    // key.
    TaskManager::getTaskManager()->loadSpriteFromUrl(kPictureTag, links, placeholders);
}

Vec2 ChristmasFacebookPicker::getGiftPosition(int index, float topY) const {
    // Even indexes go left and odd ones right; the integer division gives the row. With the
    // default sizes and topY = 300, index 3 sits at (380 x 1, 300 - 150 x 1) = (380, 150).
    return Vec2(columnWidth * static_cast<float>(index % 2), topY - rowHeight * static_cast<float>(index / 2));
}

void ChristmasFacebookPicker::showComeBackLater() {
    if (topMenu) topMenu->setVisible(false);
    if (frame) frame->setVisible(false);
    if (listView) listView->setVisible(false);
    if (emptyWindow) return;
    const Size win = Director::getInstance()->getWinSize();
    emptyWindow = picture("cm_select_friends_window_bg_deny");
    if (!emptyWindow) {
        // Nothing to show the player: the picker closes rather than stand empty.
        close();
        return;
    }
    emptyWindow->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    addChild(emptyWindow);
    Sprite* okNormal = picture("cm_select_friends_ok_button_static_deny");
    Sprite* okPressed = picture("cm_select_friends_ok_button_pressed_deny");
    MenuItemSprite* ok = okNormal && okPressed ? MenuItemSprite::create(okNormal, okPressed, this,
                                                                        menu_selector(ChristmasFacebookPicker::close))
                                               : nullptr;
    Menu* menu = ok ? Menu::create(ok, nullptr) : nullptr;
    // A window without a working ok button could not be dismissed, since the top menu with the
    // close button is hidden by now; the picker closes instead.
    if (!menu) {
        close();
        return;
    }
    const Size window = emptyWindow->getContentSize();
    // The menu stands at the window's origin, so the button is placed in the window's own
    // coordinates: half way across and 30% up.
    ok->setPosition(Vec2(0.5f * window.width, 0.3f * window.height));
    menu->setPosition(Vec2::ZERO);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    emptyWindow->addChild(menu, 1);
    // From here on topMenu means the ok button's menu; the first menu stays a hidden child of the
    // picker.
    topMenu = menu;
}

// ---- selecting --------------------------------------------------------------------------------------------------

FacebookFriendData* ChristmasFacebookPicker::friendAt(size_t index) const {
    // The static cast holds because showFacebookFriends() adds only checked records. An index past
    // the end gives null.
    return index < friends->count() ? static_cast<FacebookFriendData*>(friends->objectAtIndex(index)) : nullptr;
}

MenuItemToggle* ChristmasFacebookPicker::toggleAt(size_t index) const {
    return index < friendToggles->count() ? static_cast<MenuItemToggle*>(friendToggles->objectAtIndex(index)) : nullptr;
}

std::vector<std::string>& ChristmasFacebookPicker::listOf(FacebookFriendData* record) {
    // Returns the member list itself, not a copy, so what callers add or remove changes the
    // selection. The installed flag alone decides, so one record maps to the same list for ticking
    // and unticking.
    return record->getInstalled() ? friendsSendList : nonPlayersSendList;
}

int ChristmasFacebookPicker::findStringInVector(const std::string& text, const std::vector<std::string>& list) {
    // Compares from the front and returns the first match; -1 stands for absent, so callers test
    // the sign and not for zero, which is a valid position.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Adds the id when absent, removes its one entry when present.
void flip(std::vector<std::string>& list, const std::string& id) {
    // The order of the other ids is kept, and an id ticked again goes to the end: flipping a in
    // [a, b] gives [b], and flipping it once more gives [b, a].
    const int at = ChristmasFacebookPicker::findStringInVector(id, list);
    if (at < 0) {
        list.push_back(id);
    } else {
        list.erase(list.begin() + at);
    }
}

bool removeId(std::vector<std::string>& list, const std::string& id) {
    const int at = ChristmasFacebookPicker::findStringInVector(id, list);
    // The result tells the caller whether the id was selected, so that it resets only the boxes
    // that stood for a selected id.
    if (at < 0) return false;
    list.erase(list.begin() + at);
    return true;
}

}  // namespace

bool ChristmasFacebookPicker::overlaps(Node* node, Node* top) const {
    // A node without a parent has no place on the screen to compare, so it overlaps nothing; a top
    // toggle that was never built is covered too.
    if (!node || !top || !node->getParent() || !top->getParent()) return false;
    auto worldRect = [](Node* item) {
        // The position is converted through the parent, as the two nodes live in different
        // containers, one of them scrolled. It is taken as the middle of the item: a 100 x 40 item
        // at world (400, 300) covers x 350 to 450 and y 280 to 320.
        const Vec2 centre = item->getParent()->convertToWorldSpace(item->getPosition());
        const Size size = item->getContentSize();
        return Rect(centre.x - 0.5f * size.width, centre.y - 0.5f * size.height, size.width, size.height);
    };
    return worldRect(node).intersectsRect(worldRect(top));
}

bool ChristmasFacebookPicker::isButtonBehindSelectAll(Node* node) const {
    return overlaps(node, selectAllToggle);
}

bool ChristmasFacebookPicker::isButtonBehindSelectAllVellora(Node* node) const {
    return overlaps(node, selectPlayersToggle);
}

void ChristmasFacebookPicker::onFriendSelected(Ref* sender) {
    auto* toggle = dynamic_cast<MenuItemToggle*>(sender);
    if (!toggle) return;
    // A tick box scrolled under a top toggle shares its touch priority: the touch was meant for the toggle.
    if (isButtonBehindSelectAll(toggle)) {
        selectAllToggle->activate();
        return;
    }
    if (isButtonBehindSelectAllVellora(toggle)) {
        selectPlayersToggle->activate();
        return;
    }
    // A single tick ends either group mode, because the selection no longer matches it. The other
    // ticks stay: with five friends selected by select-all, touching one leaves four selected and
    // select-all off, and the next press of select-all selects everyone again.
    if (selectAllOn) {
        selectAllToggle->setSelectedIndex(kNotTicked);
        selectAllOn = false;
    }
    if (selectPlayersOn) {
        selectPlayersToggle->setSelectedIndex(kNotTicked);
        selectPlayersOn = false;
    }
    // The box's place in `friendToggles` is the friend's place in `friends`. A box that is not in
    // the array changes no selection.
    const size_t index = friendToggles->indexOfObject(toggle);
    FacebookFriendData* record = index != Array::kNotFound ? friendAt(index) : nullptr;
    if (!record) return;
    flip(listOf(record), record->getId());
}

void ChristmasFacebookPicker::selectVelloraPlayers(Ref*) {
    selectPlayersOn = !selectPlayersOn;
    if (selectPlayersOn) {
        // The two group modes exclude each other, so the picture and the flag of the other one are
        // reset together.
        if (selectAllToggle) selectAllToggle->setSelectedIndex(kNotTicked);
        selectAllOn = false;
        // Drops ticks made by hand or by select-all first, so friends who don't play do not stay
        // selected in this mode.
        resetSelection();
        for (size_t i = 0; i < friends->count(); ++i) {
            FacebookFriendData* record = friendAt(i);
            // After the reset an id can be found here only if two records share it; it is then
            // listed once, and only the first row is ticked.
            if (!record->getInstalled() || findStringInVector(record->getId(), friendsSendList) >= 0) continue;
            if (MenuItemToggle* toggle = toggleAt(i)) toggle->setSelectedIndex(kTicked);
            friendsSendList.push_back(record->getId());
        }
        return;
    }
    for (size_t i = 0; i < friends->count(); ++i) {
        FacebookFriendData* record = friendAt(i);
        // Switching off takes out just the playing friends that are still listed; the other list
        // is left alone.
        if (!record->getInstalled() || !removeId(friendsSendList, record->getId())) continue;
        if (MenuItemToggle* toggle = toggleAt(i)) toggle->setSelectedIndex(kNotTicked);
    }
}

void ChristmasFacebookPicker::onSelectAll(Ref*) {
    selectAllOn = !selectAllOn;
    if (selectAllOn) {
        if (selectPlayersToggle) selectPlayersToggle->setSelectedIndex(kNotTicked);
        selectPlayersOn = false;
        resetSelection();
        for (size_t i = 0; i < friends->count(); ++i) {
            FacebookFriendData* record = friendAt(i);
            // Each friend goes to the list of their kind, so select-all fills both lists in row
            // order.
            std::vector<std::string>& list = listOf(record);
            if (findStringInVector(record->getId(), list) >= 0) continue;
            if (MenuItemToggle* toggle = toggleAt(i)) toggle->setSelectedIndex(kTicked);
            list.push_back(record->getId());
        }
        return;
    }
    for (size_t i = 0; i < friends->count(); ++i) {
        FacebookFriendData* record = friendAt(i);
        // A friend whose id was not listed is passed over, and the box is left as it is.
        if (!removeId(listOf(record), record->getId())) continue;
        if (MenuItemToggle* toggle = toggleAt(i)) toggle->setSelectedIndex(kNotTicked);
    }
}

void ChristmasFacebookPicker::resetSelection() {
    // Walks through the rows and tries both lists for each id, clearing the box when the id was
    // selected. The two mode flags are not touched here; the callers set them before the call.
    for (size_t i = 0; i < friends->count(); ++i) {
        FacebookFriendData* record = friendAt(i);
        MenuItemToggle* toggle = toggleAt(i);
        if (removeId(friendsSendList, record->getId()) && toggle) toggle->setSelectedIndex(kNotTicked);
        if (removeId(nonPlayersSendList, record->getId()) && toggle) toggle->setSelectedIndex(kNotTicked);
    }
}

// ---- kept for the gift flow ---------------------------------------------------------------------------------

void ChristmasFacebookPicker::onCollectCoins() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/buycoins.mp3");
    // Comes last, because the picker may be destroyed by it.
    close();
}

void ChristmasFacebookPicker::addToBalanceAndSave(double amount) {
    Wallet::addToBalance(amount, "ChristmasFacebookPicker::addToBalanceAndSave");
}

void ChristmasFacebookPicker::removeNode(Node* node, void*) {
    if (node) node->removeFromParentAndCleanup(true);
}
