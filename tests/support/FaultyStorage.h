// A SQLite file system laid over the default one, to make the save store meet a full disk or a
// kill at an exact write: while one exists it is the default, so a store opened then goes through
// it. Counts every write, sync and truncation of every file (the store, its journal, its index).
#pragma once

namespace testsupport {

class FaultyStorage {
public:
    FaultyStorage();   // becomes the default file system
    ~FaultyStorage();  // the previous default again
    FaultyStorage(const FaultyStorage&) = delete;
    FaultyStorage& operator=(const FaultyStorage&) = delete;

    // From the n-th write counted from now on (1: the next one), every write fails as on a full
    // disk; 0: none fails.
    void failFromWrite(long n);
    // The process kills itself with SIGKILL just before its n-th write from now (0: never).
    void killAtWrite(long n);
    // Writes, syncs and truncations since this was made.
    long writes() const;
    long failedWrites() const;
};

}  // namespace testsupport
