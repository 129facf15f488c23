/*
 * Makes a plain cell, without an index until a table places it.
 */
#include "engine/scene/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

}  // namespace engine
