#pragma once
// The rolling copies of the save in the data folder's backups/: one per launch, the last
// five launches kept plus the newest of each of the last seven days.
#include <string>
#include <vector>

namespace zt {

struct SaveBackup {
    std::string path;
    std::string stamp;  // "YYYYMMDD-HHMMSS", local time of the launch that made it
};

class SaveBackups {
public:
    static constexpr int kKeepLaunches = 5;
    static constexpr int kKeepDays = 7;

    explicit SaveBackups(std::string dataDir);

    const std::string& Folder() const { return folder_; }
    const std::string& SavePath() const { return save_; }

    // Newest first. Files of other names in the folder are not ours and are left alone.
    std::vector<SaveBackup> List() const;
    // Where this launch's copy goes: a name not yet used (empty on failure, with the
    // reason in *error). The folder is made when the copy is written. `stamp` is
    // "YYYYMMDD-HHMMSS".
    std::string NextPath(const std::string& stamp, std::string* error) const;
    // Removes the copies the rolling rule no longer keeps, `today` being "YYYYMMDD".
    void Prune(const std::string& today) const;
    // The newest copy that passes the check (empty when none).
    std::string NewestGood() const;

    // Puts backup number `number` (1 the newest; 0 the newest good one) in place of the
    // save. The save and its log are moved aside first, never deleted. Refuses while
    // another running copy holds the save. Returns a message for the player; *ok says
    // whether the backup is now the save.
    std::string Restore(int number, const std::string& stamp, bool* ok) const;

    // "YYYYMMDD-HHMMSS" from "YYYY-MM-DDTHH:MM:SS".
    static std::string StampFromDateTime(const std::string& dateTime);

private:
    std::string dataDir_;
    std::string folder_;
    std::string save_;
};

}  // namespace zt
