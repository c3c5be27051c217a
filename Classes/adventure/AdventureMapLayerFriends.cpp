// The adventure map's friends and NPC markers (a part of AdventureMapLayer; its header lists the other files): logging
// in and out of the social network, the friends' progress from the server and their pictures on the stages, the
// player's own picture, and the NPC friends that stand in when there are none.

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <new>
#include <set>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapNpc.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/AccountSyncGlobals.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "social/FacebookFriendData.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

// ---- friends and NPC markers -------------------------------------------------------------------------

namespace {

constexpr const char* kFriendsWhere = "AdventureMapLayer::responsePollFriendDataFromServer";
constexpr const char* kFakeFriendsWhere = "AdventureMapLayer::pollFakeFriendsDataFromUserPrefs";
constexpr const char* kFriendImageKey = "friendImage";
constexpr const char* kFriendPicture = "stage_player_default_pic";

// What is fixed about one NPC friend: the name and picture shown on the map, and the key its
// position is reported under.
struct NpcFriend {
    const char* name;
    const char* picture;
    const char* analyticsKey;
};
// The row number is the NPC's identity: the stored keys, the server's positions and the positions
// drawn in calcNpcFriendsPosition all use the same order. Moving a row would give an NPC another
// one's place.
constexpr NpcFriend kNpcFriends[AdventureMapLayer::kNpcCount] = {
    {"Bob", "adeventure_map_npc_avatar1", "positionNpc1_bob"},
    {"Nelson", "adeventure_map_npc_avatar2", "positionNpc2_nelson"},
    {"Sue", "adeventure_map_npc_avatar3", "positionNpc3_sue"},
    {"Dude", "adeventure_map_npc_avatar4", "positionNpc4_lorri"},
    {"Frank", "adeventure_map_npc_avatar5", "positionNpc5_frank"},
    {"Joseph", "adeventure_map_npc_avatar6", "positionNpc6_joseph"},
};

// Keys count from one: NPC 0 has "npcPosition1". The server's settings and the stored list share
// these names.
std::string npcPositionKey(int npc) {
    return "npcPosition" + std::to_string(npc + 1);
}

void smoothSprite(qx::Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

// "stage" is an integer or a text holding one, nothing else (a text must be the whole number).
bool readFriendStage(const rapidjson::Value& element, int& stage) {
    if (ReplyReader::readInt(element, "stage", stage)) return true;
    std::string text;
    if (!ReplyReader::readString(element, "stage", text) || text.empty()) return false;
    // strtol reports an overflow through errno but doesn't clear it on success, so an older error
    // would otherwise be taken for its own.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12" passes. "12a" fails because reading stops before the end of the text, and 99999999999
    // fails because it doesn't fit an int. The result is assigned only after this test.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT_MIN || value > INT_MAX) return false;
    stage = static_cast<int>(value);
    return true;
}

// The friend of one element of "facebookfriends", or nothing (logged) when it is no object or has no stage.
FacebookFriendData* friendFromReply(const rapidjson::Value& element, size_t position) {
    int stage = 0;
    // The stage is the one field a friend can't do without, since it decides where the picture
    // goes. The fields below are optional, and a missing one leaves the record's own default.
    if (!element.IsObject() || !readFriendStage(element, stage)) {
        SmartLogger::log("%s - friend %d has no stage: skipped", kFriendsWhere, static_cast<int>(position));
        return nullptr;
    }
    FacebookFriendData* record = FacebookFriendData::create();
    if (!record) return nullptr;
    std::string text;
    if (ReplyReader::readString(element, "id", text)) record->setId(text);
    if (ReplyReader::readString(element, "first_name", text)) record->setFirstName(text);
    if (ReplyReader::readString(element, "last_name", text)) record->setLastName(text);
    if (ReplyReader::readString(element, "picture", text)) record->setPicture(text);
    bool installed = false;
    if (ReplyReader::readBool(element, "installed", installed)) record->setInstalled(installed);
    record->setStage(stage);
    return record;
}

// The cast is unchecked, so nothing but FacebookFriendData may be put into the friends' list.
// friendFromReply supplies its records.
FacebookFriendData* friendAt(qx::Array* friends, size_t index) {
    return static_cast<FacebookFriendData*>(friends->objectAtIndex(index));
}

AdventureMapNpc* npcAt(qx::Array* npcs, size_t index) {
    return static_cast<AdventureMapNpc*>(npcs->objectAtIndex(index));
}

}  // namespace

// Can run again on the same layer: the old dictionaries are released before new ones take their
// place. Both are retained here and given up in releaseFriends.
void AdventureMapLayer::initFriends() {
    QX_SAFE_RELEASE(p_FriendIdsByKey);
    QX_SAFE_RELEASE(p_FriendImagesByKey);
    p_FriendIdsByKey = qx::Dictionary::create();
    p_FriendImagesByKey = qx::Dictionary::create();
    p_FriendIdsByKey->retain();
    p_FriendImagesByKey->retain();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    // The answers to the requests below arrive as notifications. An observer added here needs its
    // counterpart in removeFriendsObservers, or the centre would go on calling a layer that is
    // gone.
    centre->addObserver(this, notification_selector(AdventureMapLayer::setAvatarTexture), kAvatarEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::responsePollFriendDataFromServer),
                        kFriendsReplyTag);
    centre->addObserver(this, notification_selector(AdventureMapLayer::onFinishedFacebookSync), kSyncFinishedEvent);
}

