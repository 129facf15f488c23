#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Json.h"
#include "engine/skeleton/BoundingBoxAttachment.h"
#include "engine/skeleton/RegionAttachment.h"

namespace engine::skel {

namespace {

// Hostile files can claim anything; these keep allocations sane.
constexpr uint32_t kMaxBones = 2048, kMaxSlots = 2048, kMaxVertices = 65536, kMaxKeys = 1 << 20;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" or "RRGGBB" (alpha 1). False for anything else.
bool parseColor(std::string_view s, Color4F& out, bool withAlpha = true) {
    if (s.size() != 8 && s.size() != 6) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int h = hexValue(s[i * 2]), l = hexValue(s[i * 2 + 1]);
        if (h < 0 || l < 0) return false;
        ch[i] = (h * 16 + l) / 255.0f;
    }
    out = Color4F(ch[0], ch[1], ch[2], withAlpha ? ch[3] : 1);
    return true;
}

std::string str(std::string_view v) { return std::string(v); }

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
    if (curve.isMissing() || frame + 1 >= tl.getFrameCount()) return;
    if (curve.isString()) {
        if (curve.asString() == "stepped") tl.setStepped(frame);
        return;
    }
    const float t0 = tl.getFrameTime(frame), t1 = tl.getFrameTime(frame + 1);
    if (!(t1 > t0)) return;  // keys out of order or at the same time: nothing to curve
    const int channels = tl.getChannels();
    // Older exports give normalised control points shared by every channel.
    auto normalised = [&](float cx1, float cy1, float cx2, float cy2) {
        for (int c = 0; c < channels; ++c) {
            float v0 = tl.getFrameValue(frame, c), v1 = tl.getFrameValue(frame + 1, c);
            tl.setBezier(frame, c, t0 + cx1 * (t1 - t0), v0 + cy1 * (v1 - v0), t0 + cx2 * (t1 - t0),
                         v0 + cy2 * (v1 - v0));
        }
    };
    if (curve.isNumber()) {
        normalised(curve.asFloat(), key["c2"].asFloat(0), key["c3"].asFloat(1), key["c4"].asFloat(1));
        return;
    }
    if (!curve.isArray()) return;
    float v[4 * 4];
    int n = 0;
    for (JsonValue x : curve) {
        if (n >= 16) break;
        v[n++] = x.asFloat(0);
    }
    if (legacy) {
        if (n >= 4) normalised(v[0], v[1], v[2], v[3]);
        return;
    }
    for (int c = 0; c < channels && c * 4 + 3 < n; ++c) tl.setBezier(frame, c, v[c * 4], v[c * 4 + 1], v[c * 4 + 2], v[c * 4 + 3]);
}

}  // namespace

bool SkeletonJson::fail(const std::string& what) {
    if (error_.empty()) error_ = name_ + ": " + what;
    return false;
}

void SkeletonJson::warn(const std::string& what) { warnings_.push_back(name_ + ": " + what); }

std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonData(std::string_view text, const std::string& nameForErrors) {
    name_ = nameForErrors;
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
    legacy_ = !data->version.empty() && data->version[0] < '4';
    data->x = skel["x"].asFloat(0) * scale_;
    data->y = skel["y"].asFloat(0) * scale_;
    data->width = skel["width"].asFloat(0) * scale_;
    data->height = skel["height"].asFloat(0) * scale_;
    data->name = nameForErrors;

    if (!readBones(root, *data) || !readSlots(root, *data) || !readSkins(root, *data) || !readEvents(root, *data))
        return nullptr;
    for (const char* unsupported : {"ik", "transform", "path", "physics"})
        if (root[unsupported].size() > 0) warn(std::string("\"") + unsupported + "\" constraints are not supported; ignored");
    JsonValue anims = root["animations"];
    if (!anims.isMissing() && !anims.isObject()) {
        fail("\"animations\" is not an object");
        return nullptr;
    }
    for (JsonValue a : anims)
        if (!readAnimation(str(a.key()), a, *data)) return nullptr;
    return data;
}

