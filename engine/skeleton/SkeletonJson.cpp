/*
 * Parses a skeleton's JSON text into a SkeletonData holding bones, slots, constraints, skins with
 * their attachments, events and animations. readSkeletonData runs the section readers in
 * dependency order, because later sections name things from earlier ones and those names become
 * indices or pointers on the spot. A section reader that hits a fatal problem returns false
 * through fail, and the whole read then gives null; problems that can be lived with go to warn and
 * reading carries on. The legacy flag, the attachment id counter and the list of linked meshes are
 * set afresh for each read and shared by the helpers. Lengths and positions are multiplied by
 * scale_ as they are read, while angles, scale factors, mixes and weights are not.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Json.h"
#include "engine/skeleton/BoundingBoxAttachment.h"
#include "engine/skeleton/ClippingAttachment.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/PathAttachment.h"
#include "engine/skeleton/PointAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Timeline.h"
#include "engine/skeleton/VertexAttachment.h"

namespace engine::skel {

namespace {

// Hostile files can claim anything; these keep allocations sane.
constexpr uint32_t kMaxBones = 2048, kMaxSlots = 2048, kMaxVertices = 65536, kMaxKeys = 1 << 20;

// Value of one hex digit in either case, or -1 for any other character, which parseColor uses to
// refuse the whole string.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" or "RRGGBB" (alpha 1). False for anything else.
bool parseColor(std::string_view s, Color4F& out, bool withAlpha = true) {
    // Everything is checked before `out` is written, so a failed parse leaves the caller's colour
    // as it was. Callers that only warn rely on this to keep the default.
    if (s.size() != 8 && s.size() != 6) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int h = hexValue(s[i * 2]), l = hexValue(s[i * 2 + 1]);
        if (h < 0 || l < 0) return false;
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        // With six digits the loop runs three times and the alpha stays at the 1 set above.
        ch[i] = (h * 16 + l) / 255.0f;
    }
    // Without withAlpha the alpha comes out as 1 even when the text had eight digits. Callers that
    // insist on six digits check the length themselves.
    out = Color4F(ch[0], ch[1], ch[2], withAlpha ? ch[3] : 1);
    return true;
}

// Makes an owned copy. A view owns no characters, so names kept in the skeleton data must not
// depend on the parsed document, which is a local of readSkeletonData.
std::string str(std::string_view v) { return std::string(v); }

// Maps the inherit mode's text to the enum. An unknown word also gives Normal but clears `ok`, so
// that the caller can warn and go on; an empty string counts as normal without a warning.
Inherit parseInherit(std::string_view s, bool& ok) {
    ok = true;
    if (s.empty() || s == "normal") return Inherit::Normal;
    if (s == "onlyTranslation") return Inherit::OnlyTranslation;
    if (s == "noRotationOrReflection") return Inherit::NoRotationOrReflection;
    if (s == "noScale") return Inherit::NoScale;
    if (s == "noScaleOrReflection") return Inherit::NoScaleOrReflection;
    ok = false;
    return Inherit::Normal;
}

// Sets the curve of `frame` (between it and the next key) from the key's "curve" field.
void readCurve(const JsonValue& key, CurveTimeline& tl, int frame, bool legacy) {
    JsonValue curve = key["curve"];
    // A curve shapes the stretch up to the next key, so the last key has none to shape, and the
    // reads of frame + 1 below need this check.
    if (curve.isMissing() || frame + 1 >= tl.getFrameCount()) return;
    if (curve.isString()) {
        // Any other word leaves the stretch as the timeline made it.
        if (curve.asString() == "stepped") tl.setStepped(frame);
        return;
    }
    // The times and values come from the timeline, not from the JSON, so both this key and the
    // next must have been set before. This is why callers fill in all keys first and read curves
    // in a second loop.
    const float t0 = tl.getFrameTime(frame), t1 = tl.getFrameTime(frame + 1);
    // Written as a negated comparison so that a NaN time is turned away too.
    if (!(t1 > t0)) return;  // keys out of order or at the same time: nothing to curve
    const int channels = tl.getChannels();
    // Older exports give normalised control points shared by every channel.
    auto normalised = [&](float cx1, float cy1, float cx2, float cy2) {
        // The 0..1 control points are stretched over each channel's own range. With times 0 and 2
        // and values 10 and 30, a first point of (0.25, 0.5) becomes time 0 + 0.25 * 2 = 0.5 and
        // value 10 + 0.5 * 20 = 20. A channel whose two values are equal gets a flat curve.
        for (int c = 0; c < channels; ++c) {
            float v0 = tl.getFrameValue(frame, c), v1 = tl.getFrameValue(frame + 1, c);
            tl.setBezier(frame, c, t0 + cx1 * (t1 - t0), v0 + cy1 * (v1 - v0), t0 + cx2 * (t1 - t0),
                         v0 + cy2 * (v1 - v0));
        }
    };
    // Here the first control number sits in "curve" itself and the other three in fields beside
    // it. The fallbacks 0, 1, 1 stand in for those left out.
    if (curve.isNumber()) {
        normalised(curve.asFloat(), key["c2"].asFloat(0), key["c3"].asFloat(1), key["c4"].asFloat(1));
        return;
    }
    if (!curve.isArray()) return;
    float v[7 * 4];  // up to seven channels (a two-colour key)
    int n = 0;
    for (JsonValue x : curve) {
        // Extra numbers are dropped, so a long array cannot run past the 28 places of v.
        if (n >= 7 * 4) break;
        v[n++] = x.asFloat(0);
    }
    // In legacy files an array holds one normalised set of four numbers for all channels; fewer
    // than four leave the stretch alone.
    if (legacy) {
        if (n >= 4) normalised(v[0], v[1], v[2], v[3]);
        return;
    }
    // Newer arrays hold four absolute numbers per channel: time, value, time, value. Two channels
    // need eight numbers; with only six, channel 0 gets its curve (3 < 6) and channel 1 does not
    // (7 < 6 fails).
    for (int c = 0; c < channels && c * 4 + 3 < n; ++c)
        tl.setBezier(frame, c, v[c * 4], v[c * 4 + 1], v[c * 4 + 2], v[c * 4 + 3]);
}

}  // namespace

// Records the first error only, since a later one may just follow from it. It returns false so
// that a reader can write `return fail(...)` and stop in one step.
bool SkeletonJson::fail(const std::string& what) {
    if (error_.empty()) error_ = name_ + ": " + what;
    return false;
}

// Warnings pile up in the order they are found and do not stop the read.
void SkeletonJson::warn(const std::string& what) { warnings_.push_back(name_ + ": " + what); }

// The result is shared with the caller only when every section was read. On a failure null is
// returned and the half-built data goes away with the local pointer, leaving the reason in error_.
std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonData(std::string_view text, const std::string& nameForErrors) {
    name_ = nameForErrors;
    // One reader can be used for several skeletons, so what the last read reported is cleared
    // first. For the error this matters twice: fail keeps an old message if there is one.
    error_.clear();
    warnings_.clear();
    Json doc;
    if (!doc.parse(text)) {
        fail(doc.getError());
        return nullptr;
    }
    JsonValue root = doc.root();
    if (!root.isObject()) {
        fail("the document is not an object");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->atlas = atlas_;
    JsonValue skel = root["skeleton"];
    data->hash = str(skel["hash"].asString());
    data->version = str(skel["spine"].asString());
    // Only the first character is compared: "3.8.99" is legacy, "4.1.0" is not. A file without a
    // version is read as the newer layout. The flag decides how curves, constraint mixes and
    // colour keys are read.
    legacy_ = !data->version.empty() && data->version[0] < '4';
    data->x = skel["x"].asFloat(0) * scale_;
    data->y = skel["y"].asFloat(0) * scale_;
    data->width = skel["width"].asFloat(0) * scale_;
    data->height = skel["height"].asFloat(0) * scale_;
    data->name = nameForErrors;

    nextAttachmentId_ = 1;
    // A read that failed part-way leaves entries here for meshes that went away with its data, so
    // the list must be emptied before new ones are added.
    linked_.clear();
    // The order matters, and the || chain stops at the first failure. Slots look up bones;
    // constraints look up bones and slots; skins look up slots and check weighted vertices against
    // the bone count. Linked meshes need all skins, and the animations below need all of these and
    // the events.
    if (!readBones(root, *data) || !readSlots(root, *data) || !readConstraints(root, *data) ||
        !readSkins(root, *data) || !resolveLinkedMeshes(*data) || !readEvents(root, *data))
        return nullptr;
    if (root["physics"].size() > 0) warn("\"physics\" constraints are not supported; ignored");
    JsonValue anims = root["animations"];
    // A skeleton without animations is fine; one whose animations have the wrong shape is not.
    if (!anims.isMissing() && !anims.isObject()) {
        fail("\"animations\" is not an object");
        return nullptr;
    }
    // Each member's key is the animation's name and its value holds the timelines.
    for (JsonValue a : anims)
        if (!readAnimation(str(a.key()), a, *data)) return nullptr;
    return data;
}

// Reads the bones in file order and keeps that order, which guarantees that a parent comes before
// its children. At least one bone is required.
bool SkeletonJson::readBones(const JsonValue& root, SkeletonData& data) {
    JsonValue bones = root["bones"];
    if (!bones.isArray() || bones.size() == 0) return fail("no \"bones\" array");
    if (bones.size() > kMaxBones) return fail("too many bones");
    data.bones.reserve(bones.size());
    for (JsonValue b : bones) {
        BoneData bd;
        // Taken before the push, so a bone's index is also its position in data.bones. Parents,
        // constraints and weighted vertices all refer to bones by this number.
        bd.index = static_cast<int>(data.bones.size());
        bd.name = str(b["name"].asString());
        std::string where = "bone " + std::to_string(bd.index) + " \"" + bd.name + "\"";
        if (bd.name.empty()) return fail(where + ": no name");
        if (data.findBone(bd.name) >= 0) return fail(where + ": name used twice");
        JsonValue parent = b["parent"];
        if (!parent.isMissing() && !parent.isNull()) {
            // findBone sees only the bones pushed so far, and this one is not among them yet. A
            // bone naming itself or a later bone therefore fails, which also rules out cycles.
            bd.parent = data.findBone(parent.asString());
            if (bd.parent < 0)
                return fail(where + ": parent \"" + str(parent.asString()) + "\" is not an earlier bone");
        } else if (bd.index > 0) {
            return fail(where + ": only the first bone may have no parent");
        }
        bd.length = b["length"].asFloat(0) * scale_;
        bd.x = b["x"].asFloat(0) * scale_;
        bd.y = b["y"].asFloat(0) * scale_;
        bd.rotation = b["rotation"].asFloat(0);
        bd.scaleX = b["scaleX"].asFloat(1);
        bd.scaleY = b["scaleY"].asFloat(1);
        bd.shearX = b["shearX"].asFloat(0);
        bd.shearY = b["shearY"].asFloat(0);
        // The same setting has two names in files: "inherit" is preferred, and "transform" is read
        // when it is not there.
        JsonValue inherit = b.has("inherit") ? b["inherit"] : b["transform"];
        bool ok;
        bd.inherit = parseInherit(inherit.asString(), ok);
        if (!ok) warn(where + ": unknown inherit mode \"" + str(inherit.asString()) + "\"; using normal");
        // The bone is still loaded, since leaving it out would shift the index of every bone after
        // it.
        if (b["skin"].asBool(false)) warn(where + ": bones of one skin only are not supported; always active");
        data.bones.push_back(std::move(bd));
    }
    return true;
}

// Reads the slots in setup draw order. As with bones, the index is the position in the array, and
// each slot must name a bone that exists.
bool SkeletonJson::readSlots(const JsonValue& root, SkeletonData& data) {
    JsonValue slots = root["slots"];
    if (!slots.isMissing() && !slots.isArray()) return fail("\"slots\" is not an array");
    if (slots.size() > kMaxSlots) return fail("too many slots");
    data.slots.reserve(slots.size());
    for (JsonValue s : slots) {
        SlotData sd;
        sd.index = static_cast<int>(data.slots.size());
        sd.name = str(s["name"].asString());
        std::string where = "slot " + std::to_string(sd.index) + " \"" + sd.name + "\"";
        if (sd.name.empty()) return fail(where + ": no name");
        // Skins, timelines, clipping ends and draw order keys find slots by name, so a name must
        // lead to one slot.
        if (data.findSlot(sd.name) >= 0) return fail(where + ": name used twice");
        sd.bone = data.findBone(s["bone"].asString());
        if (sd.bone < 0) return fail(where + ": unknown bone \"" + str(s["bone"].asString()) + "\"");
        // A colour that cannot be read is only worth a warning, because parseColor then leaves the
        // slot's default in place.
        if (s.has("color") && !parseColor(s["color"].asString(), sd.color, true))
            warn(where + ": bad colour \"" + str(s["color"].asString()) + "\"");
        // Kept as a name and not looked up here: the skins that hold the attachments are read
        // later.
        sd.attachmentName = str(s["attachment"].asString());
        std::string_view blend = s["blend"].asString("normal");
        if (blend == "additive") sd.blend = SlotBlend::Additive;
        else if (blend == "multiply") sd.blend = SlotBlend::Multiply;
        else if (blend == "screen") sd.blend = SlotBlend::Screen;
        else if (blend != "normal") warn(where + ": unknown blend \"" + str(blend) + "\"");
        if (s.has("dark")) {
            // "RRGGBB": the dark colour has no alpha of its own.
            Color4F dark;
            std::string_view text = s["dark"].asString();
            // The length is checked here as well because parseColor would also take eight digits.
            if (text.size() != 6 || !parseColor(text, dark, false)) {
                warn(where + ": bad dark colour \"" + str(text) + "\"; drawn with one colour");
            } else {
                sd.hasDark = true;
                sd.dark = dark;
                // One slot with a dark colour marks the whole skeleton. readAnimation can set the
                // same flag later for keyed dark colours.
                data.twoColor = true;
            }
        }
        data.slots.push_back(std::move(sd));
    }
    return true;
}

// Accepts both layouts of the skins: an array of objects with a name and an "attachments" map, or
// an object whose keys are the skin names and whose values are that map directly. Both end in
// readSkin.
bool SkeletonJson::readSkins(const JsonValue& root, SkeletonData& data) {
    JsonValue skins = root["skins"];
    if (skins.isArray()) {
        for (JsonValue s : skins) {
            std::string name = str(s["name"].asString());
            if (name.empty()) return fail("a skin without a name");
            // These lists would limit bones and constraints to one skin. The warning is given once
            // for each list that is not empty.
            for (const char* list : {"bones", "ik", "transform", "path", "physics"})
                if (s[list].size() > 0)
                    warn("skin \"" + name + "\": its own bones and constraints are not supported; always active");
            if (!readSkin(name, s["attachments"], data)) return false;
        }
    } else if (skins.isObject()) {
        for (JsonValue s : skins)  // older layout: { "default": { SLOT: { KEY: ... } } }
            if (!readSkin(str(s.key()), s, data)) return false;
    } else if (!skins.isMissing()) {
        return fail("\"skins\" is neither an array nor an object");
    }
    // Looked up once after all skins are in, as the default skin may stand anywhere in the file.
    data.defaultSkin = data.findSkin("default");
    return true;
}

// Builds one skin from a map of slot name to attachment key to attachment. A skin is added to the
// data only at the end, so a failure leaves no partly filled skin in data.skins.
bool SkeletonJson::readSkin(const std::string& skinName, const JsonValue& attachments, SkeletonData& data) {
    if (data.findSkin(skinName)) return fail("skin \"" + skinName + "\" defined twice");
    auto skin = std::make_unique<Skin>(skinName);
    for (JsonValue slotMap : attachments) {
        int slot = data.findSlot(slotMap.key());
        if (slot < 0) return fail("skin \"" + skinName + "\": unknown slot \"" + str(slotMap.key()) + "\"");
        for (JsonValue a : slotMap) {
            std::string key = str(a.key());
            // Three names fall back on each other. The key is what the skin and the timelines use;
            // the name defaults to the key; the path, which finds the image in the atlas, defaults
            // to the name. For key "head" with name "head2" and no path, the atlas is asked for
            // "head2".
            std::string name = str(a["name"].asString(key));
            std::string where =
                "skin \"" + skinName + "\" slot \"" + str(slotMap.key()) + "\" attachment \"" + key + "\"";
            std::string_view type = a["type"].asString("region");
            if (type == "region") {
                auto r = std::make_unique<RegionAttachment>(name);
                r->path = str(a["path"].asString(name));
                r->x = a["x"].asFloat(0) * scale_;
                r->y = a["y"].asFloat(0) * scale_;
                r->rotation = a["rotation"].asFloat(0);
                r->scaleX = a["scaleX"].asFloat(1);
                r->scaleY = a["scaleY"].asFloat(1);
                r->width = a["width"].asFloat(32) * scale_;
                r->height = a["height"].asFloat(32) * scale_;
                if (a.has("color") && !parseColor(a["color"].asString(), r->color)) warn(where + ": bad colour");
                // An image sequence has its regions looked up by frame in readSequence, so the
                // path alone is not expected to be in the atlas.
                if (a.has("sequence")) {
                    r->sequence = std::make_unique<Sequence>();
                    if (!readSequence(a["sequence"], r->path, *r->sequence, where)) return false;
                    r->updateSequence();
                } else {
                    // Without an atlas the region is left unset and names go unchecked. With one,
                    // a missing image fails the read here and not when the skeleton is drawn.
                    if (atlas_) {
                        r->region = atlas_->findRegion(r->path);
                        if (!r->region) return fail(where + ": region \"" + r->path + "\" is not in the atlas");
                        r->page = r->region->page;
                    }
                    // Comes last, once the placement, the size and the atlas region are all set.
                    r->update();
                }
                skin->setAttachment(slot, key, std::move(r));
            } else if (type == "mesh" || type == "linkedmesh") {
                auto m = std::make_unique<MeshAttachment>(name);
                // Meshes, bounding boxes, clips and paths share one counter, so an id is used once
                // within a skeleton. Regions and points take none.
                m->id = nextAttachmentId_++;
                m->path = str(a["path"].asString(name));
                if (a.has("color") && !parseColor(a["color"].asString(), m->color)) warn(where + ": bad colour");
                m->width = a["width"].asFloat(0) * scale_;
                m->height = a["height"].asFloat(0) * scale_;
                if (a.has("sequence")) {
                    m->sequence = std::make_unique<Sequence>();
                    if (!readSequence(a["sequence"], m->path, *m->sequence, where)) return false;
                    // readSequence makes one entry per frame even without an atlas, but those
                    // entries are then null, which the next lines allow for.
                    m->region = m->sequence->regions.empty()
                                    ? nullptr
                                    : m->sequence->regions[static_cast<size_t>(m->sequence->frameFor(-1))];
                } else if (atlas_) {
                    m->region = atlas_->findRegion(m->path);
                    if (!m->region) return fail(where + ": region \"" + m->path + "\" is not in the atlas");
                }
                // Falls back to page 0 when there is no region, as happens without an atlas.
                m->page = m->region ? m->region->page : 0;
                // A linked mesh brings no geometry of its own: the reading of uvs, vertices and
                // triangles is in the other branch only, and resolveLinkedMeshes finishes it.
                if (type == "linkedmesh") {
                    // The parent may be in a skin read later: tied up once every skin is read.
                    bool inherit = a.has("timelines") ? a["timelines"].asBool(true) : a["deform"].asBool(true);
                    // The list only borrows the mesh, as the skin takes ownership further down.
                    // The slot is kept too, because the parent is looked up in the same slot.
                    // Without a "skin" field the parent is sought in the default skin.
                    linked_.push_back({m.get(), str(a["skin"].asString("default")), str(a["parent"].asString()), where,
                                       slot, inherit});
                } else {
                    JsonValue uvs = a["uvs"];
                    const uint32_t n = uvs.size();
                    // The list is pairs of u and v, so an odd length is an error. The vertex count
                    // comes from here and not from a field of its own: eight numbers mean four
                    // vertices, and "vertices" must then describe four.
                    if (n % 2 != 0 || n / 2 > kMaxVertices) return fail(where + ": bad uvs");
                    m->regionUVs.reserve(n);
                    for (JsonValue v : uvs) m->regionUVs.push_back(v.asFloat(0));
                    const int count = static_cast<int>(n / 2);
                    if (!readVertices(a, count, *m, data, where)) return false;
                    JsonValue tris = a["triangles"];
                    if (tris.size() % 3 != 0 || tris.size() > kMaxVertices * 6) return fail(where + ": bad triangles");
                    m->triangles.reserve(tris.size());
                    for (JsonValue t : tris) {
                        // Something that is not a number turns into -1 and is caught by the range
                        // check below.
                        int i = t.asInt(-1);
                        if (i < 0 || i >= count)
                            return fail(where + ": a triangle names vertex " + std::to_string(i) + " of " +
                                        std::to_string(count));
                        // The cast cannot lose anything: count is at most 65536, so an index that
                        // passed the check is at most 65535.
                        m->triangles.push_back(static_cast<uint16_t>(i));
                    }
                    // The hull is the first `hull` vertices: a count of them, never more than there are.
                    const int hull = a["hull"].asInt(0);
                    if (hull < 0 || hull > count)
                        return fail(where + ": the hull names " + std::to_string(hull) + " vertices of " +
                                    std::to_string(count));
                    // Stored as a length in coordinates, two per vertex: a hull of 4 vertices
                    // becomes 8.
                    m->hullLength = hull * 2;
                    // Needs the region, the uvs and the triangles, so it follows all of them.
                    m->update();
                    if (m->sequence) {
                        // Texture coordinates of every frame of the sequence.
                        Sequence& q = *m->sequence;
                        // All frames share one flat array with `per` numbers each. For a mesh of
                        // four vertices per is 8, and frame 2 starts at 2 * 8 = 16.
                        const size_t per = m->regionUVs.size();
                        q.uvs.resize(per * q.regions.size());
                        q.pages.resize(q.regions.size());
                        std::vector<float> tmp;
                        for (size_t f = 0; f < q.regions.size(); ++f) {
                            m->computeUVs(q.regions[f], tmp);
                            // Relies on computeUVs giving exactly as many numbers as regionUVs
                            // has, since the room for each frame was sized by that.
                            std::copy(tmp.begin(), tmp.end(), q.uvs.begin() + static_cast<std::ptrdiff_t>(f * per));
                            // Frames of one sequence may lie on different atlas pages, so the page
                            // is kept per frame beside the coordinates.
                            q.pages[f] = q.regions[f] ? q.regions[f]->page : 0;
                        }
                    }
                }
                skin->setAttachment(slot, key, std::move(m));
            } else if (type == "boundingbox") {
                auto bb = std::make_unique<BoundingBoxAttachment>(name);
                bb->id = nextAttachmentId_++;
                // Without "vertexCount" the list is taken as plain x, y pairs. Weighted vertices
                // need the field, because their count cannot be told from the length of the list.
                if (!readVertices(a, a["vertexCount"].asInt(static_cast<int>(a["vertices"].size() / 2)), *bb, data,
                                  where))
                    return false;
                skin->setAttachment(slot, key, std::move(bb));
            } else if (type == "clipping") {
                auto c = std::make_unique<ClippingAttachment>(name);
                c->id = nextAttachmentId_++;
                if (!readVertices(a, a["vertexCount"].asInt(static_cast<int>(a["vertices"].size() / 2)), *c, data,
                                  where))
                    return false;
                if (a.has("end")) {
                    // The end is kept as a slot index, so it must name a known slot. The slots
                    // have all been read by now.
                    c->endSlot = data.findSlot(a["end"].asString());
                    if (c->endSlot < 0) return fail(where + ": unknown end slot \"" + str(a["end"].asString()) + "\"");
                }
                // A bad colour is passed over without a warning and the attachment's default
                // stays.
                if (a.has("color")) parseColor(a["color"].asString(), c->color);
                skin->setAttachment(slot, key, std::move(c));
            } else if (type == "path") {
                auto p = std::make_unique<PathAttachment>(name);
                p->id = nextAttachmentId_++;
                if (!readVertices(a, a["vertexCount"].asInt(static_cast<int>(a["vertices"].size() / 2)), *p, data,
                                  where))
                    return false;
                p->closed = a["closed"].asBool(false);
                p->constantSpeed = a["constantSpeed"].asBool(true);
                // The lengths are distances, so they are scaled like the path's vertices.
                for (JsonValue l : a["lengths"]) p->lengths.push_back(l.asFloat(0) * scale_);
                skin->setAttachment(slot, key, std::move(p));
            } else if (type == "point") {
                auto p = std::make_unique<PointAttachment>(name);
                p->x = a["x"].asFloat(0) * scale_;
                p->y = a["y"].asFloat(0) * scale_;
                p->rotation = a["rotation"].asFloat(0);
                skin->setAttachment(slot, key, std::move(p));
            } else {
                warn(where + ": attachment type \"" + str(type) + "\" is not supported; skipped");
            }
        }
    }
    // Clears regionsOnly once a skin holds a mesh, a clip or a region with an image sequence.
    // Nothing here sets the flag back, so it covers all skins together and not just the last.
    // Bounding boxes, paths and points do not clear it.
    for (const auto& entries : skin->getEntries())
        for (const auto& e : entries) {
            const Attachment* att = e.attachment.get();
            if (!att) continue;
            const auto t = att->getType();
            if (t == Attachment::Type::Mesh || t == Attachment::Type::Clipping ||
                (t == Attachment::Type::Region && static_cast<const RegionAttachment*>(att)->sequence))
                data.regionsOnly = false;
        }
    data.skins.push_back(std::move(skin));
    return true;
}

// Fills the vertices of any vertex attachment, plain or weighted. Plain ones go to `vertices` as
// x, y and leave `bones` empty. Weighted ones put the bone count and the bone indices of each
// vertex in `bones`, and x, y, weight for each of those bones in `vertices`.
bool SkeletonJson::readVertices(const JsonValue& map, int count, VertexAttachment& out, const SkeletonData& data,
                                const std::string& where) {
    JsonValue verts = map["vertices"];
    const uint32_t n = verts.size();
    // The sign is tested before the cast, as a negative count would turn into a huge unsigned one.
    // The list length is limited apart from the count, before any room is reserved for it.
    if (count < 0 || static_cast<uint32_t>(count) > kMaxVertices || n > kMaxVertices * 8)
        return fail(where + ": bad vertex count");
    out.vertexCount = count;
    std::vector<float> raw;
    raw.reserve(n);
    for (JsonValue v : verts) raw.push_back(v.asFloat(0));
    // The length alone tells the two forms apart. Four plain vertices are 8 numbers, while four
    // weighted ones with a single bone each are already 4 * 5 = 20, so the two cannot be confused
    // when every vertex has a bone.
    if (raw.size() == static_cast<size_t>(count) * 2) {
        for (float& v : raw) v *= scale_;
        out.vertices = std::move(raw);
        return true;
    }
    // Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
    size_t i = 0;
    // For example 2, 0, 10, 0, 0.5, 3, -5, 0, 0.5 is one vertex on bones 0 and 3. At scale 1 it
    // adds 2, 0, 3 to `bones` and 10, 0, 0.5, -5, 0, 0.5 to `vertices`.
    for (int k = 0; k < count; ++k) {
        if (i >= raw.size()) return fail(where + ": weighted vertices end early");
        float fc = raw[i++];
        // The counts were read as floats with the rest of the list, so a fraction is refused here.
        // The negated range test refuses NaN too, and it has to pass before the cast to int, which
        // is undefined for values out of range.
        if (!(fc >= 0 && fc <= 64) || fc != std::floor(fc)) return fail(where + ": bad bone count");
        int bc = static_cast<int>(fc);
        // Checked once for the whole vertex, so the reads of raw[i] to raw[i + 3] in the loop
        // below stay inside the list.
        if (i + static_cast<size_t>(bc) * 4 > raw.size()) return fail(where + ": weighted vertices end early");
        out.bones.push_back(bc);
        for (int j = 0; j < bc; ++j) {
            float fb = raw[i];
            // The index is held against the bones already read, so later code can use it on
            // data.bones directly.
            if (!(fb >= 0 && fb < static_cast<float>(data.bones.size())) || fb != std::floor(fb))
                return fail(where + ": bad bone index");
            out.bones.push_back(static_cast<int>(fb));
            out.vertices.push_back(raw[i + 1] * scale_);
            out.vertices.push_back(raw[i + 2] * scale_);
            // The weight is a share and not a length, so it is not scaled.
            out.vertices.push_back(raw[i + 3]);
            i += 4;
        }
    }
    // Numbers left over mean that the vertex count and the list do not belong together.
    if (i != raw.size()) return fail(where + ": vertex list has extra numbers");
    return true;
}

// Reads an image sequence and finds the atlas region of each frame. The regions list always gets
// `count` entries on success, and they stay null when there is no atlas.
bool SkeletonJson::readSequence(const JsonValue& map, const std::string& path, Sequence& out,
                                const std::string& where) {
    const int count = map["count"].asInt(0);
    if (count <= 0 || count > 4096) return fail(where + ": bad sequence count");
    out.start = map["start"].asInt(1);
    // Frame numbers run from start to start + count - 1 and are written out as text.
    if (out.start < 0 || out.start > 1000000) return fail(where + ": bad sequence start");
    // Clamped instead of refused: anything above 9 pads to nine digits, and 0 means no padding.
    out.digits = std::clamp(map["digits"].asInt(0), 0, 9);
    out.setupIndex = map["setup"].asInt(0);
    out.regions.assign(static_cast<size_t>(count), nullptr);
    if (!atlas_) return true;
    for (int i = 0; i < count; ++i) {
        // "fire" + "01": the frame number padded with zeros to the digits asked for.
        std::string n = std::to_string(out.start + i);
        // Digits are a minimum and not a fixed width. With 2 digits and a start of 98, three
        // frames are named 98, 99 and 100; with a start of 1 the first is 01.
        if (static_cast<int>(n.size()) < out.digits) n.insert(0, static_cast<size_t>(out.digits) - n.size(), '0');
        out.regions[static_cast<size_t>(i)] = atlas_->findRegion(path + n);
        if (!out.regions[static_cast<size_t>(i)])
            return fail(where + ": region \"" + path + n + "\" of its image sequence is not in the atlas");
    }
    return true;
}

// Second pass over the linked meshes, run when all skins are in. Each gets its parent mesh and
// then does the steps readSkin had to leave out for it: the update and the texture coordinates of
// its sequence frames.
bool SkeletonJson::resolveLinkedMeshes(SkeletonData& data) {
    for (const LinkedMesh& l : linked_) {
        const Skin* skin = data.findSkin(l.skin);
        if (!skin) return fail(l.where + ": skin \"" + l.skin + "\" of its parent mesh does not exist");
        // The parent is found by its key in the linked mesh's own slot, so a mesh of the same key
        // in another slot does not count.
        const Skin::Entry* e = skin->find(l.slot, l.parent);
        // The type test has to come before the static_cast below, which checks nothing itself.
        if (!e || !e->attachment || e->attachment->getType() != Attachment::Type::Mesh)
            return fail(l.where + ": parent mesh \"" + l.parent + "\" not found");
        const auto* parent = static_cast<const MeshAttachment*>(e->attachment.get());
        if (parent->parentMesh) parent = parent->parentMesh;
        l.mesh->setParentMesh(parent);
        l.mesh->timelineAttachment = l.inheritTimelines ? parent->timelineAttachment : l.mesh;
        // Runs only after the parent is set, as the linked mesh read no uvs or triangles of its
        // own.
        l.mesh->update();
        if (l.mesh->sequence) {
            Sequence& q = *l.mesh->sequence;
            // Taken after setParentMesh for the same reason. The layout is the one readSkin uses
            // for ordinary meshes: `per` numbers for each frame, one after the other.
            const size_t per = l.mesh->regionUVs.size();
            q.uvs.resize(per * q.regions.size());
            q.pages.resize(q.regions.size());
            std::vector<float> tmp;
            for (size_t f = 0; f < q.regions.size(); ++f) {
                l.mesh->computeUVs(q.regions[f], tmp);
                std::copy(tmp.begin(), tmp.end(), q.uvs.begin() + static_cast<std::ptrdiff_t>(f * per));
                q.pages[f] = q.regions[f] ? q.regions[f]->page : 0;
            }
        }
    }
    linked_.clear();
    return true;
}

// Reads the three kinds of constraint. Bones are given by name and stored as indices; a constraint
// that names an unknown bone or has none at all fails the read.
bool SkeletonJson::readConstraints(const JsonValue& root, SkeletonData& data) {
    auto bonesOf = [&](const JsonValue& c, std::vector<int>& out, const std::string& where) {
        for (JsonValue b : c["bones"]) {
            int i = data.findBone(b.asString());
            if (i < 0) return fail(where + ": unknown bone \"" + str(b.asString()) + "\"");
            out.push_back(i);
        }
        if (out.empty()) return fail(where + ": no bones");
        return true;
    };
    auto targetBone = [&](const JsonValue& c, int& out, const std::string& where) {
        out = data.findBone(c["target"].asString());
        if (out < 0) return fail(where + ": unknown target bone \"" + str(c["target"].asString()) + "\"");
        return true;
    };
    for (JsonValue c : root["ik"]) {
        IkConstraintData d;
        d.name = str(c["name"].asString());
        std::string where = "ik constraint \"" + d.name + "\"";
        d.order = c["order"].asInt(0);
        // bonesOf appends to the list in file order, and for two bones that order matters: the
        // first must be the parent of the second.
        if (!bonesOf(c, d.bones, where) || !targetBone(c, d.target, where)) return false;
        if (d.bones.size() > 2) return fail(where + ": more than two bones");
        // Reached only with one or two bones, as more were refused above. Two bones with another
        // one between them fail here, because only the direct parent is compared.
        if (d.bones.size() == 2 && data.bones[static_cast<size_t>(d.bones[1])].parent != d.bones[0])
            return fail(where + ": the second bone is not the first one's child");
        d.mix = c["mix"].asFloat(1);
        d.softness = c["softness"].asFloat(0) * scale_;
        // Turned into a sign: 1 for a positive bend, which is the default, and -1 otherwise.
        d.bendDirection = c["bendPositive"].asBool(true) ? 1 : -1;
        d.compress = c["compress"].asBool(false);
        d.stretch = c["stretch"].asBool(false);
        d.uniform = c["uniform"].asBool(false);
        data.ikConstraints.push_back(std::move(d));
    }
    for (JsonValue c : root["transform"]) {
        TransformConstraintData d;
        d.name = str(c["name"].asString());
        std::string where = "transform constraint \"" + d.name + "\"";
        d.order = c["order"].asInt(0);
        if (!bonesOf(c, d.bones, where) || !targetBone(c, d.target, where)) return false;
        d.local = c["local"].asBool(false);
        d.relative = c["relative"].asBool(false);
        d.offsetRotation = c["rotation"].asFloat(0);
        d.offsetX = c["x"].asFloat(0) * scale_;
        d.offsetY = c["y"].asFloat(0) * scale_;
        // The offsets are added amounts, so a missing scale offset is 0 here, unlike the 1 a
        // bone's own scale falls back to.
        d.offsetScaleX = c["scaleX"].asFloat(0);
        d.offsetScaleY = c["scaleY"].asFloat(0);
        d.offsetShearY = c["shearY"].asFloat(0);
        if (legacy_) {
            d.mixRotate = c["rotateMix"].asFloat(1);
            // Older files have one number for both axes; newer ones have one for each.
            d.mixX = d.mixY = c["translateMix"].asFloat(1);
            d.mixScaleX = d.mixScaleY = c["scaleMix"].asFloat(1);
            d.mixShearY = c["shearMix"].asFloat(1);
        } else {
            d.mixRotate = c["mixRotate"].asFloat(1);
            d.mixX = c["mixX"].asFloat(1);
            // A missing y mix follows x, not 1: with mixX 0.5 and no mixY, both are 0.5. So mixX
            // has to be read first.
            d.mixY = c["mixY"].asFloat(d.mixX);
            d.mixScaleX = c["mixScaleX"].asFloat(1);
            d.mixScaleY = c["mixScaleY"].asFloat(d.mixScaleX);
            d.mixShearY = c["mixShearY"].asFloat(1);
        }
        data.transformConstraints.push_back(std::move(d));
    }
    for (JsonValue c : root["path"]) {
        PathConstraintData d;
        d.name = str(c["name"].asString());
        std::string where = "path constraint \"" + d.name + "\"";
        d.order = c["order"].asInt(0);
        if (!bonesOf(c, d.bones, where)) return false;
        // The target is a slot here, unlike in the other two kinds, where it is a bone.
        d.target = data.findSlot(c["target"].asString());
        if (d.target < 0) return fail(where + ": unknown target slot \"" + str(c["target"].asString()) + "\"");
        std::string_view pm = c["positionMode"].asString("percent"), sm = c["spacingMode"].asString("length"),
                         rm = c["rotateMode"].asString("tangent");
        using P = PathConstraintData;
        // A mode word that is not recognised falls to the last choice of each chain without a
        // warning, which is also the default for a missing field: percent, length and tangent.
        d.positionMode = pm == "fixed" ? P::PositionMode::Fixed : P::PositionMode::Percent;
        d.spacingMode = sm == "fixed"          ? P::SpacingMode::Fixed
                        : sm == "percent"      ? P::SpacingMode::Percent
                        : sm == "proportional" ? P::SpacingMode::Proportional
                                               : P::SpacingMode::Length;
        d.rotateMode = rm == "chain"        ? P::RotateMode::Chain
                       : rm == "chainScale" ? P::RotateMode::ChainScale
                                            : P::RotateMode::Tangent;
        d.offsetRotation = c["rotation"].asFloat(0);
        // Only a fixed position is a distance. At scale 0.5 a fixed position of 100 becomes 50,
        // while a percent position of 0.5 stays 0.5. This is why the mode is worked out first.
        d.position = c["position"].asFloat(0) * (d.positionMode == P::PositionMode::Fixed ? scale_ : 1);
        const bool spacingInUnits = d.spacingMode == P::SpacingMode::Length || d.spacingMode == P::SpacingMode::Fixed;
        d.spacing = c["spacing"].asFloat(0) * (spacingInUnits ? scale_ : 1);
        if (legacy_) {
            d.mixRotate = c["rotateMix"].asFloat(1);
            d.mixX = d.mixY = c["translateMix"].asFloat(1);
        } else {
            d.mixRotate = c["mixRotate"].asFloat(1);
            d.mixX = c["mixX"].asFloat(1);
            d.mixY = c["mixY"].asFloat(d.mixX);
        }
        data.pathConstraints.push_back(std::move(d));
    }
    return true;
}

// Reads the event definitions. Their values are the defaults that the event keys of animations
// fall back on, and each definition is a heap object of its own, so a key's pointer to it stays
// good as the list grows.
bool SkeletonJson::readEvents(const JsonValue& root, SkeletonData& data) {
    for (JsonValue e : root["events"]) {
        auto ed = std::make_unique<EventData>();
        ed->name = str(e.key());
        ed->intValue = e["int"].asInt(0);
        ed->floatValue = e["float"].asFloat(0);
        ed->stringValue = str(e["string"].asString());
        ed->audioPath = str(e["audio"].asString());
        ed->volume = e["volume"].asFloat(1);
        ed->balance = e["balance"].asFloat(0);
        data.events.push_back(std::move(ed));
    }
    return true;
}

// Reads timelines that belong to a single attachment. Both layouts nest skin, slot and attachment.
// The older one has the deform keys directly below the attachment; the newer one has another level
// with the kind of timeline, and the keys below that. The timelines are appended to `out`.
bool SkeletonJson::readAttachmentTimelines(const JsonValue& skins, bool legacyDeform, SkeletonData& data,
                                           const std::string& where, std::vector<std::unique_ptr<Timeline>>& out) {
    for (JsonValue skinMap : skins) {
        const Skin* skin = data.findSkin(skinMap.key());
        if (!skin) return fail(where + ": unknown skin \"" + str(skinMap.key()) + "\"");
        for (JsonValue slotMap : skinMap) {
            int slot = data.findSlot(slotMap.key());
            if (slot < 0) return fail(where + ": unknown slot \"" + str(slotMap.key()) + "\"");
            for (JsonValue attMap : slotMap) {
                const Skin::Entry* e = skin->find(slot, attMap.key());
                std::string what = "attachment \"" + str(attMap.key()) + "\" of slot \"" + str(slotMap.key()) + "\"";
                if (!e || !e->attachment)
                    return fail(where + ": " + what + " is not in skin \"" + str(skinMap.key()) + "\"");
                const Attachment* att = e->attachment.get();
                for (JsonValue tl : attMap) {
                    std::string_view kind = legacyDeform ? std::string_view("deform") : tl.key();
                    // In the older layout attMap is itself the array of keys and `tl` is merely
                    // its first key, so the loop serves only to get in here when there is at least
                    // one.
                    JsonValue keys = legacyDeform ? attMap : tl;
                    if (!keys.isArray()) return fail(where + ": " + what + ": keys are not an array");
                    if (keys.size() > kMaxKeys) return fail(where + ": " + what + ": too many keys");
                    if (kind == "deform") {
                        const VertexAttachment* va = asVertexAttachment(att);
                        if (!va) return fail(where + ": " + what + " has no vertices to deform");
                        // The number of values a deform key holds for this attachment. Each key is
                        // filled up to this length, whatever part of it the file lists.
                        const size_t n = static_cast<size_t>(va->deformLength());
                        const bool weighted = va->isWeighted();
                        auto t = std::make_unique<DeformTimeline>(static_cast<int>(keys.size()), slot, va);
                        int frame = 0;
                        for (JsonValue key : keys) {
                            // Keys list changes from `offset` on; plain vertices get the setup added.
                            std::vector<float> v(n, 0.0f);
                            JsonValue verts = key["vertices"];
                            int offset = key["offset"].asInt(0);
                            // Checked before writing, so v[i++] below stays within the n values.
                            if (offset < 0 || static_cast<size_t>(offset) + verts.size() > n)
                                return fail(where + ": " + what + ": deform key does not fit the vertices");
                            size_t i = static_cast<size_t>(offset);
                            // With n = 8, an offset of 2 and three numbers, v[2] to v[4] are set
                            // and the rest stay 0, which means unchanged from the setup pose.
                            for (JsonValue x : verts) v[i++] = x.asFloat(0) * scale_;
                            // Plain vertices end up as full positions: a setup x of 10 with a
                            // change of 3 is stored as 13. For weighted ones the key stays a list
                            // of changes.
                            if (!weighted)
                                for (size_t k = 0; k < n; ++k) v[k] += va->vertices[k];
                            t->setFrame(frame++, key["time"].asFloat(0), std::move(v));
                        }
                        // A second pass, as readCurve needs the next key's time to be in the
                        // timeline already.
                        frame = 0;
                        for (JsonValue key : keys) {
                            JsonValue curve = key["curve"];
                            // Newer curves for deforms are handled here and not in readCurve,
                            // since their values are not yet on the scale the timeline uses. A
                            // "stepped" key and the older forms go to readCurve.
                            if (!legacy_ && curve.isArray() && curve.size() >= 4 && frame + 1 < t->getFrameCount()) {
                                // The curve's values run 0..1 between two keys; the channel counts frames.
                                float c[4];
                                int k = 0;
                                for (JsonValue x : curve) {
                                    if (k == 4) break;
                                    c[k++] = x.asFloat(0);
                                }
                                // Adding the frame number moves the curve's values to the
                                // timeline's running count: in frame 3 a control value of 0.25
                                // becomes 3.25, on the way from 3 to 4. The times c[0] and c[2]
                                // are absolute and pass unchanged.
                                t->setBezier(frame, 0, c[0], static_cast<float>(frame) + c[1], c[2],
                                             static_cast<float>(frame) + c[3]);
                            } else {
                                readCurve(key, *t, frame, legacy_);
                            }
                            ++frame;
                        }
                        // A timeline without keys is dropped, as `finish` does for the other
                        // kinds.
                        if (t->getFrameCount() > 0) out.push_back(std::move(t));
                    } else if (kind == "sequence") {
                        auto t = std::make_unique<SequenceTimeline>(static_cast<int>(keys.size()), slot, att);
                        int frame = 0;
                        for (JsonValue key : keys) {
                            // The position in this table is the number handed to setFrame, so its
                            // order must not change.
                            static const char* kModes[] = {"hold",        "once",        "loop",           "pingpong",
                                                           "onceReverse", "loopReverse", "pingpongReverse"};
                            std::string_view m = key["mode"].asString("hold");
                            // An unknown word stays at 0, which is "hold", the same as a missing
                            // field.
                            int mode = 0;
                            for (int k = 0; k < 7; ++k)
                                if (m == kModes[k]) mode = k;
                            t->setFrame(frame++, key["time"].asFloat(0), mode, key["index"].asInt(0),
                                        key["delay"].asFloat(0));
                        }
                        if (t->getFrameCount() > 0) out.push_back(std::move(t));
                    } else {
                        warn(where + ": " + what + " " + str(kind) + " timeline is not supported; skipped");
                    }
                    // The pass above has already read the whole array. Without this break the same
                    // timeline would be built again for each further key.
                    if (legacyDeform) break;
                }
            }
        }
    }
    return true;
}

// Reads one animation. Each part finds its target by name, makes a timeline with one frame per
// key, sets the keys, reads the curves and hands the timeline to `finish`. An unknown target fails
// the read, while an unsupported kind of timeline on a known target is skipped with a warning.
bool SkeletonJson::readAnimation(const std::string& name, const JsonValue& map, SkeletonData& data) {
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0;
    std::string where = "animation \"" + name + "\"";
    // Called before a timeline is made, so the key limit holds before anything of that size is
    // allocated. It also keeps the casts of the key count to int in range.
    auto keysOf = [&](const JsonValue& v, const std::string& what) -> bool {
        if (!v.isArray()) return fail(where + " " + what + ": keys are not an array");
        if (v.size() > kMaxKeys) return fail(where + " " + what + ": too many keys");
        return true;
    };
    // Drops timelines without keys and otherwise keeps the longest duration seen so far.
    auto finish = [&](std::unique_ptr<Timeline> t) {
        if (t->getFrameCount() == 0) return;
        duration = std::max(duration, t->getDuration());
        timelines.push_back(std::move(t));
    };

    // Bones.
    for (JsonValue boneMap : map["bones"]) {
        int bone = data.findBone(boneMap.key());
        if (bone < 0) return fail(where + ": unknown bone \"" + str(boneMap.key()) + "\"");
        for (JsonValue tl : boneMap) {
            std::string_view kind = tl.key();
            std::string what = "bone \"" + str(boneMap.key()) + "\" " + str(kind);
            // A timeline is described by its first property and a number of channels: "translate"
            // is X with two channels, "translatex" X with one and "translatey" Y with one.
            BoneProperty first;
            int channels = 2;
            // The value a key has when it leaves one out, and the factor for values in the file. A
            // missing scale is 1 and the rest are 0; only translations are lengths and take
            // scale_.
            float def = 0, valueScale = 1;
            if (kind == "rotate") {
                first = BoneProperty::Rotate;
                channels = 1;
            } else if (kind == "translate") {
                first = BoneProperty::X;
                valueScale = scale_;
            } else if (kind == "translatex") {
                first = BoneProperty::X;
                channels = 1;
                valueScale = scale_;
            } else if (kind == "translatey") {
                first = BoneProperty::Y;
                channels = 1;
                valueScale = scale_;
            } else if (kind == "scale") {
                first = BoneProperty::ScaleX;
                def = 1;
            } else if (kind == "scalex") {
                first = BoneProperty::ScaleX;
                channels = 1;
                def = 1;
            } else if (kind == "scaley") {
                first = BoneProperty::ScaleY;
                channels = 1;
                def = 1;
            } else if (kind == "shear") {
                first = BoneProperty::ShearX;
            } else if (kind == "shearx") {
                first = BoneProperty::ShearX;
                channels = 1;
            } else if (kind == "sheary") {
                first = BoneProperty::ShearY;
                channels = 1;
            } else {
                warn(where + ": " + what + " timeline is not supported; skipped");
                continue;
            }
            if (!keysOf(tl, what)) return false;
            auto t = std::make_unique<BoneTimeline>(static_cast<int>(tl.size()), bone, first, channels);
            int frame = 0;
            for (JsonValue key : tl) {
                float v[2];
                if (channels == 1) {
                    // Keys with one value have it in "value", or in "angle" when that is not
                    // there.
                    JsonValue value = key.has("value") ? key["value"] : key["angle"];
                    v[0] = value.asFloat(def) * valueScale;
                } else {
                    v[0] = key["x"].asFloat(def) * valueScale;
                    v[1] = key["y"].asFloat(def) * valueScale;
                }
                t->setFrame(frame++, key["time"].asFloat(0), v);
            }
            // Curves get a loop of their own, because readCurve looks at the next key's time and
            // value, which must be set by then. The same holds for the slot colours and
            // constraints below.
            frame = 0;
            for (JsonValue key : tl) readCurve(key, *t, frame++, legacy_);
            finish(std::move(t));
        }
    }

    // Slots.
    for (JsonValue slotMap : map["slots"]) {
        int slot = data.findSlot(slotMap.key());
        if (slot < 0) return fail(where + ": unknown slot \"" + str(slotMap.key()) + "\"");
        for (JsonValue tl : slotMap) {
            std::string_view kind = tl.key();
            std::string what = "slot \"" + str(slotMap.key()) + "\" " + str(kind);
            if (kind == "attachment") {
                if (!keysOf(tl, what)) return false;
                auto t = std::make_unique<AttachmentTimeline>(static_cast<int>(tl.size()), slot);
                int frame = 0;
                for (JsonValue key : tl) {
                    JsonValue n = key["name"];
                    // The last argument tells a key with no name, such as null, from one whose
                    // name is text. Both would otherwise arrive as a string.
                    t->setFrame(frame++, key["time"].asFloat(0), str(n.asString()), !n.isString());
                }
                finish(std::move(t));
                continue;
            }
            // The kind settles three things: which field holds the main colour, whether it goes
            // without alpha, and whether a dark colour follows. "alpha" has no colour field at
            // all, just a number.
            SlotColorTimeline::Channels ch;
            const char* field = "color";
            bool rgbOnly = false, dark = false;
            if (kind == "color" || kind == "rgba") {
                ch = SlotColorTimeline::Channels::Rgba;
            } else if (kind == "rgb") {
                ch = SlotColorTimeline::Channels::Rgb;
                rgbOnly = true;
            } else if (kind == "alpha") {
                ch = SlotColorTimeline::Channels::Alpha;
                field = nullptr;
            } else if (kind == "twoColor" || kind == "rgba2") {
                ch = SlotColorTimeline::Channels::Rgba2;
                field = "light";
                dark = true;
            } else if (kind == "rgb2") {
                ch = SlotColorTimeline::Channels::Rgb2;
                field = "light";
                rgbOnly = true;
                dark = true;
            } else {
                warn(where + ": " + what + " timeline is not supported; skipped");
                continue;
            }
            if (!keysOf(tl, what)) return false;
            auto t = std::make_unique<SlotColorTimeline>(static_cast<int>(tl.size()), slot, ch);
            int frame = 0;
            for (JsonValue key : tl) {
                // Room for the widest kind: four light channels and three dark ones. Light starts
                // as opaque white and dark as black.
                float v[7] = {1, 1, 1, 1, 0, 0, 0};
                if (field) {
                    Color4F c;
                    std::string_view text = key[field].asString();
                    // An rgb key must have exactly six digits. With alpha, newer files must give
                    // all eight, while in legacy ones "ff8000" is accepted and gets an alpha of 1.
                    // A bad colour fails the read here, where a bad slot colour only warns.
                    if (!parseColor(text, c, !rgbOnly) || (rgbOnly ? text.size() != 6 : (!legacy_ && text.size() != 8)))
                        return fail(where + ": " + what + ": bad colour \"" + str(text) + "\"");
                    v[0] = c.r;
                    v[1] = c.g;
                    v[2] = c.b;
                    v[3] = c.a;
                } else {
                    // An alpha timeline has a single channel, so its value goes first, not in the
                    // fourth place where alpha sits for a full colour.
                    v[0] = key["value"].asFloat(1);
                }
                if (dark) {
                    Color4F d;
                    std::string_view text = key["dark"].asString();
                    if (text.size() != 6 || !parseColor(text, d, false))
                        return fail(where + ": " + what + ": bad dark colour \"" + str(text) + "\" (expected RRGGBB)");
                    // Light channels first, then the dark ones, packed after however many the
                    // light colour has.
                    const int light = rgbOnly ? 3 : 4;
                    // For "rgba2" the dark colour takes places 4 to 6; for "rgb2" it takes 3 to 5,
                    // over the unused alpha.
                    v[light] = d.r;
                    v[light + 1] = d.g;
                    v[light + 2] = d.b;
                }
                t->setFrame(frame++, key["time"].asFloat(0), v);
            }
            if (dark) {
                // Keyed dark colours draw with two colours even when the setup pose has none
                // (then it starts from black, which looks like one colour).
                data.slots[static_cast<size_t>(slot)].hasDark = true;
                data.twoColor = true;
            }
            frame = 0;
            for (JsonValue key : tl) readCurve(key, *t, frame++, legacy_);
            finish(std::move(t));
        }
    }

    // Draw order.
    JsonValue order = map.has("drawOrder") ? map["drawOrder"] : map["draworder"];
    // The key may be spelled "drawOrder" or "draworder"; with neither there is nothing to do.
    if (!order.isMissing()) {
        if (!keysOf(order, "draw order")) return false;
        auto t = std::make_unique<DrawOrderTimeline>(static_cast<int>(order.size()));
        const int n = static_cast<int>(data.slots.size());
        int frame = 0;
        for (JsonValue key : order) {
            // Holds a slot index for each place in the draw order. A key without offsets leaves it
            // empty and passes it on like that.
            std::vector<int> result;
            JsonValue offsets = key["offsets"];
            if (offsets.size() > 0) {
                // Listed slots move by their offset; the rest keep their order in the free places.
                result.assign(static_cast<size_t>(n), -1);
                std::vector<int> unchanged;
                unchanged.reserve(static_cast<size_t>(n));
                // Walks the slots in setup order. Each slot is either passed over into `unchanged`
                // or placed by its offset, and never both.
                int original = 0;
                for (JsonValue o : offsets) {
                    int slot = data.findSlot(o["slot"].asString());
                    if (slot < 0)
                        return fail(where + ": draw order: unknown slot \"" + str(o["slot"].asString()) + "\"");
                    // `original` has moved past the slot handled last, so this refuses a slot
                    // listed twice as well as one listed too early. The loop below would otherwise
                    // never meet `slot` on its way up.
                    if (slot < original) return fail(where + ": draw order: slots out of order");
                    while (original != slot) unchanged.push_back(original++);
                    // Added up in 64 bits, so a huge offset in the file is caught by the range
                    // check and cannot overflow an int.
                    const long long to = static_cast<long long>(original) + o["offset"].asInt(0);
                    if (to < 0 || to >= n || result[static_cast<size_t>(to)] != -1)
                        return fail(where + ": draw order: offset moves \"" + str(o["slot"].asString()) +
                                    "\" out of range");
                    // With four slots and slot 0 moved by 2, result[2] becomes 0 and slots 1, 2
                    // and 3 go to `unchanged`. Filling the free places from the back then gives 1,
                    // 2, 0, 3.
                    result[static_cast<size_t>(to)] = original++;
                }
                while (original < n) unchanged.push_back(original++);
                size_t u = unchanged.size();
                // Back to front, taking `unchanged` from its end, so the slots that were not
                // listed keep their order among themselves.
                for (int i = n - 1; i >= 0; --i)
                    if (result[static_cast<size_t>(i)] == -1) {
                        // Two slots moved to one place were refused above, so there should be as
                        // many slots left as free places. This guards the index below.
                        if (u == 0) return fail(where + ": draw order: offsets overlap");
                        result[static_cast<size_t>(i)] = unchanged[--u];
                    }
            }
            t->setFrame(frame++, key["time"].asFloat(0), std::move(result));
        }
        finish(std::move(t));
    }

    // Events.
    JsonValue events = map["events"];
    if (!events.isMissing()) {
        if (!keysOf(events, "events")) return false;
        auto t = std::make_unique<EventTimeline>(static_cast<int>(events.size()));
        int frame = 0;
        for (JsonValue key : events) {
            // The key points at the definition, which the skeleton data owns; events were
            // therefore read before any animation.
            const EventData* ed = data.findEvent(key["name"].asString());
            if (!ed) return fail(where + ": unknown event \"" + str(key["name"].asString()) + "\"");
            Event e;
            e.data = ed;
            e.time = key["time"].asFloat(0);
            // What a key leaves out is taken from the definition now and stored in the key, so
            // each event is complete by itself.
            e.intValue = key["int"].asInt(ed->intValue);
            e.floatValue = key["float"].asFloat(ed->floatValue);
            e.stringValue = key.has("string") ? str(key["string"].asString()) : ed->stringValue;
            e.volume = key["volume"].asFloat(ed->volume);
            e.balance = key["balance"].asFloat(ed->balance);
            t->setFrame(frame++, std::move(e));
        }
        finish(std::move(t));
    }

    // Constraints.
    auto constraintKeys = [&](const JsonValue& tl, ConstraintTimeline::Which which, int index, const std::string& what,
                              auto&& read) -> bool {
        // Shared by all constraint timelines. `read` turns one key into channel values and is
        // given the place to write them; the time, the curves and the handover to `finish` are the
        // same for all of them.
        if (!keysOf(tl, what)) return false;
        auto t = std::make_unique<ConstraintTimeline>(static_cast<int>(tl.size()), which, index);
        int frame = 0;
        for (JsonValue key : tl) {
            // Six places are enough for the widest kind, the transform mixes. The other kinds fill
            // the first few and leave the rest at 0.
            float v[6] = {};
            read(key, v, frame);
            t->setFrame(frame++, key["time"].asFloat(0), v);
        }
        frame = 0;
        for (JsonValue key : tl) readCurve(key, *t, frame++, legacy_);
        finish(std::move(t));
        return true;
    };
    for (JsonValue tl : map["ik"]) {
        int index = data.findIkConstraint(tl.key());
        if (index < 0) return fail(where + ": unknown ik constraint \"" + str(tl.key()) + "\"");
        ConstraintTimeline* made = nullptr;
        bool ok = constraintKeys(tl, ConstraintTimeline::Which::Ik, index, "ik \"" + str(tl.key()) + "\"",
                                 [&](const JsonValue& key, float* v, int) {
            v[0] = key["mix"].asFloat(1);
            v[1] = key["softness"].asFloat(0) * scale_;
        });
        if (!ok) return false;
        made = static_cast<ConstraintTimeline*>(timelines.back().get());
        int frame = 0;
        for (JsonValue key : tl)
            made->setIkFlags(frame++, key["bendPositive"].asBool(true) ? 1 : -1, key["compress"].asBool(false),
                             key["stretch"].asBool(false));
    }
    // Transform keys fill v in the order rotate, x, y, scale x, scale y, shear y.
    for (JsonValue tl : map["transform"]) {
        int index = data.findTransformConstraint(tl.key());
        if (index < 0) return fail(where + ": unknown transform constraint \"" + str(tl.key()) + "\"");
        bool ok = constraintKeys(tl, ConstraintTimeline::Which::Transform, index, "transform \"" + str(tl.key()) + "\"",
                                 [&](const JsonValue& key, float* v, int) {
            if (legacy_) {
                v[0] = key["rotateMix"].asFloat(1);
                // One number in older files feeds both axes, so v always has the same six channels
                // whichever layout it came from.
                v[1] = v[2] = key["translateMix"].asFloat(1);
                v[3] = v[4] = key["scaleMix"].asFloat(1);
                v[5] = key["shearMix"].asFloat(1);
            } else {
                v[0] = key["mixRotate"].asFloat(1);
                v[1] = key["mixX"].asFloat(1);
                // A missing y follows the x of the same key, as in the setup values in
                // readConstraints. v[1] must therefore be set before this line.
                v[2] = key["mixY"].asFloat(v[1]);
                v[3] = key["mixScaleX"].asFloat(1);
                v[4] = key["mixScaleY"].asFloat(v[3]);
                v[5] = key["mixShearY"].asFloat(1);
            }
        });
        if (!ok) return false;
    }
    for (JsonValue pathMap : map["path"]) {
        int index = data.findPathConstraint(pathMap.key());
        if (index < 0) return fail(where + ": unknown path constraint \"" + str(pathMap.key()) + "\"");
        // The constraint's modes are needed below to know whether its keyed numbers are lengths.
        const PathConstraintData& pd = data.pathConstraints[static_cast<size_t>(index)];
        for (JsonValue tl : pathMap) {
            std::string_view kind = tl.key();
            std::string what = "path \"" + str(pathMap.key()) + "\" " + str(kind);
            bool ok = true;
            if (kind == "position" || kind == "spacing") {
                const bool position = kind == "position";
                // Must match how readConstraints scaled the setup value. At scale 0.5 a keyed
                // spacing of 20 in length mode becomes 10, while in percent or proportional mode
                // it stays 20.
                float unit = 1;
                if (position && pd.positionMode == PathConstraintData::PositionMode::Fixed) unit = scale_;
                if (!position && (pd.spacingMode == PathConstraintData::SpacingMode::Length ||
                                  pd.spacingMode == PathConstraintData::SpacingMode::Fixed))
                    unit = scale_;
                ok = constraintKeys(
                    tl, position ? ConstraintTimeline::Which::PathPosition : ConstraintTimeline::Which::PathSpacing,
                    index, what, [&](const JsonValue& key, float* v, int) {
                        // The value is in "value", or else in a field named after the timeline's
                        // kind.
                        JsonValue value = key.has("value") ? key["value"] : key[position ? "position" : "spacing"];
                        v[0] = value.asFloat(0) * unit;
                    });
            } else if (kind == "mix") {
                ok = constraintKeys(tl, ConstraintTimeline::Which::PathMix, index, what,
                                    [&](const JsonValue& key, float* v, int) {
                    if (legacy_) {
                        v[0] = key["rotateMix"].asFloat(1);
                        v[1] = v[2] = key["translateMix"].asFloat(1);
                    } else {
                        v[0] = key["mixRotate"].asFloat(1);
                        v[1] = key["mixX"].asFloat(1);
                        v[2] = key["mixY"].asFloat(v[1]);
                    }
                });
            } else {
                warn(where + ": " + what + " timeline is not supported; skipped");
            }
            if (!ok) return false;
        }
    }
    // Deforms (older layout) and, newer, deforms and image sequences per attachment.
    if (!readAttachmentTimelines(map["deform"], true, data, where, timelines)) return false;
    if (!readAttachmentTimelines(map["attachments"], false, data, where, timelines)) return false;
    // Goes over the whole list again, since the attachment timelines were not counted into the
    // duration when they were added.
    for (const auto& t : timelines) duration = std::max(duration, t->getDuration());
    if (map["physics"].size() > 0) warn(where + ": \"physics\" timelines are not supported; skipped");

    // The animation takes over the timelines. It is added only here, so one that failed on the way
    // never reaches the data.
    data.animations.push_back(std::make_unique<Animation>(name, std::move(timelines), duration));
    return true;
}

}  // namespace engine::skel