void AdventureMapLayer::removeFriendsObservers() {
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kAvatarEvent);
    centre->removeObserver(this, kFriendsReplyTag);
    centre->removeObserver(this, kSyncFinishedEvent);
}

// The observers go first, so no late answer can reach collections that are already released. The
// pointers are cleared too, which the null tests elsewhere rely on.
void AdventureMapLayer::releaseFriends() {
    removeFriendsObservers();
    QX_SAFE_RELEASE_NULL(o_FBFriendsCollection);
    QX_SAFE_RELEASE_NULL(p_FriendIdsByKey);
    QX_SAFE_RELEASE_NULL(p_FriendImagesByKey);
    QX_SAFE_RELEASE_NULL(p_NpcFriends);
    QX_SAFE_RELEASE_NULL(p_AvatarTarget);
}

// Turns an index from a server or a store into one that can be used. With 40 slots, 39 stays 39,
// while 40 and -3 both become -1.
int AdventureMapLayer::stageSlotOrNone(int index) const {
    return index >= 0 && index < getStageSlotCount() ? index : -1;
}

// ---- logging in and out ----

void AdventureMapLayer::didLoginToFacebook(qx::Ref*) {
    // Keeps a second login notice from starting a second request. The flag is cleared on each way
    // out of responsePollFriendDataFromServer.
    if (b_IsPollingFriends) return;
    b_IsPollingFriends = true;
    replaceConnectButton("adventure_map_lower_menu_fb_connected", 1.f);
    // While guidance is showing, an open menu is closed for the player, but not in the middle of
    // its own motion.
    if (p_FirstExperienceLayer && b_IsMenuOpen && b_IsMenuIdle) {
        b_IsMenuIdle = false;
        changeArrowMotionOnButtomMenu(true);
        closeMenuAddon();
    }
    loadFacebookImage();
    setPlayerMarker();
    pollFriendDataFromServer();
}

void AdventureMapLayer::didLogoutFromFacebook(qx::Ref*) {
    replaceConnectButton("adventure_map_lower_menu_btn_connect", 0.6f);
}

