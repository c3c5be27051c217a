#pragma once
// The steps of the grid machines' stores that both machines take alike: the shading behind a store (one kept
// while the coin and the gem store switch), the analytics of opening and failing, the store opener
// (CoinStoreLayer) added under the machine's store tag, the black-diamond store, and the out-of-coins
// popup's report. Each machine keeps its own callbacks, tags, z-orders and log lines and calls these.

#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Node;
}  // namespace qx

class GridMachineStores {
public:
    GridMachineStores() = delete;

    // The shading faded in to 180 over 0.6 s at z, made only when the slot holds none on a parent: the new
    // one (the caller places it), nullptr when the one in the slot stays or none can be made.
    static qx::Node* showShading(qx::Node* machine, qx::RefPtr<qx::Node>& slot, int z);
    static void dropShading(qx::RefPtr<qx::Node>& slot);
    // "GEM_STORE_OPEN" or "COIN_STORE_OPEN" from "vip_machine" (VIP unlocked) or "machine".
    static void reportStoreOpen(bool gems);
    // "COIN_STORE_FAILED_TO_OPEN" from "machine-" + theme, with the currency when one is given.
    static void reportStoreFailed(const char* currency);
    // A new opener with the source, added at z under tag (a store still there goes first), opening the gem
    // or the coin store with the machine's callbacks. The opener may fail at once: the failed callback then
    // runs before this returns.
    static void openStore(qx::Node* machine, int z, int tag, const std::string& source, bool gems,
                          qx::SEL_CallFuncO closed, qx::SEL_CallFuncO switchStore, qx::SEL_CallFuncO failed);
    // "BLACK_DIAMOND_STORE_OPEN" from "machine", then the store with the machine's callbacks under tag at z
    // (opened from "machine-" + theme); the failed callback at once when the store cannot be built.
    static void openBlackDiamondStore(qx::Node* machine, int z, int tag, qx::SEL_CallFunc closed,
                                      qx::SEL_CallFunc failed);
    // The child under tag goes, with clean-up, kept alive through its own callback.
    static void removeByTag(qx::Node* machine, int tag);
    // "machine-" + the current theme.
    static std::string machineSource();
    // The general event "Low coin balance" to the server.
    static void reportLowCoinBalance();
};
