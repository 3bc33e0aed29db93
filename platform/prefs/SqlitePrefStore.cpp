#include "platform/prefs/SqlitePrefStore.hpp"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

#include "platform/prefs/DataFolder.hpp"

namespace zt {

namespace {

// Marks the file as ours in the SQLite header ("ZTPL").
constexpr int kApplicationId = 0x5A54504C;
constexpr const char* kTable = "prefs";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)";

// Checkpoint often enough that a power cut loses little and the WAL stays small.
constexpr int kCheckpointEveryCommits = 20;
constexpr int kCheckpointWalFrames = 256;
// Attempts at the last commit when closing while the disk keeps failing.
constexpr int kCloseAttempts = 3;
constexpr std::chrono::milliseconds kCloseRetryDelay{50};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

void Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The path as an SQLite URI, so that no character of it can be taken as a URI option.
std::string ToUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    if (query) {
        uri += '?';
        uri += query;
    }
    return uri;
}

std::string Reason(int rc, sqlite3* db) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "the file or its folder is read-only";
        case SQLITE_PERM: return "permission denied";
        case SQLITE_CANTOPEN: return "the file could not be opened (is its folder read-only?)";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "it is in use by another running copy of the game";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "the file is damaged";
        case SQLITE_IOERR: return std::string("a disk error occurred (") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
        default: return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
}

bool Exec(sqlite3* db, const char* sql, int* rcOut = nullptr) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rcOut) *rcOut = rc;
    return rc == SQLITE_OK;
}

// The message for a save file we refuse to touch.
std::string Refused(const std::string& path, const std::string& why) {
    return "The save file " + path + " cannot be used: " + (why.empty() ? std::string("the file is damaged") : why) +
           ". It was left as it is; move it away or choose another data folder.";
}

enum class FileKind { Empty, Ours, Foreign, Damaged };

struct Inspection {
    FileKind kind = FileKind::Damaged;
    std::string detail;
};

Inspection Inspect(sqlite3* db, bool integrityCheck) {
    Inspection result;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &raw, nullptr);
    StmtHandle master(raw);
    if (rc != SQLITE_OK) {
        result.detail = Reason(rc, db);
        return result;
    }
    bool hasTable = false;
    std::string other;
    while ((rc = sqlite3_step(master.get())) == SQLITE_ROW) {
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(master.get(), 0));
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(master.get(), 1));
        std::string t = type ? type : "";
        std::string n = name ? name : "";
        if (n.rfind("sqlite_", 0) == 0) continue;  // SQLite's own bookkeeping
        if (t == "table" && n == kTable) {
            hasTable = true;
        } else if (other.empty()) {
            other = t + " \"" + n + "\"";
        }
    }
    if (rc != SQLITE_DONE) {
        result.detail = Reason(rc, db);
        return result;
    }

    int appId = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &raw, nullptr) == SQLITE_OK) {
        StmtHandle s(raw);
        if (sqlite3_step(s.get()) == SQLITE_ROW) appId = sqlite3_column_int(s.get(), 0);
    }

    if (!other.empty()) {
        result.kind = FileKind::Foreign;
        result.detail = "it holds another program's data (" + other + ")";
        return result;
    }
    if (appId != 0 && appId != kApplicationId) {
        result.kind = FileKind::Foreign;
        result.detail = "it belongs to another program";
        return result;
    }
    if (!hasTable) {
        result.kind = FileKind::Empty;
        return result;
    }

    static const char* const kColumns[] = {"key", "type", "ival", "fval", "sval"};
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &raw, nullptr);
    StmtHandle info(raw);
    if (rc != SQLITE_OK) {
        result.detail = Reason(rc, db);
        return result;
    }
    std::size_t column = 0;
    bool layoutOk = true;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
        if (column >= std::size(kColumns) || !name || std::strcmp(name, kColumns[column]) != 0) layoutOk = false;
        ++column;
    }
    if (rc != SQLITE_DONE) {
        result.detail = Reason(rc, db);
        return result;
    }
    if (!layoutOk || column != std::size(kColumns)) {
        result.kind = FileKind::Foreign;
        result.detail = "its \"prefs\" table has another layout";
        return result;
    }

    if (integrityCheck) {
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
        StmtHandle check(raw);
        if (rc != SQLITE_OK) {
            result.detail = Reason(rc, db);
            return result;
        }
        rc = sqlite3_step(check.get());
        const char* verdict = rc == SQLITE_ROW
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))
                                  : nullptr;
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            result.detail = std::string("the file is damaged (") + (verdict ? verdict : Reason(rc, db).c_str()) + ")";
            return result;
        }
    }
    result.kind = FileKind::Ours;
    return result;
}

