// The cell type of the shop's lists: an engine table-view cell that draws like a plain node.
#pragma once
#include "engine/scene/TableViewCell.h"

class CustomTableViewCell : public engine::TableViewCell {
public:
    static CustomTableViewCell* create() { return engine::createAutoreleased<CustomTableViewCell>(); }
};
