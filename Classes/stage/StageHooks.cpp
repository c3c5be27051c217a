/*
 * Hands out one function-local static by reference, set up at the first call.
 */
#include "stage/StageHooks.h"

StageHooks& StageHooks::get() {
    static StageHooks hooks;
    return hooks;
}
