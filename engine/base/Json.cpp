/*
 * Parses JSON text into one array of nodes linked by index, and reads it back through light
 * handles made of a document pointer and a node index. parse() copies the text and parseValue()
 * descends through it recursively, adding a node per value and chaining a container's children
 * through first and next. Strings are unescaped inside the copied text, so nodes store offsets and
 * lengths, and the views handed out point into that buffer. Handles and views therefore hold only
 * until the document is parsed again or destroyed.
 */
#include "engine/base/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

// --- JsonValue --------------------------------------------------------------------------------

JsonValue::Type JsonValue::type() const { return doc_ ? doc_->nodes_[index_].type : Type::Missing; }

// Walks the children in text order, so the cost grows with their number and the first of two equal
// keys wins. A miss gives a handle without a document, which the accessors accept, so chained
// lookups such as v["a"]["b"] need no check in between.
JsonValue JsonValue::operator[](std::string_view key) const {
    if (!doc_) return {};
    const auto& n = doc_->nodes_[index_];
    if (n.type != Type::Object) return {};
    for (uint32_t c = n.first; c != Json::kNone; c = doc_->nodes_[c].next) {
        const auto& m = doc_->nodes_[c];
        if (m.keyLen == key.size() && std::memcmp(doc_->text_.data() + m.keyOff, key.data(), key.size()) == 0)
            return JsonValue(doc_, c);
    }
    return {};
}

uint32_t JsonValue::size() const { return doc_ ? doc_->nodes_[index_].count : 0; }

// Empty for array elements, because the parser stores a key length of 0 for them.
std::string_view JsonValue::key() const {
    if (!doc_) return {};
    const auto& n = doc_->nodes_[index_];
    return std::string_view(doc_->text_.data() + n.keyOff, n.keyLen);
}

// Strings are not converted: "12" in quotes gives the default.
double JsonValue::asDouble(double def) const {
    if (!doc_) return def;
    const auto& n = doc_->nodes_[index_];
    if (n.type == Type::Number) return n.number;
    if (n.type == Type::Bool) return n.boolean ? 1 : 0;
    return def;
}

// Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2, while 3e9 gives INT32_MAX.
int JsonValue::asInt(int def) const {
    if (!doc_) return def;
    const auto& n = doc_->nodes_[index_];
    if (n.type == Type::Number) {
        // Clamp instead of overflowing: hostile numbers must not be undefined behaviour.
        if (!(n.number > -2147483648.0)) return n.number != n.number ? def : INT32_MIN;
        // The tests are negated so that a NaN, which fails every ordering, is caught by the first
        // one. What passes both lies strictly between the int limits, so the cast is defined.
        if (!(n.number < 2147483647.0)) return INT32_MAX;
        return static_cast<int>(n.number);
    }
    if (n.type == Type::Bool) return n.boolean ? 1 : 0;
    return def;
}

bool JsonValue::asBool(bool def) const {
    if (!doc_) return def;
    const auto& n = doc_->nodes_[index_];
    if (n.type == Type::Bool) return n.boolean;
    if (n.type == Type::Number) return n.number != 0;
    return def;
}

std::string_view JsonValue::asString(std::string_view def) const {
    if (!doc_) return def;
    const auto& n = doc_->nodes_[index_];
    if (n.type != Type::String) return def;
    return std::string_view(doc_->text_.data() + n.str, n.strLen);
}

// Must not be called on end(), where index_ is kNone and names no node.
JsonValue::iterator& JsonValue::iterator::operator++() {
    index_ = doc_->nodes_[index_].next;
    return *this;
}

// Scalars and missing values start at kNone, the same as end(), so a loop over them runs zero
// times.
JsonValue::iterator JsonValue::begin() const {
    if (!doc_) return iterator(nullptr, Json::kNone);
    const auto& n = doc_->nodes_[index_];
    bool container = n.type == Type::Array || n.type == Type::Object;
    return iterator(doc_, container ? n.first : Json::kNone);
}

JsonValue::iterator JsonValue::end() const { return iterator(doc_, Json::kNone); }

// --- Json (parser) ----------------------------------------------------------------------------

