// The baked sprite sheets and pictures: every frame the game loads by name is in the sheet it
// loads (or, for sheets only ever loaded together, in one of them), every frame lies inside its
// texture, no name is in two sheets (removing one sheet's frames would otherwise take the other's
// away), every sheet fits a phone's GL (at most 2048 a side) and is mostly picture, and the art
// generator rejects a malformed source with file and line.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const std::string kRes = IRONLEAP_DEFAULT_RES_DIR;

// Reads a whole file in binary. A file that cannot be opened gives an empty string, so callers
// check the content instead of an error code.
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A plist dict is a flat run of key and value elements, so the value of a key is the element right
// after it. A missing key gives a null node, which pugixml lets callers query further, reading as
// empty text.
pugi::xml_node valueOf(pugi::xml_node dict, const std::string& key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (key == k.text().get()) return k.next_sibling();
    return {};
}

// What the plist says about one sheet: the stated texture size, and each frame's rectangle after
// any turning.
struct SheetInfo {
    int texW = 0, texH = 0;
    std::map<std::string, std::vector<int>> frames;  // name -> x, y, w, h as they lie in the texture
};

// PVR v3 channel names and bit counts of the plist's pixelFormat, and bytes per texel.
struct Layout {
    // The first two are compared with the words at offsets 8 and 12 of the PVR header. Both hold
    // one byte per channel, the first channel in the lowest byte: 0x00050605 means 5, 6 and 5
    // bits.
    uint32_t order, bits, bytes;
};
Layout layoutOf(const std::string& pixelFormat) {
    if (pixelFormat == "RGBA4444") return {0x61626772u, 0x04040404u, 2};
    if (pixelFormat == "RGB565") return {0x00626772u, 0x00050605u, 2};
    // Any other format name fails the test here, but a layout is still returned so that loadSheet
    // can go on and report the rest.
    EXPECT_EQ(pixelFormat, "RGBA8888");
    return {0x61626772u, 0x08080808u, 4};
}

