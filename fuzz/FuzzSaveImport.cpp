// The save import on arbitrary bytes: the file goes through the same path as
// `zoomtail --import-save FILE` and the settings window's import, into a throwaway data folder.
// A file the check accepts must land whole: the save then holds exactly its values, and the
// values exported again read back the same. A refused file must say why and change nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/lib/SaveCommands.hpp"
#include "platform/prefs/PrefValue.hpp"
#include "platform/prefs/SaveTransfer.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"

namespace {

using Values = std::map<std::string, zt::PrefValue>;

std::filesystem::path gRoot;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "FuzzSaveImport: %s\n", what.c_str());
    std::abort();
}

bool Same(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !zt::SamePrefValue(i->second, j->second)) return false;
    return true;
}

Values SavedValues(const std::filesystem::path& dataDir) {
    std::string error;
    auto store = zt::SqlitePrefStore::Open((dataDir / "save.db").string(), &error);
    Check(store != nullptr, "the save does not open after an import: " + error);
    Values values = store->Values();
    store->Close();
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zoomtail-fuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "no throwaway folder");
    gRoot = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gRoot, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = gRoot / "import.json";
    const std::filesystem::path dataDir = gRoot / "data";
    std::string error;
    Check(zt::SaveTransfer::WriteFile(file.string(), std::string(reinterpret_cast<const char*>(data), size), &error),
          error);

    Values read;
    zt::SaveTransfer::Refusal why;
    const bool accepted = zt::SaveTransfer::ReadExport(file.string(), &read, &why);
    Check(accepted == (why.kind == zt::SaveTransfer::Fault::None), "a refusal's kind does not match its answer");
    if (!accepted) {
        Check(!why.message.empty(), "a refusal without a reason");
        Check(read.empty(), "a refused file gave values");
    } else {
        // Exported again and read back: the same values.
        Values again;
        Check(zt::SaveTransfer::FromJson(zt::SaveTransfer::ToJson(read), &again, &error),
              "an export of imported values is refused: " + error);
        Check(Same(read, again), "an export of imported values reads back different");
    }

    // Only an accepted file goes further; the save is started anew for each one.
    if (!accepted) return 0;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::string message;
    const bool imported = zt::ImportSaveFile(dataDir.string(), file.string(), &message);
    Check(imported, "an accepted file was not imported: " + message);
    Check(Same(SavedValues(dataDir), read), "the save after the import does not hold the file's values");
    return 0;
}
