/*
 * Loads small pictures in several formats and checks their pixels, saves and reloads a picture,
 * and feeds in files that must be refused. Tests write into the fixture's temporary directory,
 * which is also the resource root, so images load by bare name. Pixels are compared through one
 * helper that expects tightly packed rows of four bytes per pixel. A refused file must leave no
 * pixels, a width of 0 and a single log line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "unit/PvrFixtures.h"

using namespace engine;
using namespace fixtures;
using testsupport::writeFile;

namespace {

// Needs a loaded image and a point inside it. Pixel (1, 0) of a 2-wide image starts at byte (0 * 2
// + 1) * 4 = 4. The result holds ints, so a failed comparison prints numbers.
std::vector<int> pixel(const Image& img, int x, int y) {
    const uint8_t* p = img.getData() + (size_t(y) * img.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setDefaultResourceRootPath(dir.path()); }
    void TearDown() override { FileUtils::destroyInstance(); }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(ImageTest, EveryFormatLoadsAsPremultipliedRgba) {
    // 2x1: half-transparent red, opaque green. PNG and a straight-alpha CCZ/PVR come out premultiplied;
    // a PVR flagged premultiplied is taken as it is.
    const Bytes straight = {255, 0, 0, 128, 0, 255, 0, 255};
    // Red becomes 255 * 128 / 255 = 128, while the opaque green keeps its value.
    const Bytes premul = {128, 0, 0, 128, 0, 255, 0, 255};
    writeFile(dir / "a.pvr.ccz", ccz(pvr3(2, 1, straight)));
    writeFile(dir / "a.pvr", pvr3(2, 1, premul, kRGBA8888, 0x02));
    writeFile(dir / "legacy.pvr", pvr2(2, 1, 0x12, straight));
    std::filesystem::copy_file(std::string(IRONLEAP_TEST_DATA) + "/resource/red_half_green.png", dir / "a.png");
    for (const char* name : {"a.png", "a.pvr.ccz", "a.pvr", "legacy.pvr"}) {
        Image img;
        ASSERT_TRUE(img.initWithImageFile(name)) << name << ": " << img.getError();
        EXPECT_EQ(img.getWidth(), 2);
        EXPECT_EQ(img.getHeight(), 1);
        EXPECT_TRUE(img.hasPremultipliedAlpha());
        EXPECT_EQ(pixel(img, 0, 0), (std::vector<int>{128, 0, 0, 128})) << name;
        EXPECT_EQ(pixel(img, 1, 0), (std::vector<int>{0, 255, 0, 255})) << name;
        EXPECT_EQ(img.getFilePath(), dir / name);
    }
}

TEST_F(ImageTest, SavedPngAndJpgReadBack) {
    // 16x16 in four solid 8x8 quadrants (JPG blocks), top: red, blue; bottom: green, white.
    const uint8_t quad[4][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}};
    Bytes rows;
    // Integer division picks the quadrant: pixel (12, 3) gives 0 * 2 + 1 = 1, blue, and (3, 12)
    // gives 1 * 2 + 0 = 2, green.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) rows.insert(rows.end(), quad[(y / 8) * 2 + x / 8], quad[(y / 8) * 2 + x / 8] + 4);
    Image src;
    ASSERT_TRUE(src.initWithRawData(rows.data(), 16, 16, true));
    for (const char* name : {"out.png", "out.jpg"}) {
        ASSERT_TRUE(src.saveToFile(dir / name)) << name;
        Image back;
        ASSERT_TRUE(back.initWithImageFile(name)) << back.getError();
        bool png = name[4] == 'p';
        EXPECT_EQ(back.getFileType(), png ? Image::Format::PNG : Image::Format::JPG);
        for (int q = 0; q < 4; ++q) {
            // Samples the middle of each quadrant, such as (12, 12) for q = 3, away from the
            // colour edges.
            std::vector<int> got = pixel(back, (q % 2) * 8 + 4, (q / 2) * 8 + 4);
            // PNG must match exactly; JPG is lossy, so a difference of up to 24 per channel is
            // allowed.
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], quad[q][c], png ? 0 : 24) << name << " quadrant " << q;
        }
    }
}

TEST_F(ImageTest, BadFilesGiveOneTaggedLineAndNoPixels) {
    Bytes png(24, 0);  // a PNG signature and an IHDR claiming 9000 x 1
    // PNG stores numbers high byte first: 0x23 * 256 + 0x28 = 8960 + 40 = 9000.
    const uint8_t head[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                            'I',  'H', 'D', 'R', 0,    0,    0x23, 0x28, 0, 0, 0, 1};
    std::copy(std::begin(head), std::end(head), png.begin());
    // Keeps only the 8-byte signature and fills up to 200 bytes with one repeated value, so no
    // valid chunk follows it.
    Bytes brokenPng(head, head + 8);
    brokenPng.resize(200, 0x41);
    writeFile(dir / "huge.png", png);
    writeFile(dir / "broken.png", brokenPng);
    writeFile(dir / "text.png", std::string("just some text"));
    // The PVR is 116 bytes, 64 of them pixels (4 * 4 * 4), while the CCZ header is told 117.
    writeFile(dir / "short.pvr.ccz", ccz(pvr3(4, 4, Bytes(64)), 117));
    writeFile(dir / "empty.png", std::string());
    // JPG magic in front of an SVG: only the JPG decoder may look at it, never a format sniffer.
    writeFile(dir / "svg.jpg", std::string("\xFF\xD8\xFF<svg xmlns='http://www.w3.org/2000/svg' width='4' "
                                           "height='4'><rect width='4' height='4' fill='red'/></svg>"));
    // An empty why checks only the start of the line, up to the file name, and leaves the reason
    // open.
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"missing.png", "file not found"},
        {"huge.png", "size 9000x1 is larger than 8192 on a side"},
        {"broken.png", ""},
        {"text.png", "unknown image format"},
        {"short.pvr.ccz", "inflated 116 bytes, the header declares 117"},
        {"empty.png", "empty file"},
        {"svg.jpg", ""},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        Image img;
        EXPECT_FALSE(img.initWithImageFile(c.name)) << c.name;
        EXPECT_EQ(img.getData(), nullptr);
        EXPECT_EQ(img.getWidth(), 0);
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(log.lines[0].rfind(std::string("texture: cannot load \"") + c.name + "\": " + c.why, 0), 0u)
            << log.lines[0];
        EXPECT_NE(img.getError(), "");
    }
}
