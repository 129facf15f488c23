/*
 * Checks level maps against the game's own rules, on top of the engine's format check, and prints
 * the findings with one status for the whole run. For each map file, lintFiles() runs the format
 * check first, then lintMap(), which parses the map and gives it to a Checker. The Checker reads
 * all objects into plain records, tests them one at a time, then tests the level as a whole,
 * ending with a walk over the solid tiles from start to exit. Its findings gather in one list of
 * errors and warnings; only errors turn the status to 1.
 */
#include "devtools/lint/LevelLint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <queue>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/lint/ResourceLinter.h"
#include "engine/resource/FileUtils.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TiledJson.h"
#include "game/actors/HeroTuning.h"
#include "game/core/KindTable.h"
#include "game/data/CSVReader.h"
#include "game/data/Table.h"
#include "game/data/TableManager.h"
#include "game/world/MapObjectClasses.h"
#include "game/world/MapObjectGroupUtil.h"

using engine::Value;
using engine::ValueMap;

namespace {

// Used in two ways: a level must have all of these groups, while a single one is enough for
// holdsALevel() to treat a map as a level.
constexpr const char* kGroups[] = {"enemyGroup", "platformGroup", "coinGroup", "objectsGroup"};
// Ends the jump walk on a map with very many obstacles, where each further line would say little
// new.
constexpr int kMaxJumpWarnings = 20;

// The names "names.plist" gives each enumeration.
struct Names {
    // Enumeration name to the names in it; the codes from the file are dropped, as the checks only
    // ask whether a name exists.
    std::map<std::string, std::set<std::string>> groups;
    // Stays false when the list is missing or holds no groups. The checks on kinds and behaviours
    // are then skipped, so that they do not report every object.
    bool loaded = false;
    bool has(const char* group, const std::string& name) const {
        auto g = groups.find(group);
        return g != groups.end() && g->second.count(name) != 0;
    }
};

// Read once, on the first call, and kept for the rest of the run: the list found for the first map
// also serves the maps after it.
const Names& names() {
    static Names n = [] {
        Names out;
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist("names.plist")) return out;
        const ValueMap list = files->getValueMapFromFile("names.plist");
        for (const auto& [group, entries] : list) {
            if (entries.getType() != Value::Type::MAP) continue;
            for (const auto& [name, code] : entries.asValueMap()) out.groups[group].insert(name);
        }
        out.loaded = !out.groups.empty();
        return out;
    }();
    return n;
}

// Takes the whole text or nothing: "12" and "12 " pass, while "12px", an empty text and "inf" do
// not. v is written even when the result is false, so callers must look at the result first.
bool isNumber(const std::string& text, double& v) {
    const char* b = text.c_str();
    char* e = nullptr;
    v = std::strtod(b, &e);
    if (e == b) return false;
    while (*e == ' ' || *e == '\t') ++e;
    return *e == '\0' && std::isfinite(v);
}

// "a b": two numbers with one space between.
bool isVector(const std::string& text, double& a, double& b) {
    // Splits at the first space: "3 4" gives 3 and 4, "3" alone fails. When only the second half
    // is bad, a has already been set.
    const size_t space = text.find(' ');
    if (space == std::string::npos) return false;
    return isNumber(text.substr(0, space), a) && isNumber(text.substr(space + 1), b);
}

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// One map object in the form the checks use. kind is what the rules go by; type is kept for
// messages about objects whose kind is blank.
struct Object {
    int id = 0;
    std::string name, type, kind, group;
    ValueMap props;                     // with the class's defaults filled in
    double x = 0, y = 0, w = 0, h = 0;  // map space, y up
    bool has(const char* key) const { return props.find(key) != props.end(); }
    // A missing property and a blank one both come back as an empty text; has() tells them apart.
    std::string text(const char* key) const {
        auto it = props.find(key);
        return it == props.end() ? std::string() : it->second.asString();
    }
};

// Holds the state of one check of one map. It keeps a reference to the parsed map and a pointer
// into it, so the map must outlive it, and run() may be called only once, because it moves the
// findings out.
class Checker {
public:
    Checker(const engine::TMXMapInfo& info, std::string shown) : info_(info), file_(std::move(shown)) {
        W_ = info.getMapWidth();
        H_ = info.getMapHeight();
        // The width serves for both axes, so tiles are taken to be square. The fallback of 32
        // keeps a map without a tile size from causing a division by zero.
        tile_ = info.getTileSize().width > 0 ? info.getTileSize().width : 32;
        for (const auto& l : info.getLayers())
            if (l.name == "map") solidLayer_ = &l;
    }

