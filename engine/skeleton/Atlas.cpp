/*
 * Reads a text atlas into pages and regions and works out each region's texture coordinates.
 * parse() goes through the text line by line: a line without a colon names a page or a region, and
 * lines with one fill in whichever was named last. A region is completed only when the next name,
 * a blank line or the end of the text shows that its fields are over. computeUVs() depends on the
 * page size, so setPageSize() runs it again for the regions of that page. A failed parse leaves an
 * error message and no pages or regions.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <cstdlib>

#include "engine/resource/FileUtils.h"

namespace engine::skel {

namespace {

// Returns a view into the same text, so nothing is copied. Removing '\r' makes files with Windows
// line ends read the same.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Splits "a, b, c" into at most `max` trimmed parts; returns how many there were.
int splitValues(std::string_view s, std::string_view* out, int max) {
    int n = 0;
    while (n < max) {
        size_t comma = s.find(',');
        out[n++] = trim(s.substr(0, comma));
        if (comma == std::string_view::npos) return n;
        s.remove_prefix(comma + 1);
    }
    // With a limit of 4, five or more values all give 5, which is enough for a check of the exact
    // count to fail. An empty text counts as one empty part, so out[0] is always set.
    return n + 1;  // more values than wanted
}

bool toInt(std::string_view s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be used up, so "12px", an empty value and a number too large for an
    // int are refused.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Searches in file order, so of several regions with the same name the first is returned. The
// pointer holds until the next parse.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const auto& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

void Atlas::computeUVs(AtlasRegion& r) const {
    const AtlasPage& p = pages_[r.page];
    // Without a page size there is nothing to divide by; the coordinates stay as they are until
    // setPageSize() supplies one.
    if (p.width <= 0 || p.height <= 0) return;
    // Width and height describe the upright image, so a quarter turn swaps them on the page. A 100
    // x 40 region at (10, 20), turned by 90 on a 200 x 200 page, covers 40 x 100 there: u 0.05 to
    // 0.25 and v 0.1 to 0.6.
    bool sideways = r.degrees == 90 || r.degrees == 270;
    float w = static_cast<float>(sideways ? r.height : r.width);
    float h = static_cast<float>(sideways ? r.width : r.height);
    r.u = r.x / static_cast<float>(p.width);
    r.v = r.y / static_cast<float>(p.height);
    r.u2 = (r.x + w) / static_cast<float>(p.width);
    r.v2 = (r.y + h) / static_cast<float>(p.height);
}

void Atlas::setPageSize(int page, int width, int height) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    pages_[page].width = width;
    pages_[page].height = height;
    for (auto& r : regions_)
        if (r.page == page) computeUVs(r);
}

bool Atlas::parse(std::string_view text, const std::string& dir, const std::string& nameForErrors) {
    pages_.clear();
    regions_.clear();
    error_.clear();
    std::string prefix = dir;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';

    enum class In { Nothing, Page, Region } in = In::Nothing;
    int lineNo = 0;
    bool hasOrig = false;
    auto fail = [&](const std::string& what) {
        error_ = nameForErrors + " line " + std::to_string(lineNo) + ": " + what;
        pages_.clear();
        regions_.clear();
        return false;
    };
    auto finishRegion = [&]() {
        if (in != In::Region) return;
        AtlasRegion& r = regions_.back();
        // Without an original size nothing was trimmed off, so the packed size stands in for it.
        // This has to wait until the region's last field, since the fields may come in any order.
        if (!hasOrig) {
            r.originalWidth = static_cast<float>(r.width);
            r.originalHeight = static_cast<float>(r.height);
        }
        computeUVs(r);
    };

    size_t pos = 0;
    // The end position itself is still allowed, so a last line without a line break is read, and a
    // text that ends in one gives a final blank line. Setting pos past the end stops the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty()) {
            // A blank line closes the page; the next name line opens a new one.
            finishRegion();
            in = In::Nothing;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            // Has to run before `in` changes and before another region is added, because it works
            // on the last region in the list.
            finishRegion();
            if (in == In::Nothing) {
                AtlasPage page;
                page.name = std::string(line);
                std::string why;
                // An empty path means the reference was not accepted, and `why` then completes the
                // error message.
                page.path = FileUtils::getInstance()->resolveReference(prefix, page.name, why);
                if (page.path.empty()) return fail("page \"" + page.name + "\" " + why);
                pages_.push_back(std::move(page));
                in = In::Page;
            } else {
                AtlasRegion r;
                r.name = std::string(line);
                r.page = static_cast<int>(pages_.size()) - 1;
                regions_.push_back(std::move(r));
                hasOrig = false;
                in = In::Region;
            }
            continue;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::string_view vals[5];
        int n = splitValues(line.substr(colon + 1), vals, 4);
        auto ints = [&](int want, int* out) -> bool {
            // The count must match exactly; too many values fail just like too few.
            if (n != want) return false;
            for (int i = 0; i < want; ++i)
                if (!toInt(vals[i], out[i])) return false;
            return true;
        };
        if (in == In::Nothing) continue;  // header fields before the first page: not needed
        if (in == In::Page) {
            AtlasPage& p = pages_.back();
            if (key == "size") {
                int v[2];
                if (!ints(2, v) || v[0] < 0 || v[1] < 0 || v[0] > 16384 || v[1] > 16384) return fail("bad page size");
                p.width = v[0];
                p.height = v[1];
            } else if (key == "pma") {
                p.pma = vals[0] == "true";
            } else if (key == "filter") {
                // Only the first value is looked at, and any name other than "Nearest" selects
                // linear filtering.
                p.linear = vals[0] != "Nearest";
            }
            continue;  // format, repeat, scale and unknown page fields do not change drawing
        }
        AtlasRegion& r = regions_.back();
        int v[4];
        if (key == "rotate") {
            if (vals[0] == "true") r.degrees = 90;
            else if (vals[0] == "false") r.degrees = 0;
            else if (!toInt(vals[0], r.degrees)) return fail("bad rotate value");
            // Brings the angle into 0 to 359, as % keeps the sign in C++: -90 becomes 270 and 450
            // becomes 90. computeUVs() compares with 90 and 270 and relies on this.
            r.degrees = ((r.degrees % 360) + 360) % 360;
        } else if (key == "xy") {
            if (!ints(2, v)) return fail("bad xy");
            r.x = v[0];
            r.y = v[1];
        } else if (key == "size") {
            if (!ints(2, v)) return fail("bad region size");
            r.width = v[0];
            r.height = v[1];
        } else if (key == "bounds") {
            if (!ints(4, v)) return fail("bad bounds");
            r.x = v[0];
            r.y = v[1];
            r.width = v[2];
            r.height = v[3];
        } else if (key == "orig") {
            if (!ints(2, v)) return fail("bad orig");
            r.originalWidth = static_cast<float>(v[0]);
            r.originalHeight = static_cast<float>(v[1]);
            // Keeps finishRegion() from replacing the original size with the packed one.
            hasOrig = true;
        } else if (key == "offset") {
            if (!ints(2, v)) return fail("bad offset");
            r.offsetX = static_cast<float>(v[0]);
            r.offsetY = static_cast<float>(v[1]);
        } else if (key == "offsets") {
            // Combines the offset and the original size in one field, in that order.
            if (!ints(4, v)) return fail("bad offsets");
            r.offsetX = static_cast<float>(v[0]);
            r.offsetY = static_cast<float>(v[1]);
            r.originalWidth = static_cast<float>(v[2]);
            r.originalHeight = static_cast<float>(v[3]);
            hasOrig = true;
        } else if (key == "index") {
            if (!toInt(vals[0], r.index)) return fail("bad index");
        }
        // split, pad and unknown region fields are kept by nobody: nine-patches are not drawn here.
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x > 16384 || r.y > 16384 || r.width > 16384 ||
            r.height > 16384 || r.originalWidth < 0 || r.originalHeight < 0 || r.originalWidth > 65536 ||
            r.originalHeight > 65536)
            return fail("region \"" + r.name + "\" has a negative or oversized rectangle");
    }
    // The text may end without a blank line, which leaves the last region still open.
    finishRegion();
    if (pages_.empty()) {
        lineNo = 0;
        return fail("no pages");
    }
    return true;
}

}  // namespace engine::skel
