#include "engine/lint/ResourceLinter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/resource/PlistReader.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace engine {

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    std::string x = suffix;
    if (s.size() < x.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - x.size() + i])) != x[i]) return false;
    return true;
}

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Loaders often start their message with the file name; the line names the file already.
std::string withoutPrefix(std::string message, const std::string& file, const std::string& path) {
    for (const std::string& p : {path + ": ", file + ": ", path + " ", file + " "})
        if (message.rfind(p, 0) == 0) return message.substr(p.size());
    return message;
}

bool readAll(const std::string& path, std::string& out, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!FileUtils::readFile(path, bytes, &why)) {
        error = "cannot read the file: " + why;
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// A file a resource names (its picture, a page): there, and a file. False + the error line.
bool referenced(const std::string& what, const std::string& name, const std::string& shown, std::string& error) {
    std::string found = FileUtils::getInstance()->fullPathForFilename(name);
    std::string problem = FileUtils::notARegularFile(found);
    if (problem.empty()) return true;
    error = what + " \"" + shown + "\" " + (problem == "missing" ? "is missing" : "is " + problem);
    return false;
}

std::string withoutExtension(const std::string& path) {
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

bool lintTmx(const std::string& path, std::string& summary, std::string& error) {
    TMXMapInfo info;
    if (!info.initWithTMXFile(path)) {
        error = info.getError();
        return false;
    }
    for (const auto& ts : info.getTilesets())
        if (!ts.imageSource.empty() && !referenced("tileset \"" + ts.name + "\": image", ts.imageSource, ts.imageSource, error))
            return false;
    size_t tiles = 0, objects = 0;
    for (const auto& l : info.getLayers())
        for (uint32_t g : l.tiles) tiles += (g & kTileGIDMask) != 0;
    for (const auto& g : info.getObjectGroups()) objects += g.getObjects().size();
    summary = plural(info.getLayers().size(), "layer", "layers") + ", " + plural(tiles, "tile", "tiles") + ", " +
              plural(objects, "object", "objects");
    return true;
}

bool lintSkeleton(const std::string& path, std::string& summary, std::string& error) {
    std::string atlas = path.substr(0, path.size() - 5) + ".atlas";
    auto data = SkeletonAnimation::loadData(path, atlas, 1, &error);
    if (!data) return false;
    std::string atlasText;
    skel::Atlas pages;
    if (readAll(atlas, atlasText, error) && pages.parse(atlasText, FileUtils::dirname(atlas), atlas))
        for (const auto& p : pages.getPages())
            if (!referenced("atlas page", p.path, p.name, error)) return false;
    size_t events = data->events.size();
    summary = plural(data->bones.size(), "bone", "bones") + ", " + plural(data->slots.size(), "slot", "slots") + ", " +
              plural(data->skins.size(), "skin", "skins") + ", " + plural(data->animations.size(), "animation", "animations") +
              ", " + plural(events, "event", "events");
    return true;
}

bool lintAtlas(const std::string& path, std::string& summary, std::string& error) {
    std::string text;
    if (!readAll(path, text, error)) return false;
    skel::Atlas atlas;
    if (!atlas.parse(text, FileUtils::dirname(path), path)) {
        error = atlas.getError();
        return false;
    }
    for (const auto& p : atlas.getPages())
        if (!referenced("page", p.path, p.name, error)) return false;
    summary = plural(atlas.getPages().size(), "page", "pages") + ", " + plural(atlas.getRegions().size(), "region", "regions");
    return true;
}

bool lintPlist(const std::string& path, std::string& summary, std::string& error) {
    std::string text;
    if (!readAll(path, text, error)) return false;
    Value root;
    if (!PlistReader::parse(text.data(), text.size(), root, error)) return false;
    if (root.getType() == Value::Type::MAP && root.asValueMap().count("frames")) {
        SpriteSheetData sheet;
        if (!SpriteSheetParser::parse(root.asValueMap(), sheet, error)) return false;
        // The texture the game would load with it (SpriteFrameCache::load): the one it names, or
        // a picture of the sheet's own name.
        if (!sheet.textureFileName.empty()) {
            std::string why, texture = FileUtils::getInstance()->resolveReference(FileUtils::dirname(path), sheet.textureFileName, why);
            if (texture.empty()) {
                error = "texture \"" + sheet.textureFileName + "\" " + why;
                return false;
            }
            if (!referenced("texture", texture, sheet.textureFileName, error)) return false;
        } else {
            std::string base = withoutExtension(path), shown = base.substr(FileUtils::dirname(base).size()) + ".png";
            if (!FileUtils::notARegularFile(base + ".pvr.ccz").empty() && !referenced("texture", base + ".png", shown, error))
                return false;
        }
        summary = plural(sheet.frames.size(), "frame", "frames") + " (format " + std::to_string(sheet.format) + ")";
        return true;
    }
    if (root.getType() == Value::Type::MAP) summary = plural(root.asValueMap().size(), "key", "keys");
    else if (root.getType() == Value::Type::VECTOR) summary = plural(root.asValueVector().size(), "item", "items");
    else summary = "1 value";
    return true;
}

bool lintImage(const std::string& path, std::string& summary, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!FileUtils::readFile(path, bytes, &why)) {
        error = "cannot read the file: " + why;
        return false;
    }
    Image img;
    if (!img.initWithImageData(bytes.data(), bytes.size(), path)) {
        error = img.getError();
        return false;
    }
    summary = std::to_string(img.getWidth()) + "x" + std::to_string(img.getHeight()) + " pixels";
    return true;
}

bool lintFont(const std::string& path, std::string& summary, std::string& error) {
    std::string text;
    if (!readAll(path, text, error)) return false;
    RefPtr<BMFontConfiguration> font(new BMFontConfiguration());
    font->release();  // the RefPtr holds the only reference
    if (!font->initWithString(text, path, FileUtils::dirname(path))) {
        error = font->getError();
        return false;
    }
    for (const std::string& page : font->getPages())
        if (!page.empty() && !referenced("page", page, page.substr(FileUtils::dirname(page).size()), error)) return false;
    summary = plural(font->getGlyphCount(), "glyph", "glyphs") + ", " + plural(font->getPages().size(), "page", "pages");
    return true;
}

// Rows and columns of a comma-separated table (quoted fields may hold commas and newlines).
bool lintCsv(const std::string& path, std::string& summary, std::string& error) {
    std::string text;
    if (!readAll(path, text, error)) return false;
    size_t rows = 0, columns = 0, fields = 1, line = 1;
    bool quoted = false, any = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : '\n';
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
            else if (c == '"') quoted = false;
            else if (c == '\n') ++line;
            continue;
        }
        if (c == '"') { quoted = true; any = true; }
        else if (c == ',') { ++fields; any = true; }
        else if (c == '\n') {
            if (any) {
                columns = std::max(columns, fields);  // the widest row (a heading line may have one field)
                ++rows;
            }
            fields = 1;
            any = false;
            ++line;
        } else if (c != '\r') any = true;
    }
    if (quoted) {
        error = "line " + std::to_string(line) + ": unterminated quoted field";
        return false;
    }
    if (rows == 0) {
        error = "no rows";
        return false;
    }
    summary = plural(rows, "row", "rows") + ", " + plural(columns, "column", "columns");
    return true;
}

}  // namespace