    std::vector<LintProblem> run(int chapter) {
        if (!solidLayer_) fileProblem(true, "no tile layer \"map\" (the solid layer)");
        for (const char* g : kGroups) {
            const engine::TMXObjectGroup* group = nullptr;
            for (const auto& og : info_.getObjectGroups())
                if (og.getGroupName() == g) group = &og;
            if (!group) {
                fileProblem(true, std::string("no object group \"") + g + "\"");
                continue;
            }
            // All groups are read before the first check: the later steps keep pointers into
            // objects_, which would dangle if the vector still grew.
            for (const Value& v : group->getObjects()) objects_.push_back(read(v.asValueMap(), g));
        }
        loadEnemyTable(chapter);
        for (const Object& o : objects_) checkObject(o);
        checkCounts();
        if (solidLayer_) checkJumps();
        return std::move(problems_);
    }

private:
    Object read(const ValueMap& raw, const char* group) {
        ValueMap filled;
        // m may refer to the local `filled`, so the properties are copied into the object before
        // this method returns.
        const ValueMap& m = MapObjectGroupUtil::withClassDefaults(raw, group, filled);
        Object o;
        o.props = m;
        o.group = group;
        auto get = [&](const char* k) {
            auto it = m.find(k);
            return it == m.end() ? Value() : it->second;
        };
        o.id = get("id").asInt();
        o.name = get("name").asString();
        o.type = get("type").asString();
        // An "ID" property names the kind even if it is blank; the map editor's type counts only
        // when there is no such property.
        o.kind = o.has("ID") ? o.text("ID") : o.type;
        o.x = get("x").asFloat();
        o.y = get("y").asFloat();
        o.w = get("width").asFloat();
        o.h = get("height").asFloat();
        return o;
    }

    // ---- lines -------------------------------------------------------------------------------
    void fileProblem(bool error, const std::string& what) { problems_.push_back({error, file_ + ": " + what}); }
    void objectProblem(const Object& o, bool error, const std::string& what) {
        problems_.push_back({error, file_ + ": object " + std::to_string(o.id) + " \"" + o.name + "\" (" +
                                        (o.kind.empty() ? o.type : o.kind) + "): " + what});
    }
    // A warning in each case, unlike most object findings: the walk behind it only estimates what
    // the hero can reach.
    void tileProblem(int col, int row, const std::string& what) {
        problems_.push_back({false, file_ + ": layer \"map\" at tile (" + std::to_string(col) + "," +
                                        std::to_string(row) + "): " + what});
    }

    // ---- tiles -------------------------------------------------------------------------------
    bool solid(int c, int r) const {
        // Everything beyond the map counts as rock, and this test must come before the tile array
        // is indexed.
        if (c < 0 || r < 0 || c >= W_ || r >= H_) return true;
        // Cells of doors count as open only once checkJumps() has filled this set; during the
        // checks of single objects they are still solid.
        if (opened_.count({c, r})) return false;
        // The mask strips the flag bits that share the number with the tile id, so 0 means an
        // empty cell.
        return (solidLayer_->tiles[static_cast<size_t>(r) * W_ + c] & engine::kTileGIDMask) != 0;
    }
    // Rounded down rather than cut off: x = -5 gives column -1, outside the map, where a plain
    // cast would give 0.
    int colOf(double x) const { return static_cast<int>(std::floor(x / tile_)); }
    // Rows count from the top, y from the bottom. A y exactly on a tile edge gives the row below
    // it: with 20 rows of 32, y = 32 gives row 19 and y = 33 row 18. This is why callers add a
    // point to a lower edge.
    int rowOf(double y) const { return static_cast<int>(std::floor((H_ * tile_ - y) / tile_)); }  // y up

    // ---- the enemy table ------------------------------------------------------------------------
    void loadEnemyTable(int chapter) {
        static const char* const tables[][2] = {{"enemy_config1", "tables/enemy_config1.csv"},
                                                {"enemy_config2", "tables/enemy_config2.csv"},
                                                {"enemy_config3", "tables/enemy_config3.csv"}};
        // Any chapter other than 2 or 3 uses the first table.
        const auto& t = tables[chapter == 2 ? 1 : chapter == 3 ? 2 : 0];
        enemyTableName_ = t[0];
        // A table loaded for an earlier map is used again; the CSV is read only when the manager
        // does not have it. If both fail the pointer stays null and checkEnemy() leaves hit points
        // out.
        enemyTable_ = TableManager::Instance()->FindTable(t[0]);
        if (!enemyTable_ && engine::FileUtils::getInstance()->isFileExist(t[1]) &&
            CSVReader::Instance()->LoadCSV(t[0], t[1]))
            enemyTable_ = TableManager::Instance()->FindTable(t[0]);
    }