// Reads the 100-byte database header by hand: whether the file is one of ours is decided
// from what does not need the write-ahead log. Part-way through a checkpoint the rest of
// the main file is not consistent by itself, by design; its header still is.
bool CheckHeader(const std::string& path, std::string* error) {
    unsigned char header[100] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, Refused(path, std::string("it cannot be read (") + std::strerror(errno) + ")"));
        return false;
    }
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto got = in.gcount();
    if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) {
        Fail(error, Refused(path, "it is not a Zoomtail save file"));
        return false;
    }
    const unsigned pageField = (static_cast<unsigned>(header[16]) << 8) | header[17];
    const unsigned pageSize = pageField == 1 ? 65536u : pageField;
    if (got < static_cast<std::streamsize>(sizeof header) || pageSize < 512 || !std::has_single_bit(pageSize)) {
        Fail(error, Refused(path, "the file is damaged"));
        return false;
    }
    const std::uint32_t appId = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                                (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
    if (appId != 0 && appId != static_cast<std::uint32_t>(kApplicationId)) {
        Fail(error, Refused(path, "it belongs to another program"));
        return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

std::int32_t SaturateToInt32(sqlite3_int64 v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

float ToFloat(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(d)) return static_cast<float>(d);
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(d);
}

bool LoadRows(sqlite3* db, std::unordered_map<std::string, PrefValue>* out, int* rcOut) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, ival, fval, sval FROM prefs", -1, &raw, nullptr);
    StmtHandle s(raw);
    if (rc != SQLITE_OK) {
        *rcOut = rc;
        return false;
    }
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
        PrefValue value;
        switch (sqlite3_column_int(s.get(), 1)) {
            case static_cast<int>(PrefType::Int):
                value.data = SaturateToInt32(sqlite3_column_int64(s.get(), 2));
                break;
            case static_cast<int>(PrefType::Float):
                if (sqlite3_column_type(s.get(), 2) == SQLITE_INTEGER) {
                    value.data = std::bit_cast<float>(sqlite3_column_int(s.get(), 2));
                } else if (sqlite3_column_type(s.get(), 3) == SQLITE_NULL) {
                    value.data = std::numeric_limits<float>::quiet_NaN();
                } else {
                    value.data = ToFloat(sqlite3_column_double(s.get(), 3));  // edited by hand
                }
                break;
            case static_cast<int>(PrefType::String): {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 4));
                value.data = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 4)));
                break;
            }
            default:
                continue;  // a type this build does not know: leave the row alone
        }
        (*out)[std::move(key)] = std::move(value);
    }
    *rcOut = rc;
    return rc == SQLITE_DONE;
}

}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, std::string* error) {
    return Open(path, error, Options{});
}