bool SkeletonJson::readBones(const JsonValue& root, SkeletonData& data) {
    JsonValue bones = root["bones"];
    if (!bones.isArray() || bones.size() == 0) return fail("no \"bones\" array");
    if (bones.size() > kMaxBones) return fail("too many bones");
    data.bones.reserve(bones.size());
    for (JsonValue b : bones) {
        BoneData bd;
        bd.index = static_cast<int>(data.bones.size());
        bd.name = str(b["name"].asString());
        std::string where = "bone " + std::to_string(bd.index) + " \"" + bd.name + "\"";
        if (bd.name.empty()) return fail(where + ": no name");
        if (data.findBone(bd.name) >= 0) return fail(where + ": name used twice");
        JsonValue parent = b["parent"];
        if (!parent.isMissing() && !parent.isNull()) {
            bd.parent = data.findBone(parent.asString());
            if (bd.parent < 0) return fail(where + ": parent \"" + str(parent.asString()) + "\" is not an earlier bone");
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
        JsonValue inherit = b.has("inherit") ? b["inherit"] : b["transform"];
        bool ok;
        bd.inherit = parseInherit(inherit.asString(), ok);
        if (!ok) warn(where + ": unknown inherit mode \"" + str(inherit.asString()) + "\"; using normal");
        data.bones.push_back(std::move(bd));
    }
    return true;
}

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
        if (data.findSlot(sd.name) >= 0) return fail(where + ": name used twice");
        sd.bone = data.findBone(s["bone"].asString());
        if (sd.bone < 0) return fail(where + ": unknown bone \"" + str(s["bone"].asString()) + "\"");
        if (s.has("color") && !parseColor(s["color"].asString(), sd.color, true))
            warn(where + ": bad colour \"" + str(s["color"].asString()) + "\"");
        sd.attachmentName = str(s["attachment"].asString());
        std::string_view blend = s["blend"].asString("normal");
        if (blend == "additive") sd.blend = SlotBlend::Additive;
        else if (blend == "multiply") sd.blend = SlotBlend::Multiply;
        else if (blend == "screen") sd.blend = SlotBlend::Screen;
        else if (blend != "normal") warn(where + ": unknown blend \"" + str(blend) + "\"");
        if (s.has("dark")) warn(where + ": two-colour tint is not supported; dark colour ignored");
        data.slots.push_back(std::move(sd));
    }
    return true;
}

bool SkeletonJson::readSkins(const JsonValue& root, SkeletonData& data) {
    JsonValue skins = root["skins"];
    if (skins.isArray()) {
        for (JsonValue s : skins) {
            std::string name = str(s["name"].asString());
            if (name.empty()) return fail("a skin without a name");
            if (!readSkin(name, s["attachments"], data)) return false;
        }
    } else if (skins.isObject()) {
        for (JsonValue s : skins)  // older layout: { "default": { SLOT: { KEY: ... } } }
            if (!readSkin(str(s.key()), s, data)) return false;
    } else if (!skins.isMissing()) {
        return fail("\"skins\" is neither an array nor an object");
    }
    data.defaultSkin = data.findSkin("default");
    return true;
}

