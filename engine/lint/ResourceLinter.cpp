/*
 * Checks resource files by loading them and turns what comes out into report lines and an exit
 * status. lintFiles resolves a name to a path, picks one lint function by the name's suffix or,
 * for .json, by content, and prints what that function leaves behind. A lint function returns true
 * with a summary or false with an error, and some of them fill a list of warnings as well.
 * Pictures that a resource names are looked up through one shared check, so a sheet, atlas or font
 * can load and still fail. Two pieces of state outside the call are changed on the way, the log
 * switch and the FileUtils project root, and both are set before a loader runs and put back
 * afterwards.
 */
#include "engine/lint/ResourceLinter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/resource/PlistReader.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TiledJson.h"

namespace engine {

namespace {

// Only the characters of s are lowered, so the suffix must be given in lower case: "Hero.PNG" ends
// with ".png", but no name would ever match ".PNG".
bool endsWith(const std::string& s, const char* suffix) {
    std::string x = suffix;
    if (s.size() < x.size()) return false;
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // bytes above 0x7f would be where char is signed.
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - x.size() + i])) != x[i]) return false;
    return true;
}

// Zero takes the plural form: 0 gives "0 tiles", 1 gives "1 tile".
std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Loaders often start their message with the file name; the line names the file already.
std::string withoutPrefix(std::string message, const std::string& file, const std::string& path) {
    // rfind with start 0 can match only at the very beginning, so a file name later in the message
    // stays. One prefix at most is cut, and the full path is tried as well as the name as typed,
    // since loaders are handed the path.
    for (const std::string& p : {path + ": ", file + ": ", path + " ", file + " "})
        if (message.rfind(p, 0) == 0) return message.substr(p.size());
    return message;
}

// On failure the output string is left as it was and the error holds the reason; an empty file is
// a success with empty text.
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

using Warnings = std::vector<std::string>;

// A file a resource names (its picture, a page): there, and a file. False + the error line.
bool referenced(const std::string& what, const std::string& name, const std::string& shown, std::string& error) {
    // The name is what gets looked up, while the shown text is what the user reads, so a message
    // can quote the reference as the resource wrote it. An empty problem string means a regular
    // file was found.
    std::string found = FileUtils::getInstance()->fullPathForFilename(name);
    std::string problem = FileUtils::notARegularFile(found);
    if (problem.empty()) return true;
    error = what + " \"" + shown + "\" " + (problem == "missing" ? "is missing" : "is " + problem);
    return false;
}

