// The first-run values of a new installation, the one-time grants, and the defaults backup: a small
// property list beside the store holding the six values without which the player's state is lost, from
// which a store that lost its balance or level, or had its damaged file rebuilt, is restored.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/BackupManager.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/EventReports.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/PlatformTools.h"
#include "data/Plist.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

constexpr const char* kDefaultsBackupFileName = "defaultsBackup.json";
constexpr const char* kDefine = "AppSettings::defineUserDefaults";
constexpr const char* kVerify = "AppSettings::verifyUserDefaultsCorrectness";
constexpr const char* kRestoreLost = "AppSettings::restoreLostDefaults";

constexpr const char* kSuperCardsCollection = "SUPER_CARDS_COLLECTION";
constexpr const char* kFirstSuperCard = "supercards_1_sport_common";

// The values a new installation starts with, written in this order at the first run.
struct FirstRunValue {
    enum class Type { Bool, Int, Float, Double, Text };
    const char* key;
    Type type;
    double number;
    const char* text;
};

const std::vector<FirstRunValue>& firstRunValues() {
    using T = FirstRunValue::Type;
    static const std::vector<FirstRunValue> values = {
        {"notFirstTime", T::Bool, 1, nullptr},
        {"isFirstTime", T::Bool, 0, nullptr},
        {"gems", T::Text, 0, "0"},
        {"balance", T::Double, 10000.0, nullptr},
        {"Jackpot", T::Float, 0.0, nullptr},
        // Written for older readers only: the jackpot's start and step are constants of the jackpot code.
        {"JackpotInit", T::Float, 500000.0, nullptr},
        {"JackpotInterval", T::Float, 0.1, nullptr},
        {"level", T::Int, 1, nullptr},
        {"sumofTotalBet", T::Double, 0.0, nullptr},
        {"appLoad", T::Bool, 0, nullptr},
        {"levelPer", T::Float, 0.0, nullptr},
        {"year", T::Int, 1987, nullptr},
        {"month", T::Int, 5, nullptr},
        {"day", T::Int, 6, nullptr},
        {"fbName", T::Text, 0, ""},
    };
    return values;
}

void writeFirstRunValue(KeyValueStore* kv, const FirstRunValue& value) {
    switch (value.type) {
        case FirstRunValue::Type::Bool:
            kv->setBoolForKey(value.key, value.number != 0);
            break;
        case FirstRunValue::Type::Int:
            kv->setIntegerForKey(value.key, static_cast<int>(value.number));
            break;
        case FirstRunValue::Type::Float:
            kv->setFloatForKey(value.key, static_cast<float>(value.number));
            break;
        case FirstRunValue::Type::Double:
            kv->setDoubleForKey(value.key, value.number);
            break;
        case FirstRunValue::Type::Text:
            kv->setStringForKey(value.key, value.text);
            break;
    }
}

// One member, compact: {"key":value}.
template <typename WriteValue>
std::string oneMemberObject(const char* key, WriteValue writeValue) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(key);
    writeValue(writer);
    writer.EndObject();
    return buffer.GetString();
}

// ---- the defaults backup ------------------------------------------------------------------------------

struct DefaultsBackup {
    double balance = 0.0;
    int64_t gems = 0;
    int level = 0;
    bool notFirstTime = false;
    bool isFirstTime = true;
    bool gaveBD = false;
};

std::string textEntry(Dictionary* file, const char* key, bool& complete) {
    auto* value = dynamic_cast<String*>(file->objectForKey(key));
    if (!value) {
        complete = false;
        return std::string();
    }
    return value->getString();
}

// False (logged) for a file that cannot be read, lacks one of the six entries, holds a level that is not
// a number in the range of a level, or a balance or gems that are not one number in the wallet's range (the
// file is a text anyone could edit: "1e+308" gems is no count of 1): such a file is no backup to restore from.
bool readDefaultsBackup(const char* caller, const std::string& path, DefaultsBackup& backup) {
    Dictionary* file = Plist::readDictionary(path);
    bool complete = true;
    const std::string balance = textEntry(file, "balance", complete);
    const std::string gems = textEntry(file, "gems", complete);
    const std::string level = textEntry(file, "level", complete);
    const std::string notFirstTime = textEntry(file, "notFirstTime", complete);
    const std::string isFirstTime = textEntry(file, "isFirstTime", complete);
    const std::string gaveBD = textEntry(file, "gaveBD", complete);
    if (!complete) {
        SmartLogger::log("%s - the defaults backup is unreadable or incomplete", caller);
        return false;
    }
    const double levelValue = std::atof(level.c_str());
    if (!std::isfinite(levelValue) || levelValue <= static_cast<double>(INT_MIN) - 1.0 ||
        levelValue >= static_cast<double>(INT_MAX) + 1.0) {
        SmartLogger::log("%s - the defaults backup holds no usable level", caller);
        return false;
    }
    // Below 0 is kept as an older version wrote it: the restore puts 0 through the wallet's step.
    const double top = static_cast<double>(AppSettings::kMaxWalletAmount);
    if (!OutsideNumber::numberOfText(balance, backup.balance) || !OutsideNumber::inRange(backup.balance, -top, top) ||
        !OutsideNumber::wholeOfText(gems, backup.gems) ||
        !OutsideNumber::inRange(static_cast<double>(backup.gems), -top, top)) {
        SmartLogger::log("%s - the defaults backup holds no usable balance or gems", caller);
        return false;
    }
    backup.level = static_cast<int>(levelValue);
    backup.notFirstTime = std::atoi(notFirstTime.c_str()) != 0;
    backup.isFirstTime = std::atoi(isFirstTime.c_str()) != 0;
    backup.gaveBD = std::atoi(gaveBD.c_str()) != 0;
    return true;
}