    // ---- one object ---------------------------------------------------------------------------
    void checkObject(const Object& o) {
        const Names& n = names();
        const std::string& g = o.group;
        const char* enumName = g == "enemyGroup"      ? "BaseArmatureType"
                               : g == "platformGroup" ? "PlatformType"
                               : g == "coinGroup"     ? "PropersType"
                                                      : "PitfallType";
        const char* what = g == "enemyGroup"      ? "enemy"
                           : g == "platformGroup" ? "platform look"
                           : g == "coinGroup"     ? "pickup"
                                                  : "trap or marker";
        bool known = true;
        // The heroes share an enumeration with the enemies, so a "Hero_" name is found there and
        // still has to be refused as an enemy.
        if (n.loaded && (!n.has(enumName, o.kind) || (g == "enemyGroup" && o.kind.rfind("Hero_", 0) == 0))) {
            objectProblem(o, true, "\"" + o.kind + "\" is no " + what + " kind in names.plist");
            // Keeps checkEnemy() from adding a second error about hit points for a kind that does
            // not exist.
            known = false;
        }
        if (g == "enemyGroup" || g == "platformGroup") {
            const std::string ai = o.text("AI");
            const char* aiEnum = g == "enemyGroup" ? "GameObjectAIType" : "PlatformAIType";
            if (n.loaded && (!n.has(aiEnum, ai) || ai == "Hero_Ai"))
                objectProblem(o, true,
                              "\"AI\" \"" + ai + "\" is no " +
                                  (g == "enemyGroup" ? "enemy behaviour" : "platform movement") + " in names.plist");
            else if (g == "enemyGroup" && !notBuilt(ai).empty())
                objectProblem(o, false, "behaviour \"" + ai + "\" is not built yet; the level leaves the enemy out");
        }
        // Inside the map.
        const double mw = W_ * tile_, mh = H_ * tile_;
        // The 0.01 absorbs rounding in the sums at the right and upper edges; an object flush with
        // the border passes.
        if (o.x < 0 || o.y < 0 || o.x + o.w > mw + 0.01 || o.y + o.h > mh + 0.01) {
            // The position is turned back to y down from the top, as the map file counts: in a map
            // 640 high, an object at y = 32 with height 64 is shown at 544.
            objectProblem(o, true,
                          "lies outside the map (at " + fmt(o.x) + "," + fmt(mh - o.y - o.h) + ", the map is " +
                              fmt(mw) + " x " + fmt(mh) + " points)");
            // One line is enough for an object outside; its other properties are not looked at
            // until it is back inside.
            return;
        }
        checkNumbers(o);
        if (g == "enemyGroup" && known) checkEnemy(o);
        if (g == "platformGroup") checkPlatform(o);
        if (g == "objectsGroup") checkTrap(o);
        if (mustStandFree(o)) checkNotInSolid(o);
    }

    // Gives the name back when the table lists the behaviour without a create function, and an
    // empty text otherwise, also for a name the table does not have.
    std::string notBuilt(const std::string& ai) const {
        for (const BehaviourKind& k : KindTable::behaviours())
            if (ai == k.name && !k.create) return ai;
        return std::string();
    }

    // Typed members of the object's class are numbers, and times are in range.
    void checkNumbers(const Object& o) {
        static const std::set<std::string> times = {"IDLE_TIME", "AT_TIME", "LOOP_TIME", "AT_POINT"};
        for (const char* key : {"IDLE_TIME", "AT_TIME", "LOOP_TIME", "AT_POINT", "TYPE"}) {
            // Absence is no error here; this method judges only the form and range of what is
            // present.
            if (!o.has(key)) continue;
            const std::string t = o.text(key);
            double v = 0;
            if (!isNumber(t, v)) {
                objectProblem(o, true, "\"" + std::string(key) + "\" is \"" + t + "\", not a number");
                continue;
            }
            // The limits on seconds hold for traps and markers only. In the other groups these
            // values merely have to be numbers.
            if (times.count(key) && o.group == "objectsGroup") {
                // "AT_POINT" may be 0, an event right at the start of the cycle; the other three
                // are lengths of time, and 0 would leave them empty.
                const bool zeroOk = std::string(key) == "AT_POINT";
                if (v < 0 || (!zeroOk && v <= 0) || v > 60)
                    objectProblem(o, true,
                                  "\"" + std::string(key) + "\" is " + fmt(v) + "; seconds from " +
                                      (zeroOk ? "0" : "more than 0") + " to 60");
            }
        }
        for (const char* key : {"EP", "AP", "CP", "LEFT_TOP", "RIGHT_BOTTOM"}) {
            if (!o.has(key)) continue;
            const std::string t = o.text(key);
            if (t.empty()) continue;  // a class default left unset; the kind's own check says if it is needed
            double a = 0, b = 0;
            if (!isVector(t, a, b)) {
                objectProblem(o, true, "\"" + std::string(key) + "\" is \"" + t + "\", not \"column row\"");
                continue;
            }
            // Tiles count from 0, so in a map 200 tiles wide column 199 passes and 200 does not.
            if (a < 0 || b < 0 || a >= W_ || b >= H_)
                objectProblem(o, true,
                              "\"" + std::string(key) + "\" " + t + " lies outside the map (" + std::to_string(W_) +
                                  " x " + std::to_string(H_) + " tiles)");
        }
        if (o.has("V")) {
            const std::string t = o.text("V");
            double a = 0, b = 0;
            // A single number is accepted as well as a pair. b then stays 0, so "5" is tested as
            // the speed 5 0.
            if (!isVector(t, a, b) && !isNumber(t, a))
                objectProblem(o, true, "\"V\" is \"" + t + "\", not a speed \"x y\"");
            else if (std::fabs(a) > 1000 || std::fabs(b) > 1000)
                objectProblem(o, true, "speed \"V\" " + t + " is faster than 1000 points/s");
        }
    }

