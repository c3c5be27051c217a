/*
 * Creates cells through the shared createWith helper, returning a base TableViewCell.
 */
#include "extensions/TableViewCell.h"

namespace qx {

TableViewCell* TableViewCell::create() {
    return createWith(new (std::nothrow) TableViewCell());
}

}  // namespace qx
