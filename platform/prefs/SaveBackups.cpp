/*
 * Names, lists, thins out and restores dated copies of the save database. The stamp in a file's
 * name is the only record of its age, so List parses names instead of asking for file times.
 * Prune, NewestGood and Restore each start from a fresh List and rely on its newest-first order.
 * NextPath only chooses a name and creates no file, so the name stays free until something is
 * written there.
 */
#include "platform/prefs/SaveBackups.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"

namespace zt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "save-";
constexpr const char* kSuffix = ".db";

bool AllDigits(const std::string& s, std::size_t from, std::size_t count) {
    if (s.size() < from + count) return false;
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                       s.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// "save-YYYYMMDD-HHMMSS.db" or "save-YYYYMMDD-HHMMSS-N.db" (a second launch in the same second).
bool StampOf(const std::string& name, std::string* stamp) {
    const std::size_t prefix = std::strlen(kPrefix);
    // The shortest name has 5 + 15 + 3 = 23 characters; testing that first keeps the fixed offsets
    // below inside the string.
    if (name.rfind(kPrefix, 0) != 0 || name.size() < prefix + 15 + 3) return false;
    if (name.compare(name.size() - 3, 3, kSuffix) != 0) return false;
    if (!AllDigits(name, prefix, 8) || name[prefix + 8] != '-' || !AllDigits(name, prefix + 9, 6)) return false;
    const std::string rest = name.substr(prefix + 15, name.size() - 3 - prefix - 15);
    // For "save-20240309-180507-2.db" the rest is "-2". A lone "-" needs the length test, because
    // AllDigits accepts a count of zero.
    if (!rest.empty() && (rest[0] != '-' || !AllDigits(rest, 1, rest.size() - 1) || rest.size() < 2)) return false;
    *stamp = name.substr(prefix, 15);
    return true;
}

// Days since the civil epoch for "YYYYMMDD"; false when it is no date.
bool DayNumber(const std::string& day, long* out) {
    if (day.size() < 8 || !AllDigits(day, 0, 8)) return false;
    const int y = std::stoi(day.substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(day.substr(4, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(day.substr(6, 2)));
    // ok() rejects what digits alone allow, such as 20240231. Day numbers make differences work
    // across months: 20240301 minus 20240228 is 2, not 73.
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ymd.ok()) return false;
    *out = std::chrono::sys_days{ymd}.time_since_epoch().count();
    return true;
}

// Moves `from` to `to`, copying when they are on different file systems.
bool MoveFile(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // An existing target makes the copy fail instead of being overwritten, and the source is
    // removed only after a complete copy.
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (!ec) fs::remove(from, ec);
    if (ec && error) *error = from + ": " + ec.message();
    return !ec;
}

}  // namespace

// The two paths are built from the member, as the argument has been moved from, so dataDir_ must
// stay declared first.
SaveBackups::SaveBackups(std::string dataDir)
    : dataDir_(std::move(dataDir)), folder_(dataDir_ + "/backups"), save_(dataDir_ + "/save.db") {}

std::string SaveBackups::StampFromDateTime(const std::string& t) {
    // 0123456789012345678
    // YYYY-MM-DDTHH:MM:SS
    if (t.size() < 19) return {};
    // "2024-03-09T18:05:07" gives "20240309-180507"; text after the seconds is ignored.
    return t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2) + "-" + t.substr(11, 2) + t.substr(14, 2) + t.substr(17, 2);
}

std::vector<SaveBackup> SaveBackups::List() const {
    std::vector<SaveBackup> out;
    std::error_code ec;
    // A missing folder sets ec and gives an empty list.
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string stamp;
        if (!it->is_regular_file(ec) || !StampOf(it->path().filename().string(), &stamp)) continue;
        out.push_back({it->path().string(), stamp});
    }
    // Newest first; within one second the later suffix is the later launch.
    std::sort(out.begin(), out.end(), [](const SaveBackup& a, const SaveBackup& b) {
        // Stamps have a fixed width with the year first, so text order is time order. Within one
        // stamp "-10" must sort ahead of "-9", hence the length test before the text comparison.
        if (a.stamp != b.stamp) return a.stamp > b.stamp;
        if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
        return a.path > b.path;
    });
    return out;
}