// Swaps the button's sprite for another picture while keeping its position, tag, depth and place
// among the touchable elements. The new sprite is made before the old one is touched, so a missing
// picture leaves the old button working.
void AdventureMapLayer::replaceConnectButton(const std::string& picture, float scale) {
    qx::Sprite* old = p_ConnectButton;
    qx::Node* parent = old ? old->getParent() : nullptr;
    if (!old || !parent) return;
    qx::Sprite* button = createMapSpriteWithName(picture);
    if (!button) return;
    button->setPosition(old->getPosition());
    button->setTag(old->getTag());
    button->setScale(scale);
    smoothSprite(button);
    // A closed menu has its buttons faded out, so the new one must start invisible too.
    if (!b_IsMenuOpen) button->setOpacity(0);
    // The new picture takes the old one's tag and place among the touchable buttons.
    button->setTag(old->getTag());
    parent->addChild(button, old->getZOrder());
    old->stopAllActions();
    // Read before the removal, since afterwards the old place could no longer be found.
    const size_t index = p_UIElements->indexOfObject(old);
    p_UIElements->removeObject(old);
    // The old sprite may be freed here, so whatever is needed from it has been read by now.
    old->removeFromParentAndCleanup(true);
    p_ConnectButton = button;
    if (index == qx::Array::kNotFound) {
        p_UIElements->addObject(button);
    } else {
        p_UIElements->insertObject(button, index);
    }
}

void AdventureMapLayer::connectToFB() {
    SmartLogger::log("Facebook connect pressed");
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return;
    if (!AppServices::get().isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    // Set just before the login starts, so presses while connected or offline leave it alone.
    g_fHasUserClickedFacebookConnect = true;
    FacebookManager::getInstance()->loginFB(b_IsDuringFirstExperience ? "Adventure_Map_First_Time_Experience"
                                                                      : "Adventure_Map");
}

void AdventureMapLayer::onFBPressed() {
    // The button counts only while the menu is open and the button is enabled. The menu then
    // closes in any case, even when the player is already connected.
    if (!b_IsMenuOpen || !b_IsConnectEnabled) return;
    if (!FacebookManager::getInstance()->isConnectedToFacebook()) {
        playSoundUIMenuItemTouched();
        connectToFB();
    }
    closeMenuAddon();
}

void AdventureMapLayer::toggleFacebookButtonState(bool enabled) {
    // The flag is what blocks the press, in onFBPressed; the grey tint just shows it.
    b_IsConnectEnabled = enabled;
    if (p_ConnectButton) p_ConnectButton->setColor(enabled ? qx::Color3B(255, 255, 255) : qx::Color3B(128, 128, 128));
}

void AdventureMapLayer::onFinishedFacebookSync(qx::Ref*) {
    restart();
}

// ---- the friends of the social network ----

void AdventureMapLayer::pollFriendDataFromServer() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["token"] = FacebookManager::getInstance()->getAccessToken();
    fields["mapTag"] = s_MapTag;
    TaskManager* hub = TaskManager::getTaskManager();
    // The answer takes two steps: the task manager receives it and posts it under
    // kFriendsReplyTag, and the observer set in initFriends passes it to
    // responsePollFriendDataFromServer.
    hub->postURL(g_baseApiUrl + kFriendsEndpoint, Tools::mapToPOST(fields), kFriendsReplyTag, hub,
                 callfuncO_selector(TaskManager::postNotificationResponse));
}

