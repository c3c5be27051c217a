// The lobby data the application refreshes from the server each time it becomes active: the machines of
// the popular tab, the lock state of the bonus games and the computer-played friends of the adventure map.
// Each reply is read by a one-shot block; the results go to the key-value store, where the lobby and the
// map read them. A reply of the wrong shape changes nothing (logged); any status but 200 is ignored.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cstdio>
#include <map>
#include <vector>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/TZBlock.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// One spelling serves two places: the member looked up in the server's reply and the key the
// chosen list is stored under, so changing it moves both.
constexpr const char* kPopularStagesKey = "popular_stages_array";
constexpr const char* kFakeFriendsKey = "fakeFriendsParamsFromServer";
// The order matters: entry i fills npcPositions[i], which responseFakeFriendsData stores under
// number i + 1. Moving an entry would give one friend's position to another.
constexpr const char* kNpcReplyKeys[6] = {"position_npc1_bob",  "position_npc2_nelson", "position_npc3_sue",
                                          "position_npc4_dude", "position_npc5_frank",  "position_npc6_joseph"};

using ReplyBlock = TZBlock<void(Ref*)>;

// Wraps a member function in a block, so that the request can call back into the application. The
// lambda holds app as a plain pointer and takes no reference, so the application has to outlive
// the request.
void post(GameApplication* app, const std::string& endpoint, const std::string& body, const std::string& tag,
          void (GameApplication::*handler)(Ref*)) {
    ReplyBlock* block = ReplyBlock::createRetained([app, handler](Ref* reply) { (app->*handler)(reply); });
    // Without a block there would be nobody to read the reply, so the request is not sent at all.
    if (!block) return;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + endpoint, body, tag, block,
                                           callfuncO_selector(ReplyBlock::execute), TaskManager::POOL_REQUESTS);
    // Gives back the reference that createRetained handed to this function.
    block->release();
}

std::string storedText(const char* key, const char* fallback) {
    return KeyValueStore::getInstance()->getStringForKey(key, fallback);
}

// The string members of a stored JSON object, added to map (a later text replaces an earlier one).
void addStringMembers(const char* key, std::map<std::string, std::string>& map) {
    rapidjson::Document document;
    // A key that was never stored reads as "{}" and adds nothing. Text that does not parse or is
    // not an object ends the same way, and the caller is not told which case it was.
    if (!ReplyReader::parseStored(storedText(key, "{}"), document) || !document.IsObject()) return;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        if (member->value.IsString()) map[member->name.GetString()] = member->value.GetString();
    }
}

// The stored JSON array's string elements; false when the text is not a JSON array.
bool storedTags(const char* key, std::vector<std::string>& tags) {
    rapidjson::Document document;
    // The fallback "[]" makes a key that was never stored a success with no tags, so false is left
    // for stored text that is damaged.
    if (!ReplyReader::parseStored(storedText(key, "[]"), document) || !document.IsArray()) return false;
    for (const auto& element : document.GetArray()) {
        // An element that is not a string is skipped on its own and does not turn the result into
        // false.
        if (element.IsString()) tags.emplace_back(element.GetString());
    }
    return true;
}

// Writes the tags as JSON without spaces: a and b become ["a","b"], and an empty list becomes [].
std::string compactArray(const std::vector<std::string>& tags) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& tag : tags) writer.String(tag.c_str(), static_cast<rapidjson::SizeType>(tag.size()));
    writer.EndArray();
    return buffer.GetString();
}

// Every tag is followed by "#", the last one too: a and b become "a#b#", and an empty list gives
// an empty text.
std::string hashList(const std::vector<std::string>& tags) {
    std::string text;
    for (const std::string& tag : tags) text += tag + "#";
    return text;
}

