/*
 * Lists and restores backups, writes the save's values to a JSON file and reads such a file back.
 * The command-line functions print results to stdout and failures to stderr with exit code 1.
 * ImportSave only wraps ImportSaveFile, which prints nothing and hands back its message, so other
 * callers can use the same import. An import keeps a fixed order: check the file, open the save
 * with a backup requested, wait for that backup, then replace the values.
 */
#include "app/lib/SaveCommands.hpp"

#include <cstdio>

#include "platform/device/WallClock.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/SaveBackups.hpp"
#include "platform/prefs/SaveTransfer.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"

namespace zt {

namespace {
// An empty path stands for the default data folder.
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
        // A backup that fails the check is still listed and still takes a number.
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
    // Read into a local before the store is closed, so the file is written without holding the
    // save open.
    const auto values = store->Values();
    store->Close();
    if (!SaveTransfer::WriteFile(file, SaveTransfer::ToJson(values), &error)) {
        std::fprintf(stderr, "zoomtail: the save could not be exported: %s\n", error.c_str());
        return 1;
    }
    std::printf("exported %zu values to %s\n", values.size(), file.c_str());
    return 0;
}

bool ImportSaveFile(const std::string& dataDir, const std::string& file, std::string* message,
                    SaveTransfer::Refusal* why) {
    std::string error;
    std::map<std::string, PrefValue> values;
    SaveTransfer::Refusal refusal;
    if (!SaveTransfer::ReadExport(file, &values, &refusal)) {
        *message = file + " was not imported, nothing changed: " + refusal.message;
        // Moved only after its message was used above. Nothing may read refusal past this point.
        if (why) *why = std::move(refusal);
        return false;
    }
    // From here the file is good: what fails is the save's side.
    if (why) {
        *why = SaveTransfer::Refusal{};
        // Set ahead of the steps that can fail, so each early return below already reports
        // NotSaved. Only the success path at the end clears it.
        why->kind = SaveTransfer::Fault::NotSaved;
        why->file = file;
    }
    const SaveBackups backups(Folder(dataDir));
    if (!EnsureFolder(backups.Folder(), &error)) {
        *message = error;
        return false;
    }
    // The save being replaced is kept: a backup first, the same as at a start.
    SqlitePrefStore::Options options;
    options.backupPath = backups.NextPath(LocalStamp(), &error);
    bool backedUp = false;
    std::string backupMessage;
    // The callback writes to these locals by reference, so they must outlive the store. They are
    // declared before it and are therefore destroyed after it. backedUp stays false until a
    // success is reported.
    options.onBackup = [&](bool ok, const std::string& m) {
        backedUp = ok;
        backupMessage = m;
    };
    if (options.backupPath.empty()) {
        *message = "no backup of the current save can be made: " + error;
        return false;
    }
    auto store = SqlitePrefStore::Open(backups.SavePath(), &error, options);
    if (!store) {
        *message = error;
        return false;
    }
    while (!store->BackupDone()) store->WaitUntilCommitted(1, std::chrono::milliseconds(5));
    // The loop above holds until the store reports the backup done, since backedUp means nothing
    // earlier. A failed backup ends the import here, before ReplaceAll has touched the values.
    if (!backedUp) {
        store->Close();
        *message = "nothing was imported: " + backupMessage;
        return false;
    }
    store->ReplaceAll(values);
    store->Close();
    // Asked only once the store is closed, so an error it records while closing counts as a failed
    // import too.
    if (!store->LastError().empty()) {
        *message = "the import could not be saved: " + store->LastError();
        return false;
    }
    if (why) *why = SaveTransfer::Refusal{};
    *message = "imported " + std::to_string(values.size()) + " values from " + file + "; the replaced save is " +
               options.backupPath;
    return true;
}

int ImportSave(const std::string& dataDir, const std::string& file) {
    std::string message;
    const bool ok = ImportSaveFile(dataDir, file, &message);
    std::fprintf(ok ? stdout : stderr, "%s%s\n", ok ? "" : "zoomtail: ", message.c_str());
    return ok ? 0 : 1;
}

}  // namespace zt
