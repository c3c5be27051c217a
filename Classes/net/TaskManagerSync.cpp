// The hub's account sync: the progress the server holds for the connected social-network account (its
// level and currencies, the VIP flags and the collected items), the report that a sync was applied, the
// connect buttons' reachability callback, and the collection updates and event-machine odds handed on to
// the screens as notifications.
//
// A sync runs from getSyncInformation (g_bIsDuringFacebookSync up: the player data is not backed up
// meanwhile) to the end of its reply's handling. A reply with collected items ends 2.0 s later, when they
// were merged; every other reply ends at once. Either way the flag comes down again, and a reply that was
// read ends with a backup of the player data.

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/LobbyScreen.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "net/NetHooks.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

bool g_fHasUserClickedFacebookConnect = false;

namespace {

constexpr float kCollectedItemsDelay = 2.0f;
constexpr const char* kCollectedItemsKey = "TaskManager::SyncCollectedItems";

std::string commonBody() {
    return DataTools::mapToPOST(AppSettings::getDefaultServerParams());
}

// The owner of the delayed collected-items step. It lives for the process, so the step is neither tied to
// the scene on screen (a scene change would drop it and leave the sync running) nor to a hub that a
// shutdown frees.
class SyncDelayOwner : public qx::Ref {};

qx::Ref* delayOwner() {
    static SyncDelayOwner* owner = new SyncDelayOwner();
    return owner;
}

// The server's challenge records: each object element as a dictionary of texts (strings as they are,
// integers in decimal, other members dropped); an element whose "UUID" is neither a string nor an integer is
// skipped. An empty list for a member that is not an array.
qx::Array* challengeRecordsOf(const rapidjson::Value& challenges) {
    qx::Array* records = qx::Array::create();
    if (!challenges.IsArray()) {
        SmartLogger::log("TaskManager::responseSyncInformation - \"challenges\" is not an array: no progress restored");
        return records;
    }
    for (const rapidjson::Value& element : challenges.GetArray()) {
        if (!element.IsObject()) continue;
        auto uuid = element.FindMember("UUID");
        if (uuid == element.MemberEnd() || !(uuid->value.IsString() || uuid->value.IsInt64())) {
            SmartLogger::log("TaskManager::responseSyncInformation - a challenge record without a UUID is skipped");
            continue;
        }
        qx::Dictionary* record = qx::Dictionary::create();
        for (const auto& member : element.GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            if (member.value.IsString()) {
                record->setObject(
                    qx::String::create(std::string(member.value.GetString(), member.value.GetStringLength())), name);
            } else if (int64_t number = 0; ReplyReader::readWhole(member.value, INT64_MIN, INT64_MAX, number)) {
                record->setObject(qx::String::create(std::to_string(number)), name);
            }
        }
        records->addObject(record);
    }
    return records;
}

// A sync that ends without its reply being applied: only the flag comes down.
void endSyncUnread(const char* why) {
    g_bIsDuringFacebookSync = false;
    SmartLogger::log("TaskManager::responseSyncInformation - %s: the sync ends", why);
}

// A whole decimal text (blanks around allowed); false for anything else.
bool wholeDouble(const std::string& text, double& out) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(start, &end);
    if (end == start || errno == ERANGE || !std::isfinite(value)) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = value;
    return true;
}

bool wholeInt64(const std::string& text, int64_t& out) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = value;
    return true;
}

// "balance_at_max_level": a decimal text or any number.
bool readServerDouble(const rapidjson::Value& reply, const char* key, double& out) {
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd()) return false;
    if (member->value.IsString()) return wholeDouble(member->value.GetString(), out);
    return ReplyReader::readNumber(member->value, -DBL_MAX, DBL_MAX, out);
}

// A decimal text or an integer (never a fraction) that fits 64 bits.
bool readServerInt64(const rapidjson::Value& reply, const char* key, int64_t& out) {
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd()) return false;
    if (member->value.IsString()) return wholeInt64(member->value.GetString(), out);
    return ReplyReader::readWhole(member->value, INT64_MIN, INT64_MAX, out);
}

