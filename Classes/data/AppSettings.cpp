/*
 * Keeps the wallet, level and settings in the key-value store, and turns the player's state and
 * engine values into text for requests. The wallet setters first repair a bad global, then hand
 * the caller's amount to a store function that holds it at zero or above and flushes. Form bodies
 * are flat, while the JSON writers call one another through jsonValue, so containers may be
 * nested. The asset checks look up a required version in tables filled at the first question, and
 * look for a file on disk unless that version is "0".
 */
#include "data/AppSettings.h"

#include <curl/curl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "data/AdminFreeSpins.h"
#include "data/AppServices.h"
#include "data/AppSettingsStore.h"
#include "data/Array.h"
#include "data/AssetNames.h"
#include "data/AssetVersionTable.h"
#include "data/DataTools.h"
#include "data/DateTools.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/PlatformTools.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

using namespace qx;

// The server addresses are a build setting (-DQX_PRODUCTION_API_URL=..., -DQX_QA_API_URL=...). The defaults
// point at closed ports of this machine: a build without the setting reaches no server and asks no name
// server, and its requests fail at once like those of an offline device.
#ifndef QX_PRODUCTION_API_URL
#define QX_PRODUCTION_API_URL "https://127.0.0.1:1/mobile/"
#endif
#ifndef QX_QA_API_URL
#define QX_QA_API_URL "http://127.0.0.1:2/mobile/"
#endif

int g_nLevel = 1;
double g_rSumTotalBet = 0.0;
double g_rJackpot = 0.0;
int g_nSuperSpinCount = 0;

std::string g_baseApiUrl = QX_PRODUCTION_API_URL;
bool g_fAreAdsDisabled = false;

// Empty until the first version question, when fillFrom loads them from AssetVersionTable.
std::map<std::string, std::string> AppSettings::requiredThemeVersions;
std::map<std::string, std::string> AppSettings::requiredFeatureVersions;
// Filled during static initialisation, whose order between source files is not fixed, so
// initFolderMap must not rely on globals defined in other files.
std::map<std::string, std::string> AppSettings::folderMap = AppSettings::initFolderMap();

using namespace appsettings_store;

namespace {

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format text.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes, one to measure and one to write, so the result has no length limit. A
// formatting error or an empty result gives "".
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // A va_list can be walked only once; the measuring pass uses up the copy and leaves args for
    // the writing pass.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        // vsnprintf also writes a closing zero byte, so the buffer is one longer for the call and
        // is cut back afterwards: "42" measures 2, is written into 3 bytes and ends at 2.
        out.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(&out[0], out.size(), fmt, args);
        out.resize(static_cast<size_t>(size));
    }
    va_end(args);
    return out;
}

// A table that already has entries is left alone, which makes the call cheap to repeat before each
// lookup. If the list names a key twice, emplace keeps the first entry.
void fillFrom(std::map<std::string, std::string>& table, const std::vector<std::pair<const char*, const char*>>& list) {
    if (!table.empty()) return;
    for (const auto& entry : list) table.emplace(entry.first, entry.second);
}

