/*
 * Turns a CSV file into a Table and hands it to the TableManager under a name that can be taken
 * only once. The name is checked before the file is read, so a repeated load stops early and
 * leaves the registered table as it is.
 */
#include "game/data/CSVReader.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"
#include "game/data/TableManager.h"

CSVReader* CSVReader::Instance() {
    static CSVReader* instance = new CSVReader();
    return instance;
}

bool CSVReader::LoadCSV(const std::string& name, const std::string& path) {
    if (TableManager::Instance()->FindTable(name)) {
        engine::log("Table %s is already exist.", name.c_str());
        return false;
    }
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        engine::log("File %s not found or is empty.", path.c_str());
        return false;
    }
    TableManager::Instance()->AddTable(GenerateTable(name, text));
    return true;
}

Table* CSVReader::GenerateTable(const std::string& name, const std::string& text) {
    Table* table = new Table();
    table->SetTableName(name);
    table->LoadFromString(text);
    return table;
}
