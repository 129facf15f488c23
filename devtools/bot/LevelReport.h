// Pictures for level designers from the level bot's runs: one per level (the map at four pixels a
// tile with the hero's winning path over it, the chests, the record point, the exit and every spot
// where a tried move killed the hero) and one chart of all levels (frames to win and search effort,
// chapter by chapter: the difficulty curve at a glance).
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
};
// Writes the chart as PNG: per level, a bar of frames to win (chapter colour, red when unproved)
// and under it a thin grey bar of the search effort, both scaled to the largest.
bool drawDifficultyChart(const std::vector<ChartEntry>& entries, const std::string& file);

// One line per level in `file` ("C-L frames moves"), merged with what is there, so a chart can be
// drawn for all levels after runs of a few.
std::vector<ChartEntry> mergeChartData(const std::string& file, const std::vector<ChartEntry>& fresh);

}  // namespace bot
