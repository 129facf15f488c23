#include "engine/resource/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

namespace {

UserDefault* gInstance = nullptr;
std::string gStoreDir;  // empty: FileUtils' writable path

bool fileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::string withSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d.push_back('/');
    return d;
}

const char* kSchema = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

// Runs a statement that returns at most one text row; gives that text (or "").
// SQLite's integrity report comes in lines ("*** in database main ***\nPage 3: ..."); a log message
// is one line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

int execOne(sqlite3* db, const char* sql, std::string* row = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && row) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        *row = t ? reinterpret_cast<const char*>(t) : "";
    }
    if (rc == SQLITE_ROW) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool isDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves the damaged store (and its journal files, which belong to it) out of the way under a name
// that does not exist yet. Returns the new name of the main file, "" on failure.
std::string setAside(const std::string& path) {
    std::string base = path + ".damaged-" + timestamp();
    std::string target = base;
    for (int n = 2; fileExists(target); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string j = path + suffix;
        if (fileExists(j)) std::rename(j.c_str(), (target + suffix).c_str());
    }
    return target;
}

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

}  // namespace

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

UserDefault::UserDefault(const std::string& dir) : path_(dir + kFileName) {
    std::string error;
    FileUtils::createDirectories(dir);
    if (openFile(error)) return;
    bool damaged = fileExists(path_) && error.rfind("damaged", 0) == 0;
    if (damaged) {
        std::string aside = setAside(path_);
        if (!aside.empty()) {
            logError("save", "the store \"%s\" is %s; set it aside as \"%s\" and starting with defaults",
                     path_.c_str(), error.c_str(), aside.c_str());
            std::string again;
            if (openFile(again)) return;
            error = again;
        } else {
            logError("save", "the store \"%s\" is %s and cannot be set aside", path_.c_str(), error.c_str());
        }
    }
    logError("save", "cannot open the store \"%s\": %s; playing with defaults, nothing will be saved", path_.c_str(),
             error.c_str());
    openInMemory();
}

UserDefault::~UserDefault() { close(); }

void UserDefault::close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(del_);
    get_ = set_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool UserDefault::openFile(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errstr(rc);
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    std::string mode, check;
    if ((rc = execOne(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK ||
        (rc = execOne(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
        (rc = execOne(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) {
        error = (isDamage(rc) ? "damaged (" : "unusable (") + std::string(sqlite3_errmsg(db_)) + ")";
        close();
        return false;
    }
    if (check != "ok") {
        error = "damaged (integrity check: " + oneLine(check) + ")";
        close();
        return false;
    }
    if (!prepare(error)) {
        error = "damaged (" + error + ")";
        close();
        return false;
    }
    persistent_ = true;
    return true;
}

bool UserDefault::prepare(std::string& error) {
    if (execOne(db_, kSchema) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT value FROM data WHERE key = ?1", -1, &get_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1, &set_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM data WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void UserDefault::openInMemory() {
    close();
    persistent_ = false;
    std::string error;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !prepare(error)) {
        // Without even an in-memory database every get returns its default and sets are dropped.
        close();
    }
}

bool UserDefault::lookup(const char* key, std::string& value) {
    if (!get_ || !key) return false;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key, -1, SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(get_) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(get_, 0);
        value.assign(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(get_, 0)));
        found = true;
    }
    sqlite3_reset(get_);
    return found;
}

void UserDefault::store(const char* key, const std::string& value) {
    if (!set_ || !key) return;
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(set_, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    if (rc != SQLITE_DONE && !reportedWriteError_) {
        reportedWriteError_ = true;
        logError("save", "cannot write \"%s\" to \"%s\": %s", key, path_.c_str(), sqlite3_errmsg(db_));
    }
}

std::string UserDefault::getStringForKey(const char* key, const std::string& def) {
    std::string v;
    return lookup(key, v) ? v : def;
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

double UserDefault::getDoubleForKey(const char* key, double def) {
    std::string v;
    if (!lookup(key, v)) return def;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    return end == v.c_str() ? def : d;
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    // Whole numbers (the life clock's seconds) as plain digits; others as the shortest text that
    // reads back exactly.
    char buf[64];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
        store(key, buf);
        return;
    }
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    store(key, std::string(buf, res.ptr));
}

int UserDefault::getIntegerForKey(const char* key, int def) {
    std::string v;
    if (!lookup(key, v)) return def;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    return end == v.c_str() ? def : int(n);
}

void UserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

bool UserDefault::getBoolForKey(const char* key, bool def) {
    std::string v;
    if (!lookup(key, v)) return def;
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return def;
}

void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

void UserDefault::deleteValueForKey(const char* key) {
    if (!del_ || !key) return;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_step(del_);
    sqlite3_reset(del_);
}

void UserDefault::flush() {
    // Each set ran in its own transaction with synchronous FULL; the data are on disk already.
}

bool UserDefault::readAll(const std::string& dir, std::map<std::string, std::string>& out, std::string& error) {
    out.clear();
    const std::string path = withSlash(dir) + kFileName;
    if (!fileExists(path)) {
        error = "no save store at \"" + path + "\"";
        return false;
    }
    sqlite3* db = nullptr;
    int rc;
    if (!fileExists(path + "-wal")) {
        // Nothing in a journal: read the file as immutable, which takes no locks and creates no
        // -wal/-shm files beside a save the game may open next.
        std::string uri = "file:" + uriEscape(path) + "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = "cannot open \"" + path + "\": " + sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    std::string check;
    rc = execOne(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK || check != "ok") {
        error = "\"" + path + "\" is damaged: " + (rc != SQLITE_OK ? sqlite3_errmsg(db) : oneLine(check));
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM data ORDER BY key", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        error = "\"" + path + "\" is damaged: " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, col)));
        };
        out[text(0)] = text(1);
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) error = "\"" + path + "\" is damaged: " + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
