/*
 * Parses comma-separated text into rows of string cells and answers lookups by position or by key.
 * Loading fills the cell storage and two maps from trimmed key to index; keyed access turns both
 * keys into indexes through those maps, then goes through the positional access, which checks
 * bounds. Numbers are converted from the cell text on each read. The table name serves the log
 * lines, so it should be set before loading.
 */
#include "game/data/Table.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

Table::~Table() { Clear(); }

// Keeps empty pieces: "a,,b" gives "a", "", "b", and empty text gives one empty piece. Quotes have
// no special meaning, so a cell cannot contain the separator. The text must not be an element of
// out, which is cleared first.
void Table::SplitString(const std::string& text, char separator, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void Table::Trim(std::string& text) {
    static const char* kBlank = " \t\r\n";
    size_t first = text.find_first_not_of(kBlank);
    // All-blank text has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(kBlank);
    text = text.substr(first, last - first + 1);
}

void Table::AddTableRowKey(const std::string& key, int index) {
    std::string k = key;
    Trim(k);
    // The first use of a key wins; a later duplicate is logged and stays reachable only by its row
    // number.
    if (rowIndex_.count(k)) {
        engine::log("Add row key %s failed in table %s.", k.c_str(), name_.c_str());
        return;
    }
    rowIndex_[k] = index;
}

void Table::AddTableColKey(const std::string& key, int index) {
    std::string k = key;
    Trim(k);
    if (colIndex_.count(k)) {
        engine::log("Add col key %s failed in table %s.", k.c_str(), name_.c_str());
        return;
    }
    colIndex_[k] = index;
}

void Table::LoadFromString(const std::string& text) {
    std::vector<std::string> lines;
    SplitString(text, '\n', lines);
    // This check also keeps the unsigned lines.size() - 2 below from wrapping.
    if (lines.size() < 2) {
        engine::log("Table content is error.Try to check table %s.", name_.c_str());
        return;
    }
    std::vector<std::string> cells;
    SplitString(lines[1], ',', cells);
    for (size_t j = 0; j < cells.size(); ++j) AddTableColKey(cells[j], static_cast<int>(j));

    rows_.reserve(lines.size() - 2);
    for (size_t i = 2; i < lines.size(); ++i) {
        Row row;
        // Rows may differ in length, as nothing is padded or cut to the header's width.
        SplitString(lines[i], ',', row.cells);
        // SplitString always yields at least one piece, so cell 0 exists.
        AddTableRowKey(row.cells[0], static_cast<int>(i - 2));
        row.key = row.cells[0];
        // Rows follow line numbers even when the key was refused as a duplicate.
        rows_.push_back(std::move(row));
    }
}

// The key is compared as given, without trimming, so a caller's stray blank makes the lookup fail.
int Table::FindRow(const std::string& key) const {
    auto it = rowIndex_.find(key);
    if (it == rowIndex_.end()) {
        engine::log("Failed to find such a row in table %s: %s.", name_.c_str(), key.c_str());
        return -1;
    }
    return it->second;
}

int Table::FindCol(const std::string& key) const {
    auto it = colIndex_.find(key);
    if (it == colIndex_.end()) {
        engine::log("Failed to find such a col in table %s: %s.", name_.c_str(), key.c_str());
        return -1;
    }
    return it->second;
}

bool Table::GetData(int row, int col, std::string& out) const {
    // Unsigned comparison: a negative index is simply out of range.
    if (static_cast<unsigned>(row) >= rows_.size()) {
        engine::log("GetData in table:%s error, at row %i", name_.c_str(), row);
        return false;
    }
    const Row& r = rows_[static_cast<size_t>(row)];
    if (static_cast<unsigned>(col) >= r.cells.size()) {
        engine::log("GetData in table:%s error, at row %i col %i", name_.c_str(), row, col);
        return false;
    }
    out = r.cells[static_cast<size_t>(col)];
    return true;
}

// Reads the leading number, so "12abc" gives 12; text without digits gives 0, the same as a cell
// out of range.
int Table::GetDataAsInt(int row, int col) const {
    std::string cell;
    return GetData(row, col, cell) ? std::atoi(cell.c_str()) : 0;
}

float Table::GetDataAsFloat(int row, int col) const {
    std::string cell;
    return GetData(row, col, cell) ? static_cast<float>(std::strtod(cell.c_str(), nullptr)) : 0.0f;
}

std::string Table::GetDataAsString(int row, int col) const {
    std::string cell;
    return GetData(row, col, cell) ? cell : std::string();
}

// The missing-key sentinel covers unknown keys only: when both keys exist but the row is too short
// to reach that column, the result is 0.
int Table::GetDataAsInt(const std::string& rowKey, const std::string& colKey) const {
    int row = FindRow(rowKey);
    int col = FindCol(colKey);
    // Both lookups have already run, so two wrong keys produce two log lines.
    if (row == -1 || col == -1) return kMissingInt;
    return GetDataAsInt(row, col);
}

float Table::GetDataAsFloat(const std::string& rowKey, const std::string& colKey) const {
    int row = FindRow(rowKey);
    int col = FindCol(colKey);
    if (row == -1 || col == -1) return kMissingFloat;
    return GetDataAsFloat(row, col);
}

std::string Table::GetDataAsString(const std::string& rowKey, const std::string& colKey) const {
    int row = FindRow(rowKey);
    int col = FindCol(colKey);
    if (row == -1 || col == -1) return std::string();
    return GetDataAsString(row, col);
}

// Replaces an existing cell and never grows the table. Writing to column 0 changes neither the
// row's stored key nor the index, so lookups still use the old key.
void Table::SetData(const std::string& text, int row, int col) {
    if (static_cast<unsigned>(row) >= rows_.size()) {
        engine::log("SetData in table:%s error, at row %i", name_.c_str(), row);
        return;
    }
    Row& r = rows_[static_cast<size_t>(row)];
    if (static_cast<unsigned>(col) >= r.cells.size()) {
        engine::log("SetData in table:%s error, at row %i col %i", name_.c_str(), row, col);
        return;
    }
    r.cells[static_cast<size_t>(col)] = text;
}

void Table::SetData(const std::string& text, const std::string& rowKey, const std::string& colKey) {
    int row = FindRow(rowKey);
    int col = FindCol(colKey);
    if (row == -1 || col == -1) return;
    SetData(text, row, col);
}

void Table::TestPrint() const {
    for (const Row& r : rows_) {
        for (const std::string& c : r.cells) std::printf("%s\t", c.c_str());
        std::printf("\n");
    }
}

// The name goes too, so a table to be reused needs naming again.
void Table::Clear() {
    name_.clear();
    rowIndex_.clear();
    colIndex_.clear();
    rows_.clear();
}