bool Json::fail(const char* what) {
    if (!error_.empty()) return false;  // keep the first, innermost message
    size_t line = 1, col = 1;
    for (size_t i = 0; i < pos_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    error_ = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
    return false;
}

void Json::skipSpace() {
    const size_t n = text_.size();
    while (pos_ < n) {
        char c = text_[pos_];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') ++pos_;
        else break;
    }
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the string starting at the opening quote; unescapes it in place. Escapes never grow
// (a \uXXXX of six bytes becomes at most three, a surrogate pair of twelve becomes four).
bool Json::parseString(uint32_t& off, uint32_t& len) {
    const size_t n = text_.size();
    ++pos_;  // opening quote
    // pos_ reads and out writes. Since out never passes pos_, no unread byte is overwritten; the
    // four source bytes a\nb end up as three, and len becomes 3.
    size_t out = pos_;
    off = static_cast<uint32_t>(pos_);
    char* s = text_.data();
    while (true) {
        if (pos_ >= n) return fail("unterminated string");
        char c = s[pos_];
        if (c == '"') {
            ++pos_;
            break;
        }
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
        if (c != '\\') {
            s[out++] = c;
            ++pos_;
            continue;
        }
        if (pos_ + 1 >= n) return fail("unterminated string");
        char e = s[pos_ + 1];
        pos_ += 2;
        switch (e) {
        case '"': s[out++] = '"'; break;
        case '\\': s[out++] = '\\'; break;
        case '/': s[out++] = '/'; break;
        case 'b': s[out++] = '\b'; break;
        case 'f': s[out++] = '\f'; break;
        case 'n': s[out++] = '\n'; break;
        case 'r': s[out++] = '\r'; break;
        case 't': s[out++] = '\t'; break;
        case 'u': {
            // Advances only once four hex digits are confirmed, so after a failure pos_ still
            // stands on the first of them.
            auto read4 = [&](uint32_t& cp) {
                if (pos_ + 4 > n) return false;
                cp = 0;
                for (int i = 0; i < 4; ++i) {
                    int h = hexDigit(s[pos_ + i]);
                    if (h < 0) return false;
                    cp = cp * 16 + static_cast<uint32_t>(h);
                }
                pos_ += 4;
                return true;
            };
            uint32_t cp;
            if (!read4(cp)) return fail("bad \\u escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                uint32_t lo;
                if (pos_ + 1 < n && s[pos_] == '\\' && s[pos_ + 1] == 'u') {
                    pos_ += 2;
                    if (!read4(lo)) return fail("bad \\u escape");
                    if (lo >= 0xDC00 && lo <= 0xDFFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    else cp = 0xFFFD;
                } else {
                    cp = 0xFFFD;
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0xFFFD;
            }
            // Written as UTF-8 in one to four bytes by size; 0xE9 takes the second branch and
            // becomes C3 A9.
            if (cp < 0x80) {
                s[out++] = static_cast<char>(cp);
            } else if (cp < 0x800) {
                s[out++] = static_cast<char>(0xC0 | (cp >> 6));
                s[out++] = static_cast<char>(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                s[out++] = static_cast<char>(0xE0 | (cp >> 12));
                s[out++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                s[out++] = static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                s[out++] = static_cast<char>(0xF0 | (cp >> 18));
                s[out++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                s[out++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                s[out++] = static_cast<char>(0x80 | (cp & 0x3F));
            }
            break;
        }
        default: return fail("bad escape in string");
        }
    }
    len = static_cast<uint32_t>(out - off);
    return true;
}

// Returns the new node's index, or kNone once fail() has set the message. On success pos_ stands
// just behind the value, where the caller looks for a comma or bracket. The depth limit keeps
// nested input from exhausting the stack.
uint32_t Json::parseValue(int depth) {
    if (depth > kMaxDepth) {
        fail("nesting too deep");
        return kNone;
    }
    skipSpace();
    const size_t n = text_.size();
    if (pos_ >= n) {
        fail("unexpected end of text");
        return kNone;
    }
    // An index is kept rather than a reference, because parsing children appends to nodes_ and can
    // move its storage. Taking the slot before the children also makes the root node 0.
    uint32_t index = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    char c = text_[pos_];
    // Only the word itself is compared. In "truex" the literal succeeds and the caller then
    // refuses the x, as it is no separator, bracket or end of text.
    auto literal = [&](const char* word, JsonValue::Type t, bool b) -> uint32_t {
        size_t len = std::strlen(word);
        if (text_.compare(pos_, len, word) != 0) {
            fail("unexpected character");
            return kNone;
        }
        pos_ += len;
        nodes_[index].type = t;
        nodes_[index].boolean = b;
        return index;
    };
    switch (c) {
    case '{':
    case '[': {
        bool object = c == '{';
        char close = object ? '}' : ']';
        nodes_[index].type = object ? JsonValue::Type::Object : JsonValue::Type::Array;
        ++pos_;
        skipSpace();
        // Only here may a container close without a value before the bracket. In the loop a value
        // must follow each comma, so [1,] fails.
        if (pos_ < n && text_[pos_] == close) {
            ++pos_;
            return index;
        }
        uint32_t last = kNone, count = 0;
        while (true) {
            skipSpace();
            uint32_t keyOff = 0, keyLen = 0;
            if (object) {
                if (pos_ >= n || text_[pos_] != '"') {
                    fail("expected a key string");
                    return kNone;
                }
                if (!parseString(keyOff, keyLen)) return kNone;
                skipSpace();
                if (pos_ >= n || text_[pos_] != ':') {
                    fail("expected ':'");
                    return kNone;
                }
                ++pos_;
            }
            uint32_t child = parseValue(depth + 1);
            if (child == kNone) return kNone;
            // The key was read before the child's node existed, so it can be attached only now.
            nodes_[child].keyOff = keyOff;
            nodes_[child].keyLen = keyLen;
            // Siblings need links because a child's own descendants sit between them. In [1,[2],3]
            // the array is node 0 and its children are nodes 1, 2 and 4, node 3 being the inner 2.
            if (last == kNone) nodes_[index].first = child;
            else nodes_[last].next = child;
            last = child;
            ++count;
            skipSpace();
            if (pos_ >= n) {
                fail(object ? "unterminated object" : "unterminated array");
                return kNone;
            }
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (text_[pos_] == close) {
                ++pos_;
                break;
            }
            fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
            return kNone;
        }
        nodes_[index].count = count;
        return index;
    }
    case '"': {
        uint32_t off, len;
        if (!parseString(off, len)) return kNone;
        nodes_[index].type = JsonValue::Type::String;
        nodes_[index].str = off;
        nodes_[index].strLen = len;
        return index;
    }
    case 't': return literal("true", JsonValue::Type::Bool, true);
    case 'f': return literal("false", JsonValue::Type::Bool, false);
    case 'n': return literal("null", JsonValue::Type::Null, false);
    default: {
        // Checking the first character keeps from_chars from accepting words such as inf and nan;
        // the digit required after a minus does the same for -inf.
        if (c != '-' && (c < '0' || c > '9')) {
            fail("unexpected character");
            return kNone;
        }
        if (c == '-' && (pos_ + 1 >= n || text_[pos_ + 1] < '0' || text_[pos_ + 1] > '9')) {
            fail("bad number");
            return kNone;
        }
        const char* begin = text_.data() + pos_;
        const char* endp = text_.data() + n;
        // Slightly looser than JSON's grammar (from_chars takes "01" and "1."), which is harmless.
        double v = 0;
        auto r = std::from_chars(begin, endp, v);
        if (r.ec == std::errc::result_out_of_range) {
            // Too large or too small for a double: strtod gives the right infinity or zero.
            v = std::strtod(begin, nullptr);
        } else if (r.ec != std::errc()) {
            fail("bad number");
            return kNone;
        }
        // A number like 1e999 arrives here as infinity and is refused, while 1e-400 has become
        // zero and passes. Stored numbers are thus finite.
        if (!std::isfinite(v)) {
            fail("number out of range");
            return kNone;
        }
        // from_chars sets ptr behind the whole number even on a range error, so this also holds
        // when strtod supplied the value.
        pos_ = static_cast<size_t>(r.ptr - text_.data());
        nodes_[index].type = JsonValue::Type::Number;
        nodes_[index].number = v;
        return index;
    }
    }
}

bool Json::parse(std::string_view text) {
    // A private copy is needed because parseString() writes into the text.
    text_.assign(text.data(), text.size());
    nodes_.clear();
    // A guess of one node per eight bytes, 104 for 800 bytes, to save reallocations; the array
    // still grows if that is too few.
    nodes_.reserve(text.size() / 8 + 4);
    error_.clear();
    pos_ = 0;
    // A UTF-8 byte order mark is harmless; editors on some systems write one.
    if (text_.size() >= 3 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    uint32_t r = parseValue(0);
    if (r != kNone) {
        // Only white space may follow the root value, so "1 2" is refused.
        skipSpace();
        if (pos_ != text_.size()) {
            fail("text after the document");
            r = kNone;
        }
    }
    if (r == kNone) {
        // Drops the half-built tree; error_ keeps the reason.
        nodes_.clear();
        return false;
    }
    return true;
}

}  // namespace engine