// 1234.56 becomes "1234.6". The largest double has 309 digits before the point, so any value fits
// into the 400 bytes with its sign and decimal.
std::string oneDecimal(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

// ---- popular tab ----------------------------------------------------------------------------------------

void GameApplication::setPopularStagesToDefaultsOnUpdate() {
    // Replaces the stored list without looking at it and posts no notification. The next server
    // reply is then compared with these defaults.
    SmartLogger::log("using the default popular stages - setter");
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setStringForKey(kPopularStagesKey, compactArray(GameConstants::getDefaultPopularStageTags()));
    store->flush();
}

void GameApplication::pollStagesForLobby() {
    std::map<std::string, std::string> recent;
    addStringMembers("StagesEntryHistory", recent);
    // The VIP history is read second, so for a stage named in both histories the VIP entry is the
    // one sent.
    addStringMembers("StagesEntryHistoryVip", recent);
    std::map<std::string, std::string> favorites;
    addStringMembers("StagesFavoritesHistory", favorites);
    addStringMembers("StagesFavoritesHistoryVip", favorites);

    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // These fields are set on top of the common parameters, so a common parameter of the same name
    // would be replaced by the value given here.
    fields["version"] = Tools::getVersionApp();
    fields["coins"] = oneDecimal(g_rMyBalance);
    fields["theme"] = g_sCurrentTheme;
    // Each history is first turned into a POST text of its own and then becomes the value of a
    // single field when the whole map is turned into the body.
    fields["recent_stages"] = Tools::mapToPOST(recent);
    fields["favorites_stages"] = Tools::mapToPOST(favorites);
    post(this, "getstagesforlobby.php", Tools::mapToPOST(fields), "POLL_STAGES_FOR_LOBBY",
         &GameApplication::responseStagesForLobby);
}

// Does two things in turn: it replaces the stored popular list if the server's choice differs from
// it, then reports an analytics event with the contents of all three tabs. A reply without the
// popular list skips the first step and still reports the event; the error returns skip the event.
void GameApplication::responseStagesForLobby(Ref* reply) {
    rapidjson::Document document;
    // FindMember may only be called on a JSON object, so the code below relies on read returning
    // true for nothing else.
    if (!ReplyReader::read(reply, document, "GameApplication::responseStagesForLobby")) return;
    std::vector<std::string> serverTags;
    std::vector<std::string> relevant;
    auto popular = document.FindMember(kPopularStagesKey);
    if (popular != document.MemberEnd()) {
        if (!popular->value.IsArray()) {
            SmartLogger::log("GameApplication::responseStagesForLobby - Parse Error: %s is not an array",
                             kPopularStagesKey);
            return;
        }
        for (const auto& element : popular->value.GetArray()) {
            if (element.IsString()) serverTags.emplace_back(element.GetString());
        }
        // What gets compared and stored is this selection for the current user, not the list as
        // the server sent it.
        relevant = AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(serverTags);
        // An empty selection, whether the server sent no tags or none of them suited the user,
        // leaves the stored list standing.
        if (!relevant.empty()) {
            std::vector<std::string> stored;
            rapidjson::Document storedDocument;
            if (!ReplyReader::parseStored(storedText(kPopularStagesKey, "[]"), storedDocument) ||
                !storedDocument.IsArray()) {
                SmartLogger::log("GameApplication::responseStagesForLobby - stored popular stages do not parse");
                return;
            }
            // The sizes are compared first, so relevant[i] stays in range in the loop. Order
            // counts: stored [a, b] against a new [b, a] is a change, and so is a stored element
            // that is not a string.
            bool same = storedDocument.Size() == relevant.size();
            for (rapidjson::SizeType i = 0; same && i < storedDocument.Size(); ++i) {
                same = storedDocument[i].IsString() && relevant[i] == storedDocument[i].GetString();
            }
            // An unchanged list is neither written nor announced, which spares the lobby a
            // notification each time the same answer arrives.
            if (!same) {
                const std::string text = compactArray(relevant);
                SmartLogger::log("using the server's popular stages - %s", text.c_str());
                KeyValueStore* store = KeyValueStore::getInstance();
                store->setStringForKey(kPopularStagesKey, text);
                // Set only together with a changed list; a reply that repeats the stored list does
                // not touch this flag.
                store->setBoolForKey("all_data_ready", true);
                store->flush();
                // Posted after the store has been written, so an observer that reads the list
                // during the notification finds the new one.
                NotificationCenter::getInstance()->postNotification("POPULAR_STAGES_FROM_SERVER_CHANGED");
            }
        }
    }
    std::vector<std::string> favoriteTab;
    std::vector<std::string> recentTab;
    // A tab that was never stored counts as empty and passes. Damaged text ends the method here,
    // which costs only the event: a new popular list has already been stored and announced above.
    if (!storedTags("StagesOnFavoriteTab", favoriteTab) || !storedTags("StagesOnRecentTab", recentTab)) {
        SmartLogger::log("GameApplication::responseStagesForLobby - stored lobby tabs do not parse");
        return;
    }
    Dictionary* parameters = Dictionary::create();
    // If nothing was relevant for the user, the event carries the server's own list instead: with
    // a and b sent and neither relevant, it reports "a#b#".
    parameters->setObject(String::create(hashList(relevant.empty() ? serverTags : relevant)), "stages_on_popular_tab");
    parameters->setObject(String::create(hashList(favoriteTab)), "stages_on_favorites_tab");
    parameters->setObject(String::create(hashList(recentTab)), "stages_on_recent_tab");
    AnalyticX::reportQXEvent("SERVER_POPULAR_STAGES_RECEIVED", parameters);
}

// ---- bonus locks ----------------------------------------------------------------------------------------

void GameApplication::pollLockedBonuses() {
    post(this, "getbonuseslockedstate.php", Tools::mapToPOST(AppSettings::getDefaultServerParams()),
         "POLL_LOCKED_BONUSES_FROM_SERVER", &GameApplication::responseLockedBonuses);
}

// All or nothing: the list is built in a local variable and handed on only when every bonus has
// passed. One wrong element or member discards the whole reply and leaves the earlier lock state
// as it was.
void GameApplication::responseLockedBonuses(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "GameApplication::responseLockedBonuses")) return;
    std::vector<std::map<std::string, std::string>> bonuses;
    auto list = document.FindMember("bonus_list");
    if (list != document.MemberEnd()) {
        if (!list->value.IsArray()) {
            SmartLogger::log("GameApplication::responseLockedBonuses - Parse Error: bonus_list is not an array");
            return;
        }
        for (const auto& element : list->value.GetArray()) {
            if (!element.IsObject()) {
                SmartLogger::log("GameApplication::responseLockedBonuses - Parse Error: a bonus is not an object");
                return;
            }
            std::map<std::string, std::string> bonus;
            for (auto member = element.MemberBegin(); member != element.MemberEnd(); ++member) {
                // Numbers and booleans are refused as well: a bonus with "id": "5" passes, while
                // one with "id": 5 rejects the complete list.
                if (!member->value.IsString()) {
                    SmartLogger::log("GameApplication::responseLockedBonuses - Parse Error: %s is not a text",
                                     member->name.GetString());
                    return;
                }
                bonus[member->name.GetString()] = member->value.GetString();
            }
            bonuses.push_back(std::move(bonus));
        }
    }
    // Also reached when bonus_list is missing or has no elements. The call is then made with an
    // empty list, unlike the error returns above, which do not call it.
    AppSettings::setLockedBonusesState(bonuses);
}

