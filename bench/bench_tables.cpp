// Table parsing and lookups by key: the drop table is read by key on every enemy death and box
// break, the save's integer encoding on every progress read and write.
#include <string>

#include <benchmark/benchmark.h>

#include "game/data/Table.h"
#include "game/data/UserData.h"

namespace {

// Builds a table in the layout the loader reads: a comment line, the column names, then one row
// per key. Each row needs as many fields as the heading, a key and nine numbers.
std::string dropsLike(int rows) {
    std::string text = "comment\nID,Gold,R_Gem,B_Gem,Diamond,Y_Gem,Hp,Energy,Chest,FullHp\n";
    for (int i = 0; i < rows; ++i) text += "Kind_" + std::to_string(i) + ",0.8,0.1,0.05,0.01,0.05,0.05,0.05,0,0\n";
    return text;
}

void BM_TableLoad(benchmark::State& state) {
    // The text is built once outside the loop; each pass parses it into a new table, so no pass
    // finds rows left by the last.
    std::string text = dropsLike(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Table t;
        t.SetTableName("drops");
        t.LoadFromString(text);
        benchmark::DoNotOptimize(t.GetRowCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableLoad)->Arg(18)->Arg(1000);

void BM_TableLookupByKeys(benchmark::State& state) {
    Table t;
    t.SetTableName("drops");
    t.LoadFromString(dropsLike(18));
    const char* cols[] = {"Gold", "R_Gem", "B_Gem", "Diamond", "Y_Gem", "Hp", "Energy", "Chest", "FullHp"};
    for (auto _ : state) {
        float sum = 0;
        // One pass reads all nine columns of a single row, Kind_9 of 0 to 17, so the 9 below has
        // to match the number of names in `cols`.
        for (const char* c : cols) sum += t.GetDataAsFloat("Kind_9", c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 9);
}
BENCHMARK(BM_TableLookupByKeys);

void BM_SaveEncodeDecode(benchmark::State& state) {
    int v = 0;
    for (auto _ : state) {
        // The value goes up by one each pass, so the round trip is not measured on one constant
        // number.
        std::string s = UserData::encodeInt(v++);
        int back = 0;
        UserData::decodeInt(s, back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SaveEncodeDecode);

}  // namespace