    // False both for a missing and for a malformed value. Callers need not report the second,
    // since checkNumbers() has already done so.
    bool vectorOf(const Object& o, const char* key, double& a, double& b) const {
        return o.has(key) && isVector(o.text(key), a, b);
    }

    void checkEnemy(const Object& o) {
        const std::string ai = o.text("AI");
        bool patrols = false;
        for (const BehaviourKind& k : KindTable::behaviours())
            if (ai == k.name) patrols = k.has(Kind_Patrols);
        if (enemyTable_) {
            const std::string hp = enemyTable_->GetDataAsString(o.kind, "HP");
            double v = 0;
            // A missing entry and an unreadable one end in the same error, as do values outside 1
            // to 10000.
            if (!isNumber(hp, v) || v < 1 || v > 10000)
                objectProblem(o, true, "no hit points for it in " + enemyTableName_ + " (\"HP\" is \"" + hp + "\")");
        }
        if (!patrols) return;
        double a = 0, b = 0;
        if (o.text("EP").empty()) {
            objectProblem(o, true, "patrols but has no \"EP\" (the end of its path, \"column row\")");
            return;
        }
        if (!vectorOf(o, "EP", a, b)) return;
        // The game's patrol: from the object's corner to the bottom-left of the "EP" tile, along a
        // row or a column.
        const double ex = a * tile_, ey = (H_ - 1 - b) * tile_;
        // One equal coordinate is enough. An object at (320, 32) with that "EP" differs in x but
        // shares y = 32, so it patrols along its row. The comparison is exact, so the shared
        // coordinate has to lie on the tile grid.
        if (ex != o.x && ey != o.y)
            objectProblem(o, true,
                          "patrol end \"EP\" " + o.text("EP") + " is neither on its row (" +
                              std::to_string(rowOf(o.y) - 1) + ") nor on its column (" + std::to_string(colOf(o.x)) +
                              ")");
    }

    void checkPlatform(const Object& o) {
        const std::string ai = o.text("AI");
        // Any behaviour but these two counts as moving and needs the end of a path.
        const bool still = ai == "Platform_Ai_Normal" || ai == "Platform_Ai_Normal_And_Break";
        if (still) return;
        if (o.text("EP").empty())
            objectProblem(o, true, "moves but has no \"EP\" (the end of its path, \"column row\")");
        double a = 0, b = 0;
        // Only a speed that is given and zero earns the warning; a missing "V" passes without a
        // line.
        if (vectorOf(o, "V", a, b) && a == 0 && b == 0)
            objectProblem(o, false, "moves with speed \"V\" 0 0, so it stands still");
        if ((ai == "Platform_Ai_Control_Left_And_Right" || ai == "Platform_Ai_Control_Up_And_Down") &&
            o.text("CP").empty())
            objectProblem(o, true, "has no switch \"CP\" (\"column row\")");
    }

    void checkTrap(const Object& o) {
        if (o.kind == "Laser")
            for (const char* key : {"EP", "AP"})
                if (o.text(key).empty())
                    objectProblem(o, true, std::string("has no \"") + key + "\"; the game leaves the laser out");
        if (o.kind == "New_Fire") {
            double p = 0, at = 0, loop = 0;
            // Equality is allowed: 1 + 1 in a cycle of 2 passes, 1.5 + 1 does not. Values that are
            // no numbers, or a cycle of 0, were reported by checkNumbers() and are skipped here.
            if (isNumber(o.text("AT_POINT"), p) && isNumber(o.text("AT_TIME"), at) &&
                isNumber(o.text("LOOP_TIME"), loop) && loop > 0 && p + at > loop)
                objectProblem(o, true,
                              "burns past the end of its cycle (\"AT_POINT\" " + fmt(p) + " + \"AT_TIME\" " + fmt(at) +
                                  " > \"LOOP_TIME\" " + fmt(loop) + ")");
        }
        if (o.kind == "HiddenArea" || o.kind == "Death")
            for (const char* key : {"LEFT_TOP", "RIGHT_BOTTOM"})
                if (o.text(key).empty()) objectProblem(o, true, std::string("has no \"") + key + "\" (\"column row\")");
    }

    // Things the hero walks to or that stand on the ground must not start inside the rock.
    bool mustStandFree(const Object& o) const {
        if (o.group == "enemyGroup" || o.group == "coinGroup") return true;
        // A lift may start flush with the ground it rises out of; a platform that stays may not.
        if (o.group == "platformGroup")
            return o.text("AI") == "Platform_Ai_Normal" || o.text("AI") == "Platform_Ai_Normal_And_Break";
        // Kinds outside this list may overlap solid tiles without an error.
        static const std::set<std::string> free = {
            "Born",       "Pass",       "Record_Point", "GoldChest",       "Break_Box1",
            "Break_Box2", "Break_Box3", "Break_Box4",   "Destroy_All_Box", "Bounce"};
        return free.count(o.kind) != 0;
    }

