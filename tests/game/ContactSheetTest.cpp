// `ironleap --contact-sheet DIR` renders every sheet and every skeleton through the engine. The run
// writes into contact-engine/ of the build tree (the tests' working directory), where the pictures
// stay for looking at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/resource/Image.h"
#include "support/RunBinary.h"

namespace fs = std::filesystem;

TEST(ContactSheet, RendersAPageForEverySheetAndTheSkeletons) {
    const fs::path dir = fs::absolute("contact-engine");
    fs::remove_all(dir);
    auto r = testsupport::runIronleap({"--contact-sheet", dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    int sheets = 0, skeletons = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        sheets += name.rfind("sheet_", 0) == 0;
        skeletons += name.rfind("skeletons_", 0) == 0;
        engine::Image page;
        ASSERT_TRUE(page.initWithImageFile(e.path().string())) << name << ": " << page.getError();
        EXPECT_EQ(page.getWidth(), 1024) << name;
        // Drawn pages, not a flat ground: many colours.
        std::set<uint32_t> colours;
        const uint8_t* p = page.getData();
        for (int i = 0; i < page.getWidth() * page.getHeight(); i += 61)
            colours.insert(uint32_t(p[i * 4]) << 16 | uint32_t(p[i * 4 + 1]) << 8 | p[i * 4 + 2]);
        EXPECT_GE(colours.size(), 40u) << name;
    }
    EXPECT_GE(sheets, 15);    // every sheet of the tree, the big ones over several pages
    EXPECT_GE(skeletons, 3);  // 12 skeletons a page
}
