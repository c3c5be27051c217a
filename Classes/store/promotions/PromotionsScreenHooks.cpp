/*
 * Holds the installed hooks as a plain pointer that is not owned here; installing null brings back
 * the do-nothing answers.
 */
#include "store/promotions/PromotionsScreenHooks.h"

namespace {

PromotionsScreenHooks* s_installed = nullptr;

}  // namespace

PromotionsScreenHooks& PromotionsScreenHooks::get() {
    static NullPromotionsScreenHooks none;
    return s_installed ? *s_installed : none;
}

void PromotionsScreenHooks::install(PromotionsScreenHooks* hooks) {
    s_installed = hooks;
}
