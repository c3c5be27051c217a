/*
 * Creates the recogniser through createWith; its state lives in the header.
 */
#include "gestures/PinchGestureRecognizer.h"

#include <new>

namespace qx {

PinchGestureRecognizer* PinchGestureRecognizer::create() {
    return createWith(new (std::nothrow) PinchGestureRecognizer());
}

}  // namespace qx
