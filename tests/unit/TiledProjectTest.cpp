// The committed Tiled project of the level maps is what the generator writes from the table of
// kinds today: a kind added to KindList.h (or a member to MapObjectClasses.h) without running
// `build/release/tools/tiled/ironleap_tiled content/levels` fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "TiledProject.h"

namespace {
std::string committed(const char* name) {
    std::ifstream in(std::string(IRONLEAP_TEST_DATA) + "/../../content/levels/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(TiledProject, CommittedFilesMatchTheTableOfKinds) {
    EXPECT_EQ(committed("ironleap.tiled-project"), tiled::projectFile())
        << "run build/release/tools/tiled/ironleap_tiled content/levels";
    EXPECT_EQ(committed("objecttypes.xml"), tiled::objectTypesFile())
        << "run build/release/tools/tiled/ironleap_tiled content/levels";
}

// Every object type the shipped maps use is a class of the project, so a designer opening one sees
// its properties and a map of their own can use it.
TEST(TiledProject, CoversEveryTypeTheShippedMapsUse) {
    const std::string types = committed("objecttypes.xml");
    const std::regex typeAttr("<object [^>]*type=\"([^\"]+)\"");
    std::set<std::string> missing;
    int maps = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(IRONLEAP_DEFAULT_RES_DIR) + "/maps")) {
        if (e.path().extension() != ".tmx") continue;
        ++maps;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        for (std::sregex_iterator m(text.begin(), text.end(), typeAttr), end; m != end; ++m)
            if (types.find("<objecttype name=\"" + (*m)[1].str() + "\"") == std::string::npos)
                missing.insert((*m)[1].str());
    }
    EXPECT_GT(maps, 50);
    std::string list;
    for (const auto& t : missing) list += " " + t;
    EXPECT_TRUE(missing.empty()) << "types without a class:" << list;
}
