// Reads the key/value rows of a damaged save store straight from its pages, without SQLite.
//
// When a store is damaged, SQLite reads its table through the table's b-tree (and the key index):
// a zeroed root page or a broken interior page hides every row below it, although the rows
// themselves still sit intact on their leaf pages. This scan walks every page of the file (and
// of its write-ahead log, whose later frames replace the file's copy of a page), takes each table
// leaf page it can parse and decodes the rows that have the store's shape: two text columns, key
// and value. Pages on the free list are skipped when the list can be followed, so a deleted row
// does not come back from a freed page. Where one key appears more than once, the row with the
// highest rowid is the later write (a replaced row always gets a new, larger rowid).
#pragma once
#include <map>
#include <string>

namespace engine {

// The store's rows found in `file` (the database file's bytes) and `wal` (its -wal file's bytes,
// or empty). A damaged header is no obstacle: the page size is then guessed from the pages.
std::map<std::string, std::string> scanStoreRows(const std::string& file, const std::string& wal);

}  // namespace engine
