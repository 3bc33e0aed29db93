#pragma once
// The command-line save tools: list and restore backups, export and import the save.
// Each prints what it did and returns the process exit code.
#include <string>

#include "platform/prefs/SaveTransfer.hpp"

namespace zt {

int ListBackups(const std::string& dataDir);
// `number` 0 restores the newest good backup.
int RestoreBackup(const std::string& dataDir, int number);
int ExportSave(const std::string& dataDir, const std::string& file);
int ImportSave(const std::string& dataDir, const std::string& file);
// The import itself, for the command line and the settings window: the whole file is checked
// before the save (closed, not in use) is replaced; the replaced save goes to backups/ first.
// `message` says what was done or why nothing was; `why` (when given) says why as a kind,
// NotSaved when the file was good but the save could not be replaced.
bool ImportSaveFile(const std::string& dataDir, const std::string& file, std::string* message,
                    SaveTransfer::Refusal* why = nullptr);


// "YYYYMMDD-HHMMSS" of the local time now, for backup names.
std::string LocalStamp();

}  // namespace zt
