// UserDefault: the persistent key-value store of saves, over SQLite.
// One table key -> value (text) in "UserDefault.sqlite" in the store directory, WAL journal with
// synchronous FULL. Doubles are stored as their shortest exact text, ints as decimal text, bools
// as "true"/"false".
//
// Every value is read into memory when the store opens, so reads never wait on the file. Each set
// outside a batch is its own committed transaction; sets between beginBatch() and the matching
// commitBatch() are committed together, all of them or none, with one sync. Batches nest: the
// outermost commit writes.
//
// A store another program holds locked never holds up a frame: a commit waits a few milliseconds
// at most, and what it could not write stays pending (reads already see it) and is written by a
// later commit or retryPendingWrites(), which the Director calls every frame. The same goes for a
// commit that fails (a full disk): nothing of it reaches the file, it is reported once and kept.
//
// At open the whole file is checked. A damaged store is set aside, byte for byte, under a
// timestamped name (never overwritten), every row that can still be read is copied into a fresh
// store in its place, and one line says how many were recovered. A store that cannot be opened
// at all is played from memory for this run: from its saved values when they can still be read
// (a read-only file or directory), else from defaults. Main thread only.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";
    // As a store directory: a store that lives in memory only, with nothing on disk. For a
    // process that forks copies of itself (the level bot): copies must never share a database file.
    static constexpr const char* kMemoryStore = ":memory:";
    // How long a commit during play waits for a lock held by another program.
    static constexpr int kFrameWaitMs = 4;
    // How long opening (before the first frame), closing and the save inspector wait.
    static constexpr int kOpenWaitMs = 1500;

    static UserDefault* getInstance();
    // Closes the store, trying pending writes once more (waiting up to kOpenWaitMs).
    static void destroyInstance();
    // Where the store lives (default: FileUtils' writable path). Takes effect on the next
    // getInstance() after a destroyInstance(), or at once when no instance exists yet.
    static void setStoreDirectory(const std::string& dir);
    static std::string getStoreDirectory();
    // Called by the Director once a frame: when writes are pending, tries them again every
    // kRetryFrames calls. Does nothing (and opens nothing) when no store is open.
    static void retryPendingWrites();
    // Called after every transaction that reached the file (a browser build copies the file to
    // the page's persistent storage then). Null: nobody is told.
    static void setCommitListener(void (*listener)());
    static constexpr int kRetryFrames = 30;

    std::string getStringForKey(const char* key, const std::string& def = "");
    void setStringForKey(const char* key, const std::string& value);
    double getDoubleForKey(const char* key, double def = 0);
    void setDoubleForKey(const char* key, double value);
    int getIntegerForKey(const char* key, int def = 0);
    void setIntegerForKey(const char* key, int value);
    bool getBoolForKey(const char* key, bool def = false);
    void setBoolForKey(const char* key, bool value);
    void deleteValueForKey(const char* key);
    // Writes what is pending now (outside a batch every set already tried to).
    void flush();

    // Groups the sets until the matching commitBatch() into one all-or-nothing commit.
    void beginBatch();
    void commitBatch();
    bool inBatch() const { return batchDepth_ > 0; }
    // Sets not yet in the file (locked store, failed write, or an open batch).
    size_t pendingWrites() const { return pendingOrder_.size(); }

    // Every entry as the game sees it now (pending writes included).
    const std::map<std::string, std::string>& values() const { return values_; }

    // True when the store runs from a file (false: in memory after a failure).
    bool isPersistent() const { return persistent_; }
    const std::string& getFilePath() const { return path_; }

    // Outcome of a read-only look at a store, as the save inspector reports it.
    enum class ReadStatus { Ok, Missing, Damaged, Locked, Unreadable };
    // Read-only dump for the save inspector: the same full check the game runs at open, so both
    // agree on whether a store is damaged. Never writes and never creates journal files when
    // none are there; waits up to kOpenWaitMs for a lock. `error` says what went wrong.
    static ReadStatus readStore(const std::string& dir, std::map<std::string, std::string>& out, std::string& error);
    // readStore() == Ok.
    static bool readAll(const std::string& dir, std::map<std::string, std::string>& out, std::string& error);

private:
    explicit UserDefault(const std::string& dir);
    ~UserDefault();
    enum class Open { Ok, Damaged, Failed };
    Open openFile(std::string& error);
    bool prepare(std::string& error);
    void close();
    void recover(const std::string& why);
    bool loadReadOnly(std::string& error);
    void store(const char* key, const std::string* value);  // null: delete
    bool commitPending(int waitMs);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::string path_;
    bool persistent_ = false;
    std::map<std::string, std::string> values_;
    // Keys written since the last successful commit, in the order of their first write, and what
    // each holds now (absent from values_: deleted).
    std::vector<std::string> pendingOrder_;
    std::set<std::string> pendingKeys_;
    int batchDepth_ = 0;
    int framesSinceRetry_ = 0;
    bool reportedWriteError_ = false;
};

}  // namespace engine
