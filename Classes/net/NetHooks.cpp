#include "net/NetHooks.h"

NetHooks& NetHooks::get() {
    static NetHooks hooks;
    return hooks;
}
