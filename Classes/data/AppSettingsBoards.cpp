// Game boards of the board machines, the gifts friends sent through the social network, the free spins the
// server granted and the player's super-card state.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>

#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/Array.h"
#include "data/DataHooks.h"
#include "data/Dictionary.h"
#include "data/FacebookGift.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SuperCardMachineTable.h"
#include "data/Values.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

// The trailing slash is needed, since boardPath appends the file name directly.
constexpr const char* kBoardsFolder = "jsonGameBoards/";
constexpr const char* kGiftsKey = "facebook_gifts";
constexpr const char* kAdminFreeSpinsKey = "admin_free_spins";
constexpr const char* kSeenCardsKey = "SUPER_CARDS_SEEN_DICTIONARY";
constexpr const char* kCardCopiesKey = "SUPER_CARDS_NUMBER_OF_COPIES_DICTIONARY";
constexpr const char* kAlbumWeightsKey = "superCardsAlbumAppearanceWeight";

// Saving and loading both take the path from here, so they cannot drift apart. Tag "abc" gives
// "jsonGameBoards/abc_gameBoard.json" below the writable folder.
std::string boardPath(const std::string& tag) {
    return FileUtils::getInstance()->getWritablePath() + kBoardsFolder + tag + "_gameBoard.json";
}

// The gift members in the order the server and the game write them; "coins" follows as an integer.
constexpr const char* kGiftTexts[] = {
    "facebook_receiver_id", "facebook_request_id", "facebook_sender_id",   "facebook_gift_id",
    "first_name",           "last_name",           "facebook_picture_url", "collection_item",
};

// One gift object rebuilt in the game's own member order; false when a member is missing or mistyped.
bool giftText(const rapidjson::Value& gift, std::string& out) {
    // The output is assigned only after every member has passed, so an early return leaves it
    // untouched and drops the half-written buffer. Members outside the known list are not carried
    // over.
    if (!gift.IsObject()) return false;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const char* name : kGiftTexts) {
        auto found = gift.FindMember(name);
        if (found == gift.MemberEnd() || !found->value.IsString()) return false;
        writer.Key(name);
        // Passing the length keeps a text whole even if it contains a null character.
        writer.String(found->value.GetString(), found->value.GetStringLength());
    }
    int coins = 0;
    if (!ReplyReader::readWhole(gift, "coins", INT_MIN, INT_MAX, coins)) return false;
    writer.Key("coins");
    writer.Int(coins);
    writer.EndObject();
    out = buffer.GetString();
    return true;
}

// The gifts of a gift reply; nullptr for an empty text or one that does not parse. A malformed gift ends
// the list, or, with skipMalformed, is left out alone (logged either way).
Array* giftsFromText(const std::string& reply, bool skipMalformed) {
    // Null and an empty array mean different things to callers: null says there was no text or it
    // did not parse, while an empty array says the JSON was valid but held no usable gift.
    // removeFacebookGift relies on this to decide whether it may rewrite the store.
    if (reply.empty()) return nullptr;
    rapidjson::Document document;
    if (!ReplyReader::parseStored(reply, document)) {
        SmartLogger::log("AppSettings::convertJsonGiftArrayToGiftArray - Parse Error");
        return nullptr;
    }
    Array* gifts = Array::create();
    if (!document.IsObject()) {
        SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
        return gifts;
    }
    auto list = document.FindMember(kGiftsKey);
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
        return gifts;
    }
    for (const auto& element : list->value.GetArray()) {
        std::string text;
        // The object is built from the rebuilt text, not from the reply itself, so
        // createWithParameters sees only checked members in a fixed order.
        FacebookGift* gift = giftText(element, text) ? FacebookGift::createWithParameters(text) : nullptr;
        if (!gift) {
            SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
            // With gifts A, broken, C, skipping yields A and C; without it the list ends after A.
            if (skipMalformed) continue;
            return gifts;
        }
        gifts->addObject(gift);
    }
    return gifts;
}