    void checkNotInSolid(const Object& o) {
        const double mh = H_ * tile_;
        // The rectangle, one point in from each side (neighbours touch the ground they stand on).
        const int c0 = colOf(o.x + 1), c1 = colOf(o.x + std::max(1.0, o.w - 1));
        // r0 comes from the object's upper edge and r1 from its lower one, since rows run
        // downwards.
        const int r0 = static_cast<int>(std::floor((mh - (o.y + std::max(1.0, o.h - 1))) / tile_));
        const int r1 = static_cast<int>(std::floor((mh - (o.y + 1)) / tile_));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (solid(c, r)) {
                    objectProblem(o, true,
                                  "sits inside solid tiles (tile (" + std::to_string(c) + "," + std::to_string(r) +
                                      ") of layer \"map\")");
                    // Stops at the first solid cell, so a large object buried in rock gives one
                    // line instead of one for each tile.
                    return;
                }
    }

    // ---- the level as a whole -------------------------------------------------------------------
    void checkCounts() {
        std::map<std::string, std::vector<const Object*>> byKind;
        for (const Object& o : objects_)
            if (o.group == "objectsGroup") byKind[o.kind].push_back(&o);
        // The first object of the kind is taken as the right one; each further one gets its own
        // error, so that its id can be found in the map.
        auto single = [&](const char* kind, const char* what, bool required) {
            const auto& list = byKind[kind];
            if (list.empty() && required) fileProblem(true, std::string("no ") + what + " (\"" + kind + "\")");
            for (size_t i = 1; i < list.size(); ++i)
                objectProblem(*list[i], true,
                              std::string("a second ") + what + "; a level has " + (required ? "one" : "at most one"));
        };
        single("Born", "start", true);
        single("Pass", "exit", true);
        single("Record_Point", "record point", false);
        // A boss gate opens when the last enemy that holds gates dies; without one it never does.
        bool boss = false;
        for (const Object& o : objects_)
            if (o.group == "enemyGroup")
                for (const BehaviourKind& k : KindTable::behaviours())
                    if (o.text("AI") == k.name && k.has(Kind_HoldsGate)) boss = true;
        if (!boss)
            for (const Object* gate : byKind["Boss_Gate"])
                objectProblem(*gate, true,
                              "a boss gate, but no boss in the level (\"enemyGroup\" has no enemy whose \"AI\" "
                              "holds gates), so it would never open");
        const auto& chests = byKind["GoldChest"];
        if (chests.size() != 3)
            fileProblem(true, std::to_string(chests.size()) + " gold chests (\"GoldChest\"); a level has three");
        std::map<std::string, const Object*> seen;
        for (const Object* c : chests) {
            const std::string name = c->text("NAME");
            if (name.empty()) {
                objectProblem(*c, true, "gold chest without a \"NAME\" (its key in the save)");
                continue;
            }
            // emplace keeps the earlier entry when the name is taken, so `it` leads to the first
            // owner: chests 5 and 9 with the same name give an error on 9 that names 5.
            auto [it, fresh] = seen.emplace(name, c);
            if (!fresh)
                objectProblem(*c, true,
                              "gold chest \"NAME\" \"" + name + "\" is taken by object " +
                                  std::to_string(it->second->id) + " already");
        }
    }