std::string withoutExtension(const std::string& path) {
    // A dot before the last slash belongs to a folder, not to the file: "a.b/hero" comes back
    // whole, and "a.b/hero.plist" becomes "a.b/hero".
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

// The loader's warnings are copied out before the pictures are checked, so a map that loads with
// parts skipped still reports them with its summary.
bool lintTmx(const std::string& path, std::string& summary, std::string& error, Warnings& warnings) {
    TMXMapInfo info;
    if (!info.initWithTMXFile(path)) {
        error = info.getError();
        return false;
    }
    warnings = info.getWarnings();
    // Tilesets with an empty image source have no single picture to look for and are passed over.
    // The first missing picture ends the check, so one error line names one tileset.
    for (const auto& ts : info.getTilesets())
        if (!ts.imageSource.empty() &&
            !referenced("tileset \"" + ts.name + "\": image", ts.imageSource, ts.imageSource, error)) {
            warnings.clear();  // the loader's own word for the same missing picture
            return false;
        }
    size_t tiles = 0, objects = 0;
    // Cells are masked before the test because Tiled keeps flip flags in the high bits of a GID;
    // what remains is zero for an empty cell, which is not counted.
    for (const auto& l : info.getLayers())
        for (uint32_t g : l.tiles) tiles += (g & kTileGIDMask) != 0;
    for (const auto& g : info.getObjectGroups()) objects += g.getObjects().size();
    summary = plural(info.getLayers().size(), "layer", "layers") + ", " + plural(tiles, "tile", "tiles") + ", " +
              plural(objects, "object", "objects");
    if (!info.getImageLayers().empty())
        summary += ", " + plural(info.getImageLayers().size(), "image layer", "image layers");
    return true;
}

// Taking the front tileset without a test relies on a successful load leaving at least one in the
// list.
bool lintTileset(const std::string& path, std::string& summary, std::string& error, Warnings& warnings) {
    TMXMapInfo info;
    if (!info.initWithTSXFile(path)) {
        error = info.getError();
        return false;
    }
    warnings = info.getWarnings();
    const TMXTilesetInfo& ts = info.getTilesets().front();
    summary = plural(static_cast<size_t>(ts.tileCount), "tile", "tiles");
    if (ts.isImageCollection()) summary += ", " + plural(ts.tileImages.size(), "image", "images");
    return true;
}

// Relies on a successful load leaving one object group with one object in it, whose properties are
// then read as a map to describe it.
bool lintTemplate(const std::string& path, std::string& summary, std::string& error, Warnings& warnings) {
    TMXMapInfo info;
    if (!info.initWithTemplateFile(path)) {
        error = info.getError();
        return false;
    }
    warnings = info.getWarnings();
    const ValueMap& o = info.getObjectGroups().front().getObjects().front().asValueMap();
    // A missing key reads as empty text, so an object without a type and one with an empty type
    // get the same summary.
    auto text = [&](const char* key) {
        auto it = o.find(key);
        return it == o.end() ? std::string() : it->second.asString();
    };
    summary = "1 object";
    if (!text("type").empty()) summary += " of type \"" + text("type") + "\"";
    if (o.count("gid")) summary += ", a tile";
    // The keys present on the object tell its shape, and two of them are reworded for the reader:
    // an object of type "door" with "points" gives: 1 object of type "door", polygon. The
    // comparisons go through std::string because comparing two char pointers would compare
    // addresses, not text.
    for (const char* shape : {"ellipse", "point", "capsule", "points", "polylinePoints", "text"})
        if (o.count(shape))
            summary += std::string(", ") + (shape == std::string("points")           ? "polygon"
                                            : shape == std::string("polylinePoints") ? "polyline"
                                                                                     : shape);
    return true;
}

bool lintSkeleton(const std::string& path, const std::string& atlasArg, std::string& summary, std::string& error,
                  Warnings& warnings) {
    // An atlas named by the caller wins; the search runs only when none was given.
    std::string atlas = atlasArg.empty() ? SkeletonAnimation::findAtlasFor(path) : atlasArg;
    if (atlas.empty()) {
        error = "no atlas found for it (name one after it: --lint skeleton.json skeleton.atlas)";
        return false;
    }
    auto data = SkeletonAnimation::loadData(path, atlas, 1, &error, &warnings);
    if (!data) return false;
    std::string atlasText;
    skel::Atlas pages;
    // The atlas is read and parsed again here just to get its list of pages. If that does not work
    // the page check is skipped, since the load above already succeeded with this atlas, and text
    // left in the error is not printed when the result is true.
    if (readAll(atlas, atlasText, error) && pages.parse(atlasText, FileUtils::dirname(atlas), atlas))
        for (const auto& p : pages.getPages())
            if (!referenced("atlas page", p.path, p.name, error)) return false;
    size_t events = data->events.size();
    summary = plural(data->bones.size(), "bone", "bones") + ", " + plural(data->slots.size(), "slot", "slots") + ", " +
              plural(data->skins.size(), "skin", "skins") + ", " +
              plural(data->animations.size(), "animation", "animations") + ", " + plural(events, "event", "events");
    // An atlas found by search is mentioned only when its name differs from the skeleton's:
    // hero.json with hero.atlas adds nothing, hero.json with common.atlas adds " (atlas
    // common.atlas)".
    if (atlasArg.empty() && std::filesystem::path(atlas).stem() != std::filesystem::path(path).stem())
        summary += " (atlas " + std::filesystem::path(atlas).filename().string() + ")";
    return true;
}

// There is no warnings list here, nor in the plist, image, font and CSV checks, so these files end
// as ok or error and never as partial.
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
    summary = plural(atlas.getPages().size(), "page", "pages") + ", " +
              plural(atlas.getRegions().size(), "region", "regions");
    return true;
}

