// A texture atlas in the line-based ".atlas" text format that skeleton exports come with: pages
// (one image each) holding named regions. Reads both the older layout (xy/size/orig/offset, region
// fields indented by two spaces) and the newer one (bounds/offsets, tab-indented, header lines).
// Pure data: the skeleton node loads the page images.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::skel {

struct AtlasPage {
    std::string name;  // image file name as written
    std::string path;  // resolved next to the atlas file
    int width = 0, height = 0;
    bool pma = false;     // colours already premultiplied by alpha
    bool linear = false;  // smooth filtering asked for (anything other than Nearest)
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;                // top-left on the page, pixels, y down
    int width = 0, height = 0;       // upright packed size
    int degrees = 0;                 // stored rotated this much counter-clockwise (0 or 90 in practice)
    float offsetX = 0, offsetY = 0;  // packed image inside the original: from the left / from the bottom
    float originalWidth = 0, originalHeight = 0;
    int index = -1;
    float u = 0, v = 0, u2 = 0, v2 = 0;  // texture coordinates of the page rectangle (v down)
};

class Atlas {
public:
    // Parses atlas text; `dir` (with or without a trailing '/') is where page images live.
    // On failure returns false and getError() says where and why ("hero.atlas line 7: ...").
    bool parse(std::string_view text, const std::string& dir, const std::string& nameForErrors);

    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    const AtlasRegion* findRegion(std::string_view name) const;
    // Page sizes may be left out of the file; the loader fills them in from the image and the
    // texture coordinates of that page's regions are recomputed.
    void setPageSize(int page, int width, int height);
    const std::string& getError() const { return error_; }

private:
    void computeUVs(AtlasRegion& r) const;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::string error_;
};

}  // namespace engine::skel