std::string SqlitePrefStore::CheckClosed(const std::string& path) {
    std::string error;
    if (!CheckHeader(path, &error)) return error;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(ToUri(path, "immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) return Refused(path, Reason(rc, db.get()));
    Inspection seen = Inspect(db.get(), true);
    if (seen.kind != FileKind::Ours) return Refused(path, seen.kind == FileKind::Empty ? "it holds no save" : seen.detail);
    return {};
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, std::string* error,
                                                       const Options& options, Failure* failure) {
    auto failAs = [&](Failure kind, std::string message) {
        if (failure) *failure = kind;
        Fail(error, std::move(message));
        return nullptr;
    };
    if (failure) *failure = Failure::None;
    if (path.empty()) return failAs(Failure::Other, "No save file path was given.");
    const std::string folder = FolderOf(path);
    if (!folder.empty() && !EnsureFolder(folder, error)) {
        if (failure) *failure = Failure::Other;
        return nullptr;
    }

    bool existing = false;
    struct stat st{};
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return failAs(Failure::Refused, "The save file " + path + " cannot be used: it is not a regular file.");
        }
        existing = st.st_size > 0;
        if (existing && !CheckHeader(path, error)) {
            if (failure) *failure = Failure::Refused;
            return nullptr;
        }
    } else if (errno != ENOENT) {
        return failAs(Failure::Other, "The save file " + path + " cannot be reached: " + std::strerror(errno) + ".");
    }
    const bool hadWal = Exists(path + "-wal");

    const std::string cannot = "The save file " + path + " cannot be opened for saving: ";
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(ToUri(path, nullptr).c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                             options.vfs.empty() ? nullptr : options.vfs.c_str());
    DbHandle db(raw);
    if (rc != SQLITE_OK) return failAs(Failure::Other, cannot + Reason(rc, db.get()) + ".");
    sqlite3_extended_result_codes(db.get(), 1);
    // Until the file is known to be ours, closing must not merge a log into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A refused file is left as it was: closed without a checkpoint, and an empty log that
    // only this look created is removed again.
    auto refuse = [&](Failure kind, std::string message) {
        if (!sqlite3_get_autocommit(db.get())) Exec(db.get(), "ROLLBACK");
        db.reset();
        struct stat wal{};
        if (!hadWal && stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size == 0) unlink((path + "-wal").c_str());
        return failAs(kind, std::move(message));
    };
    auto failWith = [&](int code, std::string message) {
        const int primary = code & 0xff;
        Failure kind = Failure::Other;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) kind = Failure::InUse;
        if (existing && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)) {
            kind = Failure::Damaged;
            message = Refused(path, "the file is damaged");
        }
        return refuse(kind, std::move(message));
    };
    // SQLite quietly falls back to reading only when the file is write-protected.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return refuse(Failure::Other, cannot + "the file or its folder is read-only.");
    }

    // An exclusive lock held for the whole session keeps a second copy of the game from
    // writing over this one's progress, and needs no -shm file. Set before the file is
    // first read, so the log is read into private memory.
    if (!Exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", &rc)) return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    // Small pages for a new save (an existing file keeps its own): each commit of the
    // running lap then appends a 512-byte frame to the log instead of a 4 KiB one, which
    // keeps an hour of play well below 150 MB of disk writes. Must precede the first write.
    if (!Exec(db.get(), "PRAGMA page_size=512", &rc)) return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    // Taking the lock opens the file normally: SQLite recovers what the log holds, so the
    // check below sees every committed change, a checkpoint cut short included.
    if (!Exec(db.get(), "BEGIN IMMEDIATE", &rc)) return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    Inspection seen = Inspect(db.get(), existing);
    if (seen.kind == FileKind::Foreign) return refuse(Failure::Refused, Refused(path, seen.detail));
    if (seen.kind == FileKind::Damaged) return refuse(Failure::Damaged, Refused(path, seen.detail));
    std::unordered_map<std::string, PrefValue> loaded;
    if (seen.kind == FileKind::Empty && !Exec(db.get(), kCreateTable, &rc)) {
        return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    }
    if (!LoadRows(db.get(), &loaded, &rc)) {
        return failWith(rc, "The save file " + path + " cannot be read: " + Reason(rc, db.get()) + ".");
    }
    if (!Exec(db.get(), "COMMIT", &rc)) return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    // Ours from here on: closing may checkpoint again.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db.get(), "PRAGMA journal_mode=WAL", -1, &s, nullptr);
        StmtHandle mode(s);
        const char* result = nullptr;
        if (rc == SQLITE_OK && (rc = sqlite3_step(mode.get())) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        }
        if (!result || std::strcmp(result, "wal") != 0) {
            return failWith(rc, cannot + "its write-ahead log cannot be used (" + Reason(rc, db.get()) + ").");
        }
    }
    if (!Exec(db.get(), "PRAGMA synchronous=NORMAL", &rc) ||
        !Exec(db.get(), "PRAGMA journal_size_limit=1048576", &rc)) {
        return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    }
    // The writer thread checkpoints by itself; none may run inside a commit elsewhere.
    sqlite3_wal_autocheckpoint(db.get(), 0);

    // A first real write now, so that a folder where the log cannot be created fails here
    // rather than later on the writer thread.
    const std::string mark = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) + "; COMMIT";
    if (!Exec(db.get(), mark.c_str(), &rc)) {
        return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    }

    sqlite3_stmt* insert = nullptr;
    rc = sqlite3_prepare_v3(db.get(), kInsert, -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
    if (rc != SQLITE_OK) {
        return failWith(rc, cannot + Reason(rc, db.get()) + ".");
    }

    ValueMap values;
    values.reserve(loaded.size() + 64);
    for (auto& [key, value] : loaded) values[key].value = std::move(value);

    return std::unique_ptr<SqlitePrefStore>(
        new SqlitePrefStore(path, db.release(), insert, std::move(values), options));
}

