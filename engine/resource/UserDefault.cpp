#include "engine/resource/UserDefault.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/StorePageScan.h"

namespace engine {

namespace {

void (*gCommitListener)() = nullptr;  // see UserDefault::setCommitListener

// Created on first use by getInstance() and owned here; destroyInstance() deletes it, so pointers
// kept from getInstance() dangle after that.
UserDefault* gInstance = nullptr;
std::string gStoreDir;  // empty: FileUtils' writable path

bool fileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// What a path names. Only a regular file is ever opened as a store: SQLite would open a FIFO
// and block for good on its first read (no frame, no signal gets through), and a device such as
// /dev/zero reads as an empty store.
enum class PathKind { None, Regular, Folder, Other };
PathKind kindOf(const std::string& p, off_t* size = nullptr) {
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return PathKind::None;
    if (size) *size = st.st_size;
    return S_ISREG(st.st_mode) ? PathKind::Regular : S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

// "" when the store's folder and files are what a store may be (absent, or a folder holding
// regular files), else why not, in a few words.
std::string notAStore(const std::string& dir, const std::string& path) {
    const std::string folder = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
    PathKind d = kindOf(folder);
    if (d != PathKind::None && d != PathKind::Folder) return "\"" + folder + "\" is not a folder";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string f = path + suffix;
        PathKind k = kindOf(f);
        if (k == PathKind::Folder && !*suffix) return "\"" + f + "\" is a folder";
        if (k == PathKind::Other || k == PathKind::Folder) return "\"" + f + "\" is not a regular file";
    }
    return {};
}

std::string withSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d.push_back('/');
    return d;
}

// Two details matter elsewhere. The TEXT primary key makes SQLite build the index
// sqlite_autoindex_data_1, which recover() names, and the table keeps its implicit rowid, which
// the reads sort by. Changing the key column or adding WITHOUT ROWID breaks those queries.
const char* kSchema = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

// SQLite's integrity report comes in lines ("*** in database main ***\nPage 3: ..."); a log message
// is one line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Runs a statement and gives the text of its first row's first column (or "").
int execOne(sqlite3* db, const char* sql, std::string* row = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && row) {
        // SQLite's text pointer is valid only until the next step, so it is copied before the loop
        // below moves on.
        const unsigned char* t = sqlite3_column_text(st, 0);
        *row = t ? reinterpret_cast<const char*>(t) : "";
    }
    if (rc == SQLITE_ROW) {
        // Steps on to the end, because a statement takes full effect, and shows late errors, only
        // when it has run out of rows. Further rows are dropped: of a long integrity report the
        // first row is kept.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    }
    sqlite3_finalize(st);
    // SQLITE_DONE is the success code of a step; it becomes SQLITE_OK so that callers have one
    // value to compare with.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The low byte is the primary result code; extended codes carry detail above it. 267, for example,
// is 11 + 256 and masks to 11, SQLITE_CORRUPT. SQLITE_ERROR counts as damage too: a data table
// lacking the expected columns fails with it when a query is prepared.
bool isDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

bool isLock(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Local time to the second, 15 characters. Two calls within one second give the same text, which
// is why setAside() still looks for a free name.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves the damaged store (and its journal files, which belong to it) out of the way under a name
// that does not exist yet, untouched. Returns the new name of the main file, "" on failure.
std::string setAside(const std::string& path) {
    std::string base = path + ".damaged-" + timestamp();
    std::string target = base;
    // If the plain name is taken, tries "-2", then "-3" and so on, so an earlier set-aside store
    // is not replaced.
    for (int n = 2; fileExists(target); ++n) target = base + "-" + std::to_string(n);
    // The main file goes first: if it cannot be renamed, nothing has moved and the store is still
    // whole under its old name.
    if (std::rename(path.c_str(), target.c_str()) != 0) return {};
    // SQLite finds these files by adding the suffix to the database's name, so they must take the
    // new name as well. Left behind, they would lie beside the new store that recover() creates at
    // the old path.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string j = path + suffix;
        if (fileExists(j)) std::rename(j.c_str(), (target + suffix).c_str());
    }
    return target;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    out << in.rdbuf();
    return static_cast<bool>(out);
}

// In a URI, '?' would start the parameters, '#' a fragment and '%' an escape, so a path with one
// of them would name another file. "a?b" becomes "a%3Fb".
std::string uriEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The text is fetched before its size, so that the byte count is that of the UTF-8 form. Taking
// the length from SQLite keeps values that contain a zero byte whole.
std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, col)));
}

