// Loads the current chapter's enemy table and reads rows of the tables for the map reader and the
// shop.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class DbManager : public engine::Ref {
public:
    static DbManager* getInstance();

    // The enemy table name of a chapter: 2 and 3 have their own, anything else uses chapter 1's.
    static std::string enemyTableName(int chapter);

    void initGameDB();
    // A cell of the current chapter's enemy table; empty when the table or the cell is missing.
    std::string readFromEnemyCsv(const std::string& rowKey, const std::string& column) const;
    // out[i - 1] = table tableName at row key "i", for i = 1..count. Leaves out alone when the
    // table is not loaded; grows out when it is too short.
    void loadDataFromCsvFile(const std::string& tableName, const std::string& column, int count,
                             std::vector<std::string>& out) const;

private:
    DbManager() = default;
};