SqlitePrefStore::SqlitePrefStore(std::string path, sqlite3* db, sqlite3_stmt* insert, ValueMap values,
                                 const Options& options)
    : path_(std::move(path)), options_(options), values_(std::move(values)), db_(db), insert_(insert) {
    sqlite3_wal_hook(db_, &SqlitePrefStore::OnWalCommit, this);
    writer_ = std::thread([this] { WriterLoop(); });
}

SqlitePrefStore::~SqlitePrefStore() { Close(); }

// ---- main thread ----

int SqlitePrefStore::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second.value.data);
    return v ? *v : defaultValue;
}

float SqlitePrefStore::GetFloat(const std::string& key, float defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second.value.data);
    return v ? *v : defaultValue;
}

std::string SqlitePrefStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second.value.data);
    return v ? *v : defaultValue;
}

template <class T, class Same>
void SqlitePrefStore::Write(const std::string& key, T&& value, Same same) {
    auto [it, inserted] = values_.try_emplace(key);
    Slot& slot = it->second;
    if (!inserted && same(slot.value)) return;  // unchanged: nothing to save
    slot.value.data = std::forward<T>(value);
    if (slot.dirtyFrame != frameNumber_) {
        slot.dirtyFrame = frameNumber_;
        dirty_.push_back(&*it);
    }
}

void SqlitePrefStore::SetInt(const std::string& key, int value) {
    Write(key, std::int32_t{value}, [&](const PrefValue& old) {
        const auto* v = std::get_if<std::int32_t>(&old.data);
        return v && *v == value;
    });
}

void SqlitePrefStore::SetFloat(const std::string& key, float value) {
    Write(key, value, [&](const PrefValue& old) { return SamePrefValue(old, PrefValue{value}); });
}

void SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
    Write(key, value, [&](const PrefValue& old) {
        const auto* v = std::get_if<std::string>(&old.data);
        return v && *v == value;
    });
}

void SqlitePrefStore::EndFrame() {
    ++frameNumber_;
    if (dirty_.empty() && !clearQueued_) return;
    if (closed_) {
        dirty_.clear();
        return;
    }
    HandOff();
}

void SqlitePrefStore::HandOff() {
    if (closed_ || (dirty_.empty() && !clearQueued_)) return;
    const bool clear = std::exchange(clearQueued_, false);
    // Still in the mailbox: the writer has not collected it, so it is ours to add to.
    Batch* batch = mailbox_.exchange(nullptr);
    if (!batch) {
        batch = lastPublished_ == &batches_[0] ? &batches_[1] : &batches_[0];
        batch->count = 0;
        batch->clear = false;
    }
    if (clear) {
        // Everything the save is to hold is in this hand-off: what waited is stale.
        batch->count = 0;
        batch->clear = true;
    }
    if (batch->count == 0) ++fillSerial_;  // no slot may think it is still in this batch
    for (auto* entry : dirty_) {
        Slot& slot = entry->second;
        if (slot.queuedFill == fillSerial_) {
            batch->entries[slot.queuedIndex].value = slot.value;  // last value wins
            continue;
        }
        if (batch->count == batch->entries.size()) batch->entries.emplace_back();
        Batch::Entry& out = batch->entries[batch->count];
        out.key = entry->first;  // reuses the entry's storage
        out.value = slot.value;
        slot.queuedFill = fillSerial_;
        slot.queuedIndex = batch->count++;
    }
    dirty_.clear();
    batch->generation = ++handedGeneration_;
    lastPublished_ = batch;
    mailbox_.store(batch);
    // The writer checks the mailbox under the lock before it sleeps: taking the lock once
    // here means it is asleep, or has seen the batch, before it is woken.
    if (writerIdle_.load() && writerIdle_.exchange(false)) {
        { std::lock_guard lock(mutex_); }
        wake_.notify_one();
    }
}

std::map<std::string, PrefValue> SqlitePrefStore::Values() const {
    std::map<std::string, PrefValue> out;
    for (const auto& [key, slot] : values_) out.emplace(key, slot.value);
    return out;
}

void SqlitePrefStore::ReplaceAll(const std::map<std::string, PrefValue>& values) {
    dirty_.clear();
    values_.clear();
    values_.reserve(values.size() + 64);
    for (const auto& [key, value] : values) {
        auto [it, inserted] = values_.try_emplace(key);
        it->second.value = value;
        it->second.dirtyFrame = frameNumber_;
        dirty_.push_back(&*it);
    }
    clearQueued_ = true;
}

