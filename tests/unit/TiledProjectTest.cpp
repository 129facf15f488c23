// The committed Tiled project of the level maps is what the generator writes from the table of
// kinds today: a kind added to KindList.h (or a member to MapObjectClasses.h) without running
// `build/release/tools/tiled/ironleap_tiled content/levels` fails here.
#include <gtest/gtest.h>

#include <fstream>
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