// Turns the server's answer into friend records and puts them on the map. A bad element costs one
// friend; a failed or unreadable answer ends the work early.
void AdventureMapLayer::responsePollFriendDataFromServer(qx::Ref* reply) {
    SmartLogger::log("%s", kFriendsWhere);
    // The former list is dropped before the answer is examined, so after a failure the list is
    // empty but not null, and refreshFBFriendsForChapter still runs.
    QX_SAFE_RELEASE(o_FBFriendsCollection);
    o_FBFriendsCollection = qx::Array::create();
    o_FBFriendsCollection->retain();
    HttpResponse* response = ReplyReader::answered(reply);
    if (!response) {
        // An answer that didn't count as successful may still be an HttpResponse, and then its
        // body and status go into the log.
        auto* failed = dynamic_cast<HttpResponse*>(reply);
        SmartLogger::log("AdventureMapLayer::responsePollFriendData - Error");
        SmartLogger::log("AdventureMapLayer::responsePollFriendData - %s: %li", failed ? failed->getBody().c_str() : "",
                         failed ? static_cast<long>(failed->getStatus()) : 0L);
        b_IsPollingFriends = false;
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, kFriendsWhere)) {
        SmartLogger::log("%s - %s", kFriendsWhere, rapidjson::GetParseError_En(document.GetParseError()));
        b_IsPollingFriends = false;
        return;
    }
    const auto friends = document.FindMember("facebookfriends");
    if (friends != document.MemberEnd() && friends->value.IsArray()) {
        for (rapidjson::SizeType i = 0; i < friends->value.Size(); ++i) {
            if (FacebookFriendData* record = friendFromReply(friends->value[i], i)) {
                o_FBFriendsCollection->addObject(record);
            }
        }
    } else if (friends != document.MemberEnd() && !friends->value.IsNull()) {
        SmartLogger::log("%s - \"facebookfriends\" is no list: no friends", kFriendsWhere);
    }
    // Tells loadFriendsImages to build its pictures anew instead of reusing those of the former
    // list.
    b_FriendsDataChanged = true;
    // The pictures must be on the stages before addFBFriendsToMap has the stages show them.
    loadFriendsImages();
    addFBFriendsToMap();
    b_IsPollingFriends = false;
}

// Works in two ways. After new data it filters the list, makes a sprite for each friend and
// requests the pictures; otherwise it reuses the sprites it has. Both ways then hand the sprites
// to the stages in view.
void AdventureMapLayer::loadFriendsImages() {
    if (!o_FBFriendsCollection || !p_FriendIdsByKey || !p_FriendImagesByKey) return;
    const int slots = getStageSlotCount();
    // Stays null unless the data is new, and the loop below uses it to tell the two ways apart.
    qx::Dictionary* links = nullptr;
    if (b_FriendsDataChanged) {
        // A friend on a stage this map does not have (a newer version's map) is dropped.
        qx::Array* kept = qx::Array::create();
        for (size_t i = 0; i < o_FBFriendsCollection->count(); ++i) {
            FacebookFriendData* record = friendAt(o_FBFriendsCollection, i);
            if (stageSlotOrNone(record->getStage()) < 0) {
                SmartLogger::log(
                    "Skipped player with stage index [%d] which is larger than current stage count [%d] "
                    "(probably friend with newer version)",
                    record->getStage(), slots - 1);
                continue;
            }
            kept->addObject(record);
        }
        // The filtered list is autoreleased, so it needs the layer's own reference before it
        // replaces the old one.
        kept->retain();
        o_FBFriendsCollection->release();
        o_FBFriendsCollection = kept;
        // The keys are positions in the list, so entries of the former list would now belong to
        // other friends.
        p_FriendIdsByKey->removeAllObjects();
        p_FriendImagesByKey->removeAllObjects();
        links = qx::Dictionary::create();
    }
    for (size_t i = 0; i < o_FBFriendsCollection->count(); ++i) {
        FacebookFriendData* record = friendAt(o_FBFriendsCollection, i);
        // "friendImage0" is the first friend kept. The same key links the id, the sprite and the
        // picture address, so the list must not change its order while these dictionaries are in
        // use.
        const std::string key = kFriendImageKey + std::to_string(i);
        qx::Sprite* picture = nullptr;
        if (links) {
            picture = createMapSpriteWithName(kFriendPicture);
            if (picture) {
                smoothSprite(picture);
                p_FriendImagesByKey->setObject(picture, key);
            }
            p_FriendIdsByKey->setObject(qx::String::create(record->getId()), key);
            links->setObject(qx::String::create(record->getPicture()), key);
        } else {
            // A later call finds the sprite under the same key, so the picture isn't requested
            // again.
            picture = dynamic_cast<qx::Sprite*>(p_FriendImagesByKey->objectForKey(key));
        }
        const int index = stageSlotOrNone(record->getStage());
        AdventureMapStage* stage = index >= 0 ? getStage(index) : nullptr;
        // Friends on stages out of view get their place later, when refreshFBFriendsForChapter
        // comes back here for their chapter.
        if (picture && stage && stage->getIsInView()) {
            stage->addFriendImageSprite(picture, AdventureMapStage::shortFriendName(record->getFirstName()));
        }
    }
    if (links) {
        // The pictures come from the friends' picture addresses, into the sprites of the same keys.
        TaskManager::getTaskManager()->loadSpriteFromUrl("LOAD_SPRITE_FROM_URL", links, p_FriendImagesByKey);
        b_FriendsDataChanged = false;
    }
}

