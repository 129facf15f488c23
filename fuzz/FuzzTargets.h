// The body of every fuzz target, as plain functions: the libFuzzer programs in fuzz/ call them,
// and the unit tests replay each crash once found (tests/data/fuzz/<target>/) through the same code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/resource/Image.h"
#include "engine/resource/PlistReader.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TiledJson.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/CSVReader.h"
#include "game/data/UserData.h"

namespace fuzztargets {

// Texture atlases in both layouts.
inline int fuzzAtlas(const uint8_t* data, size_t size) {
    engine::skel::Atlas atlas;
    if (atlas.parse(fuzzsupport::text(data, size), "dir", "fuzz.atlas") && !atlas.getRegions().empty())
        (void)atlas.findRegion(atlas.getRegions()[0].name);
    return 0;
}

// BMFont text descriptions.
inline int fuzzBmfont(const uint8_t* data, size_t size) {
    engine::RefPtr<engine::BMFontConfiguration> font(new engine::BMFontConfiguration());
    font->release();
    font->initWithString(std::string(fuzzsupport::text(data, size)), "fuzz.fnt", "");
    return 0;
}

// CCZ containers and PVR v2/v3 textures, through the image decoder that picks the format.
// The size-only read of runs that draw nothing must agree with every texture the decoder takes.
inline int fuzzCczPvr(const uint8_t* data, size_t size) {
    engine::Image image, header;
    const bool decoded = image.initWithImageData(data, size, "fuzz.pvr.ccz");
    const bool read = header.initSizeFromImageData(data, size, "fuzz.pvr.ccz");
    const bool pvr =
        image.getFileType() == engine::Image::Format::PVR || image.getFileType() == engine::Image::Format::CCZ;
    if (decoded && pvr &&
        (!read || header.getWidth() != image.getWidth() || header.getHeight() != image.getHeight() ||
         header.getPixelFormat() != image.getPixelFormat()))
        __builtin_trap();
    return 0;
}

// The game's CSV tables.
inline int fuzzCsv(const uint8_t* data, size_t size) {
    std::unique_ptr<Table> t(CSVReader::Instance()->GenerateTable("fuzz", std::string(fuzzsupport::text(data, size))));
    return 0;
}

// XML property lists.
inline int fuzzPlist(const uint8_t* data, size_t size) {
    engine::Value v;
    std::string error;
    engine::PlistReader::parse(reinterpret_cast<const char*>(data), size, v, error);
    return 0;
}

// Stored save values: the encoded integers of the player's progress.
inline int fuzzSaveValues(const uint8_t* data, size_t size) {
    int v = 0;
    std::string text(fuzzsupport::text(data, size));
    if (UserData::decodeInt(text, v)) {
        int back = 0;
        UserData::decodeInt(UserData::encodeInt(v), back);
    }
    return 0;
}

// Skeleton JSON; a loaded skeleton is posed through every animation, with a crossfade and a skin
// switch, so timelines and the animation state see hostile data too. An input may carry its own
// atlas first, ended by a NUL byte (the seeds pair each real export with its real atlas, so the
// fuzzer starts from skeletons that load); without one a small fixed atlas is used.
inline int fuzzSkeletonJson(const uint8_t* data, size_t size) {
    using namespace engine::skel;
    static std::shared_ptr<Atlas> fixed = [] {
        auto a = std::make_shared<Atlas>();
        a->parse(
            "p.png\n\tsize: 64, 64\nbody\n\tbounds: 0, 0, 10, 20\n\toffsets: 5, 10, 20, 40\nsword\n\trotate: "
            "90\n\tbounds: 0, 40, 10, 4\n",
            "", "fuzz.atlas");
        return a;
    }();
    std::shared_ptr<Atlas> atlas = fixed;
    std::string_view input = fuzzsupport::text(data, size);
    if (size_t nul = input.find('\0'); nul != std::string_view::npos) {
        atlas = std::make_shared<Atlas>();
        if (!atlas->parse(input.substr(0, nul), "", "fuzz.atlas")) return 0;
        input = input.substr(nul + 1);
    }
    SkeletonJson json(atlas);
    auto skeletonData = json.readSkeletonData(input, "fuzz.json");
    if (!skeletonData) return 0;
    Skeleton skeleton(skeletonData);
    auto stateData = std::make_shared<AnimationStateData>(skeletonData);
    stateData->setDefaultMix(0.1f);
    AnimationState state(stateData);
    SkeletonDrawList draw;
    for (const auto& a : skeletonData->animations) {
        state.setAnimation(0, a.get(), true);
        state.addAnimation(1, a.get(), false, 0);
        for (int i = 0; i < 4; ++i) {
            state.update(0.07f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            draw.build(skeleton, engine::Color4F());
        }
    }
    for (const auto& s : skeletonData->skins) skeleton.setSkin(s.get());
    state.clearTracks();
    return 0;
}

// Sprite-sheet plists (frame formats 0 to 3).
inline int fuzzSpritesheet(const uint8_t* data, size_t size) {
    engine::SpriteSheetData sheet;
    std::string error;
    engine::SpriteSheetParser::parseData(reinterpret_cast<const char*>(data), size, sheet, error);
    return 0;
}

// TMX maps: every layer encoding (csv, base64, zlib, gzip, zstd, <tile> elements), object groups,
// properties, groups. Relative tileset files resolve into an empty directory.
inline int fuzzTmx(const uint8_t* data, size_t size) {
    engine::TMXMapInfo info;
    if (info.initWithXML(fuzzsupport::text(data, size), "/nonexistent/", "fuzz.tmx")) {
        size_t n = 0;
        for (const auto& l : info.getLayers()) n += l.tiles.size();
        for (const auto& l : info.getLayers())
            for (uint32_t g : l.tiles) (void)info.getTilesetForGID(g), (void)info.getTileProperties(g);
        for (const auto& ts : info.getTilesets()) (void)ts.getRectForGID(ts.firstGid + 1);
        (void)n;
    }
    return 0;
}

// Tiled's JSON maps, tilesets and templates: turned into their XML form and read, whichever kind
// the content says it is.
inline int fuzzTiledJson(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzsupport::text(data, size);
    const engine::TiledJsonKind kind = engine::tiledJsonKind(text);
    std::string xml, error;
    if (kind == engine::TiledJsonKind::None || !engine::tiledJsonToXml(text, kind, xml, error)) return 0;
    engine::TMXMapInfo info;
    if (kind == engine::TiledJsonKind::Map && info.initWithXML(xml, "/nonexistent/", "fuzz.tmj"))
        for (const auto& l : info.getLayers())
            for (uint32_t g : l.tiles) (void)info.getTilesetForGID(g);
    return 0;
}

struct Target {
    const char* name;  // the folder of its regression cases
    int (*run)(const uint8_t*, size_t);
};
inline const Target kTargets[] = {
    {"atlas", fuzzAtlas},
    {"bmfont", fuzzBmfont},
    {"ccz_pvr", fuzzCczPvr},
    {"csv", fuzzCsv},
    {"plist", fuzzPlist},
    {"save_values", fuzzSaveValues},
    {"skeleton_json", fuzzSkeletonJson},
    {"spritesheet", fuzzSpritesheet},
    {"tiled_json", fuzzTiledJson},
    {"tmx", fuzzTmx},
};

}  // namespace fuzztargets