bool SkeletonJson::readSkin(const std::string& skinName, const JsonValue& attachments, SkeletonData& data) {
    if (data.findSkin(skinName)) return fail("skin \"" + skinName + "\" defined twice");
    auto skin = std::make_unique<Skin>(skinName);
    for (JsonValue slotMap : attachments) {
        int slot = data.findSlot(slotMap.key());
        if (slot < 0) return fail("skin \"" + skinName + "\": unknown slot \"" + str(slotMap.key()) + "\"");
        for (JsonValue a : slotMap) {
            std::string key = str(a.key());
            std::string name = str(a["name"].asString(key));
            std::string where = "skin \"" + skinName + "\" slot \"" + str(slotMap.key()) + "\" attachment \"" + key + "\"";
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
                if (a.has("sequence")) warn(where + ": image sequences are not supported; first image used");
                if (atlas_) {
                    r->region = atlas_->findRegion(r->path);
                    if (!r->region) return fail(where + ": region \"" + r->path + "\" is not in the atlas");
                    r->page = r->region->page;
                }
                r->update();
                skin->setAttachment(slot, key, std::move(r));
            } else if (type == "boundingbox") {
                auto bb = std::make_unique<BoundingBoxAttachment>(name);
                JsonValue verts = a["vertices"];
                uint32_t n = verts.size();
                int count = a["vertexCount"].asInt(static_cast<int>(n / 2));
                if (count < 0 || static_cast<uint32_t>(count) > kMaxVertices || n > kMaxVertices * 8)
                    return fail(where + ": bad vertex count");
                bb->vertexCount = count;
                std::vector<float> raw;
                raw.reserve(n);
                for (JsonValue v : verts) raw.push_back(v.asFloat(0));
                if (raw.size() == static_cast<size_t>(count) * 2) {
                    for (float& v : raw) v *= scale_;
                    bb->vertices = std::move(raw);
                } else {
                    // Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
                    size_t i = 0;
                    for (int k = 0; k < count; ++k) {
                        if (i >= raw.size()) return fail(where + ": weighted vertices end early");
                        float fc = raw[i++];
                        if (!(fc >= 0 && fc <= 64) || fc != std::floor(fc)) return fail(where + ": bad bone count");
                        int bc = static_cast<int>(fc);
                        if (i + static_cast<size_t>(bc) * 4 > raw.size()) return fail(where + ": weighted vertices end early");
                        bb->bones.push_back(bc);
                        for (int j = 0; j < bc; ++j) {
                            float fb = raw[i];
                            if (!(fb >= 0 && fb < static_cast<float>(data.bones.size())) || fb != std::floor(fb))
                                return fail(where + ": bad bone index");
                            bb->bones.push_back(static_cast<int>(fb));
                            bb->vertices.push_back(raw[i + 1] * scale_);
                            bb->vertices.push_back(raw[i + 2] * scale_);
                            bb->vertices.push_back(raw[i + 3]);
                            i += 4;
                        }
                    }
                    if (i != raw.size()) return fail(where + ": vertex list has extra numbers");
                }
                skin->setAttachment(slot, key, std::move(bb));
            } else {
                warn(where + ": attachment type \"" + str(type) + "\" is not supported; skipped");
            }
        }
    }
    data.skins.push_back(std::move(skin));
    return true;
}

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