// Reads a plist frame list and checks its texture: CCZ!, zlib, PVR v3 of the stated size and pixel
// format. A rotated frame's rect gives its upright size; it lies turned, h wide and w high.
SheetInfo loadSheet(const std::string& plist) {
    // The checks here are EXPECT and not ASSERT because gtest's fatal assertions can only return
    // from a void function. After a failure the caller still gets whatever could be read.
    SheetInfo s;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((kRes + "/" + plist).c_str())) << plist;
    pugi::xml_node top = doc.child("plist").child("dict");
    pugi::xml_node meta = valueOf(top, "metadata");
    // The size is written like {1024,512}, width first. Both numbers stay 0 if the text does not
    // match.
    EXPECT_TRUE(std::sscanf(valueOf(meta, "size").text().get(), "{%d,%d}", &s.texW, &s.texH) == 2) << plist;
    std::string tex =
        readAll(fs::path(kRes + "/" + plist).parent_path() / valueOf(meta, "textureFileName").text().get());
    EXPECT_EQ(tex.substr(0, 4), "CCZ!") << plist;
    // A CCZ file has a 16-byte header before the zlib stream; a shorter file has nothing to
    // unpack.
    if (tex.size() > 16) {
        // The unpacked length is stored big-endian in bytes 12 to 15: 00 01 00 34 gives 65536 + 52
        // = 65588. The casts to uint8_t keep bytes of 128 and over from turning negative.
        uLongf len = uLongf(uint8_t(tex[12])) << 24 | uLongf(uint8_t(tex[13])) << 16 | uLongf(uint8_t(tex[14])) << 8 |
                     uLongf(uint8_t(tex[15]));
        // The buffer has exactly the stated length, so a stream that unpacks to more makes
        // uncompress return an error instead of Z_OK.
        std::string pvr(len, '\0');
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(pvr.data()), &len,
                             reinterpret_cast<const Bytef*>(tex.data() + 16), uLong(tex.size() - 16)),
                  Z_OK)
            << plist;
        // Copies four bytes out in the machine's own order, which matches the little-endian file
        // on little-endian hosts. memcpy avoids reading through a misaligned pointer.
        auto u32 = [&](size_t o) {
            uint32_t v;
            std::memcpy(&v, pvr.data() + o, 4);
            return v;
        };
        Layout l = layoutOf(valueOf(meta, "pixelFormat").text().get());
        EXPECT_EQ(u32(0), 0x03525650u) << plist;
        EXPECT_EQ(u32(8), l.order) << plist;
        EXPECT_EQ(u32(12), l.bits) << plist;
        // The PVR header stores height before width, the reverse of the plist's size.
        EXPECT_EQ(int(u32(24)), s.texH) << plist;
        EXPECT_EQ(int(u32(28)), s.texW) << plist;
        // The file must be a 52-byte header and one full image with nothing after it, so no
        // mipmaps and no metadata. For 1024 x 512 in RGBA4444 that is 52 + 1024 * 512 * 2 =
        // 1048628 bytes.
        EXPECT_EQ(pvr.size(), 52u + size_t(s.texW) * s.texH * l.bytes) << plist;
    }
    pugi::xml_node frames = valueOf(top, "frames");
    // In this dict the keys are the frame names, and the element after each key is the dict that
    // describes the frame.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        int x, y, w, h;
        EXPECT_EQ(std::sscanf(valueOf(k.next_sibling(), "frame").text().get(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
        // A plist bool is an empty element named true or false, so the tag name is the value. A
        // rotated {{10,20},{30,50}} is stored as 10, 20, 50, 30, the area it really takes up in
        // the texture.
        if (std::string(valueOf(k.next_sibling(), "rotated").name()) == "true") std::swap(w, h);
        s.frames[k.text().get()] = {x, y, w, h};
    }
    return s;
}

// Expands a printf pattern with one %d over first to last, both included: "CJ%d.png", 1, 3 gives
// CJ1.png, CJ2.png and CJ3.png. A name is cut off at 127 characters.
std::vector<std::string> numbered(const char* pattern, int first, int last) {
    std::vector<std::string> out;
    char buf[128];
    for (int i = first; i <= last; ++i) std::snprintf(buf, sizeof buf, pattern, i), out.push_back(buf);
    return out;
}

// A sheet, by its path under the resource root, and the frames that must be in it. The sheet may
// hold more frames than are listed.
struct Expect {
    const char* plist;
    std::vector<std::string> frames;
};

// The table of what the game asks for by name. It is kept by hand, so a frame newly loaded by the
// game is checked only once it is added here.
std::vector<Expect> expectedSheets() {
    // Takes the first list by value, so it can be extended and returned without changing the
    // caller's. Calls are nested to join more than two lists.
    auto cat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    return {
        {"game_ui/game_ui.plist",
         {"left.png",          "right.png",          "button_a.png",       "button_b.png",      "hud_coins.png",
          "hud_life.png",      "hud_hp.png",         "blue_bar.png",       "hud_baoxiang.png",  "hud_baoxiang_gray.png",
          "pause_up.png",      "pause_p.png",        "mobankuang.png",     "moban.png",         "clip.png",
          "over_bg.png",       "infos.png",          "chilun.png",         "reset.png",         "home.png",
          "continue.png",      "more.png",           "rate.png",           "share.png",         "next.png",
          "shop.png",          "save_me.png",        "over_win.png",       "over_win_line.png", "over_win_role.png",
          "over_lose.png",     "over_lose_line.png", "over_lose_role.png", "star_bg.png",       "star_1.png",
          "star_11.png",       "save_record.png",    "red_warning.png",    "shadow.png",        "clip2.png",
          "head2.png",         "button_yes.png",     "button_no.png",      "share_up.png",      "share_p.png",
          "house_back_up.png", "house_back_p.png"}},
        {"common/common.plist", {"empty.png", "chengjiu_bg.png", "loading1.png", "loading2.png"}},
        {"startRes/startRes.plist",
         {"start_bg.jpg", "left_role.png", "right_role.png", "titiel.png", "startBT_up.png", "startBT_p.png"}},
        {"selectLevel/selectLevel1.plist",
         {"select_biglevel_shadow.png",
          "select_biglevel1_open.png",
          "select_biglevel2_open.png",
          "select_biglevel2_closed.png",
          "select_biglevel3_open.png",
          "select_biglevel3_closed.png",
          "select_biglevel_continued.png",
          "big_lock.png",
          "honor_up.png",
          "honor_p.png",
          "shop_up.png",
          "shop_p.png",
          "weapon_up.png",
          "weapon_p.png",
          "role_up.png",
          "role_p.png",
          "select_smalllevel_bg.png",
          "select_x1.png",
          "select_x2.png",
          "select_dir.png",
          "select_circile_up.png",
          "select_circile_p.png",
          "smalllevel_squar.png",
          "smalllevel_star.png",
          "small_lock.png",
          "sl_lx_1.png",
          "sl_lx_2.png",
          "sl_lx_3.png"}},
        // the opaque skies of the chapter selection (always loaded with selectLevel1)
        {"selectLevel/selectLevel2.plist", cat(numbered("smalllevel%d_bg.png", 1, 3), {"select_biglevel_bg.jpg"})},
        {"shop/shop.plist",
         cat(cat(cat(numbered("weapon_%d.png", 1, 8), numbered("hero_%d.png", 1, 4)),
                 cat(numbered("heroShadow_%d.png", 1, 4), numbered("decoration_%d.png", 0, 9))),
             {"shop_bg.png", "shop_buy.png", "shop_close_selected.png", "shop_close_unselected.png", "shop_gold.png",
              "shop_infoBtn_selected.png", "shop_infoBtn_unselected.png", "shop_itemBg.png", "shop_itemBg_selectBg.png",
              "shop_switch_selected.png", "shop_titleBg_selected.png", "shop_titleBg_unselected.png",
              "shop_equipedIcon.png", "hero2.png", "heroShadow2.png"})},
        {"chengjiu/chengjiu.plist", cat(cat(numbered("CJ%d.png", 1, 19), numbered("CJ%d_gray.png", 1, 19)),
                                        {"chengjiu_tips.png", "cj_base.png", "cj_bl.png", "lingjiang_up.png",
                                         "lingjiang_p.png", "hasfinish.png", "nofinish.png"})},
        {"projectiles/projectiles.plist",
         cat(cat(cat(numbered("turntable00%d.png", 0, 7), numbered("huoyan%d.png", 1, 5)),
                 cat(numbered("laser%d.png", 1, 5), numbered("boom_woodbox_000%d.png", 2, 8))),
             cat(cat(numbered("bounce%d.png", 1, 3), numbered("dy%d.png", 1, 3)),
                 cat(cat(numbered("hurt%d.png", 1, 4), numbered("attack_hurt%d.png", 1, 4)),
                     cat(cat(numbered("water_flower%d.png", 1, 5), numbered("protect%d.png", 1, 4)),
                         {"hp.png",
                          "full_hp.png",
                          "chest.png",
                          "energy.png",
                          "r_gem.png",
                          "b_gem.png",
                          "y_gem.png",
                          "diamond.png",
                          "pitfallProtect.png",
                          "hudun.PNG",
                          "break_box1.png",
                          "break_box2.png",
                          "break_box3.png",
                          "break_box4.png",
                          "destroy_all.png",
                          "baoxiang_closed.png",
                          "baoxiang_open.png",
                          "eff_xuanguang.png",
                          "dici_base.png",
                          "dici_no_blood.png",
                          "dici_blood.png",
                          "rot_left.png",
                          "rot_center.png",
                          "rot_right.png",
                          "twokey.png",
                          "light.png",
                          "fire_base.png",
                          "jiguang.png",
                          "laser.png",
                          "water1.jpg",
                          "step1_left.png",
                          "step1_center.png",
                          "point.png"}))))},
        {"projectiles/gas.plist", cat(numbered("gas_bubble%d.png", 1, 4), {"gas1.png"})},
        {"backgrounds/level1_res.plist",
         cat(cat(cat(numbered("cloud_%d.png", 1, 5), numbered("l1_building_%d.png", 1, 9)),
                 cat(numbered("l1_tree_%d.png", 1, 6), numbered("shazi%d.png", 1, 3))),
             {"l1_bg.jpg", "l1_1.png", "l1_2.png", "l1_stone_1.png", "l1_stone_2.png"})},
        {"backgrounds/level2_res.plist", cat(cat(numbered("l2_cloud_%d.png", 1, 5), numbered("liuxing%d.png", 1, 3)),
                                             {"l2_bg.jpg", "l2_bg_1.png", "l2_1.png", "l2_2.png"})},
        {"backgrounds/level2_res2.plist",
         cat(cat(numbered("l2_building_%d.png", 1, 5), numbered("l2_tree_%d.png", 1, 4)),
             numbered("l2_stone_%d.png", 1, 5))},
        // chapter 3 loads its two sheets together: the opaque backdrops have one of their own
        {"backgrounds/level3_res.plist", {"l3_bg.jpg", "l3_1.jpg", "l3_2.png"}},
        {"backgrounds/level3_res2.plist",
         {"l3_behand1.png", "l3_behand2.png", "l3_building1.png", "l3_building2.png", "l3_front1.png", "l3_front2.png",
          "l3_dn1.png", "l3_dn2.png", "l3_dn3.png"}},
    };
}

TEST(ContentSheets, EverySheetHoldsTheFramesTheGameLoadsFromIt) {
    // Maps each frame name to the first sheet it was found in, across the whole loop, so that a
    // second sheet with the same name is noticed.
    std::map<std::string, std::string> owner;
    for (const Expect& e : expectedSheets()) {
        SCOPED_TRACE(e.plist);
        SheetInfo s = loadSheet(e.plist);
        // Goes by the list, while the loop below goes by every frame the sheet has, listed or not.
        for (const std::string& f : e.frames) EXPECT_TRUE(s.frames.count(f)) << "missing frame " << f;
        for (auto& [name, r] : s.frames) {
            // r is x, y, width and height with the turn already applied, so it can be compared
            // with the texture size directly. A frame may touch the right or bottom edge but must
            // not be empty.
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= s.texW &&
                        r[1] + r[3] <= s.texH)
                << name << " lies outside the texture";
            // emplace leaves an existing entry alone, so on a clash the iterator points at the
            // earlier sheet and the message can name both.
            auto [it, fresh] = owner.emplace(name, e.plist);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << " and " << e.plist;
        }
    }
}