bool readServerInt(const rapidjson::Value& reply, const char* key, int& out) {
    int64_t value = 0;
    if (!readServerInt64(reply, key, value) || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// A VIP flag: a text, "1" meaning yes; any other text leaves the flag as it is. False when missing or not a
// text.
bool readVipFlag(const rapidjson::Value& reply, const char* key, bool& yes) {
    std::string text;
    if (!ReplyReader::readString(reply, key, text)) return false;
    yes = std::atoi(text.c_str()) == 1;
    return true;
}

struct CollectedItem {
    std::string item;
    int quantity = 0;
};

// An object whose first three members are the texts "collection", "collection_item" and "quantity".
bool readCollectedItem(const rapidjson::Value& element, std::string& collection, CollectedItem& collected) {
    if (!element.IsObject() || element.MemberCount() < 3) return false;
    static const char* const kOrder[] = {"collection", "collection_item", "quantity"};
    std::string texts[3];
    auto member = element.MemberBegin();
    for (int i = 0; i < 3; ++i, ++member) {
        if (std::string(member->name.GetString()) != kOrder[i] || !member->value.IsString()) return false;
        texts[i] = member->value.GetString();
    }
    const long long quantity = std::strtoll(texts[2].c_str(), nullptr, 10);
    collection = texts[0];
    collected.item = texts[1];
    collected.quantity = quantity > INT_MAX ? INT_MAX : quantity < INT_MIN ? INT_MIN : static_cast<int>(quantity);
    return true;
}

int storedQuantity(qx::Dictionary* quantities, const std::string& item, bool& found) {
    found = false;
    if (!quantities) return 0;
    qx::Ref* value = quantities->objectForKey(item);
    double quantity = 0.0;
    if (!dynamic_cast<qx::Integer*>(value) && !dynamic_cast<qx::Number*>(value)) return 0;
    if (!ParseUtils::readNumber(value, INT_MIN, INT_MAX, quantity)) return 0;
    found = true;
    return OutsideNumber::toInt(quantity);
}

// The account's items of one collection merged with the device's: the account's list in the order
// received (repeats kept), then every item of the device's list it lacks; each quantity the greater of the
// two, and the device's other quantities kept.
void mergeCollection(const std::string& collection, const std::vector<CollectedItem>& fromServer) {
    std::vector<std::string> items;
    for (const CollectedItem& collected : fromServer) items.push_back(collected.item);
    for (const std::string& local : AppSettings::getCollection(collection)) {
        bool present = false;
        for (const std::string& item : items) present = present || item == local;
        if (!present) items.push_back(local);
    }
    AppSettings::createJsonFileWithParams(qx::FileUtils::getInstance()->getWritablePath() + collection + ".json",
                                          {AppSettings::convertStringVectorToArrayJsonString(items, collection)});

    const std::string key = collection + "_QUANTITIES";
    qx::Dictionary* stored = AppSettings::getDictionaryForKey(key);
    qx::Dictionary* quantities = stored ? stored : qx::Dictionary::create();
    std::map<std::string, int> serverQuantities;
    for (const CollectedItem& collected : fromServer) serverQuantities[collected.item] = collected.quantity;
    for (const auto& entry : serverQuantities) {
        bool found = false;
        const int local = storedQuantity(stored, entry.first, found);
        const int quantity = found && local > entry.second ? local : entry.second;
        quantities->setObject(qx::Integer::create(quantity), entry.first);
    }
    AppSettings::setDictionaryForKey(key, quantities);
}

}  // namespace

void TaskManager::getSyncInformation() {
    g_bIsDuringFacebookSync = true;
    SmartLogger::log("getting user sync information");
    postURL(g_baseApiUrl + "getsyncinformation.php", commonBody(), "GET_SYNC_INFORMATION", this,
            callfuncO_selector(TaskManager::responseSyncInformation), POOL_REQUESTS);
}

void TaskManager::responseSyncInformation(qx::Ref* reply) {
    const HttpResponse* response = ReplyReader::answered(reply);
    if (!response) {
        endSyncUnread("no answer");
        return;
    }
    if (AppServices::get().launch().killApp) {
        endSyncUnread("the game is closing");
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "TaskManager::responseSyncInformation")) {
        LoadingManager::sharedLoadingManager()->stopLoading();
        endSyncUnread("unreadable reply");
        return;
    }
    SmartLogger::log("Got sync information from server. ");

    bool complete = true;
    bool apply = false;
    bool sync = false;
    if (ReplyReader::readBool(document, "sync", sync)) {
        g_fServerSync = sync;
        apply = sync;
    } else {
        complete = false;
        apply = g_fServerSync;
    }

    bool itemsFollow = false;
    if (apply) {
        complete = readServerDouble(document, "balance_at_max_level", g_rServerMaxBalance) && complete;
        complete = readServerInt64(document, "gems_at_max_level", g_rServerMaxGems) && complete;
        complete = readServerInt64(document, "black_diamonds_at_max_level", g_rServerMaxBlackDiamonds) && complete;
        complete = readServerInt(document, "max_level", g_nServerMaxLevel) && complete;
        bool yes = false;
        if (readVipFlag(document, "is_vip_unlocked", yes)) {
            if (yes) AppSettings::setIsVIPUnlocked(true);
            if (AppSettings::getIsVIPUnlocked())
                qx::NotificationCenter::getInstance()->postNotification("VIP_UNLOCKED_BY_SERVER");
        } else {
            complete = false;
        }
        if (readVipFlag(document, "is_vip_registered", yes)) {
            if (yes) AppSettings::setIsVIPRegistered(true);
        } else {
            complete = false;
        }
        auto items = document.FindMember("collection_items");
        if (items != document.MemberEnd() && !items->value.IsNull()) {
            itemsFollow = true;
            const std::string body = response->getBody();
            qx::Scheduler* scheduler = qx::Director::getInstance()->getScheduler();
            // A later reply supersedes one whose items are still waiting.
            scheduler->unschedule(kCollectedItemsKey, delayOwner());
            scheduler->schedule(
                [body](float) {
                    // The hub may have been made afresh since (a restart); the step needs only the body.
                    TaskManager::getTaskManager()->SyncCollectedItems(body);
                },
                delayOwner(), 0.f, 0, kCollectedItemsDelay, false, kCollectedItemsKey);
        }
        auto challenges = document.FindMember("challenges");
        if (challenges != document.MemberEnd()) {
            qx::Array* records = challengeRecordsOf(challenges->value);
            if (records->count() > 0) NetHooks::get().restoreAdventureMaps(records);
        }
        NetHooks::get().disableFirstExperienceSpin();
    }

    if (complete) {
        AppServices::get().receiveSyncInformation();
        qx::NotificationCenter::getInstance()->postNotification("ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES");
        AppSettings::verifyUserDefaultsCorrectness();
    } else {
        g_fServerSync = false;
    }
    if (!itemsFollow) onFinishedSyncInformation();
}