bool lintPlist(const std::string& path, std::string& summary, std::string& error) {
    std::string text;
    if (!readAll(path, text, error)) return false;
    Value root;
    if (!PlistReader::parse(text.data(), text.size(), root, error)) return false;
    // A top-level "frames" key is what makes a property list a sprite sheet; anything else is only
    // parsed and measured.
    if (root.getType() == Value::Type::MAP && root.asValueMap().count("frames")) {
        SpriteSheetData sheet;
        if (!SpriteSheetParser::parse(root.asValueMap(), sheet, error)) return false;
        // The texture the game would load with it (SpriteFrameCache::load): the one it names, or
        // a picture of the sheet's own name.
        if (!sheet.textureFileName.empty()) {
            // The texture name is resolved against the sheet's own folder. An empty result means
            // it could not be resolved, and the reason comes back separately to be joined to the
            // name as the sheet spells it.
            std::string why, texture = FileUtils::getInstance()->resolveReference(FileUtils::dirname(path),
                                                                                  sheet.textureFileName, why);
            if (texture.empty()) {
                error = "texture \"" + sheet.textureFileName + "\" " + why;
                return false;
            }
            if (!referenced("texture", texture, sheet.textureFileName, error)) return false;
        } else {
            std::string base = withoutExtension(path), shown = base.substr(FileUtils::dirname(base).size()) + ".png";
            // The .png is looked for only when there is no usable .pvr.ccz beside the sheet, so
            // ui.plist passes with either ui.pvr.ccz or ui.png, and the error names the .png when
            // both are absent.
            if (!FileUtils::notARegularFile(base + ".pvr.ccz").empty() &&
                !referenced("texture", base + ".png", shown, error))
                return false;
        }
        summary = plural(sheet.frames.size(), "frame", "frames") + " (format " + std::to_string(sheet.format) + ")";
        return true;
    }
    // A plain property list is valid whatever its root is, so a lone string or number is reported
    // as one value and not as an error.
    if (root.getType() == Value::Type::MAP) summary = plural(root.asValueMap().size(), "key", "keys");
    else if (root.getType() == Value::Type::VECTOR) summary = plural(root.asValueVector().size(), "item", "items");
    else summary = "1 value";
    return true;
}

// Reads raw bytes itself because the decoder takes a byte buffer, where the text formats go
// through a string.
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
    // Pages with an empty name are not looked up, yet they still count in the summary's number of
    // pages.
    for (const std::string& page : font->getPages())
        if (!page.empty() && !referenced("page", page, page.substr(FileUtils::dirname(page).size()), error))
            return false;
    summary =
        plural(font->getGlyphCount(), "glyph", "glyphs") + ", " + plural(font->getPages().size(), "page", "pages");
    return true;
}

// Rows and columns of a comma-separated table (quoted fields may hold commas and newlines).
bool lintCsv(const std::string& path, std::string& summary, std::string& error) {
    std::string text;
    if (!readAll(path, text, error)) return false;
    // The field count starts at 1 because a row with n commas has n + 1 fields. The other flag
    // records whether the row holds anything at all, which tells a blank line from a row with one
    // field.
    size_t rows = 0, columns = 0, fields = 1, line = 1;
    bool quoted = false, any = false;
    // The loop runs one step past the end and sees a newline there, so a last row without a line
    // break is still counted. The text a,b followed by a line "x,y",2 gives 2 rows and 2 columns,
    // as the comma inside the quotes separates nothing.
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : '\n';
        if (quoted) {
            // A doubled quote inside a quoted field is a literal quote. Skipping its second half
            // keeps the field open; otherwise that half would be taken for a new opening quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
            else if (c == '"') quoted = false;
            else if (c == '\n') ++line;
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            ++fields;
            any = true;
        } else if (c == '\n') {
            // Blank lines add no row. A carriage return does not count as content, so an empty
            // line ending in CR LF is blank too.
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
    // Reached by an empty file and by one that holds only blank lines.
    if (rows == 0) {
        error = "no rows";
        return false;
    }
    summary = plural(rows, "row", "rows") + ", " + plural(columns, "column", "columns");
    return true;
}

// Names and messages as they can be shown: valid UTF-8 passes, control and invalid bytes become \xNN.
std::string printable(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Writes one byte as a backslash, an x and two lower-case digits: 0x1b becomes \x1b.
    auto hex = [&](unsigned char c) {
        static const char* digits = "0123456789abcdef";
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) hex(c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte fixes the length of the sequence. 0xc0 and 0xc1 could only start overlong
        // forms, and bytes above 0xf4 would pass U+10FFFF, so those get length 0, as does a stray
        // continuation byte.
        size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        // Following bytes must have the form 10xxxxxx. The length test above comes first and
        // switches this loop off, so it does not read past the end of the string.
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
        if (ok && n == 3) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            ok = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);  // overlong, surrogates
        }
        if (ok && n == 4) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            // Refuses four-byte forms of characters that fit in three bytes, and values above
            // U+10FFFF.
            ok = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
        }
        if (!ok) {
            // Only the lead byte is escaped and reading resumes at the very next one, so a broken
            // sequence does not swallow good text after it: 0xe2 followed by "A" prints as \xe2A.
            hex(c);
            ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out;
}

}  // namespace

