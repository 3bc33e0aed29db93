#pragma once
// The game's store: every value lives in memory, and a writer thread copies the
// frame's changes into an SQLite file. Reads never touch disk; a frame hands its
// changed values over without a lock, so it never waits on the disk or on the writer.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/prefs/PrefStore.hpp"
#include "platform/prefs/PrefValue.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zt {

class SqlitePrefStore : public PrefStore {
public:
    struct Options {
        // SQLite VFS to open the file with; empty for the default. Tests use one that fails on demand.
        std::string vfs;
        // Shortest time between two commits; changes arriving meanwhile are merged.
        std::chrono::milliseconds commitInterval{50};
        // How soon a failed commit is tried again; each further failure doubles the wait,
        // up to eight times this, so a full disk is not hammered.
        std::chrono::milliseconds retryInterval{1000};
        // Set: once the file has opened and passed its check, the writer thread copies it
        // here (SQLite's online backup) before its first commit, then calls onBackup.
        std::string backupPath;
        // Writer thread. ok false with a message naming the file when the copy failed.
        std::function<void(bool ok, const std::string& message)> onBackup;
    };

    enum class Failure {
        None,
        Refused,  // not our save, or unreadable: left exactly as it was
        InUse,    // another running copy holds the lock
        Damaged,  // our save, but SQLite finds it damaged: left as it was, a backup may help
        Other,    // folder or disk trouble
    };

    // Opens the store at `path`, creating it (and its folder) when missing. An existing
    // file that is not one of our stores is refused and left exactly as it was. Returns
    // null with a message naming the file in *error on failure.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error);
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error,
                                                 const Options& options, Failure* failure = nullptr);

    // Whether a closed save (a backup: no -wal beside it) is ours and passes SQLite's
    // check, read as immutable so that not a byte of it changes. Empty when it does,
    // otherwise why not.
    static std::string CheckClosed(const std::string& path);

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // A read with a type other than the key's stored type returns the default.
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;

    void EndFrame() override;
    // Commits everything, checkpoints and closes the file. Writes made after Close stay
    // in memory only.
    void Close() override;
    std::string LastError() const override;

    const std::string& Path() const { return path_; }

    // Every value in the store, sorted by key (export).
    std::map<std::string, PrefValue> Values() const;
    // Replaces the whole save: keys not in `values` are removed on disk at the next
    // hand-off, in the same transaction as the new values (import).
    void ReplaceAll(const std::map<std::string, PrefValue>& values);
    // Hands the writes made so far to the writer at once, as the end of a frame would.
    void HandOverNow() { HandOff(); }

    // Test and benchmark hooks. Each EndFrame that hands over changes gets the next
    // generation number; the writer publishes the newest generation it has committed.
    std::uint64_t HandedGeneration() const { return handedGeneration_; }
    std::uint64_t CommittedGeneration() const;
    std::uint64_t CommitCount() const;
    // True once the start-up backup finished (or none was asked for).
    bool BackupDone() const;
    // False on timeout, or when the writer has stopped short of `generation`.
    bool WaitUntilCommitted(std::uint64_t generation, std::chrono::milliseconds timeout) const;

private:
    struct Slot {
        PrefValue value;
        std::uint64_t dirtyFrame = 0;   // frame number in which it was last queued
        std::uint64_t queuedFill = 0;   // fill (see fillSerial_) whose batch holds it, at queuedIndex
        std::size_t queuedIndex = 0;
    };
    using ValueMap = std::unordered_map<std::string, Slot>;

    // Changed values waiting for the disk, one entry per key (last value wins), so that a
    // writer held up by a slow disk never makes the queue grow past the number of keys.
    using WriteMap = std::unordered_map<std::string, PrefValue>;

    // A frame's changes on their way to the writer. Two of them take turns; the entries are
    // kept between uses (count says how many are live), so once they have grown to the
    // save's size a hand-off neither allocates nor frees.
    struct Batch {
        struct Entry {
            std::string key;
            PrefValue value;
        };
        std::vector<Entry> entries;
        std::size_t count = 0;
        bool clear = false;  // the save is replaced: what the disk holds goes first
        std::uint64_t generation = 0;
    };

    SqlitePrefStore(std::string path, sqlite3* db, sqlite3_stmt* insert, ValueMap values,
                    const Options& options);

    template <class T, class Same>
    void Write(const std::string& key, T&& value, Same same);
    void HandOff();

    // Writer thread.
    void WriterLoop();
    void TakeBatch();
    bool CommitWork(std::string* failure);
    void MaybeCheckpoint(bool force);
    void RunBackup();
    void SetError(std::string message);
    static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int frames);

    const std::string path_;
    const Options options_;

    // Main thread only.
    ValueMap values_;
    std::vector<ValueMap::value_type*> dirty_;
    std::uint64_t frameNumber_ = 1;
    std::uint64_t handedGeneration_ = 0;
    std::uint64_t fillSerial_ = 0;        // bumped whenever a batch is started afresh
    Batch* lastPublished_ = nullptr;
    bool closed_ = false;
    bool clearQueued_ = false;

    // The hand-off takes no lock: the frame puts its batch in the mailbox, and takes it back
    // to add to it while the writer has not collected it. The writer collects only after it
    // is done reading its previous batch, so an empty mailbox means the other batch is free.
    Batch batches_[2];
    std::atomic<Batch*> mailbox_{nullptr};
    // Set by the writer before it sleeps for want of work; whoever clears it wakes it.
    std::atomic<bool> writerIdle_{false};

    // Shared with the writer, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable committed_;
    std::uint64_t committedGeneration_ = 0;
    std::uint64_t commitCount_ = 0;
    bool closing_ = false;
    bool writerDone_ = false;
    bool backupDone_ = false;

    mutable std::mutex errorMutex_;
    std::string lastError_;

    // Writer thread only (and Open before the thread starts).
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    WriteMap work_;
    bool workClear_ = false;
    bool lastCommitFailed_ = false;
    std::uint64_t workGeneration_ = 0;
    int walFrames_ = 0;
    int commitsSinceCheckpoint_ = 0;

    std::thread backupFinisher_;  // flushes and names the start-up backup
    std::thread writer_;
};

}  // namespace zt