void AdventureMapLayer::addFBFriendsToMap() {
    std::set<int> shown;
    for (size_t i = 0; o_FBFriendsCollection && i < o_FBFriendsCollection->count(); ++i) {
        const int index = stageSlotOrNone(friendAt(o_FBFriendsCollection, i)->getStage());
        // The set lets a stage through once: three friends on stage 7 make it show its markers a
        // single time.
        if (index < 0 || !shown.insert(index).second) continue;
        AdventureMapStage* stage = getStage(index);
        if (stage && stage->getIsInView()) stage->showFriendPlayersMarkerImages();
    }
    loadFacebookImage();
}

// Puts the friends' pictures, and the player's own where it belongs, back on the stages of one
// chapter.
void AdventureMapLayer::refreshFBFriendsForChapter(int chapter) {
    if (!o_FBFriendsCollection) {
        SmartLogger::log(
            "AdventureMapLayer::refreshFBFriendsForChapter() - ERROR loading FB friends, "
            "o_FBFriendsCollection is NULL");
        return;
    }
    loadFriendsImages();
    const int first = kStagesPerChapter * chapter;
    std::set<int> shown;
    for (size_t i = 0; i < o_FBFriendsCollection->count(); ++i) {
        const int index = stageSlotOrNone(friendAt(o_FBFriendsCollection, i)->getStage());
        // With 10 stages a chapter, chapter 2 would cover indexes 20 to 29.
        if (index < first || index >= first + kStagesPerChapter || !shown.insert(index).second) continue;
        if (AdventureMapStage* stage = getStage(index)) stage->showFriendPlayersMarkerImages();
    }
    // The last unlocked stage is a number counted from one, hence the bounds shifted by one. With
    // 10 stages a chapter, number 10 is still in chapter 0 and number 11 is in chapter 1.
    if (p_PlayerMarkerImage && first < n_LastUnlockedStageNumber &&
        n_LastUnlockedStageNumber <= first + kStagesPerChapter) {
        if (AdventureMapStage* stage = getStage(n_PlayerCurrentStage)) {
            stage->setPlayerMarkerImage(p_PlayerMarkerImage);
            stage->showPlayerMarker(true);
        }
    }
}

// ---- the player's picture ----

void AdventureMapLayer::loadFacebookImage() {
    FacebookManager* facebook = FacebookManager::getInstance();
    if (!facebook->userExist()) return;
    const std::string address = facebook->getPicBig();
    if (!address.empty()) loadAvatarImage(address, p_PlayerMarkerImage);
}

