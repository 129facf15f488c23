/*
 * Keeps tables in a map keyed by the name each one has when added. Lookups hand out borrowed
 * pointers, which stay valid until that table is removed.
 */
#include "game/data/TableManager.h"

#include <cstdio>

#include "engine/base/Log.h"

TableManager* TableManager::Instance() {
    static TableManager* instance = new TableManager();  // lives until the process ends
    return instance;
}

bool TableManager::AddTable(Table* table) {
    if (!table) return false;
    // Owned from here on, so the refusal below destroys the table and the caller must not use it
    // afterwards.
    std::unique_ptr<Table> owned(table);
    const std::string& name = table->GetTableName();
    if (tables_.count(name)) {
        engine::log("Already add table:%s.", name.c_str());
        return false;
    }
    std::string key = name;
    tables_[key] = std::move(owned);
    return true;
}

Table* TableManager::FindTable(const std::string& name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
}

void TableManager::RemoveTable(const std::string& name) {
    auto it = tables_.find(name);
    if (it == tables_.end()) {
        engine::log("No such a table:%s.", name.c_str());
        return;
    }
    // Erasing the entry destroys the table.
    tables_.erase(it);
}
