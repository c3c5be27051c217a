// The testers' entries of the settings screen (Tools.editTextSetPlayerDataCallback and
// Tools.editTextServerIPCallback), in the debug form that works and the release form that refuses.

#include "app/NativeCallbacks.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "lobby/SettingLayer.h"
#include "net/TaskManager.h"

namespace {

void setPlayerData(const std::string& field, int64_t value) {
    static const char* const kSource = "NativeCallbacks setPlayerData (testers' entry)";
    if (field == "gems") {
        Wallet::putGems(value, kSource);
    } else if (field == "black_diamonds") {
        Wallet::putBlackDiamonds(value, kSource);
    } else if (field == "coins") {
        Wallet::putBalance(static_cast<double>(value), kSource);
    } else if (field == "level") {
        g_nLevel = static_cast<int32_t>(value);
        AppSettings::setLevel(g_nLevel);
    }
}

void refuse(const char* caller) {
    SmartLogger::log("%s - the testers' entries are not part of this build", caller);
}

}  // namespace

template <bool Available>
void NativeDebugCallbacks<Available>::editTextSetPlayerDataCallback(const std::string& field, int64_t value) {
    if constexpr (Available) {
        TaskManager::handOverToGameThread("NativeCallbacks::editTextSetPlayerDataCallback",
                                          [field, value] { setPlayerData(field, value); });
    } else {
        (void)field;
        (void)value;
        refuse("NativeCallbacks::editTextSetPlayerDataCallback");
    }
}

template <bool Available>
void NativeDebugCallbacks<Available>::editTextServerIPCallback(const std::string& text) {
    if constexpr (Available) {
        TaskManager::handOverToGameThread("NativeCallbacks::editTextServerIPCallback", [text] {
            if (SettingLayer* settings = SettingLayer::Instance()) settings->editBoxServerIPCallbackFunc(text);
        });
    } else {
        (void)text;
        refuse("NativeCallbacks::editTextServerIPCallback");
    }
}

template class NativeDebugCallbacks<true>;
template class NativeDebugCallbacks<false>;