// Fills the sprite from the stored picture file if that works and otherwise starts a download,
// whose result setAvatarTexture receives.
void AdventureMapLayer::loadAvatarImage(const std::string& address, qx::Sprite* target) {
    if (!target || Tools::loadFacebookImageFromFile(target)) return;
    if (!Tools::hasPrefix(address, "https")) return;
    // Retained before the old target is released: both may be the same sprite, which could
    // otherwise be freed between the two steps.
    QX_SAFE_RETAIN(target);
    QX_SAFE_RELEASE(p_AvatarTarget);
    // Remembered because the notification brings just the picture, not the sprite it is meant for.
    p_AvatarTarget = target;
    TaskManager::getTaskManager()->loadFacebookImageFromUrl(
        address, kAvatarEvent, FacebookManager::getInstance(),
        callfuncO_selector(FacebookManager::downloadFacebookUserImageResponse));
}

// Accepts a path as plain text or within ImageParameters. Without a usable path it falls back to
// the picture file in the writable folder.
void AdventureMapLayer::setAvatarTexture(qx::Ref* reply) {
    SmartLogger::log("AdventureMapLayer::setAvatarTexture");
    if (!reply) return;
    std::string path;
    if (auto* text = dynamic_cast<qx::String*>(reply)) path = text->getString();
    if (auto* image = dynamic_cast<ImageParameters*>(reply)) path = image->getFilePath();
    qx::Sprite* picture = path.empty() ? nullptr : qx::Sprite::create(path);
    if (!picture) picture = qx::Sprite::create(qx::FileUtils::getInstance()->getWritablePath() + "fb_pic.temp");
    // With no download target remembered, the picture goes to the player's marker, retained like
    // any other target.
    if (!p_AvatarTarget && p_PlayerMarkerImage) {
        p_AvatarTarget = p_PlayerMarkerImage;
        p_AvatarTarget->retain();
    }
    if (!picture || !p_AvatarTarget) return;
    p_AvatarTarget->setDisplayFrame(picture->displayFrame());
    const qx::Size size = picture->getContentSize();
    // Each axis is fitted by itself, so the picture fills the marker whatever its shape: with a
    // marker 50 wide, a picture 200 wide gets a scale of 0.25. The tests avoid dividing by zero.
    if (size.width > 0.f) p_AvatarTarget->setScaleX(sz_PlayerImage.width / size.width);
    if (size.height > 0.f) p_AvatarTarget->setScaleY(sz_PlayerImage.height / size.height);
    smoothSprite(p_AvatarTarget);
}

// ---- the NPC friends ----

void AdventureMapLayer::pollFakeFriendsDataFromUserPrefs() {
    const std::string text = qx::KeyValueStore::getInstance()->getStringForKey(kFakeFriendsParamsKey);
    // With nothing stored, the positions and flags keep the values they already have.
    if (text.empty()) return;
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("%s - the stored settings are no object: the NPC friends keep theirs", kFakeFriendsWhere);
        return;
    }
    // Each value is read by itself, so one missing key doesn't discard the others.
    for (int i = 0; i < kNpcCount; ++i) {
        const std::string key = npcPositionKey(i);
        if (!ReplyReader::readInt(document, key.c_str(), n_ServerNpcPositions[i])) {
            SmartLogger::log("%s - no %s: %d kept", kFakeFriendsWhere, key.c_str(), n_ServerNpcPositions[i]);
        }
    }
    // The rows hold references, so reading into a row's value sets the layer's own flag.
    const struct {
        const char* key;
        bool& value;
    } flags[] = {{"enableFakeFriendsFromServer", b_NpcFriendsEnabled},
                 {"overridePositionFromServer", b_UseServerNpcPositions}};
    for (const auto& flag : flags) {
        if (!ReplyReader::readBool(document, flag.key, flag.value)) {
            SmartLogger::log("%s - no %s: %s kept", kFakeFriendsWhere, flag.key, flag.value ? "true" : "false");
        }
    }
}

bool AdventureMapLayer::shouldAddFakeFriends() const {
    return b_NpcFriendsEnabled && s_MapTag == kStage;
}

void AdventureMapLayer::handleNpc() {
    if (!shouldAddFakeFriends()) return;
    // The order matters: positions need the full set of NPCs, and placing them needs the
    // positions.
    initNpcFriends();
    calcNpcFriendsPosition();
    placeNpcFriends();
}