void SqlitePrefStore::Close() {
    if (closed_) return;
    HandOff();
    closed_ = true;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

std::string SqlitePrefStore::LastError() const {
    std::lock_guard lock(errorMutex_);
    return lastError_;
}

std::uint64_t SqlitePrefStore::CommittedGeneration() const {
    std::lock_guard lock(mutex_);
    return committedGeneration_;
}

bool SqlitePrefStore::BackupDone() const {
    std::lock_guard lock(mutex_);
    return backupDone_;
}

std::uint64_t SqlitePrefStore::CommitCount() const {
    std::lock_guard lock(mutex_);
    return commitCount_;
}

bool SqlitePrefStore::WaitUntilCommitted(std::uint64_t generation, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    committed_.wait_for(lock, timeout, [&] { return committedGeneration_ >= generation || writerDone_; });
    return committedGeneration_ >= generation;
}

// ---- writer thread ----

void SqlitePrefStore::SetError(std::string message) {
    std::lock_guard lock(errorMutex_);
    lastError_ = std::move(message);
}

int SqlitePrefStore::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqlitePrefStore*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

void SqlitePrefStore::RunBackup() {
    const std::string& to = options_.backupPath;
    const std::string part = to + ".part";
    std::string message;
    sqlite3* raw = nullptr;
    int rc = SQLITE_CANTOPEN;
    if (const std::string folder = FolderOf(to); folder.empty() || EnsureFolder(folder, &message)) {
        rc = sqlite3_open_v2(ToUri(part, nullptr).c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    }
    DbHandle dest(raw);
    // The copy is written without waiting for the disk: the game's first commits wait
    // behind it. It is flushed off this thread, before it gets its real name.
    if (rc == SQLITE_OK) Exec(dest.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", &rc);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", db_, "main");
        if (!backup) {
            rc = sqlite3_errcode(dest.get());
        } else {
            sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup);
        }
        // A closed file of its own: no log beside it when it is opened later.
        if (rc == SQLITE_OK) Exec(dest.get(), "PRAGMA journal_mode=DELETE", &rc);
    }
    if (rc != SQLITE_OK && message.empty()) message = Reason(rc, dest.get());
    dest.reset();
    auto finish = [this, to, part, ok = rc == SQLITE_OK, message]() mutable {
        if (ok) {
            const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
            ok = fd >= 0 && ::fsync(fd) == 0;
            if (!ok) message = std::strerror(errno);
            if (fd >= 0) ::close(fd);
        }
        if (ok && std::rename(part.c_str(), to.c_str()) != 0) {
            ok = false;
            message = std::strerror(errno);
        }
        if (!ok) {
            std::remove(part.c_str());
            message = "The start-up backup " + to + " could not be written: " + message + ".";
        } else {
            message = "Backed up the save to " + to;
        }
        if (options_.onBackup) options_.onBackup(ok, message);
        std::lock_guard lock(mutex_);
        backupDone_ = true;
    };
    backupFinisher_ = std::thread(std::move(finish));
}

void SqlitePrefStore::WriterLoop() {
    using Clock = std::chrono::steady_clock;
    if (!options_.backupPath.empty()) {
        RunBackup();
    } else {
        std::lock_guard lock(mutex_);
        backupDone_ = true;
    }
    Clock::time_point lastCommit = Clock::now() - options_.commitInterval;
    Clock::time_point retryAt{};
    std::chrono::milliseconds retryWait = options_.retryInterval;
    bool closing = false;

    while (!closing) {
        {
            std::unique_lock lock(mutex_);
            if (work_.empty() && !workClear_) {
                // Said again before every look: the frame may have taken its batch back
                // (to add to it) after waking this thread, and must then wake it again.
                for (;;) {
                    writerIdle_.store(true);
                    if (closing_ || mailbox_.load() != nullptr) break;
                    wake_.wait(lock);
                }
                writerIdle_.store(false);
            } else {
                // A failed commit waits out its back-off; new changes join it meanwhile,
                // so a full disk is not retried at the frame rate.
                wake_.wait_until(lock, retryAt, [&] { return closing_; });
            }
            // Let more frames gather until the interval since the last commit has passed.
            wake_.wait_until(lock, lastCommit + options_.commitInterval, [&] { return closing_; });
            closing = closing_;
        }
        // After closing_ was seen: the last hand-off before Close is in the mailbox by now.
        TakeBatch();
        if (work_.empty() && !workClear_) continue;

        lastCommit = Clock::now();
        std::string failure;
        if (CommitWork(&failure)) {
            retryWait = options_.retryInterval;
            MaybeCheckpoint(false);
        } else if (!closing) {
            SetError(failure + " Your progress is kept and saving will be retried.");
            retryAt = Clock::now() + retryWait;
            retryWait = std::min(retryWait * 2, options_.retryInterval * 8);
        } else {
            // Quitting: a few more tries before giving up on what is left.
            for (int attempt = 1; attempt < kCloseAttempts && (!work_.empty() || workClear_); ++attempt) {
                std::this_thread::sleep_for(kCloseRetryDelay);
                if (CommitWork(&failure)) break;
            }
            if (!work_.empty() || workClear_) SetError(failure + " The latest progress could not be saved.");
        }
    }

    MaybeCheckpoint(true);
    if (backupFinisher_.joinable()) backupFinisher_.join();
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    // Closing the last connection checkpoints what is left and removes the log.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        writerDone_ = true;
    }
    committed_.notify_all();
}