void saveDefaultsBackup(const std::string& path) {
    KeyValueStore* kv = store();
    char balance[512];
    std::snprintf(balance, sizeof balance, "%lf", kv->getDoubleForKey("balance", 0.0));
    const int64_t gems = AppSettings::getGems();
    const std::pair<const char*, std::string> entries[] = {
        {"balance", balance},
        {"gems", std::to_string(gems)},
        {"level", std::to_string(kv->getIntegerForKey("level", 0))},
        {"notFirstTime", kv->getBoolForKey("notFirstTime", false) ? "1" : "0"},
        {"isFirstTime", kv->getBoolForKey("isFirstTime", true) ? "1" : "0"},
        {"gaveBD", kv->getBoolForKey("gaveBD", false) ? "1" : "0"},
    };
    Dictionary* file = Dictionary::create();
    for (const auto& entry : entries) file->setObject(String::create(entry.second), entry.first);
    // Written in the background: the synced replace would cost the frame (a level-up) milliseconds.
    if (!Plist::writeDictionaryInBackground(file, path)) {
        SmartLogger::log("AppSettings::verifyUserDefaultsCorrectness - cannot write the defaults backup");
    }
}

void restoreDefaultsBackup(const char* caller, const DefaultsBackup& backup) {
    KeyValueStore* kv = store();
    kv->setDoubleForKey("balance", backup.balance);
    kv->setStringForKey("gems", std::to_string(backup.gems));
    kv->setIntegerForKey("level", backup.level);
    kv->setBoolForKey("notFirstTime", backup.notFirstTime);
    kv->setBoolForKey("isFirstTime", backup.isFirstTime);
    kv->setBoolForKey("gaveBD", backup.gaveBD);

    // A NaN or an infinite balance counts as nothing.
    const double balance = std::isfinite(backup.balance) && backup.balance > 0.0 ? backup.balance : 0.0;
    bool saved = Wallet::putBalance(balance, caller);
    saved = Wallet::putGems(backup.gems, caller) && saved;

    g_nLevel = backup.level;
    kv->setIntegerForKey("level", g_nLevel);
    saved = kv->flush() && saved;

    SmartLogger::log("%s - restored balance %.2f, gems %" PRId64 ", level %d from the defaults backup%s", caller,
                     g_rMyBalance, g_rMyGems, g_nLevel, saved ? "" : ", not saved yet (the store cannot write)");
    EventReports::get().reportQXEvent("LOAD_DEFAULTS_FROM_BACKUP");
}

}  // namespace

std::string AppSettings::getDefaultsBackupFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kDefaultsBackupFileName;
}