// Many phones' GLES2 refuses textures over 2048, and a sheet's empty corners are texture memory all
// the same: every baked sheet is at most 2048 x 2048 and at least 80 % covered by its frames.
TEST(ContentSheets, EverySheetFitsAPhoneAndIsMostlyPicture) {
    // The sheets are found by searching the resource folder, so one that is not in expectedSheets
    // is measured too. Plists that name no texture are not sheets and are passed over.
    std::vector<std::string> plists;
    for (auto& e : fs::recursive_directory_iterator(kRes))
        if (e.path().extension() == ".plist" &&
            readAll(e.path()).find("<key>textureFileName</key>") != std::string::npos)
            plists.push_back(fs::relative(e.path(), kRes).string());
    // Without this, a search that found nothing would let the loop below pass without checking
    // anything.
    EXPECT_GE(plists.size(), expectedSheets().size());
    for (const std::string& plist : plists) {
        SCOPED_TRACE(plist);
        SheetInfo s = loadSheet(plist);
        EXPECT_LE(s.texW, 2048);
        EXPECT_LE(s.texH, 2048);
        // Frames with the same rectangle are counted once; counting an alias again would make a
        // sheet look fuller than it is.
        std::set<std::vector<int>> places;  // an alias shares its frame's place
        long covered = 0;
        for (auto& [name, r] : s.frames)
            if (places.insert(r).second) covered += long(r[2]) * r[3];
        // The products are taken in double so that the division is not a whole-number one. A 1024
        // x 512 sheet has 524288 texels and needs at least 419431 of them covered.
        EXPECT_GE(double(covered) / (double(s.texW) * s.texH), 0.80) << s.texW << "x" << s.texH;
    }
}

