#include "data/Values.h"

namespace qx {

Null* Null::getInstance() {
    // Deliberately leaked: containers may still release it during static destruction.
    static Null* instance = new Null();
    return instance;
}

}  // namespace qx