void AdventureMapLayer::initNpcFriends() {
    QX_SAFE_RELEASE(p_NpcFriends);
    p_NpcFriends = qx::Array::create();
    p_NpcFriends->retain();
    for (const NpcFriend& friendInfo : kNpcFriends) {
        AdventureMapNpc* npc =
            AdventureMapNpc::createWithSprite(createMapSpriteWithName(friendInfo.picture), friendInfo.name);
        // One NPC short makes calcNpcFriendsPosition give up, so all of them keep stage -1 and
        // none is shown.
        if (!npc) continue;
        npc->setStageIndex(-1);
        p_NpcFriends->addObject(npc);
    }
}

// Picks a stage for each NPC from one of three sources: the server's settings, the stored
// positions while they are recent enough, or a new draw around the player's progress. Only the
// last is stored and reported.
void AdventureMapLayer::calcNpcFriendsPosition() {
    if (!p_NpcFriends || p_NpcFriends->count() != static_cast<size_t>(kNpcCount)) return;
    if (b_UseServerNpcPositions) {
        // An index this map doesn't have becomes -1, which hides that NPC.
        for (int i = 0; i < kNpcCount; ++i)
            npcAt(p_NpcFriends, i)->setStageIndex(stageSlotOrNone(n_ServerNpcPositions[i]));
        return;
    }
    const int n = getStageSlotCount();
    // Without stages the clamp would have its upper limit below its lower one, and the last draw
    // would have a bound of zero.
    if (n <= 0) return;
    const int p = n_PlayerCurrentStage;
    const int u = n_LastUnlockedStageNumber;
    const auto clampToSlots = [n](int x) { return std::clamp(x, 0, n - 1); };
    const auto draw = [](uint32_t bound) { return static_cast<int>(RandomSource::nextModulo(bound)); };
    // In this order: Bob, Nelson, Sue, Dude, Frank, Joseph.
    int positions[kNpcCount];
    // With 100 stages, the player at index 20 and 25 as the last unlocked stage, the draws give 93
    // to 98, 20 to 24, 25 to 29, twice 16 to 18, and 0 to 99. On a short map or near its start the
    // clamp keeps them in range.
    positions[0] = clampToSlots(n - 7 + draw(6));
    positions[1] = clampToSlots(p + draw(5));
    positions[2] = clampToSlots(u + draw(5));
    positions[3] = clampToSlots(p - 2 - draw(3));
    positions[4] = clampToSlots(p - 2 - draw(3));
    positions[5] = draw(static_cast<uint32_t>(n));

    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string storedText = store->getStringForKey(kNpcPositionListKey);
    rapidjson::Document stored;
    // An empty text means that no positions were stored before, so the new ones are used as drawn.
    if (!storedText.empty() && (!ReplyReader::parseStored(storedText, stored) || !stored.IsObject())) {
        SmartLogger::log("AdventureMapLayer::calcNpcFriendsPosition - the stored positions are no object: new ones");
    } else if (!storedText.empty()) {
        int kept[kNpcCount];
        for (int i = 0; i < kNpcCount; ++i) {
            // A key that is missing counts as -1, the same as a stage this map doesn't have.
            if (!ReplyReader::readInt(stored, npcPositionKey(i).c_str(), kept[i])) kept[i] = -1;
            kept[i] = stageSlotOrNone(kept[i]);
        }
        // Until it is time to move, the stored positions are used as they are and the draws above
        // are thrown away. Nothing is written, so the waiting time isn't extended.
        if (!shouldAdvanceNpc()) {
            for (int i = 0; i < kNpcCount; ++i) npcAt(p_NpcFriends, i)->setStageIndex(kept[i]);
            return;
        }
        // They only move forward; one whose stored stage is none of this map's takes the new one.
        for (int i = 0; i < kNpcCount; ++i) positions[i] = std::max(positions[i], kept[i]);
    }

    // Two dictionaries with the same positions: the list is stored under the keys read back above,
    // and the report goes to analytics under names of its own, with the player's position added.
    qx::Dictionary* list = qx::Dictionary::create();
    qx::Dictionary* report = qx::Dictionary::create();
    report->setObject(qx::Number::createWithInt(p), "positionPlayer");
    for (int i = 0; i < kNpcCount; ++i) {
        npcAt(p_NpcFriends, i)->setStageIndex(positions[i]);
        list->setObject(qx::Number::createWithInt(positions[i]), npcPositionKey(i));
        report->setObject(qx::Number::createWithInt(positions[i]), kNpcFriends[i].analyticsKey);
    }
    store->setStringForKey(kNpcPositionListKey, qx::JsonConverter::toJson(list, false));
    store->flush();
    // The time is written with each new set of positions, since shouldAdvanceNpc measures the next
    // wait from it.
    updateNpcLastRepositionTime();
    AnalyticX::reportQXEvent("FAKE_FRIENDS_LOCATION_UPDATED", "parameters", report);
}