// Every row of `sql` (key, value) into `out`; later rows win. SQLITE_OK when all were read.
int readRows(sqlite3* db, const char* sql, std::map<std::string, std::string>& out, bool overwrite = true) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = columnText(st, 0);
        if (overwrite || !out.count(key)) out[key] = columnText(st, 1);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens a store for reading only. Without a journal it is read as immutable: no locks, and no
// -wal/-shm files appear beside it (so a read-only directory is no obstacle).
int openReadOnly(const std::string& path, sqlite3** db) {
    // A -wal file may hold commits not yet folded into the main file. Reading the store as
    // immutable would miss them, so it is then opened the ordinary way, with locks.
    if (!fileExists(path + "-wal")) {
        std::string uri = "file:" + uriEscape(path) + "?immutable=1";
        return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
}

// The full check: every page, every row against the key index. "ok" or the first problem.
int checkIntegrity(sqlite3* db, std::string& result) { return execOne(db, "PRAGMA integrity_check", &result); }

}  // namespace

// Gives an object even if the store could not be opened; isPersistent() tells the cases apart.
UserDefault* UserDefault::getInstance() {
    if (!gInstance) {
        std::string dir = gStoreDir.empty() ? FileUtils::getInstance()->getWritablePath() : gStoreDir;
        gInstance = new UserDefault(withSlash(dir));
    }
    return gInstance;
}

void UserDefault::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void UserDefault::setStoreDirectory(const std::string& dir) { gStoreDir = dir; }

std::string UserDefault::getStoreDirectory() {
    return withSlash(gStoreDir.empty() ? FileUtils::getInstance()->getWritablePath() : gStoreDir);
}

void UserDefault::retryPendingWrites() {
    UserDefault* ud = gInstance;
    // Works on gInstance directly, since getInstance() would create a store. An open batch is left
    // alone, as writing now would split it.
    if (!ud || ud->pendingOrder_.empty() || ud->batchDepth_ > 0) return;
    // Calls count only while something is pending: with kRetryFrames at 30, 29 calls return here
    // and the 30th tries the commit.
    if (++ud->framesSinceRetry_ < kRetryFrames) return;
    ud->framesSinceRetry_ = 0;
    ud->commitPending(kFrameWaitMs);
}

UserDefault::UserDefault(const std::string& dir) : path_(dir + kFileName) {
    if (dir.rfind(kMemoryStore, 0) == 0) return;  // values only in memory: no database at all
    if (std::string why = notAStore(dir, path_); !why.empty()) {
        logError("save", "cannot use the store \"%s\": %s; playing with defaults, nothing will be saved", path_.c_str(),
                 why.c_str());
        return;
    }
    off_t size = -1;
    if (kindOf(path_, &size) == PathKind::Regular && size == 0 && kindOf(path_ + "-wal") == PathKind::None)
        logError("save", "the store \"%s\" is empty (0 bytes): its saved values are gone; starting a new save",
                 path_.c_str());
    std::string error;
    FileUtils::createDirectories(dir);
    Open opened = openFile(error);
    if (opened == Open::Ok) return;
    if (opened == Open::Damaged && fileExists(path_)) {
        recover(error);
        return;
    }
    // Not damaged but not usable either (a directory in its place, no permission, a lock that
    // outlasted the wait): the file is left exactly as it is.
    std::string readError;
    if (fileExists(path_) && loadReadOnly(readError)) {
        logError("save", "cannot write the store \"%s\": %s; playing from its saved values, nothing new will be saved",
                 path_.c_str(), error.c_str());
        return;
    }
    logError("save", "cannot open the store \"%s\": %s; playing with defaults, nothing will be saved", path_.c_str(),
             error.c_str());
}

// Also writes the sets of a batch that was never closed, since commitPending() does not look at
// the batch depth. The wait is the long one because no later retry will come.
UserDefault::~UserDefault() {
    if (db_ && !pendingOrder_.empty()) {
        batchDepth_ = 0;
        if (!commitPending(kOpenWaitMs))
            logError("save", "%zu changes could not be written to \"%s\" and are lost", pendingOrder_.size(),
                     path_.c_str());
    }
    close();
}

