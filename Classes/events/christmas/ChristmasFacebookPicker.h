#pragma once
// The Christmas friend picker: a popup over the gift popup that lists the player's social-network friends a
// Christmas gift can go to, as the game server reports them ("facebook/getgiftablefacebookfriends.php"),
// and lets the player tick friends one by one, every friend who plays the game (a friend whose record has
// the installed flag: a playing friend), or every friend.
//
// The ticked ids are kept in two lists, `friendsSendList` (playing friends) and `nonPlayersSendList` (the
// others), in ticking order; an id is in at most one of them. The picker sends nothing and credits nothing.
// It closes from its close button, from the ok button of the empty state, when the request fails and when
// the player is not logged in to the social network; closing calls the remove callback once first.
//
// The friends reply is logged by its status and length only (it holds names and ids), the access token
// never reaches a log, and a friend's picture is downloaded only from an https address. A friend list of
// two columns: friend i sits at (column width x (i mod 2), top offset - row height x (i div 2)) in the
// list's content. Rendering thread only; the reply arrives as the notification "POLL_FRIEND_DATA".

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class Array;
class Menu;
class MenuItem;
class MenuItemToggle;
class ScrollView;
class Sprite;
}  // namespace qx

class FacebookFriendData;

class ChristmasFacebookPicker : public ModalLayer {
public:
    static constexpr const char* kReplyEvent = "POLL_FRIEND_DATA";
    static constexpr const char* kEndpoint = "facebook/getgiftablefacebookfriends.php";
    static constexpr const char* kPictureTag = "LOAD_SPRITE_FROM_URL";
    static constexpr const char* kPictureKeyPrefix = "friendImage";
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr float kRowHeight = 150.f;
    static constexpr float kColumnWidth = 380.f;
    // Names longer than this are cut to kShortNameLength characters and "...".
    static constexpr size_t kMaxNameLength = 20;
    static constexpr size_t kShortNameLength = 17;
    // A friend's tick box: 0 not ticked, 1 ticked.
    static constexpr int kNotTicked = 0;
    static constexpr int kTicked = 1;

    static ChristmasFacebookPicker* create();
    bool init() override;
    ~ChristmasFacebookPicker() override;

    void setOrnament(const std::string& name) { ornament = name; }
    const std::string& getOrnament() const { return ornament; }
    void registerRemoveCallback(qx::Node* target, qx::SEL_CallFunc selector);

    // Stops the loading overlay, calls the remove callback once and removes the picker.
    void close(qx::Ref* sender = nullptr);
    void pollFriendData();
    void responsePollFriendData(qx::Ref* reply);
    void showFacebookFriends(qx::Array* friends);
    void showComeBackLater();

    void selectVelloraPlayers(qx::Ref* sender);
    void onSelectAll(qx::Ref* sender);
    void onFriendSelected(qx::Ref* sender);
    void resetSelection();

    static int findStringInVector(const std::string& text, const std::vector<std::string>& list);
    bool isButtonBehindSelectAll(qx::Node* node) const;
    bool isButtonBehindSelectAllVellora(qx::Node* node) const;
    unsigned int getFriendsSendListCount() const { return static_cast<unsigned int>(friendsSendList.size()); }
    qx::Vec2 getGiftPosition(int index, float topY) const;
    bool isButtonPressedInView(qx::Node*) const { return true; }
    void onCollectCoins();
    void addToBalanceAndSave(double amount);
    void removeNode(qx::Node* node, void* data);

    // A name as a row shows it.
    static std::string shortName(const std::string& name);
    // The friends of a reply body, playing friends first (reply order kept within each group); false (logged)
    // when the body is no JSON object or has no list "facebookfriends". Elements that are no object are
    // skipped, a member of the wrong type reads as empty (logged).
    static bool readFriends(const std::string& body, qx::Array* friends);

    qx::Sprite* getFrame() const { return frame; }
    qx::ScrollView* getListView() const { return listView; }
    qx::Menu* getTopMenu() const { return topMenu; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::MenuItemToggle* getSelectAllToggle() const { return selectAllToggle; }
    qx::MenuItemToggle* getSelectPlayersToggle() const { return selectPlayersToggle; }
    qx::Array* getFriends() const { return friends; }
    qx::Array* getFriendToggles() const { return friendToggles; }
    qx::Sprite* getEmptyWindow() const { return emptyWindow; }
    const std::vector<std::string>& getFriendsSendList() const { return friendsSendList; }
    const std::vector<std::string>& getNonPlayersSendList() const { return nonPlayersSendList; }
    bool isSelectAllOn() const { return selectAllOn; }
    bool isSelectPlayersOn() const { return selectPlayersOn; }
    float getListTopOffset() const { return listTopOffset; }

protected:
    ChristmasFacebookPicker();

private:
    void callRemoveCallback();
    // The list of the friend's kind and whether the friend is a playing friend.
    std::vector<std::string>& listOf(FacebookFriendData* record);
    FacebookFriendData* friendAt(size_t index) const;
    qx::MenuItemToggle* toggleAt(size_t index) const;
    bool overlaps(qx::Node* node, qx::Node* top) const;

    qx::Node* removeTarget = nullptr;
    qx::SEL_CallFunc removeSelector = nullptr;
    qx::Sprite* frame = nullptr;
    qx::ScrollView* listView = nullptr;
    qx::Menu* topMenu = nullptr;
    float listTopOffset = 0.f;
    float rowHeight = kRowHeight;
    float columnWidth = kColumnWidth;
    bool selectAllOn = false;
    bool selectPlayersOn = false;
    qx::MenuItemToggle* selectPlayersToggle = nullptr;
    qx::MenuItemToggle* selectAllToggle = nullptr;
    qx::Array* friends = nullptr;
    qx::Array* friendToggles = nullptr;
    std::vector<std::string> friendsSendList;
    std::vector<std::string> nonPlayersSendList;
    std::string ornament;
    qx::MenuItem* closeButton = nullptr;
    qx::Sprite* emptyWindow = nullptr;
};

// A new autoreleased engine array of one engine string per text, in order.
qx::Array* strVecToArray(const std::vector<std::string>& texts);
