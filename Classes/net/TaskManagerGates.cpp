// Replies of the three launch gates: the game lock, the restore after cheating and the kill switch.
// Each reads every key of its reply before it changes anything; a reply that is not a JSON object, lacks
// a key or holds one of another type is logged and changes nothing.

#include <cstdint>
#include <string>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"

namespace {

// The server's mark for a number it has no value for.
constexpr int64_t kNoValue = -999;

// The restore must leave a playable account: a level of at least 1 and amounts in the wallet's range. A
// reply with anything else (a level of -50000 saved as it stands bricks the account) is refused whole.
bool playerInfoInRange(int64_t balance, int64_t gems, int64_t blackDiamonds, int level) {
    // All four numbers must pass together: level 0 with sound amounts is refused, and so is level
    // 12 with one amount out of range. The caller runs this before its first write, so a refusal
    // leaves nothing half restored.
    if (level >= 1 && AppSettings::isSoundWalletAmount(balance) && AppSettings::isSoundWalletAmount(gems) &&
        AppSettings::isSoundWalletAmount(blackDiamonds)) {
        return true;
    }
    SmartLogger::log(
        "TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - out of range (balance %lld, gems %lld, black "
        "diamonds %lld, level %d): refused, the wallet and level stay",
        static_cast<long long>(balance), static_cast<long long>(gems), static_cast<long long>(blackDiamonds), level);
    return false;
}

}  // namespace

void TaskManager::responseCheckIsVelloraGameLock(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::responseCheckIsVelloraGameLock")) return;
    bool locked = false;
    std::string message;
    // Both keys are read into locals first, so a reply with a good flag but no message leaves the
    // stored flag as it was.
    if (!ReplyReader::readBool(document, "is_game_locked", locked) ||
        !ReplyReader::readString(document, "message_to_display", message)) {
        SmartLogger::log("TaskManager::responseCheckIsVelloraGameLock - Parse Error");
        return;
    }
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setBoolForKey("is_game_locked", locked);
    // An empty text keeps the message stored before.
    if (!message.empty()) store->setStringForKey("game_locked_message_to_display", message);
    // The values are stored and flushed before the event goes out, so a listener that reads the
    // store finds the new state. The event is posted for an unlocked game as well, not just for a
    // locked one.
    store->flush();
    qx::NotificationCenter::getInstance()->postNotification("GOT_VELLORA_GAME_LOCK_EVENT");
}

void TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat")) return;
    bool shouldOverride = false;
    bool didRestore = false;
    // The numbers start at the no-value mark, but a key that cannot be read already ends the
    // method below. The mark found later therefore came from the server itself.
    int64_t balance = kNoValue;
    int64_t gems = kNoValue;
    int64_t blackDiamonds = kNoValue;
    int level = static_cast<int>(kNoValue);
    if (!ReplyReader::readBool(document, "should_override_player_info", shouldOverride) ||
        !ReplyReader::readBool(document, "user_did_restore_cheat", didRestore) ||
        !ReplyReader::readInt64(document, "balance", balance) || !ReplyReader::readInt64(document, "gems", gems) ||
        !ReplyReader::readInt64(document, "black_diamonds", blackDiamonds) ||
        !ReplyReader::readInt(document, "level", level)) {
        SmartLogger::log("TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - Parse Error");
        return;
    }
    // Both flags have to be true; a reply with only one of them set is valid but restores nothing.
    if (!shouldOverride || !didRestore) return;
    // One missing number cancels the whole restore: balance 5000, gems 20, black diamonds -999 and
    // level 7 change nothing. This comes before the range check so that the server's ordinary "no
    // value" answer is not logged as out of range.
    if (balance == kNoValue || gems == kNoValue || blackDiamonds == kNoValue || level == kNoValue) return;
    if (!playerInfoInRange(balance, gems, blackDiamonds, level)) return;
    static const char* const kSource = "TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat restore";
    g_nLevel = level;
    bool saved = Wallet::putBalance(static_cast<double>(balance), kSource);
    // The setter stands left of && on purpose: with "saved && ..." a first failed write would skip
    // the remaining ones. This way each value is put in place, and saved ends up true only if all
    // four writes succeeded.
    saved = AppSettings::setLevel(g_nLevel) && saved;
    saved = Wallet::putGems(gems, kSource) && saved;
    saved = Wallet::putBlackDiamonds(blackDiamonds, kSource) && saved;
    // The amounts and the level are logged from the globals after the writes, so the line shows
    // what the game now holds and not merely what the reply asked for.
    SmartLogger::log(
        "TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - %s: balance %.1f, gems %lld, black "
        "diamonds %lld, level %d",
        saved ? "restored" : "restored, not saved yet (the store cannot write)", g_rMyBalance,
        static_cast<long long>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds), g_nLevel);
}

void TaskManager::responseKillSwitch(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::responseKillSwitch")) return;
    // These names serve both as keys of the reply and as keys of the stored answer. The order
    // matters in one place: the first entry must stay "should_kill_app", because flags[0] is taken
    // as the kill decision.
    static const char* const kFlags[] = {"should_kill_app", "offline_enforcement", "should_display_btn",
                                         "should_redirect_to_app_store", "should_redirect_to_contact_us_page"};
    constexpr int kFlagCount = sizeof kFlags / sizeof kFlags[0];
    bool flags[kFlagCount] = {};
    std::string message;
    std::string buttonText;
    bool ok = true;
    // Reading stops at the first flag that fails, and the two texts are then not read either.
    // Nothing has been changed by that point.
    for (int i = 0; ok && i < kFlagCount; ++i) ok = ReplyReader::readBool(document, kFlags[i], flags[i]);
    ok = ok && ReplyReader::readString(document, "message", message) &&
         ReplyReader::readString(document, "btn_text", buttonText);
    if (!ok) {
        SmartLogger::log("TaskManager::responseKillSwitch - Parse Error");
        return;
    }
    const bool kill = flags[0];
    // Set on every valid reply, so a later answer of false takes back an earlier true.
    AppServices::get().launch().killApp = kill;

    qx::Dictionary* answer = qx::Dictionary::create();
    for (int i = 0; i < kFlagCount; ++i) answer->setObject(qx::Bool::create(flags[i]), kFlags[i]);
    // The app version comes from the device, not from the reply; it records which version the
    // stored answer was given to.
    answer->setObject(qx::String::create(DeviceBridge::getVersionApp()), "app_version");
    answer->setObject(qx::String::create(message), "message");
    answer->setObject(qx::String::create(buttonText), "btn_text");
    AppSettings::setDictionaryForKey("app_kill_switch", answer);

    // Posted last, once the flag and the stored answer are both in place for listeners. A reply
    // that does not kill is stored without an event.
    if (kill) qx::NotificationCenter::getInstance()->postNotification("kill_switch_response_ready");
}
