// TableViewDataSource and TableViewDelegate: what a TableView asks of its owner. The data source
// gives the number of cells, each cell's size and the cell for an index (usually a recycled one
// from TableView::dequeueCell(), refilled); the delegate hears about touches and scrolling.
#pragma once
#include <cstddef>

#include "engine/base/Types.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t idx) = 0;
    // One size for every cell, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    virtual Size tableCellSizeForIndex(TableView* table, ptrdiff_t idx) { return cellSizeForTable(table); }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A tap (a touch that did not drag) on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void scrollViewDidScroll(TableView* table) {}
};

}  // namespace engine
