/*
 * Hands out a reference to one shared VipHooks object, made on first use.
 */
#include "vip/VipHooks.h"

VipHooks& VipHooks::get() {
    static VipHooks hooks;
    return hooks;
}
