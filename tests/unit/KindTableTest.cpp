// The table of kinds against the baked names.plist (the table baker writes it from the table), both
// ways: every kind's name is in the plist, in its enumeration's group, with the kind's code; and
// every name of the plist is a kind of the table with that code. A plist written wrong or left over
// from an older table (a map would then spawn the wrong kind, or skip it) fails here.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "game/core/KindTable.h"

namespace fs = std::filesystem;

namespace {

const fs::path kNamesPlist = fs::path(IRONLEAP_DEFAULT_RES_DIR) / "names.plist";

// (group, name) -> value text, as the plist holds them.
std::map<std::pair<std::string, std::string>, std::string> plistNames() {
    std::map<std::pair<std::string, std::string>, std::string> out;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(kNamesPlist.c_str())) << kNamesPlist;
    pugi::xml_node top = doc.child("plist").child("dict");
    std::string group;
    for (pugi::xml_node n : top.children()) {
        if (std::string(n.name()) == "key") {
            group = n.text().get();
            continue;
        }
        std::string name;
        for (pugi::xml_node e : n.children()) {
            if (std::string(e.name()) == "key") name = e.text().get();
            else out[{group, name}] = e.text().get();
        }
    }
    return out;
}

}  // namespace

TEST(KindTable, EveryKindIsInNamesPlistWithItsCodeAndEveryPlistNameIsAKind) {
    const auto plist = plistNames();
    ASSERT_GT(plist.size(), 80u) << kNamesPlist;
    std::set<std::pair<std::string, std::string>> tableNames;
    for (const KindName& k : KindTable::names()) {
        tableNames.insert({k.group, k.name});
        auto it = plist.find({k.group, k.name});
        if (it == plist.end()) {
            ADD_FAILURE() << k.group << " " << k.name << " (" << k.value << ") is missing from names.plist";
            continue;
        }
        EXPECT_EQ(it->second, std::to_string(k.value)) << k.group << " " << k.name;
    }
    for (const auto& [key, value] : plist)
        EXPECT_TRUE(tableNames.count(key))
            << key.first << " " << key.second << " = " << value << " in names.plist is no kind of the table";
}
