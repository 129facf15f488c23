/*
 * Wraps SQLite's default VFS in one that forwards file work to it and counts the operations that
 * change storage: write, truncate, sync and delete. From a chosen count on they return an error,
 * or at a chosen count the process is killed. SQLite calls back through plain functions, so the
 * state is one static object and only one FaultyStorage may exist at a time. Construct it before
 * opening the database, because a connection keeps the VFS it was opened with.
 */
#include "support/FaultyStorage.h"

#include <csignal>
#include <cstring>

#include <sqlite3.h>

namespace testsupport {

namespace {

struct State {
    // SQLite keeps the pointer it is given at registration, so this has to live in static storage.
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    // failFrom and killAt are absolute positions on the writes count, with 0 meaning off.
    long writes = 0, failFrom = 0, killAt = 0, failed = 0;
    bool active = false;
};
State gState;

// SQLite sees only the sqlite3_file at the start, so base must stay the first member for the cast
// in real() to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
};
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// True when this write is to fail; kills the process when asked to at this one.
bool countWrite() {
    // The count goes up before either check, so the first operation is number 1 and failed ones
    // are counted too.
    long n = ++gState.writes;
    // SIGKILL cannot be caught, so no destructor or rollback runs, and the operation has not yet
    // reached the real file.
    if (gState.killAt > 0 && n == gState.killAt) std::raise(SIGKILL);
    // With >= the failure lasts, like a disk that stays full, until failFromWrite is called again.
    if (gState.failFrom > 0 && n >= gState.failFrom) {
        ++gState.failed;
        return true;
    }
    return false;
}

int xClose(sqlite3_file* f) {
    // The real file has no methods if its open failed, and then there is nothing to close.
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    // Reports a full disk with none of the bytes written; the other counted operations return
    // their own I/O error codes.
    if (countWrite()) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (countWrite()) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (countWrite()) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int i, int sz, int e, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, e, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// The leading 3 is the interface version, which tells SQLite that the shared-memory and fetch
// entries are present. The forwarders call the real ones unchecked, so the real file must offer
// them too.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, size_t(gState.real->szOsFile));
    f->pMethods = nullptr;
    int rc = gState.real->xOpen(gState.real, name, file->real, flags, outFlags);
    // Follows the real file's methods and not rc: SQLite calls xClose even after a failed open if
    // pMethods is set, and the real file then needs that close.
    if (file->real->pMethods) f->pMethods = &kMethods;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Counted because in the default journal mode deleting the journal is what commits a
    // transaction.
    if (countWrite()) return SQLITE_IOERR_DELETE;
    return gState.real->xDelete(gState.real, name, syncDir);
}
// The forwarders pass the real VFS as the first argument, since its functions may read their own
// data from it.
int xAccess(sqlite3_vfs*, const char* n, int fl, int* r) { return gState.real->xAccess(gState.real, n, fl, r); }
int xFullPathname(sqlite3_vfs*, const char* n, int sz, char* out) {
    return gState.real->xFullPathname(gState.real, n, sz, out);
}
void* xDlOpen(sqlite3_vfs*, const char* n) { return gState.real->xDlOpen(gState.real, n); }
void xDlError(sqlite3_vfs*, int n, char* m) { gState.real->xDlError(gState.real, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return gState.real->xDlSym(gState.real, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { gState.real->xDlClose(gState.real, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return gState.real->xRandomness(gState.real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return gState.real->xSleep(gState.real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return gState.real->xCurrentTime(gState.real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* m) { return gState.real->xGetLastError(gState.real, n, m); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return gState.real->xCurrentTimeInt64(gState.real, t); }

}  // namespace

FaultyStorage::FaultyStorage() {
    sqlite3_initialize();
    // Must come before the registration below, otherwise the default found would be this wrapper
    // and it would forward to itself.
    gState.real = sqlite3_vfs_find(nullptr);
    gState.writes = gState.failFrom = gState.killAt = gState.failed = 0;
    sqlite3_vfs& v = gState.vfs;
    v = sqlite3_vfs{};
    v.iVersion = 2;
    // SQLite allocates this many bytes per file, room for the wrapper with the real file behind
    // it: a 16-byte File and a real size of 120 give 136.
    v.szOsFile = int(sizeof(File)) + gState.real->szOsFile;
    v.mxPathname = gState.real->mxPathname;
    v.zName = "ironleap-faulty";
    v.xOpen = xOpen;
    v.xDelete = xDelete;
    v.xAccess = xAccess;
    v.xFullPathname = xFullPathname;
    v.xDlOpen = xDlOpen;
    v.xDlError = xDlError;
    v.xDlSym = xDlSym;
    v.xDlClose = xDlClose;
    v.xRandomness = xRandomness;
    v.xSleep = xSleep;
    v.xCurrentTime = xCurrentTime;
    v.xGetLastError = xGetLastError;
    v.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes it the default, so code that opens a database without naming a VFS goes through
    // it.
    sqlite3_vfs_register(&v, 1);
    gState.active = true;
}

FaultyStorage::~FaultyStorage() {
    sqlite3_vfs_unregister(&gState.vfs);
    sqlite3_vfs_register(gState.real, 1);
    gState.active = false;
}

// Counted from now: after 10 writes, n = 3 sets 13, so 11 and 12 pass and 13 onwards fail. Zero or
// less turns it off.
void FaultyStorage::failFromWrite(long n) { gState.failFrom = n > 0 ? gState.writes + n : 0; }
void FaultyStorage::killAtWrite(long n) { gState.killAt = n > 0 ? gState.writes + n : 0; }
long FaultyStorage::writes() const { return gState.writes; }
long FaultyStorage::failedWrites() const { return gState.failed; }

}  // namespace testsupport
