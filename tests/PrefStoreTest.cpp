/*
 * Checks two PrefStore implementations, one in memory and one on an SQLite file. A typed suite
 * runs the shared contract against both, and the remaining tests cover what the file store adds:
 * merged commits, recovery, refusal of foreign files, permissions and failing disks. In the file
 * tests a value is set, EndFrame hands the changes to the store's writer as a numbered generation,
 * and WaitUntilCommitted or Close waits for the save; the result is then read through a reopened
 * store, a plain SQLite connection or the raw bytes. The disk-full tests share one global switch
 * in a wrapping VFS, which TearDown turns off again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/MemoryPrefStore.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, so callers that need real content must
// check for that themselves.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the file or replaces its whole content; empty `bytes` leave a file of zero length, which
// one of the fixtures below needs.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Names directly inside `dir`, without descending. A set makes two listings comparable whatever
// order the directory is read in, and a leftover -wal or -journal shows as an extra name.
std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Runs a script on its own connection. The assertions return from this helper, not from the test
// that called it, so a caller that depends on the result has to check it.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The text is copied before sqlite3_free releases it, and the connection is closed before the
    // result is asserted, so a failing script does not leave the file open.
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Rows in the file for `key` (-1 when the file cannot be queried), read with a plain connection.
int RowsFor(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    int count = -1;
    // Opened read-only so that counting rows cannot create a missing file or change the one under
    // test.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) count = sqlite3_column_int(s, 0);
        }
        sqlite3_finalize(s);
    }
    // SQLite can hand back a connection even when opening fails, so it is closed on both paths;
    // closing a null one does nothing.
    sqlite3_close(db);
    return count;
}

// Counts the whole table, with -1 again for a file that cannot be queried. An expected 0 therefore
// also proves that the prefs table exists.
int TotalRows(const std::string& path) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            count = sqlite3_column_int(s, 0);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return count;
}

// Compares floats by representation: 0.0f and -0.0f are equal under == but give 0x00000000 and
// 0x80000000 here, while a NaN, unequal to itself under ==, matches its own bits.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// ---------------------------------------------------------------------------------------
// The contract both stores keep. For the file store, Reopen closes it and opens the
// file again, so every check after it is a check of what reached the disk.

struct MemoryKind {
    static std::unique_ptr<PrefStore> Open(const std::string&) { return std::make_unique<MemoryPrefStore>(); }
    // The values live in the object itself, so replacing it would lose them; the same store simply
    // goes on.
    static void Reopen(const std::string&, std::unique_ptr<PrefStore>&) {}
};

struct SqliteKind {
    static std::unique_ptr<PrefStore> Open(const std::string& dir) {
        std::string error;
        auto store = SqlitePrefStore::Open(dir + "/prefs.db", &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // The old store is closed and destroyed before the new one opens, because a second store on a
    // file still in use is refused.
    static void Reopen(const std::string& dir, std::unique_ptr<PrefStore>& store) {
        store->Close();
        store.reset();
        store = Open(dir);
    }
};

// Each typed test is compiled and run once per kind. The base class depends on the template
// parameter, which is why the tests must reach its members through `this->`.
template <class Kind>
class PrefStoreContract : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        store_ = Kind::Open(dir_.Path());
        ASSERT_TRUE(store_);
    }
    // For the file store this destroys the object behind store_. A PrefStore reference taken
    // earlier then dangles, so tests must take a new one from store_ afterwards.
    void Reopen() {
        store_->EndFrame();
        Kind::Reopen(dir_.Path(), store_);
        ASSERT_TRUE(store_);
    }

    // Declared before store_ and therefore destroyed after it: the store is gone before its folder
    // object is.
    test::TempFolder dir_{"zt-prefs"};
    std::unique_ptr<PrefStore> store_;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
class KindNames {
public:
    template <class T>
    static std::string GetName(int) {
        // Whatever is not MemoryKind is labelled "Sqlite", so a third kind needs its own branch to
        // be told apart in the test names.
        return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PrefStoreContract, StoreKinds, KindNames);

TYPED_TEST(PrefStoreContract, AbsentKeysReadTheCallersDefaultAndStayAbsent) {
    PrefStore& s = *this->store_;
    // First-launch values the game relies on.
    EXPECT_EQ(s.GetFloat("Acceleration", 2.5f), 2.5f);
    EXPECT_EQ(s.GetFloat("MaxSpeed", 5.f), 5.f);
    EXPECT_EQ(s.GetFloat("CritRate", 1.f), 1.f);
    EXPECT_EQ(s.GetInt("DistanceAchievement", 9), 9);
    EXPECT_EQ(s.GetFloat("RewardTimer", 60.f), 60.f);
    // Same key, other default, with no reopen between: a default kept in memory by the line above
    // would come back here as 60.
    EXPECT_EQ(s.GetFloat("RewardTimer", 15.f), 15.f);
    EXPECT_EQ(s.GetInt("Hood-SetCurrentBlossom", -1), -1);
    EXPECT_EQ(s.GetInt("Skin-SetCurrentBlossom", 0), 0);
    EXPECT_EQ(s.GetString("DistanceRun", "0"), "0");
    EXPECT_EQ(s.GetString("IABTCF_AddtlConsent", ""), "");

    // Had a read stored its default, a read with another default would return the first.
    this->Reopen();
    PrefStore& t = *this->store_;
    EXPECT_EQ(t.GetFloat("Acceleration", 7.f), 7.f);
    EXPECT_EQ(t.GetFloat("RewardTimer", 3.f), 3.f);
    EXPECT_EQ(t.GetInt("Hood-SetCurrentBlossom", 4), 4);
    EXPECT_EQ(t.GetInt("DistanceAchievement", 1), 1);
    EXPECT_EQ(t.GetString("DistanceRun", "x"), "x");
}

TYPED_TEST(PrefStoreContract, ValuesRoundTripExactly) {
    struct IntCase { const char* key; int value; };
    // The keys hold spaces and even SQL text, which must be stored as data. The -1 is also the
    // default the first-launch test passes for that key, yet as a written value it has to be kept.
    const IntCase ints[] = {
        {"PVE Rival Stage", 3}, {"Moon LightUnlocked", 1}, {"Hood-SetCurrentBlossom", -1},
        {"GoldCoin", INT_MAX},  {"Diamond", INT_MIN},      {"Level", 0},
        {"'); DROP TABLE prefs; --", 5},
    };
    struct FloatCase { const char* key; float value; };
    // Values that a detour through text or an == comparison could change: the sign of zero, the
    // smallest subnormal, infinity, and NaN, which SQLite turns into NULL when bound as a double.
    const FloatCase floats[] = {
        {"Acceleration Bonus", 2.5f},     {"MeterRunCurrent", 0.1f},
        {"X4AllTime", -0.0f},             {"GoldBuffX2AdsTime", FLT_MAX},
        {"ExpBuffX2AdsTime", FLT_TRUE_MIN}, {"AutorunAdsTime", std::numeric_limits<float>::infinity()},
        {"X3AllTime", std::numeric_limits<float>::quiet_NaN()},
    };
    struct StringCase { const char* key; std::string value; };
    // A stored empty string must differ from an absent key, which would read as "default" in the
    // check below. The explicit length 3 keeps the NUL and the "b" after it; built from a plain C
    // string, the value would end at "a".
    const StringCase strings[] = {
        {"DistanceRun", "9223372036854775807"},
        {"LastTimeReceiveWeekly", "0"},
        {"IABTCF_AddtlConsent", ""},
        {"Tiếng Việt key", "Tiếng Việt \"quoted\" 'single'"},
        {"NulInside", std::string("a\0b", 3)},
    };

    // Runs before and after reopening, and looks up store_ on each call because Reopen replaces
    // it. The defaults 77 and "default" occur among none of the stored values, so a lost key
    // cannot pass as a kept one.
    auto check = [&](const char* when) {
        PrefStore& s = *this->store_;
        for (const auto& c : ints) EXPECT_EQ(s.GetInt(c.key, 77), c.value) << c.key << " " << when;
        for (const auto& c : floats) {
            EXPECT_EQ(Bits(s.GetFloat(c.key, 77.f)), Bits(c.value)) << c.key << " " << when;
        }
        for (const auto& c : strings) EXPECT_EQ(s.GetString(c.key, "default"), c.value) << c.key << " " << when;
        // Keys are case-sensitive and taken whole.
        EXPECT_EQ(s.GetInt("level", 42), 42) << when;
        // The trailing space makes this a different key, so trimming names would wrongly return 3.
        EXPECT_EQ(s.GetInt("PVE Rival Stage ", 42), 42) << when;
    };

    for (const auto& c : ints) this->store_->SetInt(c.key, c.value);
    for (const auto& c : floats) this->store_->SetFloat(c.key, c.value);
    for (const auto& c : strings) this->store_->SetString(c.key, c.value);
    check("before reopening");
    this->Reopen();
    check("after reopening");
}

// Covers an overwrite inside one frame (10, then 20), across frames (20, then 30), and in the last
// frame, which Reopen itself ends (5.2, then 5.4).
TYPED_TEST(PrefStoreContract, LaterWritesReplaceEarlierOnes) {
    PrefStore& s = *this->store_;
    s.SetInt("GoldCoin", 10);
    s.SetInt("GoldCoin", 20);  // same frame
    EXPECT_EQ(s.GetInt("GoldCoin", 0), 20);
    s.EndFrame();
    s.SetInt("GoldCoin", 30);
    s.SetFloat("MaxSpeed", 5.2f);
    s.EndFrame();
    s.SetFloat("MaxSpeed", 5.4f);
    // A store that detected changes with == would drop the second write, and the bit check after
    // reopening would find 0x00000000 instead of 0x80000000.
    s.SetFloat("X4AllTime", 0.f);
    s.SetFloat("X4AllTime", -0.f);  // a different value, though it compares equal
    this->Reopen();
    EXPECT_EQ(this->store_->GetInt("GoldCoin", 0), 30);
    EXPECT_EQ(this->store_->GetFloat("MaxSpeed", 0.f), 5.4f);
    EXPECT_EQ(Bits(this->store_->GetFloat("X4AllTime", 1.f)), Bits(-0.f));
}

// No conversion takes place: the int 4 is not read as 4.0f or "4", and the string "120" is not
// parsed. The last read shows that mismatched reads leave the stored value alone.
TYPED_TEST(PrefStoreContract, ReadingWithAnotherTypeGivesTheDefault) {
    PrefStore& s = *this->store_;
    s.SetInt("Level", 4);
    s.SetString("DistanceRun", "120");
    this->Reopen();
    PrefStore& t = *this->store_;
    EXPECT_EQ(t.GetFloat("Level", 1.5f), 1.5f);
    EXPECT_EQ(t.GetString("Level", "none"), "none");
    EXPECT_EQ(t.GetInt("DistanceRun", -3), -3);
    EXPECT_EQ(t.GetInt("Level", 0), 4);
}

// ---------------------------------------------------------------------------------------
// A VFS that passes everything to the real one, except that writes fail with "disk full"
// while `failWrites` is set.

namespace faulty {

// Atomic because the test flips it while the store's writer may be calling Write.
std::atomic<bool> failWrites{false};
sqlite3_vfs* real = nullptr;
// SQLite keeps the pointer it is given at registration, so this must have static storage and must
// not be changed once registered.
sqlite3_vfs vfs;

// `base` has to stay first: SQLite passes around a sqlite3_file pointer, and the functions below
// cast it back to File. `inner` points just behind this struct, into the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};
sqlite3_file* In(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

int Close(sqlite3_file* f) { return In(f)->pMethods->xClose(In(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return In(f)->pMethods->xRead(In(f), p, n, o); }
// Fails before anything reaches the real file, so no partial write is left behind. Reads, locks,
// syncs and truncation still work, and SQLite words this code as a full disk, which the tests look
// for in the message.
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (failWrites.load()) return SQLITE_FULL;
    return In(f)->pMethods->xWrite(In(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return In(f)->pMethods->xTruncate(In(f), size); }
int Sync(sqlite3_file* f, int flags) { return In(f)->pMethods->xSync(In(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return In(f)->pMethods->xFileSize(In(f), size); }
int Lock(sqlite3_file* f, int l) { return In(f)->pMethods->xLock(In(f), l); }
int Unlock(sqlite3_file* f, int l) { return In(f)->pMethods->xUnlock(In(f), l); }
int CheckReserved(sqlite3_file* f, int* out) { return In(f)->pMethods->xCheckReservedLock(In(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return In(f)->pMethods->xFileControl(In(f), op, arg); }
int SectorSize(sqlite3_file* f) { return In(f)->pMethods->xSectorSize(In(f)); }
int Characteristics(sqlite3_file* f) { return In(f)->pMethods->xDeviceCharacteristics(In(f)); }
// The shared-memory calls carry the index that connections use in WAL mode, so they must be
// forwarded for the store's log to work through this VFS.
int ShmMap(sqlite3_file* f, int pg, int size, int extend, void volatile** out) {
    return In(f)->pMethods->xShmMap(In(f), pg, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return In(f)->pMethods->xShmLock(In(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { In(f)->pMethods->xShmBarrier(In(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return In(f)->pMethods->xShmUnmap(In(f), del); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return In(f)->pMethods->xFetch(In(f), o, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return In(f)->pMethods->xUnfetch(In(f), o, p); }

// The leading 3 is the interface version. It tells SQLite that the shared-memory entries and
// Fetch/Unfetch are present, so it must match the table. The entries are positional and have to
// follow the order of sqlite3_io_methods.
const sqlite3_io_methods methods = {3,       Close,    Read,     Write,      Truncate,      Sync,
                                    FileSize, Lock,    Unlock,   CheckReserved, FileControl, SectorSize,
                                    Characteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

// SQLite allocates szOsFile bytes for `f`. The File struct takes the front and the real VFS gets
// the space right after it, which fits because Register asks for the sum of both sizes.
int OpenFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Mirroring the inner
    // pointer means Close is called just when there is an inner file to close.
    file->base.pMethods = file->inner->pMethods ? &methods : nullptr;
    return rc;
}

// Registers the VFS on the first call and returns its name, or null if that failed. The static
// initializer runs once, so several tests can call this without registering again.
const char* Register() {
    static const bool done = [] {
        real = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the real VFS's other functions, such as deleting files and
        // checking access; just opening is redirected.
        vfs = *real;
        vfs.zName = "zt_faulty";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = OpenFile;
        // The copied link points into SQLite's own list of VFSes; registration sets the link anew.
        vfs.pNext = nullptr;
        // The 0 keeps the real VFS as the default, so stores opened without options.vfs and the
        // plain connections above are unaffected.
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return done ? "zt_faulty" : nullptr;
}

}  // namespace faulty

// ---------------------------------------------------------------------------------------

class SqlitePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        path_ = dir_.Path() + "/prefs.db";
    }
    // The switch is global and outlives a test. Resetting it here also covers a test that stops
    // early at a failed ASSERT, which would otherwise leave writes failing for the next one.
    void TearDown() override { faulty::failWrites = false; }

    // A failed open is recorded together with its error but does not stop the test, so callers
    // still assert the pointer before using it.
    std::unique_ptr<SqlitePrefStore> Open(const SqlitePrefStore::Options& options = {}) {
        std::string error;
        auto store = SqlitePrefStore::Open(path_, &error, options);
        EXPECT_TRUE(store) << error;
        return store;
    }

    test::TempFolder dir_{"zt-prefs"};
    std::string path_;
};

// Neither ending a frame nor closing may commit when there were just reads. The final count is 0
// and not -1, so the table is there but empty.
TEST_F(SqlitePrefStoreTest, AbsentReadsLeaveNothingToSave) {
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Hood-SetCurrentBlossom", -1), -1);
    EXPECT_EQ(store->GetFloat("Acceleration", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("LastTimeReceiveWeekly", "0"), "0");
    store->EndFrame();
    EXPECT_EQ(store->HandedGeneration(), 0u);
    store->Close();
    EXPECT_EQ(store->CommitCount(), 0u);
    EXPECT_EQ(TotalRows(path_), 0);
}

TEST_F(SqlitePrefStoreTest, UnchangedWritesAreNotSavedAgain) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("GoldCoin", 5);
    store->SetFloat("MaxSpeed", 5.f);
    store->SetString("DistanceRun", "10");
    store->EndFrame();
    // Three changed keys in one frame make one generation, not three. The ten repeats that follow
    // must not add another.
    EXPECT_EQ(store->HandedGeneration(), 1u);
    for (int frame = 0; frame < 10; ++frame) {
        store->SetInt("GoldCoin", 5);
        store->SetFloat("MaxSpeed", 5.f);
        store->SetString("DistanceRun", "10");
        store->EndFrame();
    }
    EXPECT_EQ(store->HandedGeneration(), 1u);

    // The same values after a reopen are still unchanged.
    store->Close();
    // The new store opens before the assignment destroys the old object, so Close alone must
    // already have released the file.
    store = Open();
    ASSERT_TRUE(store);
    store->SetInt("GoldCoin", 5);
    store->EndFrame();
    // Generations count from 0 again in each opened store. The 5 was loaded from the file, so
    // writing 5 is no change, while the 6 below is.
    EXPECT_EQ(store->HandedGeneration(), 0u);
    store->SetInt("GoldCoin", 6);
    store->EndFrame();
    EXPECT_EQ(store->HandedGeneration(), 1u);
}

// Saves 4000 quick frames through a writer that merges them, with Close saving whatever is still
// waiting. PlayTimeCount changes in each frame, so no frame is empty.
TEST_F(SqlitePrefStoreTest, ManyFramesOfWritesThenCloseLoseNothing) {
    auto started = std::chrono::steady_clock::now();
    auto store = Open();
    ASSERT_TRUE(store);
    constexpr int kFrames = 4000;
    for (int i = 1; i <= kFrames; ++i) {
        store->SetInt("PlayTimeCount", i);
        // Multiples of 0.25 are exact in binary, so the final 4000 * 0.25 = 1000 can be compared
        // with plain equality.
        store->SetFloat("MeterRunCurrent", static_cast<float>(i) * 0.25f);
        if (i % 7 == 0) store->SetString("LastTimeReceiveWeekly", std::to_string(i));
        if (i % 50 == 0) store->SetInt("Item" + std::to_string(i) + "Unlocked", 1);
        store->EndFrame();
        if (i % 400 == 0) std::this_thread::sleep_for(10ms);  // let the writer catch some frames
    }
    store->Close();
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(store->LastError(), "");
    EXPECT_EQ(store->CommittedGeneration(), store->HandedGeneration());
    // Frames are merged: commits are at least the interval apart.
    EXPECT_GE(store->CommitCount(), 1u);
    // The bound goes with the default interval, since Open gets no options here. Division rounds
    // down: a run of 130 ms allows 2 + 2 = 4 commits, against 4000 frames.
    EXPECT_LE(store->CommitCount(), static_cast<std::uint64_t>(elapsed / 50ms) + 2);
    // Everything was checkpointed into the file itself.
    EXPECT_FALSE(fs::exists(path_ + "-wal"));
    // Three keys are rewritten over and over, and each 50th frame adds one of its own: 3 + 80 = 83
    // rows.
    EXPECT_EQ(TotalRows(path_), 3 + kFrames / 50);

    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("PlayTimeCount", 0), kFrames);
    EXPECT_EQ(store->GetFloat("MeterRunCurrent", 0.f), static_cast<float>(kFrames) * 0.25f);
    // Integer division finds the last frame that wrote this key: 4000 / 7 = 571, and 571 * 7 =
    // 3997.
    EXPECT_EQ(store->GetString("LastTimeReceiveWeekly", ""), std::to_string(kFrames / 7 * 7));
    for (int i = 50; i <= kFrames; i += 50) {
        EXPECT_EQ(store->GetInt("Item" + std::to_string(i) + "Unlocked", 0), 1) << i;
    }
}

// Frames hand over while the writer is busy, between its collections and across a
// replacement of the whole save; the file must end up holding exactly the last value of
// every key, whichever of these moments each write met.
TEST_F(SqlitePrefStoreTest, FramesMetAtAnyMomentOfTheWriterEndAsTheLastValues) {
    SqlitePrefStore::Options options;
    options.commitInterval = 2ms;
    auto store = Open(options);
    ASSERT_TRUE(store);
    // The fixed seed repeats the same keys, values and pauses on each run; how they meet the
    // writer still depends on thread timing.
    std::mt19937 random(7);
    // Gives 0 to n - 1, so n must be above zero.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::map<std::string, PrefValue> model;
    // Applies one random write to the store and to the model alike. Each write picks its type
    // afresh, so a key can change from int to string between frames.
    auto write = [&](const std::string& key) {
        switch (pick(3)) {
            case 0: {
                const int v = pick(1000);
                store->SetInt(key, v);
                model[key] = PrefValue{std::int32_t{v}};
                break;
            }
            case 1: {
                const float v = static_cast<float>(pick(1000)) * 0.5f;
                store->SetFloat(key, v);
                model[key] = PrefValue{v};
                break;
            }
            default: {  // long enough to live outside the string itself
                const std::string v = std::string(static_cast<std::size_t>(pick(40)), 'x') + std::to_string(pick(1000));
                store->SetString(key, v);
                model[key] = PrefValue{v};
            }
        }
    };
    // Comparing sizes first catches keys that should be gone; the loop then finds missing or wrong
    // ones. An ASSERT here leaves just the lambda, not the test.
    auto check = [&](const std::map<std::string, PrefValue>& got, const char* when) {
        ASSERT_EQ(got.size(), model.size()) << when;
        for (const auto& [key, value] : model) {
            auto it = got.find(key);
            ASSERT_NE(it, got.end()) << when << ": " << key;
            EXPECT_TRUE(SamePrefValue(it->second, value)) << when << ": " << key;
        }
    };

    for (int frame = 1; frame <= 3000; ++frame) {
        // Other names after the replacement, so that a replaced key left on disk shows.
        for (int n = pick(5); n > 0; --n) write((frame <= 1500 ? "Key" : "Later") + std::to_string(pick(40)));
        if (frame == 1500) {
            // Replaced while writes wait in the batch; a write in the same frame goes with it.
            std::map<std::string, PrefValue> replacement;
            for (int i = 0; i < 10; ++i) replacement["Imported" + std::to_string(i)] = PrefValue{std::int32_t{i}};
            store->ReplaceAll(replacement);
            // Assigned, not merged: keys written earlier, including those of this very frame, must
            // vanish. The "Imported3" write comes after the replacement and therefore has to win
            // over its value 3.
            model = replacement;
            write("Imported3");
        }
        store->EndFrame();
        // About one frame in a hundred pauses for up to 3 ms, around the 2 ms commit interval, so
        // that hand-overs fall at different points of the writer's cycle.
        if (pick(100) == 0) std::this_thread::sleep_for(std::chrono::microseconds(pick(3000)));
        // The first wait gets the replacement onto the disk before any "Later" key is written. The
        // second leaves frame 3000 as the one that Close may still have to save.
        if (frame == 1500 || frame == 2999) {
            ASSERT_TRUE(store->WaitUntilCommitted(store->HandedGeneration(), 10s)) << frame;
        }
    }
    check(store->Values(), "in memory");
    store->Close();
    EXPECT_EQ(store->LastError(), "");
    store = Open();
    ASSERT_TRUE(store);
    check(store->Values(), "on disk");
}

// With no interval and a wait after each frame, nothing is merged, so each of the 1500 frames
// becomes its own commit and adds to the log.
TEST_F(SqlitePrefStoreTest, CheckpointsKeepTheLogSmall) {
    SqlitePrefStore::Options options;
    options.commitInterval = 0ms;
    auto store = Open(options);
    ASSERT_TRUE(store);
    // Enough separate commits that an unchecked log would pass several megabytes.
    constexpr int kCommits = 1500;
    std::uintmax_t largest = 0;
    for (int i = 0; i < kCommits; ++i) {
        store->SetInt("PlayTimeCount", i);
        // Each of the 40 keys gets a new letter when its turn comes again, so this is a real
        // change: key 0 holds 'a' at i = 0 and, as 40 % 26 = 14, 'o' at i = 40.
        store->SetString("Filler" + std::to_string(i % 40), std::string(200, static_cast<char>('a' + i % 26)));
        store->EndFrame();
        ASSERT_TRUE(store->WaitUntilCommitted(store->HandedGeneration(), 10s));
        std::error_code ec;
        // The error_code overload reports a missing log instead of throwing, and such a sample is
        // skipped.
        auto size = fs::file_size(path_ + "-wal", ec);
        if (!ec) largest = std::max(largest, size);
    }
    EXPECT_EQ(store->CommitCount(), static_cast<std::uint64_t>(kCommits));
    // Without this, a log that was missing at each sample would pass the upper limit trivially.
    EXPECT_GT(largest, 0u);
    EXPECT_LT(largest, 1024u * 1024u);
    store->Close();
    EXPECT_EQ(RowsFor(path_, "PlayTimeCount"), 1);
}

// A game killed after a commit, before Close: its log is left behind, unmerged.
TEST_F(SqlitePrefStoreTest, CommittedValuesSurviveAKilledGame) {
    // Forked before this process opens a store, as an SQLite connection must not be carried across
    // fork. The child opens its own and reports through its exit code: 2 for a failed open, 3 for
    // a commit that did not arrive in time.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto store = SqlitePrefStore::Open(path_, &error);
        if (!store) _exit(2);
        store->SetInt("GoldCoin", 250);
        store->SetString("DistanceRun", "1234");
        store->EndFrame();
        _exit(store->WaitUntilCommitted(1, 10s) ? 0 : 3);  // no Close, no destructor
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // Shows that the values are still in the log. Had the child closed properly, the log would be
    // gone and the reads below would not test recovery.
    ASSERT_TRUE(fs::exists(path_ + "-wal"));

    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("GoldCoin", 0), 250);
    EXPECT_EQ(store->GetString("DistanceRun", "0"), "1234");
}

// Files that are not our store: each is refused with its path named and left as it was,
// without even a -wal, -shm or -journal file beside it.
TEST_F(SqlitePrefStoreTest, FilesThatAreNotOurStoreAreLeftUntouched) {
    struct Fixture {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // The table layout the store accepts. The two fixtures that use it each differ from a real
    // store in one respect, an extra table or the application id, so that respect alone must cause
    // the refusal.
    const std::string ourTable =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
        "sval TEXT) WITHOUT ROWID;";
    // RunSql closes its connection, so even the WAL fixture ends as a single file that is merely
    // marked as WAL. In the garbage fixture the 15 letters and the NUL make a 16-byte header, and
    // 4080 more bytes fill one page of 4096.
    const Fixture fixtures[] = {
        {"text file", [](const std::string& p) { WriteBytes(p, "GoldCoin=100\nLevel=3\n"); }},
        {"binary without a database header", [](const std::string& p) { WriteBytes(p, std::string(4096, '\x5a')); }},
        {"header followed by garbage",
         [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\xab')); }},
        {"another program's database",
         [](const std::string& p) { RunSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); "
                                              "INSERT INTO scores VALUES('ann', 3);"); }},
        {"another program's database in WAL mode",
         [](const std::string& p) { RunSql(p, "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT); "
                                              "INSERT INTO notes VALUES('x');"); }},
        {"a prefs table of another layout",
         [](const std::string& p) { RunSql(p, "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('a','b');"); }},
        {"our layout plus another table",
         [&](const std::string& p) { RunSql(p, ourTable + "CREATE TABLE extra(x);"); }},
        {"our layout under another application id",
         [&](const std::string& p) { RunSql(p, ourTable + "PRAGMA application_id=42;"); }},
        {"our store with a damaged page",
         [](const std::string& p) {
             std::string error;
             auto store = SqlitePrefStore::Open(p, &error);
             ASSERT_TRUE(store) << error;
             // 400 values of 100 characters are at least 40,000 bytes, well beyond the three pages
             // asserted below, so the damaged page lies wholly inside the file.
             for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
             store->Close();
             std::string bytes = ReadBytes(p);
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Pages count from 1, so page 2 starts at offset 4096. Its first 8 bytes are kept and
             // offsets 4104 to 8191 are overwritten: the file header stays intact and the damage
             // shows when the page itself is examined.
             for (std::size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = '\xee';  // page 2, past its header
             WriteBytes(p, bytes);
         }},
    };

    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        test::TempFolder dir("zt-prefs");
        const std::string path = dir.Path() + "/prefs.db";
        fixture.make(path);
        const std::string before = ReadBytes(path);
        const auto listing = Listing(dir.Path());
        // Stops if a fixture failed to produce its file. An empty file is taken over and not
        // refused, so the checks below would mislead.
        ASSERT_FALSE(before.empty());

        std::string error;
        auto store = SqlitePrefStore::Open(path, &error);
        EXPECT_FALSE(store);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(Listing(dir.Path()), listing);
    }
}

// A file without tables belongs to nobody yet, even if it is a valid database with a user_version
// set. Close also has to save the write without an EndFrame before it.
TEST_F(SqlitePrefStoreTest, EmptyFilesAreTakenOver) {
    const std::function<void(const std::string&)> fixtures[] = {
        [](const std::string& p) { WriteBytes(p, ""); },
        [](const std::string& p) { RunSql(p, "PRAGMA user_version=3;"); },  // valid database, no tables
    };
    for (const auto& make : fixtures) {
        test::TempFolder dir("zt-prefs");
        const std::string path = dir.Path() + "/prefs.db";
        make(path);
        std::string error;
        auto store = SqlitePrefStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        store->SetInt("PVE Rival Stage", 2);
        store->Close();
        store = SqlitePrefStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetInt("PVE Rival Stage", 0), 2);
    }
}

TEST_F(SqlitePrefStoreTest, MissingFoldersAreCreatedWhateverTheirNames) {
    // Characters that mean something in an SQLite URI must stay part of the name.
    path_ = dir_.Path() + "/my data?mode=ro#%20/zoomtail/prefs.db";
    // Two folder levels are missing. Read as a URI, the name would end at "?", open read-only, and
    // turn "%20" into a space; the exact path is checked below.
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("Level", 1);
    store->Close();
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ(RowsFor(path_, "Level"), 1);
}

TEST_F(SqlitePrefStoreTest, ASecondCopyIsRefusedWhileTheFirstIsOpen) {
    auto first = Open();
    ASSERT_TRUE(first);
    first->SetInt("GoldCoin", 100);
    first->EndFrame();

    std::string error;
    auto second = SqlitePrefStore::Open(path_, &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;

    // The first one was not disturbed.
    first->SetInt("GoldCoin", 120);
    first->Close();
    EXPECT_EQ(first->LastError(), "");
    auto third = Open();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetInt("GoldCoin", 0), 120);
}

// Root ignores permission bits, so the attempt runs in a child process as "nobody" when
// the tests run as root. Returns the error of the failed open, or "OPENED" / "SKIP: ...".
std::string OpenWithoutPrivileges(const std::string& path) {
    auto attempt = [&] {
        std::string error;
        auto store = SqlitePrefStore::Open(path, &error);
        return store ? std::string("OPENED") : error;
    };
    if (geteuid() != 0) return attempt();

    // The child's answer comes back as text through this pipe, since its exit code could not carry
    // an error message.
    int fds[2];
    if (pipe(fds) != 0) return "SKIP: no pipe";
    pid_t child = fork();
    if (child < 0) return "SKIP: no fork";
    if (child == 0) {
        close(fds[0]);
        std::string result;
        // Groups have to go before the user id: after setuid the process no longer has the right
        // to change them.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
            result = "SKIP: cannot drop privileges";
        } else {
            result = attempt();
        }
        ssize_t written = write(fds[1], result.data(), result.size());
        (void)written;
        // Leaves without running destructors or the rest of the test program, both of which belong
        // to the parent.
        _exit(0);
    }
    // The parent must drop its own write end, or the read loop would never see the end of the
    // data. It reads to that end before waiting, so the child cannot block on a full pipe.
    close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "CHILD CRASHED";
    return result;
}

TEST_F(SqlitePrefStoreTest, ReadOnlyPlacesGiveAClearErrorAndChangeNothing) {
    struct Case {
        const char* name;
        const char* file;  // relative to the case folder
        bool makeStore;
        fs::perms folderPerms;
        fs::perms filePerms;
        const char* named;  // what the message must name, relative to the case folder
    };
    const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                    fs::perms::others_read | fs::perms::others_exec;
    const auto rwxAll = fs::perms::all;
    const auto rAll = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto rwAll = rAll | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // filePerms matters just where makeStore is set. In the last case the message must name "sub",
    // the folder that cannot be created, and not the store file inside it.
    const Case cases[] = {
        {"new store in a read-only folder", "prefs.db", false, rx, rwAll, "prefs.db"},
        {"store in a read-only folder", "prefs.db", true, rx, rwAll, "prefs.db"},
        {"read-only store file", "prefs.db", true, rwxAll, rAll, "prefs.db"},
        {"missing folder under a read-only one", "sub/prefs.db", false, rx, rwAll, "sub"},
    };
    fs::permissions(dir_.Path(), rx | fs::perms::owner_write);  // let "nobody" reach the cases

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `c` refers into the array, so the difference is its index: the cases use folders "0" to
        // "3", and the permissions of one do not affect the next.
        const std::string folder = dir_.Path() + "/" + std::to_string(&c - cases);
        fs::create_directory(folder);
        const std::string path = folder + "/" + c.file;
        if (c.makeStore) {
            std::string error;
            auto store = SqlitePrefStore::Open(path, &error);
            ASSERT_TRUE(store) << error;
            store->SetInt("GoldCoin", 7);
            store->Close();
            fs::permissions(path, c.filePerms);
        }
        // Restricted after the store has been made, because creating it needs a writable folder.
        fs::permissions(folder, c.folderPerms);
        const std::string before = c.makeStore ? ReadBytes(path) : "";
        const auto listing = Listing(folder);

        std::string result = OpenWithoutPrivileges(path);
        // Tests for a leading "SKIP". It ends the whole test and not just this case, as the reason
        // would hold for the others too.
        if (result.rfind("SKIP", 0) == 0) GTEST_SKIP() << result;
        EXPECT_NE(result, "OPENED");
        EXPECT_NE(result, "CHILD CRASHED");
        EXPECT_NE(result.find(folder + "/" + c.named), std::string::npos) << result;
        // A failed open may not leave a -wal, -shm or half-made folder behind either.
        EXPECT_EQ(Listing(folder), listing);
        if (c.makeStore) {
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}

TEST_F(SqlitePrefStoreTest, WriteFailuresAreReportedKeptAndRetried) {
    SqlitePrefStore::Options options;
    options.vfs = faulty::Register();
    options.commitInterval = 5ms;
    options.retryInterval = 20ms;
    auto store = Open(options);
    ASSERT_TRUE(store);
    store->SetInt("GoldCoin", 10);
    store->EndFrame();
    // Puts the 10 on the disk before writes start to fail, so the failing generation is the
    // second.
    ASSERT_TRUE(store->WaitUntilCommitted(1, 5s));

    faulty::failWrites = true;
    store->SetInt("GoldCoin", 20);
    store->SetString("DistanceRun", "500");
    store->EndFrame();
    // The failure happens in the writer, so the test polls for it; the deadline keeps a missing
    // error from hanging the run.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (store->LastError().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    const std::string message = store->LastError();
    EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_EQ(store->GetInt("GoldCoin", 0), 20);  // the game goes on with its values
    // The frame was handed over as generation 2 but has not been saved, so the committed number
    // stays behind.
    EXPECT_EQ(store->CommittedGeneration(), 1u);
    // 60 ms leaves room for several attempts at the 20 ms retry interval.
    EXPECT_FALSE(store->WaitUntilCommitted(2, 60ms));  // retried and failed again, not given up

    // Once the disk has room again the kept values go out without any new write.
    faulty::failWrites = false;
    EXPECT_TRUE(store->WaitUntilCommitted(2, 5s));
    // A later success must clear the earlier error, so that LastError describes the present state.
    EXPECT_EQ(store->LastError(), "");
    store->Close();

    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("GoldCoin", 0), 20);
    EXPECT_EQ(store->GetString("DistanceRun", ""), "500");
}

// Close may not go on retrying while the disk stays full. It returns, reports the loss through
// LastError, and leaves the last committed state readable.
TEST_F(SqlitePrefStoreTest, CloseOnAFailingDiskReturnsAndLeavesTheFileUsable) {
    SqlitePrefStore::Options options;
    options.vfs = faulty::Register();
    auto store = Open(options);
    ASSERT_TRUE(store);
    store->SetInt("GoldCoin", 10);
    store->EndFrame();
    ASSERT_TRUE(store->WaitUntilCommitted(1, 5s));

    faulty::failWrites = true;
    store->SetInt("GoldCoin", 20);
    store->Close();
    EXPECT_NE(store->LastError().find("could not be saved"), std::string::npos) << store->LastError();
    faulty::failWrites = false;

    store = Open();
    ASSERT_TRUE(store);
    // The 20 was lost with the failed save, and the 10 from generation 1 is still intact.
    EXPECT_EQ(store->GetInt("GoldCoin", 0), 10);
    store->SetInt("GoldCoin", 30);
    store->Close();
    EXPECT_EQ(store->LastError(), "");
    EXPECT_EQ(RowsFor(path_, "GoldCoin"), 1);
}

// A closed store still answers from memory and accepts a second Close. The count of 0, not -1,
// shows a readable file that the late write did not reach.
TEST_F(SqlitePrefStoreTest, WritesAfterCloseStayInMemory) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->Close();
    store->SetInt("Level", 3);
    store->EndFrame();
    store->Close();
    EXPECT_EQ(store->GetInt("Level", 0), 3);
    EXPECT_EQ(RowsFor(path_, "Level"), 0);
}

}  // namespace
}  // namespace zt
