#pragma once
// The command-line save tools: list and restore backups, export and import the save.
// Each prints what it did and returns the process exit code.
#include <string>

namespace zt {

int ListBackups(const std::string& dataDir);
// `number` 0 restores the newest good backup.
int RestoreBackup(const std::string& dataDir, int number);
int ExportSave(const std::string& dataDir, const std::string& file);
int ImportSave(const std::string& dataDir, const std::string& file);


// "YYYYMMDD-HHMMSS" of the local time now, for backup names.
std::string LocalStamp();

}  // namespace zt
