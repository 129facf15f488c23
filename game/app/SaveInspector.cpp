#include "game/app/SaveInspector.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/resource/UserDefault.h"
#include "game/data/UserData.h"

std::string SaveInspector::decodeEntry(const std::string& key, const std::string& stored) {
    if (key == UserData::kLifeClockKey) {
        char* end = nullptr;
        double seconds = std::strtod(stored.c_str(), &end);
        if (end != stored.c_str() && std::isfinite(seconds)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0f", std::trunc(seconds));
            return buf;
        }
        return stored;
    }
    int value = 0;
    if (stored.size() == 44 && UserData::decodeInt(stored, value)) return std::to_string(value);
    return stored;  // not written by the game's encoding: shown as stored
}

int SaveInspector::print(const std::string& dir, FILE* out, FILE* err) {
    std::map<std::string, std::string> entries;
    std::string error;
    // The same full check the game runs when it opens the store, so the two agree on damage; a
    // lock held by the game or another program is waited out briefly.
    using Status = engine::UserDefault::ReadStatus;
    switch (engine::UserDefault::readStore(dir, entries, error)) {
    case Status::Missing: return 0;
    case Status::Damaged: std::fprintf(err, "save store damaged: %s\n", error.c_str()); return 1;
    case Status::Locked: std::fprintf(err, "save store locked: %s\n", error.c_str()); return 1;
    case Status::Unreadable: std::fprintf(err, "save store unreadable: %s\n", error.c_str()); return 1;
    case Status::Ok: break;
    }
    for (const auto& [key, stored] : entries)
        std::fprintf(out, "%s\t%s\n", key.c_str(), decodeEntry(key, stored).c_str());
    return 0;
}