// Can be called at any stage of opening, as finalizing a null statement does nothing. Statements
// must go before the connection: sqlite3_close() refuses to close while one is left. values_ is
// not touched, so reads go on working.
void UserDefault::close() {
    sqlite3_finalize(set_);
    sqlite3_finalize(del_);
    set_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    persistent_ = false;
}

// A new store is made whole beside its place (journal mode and table set) and then renamed into
// it, so a run killed while making it leaves no empty file behind: an empty store is then always
// damage, and is told as such. The half-made file of such a run is cleared by the next.
int createStore(const std::string& path) {
    const std::string fresh = path + ".new";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((fresh + suffix).c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = execOne(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = execOne(db, kSchema);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_IOERR;
    if (rc == SQLITE_OK && std::rename(fresh.c_str(), path.c_str()) != 0) rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK)
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((fresh + suffix).c_str());
    return rc;
}

UserDefault::Open UserDefault::openFile(std::string& error) {
    if (kindOf(path_) == PathKind::None) {
        // Not there (a dangling link counts: the new store takes the link's place).
        if (int rc = createStore(path_); rc != SQLITE_OK) {
            error = sqlite3_errstr(rc);
            return Open::Failed;
        }
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errstr(rc);
        close();
        return Open::Failed;
    }
    // Before the first frame a lock may be waited out for a while; during play only briefly.
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    std::string mode, check;
    if ((rc = execOne(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK ||
        (rc = execOne(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK || (rc = checkIntegrity(db_, check)) != SQLITE_OK) {
        bool damaged = isDamage(rc);
        error = (damaged      ? "damaged ("
                 : isLock(rc) ? "locked by another program ("
                              : "unusable (") +
                std::string(sqlite3_errmsg(db_)) + ")";
        close();
        return damaged ? Open::Damaged : Open::Failed;
    }
    if (check != "ok") {
        error = "damaged (integrity check: " + oneLine(check) + ")";
        close();
        return Open::Damaged;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        close();
        return Open::Failed;
    }
    if (!prepare(error) || (rc = readRows(db_, "SELECT key, value FROM data ORDER BY rowid", values_)) != SQLITE_OK) {
        bool damaged = rc == SQLITE_OK || isDamage(rc);
        error = (damaged ? "damaged (" : "unusable (") + (error.empty() ? sqlite3_errmsg(db_) : error) + ")";
        values_.clear();
        close();
        return damaged ? Open::Damaged : Open::Failed;
    }
    sqlite3_busy_timeout(db_, kFrameWaitMs);
    persistent_ = true;
    return Open::Ok;
}

bool UserDefault::prepare(std::string& error) {
    if (execOne(db_, kSchema) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1, &set_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM data WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void UserDefault::recover(const std::string& why) {
    std::string aside = setAside(path_);
    if (aside.empty()) {
        logError("save", "the store \"%s\" is %s and cannot be set aside; playing with defaults, nothing will be saved",
                 path_.c_str(), why.c_str());
        return;
    }
    // Read what can still be read from a copy, so the set-aside file stays exactly as it was found
    // (opening a store may fold its journal back into it).
    std::map<std::string, std::string> rows;
    bool complete = false;
    const std::string work = path_ + ".recovering";
    std::remove(work.c_str());
    std::remove((work + "-wal").c_str());
    std::remove((work + "-shm").c_str());
    if (copyFile(aside, work) && (!fileExists(aside + "-wal") || copyFile(aside + "-wal", work + "-wal"))) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(work.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // The rows in storage order (a later duplicate is the later write), then whatever the
            // key index still reaches that the table walk could not.
            complete = readRows(db, "SELECT key, value FROM data ORDER BY rowid", rows) == SQLITE_OK;
            if (!complete)
                readRows(db, "SELECT key, value FROM data INDEXED BY sqlite_autoindex_data_1 ORDER BY key", rows,
                         false);
        }
        sqlite3_close(db);
    }
    std::remove(work.c_str());
    std::remove((work + "-wal").c_str());
    std::remove((work + "-shm").c_str());
    // What the table and its index could not reach may still lie intact on the leaf pages (a
    // zeroed root page hides them all): read those straight from the set-aside bytes.
    if (!complete) {
        std::vector<uint8_t> file, wal;
        FileUtils::readFile(aside, file);
        FileUtils::readFile(aside + "-wal", wal);
        for (auto& [key, value] :
             scanStoreRows(std::string(file.begin(), file.end()), std::string(wal.begin(), wal.end())))
            rows.try_emplace(key, std::move(value));
    }

    std::string error;
    if (openFile(error) != Open::Ok) {
        logError("save",
                 "the store \"%s\" is %s; set it aside as \"%s\" but cannot start a new one: %s; playing with "
                 "defaults, nothing will be saved",
                 path_.c_str(), why.c_str(), aside.c_str(), error.c_str());
        return;
    }
    beginBatch();
    for (const auto& [key, value] : rows) setStringForKey(key.c_str(), value);
    commitBatch();
    logError("save",
             "the store \"%s\" is %s; recovered %zu entries%s into a new store and kept the damaged one as \"%s\"",
             path_.c_str(), why.c_str(), rows.size(), complete ? "" : " (the rest could not be read)", aside.c_str());
}

bool UserDefault::loadReadOnly(std::string& error) {
    std::map<std::string, std::string> rows;
    // readStore() wants the directory and adds the file name itself, so the name's 18 characters
    // are cut off path_: "/d/UserDefault.sqlite" gives "/d/". values_ is replaced only after a
    // full read.
    if (readStore(path_.substr(0, path_.size() - std::strlen(kFileName)), rows, error) != ReadStatus::Ok) return false;
    values_ = std::move(rows);
    return true;
}

// The single way into values_ for sets and deletes. The map changes first, so reads see the new
// state whatever becomes of the write. There is no comparison with the old value: setting the same
// value again still commits.
void UserDefault::store(const char* key, const std::string* value) {
    if (!key) return;
    if (value) values_[key] = *value;
    else values_.erase(key);
    if (!db_) return;  // in memory only
    // A key is listed once however often it changes. Set to "5" and then "7" in one batch, it has
    // one entry, and the commit writes "7".
    if (pendingKeys_.insert(key).second) pendingOrder_.push_back(key);
    if (batchDepth_ == 0) commitPending(kFrameWaitMs);
}

void UserDefault::setCommitListener(void (*listener)()) { gCommitListener = listener; }

bool UserDefault::commitPending(int waitMs) {
    if (!db_ || pendingOrder_.empty()) return true;
    sqlite3_busy_timeout(db_, waitMs);
    int rc = execOne(db_, "BEGIN IMMEDIATE");
    const char* failed = nullptr;
    if (rc == SQLITE_OK) {
        for (const std::string& key : pendingOrder_) {
            auto it = values_.find(key);
            sqlite3_stmt* st = it != values_.end() ? set_ : del_;
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
            if (it != values_.end())
                sqlite3_bind_text(st, 2, it->second.data(), int(it->second.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                failed = key.c_str();
                break;
            }
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = execOne(db_, "COMMIT");
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) execOne(db_, "ROLLBACK");
    }
    sqlite3_busy_timeout(db_, kFrameWaitMs);
    if (rc == SQLITE_OK && gCommitListener) gCommitListener();
    if (rc == SQLITE_OK) {
        if (reportedWriteError_)
            logError("save", "the store \"%s\" can be written again; %zu pending changes saved", path_.c_str(),
                     pendingOrder_.size());
        reportedWriteError_ = false;
        pendingOrder_.clear();
        pendingKeys_.clear();
        return true;
    }
    if (!reportedWriteError_) {
        reportedWriteError_ = true;
        if (isLock(rc))
            logError("save", "the store \"%s\" is locked by another program; keeping the changes to write them later",
                     path_.c_str());
        else
            logError("save", "cannot write%s%s%s to \"%s\": %s; keeping the changes to write them later",
                     failed ? " \"" : "", failed ? failed : "", failed ? "\"" : "", path_.c_str(), sqlite3_errmsg(db_));
    }
    return false;
}

void UserDefault::beginBatch() { ++batchDepth_; }

// With two nested batches the inner call takes the depth from 2 to 1 and writes nothing; the outer
// one reaches 0 and commits. A call without an open batch is ignored.
void UserDefault::commitBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ == 0) commitPending(kFrameWaitMs);
}

// A stored empty string is returned as it is, whereas the number getters treat it like a missing
// key.
std::string UserDefault::getStringForKey(const char* key, const std::string& def) {
    if (!key) return def;
    auto it = values_.find(key);
    return it != values_.end() ? it->second : def;
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, &value); }

double UserDefault::getDoubleForKey(const char* key, double def) {
    std::string v = getStringForKey(key, "");
    if (v.empty()) return def;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // Text that does not start with a number gives the default; a number followed by other
    // characters gives that number.
    return end == v.c_str() ? def : d;
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    // Whole numbers (the life clock's seconds) as plain digits; others as the shortest text that
    // reads back exactly.
    char buf[64];
    // Below 1e15 a double holds whole numbers exactly, so the digits lose nothing: 86400 is stored
    // as "86400", while 1e15 takes the other path and becomes "1e+15".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
        setStringForKey(key, buf);
        return;
    }
    // to_chars() writes no terminating zero, so the string is built from the end pointer.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    setStringForKey(key, std::string(buf, res.ptr));
}

// Reads leading digits, so a stored "12.7" gives 12. Larger numbers are clamped instead of
// wrapping: "3000000000" gives 2147483647.
int UserDefault::getIntegerForKey(const char* key, int def) {
    std::string v = getStringForKey(key, "");
    if (v.empty()) return def;
    char* end = nullptr;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (end == v.c_str()) return def;
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return int(n);
}

void UserDefault::setIntegerForKey(const char* key, int value) { setStringForKey(key, std::to_string(value)); }

// Accepts 1 and 0 as well, so a value stored with setIntegerForKey() can be read as a bool. Other
// text, such as "2" or "True", gives the default.
bool UserDefault::getBoolForKey(const char* key, bool def) {
    std::string v = getStringForKey(key, "");
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return def;
}

void UserDefault::setBoolForKey(const char* key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void UserDefault::deleteValueForKey(const char* key) { store(key, nullptr); }

// Inside a batch this does nothing, which keeps the batch all-or-nothing.
void UserDefault::flush() {
    if (batchDepth_ == 0) commitPending(kFrameWaitMs);
}

UserDefault::ReadStatus UserDefault::readStore(const std::string& dir, std::map<std::string, std::string>& out,
                                               std::string& error) {
    out.clear();
    const std::string path = withSlash(dir) + kFileName;
    if (std::string why = notAStore(withSlash(dir), path); !why.empty()) {
        error = why;
        return ReadStatus::Unreadable;
    }
    off_t size = -1;
    if (kindOf(path, &size) == PathKind::Regular && size == 0 && kindOf(path + "-wal") == PathKind::None) {
        error = "\"" + path + "\" is empty (0 bytes): its saved values are gone";
        return ReadStatus::Damaged;
    }
    if (!fileExists(path)) {
        error = "no save store at \"" + path + "\"";
        return ReadStatus::Missing;
    }
    sqlite3* db = nullptr;
    int rc = openReadOnly(path, &db);
    if (rc != SQLITE_OK) {
        error = "cannot open \"" + path + "\": " + sqlite3_errstr(rc);
        sqlite3_close(db);
        return ReadStatus::Unreadable;
    }
    sqlite3_busy_timeout(db, kOpenWaitMs);
    std::string check;
    rc = checkIntegrity(db, check);
    // A store made by a run that stopped before its first save has no table yet: it is empty,
    // which is also how the game finds it.
    std::string tables;
    if (rc == SQLITE_OK && check == "ok")
        rc = execOne(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'data'", &tables);
    if (rc == SQLITE_OK && check == "ok" && tables != "0")
        rc = readRows(db, "SELECT key, value FROM data ORDER BY rowid", out);
    ReadStatus status = ReadStatus::Ok;
    if (rc != SQLITE_OK) {
        status = isLock(rc) ? ReadStatus::Locked : isDamage(rc) ? ReadStatus::Damaged : ReadStatus::Unreadable;
        error = "\"" + path + "\" " +
                (status == ReadStatus::Locked    ? "is locked by another program: "
                 : status == ReadStatus::Damaged ? "is damaged: "
                                                 : "cannot be read: ") +
                sqlite3_errmsg(db);
    } else if (check != "ok") {
        status = ReadStatus::Damaged;
        error = "\"" + path + "\" is damaged: " + oneLine(check);
    }
    sqlite3_close(db);
    if (status != ReadStatus::Ok) out.clear();
    return status;
}

bool UserDefault::readAll(const std::string& dir, std::map<std::string, std::string>& out, std::string& error) {
    return readStore(dir, out, error) == ReadStatus::Ok;
}

}  // namespace engine