int lintFiles(const std::vector<std::string>& files, std::ostream& out) {
    // The status only gets worse: a failure sets 1 whatever came before, and a partial load sets 2
    // only over 0. Partial, error, ok ends as 1, and so does error, partial.
    int status = files.empty() ? 1 : 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        // Files on the command line are paths from the current directory; other names go through
        // the search paths like the game's own.
        auto resolve = [](const std::string& f) {
            // With an error code, exists reports trouble as false instead of throwing, and the
            // name then goes to the search paths.
            std::error_code ec;
            return std::filesystem::exists(f, ec) ? std::filesystem::absolute(f, ec).string()
                                                  : FileUtils::getInstance()->fullPathForFilename(f);
        };
        std::string path = resolve(file);
        // A skeleton followed by an atlas is linted with that atlas.
        std::string atlas;
        // The pair is taken by name alone, before the .json is opened. Stepping the index over the
        // atlas means it gets no report line of its own.
        if (endsWith(file, ".json") && i + 1 < files.size() && endsWith(files[i + 1], ".atlas")) {
            atlas = resolve(files[i + 1]);
            if (atlas.empty()) atlas = files[i + 1];  // reported as not found by the loader
            ++i;
        }
        std::string summary, error;
        Warnings warnings;
        bool ok = false;
        // Loader diagnostics go to the report lines, not to the log.
        setLogToStderr(false);
        // Empty for a regular file, otherwise a word for what stands in the way; the branches
        // below depend on it.
        std::string what = FileUtils::notARegularFile(path);
        // A designer's file draws on its Tiled project's folder (or --root's).
        if (!path.empty()) FileUtils::getInstance()->useProjectRootFor(path);
        // A .json file is a Tiled map, tileset or template by its content, else a skeleton.
        TiledJsonKind kind = TiledJsonKind::None;
        // A failed read is ignored at this point: the kind stays None and the skeleton loader
        // meets the same file and reports the trouble.
        if (what.empty() && endsWith(file, ".json")) {
            std::string text, ignored;
            if (readAll(path, text, ignored)) kind = tiledJsonKind(text);
        }
        // The order of the tests matters. An unresolved path must be caught before any loader sees
        // it, and the Tiled kinds must come before the plain .json test, which would otherwise
        // send maps to the skeleton loader. A path that is merely "missing" falls through, so the
        // message comes from the loader for that kind.
        if (path.empty()) error = "file not found";
        else if (!what.empty() && what != "missing") error = "cannot read the file: is " + what + ", not a file";
        else if (endsWith(file, ".tmx") || endsWith(file, ".tmj") || kind == TiledJsonKind::Map)
            ok = lintTmx(path, summary, error, warnings);
        else if (endsWith(file, ".tsx") || endsWith(file, ".tsj") || kind == TiledJsonKind::Tileset)
            ok = lintTileset(path, summary, error, warnings);
        else if (endsWith(file, ".tx") || endsWith(file, ".tj") || kind == TiledJsonKind::Template)
            ok = lintTemplate(path, summary, error, warnings);
        else if (endsWith(file, ".json")) ok = lintSkeleton(path, atlas, summary, error, warnings);
        else if (endsWith(file, ".atlas")) ok = lintAtlas(path, summary, error);
        else if (endsWith(file, ".plist")) ok = lintPlist(path, summary, error);
        else if (endsWith(file, ".fnt")) ok = lintFont(path, summary, error);
        else if (endsWith(file, ".csv")) ok = lintCsv(path, summary, error);
        else if (endsWith(file, ".png") || endsWith(file, ".jpg") || endsWith(file, ".jpeg") ||
                 endsWith(file, ".pvr") || endsWith(file, ".pvr.ccz"))
            ok = lintImage(path, summary, error);
        else
            error =
                "unknown kind of file (expected .tmx, .tmj, .tsx, .tsj, .tx, .tj, .json, .atlas, .plist, .pvr.ccz, "
                ".fnt, .csv, .png or .jpg)";
        // Nothing between switching the log off and this line returns or continues, so each pass
        // through the loop turns it on again.
        setLogToStderr(true);
        const std::string name = printable(file);
        // Warnings are printed before the result line and also for a file that failed, unless its
        // check cleared them.
        for (const std::string& w : warnings)
            out << "warning " << name << ": " << printable(withoutPrefix(w, file, path)) << "\n";
        if (!ok) {
            out << "error " << name << ": " << printable(withoutPrefix(error, file, path)) << "\n";
            status = 1;
        } else if (!warnings.empty()) {
            out << "partial " << name << " " << printable(summary) << "; loaded with parts skipped ("
                << plural(warnings.size(), "warning", "warnings") << ")\n";
            if (status == 0) status = 2;
        } else {
            out << "ok " << name << " " << printable(summary) << "\n";
        }
    }
    // The project root was set for the files of this run; clearing it keeps it from affecting
    // lookups made after the call.
    FileUtils::getInstance()->clearProjectRoot();
    return status;
}

}  // namespace engine
