#include "data/StoreHooks.h"

#include "data/Values.h"
#include "nodes/Node.h"

namespace {

StoreHooks* s_installed = nullptr;

}  // namespace

StoreHooks& StoreHooks::get() {
    static NullStoreHooks none;
    return s_installed ? *s_installed : none;
}

void StoreHooks::install(StoreHooks* hooks) {
    s_installed = hooks;
}

bool StoreHooks::isSwitching(qx::Ref* closedObject) {
    const qx::Bool* switching = dynamic_cast<qx::Bool*>(closedObject);
    return switching && switching->getValue();
}

void StoreHooks::removeFromScreen(qx::RefPtr<qx::Node>& slot) {
    qx::RefPtr<qx::Node> popup = slot;
    slot = nullptr;
    if (popup) popup->removeFromParentAndCleanup(true);
}
