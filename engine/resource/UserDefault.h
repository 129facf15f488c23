// UserDefault: the persistent key-value store of saves, over SQLite.
// One table key -> value (text) in "UserDefault.sqlite" in the store directory, WAL journal with
// synchronous FULL: every set is its own committed transaction, so a killed process loses nothing.
// Doubles are stored as their shortest exact text, ints as decimal text, bools as "true"/"false".
// A store that cannot be opened or is damaged: one message on stderr, and the game carries on with
// defaults. A damaged file is set aside under a timestamped name (never overwritten) and a fresh
// store is started in its place; when even that fails the store lives in memory for this run.
// Main thread only.
#pragma once
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";
    // As a store directory: a store that lives in memory only, with nothing on disk. For a
    // process that forks copies of itself (the level bot): copies must never share a database file.
    static constexpr const char* kMemoryStore = ":memory:";

    static UserDefault* getInstance();
    static void destroyInstance();
    // Where the store lives (default: FileUtils' writable path). Takes effect on the next
    // getInstance() after a destroyInstance(), or at once when no instance exists yet.
    static void setStoreDirectory(const std::string& dir);
    static std::string getStoreDirectory();

    std::string getStringForKey(const char* key, const std::string& def = "");
    void setStringForKey(const char* key, const std::string& value);
    double getDoubleForKey(const char* key, double def = 0);
    void setDoubleForKey(const char* key, double value);
    int getIntegerForKey(const char* key, int def = 0);
    void setIntegerForKey(const char* key, int value);
    bool getBoolForKey(const char* key, bool def = false);
    void setBoolForKey(const char* key, bool value);
    void deleteValueForKey(const char* key);
    // Every set is already committed; flush only makes sure, and is cheap.
    void flush();

    // True when the store runs from a file (false: in memory after a failure).
    bool isPersistent() const { return persistent_; }
    const std::string& getFilePath() const { return path_; }

    // Read-only dump for the save inspector. Opens without write access and without creating
    // journal files when none are there. False with `error` when the store is missing or damaged.
    static bool readAll(const std::string& dir, std::map<std::string, std::string>& out, std::string& error);

private:
    explicit UserDefault(const std::string& dir);
    ~UserDefault();
    bool openFile(std::string& error);
    bool prepare(std::string& error);
    void openInMemory();
    void close();
    bool lookup(const char* key, std::string& value);
    void store(const char* key, const std::string& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::string path_;
    bool persistent_ = false;
    bool reportedWriteError_ = false;
};

}  // namespace engine