    // ---- the jump limits ----------------------------------------------------------------------
    // A static walk of the collision layer from the start towards the exit: places the hero can
    // stand (an empty cell over a solid one, with a free cell above it, not in a death zone),
    // joined where a run, a fall or a double jump gets from one to the other. Where the walk
    // cannot go on towards the exit, the next place ahead says why: too high, or too far.
    void checkJumps() {
        const Object* born = nullptr;
        const Object* pass = nullptr;
        // Doors and death zones are collected before anything else, since solid() and stand(), and
        // through them passRow_, depend on these cells.
        for (const Object& o : objects_) {
            if (o.group != "objectsGroup") continue;
            if (o.kind == "Born" && !born) born = &o;
            if (o.kind == "Pass" && !pass) pass = &o;
            if (o.kind == "TwoKey" || o.kind == "Boss_Gate") markCells(o, opened_);  // doors that open
            if (o.kind == "Death") markCells(o, death_);
        }
        // Without a start there is nowhere to walk from; checkCounts() has already reported it.
        if (!born) return;
        // Platforms: places to stand along the whole of their path.
        for (const Object& o : objects_) {
            if (o.group != "platformGroup") continue;
            const int c0 = colOf(o.x + 1), c1 = colOf(o.x + std::max(1.0, o.w - 1));
            // The row of the platform's upper edge; the hero stands one row above, hence top - 1
            // below. With 20 rows of 32, y = 96 and height 32 give row 16, and the hero's cell is
            // in row 15.
            const int top = rowOf(o.y + o.h - 1);
            double ea = 0, eb = 0;
            int dc = 0, dr = 0;
            if (vectorOf(o, "EP", ea, eb)) {
                // The path as a shift in whole tiles from the platform's lower left tile to "EP".
                // Without one, both stay 0 and only the resting place counts.
                dc = static_cast<int>(ea) - colOf(o.x);
                dr = static_cast<int>(eb) - rowOf(o.y + 1);
            }
            const int steps = std::max(std::abs(dc), std::abs(dr));
            for (int s = 0; s <= steps; ++s) {
                // Spreads the shorter shift over the longer one: for dc = 4 and dr = -2 the row
                // shifts are 0, 0, -1, -1, -2. The test of steps avoids a division by zero for a
                // platform that stays.
                const int oc = steps ? dc * s / steps : 0, orow = steps ? dr * s / steps : 0;
                for (int c = c0; c <= c1; ++c) platformCells_.insert({c + oc, top - 1 + orow});
            }
        }
        const int maxRise = HeroTuning::maxStep();
        // A gap counts the empty columns between two places, so crossing a gap of n means moving n
        // + 1 columns.
        const int reach = HeroTuning::maxDoubleGap() + 1;  // columns from take-off to landing
        // passRow[c][r]: the lowest row at or above r where column c has two free cells.
        passRow_.assign(static_cast<size_t>(W_) * H_, -1);
        for (int c = 0; c < W_; ++c)
            for (int r = 0; r < H_; ++r) {
                const bool open = !solid(c, r) && !solid(c, r - 1);
                // Works from the top down, each cell taking over the answer above it when it is
                // not open itself. In a column free only in rows 3 to 5, rows 4 and 5 give
                // themselves, row 9 gives 5, and row 3 gives -1 because there is no room for the
                // head.
                passRow_[idx(c, r)] = open ? r : (r > 0 ? passRow_[idx(c, r - 1)] : -1);
            }
        std::vector<char> seen(static_cast<size_t>(W_) * H_, 0);
        std::queue<std::pair<int, int>> todo;
        auto push = [&](int c, int r) {
            // A place is marked when it is queued, not when it is taken out, so it enters the
            // queue at most once.
            if (c < 0 || r < 0 || c >= W_ || r >= H_ || seen[idx(c, r)]) return;
            seen[idx(c, r)] = 1;
            todo.push({c, r});
        };
        auto startOf = [&](const Object& o) {
            const int c = colOf(o.x + o.w / 2);
            // Starts in the object's lowest row and drops until there is ground, so a marker
            // hanging in the air counts where the hero would land. Without ground it ends in the
            // last row.
            int r = std::max(0, rowOf(o.y + 1));
            while (r < H_ - 1 && !stand(c, r)) ++r;
            return std::pair<int, int>{c, r};
        };
        const auto [bc, br] = startOf(*born);
        push(bc, br);
        const int dir = pass && pass->x < born->x ? -1 : 1;
        int goalC = pass ? startOf(*pass).first : (dir > 0 ? W_ - 2 : 1);
        // Without an exit the goal lies in row 0, where stand() never holds, so the walk goes on
        // until no place is left ahead or the warnings run out.
        int goalR = pass ? startOf(*pass).second : 0;
        int warnings = 0;
        // Each round spreads from all queued places as far as it can, then names one obstacle and
        // goes on from behind it, so that one run can report several.
        while (true) {
            while (!todo.empty()) {
                auto [c, r] = todo.front();
                todo.pop();
                // The widest span that can matter: a fall adds half its height to the reach, and
                // no fall is higher than the map.
                for (int tc = c - reach - H_ / 2; tc <= c + reach + H_ / 2; ++tc) {
                    if (tc < 0 || tc >= W_) continue;
                    const int dx = std::abs(tc - c);
                    for (int tr = std::max(1, r - maxRise); tr < H_ - 1; ++tr) {
                        if (!stand(tc, tr) || seen[idx(tc, tr)]) continue;
                        const int drop = tr - r;
                        // Every two rows of fall allow one more column: with a reach of 6, a place
                        // 4 rows lower may be 8 columns away. A climb gains nothing.
                        if (dx > reach + std::max(0, drop / 2)) continue;
                        if (!clearBetween(c, r, tc, tr, maxRise)) continue;
                        push(tc, tr);
                    }
                }
            }
            if (seen[idx(goalC, goalR)] || warnings >= kMaxJumpWarnings) break;
            // The reached place furthest towards the exit, and the nearest place beyond it.
            int fc = -1, fr = -1;
            // Rows are scanned from the top and a tie keeps the first hit, so this ends on the
            // highest reached place in the furthest column.
            for (int c = 0; c < W_; ++c)
                for (int r = 0; r < H_; ++r)
                    if (seen[idx(c, r)] && (fc < 0 || (dir > 0 ? c > fc : c < fc) || (c == fc && r < fr))) {
                        fc = c;
                        fr = r;
                    }
            int nc = -1, nr = -1;
            // Stops at the first column that has an unreached place, and picks the one closest in
            // height to where the walk stood.
            for (int c = fc + dir; c >= 0 && c < W_ && nc < 0; c += dir)
                for (int r = 1; r < H_ - 1; ++r)
                    if (stand(c, r) && !seen[idx(c, r)] && (nc < 0 || std::abs(r - fr) < std::abs(nr - fr))) {
                        nc = c;
                        nr = r;
                    }
            // Nothing to stand on further ahead, so there is no place to name and the walk ends.
            if (nc < 0) break;
            const int gap = std::abs(nc - fc) - 1;
            // gap >= reach means more than maxDoubleGap() empty columns: from column 10 to column
            // 15 the gap is 4. Any nearer place is put down to height.
            if (gap >= reach)
                tileProblem(fc, fr,
                            "a gap of " + std::to_string(gap) + " tiles to (" + std::to_string(nc) + "," +
                                std::to_string(nr) + "), wider than a double jump's reach (" +
                                std::to_string(HeroTuning::maxDoubleGap()) + ")");
            else
                tileProblem(nc, nr,
                            "a ledge " + std::to_string(fr - nr) + " tiles above (" + std::to_string(fc) + "," +
                                std::to_string(fr) + "), higher than a double jump (" + std::to_string(maxRise) + ")");
            ++warnings;
            // Takes the blocked place as reached, so that the next round searches beyond it.
            push(nc, nr);
        }
    }

