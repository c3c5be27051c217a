#pragma once
// Per-symbol values of the open machine in the key-value store, keyed by the 1-based symbol item number n:
// "SymbolInfo_item%d_replaceIdx", "SymbolInfo_item%d_replacecoin" (integers) and "item%d_Unlock"
// (boolean). The keys are shared by all machines: opening a machine replaces the values of the one opened
// before.

namespace qx {
class Dictionary;
}  // namespace qx

class StageSetting {
public:
    StageSetting() = delete;

    // Copies "replaceIdx" and "replacecoin" of every normal item ("symbol" 0) of the "SymbolInfo" section of
    // the open machine's definition into the store; runs at every machine opening. A definition without the
    // section writes nothing.
    static void defineUserDefaults();
    // The same from a definition already read.
    static void defineUserDefaults(const qx::Dictionary* machineInfo);

    // 0 for an item never written.
    static int getReplaceIdx(int n);
    static int getReplaceCoin(int n);
    static void setReplaceIdx(int n, int value);
    // false for an item never written.
    static bool getUnlockState(int n);
    static void setUnlockState(int n, bool unlocked);
};
