/*
 * Moves per-symbol machine values between the machine definition and the persistent key-value
 * store. Opening a machine resolves its plist from the current theme, copies the replacement
 * numbers of its normal symbols into the store and flushes once; the getters then read the store
 * directly, so no copy is held in memory. The unlock flags share the store but are not touched by
 * that copy.
 */
#include "stage/StageSetting.h"

#include <cstdio>
#include <string>

#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

namespace {

// The longest key used here, with an 11-character int, takes 38 characters, so 64 bytes hold it;
// snprintf would cut a longer one short.
std::string itemKey(const char* format, int n) {
    char key[64];
    snprintf(key, sizeof key, format, n);
    return key;
}

qx::KeyValueStore* store() {
    return qx::KeyValueStore::getInstance();
}

}  // namespace

void StageSetting::defineUserDefaults() {
    defineUserDefaults(qx::Plist::readDictionary(Tools::getMachineInfoPlistByStage(g_sCurrentTheme)));
}

void StageSetting::defineUserDefaults(const qx::Dictionary* machineInfo) {
    if (!machineInfo) return;
    auto* symbols = dynamic_cast<qx::Dictionary*>(machineInfo->objectForKey("SymbolInfo"));
    if (!symbols) return;
    const int count = symbols->valueForKey("symbolnum")->intValue();
    // Stays false when each item is missing or special, which spares a flush with nothing new to
    // save.
    bool wrote = false;
    for (int n = 1; n <= count; ++n) {
        auto* item = dynamic_cast<qx::Dictionary*>(symbols->objectForKey(itemKey("item%d", n)));
        if (!item || item->valueForKey("symbol")->intValue() != 0) continue;
        store()->setIntegerForKey(itemKey("SymbolInfo_item%d_replaceIdx", n),
                                  item->valueForKey("replaceIdx")->intValue());
        store()->setIntegerForKey(itemKey("SymbolInfo_item%d_replacecoin", n),
                                  item->valueForKey("replacecoin")->intValue());
        wrote = true;
    }
    if (wrote) store()->flush();
}

int StageSetting::getReplaceIdx(int n) {
    return store()->getIntegerForKey(itemKey("SymbolInfo_item%d_replaceIdx", n), 0);
}

int StageSetting::getReplaceCoin(int n) {
    return store()->getIntegerForKey(itemKey("SymbolInfo_item%d_replacecoin", n), 0);
}

void StageSetting::setReplaceIdx(int n, int value) {
    store()->setIntegerForKey(itemKey("SymbolInfo_item%d_replaceIdx", n), value);
    store()->flush();
}

bool StageSetting::getUnlockState(int n) {
    return store()->getBoolForKey(itemKey("item%d_Unlock", n), false);
}

void StageSetting::setUnlockState(int n, bool unlocked) {
    store()->setBoolForKey(itemKey("item%d_Unlock", n), unlocked);
    store()->flush();
}
