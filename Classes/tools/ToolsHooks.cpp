/*
 * Hands out the installed hooks, or one shared null object while none is installed.
 */
#include "tools/ToolsHooks.h"

namespace {

ToolsHooks* s_installed = nullptr;

}  // namespace

ToolsHooks& ToolsHooks::get() {
    static NullToolsHooks nothingThere;
    return s_installed ? *s_installed : nothingThere;
}

void ToolsHooks::install(ToolsHooks* hooks) {
    s_installed = hooks;
}
