/*
 * Keeps one hook pointer it does not own, with a shared do-nothing hook behind it.
 */
#include "data/PromotionsHook.h"

namespace {

PromotionsHook* s_installed = nullptr;

}  // namespace

PromotionsHook& PromotionsHook::get() {
    static NullPromotionsHook none;
    return s_installed ? *s_installed : none;
}

void PromotionsHook::install(PromotionsHook* hook) {
    s_installed = hook;
}