void TaskManager::SyncCollectedItems(const std::string& body) {
    rapidjson::Document document;
    if (ReplyReader::parseObject(body, document)) {
        auto list = document.FindMember("collection_items");
        if (list != document.MemberEnd() && list->value.IsArray()) {
            std::vector<std::string> order;
            std::map<std::string, std::vector<CollectedItem>> collections;
            for (const rapidjson::Value& element : list->value.GetArray()) {
                std::string collection;
                CollectedItem collected;
                if (!readCollectedItem(element, collection, collected)) continue;
                if (!collections.count(collection)) order.push_back(collection);
                collections[collection].push_back(collected);
            }
            for (const std::string& collection : order) mergeCollection(collection, collections[collection]);
        } else {
            SmartLogger::log("TaskManager::SyncCollectedItems - no collected items array: nothing stored");
        }
    }
    onFinishedSyncInformation();
}

void TaskManager::onFinishedSyncInformation() {
    g_bIsDuringFacebookSync = false;
    SmartLogger::log("backing up data after finished sync information - fb sync");
    if (BackupManager* backup = BackupManager::sharedManager()) backup->backupUserData("facebook_sync_finished", true);
    qx::NotificationCenter::getInstance()->postNotification("finished_sync_information");
}

void TaskManager::setLastSync() {
    postURL(g_baseApiUrl + "setlastsync.php", commonBody(), "SET_SYNC_INFORMATION", this,
            callfuncO_selector(TaskManager::responseSetSyncInformation), POOL_REQUESTS);
}

void TaskManager::responseSetSyncInformation(qx::Ref*) {}

