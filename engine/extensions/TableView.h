#pragma once
// A scroll view whose content is a list of cells supplied by a data source, one per index, laid out
// along the scroll direction (vertical unless set: index 0 at the top by default). reloadData builds
// every cell at once (the tables are short); cells taken out by a reload can be reused through
// dequeueCell from inside tableCellAtIndex. A tap (a touch that ends without moving the content) on a
// cell is reported to the table delegate.

#include <cstddef>
#include <vector>

#include "extensions/ScrollView.h"
#include "extensions/TableViewCell.h"

namespace qx {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, size_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    virtual TableViewCell* tableCellAtIndex(TableView* table, size_t idx) = 0;
    virtual size_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { (void)view; }
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // The data source is not retained.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
    ~TableView() override;

    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDelegate* getTableDelegate() const { return _tableDelegate; }
    // Also the scroll delegate. Not retained.
    void setDelegate(TableViewDelegate* delegate);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
    void setVerticalFillOrder(VerticalFillOrder order);

    void reloadData();
    // A cell from the last reload, or nullptr.
    TableViewCell* dequeueCell();
    TableViewCell* cellAtIndex(size_t idx) const;
    size_t getCellCount() const { return _cells.size(); }

    void ccTouchEnded(Touch* touch, Event* event) override;

protected:
    TableView() = default;

    void clearCells();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::TOP_DOWN;
    std::vector<TableViewCell*> _cells;      // in the container, retained
    std::vector<TableViewCell*> _freeCells;  // out of the container, retained
};

}  // namespace qx
