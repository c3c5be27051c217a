/*
 * Allocates without throwing, so createWith is handed null when memory runs out.
 */
#include "net/VerifyParams.h"

VerifyParams* VerifyParams::create() {
    return qx::createWith(new (std::nothrow) VerifyParams());
}
