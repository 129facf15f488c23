#include "LevelCheck.h"

#include <algorithm>
#include <set>
#include <string>

#include "game/core/KindList.h"

namespace levels {

namespace {

// Behaviours whose death opens a level's boss gates, from the game's table of kinds.
#define GATE_AI(value, name, word, Class, traits) \
  if (Kind_HoldsGate & (traits)) s.insert(name);
const std::set<std::string> kGateAi = [] {
  std::set<std::string> s;
  IRONLEAP_BEHAVIOUR_KINDS(GATE_AI)
  return s;
}();
#undef GATE_AI

// A marker the hero must stand at: its cells free, solid ground right under its bottom row.
bool standsOnGround(const Level& l, const MapObject& o) {
  for (int c = o.col; c < o.col + o.w; ++c) {
    for (int r = o.row; r < o.row + o.h; ++r)
      if (isSolid(l.at(c, r))) return false;
  }
  // One solid cell under the bottom row is enough, so a wide marker may overhang an edge. Cells
  // outside the map read as solid.
  for (int c = o.col; c < o.col + o.w; ++c)
    if (isSolid(l.at(c, o.row + o.h))) return true;
  return false;
}

}  // namespace

std::vector<CheckProblem> LevelCheck::run(const Level& l) {
  std::vector<CheckProblem> out;
  auto problem = [&](int line, std::string what) { out.push_back({line, std::move(what)}); };
  bool hasComputer = false;
  for (auto& o : l.objects) hasComputer |= o.id == "Computer";

  if (l.house) {
    int born = 0;
    for (auto& o : l.objects) born += o.id == "Born";
    if (born != 1) problem(0, "the house needs exactly one \"Born\"");
    return out;
  }
  if (l.width < 150 || l.width > 400)
    problem(0, "the level is " + std::to_string(l.width) + " tiles wide; levels are 150 to 400");
  if (l.height < 20 || l.height > (hasComputer ? 56 : 40))
    problem(0, "the level is " + std::to_string(l.height) + " tiles high; levels are 20 to 40");

  int born = 0, pass = 0, record = 0, chests = 0;
  std::set<std::string> names;
  for (auto& o : l.objects) {
    bool marker = o.id == "Born" || o.id == "Pass" || o.id == "Record_Point" || o.id == "GoldChest";
    if (o.id == "Born") ++born;
    if (o.id == "Pass") ++pass;
    if (o.id == "GoldChest") {
      ++chests;
      if (!names.insert(o.prop("NAME")).second) problem(o.line, "two chests are named " + o.prop("NAME"));
    }
    if (o.id == "Record_Point") {
      ++record;
      double at = double(o.col) / l.width;
      if (at < 0.3 || at > 0.7) problem(o.line, "the record point should sit about halfway (30% to 70% of the width)");
    }
    if (marker && !standsOnGround(l, o)) problem(o.line, o.id + " must stand on solid ground in free cells");
    if (marker) {
      // Headroom: the hero stands here, so the 4 rows above the ground must be free.
      int ground = o.row + o.h;
      for (int r = ground - 4; r < ground; ++r)
        for (int c = o.col; c < o.col + std::min(o.w, 2); ++c)
          if (isSolid(l.at(c, r))) {
            problem(o.line, o.id + " has less than 4 tiles of headroom");
            r = ground;
            break;
          }
    }
  }
  if (born != 1) problem(0, "a level needs exactly one \"Born\", found " + std::to_string(born));
  if (pass != 1) problem(0, "a level needs exactly one \"Pass\", found " + std::to_string(pass));
  if (record != 1) problem(0, "a level needs exactly one \"Record_Point\", found " + std::to_string(record));
  if (chests != 3) problem(0, "a level needs three gold chests, found " + std::to_string(chests));
  // A gate only a boss's death opens would shut the way for good in a level without one.
  bool boss = false;
  for (auto& o : l.objects) boss |= o.group == "enemyGroup" && kGateAi.count(o.prop("AI")) != 0;
  for (auto& o : l.objects)
    if (o.id == "Boss_Gate" && !boss)
      problem(o.line, "a boss gate opens when the level's boss dies, and the level has no boss");
  return out;
}

}  // namespace levels
