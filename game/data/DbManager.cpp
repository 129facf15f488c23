/*
 * Picks the enemy table by chapter and reads cells by row key and column. Loading and reading both
 * take the chapter from BigLevel at the moment of the call, so after a chapter change initGameDB
 * has to load the new table before readFromEnemyCsv can find it.
 */
#include "game/data/DbManager.h"

#include "engine/base/Log.h"
#include "game/core/SceneFlow.h"
#include "game/data/CSVReader.h"
#include "game/data/GameUtil.h"
#include "game/data/TableManager.h"

DbManager* DbManager::getInstance() {
    static DbManager* instance = new DbManager();
    return instance;
}

std::string DbManager::enemyTableName(int chapter) {
    if (chapter == 2) return "enemy_config2";
    if (chapter == 3) return "enemy_config3";
    return "enemy_config1";
}

void DbManager::initGameDB() {
    std::string name = enemyTableName(BigLevel);
    // On returning to a chapter whose table is already registered, LoadCSV gives false and the
    // table stays usable.
    if (CSVReader::Instance()->LoadCSV(name, "tables/" + name + ".csv")) engine::log("Load enemy_config succed!");
}

std::string DbManager::readFromEnemyCsv(const std::string& rowKey, const std::string& column) const {
    Table* table = TableManager::Instance()->FindTable(enemyTableName(BigLevel));
    if (!table) return std::string();
    return table->GetDataAsString(rowKey, column);
}

void DbManager::loadDataFromCsvFile(const std::string& tableName, const std::string& column, int count,
                                    std::vector<std::string>& out) const {
    Table* table = TableManager::Instance()->FindTable(tableName);
    if (!table) return;
    // The count > 0 test comes first because a negative count would turn into a huge size_t.
    if (count > 0 && out.size() < static_cast<size_t>(count)) out.resize(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i)
        out[static_cast<size_t>(i - 1)] = table->GetDataAsString(GameUtil::getInstance()->intToString(i), column);
}
