// Loads a CSV file from the resource tree into a named Table registered with the TableManager.
#pragma once
#include <string>

#include "game/data/Table.h"

class CSVReader {
public:
    static CSVReader* Instance();

    // False when the name is already registered or the file is missing or empty. A file with too
    // few lines still registers an empty table and reports success.
    bool LoadCSV(const std::string& name, const std::string& path);
    // A new table (the caller owns it) named `name` and filled from `text`.
    Table* GenerateTable(const std::string& name, const std::string& text);
    // Tables stay loaded for the life of the process.
    void Unload() {}

private:
    CSVReader() = default;
};
