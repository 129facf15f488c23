// The bot's sense of direction: distances round walls, and through them only when a goal is shut in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/bot/NavigationField.h"

namespace {

// Rows are given top first, as drawn; '#' is a solid tile. Tiles are 32 points square.
bot::LevelLayout layoutOf(const std::vector<std::string>& drawing) {
    bot::LevelLayout l;
    l.rows = static_cast<int>(drawing.size());
    l.columns = static_cast<int>(drawing[0].size());
    l.solid.assign(static_cast<size_t>(l.rows) * l.columns, 0);
    for (int r = 0; r < l.rows; ++r)
        for (int c = 0; c < l.columns; ++c)
            l.solid[static_cast<size_t>(l.rows - 1 - r) * l.columns + c] = drawing[r][c] == '#' ? 1 : 0;
    return l;
}

float centre(int tile) { return tile * 32.0f + 16.0f; }
// The row counted from the bottom, as the layout counts.
float rowFromTop(const bot::LevelLayout& l, int r) { return centre(l.rows - 1 - r); }

TEST(NavigationField, GoesRoundAWallWithAGapAndThroughOneThatShutsTheGoalIn) {
    // A thin wall with a way over it: over it is the way, though through it would cost less.
    const bot::LevelLayout open = layoutOf({
        "...............",
        "..........#....",
        "..........#....",
        "..........#....",
        "..........#....",
        "..........#....",
        "###############",
    });
    const bot::NavigationField round(open, centre(13), rowFromTop(open, 5), 1);
    EXPECT_EQ(round.distance(centre(1), rowFromTop(open, 5) - 16), 5 + 12 + 5);

    // The same goal in a closed vault: still somewhere to head for, at the price of the wall.
    const bot::LevelLayout vault = layoutOf({
        "...................",
        "........#######....",
        "........#.....#....",
        "........#.....#....",
        "........#.....#....",
        "........#######....",
        "...................",
        "###################",
    });
    const bot::NavigationField shut(vault, centre(11), rowFromTop(vault, 3), 1);
    const int outside = shut.distance(centre(1), rowFromTop(vault, 6) - 16);
    EXPECT_LT(outside, bot::NavigationField::kUnreachable);
    EXPECT_GE(outside, 10 + bot::NavigationField::kWallCost);
    // Nearer the vault is nearer the goal: the field still points the way.
    EXPECT_LT(shut.distance(centre(7), rowFromTop(vault, 6) - 16), outside);
}

}  // namespace
