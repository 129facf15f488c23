/*
 * Turns the text of an XML property list into a tree of Value objects. parse() loads the bytes
 * into a pugixml document, finds the value element and hands it to Reader::parseValue, which picks
 * a parser by element name and recurses through parseDict and parseArray. The nesting depth is
 * passed down with each call. A failure travels back up as false, with its message held in
 * Reader::error until parse() copies it out.
 */
#include "engine/resource/PlistReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/base/Base64.h"

namespace engine {

namespace {

// Keeps only a pointer to the caller's bytes, so it must not outlive them. Parsing stops at the
// first false, so error holds the first problem met.
struct Reader {
    const char* data;
    size_t len;
    std::string error;

    int lineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        size_t end = std::min(static_cast<size_t>(offset), len);
        int line = 1;
        for (size_t i = 0; i < end; ++i)
            if (data[i] == '\n') ++line;
        return line;
    }

    bool fail(const pugi::xml_node& at, const std::string& what) {
        int line = lineOf(at.offset_debug());
        error = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
        return false;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static std::string trimmed(const char* s) {
        const char* b = s;
        while (*b && isSpace(*b)) ++b;
        const char* e = b + std::strlen(b);
        while (e > b && isSpace(e[-1])) --e;
        return std::string(b, e);
    }

    bool parseInteger(const pugi::xml_node& n, Value& out) {
        std::string t = trimmed(n.child_value());
        // strtoll sets errno on overflow but does not reset it on success, so a stale ERANGE would
        // reject a good number.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(t.c_str(), &end, 10);
        // An empty text also leaves end at the terminator, so it needs its own test. "12x" stops
        // at the x, and a number beyond 64 bits sets ERANGE.
        if (t.empty() || *end != '\0' || errno == ERANGE) return fail(n, "bad <integer> \"" + t + "\"");
        // 3000000000 is past the int maximum of 2147483647, so it becomes a double.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            out = Value(static_cast<int>(v));
        else out = Value(static_cast<double>(v));
        return true;
    }

    bool parseReal(const pugi::xml_node& n, Value& out) {
        std::string t = trimmed(n.child_value());
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (t.empty() || *end != '\0') return fail(n, "bad <real> \"" + t + "\"");
        out = Value(v);
        return true;
    }

    // depth is the number of containers around n, 0 for the root value; out is written only when
    // the element parsed.
    bool parseValue(const pugi::xml_node& n, Value& out, int depth) {
        const char* name = n.name();
        if (std::strcmp(name, "string") == 0) {
            out = Value(std::string(n.child_value()));
            return true;
        }
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // The root container is checked at depth 0, so 64 nested containers pass and the 65th
            // is refused. This also bounds the recursion of the parser itself.
            if (depth >= PlistReader::kMaxDepth)
                return fail(n, "nesting deeper than " + std::to_string(PlistReader::kMaxDepth) + " levels");
            return name[0] == 'd' ? parseDict(n, out, depth + 1) : parseArray(n, out, depth + 1);
        }
        if (std::strcmp(name, "integer") == 0) return parseInteger(n, out);
        if (std::strcmp(name, "real") == 0) return parseReal(n, out);
        if (std::strcmp(name, "true") == 0) {
            out = Value(true);
            return true;
        }
        if (std::strcmp(name, "false") == 0) {
            out = Value(false);
            return true;
        }
        if (std::strcmp(name, "date") == 0) {
            out = Value(trimmed(n.child_value()));
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            const char* text = n.child_value();
            std::string bytes;
            if (!Base64::decode(text, std::strlen(text), bytes)) return fail(n, "bad base64 in <data>");
            out = Value(std::move(bytes));
            return true;
        }
        return fail(n, std::string("unknown element <") + name + ">");
    }

    // Walks the children as key and value pairs. Both steps skip nodes that are not elements, such
    // as stray text.
    bool parseDict(const pugi::xml_node& n, Value& out, int depth) {
        ValueMap map;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "key") != 0)
                return fail(c, std::string("<") + c.name() + "> where a <key> was expected");
            pugi::xml_node v = c.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) return fail(c, std::string("<key>") + c.child_value() + "</key> without a value");
            Value value;
            if (!parseValue(v, value, depth)) return false;
            // try_emplace leaves value unmoved when the key is already there, which is why the
            // next line can still assign it.
            auto [it, fresh] = map.try_emplace(c.child_value(), std::move(value));
            if (!fresh) it->second = std::move(value);  // a repeated key: the last one wins
            // Resume from the value, so that the loop's next_sibling() lands on the following key.
            c = v;
        }
        out = Value(std::move(map));
        return true;
    }

    bool parseArray(const pugi::xml_node& n, Value& out, int depth) {
        ValueVector vec;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Value value;
            if (!parseValue(c, value, depth)) return false;
            vec.push_back(std::move(value));
        }
        out = Value(std::move(vec));
        return true;
    }
};

}  // namespace

bool PlistReader::parse(const char* data, size_t len, Value& out, std::string& error) {
    error.clear();
    out = Value();
    if (len >= 8 && std::memcmp(data, "bplist00", 8) == 0) {
        error = "binary property lists are not supported (save it as XML)";
        return false;
    }
    // Owns the nodes used below, so it has to live until parseValue returns. load_buffer works on
    // its own copy, and forcing UTF-8 avoids a conversion, so offsets still index the caller's
    // data.
    pugi::xml_document doc;
    // Whitespace-only <string> content is data; whitespace between elements is not.
    pugi::xml_parse_result res =
        doc.load_buffer(data, len, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    Reader r{data, len, {}};
    if (!res) {
        error = "line " + std::to_string(r.lineOf(res.offset)) + ": " + res.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    pugi::xml_node value = root;
    if (std::strcmp(root.name(), "plist") == 0) {
        value = root.first_child();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) {
            error = "<plist> holds no value";
            return false;
        }
    }
    if (!r.parseValue(value, out, 0)) {
        out = Value();
        error = r.error;
        return false;
    }
    return true;
}

}  // namespace engine