int lintFiles(const std::vector<std::string>& files, std::ostream& out) {
    int status = 0;
    for (const std::string& file : files) {
        // Files on the command line are paths from the current directory; other names go through
        // the search paths like the game's own.
        std::error_code ec;
        std::string path = std::filesystem::exists(file, ec) ? std::filesystem::absolute(file, ec).string()
                                                            : FileUtils::getInstance()->fullPathForFilename(file);
        std::string summary, error;
        bool ok = false;
        // Loader diagnostics go to the report line, not to the log.
        setLogToStderr(false);
        std::string what = FileUtils::notARegularFile(path);
        if (path.empty()) error = "file not found";
        else if (!what.empty() && what != "missing") error = "cannot read the file: is " + what + ", not a file";
        else if (endsWith(file, ".tmx")) ok = lintTmx(path, summary, error);
        else if (endsWith(file, ".json")) ok = lintSkeleton(path, summary, error);
        else if (endsWith(file, ".atlas")) ok = lintAtlas(path, summary, error);
        else if (endsWith(file, ".plist")) ok = lintPlist(path, summary, error);
        else if (endsWith(file, ".fnt")) ok = lintFont(path, summary, error);
        else if (endsWith(file, ".csv")) ok = lintCsv(path, summary, error);
        else if (endsWith(file, ".png") || endsWith(file, ".jpg") || endsWith(file, ".jpeg") || endsWith(file, ".pvr") ||
                 endsWith(file, ".pvr.ccz"))
            ok = lintImage(path, summary, error);
        else error = "unknown kind of file (expected .tmx, .json, .atlas, .plist, .pvr.ccz, .fnt, .csv, .png or .jpg)";
        setLogToStderr(true);
        if (ok) {
            out << "ok " << file << " " << summary << "\n";
        } else {
            out << "error " << file << ": " << withoutPrefix(error, file, path) << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace engine
