#include "app/lib/SaveCommands.hpp"

#include <cstdio>

#include "platform/device/WallClock.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/SaveBackups.hpp"
#include "platform/prefs/SaveTransfer.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"

namespace zt {

namespace {
std::string Folder(const std::string& dataDir) { return dataDir.empty() ? DefaultDataFolder() : dataDir; }
}  // namespace

std::string LocalStamp() { return SaveBackups::StampFromDateTime(FormatLocalDateTime(SystemClock().LocalTicks())); }

int ListBackups(const std::string& dataDir) {
    const SaveBackups backups(Folder(dataDir));
    const auto all = backups.List();
    if (all.empty()) {
        std::printf("no backups in %s\n", backups.Folder().c_str());
        return 0;
    }
    int n = 0;
    for (const SaveBackup& b : all) {
        const std::string why = SqlitePrefStore::CheckClosed(b.path);
        std::printf("%d  %s  %s%s\n", ++n, b.stamp.c_str(), b.path.c_str(), why.empty() ? "" : "  (not usable)");
    }
    return 0;
}

int RestoreBackup(const std::string& dataDir, int number) {
    const SaveBackups backups(Folder(dataDir));
    bool ok = false;
    const std::string message = backups.Restore(number, LocalStamp(), &ok);
    std::fprintf(ok ? stdout : stderr, "%s%s\n", ok ? "" : "zoomtail: ", message.c_str());
    return ok ? 0 : 1;
}

int ExportSave(const std::string& dataDir, const std::string& file) {
    const SaveBackups backups(Folder(dataDir));
    std::string error;
    auto store = SqlitePrefStore::Open(backups.SavePath(), &error);
    if (!store) {
        std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
        return 1;
    }
    const auto values = store->Values();
    store->Close();
    if (!SaveTransfer::WriteFile(file, SaveTransfer::ToJson(values), &error)) {
        std::fprintf(stderr, "zoomtail: the save could not be exported: %s\n", error.c_str());
        return 1;
    }
    std::printf("exported %zu values to %s\n", values.size(), file.c_str());
    return 0;
}

int ImportSave(const std::string& dataDir, const std::string& file) {
    std::string text, error;
    std::map<std::string, PrefValue> values;
    if (!SaveTransfer::ReadFile(file, &text, &error) || !SaveTransfer::FromJson(text, &values, &error)) {
        std::fprintf(stderr, "zoomtail: %s was not imported, nothing changed: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    const SaveBackups backups(Folder(dataDir));
    if (!EnsureFolder(backups.Folder(), &error)) {
        std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
        return 1;
    }
    // The save being replaced is kept: a backup first, the same as at a start.
    SqlitePrefStore::Options options;
    options.backupPath = backups.NextPath(LocalStamp(), &error);
    bool backedUp = false;
    std::string backupMessage;
    options.onBackup = [&](bool ok, const std::string& message) {
        backedUp = ok;
        backupMessage = message;
    };
    if (options.backupPath.empty()) {
        std::fprintf(stderr, "zoomtail: no backup of the current save can be made: %s\n", error.c_str());
        return 1;
    }
    auto store = SqlitePrefStore::Open(backups.SavePath(), &error, options);
    if (!store) {
        std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
        return 1;
    }
    while (!store->BackupDone()) store->WaitUntilCommitted(1, std::chrono::milliseconds(5));
    if (!backedUp) {
        store->Close();
        std::fprintf(stderr, "zoomtail: nothing was imported: %s\n", backupMessage.c_str());
        return 1;
    }
    store->ReplaceAll(values);
    store->Close();
    if (!store->LastError().empty()) {
        std::fprintf(stderr, "zoomtail: the import could not be saved: %s\n", store->LastError().c_str());
        return 1;
    }
    std::printf("imported %zu values from %s; the replaced save is %s\n", values.size(), file.c_str(),
                options.backupPath.c_str());
    return 0;
}

}  // namespace zt