// Album weights are drawn from by their sum: every weight a number of at least 0 and a sum above 0.
bool areUsableWeights(Dictionary* weights) {
    // Weights 0, 3 and 7 pass with a sum of 10. Weights 0 and 0 fail, and so does an empty
    // dictionary, whose sum stays 0.
    double sum = 0.0;
    for (const DictElement& element : *weights) {
        double weight = 0.0;
        Ref* value = element.getObject();
        // Only Number and Integer objects go on to readNumber; one weight of another type, or a
        // null one, rejects the whole dictionary.
        if (!dynamic_cast<Number*>(value) && !dynamic_cast<Integer*>(value)) return false;
        if (!ParseUtils::readNumber(value, 0.0, ReplyReader::kMaxCount, weight)) return false;
        sum += weight;
    }
    return sum > 0.0;
}

// A copy of the dictionary stored under the key (a new one when there is none), for a changed entry.
Dictionary* editableDictionary(const char* key) {
    // Changes to the result reach the store only when the caller hands it back to
    // setDictionaryForKey.
    Dictionary* stored = AppSettings::getDictionaryForKey(key);
    return stored ? stored : Dictionary::create();
}

}  // namespace

// ---- game boards ------------------------------------------------------------------------------------------

void AppSettings::setGameBoardForStage(const std::string& tag, int pawnPosition, const std::vector<int>& tiles) {
    // An existing folder is fine; a folder that cannot be made leaves the stored copy of the board.
    FileUtils::getInstance()->createDirectory(FileUtils::getInstance()->getWritablePath() + kBoardsFolder, 0700);
    // The two member names must match those that convertGameBoardStageJsonFileToDictionary looks
    // up, or a saved board loads without its content.
    createJsonFileWithParams(boardPath(tag), {convertIntValueToJsonValueString(pawnPosition, "pawnPosition"),
                                              convertIntVectorToArrayJsonString(tiles, "tilesArray")});
}

// Null means there is no board to use: no file, a file that could not be read, or text that does
// not parse. A board that parses but has wrong content still comes back, with entries missing.
Dictionary* AppSettings::getGameBoardForStage(const std::string& tag) {
    const std::string path = boardPath(tag);
    if (!FileUtils::getInstance()->isFileExist(path)) return nullptr;
    const std::string text = readJsonFile(path);
    // readJsonFile answers "{}" for a file it cannot use: no board rather than a board without tiles.
    if (text == "{}") {
        SmartLogger::log("AppSettings::getGameBoardForStage - the board of %s cannot be read", tag.c_str());
        return nullptr;
    }
    return convertGameBoardStageJsonFileToDictionary(text);
}

// Only a parse error gives null. Otherwise the dictionary holds whatever was valid up to the first
// problem, so callers must check for each key: a bad pawnPosition leaves it empty, and bad tiles
// leave it with pawnPosition alone.
Dictionary* AppSettings::convertGameBoardStageJsonFileToDictionary(const std::string& text) {
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document)) {
        SmartLogger::log("AppSettings::convertGameBoardStageJsonFileToDictionary - Parse Error");
        return nullptr;
    }
    Dictionary* board = Dictionary::create();
    if (!document.IsObject()) {
        SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
        return board;
    }
    int pawn = 0;
    if (!ReplyReader::readWhole(document, "pawnPosition", INT_MIN, INT_MAX, pawn)) {
        SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
        return board;
    }
    board->setObject(Integer::create(pawn), "pawnPosition");
    auto tiles = document.FindMember("tilesArray");
    if (tiles == document.MemberEnd() || !tiles->value.IsArray()) {
        SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
        return board;
    }
    Array* array = Array::createWithCapacity(tiles->value.Size());
    for (const auto& tile : tiles->value.GetArray()) {
        int kind = 0;
        if (!ReplyReader::readWhole(tile, INT_MIN, INT_MAX, kind)) {
            SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
            // The array is attached only after the loop, so one bad tile drops them all: tiles 1,
            // 2, "x" give a board without tilesArray rather than a short one.
            return board;
        }
        array->addObject(Integer::create(kind));
    }
    board->setObject(array, "tilesArray");
    return board;
}