void SqlitePrefStore::TakeBatch() {
    Batch* batch = mailbox_.exchange(nullptr);
    if (!batch) return;
    workGeneration_ = batch->generation;
    if (batch->clear) {
        work_.clear();
        workClear_ = true;
    }
    for (std::size_t i = 0; i < batch->count; ++i) {
        const Batch::Entry& entry = batch->entries[i];
        work_.insert_or_assign(entry.key, entry.value);  // last value wins
    }
    // The frame refills this batch only once this thread has collected the next one.
}

bool SqlitePrefStore::CommitWork(std::string* failure) {
    auto fail = [&](int rc) {
        *failure = "Could not save the game to " + path_ + ": " + Reason(rc, db_) + ".";
        sqlite3_reset(insert_);
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false;
    };
    int rc = SQLITE_OK;
    struct stat wal{};
    if (lastCommitFailed_ && stat((path_ + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) {
        // The failed attempt may have left the log longer than its last commit, and the
        // disk is tight: fold the log into the file and empty it before trying again, so
        // retries never grow the files.
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
            walFrames_ = 0;
            commitsSinceCheckpoint_ = 0;
        }
    }
    lastCommitFailed_ = true;
    if (!Exec(db_, "BEGIN IMMEDIATE", &rc)) return fail(rc);
    if (workClear_ && !Exec(db_, "DELETE FROM prefs", &rc)) return fail(rc);
    for (const auto& [key, value] : work_) {
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        sqlite3_bind_text64(insert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(insert_, 2, static_cast<int>(value.Type()));
        if (const auto* i = std::get_if<std::int32_t>(&value.data)) {
            sqlite3_bind_int(insert_, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value.data)) {
            // The bits are what is read back: SQLite keeps -0 as 0 and a NaN as NULL.
            // The REAL copy is for people looking at the file.
            sqlite3_bind_int(insert_, 3, std::bit_cast<std::int32_t>(*f));
            sqlite3_bind_double(insert_, 4, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(value.data);
            sqlite3_bind_text64(insert_, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        rc = sqlite3_step(insert_);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    sqlite3_reset(insert_);
    if (!Exec(db_, "COMMIT", &rc)) return fail(rc);

    work_.clear();
    workClear_ = false;
    lastCommitFailed_ = false;
    ++commitsSinceCheckpoint_;
    {
        std::lock_guard lock(errorMutex_);
        lastError_.clear();
    }
    {
        std::lock_guard lock(mutex_);
        committedGeneration_ = workGeneration_;
        ++commitCount_;
    }
    committed_.notify_all();
    return true;
}

void SqlitePrefStore::MaybeCheckpoint(bool force) {
    if (!force && commitsSinceCheckpoint_ < kCheckpointEveryCommits && walFrames_ < kCheckpointWalFrames) return;
    int logFrames = 0;
    int copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, force ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                                       &logFrames, &copied);
    if (rc == SQLITE_OK) {
        commitsSinceCheckpoint_ = 0;
        walFrames_ = 0;
    } else if (!force) {
        // The data is safe in the log; the next commit tries again.
        SetError("Could not save the game to " + path_ + ": " + Reason(rc, db_) +
                 ". Your progress is kept and saving will be retried.");
    }
}

}  // namespace zt
