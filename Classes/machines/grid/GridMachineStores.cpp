/*
 * Opens and closes the stores over a grid machine and sends the events that go with them. The
 * functions keep no state: the machine passes in its shading slot, tags and callbacks. An opening
 * first removes whatever holds the store's tag, and a store that cannot be made ends in the
 * machine's failed callback.
 */
#include "machines/grid/GridMachineStores.h"

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "net/TaskManager.h"
#include "nodes/Node.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

Node* GridMachineStores::showShading(Node* machine, RefPtr<Node>& slot, int z) {
    if (slot && slot->getParent()) return nullptr;
    Node* shading = Tools::initOpaqueBGEffect(machine, 0.6f, 180.f, true);
    slot = shading;
    // Only a shading that already hangs on the machine can be reordered; one without that parent
    // is still returned and kept in the slot.
    if (shading && shading->getParent() == machine) machine->reorderChild(shading, z);
    return shading;
}

void GridMachineStores::dropShading(RefPtr<Node>& slot) {
    RefPtr<Node> shading = slot;
    // The slot is emptied before the removal, so code run by the clean-up already finds no shading
    // there; the local reference keeps the node alive until then.
    slot = nullptr;
    if (shading) shading->removeFromParentAndCleanup(true);
}

void GridMachineStores::reportStoreOpen(bool gems) {
    AnalyticX::reportQXEvent(
        gems ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN", "parameters",
        AnalyticX::locationParameters(AppSettings::getIsVIPUnlocked() ? "vip_machine" : "machine"));
}

void GridMachineStores::reportStoreFailed(const char* currency) {
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters",
                             AnalyticX::locationParameters(machineSource(), currency));
}

void GridMachineStores::openStore(Node* machine, int z, int tag, const std::string& source, bool gems,
                                  SEL_CallFuncO closed, SEL_CallFuncO switchStore, SEL_CallFuncO failed) {
    removeByTag(machine, tag);
    CoinStoreOpener* opener = StoreHooks::get().createCoinStore(source);
    if (!opener) {
        // The failed callback is called here directly, with no sender, so the machine takes the
        // same way back as when an opener fails.
        SmartLogger::log("GridMachineStores::openStore - no store opener");
        (machine->*failed)(nullptr);
        return;
    }
    // The opener joins the machine before it opens, since a failed callback run inside open() may
    // remove it by its tag; this reference keeps it alive until open() has returned.
    RefPtr<Node> held = opener->openerNode();
    machine->addChild(held.get(), z, tag);
    opener->open(gems, machine, closed, switchStore, failed);
}

void GridMachineStores::openBlackDiamondStore(Node* machine, int z, int tag, SEL_CallFunc closed, SEL_CallFunc failed) {
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters", AnalyticX::locationParameters("machine"));
    removeByTag(machine, tag);
    Node* store = StoreHooks::get().createBlackDiamondStore(machine, closed, failed, machineSource());
    if (!store) {
        SmartLogger::log("GridMachineStores::openBlackDiamondStore - the store cannot be built");
        (machine->*failed)();
        return;
    }
    machine->addChild(store, z, tag);
}

void GridMachineStores::removeByTag(Node* machine, int tag) {
    if (!machine) return;
    RefPtr<Node> child = machine->getChildByTag(tag);
    if (child) child->removeFromParentAndCleanup(true);
}

std::string GridMachineStores::machineSource() {
    return "machine-" + g_sCurrentTheme;
}

void GridMachineStores::reportLowCoinBalance() {
    if (TaskManager* hub = TaskManager::getTaskManager()) hub->reportGeneralEvent("Low coin balance");
}