// ---- social-network gifts -----------------------------------------------------------------------------------

void AppSettings::addToFacebookGifts(const std::string& reply) {
    // The reply is stored as it came, without parsing; malformed gifts show up only when the list
    // is read.
    writeText(kGiftsKey, reply);
}

// The result is never null: missing or unparsable text becomes an empty array. Reading is strict,
// so gifts behind a malformed one are not returned.
Array* AppSettings::getFacebookGifts() {
    const std::string text = store()->getStringForKey(kGiftsKey, "");
    Array* gifts = convertJsonGiftArrayToGiftArray(text);
    if (!gifts) gifts = Array::create();
    // The count only: the gifts carry friends' names and ids.
    SmartLogger::log("AppSettings GET = %zu gifts", static_cast<size_t>(gifts->count()));
    return gifts;
}

Array* AppSettings::convertJsonGiftArrayToGiftArray(const std::string& reply) {
    return giftsFromText(reply, false);
}

// Writes the same shape that giftsFromText reads, so the result can go straight back into the
// store. A null array gives an object with an empty gift list, and elements that are not gifts are
// left out.
std::string AppSettings::convertGiftArrayTojsonGiftArray(Array* gifts) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(kGiftsKey);
    writer.StartArray();
    if (gifts) {
        for (Ref* element : *gifts) {
            auto* gift = dynamic_cast<FacebookGift*>(element);
            if (!gift) continue;
            const std::string text = gift->convertToJson();
            // RawValue copies the text without checking it, so convertToJson must return one
            // complete JSON object; anything else would break the whole document.
            writer.RawValue(text.c_str(), text.size(), rapidjson::kObjectType);
        }
    }
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

// Removal rebuilds the list from the stored text, drops one gift and writes the rest back. The
// objects are new ones, so the gift is matched by request id and not by pointer.
void AppSettings::removeFacebookGift(FacebookGift* gift) {
    if (!gift) return;
    const std::string text = store()->getStringForKey(kGiftsKey, "");
    // Every readable gift is kept: a malformed one in the middle must not take the gifts after it along.
    Array* gifts = text.empty() ? Array::create() : giftsFromText(text, true);
    if (!gifts) {
        // Rewriting would throw away every gift still in the text; the next gift reply replaces it.
        SmartLogger::log("AppSettings::removeFacebookGift - stored gifts unreadable, left as they are");
        return;
    }
    for (Ref* element : *gifts) {
        auto* stored = dynamic_cast<FacebookGift*>(element);
        if (stored && stored->getRequestId() == gift->getRequestId()) {
            gifts->removeObject(stored);
            // Leaving the loop at once matters, since the array being walked has just changed. It
            // also means that only the first gift with this request id goes.
            break;
        }
    }
    // The list is written even if no gift matched, and malformed gifts skipped while reading
    // disappear from the store at this point.
    writeText(kGiftsKey, convertGiftArrayTojsonGiftArray(gifts));
}

// ---- server-granted free spins ------------------------------------------------------------------------

AdminFreeSpins* AppSettings::getAdminFreeSpins() {
    const std::string text = store()->getStringForKey(kAdminFreeSpinsKey, "");
    // Empty text is the mark for no record: removeAdminFreeSpins writes it instead of deleting the
    // key.
    if (text.empty()) return nullptr;
    Dictionary* dictionary = JsonConverter::parseDictionary(text);
    if (!dictionary) {
        SmartLogger::log("AppSettings::getAdminFreeSpins - Parse Error");
        return nullptr;
    }
    return AdminFreeSpins::create(dictionary);
}

