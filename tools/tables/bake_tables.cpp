// ironleap_tables CONTENT_DIR RES_DIR STAMP
// Checks the game's CSV tables and the text list and copies them into the resource tree, and writes
// the type-name list (names.plist) from the game's table of kinds. The checks are the promises the game's readers rely on: the row and column keys
// they ask for exist, keys are unique, every row has every column, numbers read as numbers.
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/KindNames.h"

namespace fs = std::filesystem;

namespace {

// Runs all checks on the CSV tables and the text list before it writes anything to the resource
// tree. The checks report through fail(), which prints a message, raises this count and lets the
// run go on, so one bake can list many faults. main() looks at the count twice: after the checks,
// before the first copy, and again after the writes, before the stamp. The functions return no
// verdict of their own to main(), so a new check has to call fail() to stop the bake.
int gErrors = 0;

// A line of 0 stands for the file as a whole and is left out of the message.
void fail(const std::string& file, int line, const std::string& what) {
    if (line > 0) std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
    else std::fprintf(stderr, "%s: %s\n", file.c_str(), what.c_str());
    ++gErrors;
}

// A file that cannot be opened comes back as an empty string, which checkCsv() reports as an empty
// file.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps empty parts, so n separators give n + 1 parts: "a,,b" gives three, and an empty text gives
// one empty part. Callers can therefore read element 0 without a test.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool isNumber(const std::string& s) {
    // Without this test an empty cell would pass: strtod reads nothing and leaves end on the
    // terminator.
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// The whole text has to be used up: for "3.5" strtol stops at the point, so it is refused.
bool isInteger(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}

// Count: a whole number of at least 0 (prices, targets, rewards: a negative one would pay the
// player for buying, or finish an achievement before it starts).
enum class Kind { Text, Int, Count, Number, Pair };

// The least a table has to hold. checkCsv() looks for these rows and columns and accepts further
// ones, checking the values of the listed columns in all rows, not just the listed rows.
struct Expect {
    std::vector<std::string> rows;
    std::map<std::string, Kind> cols;
};

std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(std::to_string(i));
    return v;
}

// The enemy kinds (armature codes from 0): each keys a drop row and a row of every enemy table.
std::vector<std::string> enemyNames() {
    std::vector<std::string> v;
#define ENEMY(value, name, ...) \
    if (static_cast<int>(value) >= 0) v.push_back(name);
    IRONLEAP_ARMATURE_KINDS(ENEMY)
#undef ENEMY
    return v;
}
const std::vector<std::string> kEnemies = enemyNames();

// Traps whose name keys a drop row (the breakable boxes).
std::vector<std::string> trapDropRows() {
    std::vector<std::string> v;
#define DROP_ROW(value, name, Class, traits, ...) \
    if (Kind_DropRow & (traits)) v.push_back(name);
    IRONLEAP_TRAP_KINDS(DROP_ROW)
#undef DROP_ROW
    return v;
}

// Keyed by file name without ".csv", which is how main() looks a table up. A key without a file is
// reported as a missing table; a file without a key gets only the checks of its form.
std::map<std::string, Expect> expectations() {
    std::map<std::string, Expect> e;
    Expect shop{{}, {{"NAME", Kind::Text}, {"PRICE", Kind::Count}}};
    e["weapons"] = {numbered(8), {{"ATK", Kind::Int}, {"HP", Kind::Int}}};
    // The shop tables share their columns; each takes a copy and sets its own rows.
    e["WeaponTable"] = shop, e["WeaponTable"].rows = numbered(8);
    e["HeroTable"] = shop, e["HeroTable"].rows = numbered(4);
    e["DecorationTable"] = shop, e["DecorationTable"].rows = numbered(10);
    e["LifeTable"] = shop, e["LifeTable"].rows = numbered(1);
    std::vector<std::string> cj;
    for (int i = 1; i <= 19; ++i) cj.push_back("CJ" + std::to_string(i));
    e["achievement"] = {
        cj, {{"MaxCount", Kind::Count}, {"Reward", Kind::Count}, {"Name", Kind::Text}, {"Descript", Kind::Text}}};
    // One row for each enemy and each breakable box, so a new kind of either sort in the table of
    // kinds demands a new row in drops.csv.
    std::vector<std::string> dropRows = kEnemies;
    for (const std::string& box : trapDropRows()) dropRows.push_back(box);
    Expect drops{dropRows, {}};
    for (const char* c : {"Gold", "R_Gem", "B_Gem", "Diamond", "Y_Gem", "Hp", "Energy", "Chest", "FullHp"})
        drops.cols[c] = Kind::Number;
    e["drops"] = drops;
    Expect enemy{kEnemies,
                 {{"HP", Kind::Int}, {"Speed", Kind::Pair}, {"AttackRange", Kind::Number}, {"Interval", Kind::Number}}};
    for (int i = 1; i <= 3; ++i) e["enemy_config" + std::to_string(i)] = enemy;
    return e;
}

