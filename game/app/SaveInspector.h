// The save inspector behind --print-save: every stored key of a save directory, sorted, one per
// line as "key<TAB>value", integers decoded from their stored form and the life clock as a number.
// It opens the store read-only and never changes it.
#pragma once
#include <cstdio>
#include <string>

class SaveInspector {
public:
    // The exit status: 0 when printed (nothing for a directory without a store), 1 when the store
    // is damaged, stays locked or cannot be read (one line on `err` saying which).
    static int print(const std::string& dir, FILE* out = stdout, FILE* err = stderr);
    // The readable form of one stored entry.
    static std::string decodeEntry(const std::string& key, const std::string& stored);
};