void AppSettings::setAdminFreeSpins(AdminFreeSpins* record) {
    // A null record is ignored and does not clear the stored one; use removeAdminFreeSpins for
    // that.
    if (!record) return;
    store()->setStringForKey(kAdminFreeSpinsKey, JsonConverter::toJson(record->convertToDictonary(), false));
    store()->flush();
}

void AppSettings::removeAdminFreeSpins() {
    writeText(kAdminFreeSpinsKey, "");
}

bool AppSettings::hasFreeSpinsForThemeTag(const std::string& tag) {
    // The record is parsed from the store on every call, so the answer follows the latest saved
    // state. A record that covers the machine but has 0 spins left counts as none.
    AdminFreeSpins* record = getAdminFreeSpins();
    return record && record->hasFreeSpinsForThemeTag(tag) && record->getFreeSpins() > 0;
}

// ---- super cards ------------------------------------------------------------------------------------------

Dictionary* AppSettings::getSuperCardsAlbumAppearanceWeight() {
    SmartLogger::log("AppSettings::getSuperCardsAlbumAppearanceWeight");
    Dictionary* defaults = DataHooks::get().defaultAlbumWeights();
    if (!store()->keyExists(kAlbumWeightsKey)) return defaults;
    Dictionary* stored = getDictionaryForKey(kAlbumWeightsKey);
    // Stored weights are used only if they have as many entries as the defaults and pass the
    // weight check. With 5 defaults, a stored set of 4 is ignored. Only the counts are compared,
    // not the card keys.
    if (stored && defaults && stored->count() == defaults->count() && areUsableWeights(stored)) return stored;
    return defaults;
}

void AppSettings::setSuperCardsAlbumAppearanceWeight(Dictionary* weights) {
    // Null skips this check on purpose of the condition and reaches setDictionaryForKey, which
    // logs it and leaves the stored weights alone.
    if (weights && !areUsableWeights(weights)) {
        SmartLogger::log(
            "AppSettings::setSuperCardsAlbumAppearanceWeight - refused weights (a weight is not a "
            "number, is negative or they add up to 0), the previous weights stay");
        return;
    }
    setDictionaryForKey(kAlbumWeightsKey, weights);
}

// Callers need no null check; the new dictionary made for a missing entry is not stored.
Dictionary* AppSettings::getIsSeenSuperCardsDictionary() {
    Dictionary* seen = getDictionaryForKey(kSeenCardsKey);
    return seen ? seen : Dictionary::create();
}

// The flags of all cards share one stored dictionary, so a change reads it whole, sets one entry
// and writes it whole again. Skipping the last step would lose the change.
void AppSettings::setIsSeenSuperCard(const std::string& card, bool seen) {
    Dictionary* flags = editableDictionary(kSeenCardsKey);
    flags->setObject(Bool::create(seen), card);
    setDictionaryForKey(kSeenCardsKey, flags);
}

int AppSettings::getNumberOfCopiesForSuperCard(const std::string& card) {
    Dictionary* copies = getDictionaryForKey(kCardCopiesKey);
    if (!copies) return 0;
    Ref* value = copies->objectForKey(card);
    int count = 0;
    // A card without an entry gives a null value, which fails both casts and so counts as 0
    // copies, like a value of the wrong type.
    if (!dynamic_cast<Number*>(value) && !dynamic_cast<Integer*>(value)) return 0;
    return ParseUtils::readCount(value, count) ? count : 0;
}

// Sets the number rather than adding to it; a caller that grants a copy must read the current
// count first.
void AppSettings::setNumberOfCopiesForSuperCard(const std::string& card, int copies) {
    Dictionary* counts = editableDictionary(kCardCopiesKey);
    counts->setObject(Integer::create(copies), card);
    setDictionaryForKey(kCardCopiesKey, counts);
}

bool AppSettings::isStageSupportedInSuperCards(const std::string& tag) {
    return SuperCardMachineTable::machines().count(tag) != 0;
}
