// TableViewCell: one cell of a TableView, remembering the index it shows (-1 while unused).
#pragma once
#include <cstddef>

#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    ptrdiff_t getIdx() const { return idx_; }
    void setIdx(ptrdiff_t idx) { idx_ = idx; }
    // Called when the cell leaves the view for the reuse queue.
    virtual void reset() { idx_ = -1; }

private:
    ptrdiff_t idx_ = -1;
};

}  // namespace engine