std::string SaveBackups::NextPath(const std::string& stamp, std::string* error) const {
    if (stamp.size() != 15) {
        if (error) *error = "no time stamp for the backup's name";
        return {};
    }
    std::string path = folder_ + "/" + kPrefix + stamp + kSuffix;
    for (int n = 2; fs::exists(path); ++n) path = folder_ + "/" + kPrefix + stamp + "-" + std::to_string(n) + kSuffix;
    return path;
}

void SaveBackups::Prune(const std::string& today) const {
    const auto all = List();
    long todayNumber = 0;
    const bool haveToday = DayNumber(today, &todayNumber);
    std::set<std::string> daysKept;
    for (std::size_t i = 0; i < all.size(); ++i) {
        bool keep = i < static_cast<std::size_t>(kKeepLaunches);
        long day = 0;
        const std::string date = all[i].stamp.substr(0, 8);
        // With today 20240310 the days 20240304 to 20240310 count, differences 0 to 6; a later
        // date is negative and not kept by this rule. The insert also runs for the newest
        // launches, so their days are already taken when older copies come up.
        if (haveToday && DayNumber(date, &day) && todayNumber - day >= 0 && todayNumber - day < kKeepDays &&
            daysKept.insert(date).second) {
            keep = true;  // the newest of its day
        }
        if (!keep) {
            std::error_code ec;
            fs::remove(all[i].path, ec);
        }
    }
}

std::string SaveBackups::NewestGood() const {
    for (const SaveBackup& b : List()) {
        // An empty answer means the copy passed; the search stops there.
        if (SqlitePrefStore::CheckClosed(b.path).empty()) return b.path;
    }
    return {};
}

std::string SaveBackups::Restore(int number, const std::string& stamp, bool* ok) const {
    *ok = false;
    const auto all = List();
    std::string chosen;
    if (number == 0) {
        chosen = NewestGood();
        if (chosen.empty()) return "There is no usable backup in " + folder_ + ".";
    } else {
        if (number < 0 || static_cast<std::size_t>(number) > all.size()) {
            return "There is no backup number " + std::to_string(number) + " in " + folder_ + " (there are " +
                   std::to_string(all.size()) + ").";
        }
        // Number 1 is index 0. A numbered copy that fails its check is reported, not swapped for
        // another, and the save is still untouched.
        chosen = all[static_cast<std::size_t>(number) - 1].path;
        if (const std::string why = SqlitePrefStore::CheckClosed(chosen); !why.empty()) return why;
    }

    std::error_code ec;
    if (fs::exists(save_, ec)) {
        // Whatever the save is, it is moved aside, never deleted. A copy of the game that is
        // running holds it: then nothing is touched.
        std::string openError;
        SqlitePrefStore::Failure failure = SqlitePrefStore::Failure::None;
        SqlitePrefStore::Options quiet;
        // Opening takes the store's exclusive lock, which shows whether a running game holds the
        // save. Close ends the connection before the file is moved. Other failures, such as
        // damage, do not stop the restore.
        if (auto current = SqlitePrefStore::Open(save_, &openError, quiet, &failure)) {
            current->Close();
        } else if (failure == SqlitePrefStore::Failure::InUse) {
            return openError;
        }
        const std::string aside = save_ + ".replaced-" + stamp;
        std::string moveError;
        if (!MoveFile(save_, aside, &moveError)) return "The save could not be moved aside: " + moveError + ".";
        // SQLite finds a log by the database's name, so one left here would be taken for the
        // restored file's log.
        if (fs::exists(save_ + "-wal", ec) && !MoveFile(save_ + "-wal", aside + "-wal", &moveError)) {
            return "The save's log could not be moved aside: " + moveError + ".";
        }
        fs::copy_file(chosen, save_, ec);
        if (ec) return "The backup " + chosen + " could not be copied to " + save_ + ": " + ec.message() + ".";
        *ok = true;
        return "Restored the save from " + chosen + "; the replaced save is " + aside + ".";
    }
    fs::copy_file(chosen, save_, ec);
    if (ec) return "The backup " + chosen + " could not be copied to " + save_ + ": " + ec.message() + ".";
    *ok = true;
    return "Restored the save from " + chosen + ".";
}

}  // namespace zt