// ---- fake friends ---------------------------------------------------------------------------------------

void GameApplication::pollFakeFriendsDataFromServer() {
    // No common parameters here; every value is encoded all the same.
    std::string body = Tools::addToPOST(std::string(), "version", AppSettings::getAppVersion());
    // addToPOST returns the extended text, so each result has to be assigned back to body or the
    // field is lost.
    body = Tools::addToPOST(body, "coins", oneDecimal(g_rMyBalance));
    body = Tools::addToPOST(body, "theme", g_sCurrentTheme);
    post(this, "getfakefriendsparams.php", body, "POLL_FAKE_FRIENDS_DATA_FROM_SERVER",
         &GameApplication::responseFakeFriendsData);
}

// Takes the reply value by value: a good one goes straight into its member, while a missing or
// badly typed one leaves that member as it was. The stored record is then written from the
// members, so it is complete even if the reply named only one friend.
void GameApplication::responseFakeFriendsData(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "GameApplication::responseFakeFriendsData")) return;
    // Treats null like a missing member. The returned pointer leads into document and is valid
    // only while document lives unchanged.
    auto present = [&document](const char* key) -> const rapidjson::Value* {
        auto member = document.FindMember(key);
        return member != document.MemberEnd() && !member->value.IsNull() ? &member->value : nullptr;
    };
    auto readFlag = [&present](const char* key, bool& flag) {
        const rapidjson::Value* value = present(key);
        // An absent flag is no error and is passed over silently; only a value of the wrong type
        // is logged.
        if (!value) return;
        if (value->IsBool()) {
            flag = value->GetBool();
        } else {
            SmartLogger::log("GameApplication::responseFakeFriendsData - %s is not a boolean: kept %d", key, flag);
        }
    };
    readFlag("enable_fake_friends", fakeFriendsEnabled);
    readFlag("override_position_from_server", fakeFriendsOverridePosition);
    for (int i = 0; i < 6; ++i) {
        const rapidjson::Value* value = present(kNpcReplyKeys[i]);
        if (!value) continue;
        // Positions start at 1, so 0 or a negative figure is refused. The value is read into a
        // local variable first, which keeps npcPositions[i] intact when the read fails.
        if (int position = 0; ReplyReader::readWhole(*value, 1, INT_MAX, position)) {
            npcPositions[i] = position;
        } else {
            SmartLogger::log("GameApplication::responseFakeFriendsData - %s is not a position: kept %d",
                             kNpcReplyKeys[i], npcPositions[i]);
        }
    }

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (int i = 0; i < 6; ++i) {
        // The stored names count from 1 and the array from 0: npcPositions[0] is written as
        // "npcPosition1" and npcPositions[5] as "npcPosition6".
        const std::string key = "npcPosition" + std::to_string(i + 1);
        writer.Key(key.c_str());
        writer.Int(npcPositions[i]);
    }
    writer.Key("enableFakeFriendsFromServer");
    writer.Bool(fakeFriendsEnabled);
    writer.Key("overridePositionFromServer");
    writer.Bool(fakeFriendsOverridePosition);
    writer.EndObject();
    KeyValueStore* store = KeyValueStore::getInstance();
    // The record is one text under one key, so flags and positions are replaced together and a
    // reader does not meet a mixture of two replies.
    store->setStringForKey(kFakeFriendsKey, buffer.GetString());
    store->flush();
}
