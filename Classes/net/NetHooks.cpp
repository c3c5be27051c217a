/*
 * Holds the installed hooks, without owning them, and falls back to do-nothing ones; installing
 * null restores that fallback.
 */
#include "net/NetHooks.h"

namespace {

NetHooks* s_installed = nullptr;

}  // namespace

NetHooks& NetHooks::get() {
    static NullNetHooks none;
    return s_installed ? *s_installed : none;
}

void NetHooks::install(NetHooks* hooks) {
    s_installed = hooks;
}