bool SkeletonJson::readAnimation(const std::string& name, const JsonValue& map, SkeletonData& data) {
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0;
    std::string where = "animation \"" + name + "\"";
    auto keysOf = [&](const JsonValue& v, const std::string& what) -> bool {
        if (!v.isArray()) return fail(where + " " + what + ": keys are not an array");
        if (v.size() > kMaxKeys) return fail(where + " " + what + ": too many keys");
        return true;
    };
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
            BoneProperty first;
            int channels = 2;
            float def = 0, valueScale = 1;
            if (kind == "rotate") { first = BoneProperty::Rotate; channels = 1; }
            else if (kind == "translate") { first = BoneProperty::X; valueScale = scale_; }
            else if (kind == "translatex") { first = BoneProperty::X; channels = 1; valueScale = scale_; }
            else if (kind == "translatey") { first = BoneProperty::Y; channels = 1; valueScale = scale_; }
            else if (kind == "scale") { first = BoneProperty::ScaleX; def = 1; }
            else if (kind == "scalex") { first = BoneProperty::ScaleX; channels = 1; def = 1; }
            else if (kind == "scaley") { first = BoneProperty::ScaleY; channels = 1; def = 1; }
            else if (kind == "shear") { first = BoneProperty::ShearX; }
            else if (kind == "shearx") { first = BoneProperty::ShearX; channels = 1; }
            else if (kind == "sheary") { first = BoneProperty::ShearY; channels = 1; }
            else { warn(where + ": " + what + " timeline is not supported; skipped"); continue; }
            if (!keysOf(tl, what)) return false;
            auto t = std::make_unique<BoneTimeline>(static_cast<int>(tl.size()), bone, first, channels);
            int frame = 0;
            for (JsonValue key : tl) {
                float v[2];
                if (channels == 1) {
                    JsonValue value = key.has("value") ? key["value"] : key["angle"];
                    v[0] = value.asFloat(def) * valueScale;
                } else {
                    v[0] = key["x"].asFloat(def) * valueScale;
                    v[1] = key["y"].asFloat(def) * valueScale;
                }
                t->setFrame(frame++, key["time"].asFloat(0), v);
            }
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
                    t->setFrame(frame++, key["time"].asFloat(0), str(n.asString()), !n.isString());
                }
                finish(std::move(t));
                continue;
            }
            SlotColorTimeline::Channels ch;
            const char* field = "color";
            bool rgbOnly = false;
            if (kind == "color" || kind == "rgba") { ch = SlotColorTimeline::Channels::Rgba; }
            else if (kind == "rgb") { ch = SlotColorTimeline::Channels::Rgb; rgbOnly = true; }
            else if (kind == "alpha") { ch = SlotColorTimeline::Channels::Alpha; field = nullptr; }
            else if (kind == "twoColor" || kind == "rgba2") {
                ch = SlotColorTimeline::Channels::Rgba; field = "light";
                warn(where + ": " + what + ": dark colour ignored");
            } else if (kind == "rgb2") {
                ch = SlotColorTimeline::Channels::Rgb; field = "light"; rgbOnly = true;
                warn(where + ": " + what + ": dark colour ignored");
            } else { warn(where + ": " + what + " timeline is not supported; skipped"); continue; }
            if (!keysOf(tl, what)) return false;
            auto t = std::make_unique<SlotColorTimeline>(static_cast<int>(tl.size()), slot, ch);
            int frame = 0;
            for (JsonValue key : tl) {
                float v[4] = {1, 1, 1, 1};
                if (field) {
                    Color4F c;
                    std::string_view text = key[field].asString();
                    if (!parseColor(text, c, !rgbOnly) || (rgbOnly ? text.size() != 6 : (!legacy_ && text.size() != 8)))
                        return fail(where + ": " + what + ": bad colour \"" + str(text) + "\"");
                    v[0] = c.r; v[1] = c.g; v[2] = c.b; v[3] = c.a;
                } else {
                    v[0] = key["value"].asFloat(1);
                }
                t->setFrame(frame++, key["time"].asFloat(0), v);
            }
            frame = 0;
            for (JsonValue key : tl) readCurve(key, *t, frame++, legacy_);
            finish(std::move(t));
        }
    }

    // Draw order.
    JsonValue order = map.has("drawOrder") ? map["drawOrder"] : map["draworder"];
    if (!order.isMissing()) {
        if (!keysOf(order, "draw order")) return false;
        auto t = std::make_unique<DrawOrderTimeline>(static_cast<int>(order.size()));
        const int n = static_cast<int>(data.slots.size());
        int frame = 0;
        for (JsonValue key : order) {
            std::vector<int> result;
            JsonValue offsets = key["offsets"];
            if (offsets.size() > 0) {
                // Listed slots move by their offset; the rest keep their order in the free places.
                result.assign(static_cast<size_t>(n), -1);
                std::vector<int> unchanged;
                unchanged.reserve(static_cast<size_t>(n));
                int original = 0;
                for (JsonValue o : offsets) {
                    int slot = data.findSlot(o["slot"].asString());
                    if (slot < 0) return fail(where + ": draw order: unknown slot \"" + str(o["slot"].asString()) + "\"");
                    if (slot < original) return fail(where + ": draw order: slots out of order");
                    while (original != slot) unchanged.push_back(original++);
                    int to = original + o["offset"].asInt(0);
                    if (to < 0 || to >= n || result[static_cast<size_t>(to)] != -1)
                        return fail(where + ": draw order: offset moves \"" + str(o["slot"].asString()) + "\" out of range");
                    result[static_cast<size_t>(to)] = original++;
                }
                while (original < n) unchanged.push_back(original++);
                size_t u = unchanged.size();
                for (int i = n - 1; i >= 0; --i)
                    if (result[static_cast<size_t>(i)] == -1) {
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
            const EventData* ed = data.findEvent(key["name"].asString());
            if (!ed) return fail(where + ": unknown event \"" + str(key["name"].asString()) + "\"");
            Event e;
            e.data = ed;
            e.time = key["time"].asFloat(0);
            e.intValue = key["int"].asInt(ed->intValue);
            e.floatValue = key["float"].asFloat(ed->floatValue);
            e.stringValue = key.has("string") ? str(key["string"].asString()) : ed->stringValue;
            e.volume = key["volume"].asFloat(ed->volume);
            e.balance = key["balance"].asFloat(ed->balance);
            t->setFrame(frame++, std::move(e));
        }
        finish(std::move(t));
    }

    for (const char* unsupported : {"ik", "transform", "path", "physics", "deform", "attachments"})
        if (map[unsupported].size() > 0) warn(where + ": \"" + unsupported + "\" timelines are not supported; skipped");

    data.animations.push_back(std::make_unique<Animation>(name, std::move(timelines), duration));
    return true;
}

}  // namespace engine::skel
