/*
 * Builds the whole list of cells in one pass and reports taps on them. Each cell the table holds
 * carries one table reference and sits either in _cells, attached to the container, or in
 * _freeCells, waiting for reuse. A reload moves cells from the first list to the second, lets the
 * data source take them back through dequeueCell, and releases the leftovers at the end.
 */
#include "extensions/TableView.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Touch.h"

namespace qx {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new (std::nothrow) TableView();
    if (table && table->initWithViewSize(viewSize, container)) {
        table->setDataSource(dataSource);
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

TableView::~TableView() {
    for (TableViewCell* cell : _cells) cell->release();
    for (TableViewCell* cell : _freeCells) cell->release();
}

// Kept twice: the typed pointer serves taps, the base class's pointer serves scroll reports.
void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    if (!_cells.empty()) reloadData();
}

void TableView::clearCells() {
    for (TableViewCell* cell : _cells) {
        // A cell may have been moved to another parent meanwhile, so only the container's own
        // children are removed.
        if (cell->getParent() == _container) _container->removeChild(cell, true);
        cell->reset();
        _freeCells.push_back(cell);  // keeps the table's reference
    }
    _cells.clear();
}

TableViewCell* TableView::dequeueCell() {
    if (_freeCells.empty()) return nullptr;
    TableViewCell* cell = _freeCells.back();
    _freeCells.pop_back();
    cell->autorelease();  // hands the table's reference to the caller for this frame
    return cell;
}

// Returns nullptr also for an index whose cell the data source failed to supply.
TableViewCell* TableView::cellAtIndex(size_t idx) const {
    for (TableViewCell* cell : _cells) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

void TableView::reloadData() {
    clearCells();
    if (!_dataSource || !_container) return;
    const size_t count = _dataSource->numberOfCellsInTableView(this);
    const bool horizontal = getDirection() == Direction::HORIZONTAL;

    // Sizes are collected first because a top-down position depends on the total length.
    std::vector<Size> sizes(count);
    float length = 0.f;
    for (size_t i = 0; i < count; ++i) {
        sizes[i] = _dataSource->tableCellSizeForIndex(this, i);
        length += horizontal ? sizes[i].width : sizes[i].height;
    }
    setContentSize(horizontal ? Size(length, _viewSize.height) : Size(_viewSize.width, length));

    float along = 0.f;
    for (size_t i = 0; i < count; ++i) {
        TableViewCell* cell = _dataSource->tableCellAtIndex(this, i);
        float step = horizontal ? sizes[i].width : sizes[i].height;
        if (!cell) {
            log("TableView::reloadData - no cell for index %zu", i);
            // The missing cell's space stays empty, so later cells keep their places.
            along += step;
            continue;
        }
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        Vec2 position;
        if (horizontal) {
            position = Vec2(along, 0.f);
        } else if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
            // With three rows of height 50, length is 150 and the rows land at y = 100, 50 and 0.
            position = Vec2(0.f, length - along - step);
        } else {
            position = Vec2(0.f, along);
        }
        along += step;
        cell->setIdx(i);
        cell->ignoreAnchorPointForPosition(false);
        cell->setAnchorPoint(Vec2::ZERO);
        cell->setContentSize(sizes[i]);
        cell->setPosition(position);
        // This is the table's own reference; a dequeued cell otherwise has only its pending
        // autorelease.
        cell->retain();
        _cells.push_back(cell);
        _container->addChild(cell);
    }
    // Cells not reused are dropped here, so after a completed reload dequeueCell returns nullptr.
    for (TableViewCell* cell : _freeCells) cell->release();
    _freeCells.clear();
    // A new list starts at its beginning (the top for a top-down table).
    setContentOffset(horizontal ? Vec2::ZERO : Vec2(0.f, getMinContainerOffset().y));
}

void TableView::ccTouchEnded(Touch* touch, Event* event) {
    // Read before the base handler runs, since it works on the same touch state.
    bool tap = touch == _trackedTouch && !_touchMoved;
    ScrollView::ccTouchEnded(touch, event);
    if (!tap || !_tableDelegate || !_container) return;
    Vec2 local = _container->convertToNodeSpace(touch->getLocation());
    for (TableViewCell* cell : _cells) {
        if (cell->boundingBox().containsPoint(local)) {
            // The handler may reload the table, so the cell is held and the loop is left right
            // after the call.
            RefPtr<TableViewCell> keep(cell);
            _tableDelegate->tableCellTouched(this, cell);
            return;
        }
    }
}

}  // namespace qx