    size_t idx(int c, int r) const { return static_cast<size_t>(r) * W_ + c; }

    bool stand(int c, int r) const {
        // The first and last rows are left out, as the head needs a cell above and the ground one
        // below. Without this, the rock assumed outside the map would make the whole bottom row a
        // floor.
        if (c < 0 || r < 1 || c >= W_ || r >= H_ - 1) return false;
        if (death_.count({c, r})) return false;
        // The hero is two cells high, so the cell above must be free too.
        if (solid(c, r) || solid(c, r - 1)) return false;
        return solid(c, r + 1) || platformCells_.count({c, r}) != 0;
    }

    // Whether the hero can pass every column between two places with a rise of at most maxRise
    // over the take-off (a fall is free, a climb is not).
    bool clearBetween(int c, int r, int tc, int tr, int maxRise) const {
        // For a target in the same column the step is -1 and the loop below still runs once, on
        // that column.
        const int step = tc > c ? 1 : -1;
        const int low = std::max(r, tr);
        int top = std::min(r, tr);
        for (int x = c; x != tc + step; x += step) {
            // Looks up from the lower of the two places for the nearest opening of two cells, and
            // the highest opening needed over all columns decides. From row 10 to row 10 across a
            // wall in rows 8 to 10, the opening is at row 7 and the climb is 3.
            const int p = passRow_[idx(x, low)];
            if (p < 0) return false;
            top = std::min(top, p);
        }
        return r - top <= maxRise;
    }

    void markCells(const Object& o, std::set<std::pair<int, int>>& cells) const {
        const double mh = H_ * tile_;
        // The same inset of one point as in checkNotInSolid(), so an area drawn flush with the
        // grid does not claim the cells next to it.
        const int c0 = colOf(o.x + 1), c1 = colOf(o.x + std::max(1.0, o.w - 1));
        const int r0 = static_cast<int>(std::floor((mh - (o.y + std::max(1.0, o.h - 1))) / tile_));
        const int r1 = static_cast<int>(std::floor((mh - (o.y + 1)) / tile_));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells.insert({c, r});
    }

    const engine::TMXMapInfo& info_;
    std::string file_;
    int W_ = 0, H_ = 0;
    double tile_ = 32;
    const engine::TMXLayerInfo* solidLayer_ = nullptr;
    std::vector<Object> objects_;
    std::vector<LintProblem> problems_;
    Table* enemyTable_ = nullptr;
    std::string enemyTableName_;
    // Cells as (column, row): doors taken as open, death zones, and places where a platform
    // carries the hero somewhere on its path.
    std::set<std::pair<int, int>> opened_, death_, platformCells_;
    // One entry per cell, row by row as idx() counts; -1 where the column has no opening at or
    // above that row.
    std::vector<int> passRow_;
};

}  // namespace

int LevelLint::chapterOfFile(const std::string& file) {
    const std::string base = std::filesystem::path(file).filename().string();
    int c = 0, l = 0;
    // "c2_level_7.tmx" gives 2; "c4_level_1.tmx" gives 0, like any name of another form. What
    // follows the level number is not looked at.
    if (std::sscanf(base.c_str(), "c%d_level_%d", &c, &l) == 2 && c >= 1 && c <= 3) return c;
    return 0;
}

bool LevelLint::isLevelMap(const std::string& file) {
    const std::string base = std::filesystem::path(file).filename().string();
    int c = 0, l = 0;
    char rest = 0;
    // The last field catches the letter after ".tm", so both forms of map file match, while
    // "c1_level_1.json" gives only two fields and is refused.
    return std::sscanf(base.c_str(), "c%d_level_%d.tm%c", &c, &l, &rest) == 3 && (rest == 'x' || rest == 'j');
}

// One group is enough on purpose of the rules: a level that lacks the others must still reach the
// Checker, which reports them.
bool LevelLint::holdsALevel(const engine::TMXMapInfo& info) {
    for (const auto& g : info.getObjectGroups())
        for (const char* level : kGroups)
            if (g.getGroupName() == level) return true;
    return false;
}

