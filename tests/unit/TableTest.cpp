// The CSV table rules the game's readers rely on, and the exact diagnostics they print.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/data/CSVReader.h"
#include "game/data/Table.h"
#include "game/data/TableManager.h"

namespace {

// Owns a table built straight from text, plus whatever went to stderr while it was being built.
// Messages from later lookups are not in it.
struct Loaded {
    std::unique_ptr<Table> table;
    std::string printed;
};

// Names each table "t", which is why the expected messages say "table t". The capture is closed
// before returning because gtest allows one stderr capture at a time, so callers can open their
// own.
Loaded load(const std::string& text) {
    testing::internal::CaptureStderr();
    Loaded l{std::unique_ptr<Table>(CSVReader::Instance()->GenerateTable("t", text)), ""};
    l.printed = testing::internal::GetCapturedStderr();
    return l;
}

}  // namespace

TEST(Table, CasesOfTheFileFormat) {
    // One lookup by keys per case: what it returns and what is printed while loading + looking up.
    struct Case {
        const char* what;
        const char* text;
        const char* row;
        const char* col;
        std::string value;  // GetDataAsString
        // kMissingInt means the row or column key was not found. A cell that is found but empty,
        // or lies past the end of a short row, reads 0 instead.
        int asInt;
        // Counts the lines after the comment line and the key line, repeated and empty keys
        // included: "c\nID,A\n1,5\n" gives 2, the row "1" and the empty one after the last line
        // feed.
        size_t rows;
        // Load messages come first, then those of the single string lookup.
        std::string printed;
    } cases[] = {
        {"one line, no line feed", "just a comment", "1", "A", "", Table::kMissingInt, 0,
         "Table content is error.Try to check table t.\n"
         "Failed to find such a row in table t: 1.\n"
         "Failed to find such a col in table t: A.\n"},
        {"trailing line feed adds an empty-keyed row", "c\nID,A\n1,5\n", "", "ID", "", 0, 2, ""},
        {"duplicate row key: first wins, second still a row", "c\nID,A\n1,5\n1,6\n2,7", "1", "A", "5", 5, 3,
         "Add row key 1 failed in table t.\n"},
        {"duplicate column key", "c\nID,A,A\n1,5,6", "1", "A", "5", 5, 1, "Add col key A failed in table t.\n"},
        {"keys trimmed, cells kept", "c\n ID , A \n 1 , 12abc ", "1", "A", " 12abc ", 12, 1, ""},
        {"untrimmed query finds nothing", "c\nID,A\n 1 ,5", " 1", "A", "", Table::kMissingInt, 1,
         "Failed to find such a row in table t:  1.\n"},
        {"CRLF: last cell keeps its carriage return", "c\r\nID,A\r\n1,42\r\n", "1", "A", "42\r", 42, 2, ""},
        {"missing row and column both report", "c\nID,A\n1,5", "9", "Z", "", Table::kMissingInt, 1,
         "Failed to find such a row in table t: 9.\nFailed to find such a col in table t: Z.\n"},
        {"empty cell reads 0", "c\nID,A\n1,", "1", "A", "", 0, 1, ""},
        {"short row", "c\nID,A,B\n1,5", "1", "B", "", 0, 1, "GetData in table:t error, at row 0 col 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = load(c.text);
        testing::internal::CaptureStderr();
        std::string s = l.table->GetDataAsString(c.row, c.col);
        std::string printed = l.printed + testing::internal::GetCapturedStderr();
        EXPECT_EQ(s, c.value);
        EXPECT_EQ(printed, c.printed);
        // The integer lookup can repeat the messages already checked above, so this capture is
        // read and dropped.
        testing::internal::CaptureStderr();
        EXPECT_EQ(l.table->GetDataAsInt(c.row, c.col), c.asInt);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(l.table->GetRowCount(), c.rows);
    }
}

TEST(Table, IndexedReadsAndSentinels) {
    // Indices start at 0 below the key line: row 1 is the line keyed "2", and column 1 is F, so
    // the read at (1, 1) parses " 7 ".
    Loaded l = load("c\nID,F,S\n1,2.5,x\n2, 7 ,y");
    Table& t = *l.table;
    EXPECT_FLOAT_EQ(t.GetDataAsFloat("1", "F"), 2.5f);
    EXPECT_EQ(t.GetDataAsInt(1, 1), 7);
    testing::internal::CaptureStderr();
    // A missing key gives the float form of the sentinel, -2^31, which a float holds exactly.
    EXPECT_FLOAT_EQ(t.GetDataAsFloat("3", "F"), -2147483648.0f);
    EXPECT_EQ(t.GetDataAsInt(-1, 0), 0);  // negative indices are out of range
    EXPECT_EQ(t.GetDataAsString(0, 3), "");
    // The value comes first, then row and column. Row 5 of 2 is refused with a message.
    t.SetData("z", 5, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failed to find such a row in table t: 3.\n"
              "GetData in table:t error, at row -1\n"
              "GetData in table:t error, at row 0 col 3\n"
              "SetData in table:t error, at row 5\n");
    t.SetData("q", "2", "S");
    EXPECT_EQ(t.GetDataAsString(1, 2), "q");
}

TEST(TableManager, RegistersOnceAndLoadCsvReportsMissingFiles) {
    TableManager* m = TableManager::Instance();
    Table* first = CSVReader::Instance()->GenerateTable("TableTest.dup", "c\nID,A\n1,5");
    EXPECT_TRUE(m->AddTable(first));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m->AddTable(CSVReader::Instance()->GenerateTable("TableTest.dup", "c\nID,A\n1,6")));
    // The name is already taken, so the load is refused with the "already exist" message.
    EXPECT_FALSE(CSVReader::Instance()->LoadCSV("TableTest.dup", "tables/weapons.csv"));
    EXPECT_FALSE(CSVReader::Instance()->LoadCSV("TableTest.none", "tables/no_such_table.csv"));
    m->RemoveTable("TableTest.never");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Already add table:TableTest.dup.\n"
              "Table TableTest.dup is already exist.\n"
              "File tables/no_such_table.csv not found or is empty.\n"
              "No such a table:TableTest.never.\n");
    // Both refused attempts left the first registration in place, as the same pointer.
    EXPECT_EQ((*m)["TableTest.dup"], first);
    EXPECT_EQ(m->FindTable("TableTest.none"), nullptr);
    // The manager is a shared instance, so the entry would otherwise outlive this test.
    m->RemoveTable("TableTest.dup");
    EXPECT_EQ(m->FindTable("TableTest.dup"), nullptr);
}