// Works in two passes. The first collects the header and row keys and checks the table's shape;
// the second, skipped when expect is null, looks up the expected keys and tests the cells. The
// first line is taken as a comment and its content is not checked.
void checkCsv(const fs::path& path, const Expect* expect) {
    std::string file = path.string();
    std::string text = readFile(path);
    if (text.empty()) return fail(file, 0, "empty file");
    if (text.find('\r') != std::string::npos)
        return fail(file, 0, "carriage returns: the game keeps them in the last cell; use line feeds only");
    std::vector<std::string> lines = split(text, '\n');
    // "a\nb\n" splits into three parts, the last one empty. Only one is dropped, so a further
    // blank line at the end is reported as a row without a key.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // a final line feed
    if (lines.size() < 3) return fail(file, 0, "needs a comment line, a header line and at least one row");

    std::vector<std::string> header = split(lines[1], ',');
    // Key to column index. emplace() does not overwrite, so after a duplicate the first column
    // keeps the key.
    std::map<std::string, size_t> cols;
    for (size_t j = 0; j < header.size(); ++j) {
        std::string k = trim(header[j]);
        if (k.empty()) fail(file, 2, "column " + std::to_string(j) + " has no key");
        else if (!cols.emplace(k, j).second) fail(file, 2, "duplicate column key \"" + k + "\"");
    }
    std::map<std::string, size_t> rows;
    for (size_t i = 2; i < lines.size(); ++i) {
        int line = static_cast<int>(i + 1);
        std::vector<std::string> cells = split(lines[i], ',');
        std::string k = trim(cells[0]);
        if (k.empty()) fail(file, line, "row without a key (blank line?)");
        else if (!rows.emplace(k, i).second) fail(file, line, "duplicate row key \"" + k + "\"");
        if (cells.size() != header.size())
            fail(file, line, std::to_string(cells.size()) + " cells, the header has " + std::to_string(header.size()));
    }
    if (!expect) return;
    for (const std::string& r : expect->rows)
        if (!rows.count(r)) fail(file, 0, "missing row \"" + r + "\"");
    for (const auto& [c, kind] : expect->cols) {
        auto col = cols.find(c);
        if (col == cols.end()) {
            fail(file, 2, "missing column \"" + c + "\"");
            continue;
        }
        for (const auto& [r, i] : rows) {
            std::vector<std::string> cells = split(lines[i], ',');
            // Such a row is too short and was reported above by its cell count; reading on would
            // run past its end.
            if (col->second >= cells.size()) continue;
            // Keys are trimmed but values are not, so "5 " with a trailing blank fails as a
            // number.
            const std::string& v = cells[col->second];
            int line = static_cast<int>(i + 1);
            bool ok = true;
            switch (kind) {
            case Kind::Text: ok = !v.empty(); break;
            case Kind::Int: ok = isInteger(v); break;
            // isInteger() has to come first, since strtol also gives 0 for text without digits,
            // which would pass as a count.
            case Kind::Count: ok = isInteger(v) && std::strtol(v.c_str(), nullptr, 10) >= 0; break;
            case Kind::Number: ok = isNumber(v); break;
            case Kind::Pair: {
                // Splits at the first blank: "1.5 2" gives 1.5 and 2. In "1 2 3" the second part
                // is "2 3", which is not one number, so it fails.
                size_t sp = v.find(' ');
                ok = sp != std::string::npos && isNumber(v.substr(0, sp)) && isNumber(v.substr(sp + 1));
                break;
            }
            }
            if (!ok) fail(file, line, "column \"" + c + "\" holds \"" + v + "\"");
        }
    }
}

// dict is only a handle into doc, so the caller has to keep doc alive for as long as it uses dict.
// On false the fault has already been reported.
bool loadPlistDict(const fs::path& path, pugi::xml_document& doc, pugi::xml_node& dict) {
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r) {
        fail(path.string(), 0,
             std::string("not well-formed XML: ") + r.description() + " at byte " + std::to_string(r.offset));
        return false;
    }
    // child() of a missing node gives another empty node, so the one test below covers a missing
    // plist as well as a missing dict.
    dict = doc.child("plist").child("dict");
    if (!dict) {
        fail(path.string(), 0, "no <plist><dict> at the top");
        return false;
    }
    return true;
}

// A <dict> of <key> + one value each; calls fn(key, valueNode).
template <class Fn>
void forEachEntry(const std::string& file, pugi::xml_node dict, Fn fn) {
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::string(n.name()) != "key") {
            fail(file, 0, std::string("<") + n.name() + "> where a <key> was expected");
            continue;
        }
        // The next element is the value whatever its name. If a value was forgotten, the following
        // <key> is taken instead, and checkTexts() reports it as not a <string>.
        pugi::xml_node v = n.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        if (!v) {
            fail(file, 0, std::string("key \"") + n.text().get() + "\" has no value");
            return;
        }
        fn(std::string(n.text().get()), v);
        // Goes on from the value, so that the loop does not take it for a key.
        n = v;
    }
}