std::vector<LintProblem> LevelLint::lintMap(const std::string& path, const std::string& shownName, bool onlyIfLevel) {
    engine::FileUtils::getInstance()->useProjectRootFor(path);
    engine::TMXMapInfo info;
    const bool read = info.initWithTMXFile(path);
    if (!read) {
        // The reader's message may already begin with the path or the shown name. That is cut off,
        // so that the name does not stand twice in the line.
        std::string why = info.getError();
        for (const std::string& p : {path + ": ", shownName + ": "})
            if (why.rfind(p, 0) == 0) why = why.substr(p.size());
        return {{true, shownName + ": " + why}};
    }
    // An empty list here means that the rules do not apply, which the caller treats like a level
    // without findings.
    if (onlyIfLevel && !isLevelMap(path) && !holdsALevel(info)) return {};
    const int chapter = chapterOfFile(path);
    // A map whose name tells no chapter is checked against the enemy table of chapter 1.
    return Checker(info, shownName).run(chapter ? chapter : 1);
}

int LevelLint::lintFiles(const std::vector<std::string>& arguments, std::ostream& out) {
    // Flags among the files: --level-rules (the level's rules for every map, not only for the
    // maps that are levels) and --root DIR (the folder the maps' references may reach into).
    std::vector<std::string> files;
    bool everyMapALevel = false;
    // Flags are taken out before any file is checked, so they hold for all files wherever they
    // stand in the list.
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--level-rules") everyMapALevel = true;
        else if (arguments[i] == "--root" && i + 1 < arguments.size())
            engine::FileUtils::getInstance()->setRootFlag(arguments[++i]);
        else files.push_back(arguments[i]);
    }
    if (files.empty()) return engine::lintFiles(files, out);
    auto endsWith = [](const std::string& s, const char* tail) {
        const std::string t = tail;
        return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
    };
    auto isMap = [&](const std::string& file) {
        if (endsWith(file, ".tmx") || endsWith(file, ".tmj")) return true;
        if (!endsWith(file, ".json")) return false;
        // A ".json" may be a skeleton as well as a map, so its content decides; a file that cannot
        // be read counts as no map.
        std::vector<uint8_t> bytes;
        if (!engine::FileUtils::readFile(file, bytes)) return false;
        return engine::tiledJsonKind(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ==
               engine::TiledJsonKind::Map;
    };
    // The format check's status (0 whole, 2 parts skipped, 1 failed), then errors of the game's
    // rules make it 1; their warnings alone change nothing.
    int status = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        std::vector<std::string> group{file};
        // A skeleton followed by its atlas is checked with it, as the format check does.
        if (endsWith(file, ".json") && i + 1 < files.size() && endsWith(files[i + 1], ".atlas"))
            group.push_back(files[++i]);
        // The output is held back, because the status line of a map may have to change once the
        // level's rules have run.
        std::ostringstream own;
        const int format = engine::lintFiles(group, own);
        // A map that fails the format check is not tried against the rules. Its own lines are
        // passed on unchanged, as for files that are no maps.
        if (format == 1 || !isMap(file)) {
            out << own.str();
            if (format == 1) status = 1;
            else if (format == 2 && status == 0) status = 2;
            continue;
        }
        // A map's status word comes last, after the format's warnings and the rules' lines.
        std::string lines = own.str(), statusLine;
        // Without its final newline, the text's last line starts after the last one left: "warning
        // a", then "ok m.tmx 3 layers", splits into the warning to print now and the status line
        // to keep.
        if (!lines.empty() && lines.back() == '\n') lines.pop_back();
        const size_t cut = lines.rfind('\n');
        statusLine = cut == std::string::npos ? lines : lines.substr(cut + 1);
        lines = cut == std::string::npos ? "" : lines.substr(0, cut + 1);
        out << lines;
        std::error_code ec;
        // A file on disk is used by its absolute path; any other name is looked up among the
        // resources.
        const std::string path = std::filesystem::exists(file, ec)
                                     ? std::filesystem::absolute(file, ec).string()
                                     : engine::FileUtils::getInstance()->fullPathForFilename(file);
        size_t errors = 0;
        // Any other map is checked for its format alone: it need not be a level.
        for (const LintProblem& p : lintMap(path, file, !everyMapALevel)) {
            out << (p.error ? "error " : "warning ") << p.text << "\n";
            if (p.error) ++errors;
        }
        if (errors == 0) {
            out << statusLine << "\n";
            if (format == 2 && status == 0) status = 2;
            continue;
        }
        // "ok NAME summary" or "partial NAME summary; ...": the same summary under the word error.
        const size_t space = statusLine.find(' ');
        // Only the first word is replaced: "ok m.tmx 3 layers" with two errors becomes "error
        // m.tmx 3 layers; 2 errors against the level's rules". A status line of one word has no
        // name in it, so the file's name is added.
        out << "error" << (space == std::string::npos ? " " + file : statusLine.substr(space)) << "; " << errors
            << (errors == 1 ? " error" : " errors") << " against the level's rules\n";
        status = 1;
    }
    return status;
}