void AppSettings::defineUserDefaults() {
    KeyValueStore* kv = store();
    const bool notFirstTime = kv->getBoolForKey("notFirstTime", false);
    const bool isFirstTime = kv->getBoolForKey("isFirstTime", true);
    const bool gaveBD = kv->getBoolForKey("gaveBD", false);
    SmartLogger::log("AppSettings::defineUserDefaults - notFirstTime %d, isFirstTime %d, gaveBD %d", notFirstTime,
                     isFirstTime, gaveBD);

    // Read once, when the store lacks a flag: the backup of the values a lost store must not take away.
    DefaultsBackup backup;
    const std::string path = getDefaultsBackupFilePath();
    const bool haveBackup = (!gaveBD || (!notFirstTime && isFirstTime)) &&
                            FileUtils::getInstance()->isFileExist(path) && readDefaultsBackup(kDefine, path, backup);

    kv->setBoolForKey("didExitThroughBackDialog", false);
    if (!gaveBD) {
        // The grant is the player's once, whatever became of the store's file: one emptied or lost beside a
        // backup that kept the flag has had it, and keeps what black diamonds it still holds.
        if (haveBackup && backup.gaveBD) {
            SmartLogger::log(
                "AppSettings::defineUserDefaults - the store lost \"gaveBD\", the defaults backup "
                "kept it: no second grant");
        } else {
            kv->setLongForKey("black_diamonds", 1000);
        }
        kv->setBoolForKey("gaveBD", true);
    }

    if (AppSettings::getCollection(kSuperCardsCollection).empty()) {
        AppSettings::addItemToCollection(kSuperCardsCollection, kFirstSuperCard, true);
        kv->setStringForKey("SUPER_CARDS_NUMBER_OF_COPIES_DICTIONARY",
                            oneMemberObject(kFirstSuperCard, [](auto& writer) { writer.Int(1); }));
        kv->setStringForKey("SUPER_CARDS_SEEN_DICTIONARY",
                            oneMemberObject(kFirstSuperCard, [](auto& writer) { writer.Bool(false); }));
    }

    if (!notFirstTime && isFirstTime) {
        const int level = kv->getIntegerForKey("level", 0);
        Dictionary* parameters = Dictionary::create();
        parameters->setObject(
            String::create("notFirstTime: false , isFirstTime: true , level: " + std::to_string(level)), "message");
        EventReports::get().reportQXEvent("DEFINE_USER_DEFAULTS", parameters);
        for (const FirstRunValue& value : firstRunValues()) writeFirstRunValue(kv, value);

        // A store that lost its first-run flags looks new, but a defaults backup of an initialised store
        // beside it says otherwise: its values replace the first-run ones now, before the end of the launch
        // saves the backup again and would put the first-run values in it.
        if (haveBackup && backup.notFirstTime && !backup.isFirstTime) {
            SmartLogger::log("AppSettings::defineUserDefaults - the store lost its first-run flags, restoring");
            restoreDefaultsBackup(kDefine, backup);
        }
    }

    if (!kv->keyExists("gems")) kv->setStringForKey("gems", "10");
    kv->flush();
}

void AppSettings::verifyUserDefaultsCorrectness() {
    if (PlatformTools::getPlatform() == "AMAZON") return;
    const std::string path = getDefaultsBackupFilePath();
    KeyValueStore* kv = store();

    if (kv->keyExists("balance") && kv->keyExists("level")) {
        saveDefaultsBackup(path);
        return;
    }

    DefaultsBackup backup;
    if (FileUtils::getInstance()->isFileExist(path) && readDefaultsBackup(kVerify, path, backup)) {
        SmartLogger::log("AppSettings::verifyUserDefaultsCorrectness - the store lost its balance or level, restoring");
        restoreDefaultsBackup(kVerify, backup);
        return;
    }

    SmartLogger::log("AppSettings::verifyUserDefaultsCorrectness - no balance or level and no defaults backup");
    EventReports::get().reportError("User's data is corrupted");
    DeviceBridge::displayMessage("Your game has experienced a technical issue, please contact support for assistance",
                                 "Contanct Support");
}

std::vector<std::string> AppSettings::restoreLostDefaults() {
    std::vector<std::string> restored;
    DefaultsBackup backup;
    const std::string path = getDefaultsBackupFilePath();
    KeyValueStore* kv = store();
    // A backup saved before a first run completed holds nothing of a player.
    if (!FileUtils::getInstance()->isFileExist(path) || !readDefaultsBackup(kRestoreLost, path, backup) ||
        !backup.notFirstTime || backup.isFirstTime) {
        SmartLogger::log("AppSettings::restoreLostDefaults - no usable defaults backup: nothing put back");
        // A rebuilt store is a returning player's, who had the first-run grant at the first launch.
        if (!kv->keyExists("gaveBD")) {
            kv->setBoolForKey("gaveBD", true);
            kv->flush();
        }
        return restored;
    }
    auto putBack = [&](const char* key, const std::function<void()>& write) {
        if (kv->keyExists(key)) return;
        write();
        restored.push_back(key);
    };
    putBack("balance", [&] { kv->setDoubleForKey("balance", backup.balance > 0.0 ? backup.balance : 0.0); });
    putBack("gems", [&] { kv->setStringForKey("gems", std::to_string(backup.gems > 0 ? backup.gems : 0)); });
    putBack("level", [&] { kv->setIntegerForKey("level", backup.level); });
    putBack("notFirstTime", [&] { kv->setBoolForKey("notFirstTime", backup.notFirstTime); });
    putBack("isFirstTime", [&] { kv->setBoolForKey("isFirstTime", backup.isFirstTime); });
    putBack("gaveBD", [&] { kv->setBoolForKey("gaveBD", backup.gaveBD); });
    const bool saved = kv->flush();
    std::string names;
    for (const std::string& key : restored) names += (names.empty() ? "" : ", ") + key;
    SmartLogger::log("AppSettings::restoreLostDefaults - %zu values put back from the defaults backup%s%s%s",
                     restored.size(), names.empty() ? "" : ": ", names.c_str(),
                     saved ? "" : " (not saved yet: the store cannot write)");
    return restored;
}
