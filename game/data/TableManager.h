// The process-wide registry of loaded tables, by table name. It owns every table added to it;
// tables live as long as the process.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/data/Table.h"

class TableManager {
public:
    static TableManager* Instance();

    // Takes ownership. A second table under a registered name is refused (and destroyed).
    bool AddTable(Table* table);
    Table* FindTable(const std::string& name) const;
    Table* operator[](const std::string& name) const { return FindTable(name); }
    void RemoveTable(const std::string& name);

private:
    TableManager() = default;
    std::map<std::string, std::unique_ptr<Table>> tables_;
};
