// Pictures for level designers from the level bot's runs: one per level (the map at four pixels a
// tile with the hero's winning path over it, the chests, the record point, the exit and every spot
// where a tried move killed the hero) and one chart of all levels (frames to win, hits taken,
// kills, moves tried and moves that died, chapter by chapter: the difficulty curve at a glance).
#pragma once
#include <string>
#include <vector>

#include "devtools/bot/LevelProbe.h"
#include "devtools/bot/Solver.h"

namespace bot {

// Writes the level picture as PNG. False when it could not be written.
bool drawLevelPicture(const LevelLayout& layout, const std::vector<LevelState>& path,
                      const std::vector<SolveResult::Spot>& deaths, const std::string& file);

struct ChartEntry {
    int chapter = 1, level = 1;
    int frames = 0;  // level frames of the winning script (0: not proved)
    long moves = 0;  // moves the search tried
    int hits = 0;    // blows the hero took on the winning line
    int kills = 0;   // enemies killed on it
    long died = 0;   // tried moves that ended in the hero's death
};
// Writes the chart as PNG: one row of bars per figure (frames to win, hits taken, kills, moves
// tried, moves that died), a bar per level in its chapter's colour with the level's number under
// it, each row scaled to its largest value (written beside the row's name); an unproved level's
// frames bar is red.
bool drawDifficultyChart(const std::vector<ChartEntry>& entries, const std::string& file);

// One line per level in `file` ("C-L frames moves hits kills died"), merged with what is there, so a chart can be
// drawn for all levels after runs of a few.
std::vector<ChartEntry> mergeChartData(const std::string& file, const std::vector<ChartEntry>& fresh);

}  // namespace bot
