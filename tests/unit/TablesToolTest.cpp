// The tables baker refuses shop and achievement rows the game cannot price or count: a missing
// price, a negative price, reward or target, a target that is not a number. Each stops the
// content build with the file and the line of the row.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {
// Runs the baker over a copy of the content with one table replaced; exit status and stderr.
int bake(const testsupport::TempDir& dir, const std::string& table, const std::string& text, std::string& err) {
    fs::create_directories(dir / "content/tables");
    fs::copy(IRONLEAP_CONTENT_DIR "/tables", dir / "content/tables", fs::copy_options::recursive);
    fs::create_directories(dir / "content/texts");
    fs::copy_file(IRONLEAP_CONTENT_DIR "/texts/text.plist", dir / "content/texts/text.plist");
    testsupport::writeFile(dir / ("content/tables/" + table), text);
    std::string cmd = std::string(IRONLEAP_TABLES_TOOL) + " " + (dir / "content") + " " + (dir / "res") + " " +
                      (dir / "stamp") + " 2>&1";
    err.clear();
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) err += buf;
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(TablesTool, RefusesUnpricedAndUncountableRowsNamingFileAndLine) {
    const std::string heroHead = "Heroes.\nID,NAME,PRICE\n";
    const std::string cjHead = "Achievements.\nID,MaxCount,Reward,Name,Descript\n";
    std::string cjRows;
    for (int i = 2; i <= 19; ++i) cjRows += "CJ" + std::to_string(i) + ",5,100,T,D\n";
    struct Case {
        const char* table;
        std::string text;
        const char* where;  // "file:line" expected in the message; null: accepted
    } cases[] = {
        {"HeroTable.csv", heroHead + "1,Puzo,0\n2,Lara,\n3,Ryan,12000\n4,ASIMO,12000\n", "HeroTable.csv:4:"},
        {"HeroTable.csv", heroHead + "1,Puzo,0\n2,Lara,12000\n3,Ryan,-5\n4,ASIMO,12000\n", "HeroTable.csv:5:"},
        {"HeroTable.csv", heroHead + "1,Puzo,0\n2,Lara,12000\n3,Ryan\n4,ASIMO,12000\n", "HeroTable.csv:5:"},
        {"achievement.csv", cjHead + "CJ1,many,300,T,D\n" + cjRows, "achievement.csv:3:"},
        {"achievement.csv", cjHead + "CJ1,20,-300,T,D\n" + cjRows, "achievement.csv:3:"},
        {"achievement.csv", cjHead + "CJ1,20,300,T,D\n" + cjRows, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempDir dir;
        std::string err;
        int status = bake(dir, c.table, c.text, err);
        if (!c.where) {
            EXPECT_EQ(status, 0) << err;
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find(c.where), std::string::npos) << err;
    }
}