bool AdventureMapLayer::shouldAdvanceNpc() const {
    const std::string last = getLastNpcUpdatePositionTime();
    // Positions kept without their time (an older store) move now, and so get one.
    if (last.empty()) return true;
    return Rewards::differenceBetweenDates(last, Rewards::currentDateStr()) >= kNpcRepositionSeconds;
}

void AdventureMapLayer::updateNpcLastRepositionTime() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(kNpcLastRepositionTimeKey, Rewards::currentDateStr());
    store->flush();
}

std::string AdventureMapLayer::getLastNpcUpdatePositionTime() const {
    return qx::KeyValueStore::getInstance()->getStringForKey(kNpcLastRepositionTimeKey);
}

void AdventureMapLayer::placeNpcFriends() {
    // Covers the whole map but skips stages out of view; refreshNpcForChapter fills those in
    // chapter by chapter.
    showNpcMarkers(true, 0, getStageSlotCount());
}

void AdventureMapLayer::refreshNpcForChapter(int chapter) {
    // The end is exclusive: with 10 stages a chapter, chapter 2 asks for 20 up to but not
    // including 30. Stages count here whether they are in view or not.
    showNpcMarkers(false, kStagesPerChapter * chapter, kStagesPerChapter * (chapter + 1));
}

void AdventureMapLayer::showNpcMarkers(bool onlyInView, int firstStage, int endStage) {
    if (!p_NpcFriends) return;
    // The stage of an NPC in the range, or nothing.
    const auto stageOf = [&](AdventureMapNpc* npc) -> AdventureMapStage* {
        const int index = stageSlotOrNone(npc->getStageIndex());
        if (index < 0 || index < firstStage || index >= endStage) return nullptr;
        AdventureMapStage* stage = getStage(index);
        return stage && (!onlyInView || stage->getIsInView()) ? stage : nullptr;
    };
    // Two passes: the first hands all the pictures to their stages, and the second has the stages
    // show them. Two NPCs on one stage are thus both in place before it shows its markers.
    for (size_t i = 0; i < p_NpcFriends->count(); ++i) {
        AdventureMapNpc* npc = npcAt(p_NpcFriends, i);
        if (AdventureMapStage* stage = stageOf(npc)) stage->addFriendImageSprite(npc->getSprite(), npc->getName());
    }
    std::set<int> shown;
    for (size_t i = 0; i < p_NpcFriends->count(); ++i) {
        AdventureMapNpc* npc = npcAt(p_NpcFriends, i);
        AdventureMapStage* stage = stageOf(npc);
        // The set keeps a stage shared by several NPCs from showing its markers more than once.
        if (stage && shown.insert(npc->getStageIndex()).second) stage->showFriendPlayersMarkerImages();
    }
}
