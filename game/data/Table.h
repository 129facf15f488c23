// A named CSV table read by row key and column key. Line 1 of a file is free text, line 2 holds the
// column keys, every later line is one row whose first cell is its key. Keys are trimmed for the
// indexes; cell values are kept exactly as read. Failures print a line on standard output and give
// a sentinel, so a content mistake never stops the game.
#pragma once
#include <climits>
#include <map>
#include <string>
#include <vector>

class Table {
public:
    // What a lookup by a missing row or column key returns.
    static constexpr int kMissingInt = INT_MIN;
    static constexpr float kMissingFloat = -2147483648.0f;

    struct Row {
        std::string key;                 // the first cell as read (untrimmed)
        std::vector<std::string> cells;  // every cell, the first included
    };

    Table() = default;
    virtual ~Table();

    void SetTableName(const std::string& name) { name_ = name; }
    const std::string& GetTableName() const { return name_; }

    void LoadFromString(const std::string& text);

    int FindRow(const std::string& key) const;
    int FindCol(const std::string& key) const;

    bool GetData(int row, int col, std::string& out) const;
    int GetDataAsInt(int row, int col) const;
    float GetDataAsFloat(int row, int col) const;
    std::string GetDataAsString(int row, int col) const;
    int GetDataAsInt(const std::string& rowKey, const std::string& colKey) const;
    float GetDataAsFloat(const std::string& rowKey, const std::string& colKey) const;
    std::string GetDataAsString(const std::string& rowKey, const std::string& colKey) const;

    void SetData(const std::string& text, int row, int col);
    void SetData(const std::string& text, const std::string& rowKey, const std::string& colKey);

    void TestPrint() const;
    void Clear();

    size_t GetRowCount() const { return rows_.size(); }
    const std::vector<Row>& GetRows() const { return rows_; }

    static void SplitString(const std::string& text, char separator, std::vector<std::string>& out);
    static void Trim(std::string& text);

private:
    void AddTableRowKey(const std::string& key, int index);
    void AddTableColKey(const std::string& key, int index);

    std::string name_;
    std::vector<Row> rows_;
    std::map<std::string, int> rowIndex_;
    std::map<std::string, int> colIndex_;
};
