#include "tools/ToolsHooks.h"

ToolsHooks& ToolsHooks::get() {
    static ToolsHooks hooks;
    return hooks;
}