// "names.plist", written from the table of kinds: one dictionary per enumeration, each kind's name
// with its code as a decimal string. Names are unique across the groups (maps name a kind by its
// name alone), which is checked here, where a new row first meets the others.
void writeNames(const fs::path& to) {
    std::set<std::string> seen;
    for (const KindName& k : kKindNames)
        if (!seen.insert(k.name).second)
            fail("game/core/KindList.h", 0, std::string("\"") + k.name + "\" is the name of two kinds");
    // The count covers the whole run, so a table that failed to install also keeps names.plist
    // from being written.
    if (gErrors) return;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<!-- Type names of the level objects and their codes, written by the table baker from the\n"
           "     game's table of kinds. Maps, the drop table and the spawning code name kinds by these\n"
           "     texts; every name is unique across the groups. -->\n"
           "<plist version=\"1.0\">\n<dict>\n";
    // A new dictionary opens whenever the group changes, so the rows of a group have to stand
    // together in kKindNames; a group that came back later would get a second entry under the same
    // key. Texts are compared, not pointers, as equal names may lie at different addresses.
    const char* group = nullptr;
    for (const KindName& k : kKindNames) {
        if (!group || std::string(group) != k.group) {
            if (group) out << "  </dict>\n";
            group = k.group;
            out << "  <key>" << group << "</key>\n  <dict>\n";
        }
        out << "    <key>" << k.name << "</key><string>" << k.value << "</string>\n";
    }
    // The loop closes a group only when the next one begins, so the last is closed here.
    if (group) out << "  </dict>\n";
    out << "</dict>\n</plist>\n";
    std::error_code ec;
    // The error code is not looked at: without the directory the file cannot open, and the test
    // after the write reports it.
    fs::create_directories(to.parent_path(), ec);
    std::ofstream file(to, std::ios::binary);
    file << out.str();
    if (!file) fail(to.string(), 0, "cannot write");
}

// Needs 14 keys: "ensure", h1 to h6 and t1 to t7. Others are accepted, but each value has to be a
// <string>. A key with a wrong value still counts as present, so it is not also reported as
// missing.
void checkTexts(const fs::path& path) {
    std::string file = path.string();
    pugi::xml_document doc;
    pugi::xml_node top;
    if (!loadPlistDict(path, doc, top)) return;
    std::set<std::string> keys;
    forEachEntry(file, top, [&](const std::string& key, pugi::xml_node v) {
        if (std::string(v.name()) != "string") fail(file, 0, "\"" + key + "\" is not a <string>");
        keys.insert(key);
    });
    std::vector<std::string> needed = {"ensure"};
    for (int i = 1; i <= 6; ++i) needed.push_back("h" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) needed.push_back("t" + std::to_string(i));
    for (const std::string& k : needed)
        if (!keys.count(k)) fail(file, 0, "missing text \"" + k + "\"");
}

void install(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    // Overwriting has to be asked for, or a second bake would fail on the files of the first. This
    // call also sets ec anew, so a directory that could not be made shows up as a failed copy.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) fail(to.string(), 0, "cannot write: " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ironleap_tables CONTENT_DIR RES_DIR STAMP\n");
        return 2;
    }
    fs::path content = argv[1], res = argv[2];
    auto expect = expectations();

    std::vector<fs::path> csvs;
    std::error_code ec;
    // With an error code the iterator does not throw: a folder that cannot be opened gives an
    // empty loop, and the error is reported after it.
    for (const auto& entry : fs::directory_iterator(content / "tables", ec))
        if (entry.path().extension() == ".csv") csvs.push_back(entry.path());
    if (ec) fail((content / "tables").string(), 0, "cannot list: " + ec.message());
    std::set<std::string> present;
    for (const fs::path& p : csvs) {
        std::string name = p.stem().string();
        present.insert(name);
        auto it = expect.find(name);
        checkCsv(p, it == expect.end() ? nullptr : &it->second);
    }
    for (const auto& [name, e] : expect)
        if (!present.count(name)) fail((content / "tables" / (name + ".csv")).string(), 0, "missing table");
    checkTexts(content / "texts" / "text.plist");
    // Nothing has been written up to here, so a failed check leaves the resource tree as it was.
    if (gErrors) return 1;

    for (const fs::path& p : csvs) install(p, res / "tables" / p.filename());
    writeNames(res / "names.plist");
    install(content / "texts" / "text.plist", res / "tables" / "text.plist");
    if (gErrors) return 1;
    // Comes last, so a run with errors leaves the stamp untouched.
    std::ofstream(argv[3]) << "tables baked\n";
    return 0;
}
