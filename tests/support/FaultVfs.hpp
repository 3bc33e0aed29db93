#pragma once
// An SQLite file layer that passes everything to the real one, but can stand in for a disk
// that fills up (a byte quota over the save and its log) or for a process killed at the
// Nth write of the main database file (only a checkpoint writes that file in WAL mode).
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace zt::test::fault_vfs {

// Bytes the save plus its -wal may take; writes that would need more fail as a full disk.
inline std::atomic<std::int64_t> quota{-1};  // negative: no limit
inline std::string quotaPath;                 // the save whose files count
// 1-based: the process kills itself at this write of a main database file (0: never).
inline std::atomic<int> killAtMainWrite{0};
inline std::atomic<int> mainWrites{0};

namespace detail {

inline sqlite3_vfs* real = nullptr;
inline sqlite3_vfs vfs;

struct File {
    sqlite3_file base;
    sqlite3_file* inner;
    bool mainDb;
};
inline sqlite3_file* In(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

inline std::int64_t SizeOf(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    auto* file = reinterpret_cast<File*>(f);
    if (file->mainDb && killAtMainWrite.load() > 0 && ++mainWrites == killAtMainWrite.load()) {
        raise(SIGKILL);  // as a kill or a power cut at this very write
    }
    if (const std::int64_t limit = quota.load(); limit >= 0) {
        sqlite3_int64 size = 0;
        In(f)->pMethods->xFileSize(In(f), &size);
        const std::int64_t growth = o + n > size ? o + n - size : 0;
        if (growth > 0 && SizeOf(quotaPath) + SizeOf(quotaPath + "-wal") + growth > limit) return SQLITE_FULL;
    }
    return In(f)->pMethods->xWrite(In(f), p, n, o);
}
inline int Close(sqlite3_file* f) { return In(f)->pMethods->xClose(In(f)); }
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return In(f)->pMethods->xRead(In(f), p, n, o); }
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) { return In(f)->pMethods->xTruncate(In(f), size); }
inline int Sync(sqlite3_file* f, int flags) { return In(f)->pMethods->xSync(In(f), flags); }
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return In(f)->pMethods->xFileSize(In(f), size); }
inline int Lock(sqlite3_file* f, int l) { return In(f)->pMethods->xLock(In(f), l); }
inline int Unlock(sqlite3_file* f, int l) { return In(f)->pMethods->xUnlock(In(f), l); }
inline int CheckReserved(sqlite3_file* f, int* out) { return In(f)->pMethods->xCheckReservedLock(In(f), out); }
inline int FileControl(sqlite3_file* f, int op, void* arg) { return In(f)->pMethods->xFileControl(In(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return In(f)->pMethods->xSectorSize(In(f)); }
inline int Characteristics(sqlite3_file* f) { return In(f)->pMethods->xDeviceCharacteristics(In(f)); }
inline int ShmMap(sqlite3_file* f, int pg, int size, int extend, void volatile** out) {
    return In(f)->pMethods->xShmMap(In(f), pg, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return In(f)->pMethods->xShmLock(In(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) { In(f)->pMethods->xShmBarrier(In(f)); }
inline int ShmUnmap(sqlite3_file* f, int del) { return In(f)->pMethods->xShmUnmap(In(f), del); }
inline int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
    return In(f)->pMethods->xFetch(In(f), o, n, out);
}
inline int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return In(f)->pMethods->xUnfetch(In(f), o, p); }

inline const sqlite3_io_methods methods = {3,         Close,         Read,        Write,           Truncate,
                                           Sync,      FileSize,      Lock,        Unlock,          CheckReserved,
                                           FileControl, SectorSize,  Characteristics, ShmMap,      ShmLock,
                                           ShmBarrier, ShmUnmap,     Fetch,       Unfetch};

inline int OpenFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    file->base.pMethods = file->inner->pMethods ? &methods : nullptr;
    return rc;
}

}  // namespace detail

// The layer's name for SqlitePrefStore::Options::vfs.
inline const char* Register() {
    static const bool done = [] {
        detail::real = sqlite3_vfs_find(nullptr);
        detail::vfs = *detail::real;
        detail::vfs.zName = "zt_fault";
        detail::vfs.szOsFile = static_cast<int>(sizeof(detail::File)) + detail::real->szOsFile;
        detail::vfs.xOpen = detail::OpenFile;
        detail::vfs.pNext = nullptr;
        return sqlite3_vfs_register(&detail::vfs, 0) == SQLITE_OK;
    }();
    return done ? "zt_fault" : nullptr;
}

}  // namespace zt::test::fault_vfs