// A missing key gives "", so callers cannot tell it from an entry whose value is empty.
std::string lookup(const std::map<std::string, std::string>& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

// Percent-encoding of form data, as DataTools::mapToPOST does it: unreserved characters stay, every other byte
// becomes %XX, so no text can add a field or change a separator.
std::string formEncode(const std::string& text) {
    if (text.empty()) return text;
    // The length is passed, so a zero byte inside the text is encoded rather than taken as its
    // end. curl owns the allocation, hence the copy into result before curl_free.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) {
        SmartLogger::log("AppSettings - cannot encode a form field");
        return std::string();
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// Key and value are encoded apart, so the "=" between them is the only bare one: key "a b" with
// value "1&2" gives a%20b=1%262. With an empty key the encoded value stands alone.
std::string formField(const std::string& key, const std::string& value) {
    return key.empty() ? formEncode(value) : formEncode(key) + "=" + formEncode(value);
}

void appendField(std::string& body, const std::string& field) {
    if (!body.empty()) body += "&";
    body += field;
}

// A JSON string literal. The game's own texts need no escaping, but names and values from the server
// or the player must not be able to end the string early.
std::string jsonQuoted(const std::string& text) {
    // The writer adds the quotes and the escapes. It gets the length too, so a zero byte in the
    // text comes out as an escape and cannot cut the result short.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// A null name yields the bare value, which is what array elements and an unnamed outermost value
// need.
std::string jsonMember(qx::String* name, const std::string& value) {
    return name ? jsonQuoted(name->getString()) + ":" + value : value;
}

// The text of one value for the JSON writers; false for a kind they leave out.
bool jsonValue(Ref* value, qx::String* name, std::string& out) {
    // The first cast that fits decides, so a class derived from another one listed here has to be
    // tested before its base. A null value fails every cast and is left out like an unknown kind.
    if (auto* array = dynamic_cast<Array*>(value)) {
        out = AppSettings::arrayToJSON(array, name);
    } else if (auto* dictionary = dynamic_cast<Dictionary*>(value)) {
        out = AppSettings::dictionaryToJSON(dictionary, name);
    } else if (auto* text = dynamic_cast<qx::String*>(value)) {
        out = AppSettings::stringToJSON(text, name);
    } else if (auto* integer = dynamic_cast<Integer*>(value)) {
        out = AppSettings::integerToJSON(integer, name);
    } else if (auto* flag = dynamic_cast<Bool*>(value)) {
        out = AppSettings::boolToJSON(flag, name);
    } else if (auto* real = dynamic_cast<Double*>(value)) {
        out = AppSettings::doubleToJSON(real, name);
    } else if (auto* number = dynamic_cast<Number*>(value)) {
        out = AppSettings::numberToJSON(number, name);
    } else {
        return false;
    }
    return true;
}

// The dictionary's members in its listing order; integer keys are written as their decimal digits.
std::string jsonMembers(Dictionary* dictionary) {
    std::string body;
    // Tracks whether a member was written, not whether one was visited: if the first element is of
    // a kind jsonValue leaves out, the second must still go without a leading comma.
    bool first = true;
    for (const DictElement& element : *dictionary) {
        const std::string key = dictionary->getKeyType() == Dictionary::KeyType::Int
                                    ? std::to_string(element.getIntKey())
                                    : element.getStrKey();
        qx::String* name = qx::String::create(key);
        std::string member;
        if (!jsonValue(element.getObject(), name, member)) continue;
        if (!first) body += ",";
        body += member;
        first = false;
    }
    return body;
}

}  // namespace

// ---- wallet ---------------------------------------------------------------------------------------

bool AppSettings::setBalance(double balance) {
    // Repairs the global g_rMyBalance, not the argument; storeBalance deals with a bad argument by
    // itself.
    validateMyBalanceGlobal();
    return storeBalance(balance);
}

bool AppSettings::storeBalance(double balance) {
    // NaN compares false both ways; it must not reach the store as a balance.
    const double value = std::isnan(balance) || balance < 0.0 ? 0.0 : balance;
    store()->setDoubleForKey("balance", value);
    const bool saved = store()->flush();
    // Gets the corrected value rather than the argument, and runs even when the flush failed,
    // since the new balance has already been handed to the store.
    checkMachinesLockedState(value);
    return saved;
}

// Writes the wallet and the caller's records in one atomic step, so a balance is not stored
// without the records that belong to it. Negative amounts are stored as 0, as in the single store
// functions.
bool AppSettings::storeWalletWithRecords(
    double balance, int64_t gems, int64_t blackDiamonds,
    const std::vector<std::pair<std::string, std::variant<std::string, bool, int32_t, double>>>& records) {
    const double coins = std::isnan(balance) || balance < 0.0 ? 0.0 : balance;
    // The types must match what the getters read: gems as decimal text for getGems, black diamonds
    // as a 64-bit number for getBlackDiamonds. A gems amount of -5 is written as "0".
    std::vector<std::pair<std::string, qx::KeyValueStore::Value>> values = {
        {"balance", coins},
        {"gems", format("%" PRId64, gems < 0 ? 0 : gems)},
        {"black_diamonds", blackDiamonds < 0 ? int64_t{0} : blackDiamonds},
    };
    for (const auto& [key, value] : records) {
        // visit unpacks whichever type the record holds and stores it as that type. The key is
        // captured under its own name because a C++17 lambda cannot capture a structured binding
        // directly.
        std::visit([&values, &key = key](const auto& stored) { values.emplace_back(key, stored); }, value);
    }
    // On failure the lock state of the machines is left as it was, so it does not run ahead of a
    // balance that was not stored.
    if (!store()->setValuesAtomically(values)) return false;
    checkMachinesLockedState(coins);
    return true;
}

double AppSettings::getBalance() {
    // Finite; the wallet's own step holds it to [0, its top], with the line of that change.
    const double balance = readCheckedDouble("balance", -DBL_MAX, DBL_MAX, 0.0);
    SmartLogger::log("===== Retrieved Balance: %.2f", balance);
    return balance;
}

bool AppSettings::setGems(int64_t gems) {
    validateMyGemsGlobal();
    return storeGems(gems);
}

bool AppSettings::storeGems(int64_t gems) {
    const int64_t value = gems < 0 ? 0 : gems;
    store()->setStringForKey("gems", format("%" PRId64, value));
    return store()->flush();
}

int64_t AppSettings::getGems() {
    // Kept as a text: only a text that is a whole number of 64 bits is one ("1e+308" is none); the wallet's own
    // step holds it to [0, its top].
    const std::string text = store()->getStringForKey("gems", "0");
    int64_t gems = 0;
    if (OutsideNumber::wholeOfText(text, gems)) return gems;
    // Only the returned amount becomes 0; the refused text stays in the store until the next write
    // of the gems.
    SmartLogger::log("AppSettings - refused stored gems %s, 0 used", text.c_str());
    return 0;
}

bool AppSettings::setBlackDiamonds(int64_t count) {
    validateBlackDiamondsGlobal();
    return storeBlackDiamonds(count);
}

bool AppSettings::storeBlackDiamonds(int64_t count) {
    store()->setLongForKey("black_diamonds", count < 0 ? 0 : count);
    return store()->flush();
}

int64_t AppSettings::getBlackDiamonds() {
    return store()->getLongForKey("black_diamonds", 0);
}

bool AppSettings::setLevel(int level) {
    store()->setIntegerForKey("level", level);
    return store()->flush();
}

int AppSettings::getLevel() {
    return readCheckedInt("level", 0, INT_MAX, 1);
}

void AppSettings::validateMyBalanceGlobal() {
    // NaN needs its own test because NaN < 0.0 is false. The other two wallet amounts are compared
    // with 0 only.
    if (g_rMyBalance < 0.0 || std::isnan(g_rMyBalance)) Wallet::putBalance(0.0, "AppSettings::validateMyBalanceGlobal");
}

void AppSettings::validateMyGemsGlobal() {
    if (g_rMyGems < 0) Wallet::putGems(0, "AppSettings::validateMyGemsGlobal");
}

void AppSettings::validateBlackDiamondsGlobal() {
    if (g_rMyBlackDiamonds < 0) Wallet::putBlackDiamonds(0, "AppSettings::validateBlackDiamondsGlobal");
}

bool AppSettings::keyExists(const std::string& key) {
    return store()->keyExists(key);
}

void AppSettings::lock() {}

void AppSettings::unlock() {}

// ---- server parameters and base address -------------------------------------------------------------

std::map<std::string, std::string> AppSettings::getDefaultServerParams() {
    // Reads the globals and the session at the moment of the call, so the map is a snapshot and
    // has to be built anew for each request. The balance goes out with one decimal: 1234.56
    // becomes "1234.6".
    const AppServices& app = AppServices::get();
    std::map<std::string, std::string> params;
    params["platform"] = PlatformTools::getPlatform();
    params["osversion"] = DeviceBridge::getOsVersion();
    params["app_version"] = DeviceBridge::getVersionApp();
    params["device_id"] = DeviceBridge::getIMEI();
    params["device_time"] = DateTools::getDateWithTime();
    params["fbid"] = getFBId();
    params["level"] = format("%d", g_nLevel);
    params["balance"] = format("%.1f", g_rMyBalance);
    params["gems"] = format("%" PRId64, g_rMyGems);
    params["black_diamonds"] = format("%" PRId64, g_rMyBlackDiamonds);
    params["session_id"] = app.getSessionId();
    params["advertising_id"] = AppServices::advertiserId();
    params["spin_id"] = app.getSpinId();
    return params;
}

// This set has to name exactly the keys that getDefaultServerParams fills. A key added there but
// not here could be overwritten through addRequestFields.
bool AppSettings::isDefaultServerParam(const std::string& key) {
    static const std::set<std::string> common = {
        "advertising_id", "app_version", "balance",   "black_diamonds", "device_id",  "device_time", "fbid",
        "gems",           "level",       "osversion", "platform",       "session_id", "spin_id"};
    return common.count(key) != 0;
}

// Common fields win over the caller's: fields {"level": "9", "theme": "x"} add only "theme", and
// the attempt on "level" is logged. Any other key already in params is overwritten.
void AppSettings::addRequestFields(std::map<std::string, std::string>& params,
                                   const std::map<std::string, std::string>& fields) {
    for (const auto& field : fields) {
        if (isDefaultServerParam(field.first)) {
            SmartLogger::log("AppSettings::addRequestFields - the common field %s keeps its value",
                             field.first.c_str());
            continue;
        }
        params[field.first] = field.second;
    }
}

std::map<std::string, std::string> AppSettings::getDefaultServerParamsWith(
    const std::map<std::string, std::string>& fields) {
    std::map<std::string, std::string> params = getDefaultServerParams();
    addRequestFields(params, fields);
    return params;
}

// A missing id and a stored empty one both become "0", so the fbid request field is not sent
// empty.
std::string AppSettings::getFBId() {
    const std::string id = store()->getStringForKey("fbid", "");
    return id.empty() ? std::string("0") : id;
}

bool AppSettings::isI9100Model() {
    return DeviceBridge::isFirstModelAnswer("GT-I9100");
}

std::string AppSettings::getBaseApiUrlAsString(BASE_API_URL_TYPE type) {
    return type == BASE_API_URL_QA ? std::string(QX_QA_API_URL) : std::string(QX_PRODUCTION_API_URL);
}

// Only an exact match with the QA address of this build counts as QA. Everything else, including
// "", is taken as production.
BASE_API_URL_TYPE AppSettings::getBaseApiUrlAsEnum(const std::string& url) {
    return url == QX_QA_API_URL ? BASE_API_URL_QA : BASE_API_URL_PRODUCTION;
}

// With nothing stored the answer is production. The store holds the address text and not the type,
// so a QA address saved under a different build setting also reads as production.
BASE_API_URL_TYPE AppSettings::getCurrentBaseApiUrl() {
    return getBaseApiUrlAsEnum(store()->getStringForKey("lastBaseApiUrlGlobalValue", ""));
}

// Changes the address in memory and in the store together, so that g_baseApiUrl and
// getCurrentBaseApiUrl agree from here on.
void AppSettings::setCurrentBaseApiUrl(BASE_API_URL_TYPE type) {
    g_baseApiUrl = getBaseApiUrlAsString(type);
    store()->setStringForKey("lastBaseApiUrlGlobalValue", g_baseApiUrl);
    store()->flush();
}

// ---- form bodies of engine dictionaries ------------------------------------------------------------------

std::string AppSettings::dictionaryToURLPost(Dictionary* dictionary) {
    std::string body;
    // A null dictionary and an empty one both give an empty body.
    if (!dictionary || dictionary->count() == 0) return body;
    for (const DictElement& element : *dictionary) {
        const std::string keyText = dictionary->getKeyType() == Dictionary::KeyType::Int
                                        ? std::to_string(element.getIntKey())
                                        : element.getStrKey();
        qx::String* key = qx::String::create(keyText);
        Ref* value = element.getObject();
        // Values that are neither String, Integer nor Double add no field at all, not even the
        // key; nested containers are therefore not sent by this form.
        if (auto* text = dynamic_cast<qx::String*>(value)) {
            appendField(body, stringToPostURL(text, key));
        } else if (auto* integer = dynamic_cast<Integer*>(value)) {
            appendField(body, integerToPostURL(integer, key));
        } else if (auto* real = dynamic_cast<Double*>(value)) {
            appendField(body, doubleToPostURL(real, key));
        }
    }
    return body;
}

// A null value still sends its key, as "key=". A null key sends the value alone, since formField
// drops the "=" when the key is empty.
std::string AppSettings::stringToPostURL(qx::String* value, qx::String* key) {
    return formField(key ? key->getString() : std::string(), value ? value->getString() : std::string());
}

std::string AppSettings::integerToPostURL(Integer* value, qx::String* key) {
    return formField(key ? key->getString() : std::string(), value ? format("%d", value->getValue()) : std::string());
}

// %g keeps six significant digits and turns to an exponent for large values: 1234567.0 is
// formatted as 1.23457e+06, and the plus sign is then encoded, giving 1.23457e%2B06.
std::string AppSettings::doubleToPostURL(Double* value, qx::String* key) {
    return formField(key ? key->getString() : std::string(), value ? format("%g", value->getValue()) : std::string());
}

// Differs from dictionaryToJSON in how it names the result: the name goes in front unquoted with
// "=", so "ev" with a = 1 gives ev={"a":1}. A null dictionary gives empty braces, and an exception
// is logged and gives "", so callers need no handler of their own.
std::string AppSettings::dictionaryToJSONQXEvent(Dictionary* dictionary, qx::String* name) {
    try {
        // A copy, so that the caller may change its dictionary while the text is sent.
        Dictionary* copy = dictionary ? dictionary->copy() : Dictionary::create();  // autoreleased
        if (!copy) return std::string();
        std::string text = name ? name->getString() + "={" : std::string("{");
        text += jsonMembers(copy);
        text += "}";
        return text;
    } catch (const std::exception& error) {
        SmartLogger::log("AppSettings::dictionaryToJSONQXEvent - %s", error.what());
    } catch (...) {
        SmartLogger::log("AppSettings::dictionaryToJSONQXEvent - cannot write the parameters");
    }
    return std::string();
}

// ---- JSON text of engine values ----------------------------------------------------------------------

std::string AppSettings::dictionaryToJSON(Dictionary* dictionary, qx::String* name) {
    // Nested containers come back here through jsonValue. The recursion ends only at values that
    // hold no others, so a dictionary must not contain itself, directly or through an array.
    return jsonMember(name, "{" + (dictionary ? jsonMembers(dictionary) : std::string()) + "}");
}

// Elements are written without names. One of a kind jsonValue leaves out takes no place, so those
// after it move up: 1, null, 2 becomes [1,2]. A null array gives [].
std::string AppSettings::arrayToJSON(Array* array, qx::String* name) {
    std::string body;
    bool first = true;
    if (array) {
        for (Ref* element : *array) {
            std::string text;
            if (!jsonValue(element, nullptr, text)) continue;
            if (!first) body += ",";
            body += text;
            first = false;
        }
    }
    return jsonMember(name, "[" + body + "]");
}

// A null value is written as an empty string literal, not as JSON null; the number writers
// likewise use 0 and the flag writer false.
std::string AppSettings::stringToJSON(qx::String* value, qx::String* name) {
    return jsonMember(name, jsonQuoted(value ? value->getString() : std::string()));
}

std::string AppSettings::integerToJSON(Integer* value, qx::String* name) {
    return jsonMember(name, format("%d", value ? value->getValue() : 0));
}

std::string AppSettings::boolToJSON(Bool* value, qx::String* name) {
    return jsonMember(name, value && value->getValue() ? "true" : "false");
}

// Written with one decimal: 2 becomes 2.0 and 0.26 becomes 0.3. Finer steps are lost in this form.
std::string AppSettings::doubleToJSON(Double* value, qx::String* name) {
    const double real = value ? value->getValue() : 0.0;
    // JSON has no NaN or infinity; such a value goes out as 0.
    return jsonMember(name, format("%.1f", std::isfinite(real) ? real : 0.0));
}

// Goes out as a 64-bit whole number, so the text never has a fractional part.
std::string AppSettings::numberToJSON(Number* value, qx::String* name) {
    return jsonMember(name, format("%" PRId64, value ? value->getLongValue() : int64_t{0}));
}

// ---- ads --------------------------------------------------------------------------------------------------

void AppSettings::setAdsDisabledStatus(bool disabled) {
    g_fAreAdsDisabled = disabled;
    store()->setBoolForKey("areAdsDisabledGlobalValue", disabled);
    store()->flush();
}

bool AppSettings::getAdsDisabledStatus() {
    return false;
}

// ---- lobby order ----------------------------------------------------------------------------------------

bool AppSettings::getSeenFirstExperienceOnStageSelectLobby() {
    return store()->getBoolForKey("seen_first_experience_on_stage_select_lobby", false);
}

void AppSettings::setSeenFirstExperienceOnStageSelectLobby(bool seen) {
    store()->setBoolForKey("seen_first_experience_on_stage_select_lobby", seen);
    store()->flush();
}

void AppSettings::setLastVIPPageVisited(int page) {
    store()->setIntegerForKey("LastVIPPageVisited", page);
    store()->flush();
}

// ---- asset versions ---------------------------------------------------------------------------------

std::string AppSettings::getRequiredVersionOfThemeAssets(const std::string& tag) {
    // A tag missing from the table gives "". That is not "0", so the availability checks go on to
    // look for its file.
    fillFrom(requiredThemeVersions, AssetVersionTable::themeVersions());
    return lookup(requiredThemeVersions, tag);
}

std::string AppSettings::getRequiredVersionOfFeatureAssets(const std::string& feature) {
    fillFrom(requiredFeatureVersions, AssetVersionTable::featureVersions());
    return lookup(requiredFeatureVersions, feature);
}

// Any other kind gives "", which leaves getPackageAssetsAvailable with the file check alone.
std::string AppSettings::getRequiredVersionOfPackageAssets(const std::string& kind, const std::string& name) {
    if (kind == "theme") return getRequiredVersionOfThemeAssets(name);
    if (kind == "feature") return getRequiredVersionOfFeatureAssets(name);
    return std::string();
}

// The path comes from the caller and is used only when the required version is not "0". The check
// is for the file's presence; it does not compare the version of what is on disk.
bool AppSettings::getPackageAssetsAvailable(const std::string& kind, const std::string& name, const std::string& path) {
    if (getRequiredVersionOfPackageAssets(kind, name) == "0") return true;
    return FileUtils::getInstance()->isFileExist(path);
}

// A required version of "0" counts as available without a look at the disk.
bool AppSettings::getStageAssetsAvailable(const std::string& tag) {
    if (getRequiredVersionOfThemeAssets(tag) == "0") return true;
    return FileUtils::getInstance()->isFileExist(AssetNames::getAssetsPathByStage(tag));
}

bool AppSettings::getFeatureAssetsAvailable(const std::string& feature) {
    // The file is looked up only if the version is not "0", since || stops at the first true
    // answer.
    const bool available = getRequiredVersionOfFeatureAssets(feature) == "0" ||
                           FileUtils::getInstance()->isFileExist(AssetNames::getAssetsPathByFeature(feature));
    SmartLogger::log(available ? "AppSettings::getFeatureAssetsAvailable TRUE"
                               : "AppSettings::getFeatureAssetsAvailable FALSE");
    return available;
}

// Banners have no entry in the version tables, so the presence of the file is the whole test.
bool AppSettings::getBannerAssetsAvailable(const std::string& banner) {
    return FileUtils::getInstance()->isFileExist(AssetNames::getAssetsPathByBanner(banner));
}

// Gives "" for a tag that initFolderMap does not list, so callers must be ready for an empty
// folder name.
std::string AppSettings::getStageDir(const std::string& tag) {
    return lookup(folderMap, tag);
}

std::map<std::string, std::string> AppSettings::initFolderMap() {
    // Tags are matched exactly, spelling and case included, so a key changed here must change
    // wherever that tag is used, or getStageDir answers "" for it.
    return {{"casino", "Casino"}, {"egytian", "Egytian"}, {"jungle", "Jungle"},
            {"custom", "Custom"}, {"rich", "Rich"},       {"castle", "Castle"}};
}