TEST(ContentSheets, StandalonePicturesAndFontsExist) {
    std::vector<std::string> files = {
        "logo/logo.png",    "maps/sence.png",       "maps/sence_2.png",     "maps/sence_3.png", "maps/zhuangshi.png",
        "maps/beijing.jpg", "projectiles/gas1.png", "projectiles/gas2.png", "fonts/pro-b.ttf",  "fonts/impact.ttf",
        "fonts/score.fnt",  "fonts/score_0.png",    "shaders/greyScale.fsh"};
    for (auto& w : numbered("projectiles/water%d.jpg", 1, 5)) files.push_back(w);
    for (auto& f : files) {
        std::string bytes = readAll(kRes + "/" + f);
        EXPECT_FALSE(bytes.empty()) << f;
        // The first bytes are checked as well as the name: a PNG has the letters PNG after one
        // leading byte, and a JPEG begins with FF D8. Fonts and the shader only have to be
        // non-empty.
        if (f.ends_with(".png")) {
            EXPECT_EQ(bytes.substr(1, 3), "PNG") << f;
        } else if (f.ends_with(".jpg")) {
            EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8") << f;
        }
    }
    // the tile sets are 8 x 8 tiles of 32 points
    std::string png = readAll(kRes + "/maps/sence.png");
    // Reads a big-endian number, the byte order PNG uses. Width is at byte 16 and height at 20,
    // after the 8-byte signature and the length and type of the first chunk.
    auto be32 = [&](size_t o) {
        return uint32_t(uint8_t(png[o])) << 24 | uint32_t(uint8_t(png[o + 1])) << 16 |
               uint32_t(uint8_t(png[o + 2])) << 8 | uint32_t(uint8_t(png[o + 3]));
    };
    // Has to stop the test, since the reads below go up to byte 23. The expected 256 is 8 tiles of
    // 32.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(be32(16), 256u);
    EXPECT_EQ(be32(20), 256u);
}