void TaskManager::getParamettersFromFacebook(const std::string& url, const std::string& body) {
    postURL(url, body, "getFacebookParams", this, callfuncO_selector(TaskManager::responseParamettersFromFacebook),
            POOL_REQUESTS);
}

void TaskManager::responseParamettersFromFacebook(qx::Ref* reply) {
    rapidjson::Document document;
    const HttpResponse* response = ReplyReader::read(reply, document, "TaskManager::responseParamettersFromFacebook");
    if (!response) return;
    SmartLogger::log("TaskManager::responseParamettersFromFacebook - details of the connected account received");
    NetHooks::get().saveSocialUserData(response->getBody());
    if (g_fHasUserClickedFacebookConnect) {
        g_fHasUserClickedFacebookConnect = false;
        getSyncInformation();
    }
    NetHooks::get().fetchSocialGifts();
}

void TaskManager::facebookConnect(qx::Ref* reply) {
    if (!ReplyReader::answered(reply)) {
        DeviceBridge::displayMessage("Cannot connect to server please check your internet connection",
                                     "Connection Error");
        return;
    }
    NetHooks::get().socialLogin("settings_connect");
    if (LobbyScreen* lobby = LobbyScreen::current()) lobby->setChangeAvatar(true);
}

// ---- collection updates and event-machine odds ------------------------------------------------------

void TaskManager::pollCollectionService(const std::string& url, const std::string& body, const std::string& tag) {
    postURL(url, body, tag, this, callfuncO_selector(TaskManager::responseCollectionService), POOL_REQUESTS);
}

void TaskManager::responseCollectionService(qx::Ref* reply) {
    rapidjson::Document document;
    const HttpResponse* response = ReplyReader::read(reply, document, "TaskManager::responseCollectionService");
    if (!response) return;
    std::string status;
    if (!ReplyReader::readString(document, "status", status) || status != "success") return;
    auto collections = document.FindMember("collections");
    if (collections == document.MemberEnd() || collections->value.IsNull()) return;
    auto malformed = [](const char* what) {
        SmartLogger::log("TaskManager::responseCollectionService - Parse Error: %s, the update is dropped", what);
    };
    if (!collections->value.IsObject()) return malformed("\"collections\" is not an object");
    qx::Dictionary* update = qx::Dictionary::create();
    size_t found = 0;
    for (const auto& collection : collections->value.GetObject()) {
        if (!collection.value.IsArray()) return malformed("a collection is not an array");
        qx::Array* items = qx::Array::create();
        for (const rapidjson::Value& item : collection.value.GetArray()) {
            if (!item.IsObject()) return malformed("an item is not an object");
            qx::Dictionary* record = qx::Dictionary::create();
            bool counted = false;
            for (const auto& member : item.GetObject()) {
                const std::string name = member.name.GetString();
                if (name == "item_quantity") {
                    int quantity = 0;
                    if (!ReplyReader::readWhole(member.value, 0, ReplyReader::kMaxCount, quantity)) {
                        return malformed("\"item_quantity\" is not a count");
                    }
                    record->setObject(qx::Integer::create(quantity), name);
                    counted = true;
                } else {
                    if (!member.value.IsString()) return malformed("an item field is not a text");
                    record->setObject(qx::String::create(member.value.GetString()), name);
                }
            }
            if (counted) {
                items->addObject(record);
                ++found;
            }
        }
        update->setObject(items, collection.name.GetString());
    }
    if (found > 0) qx::NotificationCenter::getInstance()->postNotification(response->getTag(), update);
}

void TaskManager::responseHauntedHouseService(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    const bool ok = response && response->getStatus() == 200;
    qx::NotificationCenter::getInstance()->postNotification(
        ok ? "HAUNTED_HOUSE_POLL_SERVICE_SUCCESS" : "HAUNTED_HOUSE_POLL_SERVICE_FAILURE",
        qx::String::create(response ? response->getBody() : std::string()));
}

void TaskManager::responseChristmasWorkShopService(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    const bool ok = response && response->getStatus() == 200;
    qx::NotificationCenter::getInstance()->postNotification(
        ok ? "CHRISTMAS_WORKSHOP_POLL_SERVICE_SUCCESS" : "CHRISTMAS_WORKSHOP_POLL_SERVICE_FAILURE",
        qx::String::create(response ? response->getBody() : std::string()));
}
