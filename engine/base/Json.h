// A small JSON reader: parses a whole document into a flat, read-only tree. Strings are unescaped
// in place inside the document's own copy of the text, so reading allocates only two buffers.
// Nesting deeper than Json::kMaxDepth is rejected (hostile files cannot blow the stack).
//
//   Json doc;
//   if (!doc.parse(text)) log("%s", doc.getError().c_str());   // "line 3, column 7: expected ':'"
//   for (JsonValue bone : doc.root()["bones"]) float x = bone["x"].asFloat(0);
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Json;

// A handle on one value of a parsed document. A lookup that finds nothing gives a "missing" value
// whose accessors return their defaults, so chains like v["a"]["b"].asInt(0) never fail.
class JsonValue {
public:
    enum class Type : uint8_t { Missing, Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    Type type() const;
    bool isMissing() const { return type() == Type::Missing; }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // Member of an object by key (first match), or Missing.
    JsonValue operator[](std::string_view key) const;
    bool has(std::string_view key) const { return !(*this)[key].isMissing(); }
    // Number of elements of an array or members of an object.
    uint32_t size() const;
    // Key of this value inside its parent object ("" otherwise).
    std::string_view key() const;

    double asDouble(double def = 0) const;
    // Clamped to the float range, so huge numbers stay finite.
    float asFloat(float def = 0) const {
        double d = asDouble(def);
        return static_cast<float>(d > 3.4e38 ? 3.4e38 : (d < -3.4e38 ? -3.4e38 : d));
    }
    int asInt(int def = 0) const;
    bool asBool(bool def = false) const;
    // The text of a string (the default for other types).
    std::string_view asString(std::string_view def = {}) const;

    class iterator {
    public:
        iterator(const Json* doc, uint32_t index) : doc_(doc), index_(index) {}
        JsonValue operator*() const { return JsonValue(doc_, index_); }
        iterator& operator++();
        bool operator!=(const iterator& o) const { return index_ != o.index_; }
        bool operator==(const iterator& o) const { return index_ == o.index_; }

    private:
        const Json* doc_;
        uint32_t index_;
    };
    // Children of an array or object, in document order (nothing for other types).
    iterator begin() const;
    iterator end() const;

private:
    friend class Json;
    JsonValue(const Json* doc, uint32_t index) : doc_(doc), index_(index) {}
    const Json* doc_ = nullptr;
    uint32_t index_ = 0;
};

class Json {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // Parses a complete document (one value, optional surrounding whitespace). On failure the
    // tree is empty and getError() names the line, column and problem.
    bool parse(std::string_view text);
    const std::string& getError() const { return error_; }
    JsonValue root() const { return nodes_.empty() ? JsonValue() : JsonValue(this, 0); }

private:
    friend class JsonValue;
    struct Node {
        JsonValue::Type type = JsonValue::Type::Null;
        bool boolean = false;
        uint32_t next = kNone;   // next sibling
        uint32_t first = kNone;  // first child
        uint32_t count = 0;      // children
        double number = 0;
        uint32_t str = 0, strLen = 0;  // string value: offset into text_
        uint32_t keyOff = 0, keyLen = 0;
    };

    uint32_t parseValue(int depth);
    bool parseString(uint32_t& off, uint32_t& len);
    bool fail(const char* what);
    void skipSpace();

    std::string text_;
    std::vector<Node> nodes_;
    std::string error_;
    size_t pos_ = 0;
};

}  // namespace engine
