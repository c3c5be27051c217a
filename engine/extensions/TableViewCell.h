#pragma once
// One row (or column) of a table view: a plain node that remembers its index.

#include <cstddef>

#include "nodes/Node.h"

namespace qx {

class TableViewCell : public Node {
public:
    static constexpr size_t INVALID_INDEX = static_cast<size_t>(-1);

    static TableViewCell* create();

    size_t getIdx() const { return _idx; }
    void setIdx(size_t idx) { _idx = idx; }
    // Called when the cell is taken out of the table for reuse.
    virtual void reset() { _idx = INVALID_INDEX; }

protected:
    TableViewCell() = default;

private:
    size_t _idx = INVALID_INDEX;
};

}  // namespace qx