TEST(ContentSheets, ScoreFontCoversDigitsAndPointsAtItsPage) {
    std::string fnt = readAll(kRes + "/fonts/score.fnt");
    EXPECT_NE(fnt.find("page id=0 file=\"score_0.png\""), std::string::npos);
    // The font file lists characters by code, so '0' is looked up as "char id=48 ". The space at
    // the end keeps a longer number that starts with the same digits from matching.
    for (char c : std::string("0123456789x+-/"))
        EXPECT_NE(fnt.find("char id=" + std::to_string(int(c)) + " "), std::string::npos) << c;
}

// Runs the generator on a small source; returns its exit status and what it printed.
std::pair<int, std::string> runArt(const std::string& source, const fs::path& out) {
    // The folder must exist before the source is written into it. The generator then gets out/res
    // for its results and out/stamp as its stamp file.
    fs::create_directories(out);
    std::string src = (out / "case.art").string();
    // The stream is a temporary, so it is closed at the end of this statement and the source is on
    // disk before the generator starts.
    std::ofstream(src) << source;
    // popen reads only standard output, so error messages are sent there too. The tool's path is
    // relative, so the test must run from the folder that contains tools/art.
    std::string cmd =
        "tools/art/ironleap_art group " + src + " " + (out / "res").string() + " " + (out / "stamp").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string text;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) text += buf;
    // pclose waits for the tool and returns its wait status, not the bare exit code, so callers
    // should only compare it with 0. A failed popen gives -1, which counts as failure as well.
    int status = p ? pclose(p) : -1;
    return {status, text};
}

TEST(ContentSheets, MalformedSourceStopsTheGeneratorWithFileAndLine) {
    // Each source has one mistake, and the message is matched as a part of the output. Lines count
    // from 1, so a bad frame under the sheet line is reported at case.art:2. Mistakes that concern
    // the packed sheet, such as a frame that does not fit, are expected with the sheet's name
    // instead.
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"sheet t/t\nframe a.png coin w=32\n", "case.art:2: missing h="},
        {"sheet t/t\nframe a.png nosuchkind w=8 h=8\n", "case.art:2: unknown picture kind \"nosuchkind\""},
        {"frame a.png coin w=8 h=8\n", "case.art:1: frame before any sheet line"},
        {"sheet t/t\nframe a.png coin w=eight h=8\n", "case.art:2: w: \"eight\" is not a number"},
        {"sheet t/t\nframe a.png icon w=8 h=8 icon=dot color=blurple\n",
         "case.art:2: color: unknown colour \"blurple\""},
        {"sheet t/t\nframe a.png coin w=8 h=8\nframe a.png coin w=8 h=8\n", "case.art:3: frame a.png appears twice"},
        {"sheet t/t pixels=RGB555\n", "case.art:1: pixels must be RGBA8888, RGBA4444 or RGB565"},
        // RGB565 has no alpha: a soft-edged picture would get a black box round it
        {"sheet t/t pixels=RGB565\nframe a.png coin w=16 h=16\n", "t/t: frame a.png is not opaque"},
        {"sheet t/t\nframe a.png solid w=2100 h=8 color=#ff0000\n", "t/t: frames do not fit in a 2048 x 2048 texture"},
    };
    // All cases share one folder, and each run overwrites case.art.
    testsupport::TempDir tmp;
    const fs::path dir = tmp.path();
    for (const Case& c : cases) {
        auto [status, text] = runArt(c.source, dir);
        EXPECT_NE(status, 0) << c.source;
        EXPECT_NE(text.find(c.message), std::string::npos) << "got: " << text;
        // A failed run must leave no stamp behind. As the folder is shared, a stamp left by one
        // case would also fail the cases after it.
        EXPECT_FALSE(fs::exists(dir / "stamp"));
    }
}

// Bakes one source in two separate folders and compares the results byte by byte. The source has
// both a numbered series of frames and a single frame.
TEST(ContentSheets, BakingIsDeterministic) {
    const char* src = "sheet t/t\nframes c%d.png 0 3 coin w=32 h=32\nframe b.png button w=90 h=90 icon=home\n";
    testsupport::TempDir ta, tb;
    const fs::path a = ta.path(), b = tb.path();
    // A failed run ends the test here, as there would be no output worth comparing.
    ASSERT_EQ(runArt(src, a).first, 0);
    ASSERT_EQ(runArt(src, b).first, 0);
    for (const char* f : {"res/t/t.plist", "res/t/t.pvr.ccz"}) {
        // Two missing files would both read as empty and compare equal, so the content is checked
        // first.
        EXPECT_FALSE(readAll(a / f).empty()) << f;
        EXPECT_EQ(readAll(a / f), readAll(b / f)) << f;
    }
}

}  // namespace
