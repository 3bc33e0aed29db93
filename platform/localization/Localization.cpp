/*
 * Looks up translated texts by term for one current language and remembers that language on disk.
 * Construction loads the term table first and the saved language second, because a saved choice
 * counts only if its column was found. A language change is stored and saved before the listeners
 * run, so they already read the new texts. Problems with the table or the saved file go to the log
 * function, and the object carries on with what it has.
 */
#include "platform/localization/Localization.hpp"

#include "platform/tables/TableReader.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace zt {
namespace {

// Users may give either the name or the code. The code is also the column header in the term table
// and the text written to the state file.
struct Language {
    const char* name;
    const char* code;
};
// Index 0 is the fallback language.
constexpr Language kLanguages[] = {{"English", "en"}, {"Vietnamese", "vi"}};
// Sizes hasColumn_ and the text list of each term, so a language number indexes both.
constexpr int kLanguageCount = static_cast<int>(std::size(kLanguages));
// Language and column numbers are checked non-negative before they index.
constexpr size_t Index(int i) { return static_cast<size_t>(i); }


// Changes only ASCII letters, whatever the locale, so the bytes of UTF-8 characters pass through
// unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// \n is a line break, \\ a backslash; any other backslash stays as written.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Pairs are taken from left to right, so an escaped backslash followed by n gives a
        // backslash and an n, not a line break. A lone backslash at the end is kept.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

Localization::Localization(std::string termsCsvPath, std::string stateFilePath, LogFn log)
    : termsPath_(std::move(termsCsvPath)),
      statePath_(std::move(stateFilePath)),
      log_(std::move(log)),
      hasColumn_(kLanguageCount, false) {
    // Must be set before loading, which may already log.
    if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // The first language counts as available even when the table cannot be read or lacks its
    // column, so it can still be selected.
    hasColumn_[0] = true;
    LoadTerms();
    LoadState();
}

Localization::~Localization() = default;

// An unreadable table, or one without a term column, leaves no terms at all; a bad row costs only
// that row.
void Localization::LoadTerms() {
    std::string text;
    std::string error;
    if (!TableReader::ReadFile(termsPath_, text, &error)) {
        log_("localization: cannot open term table " + termsPath_);
        return;
    }
    const TableReader table(termsPath_, text);
    if (!table.RequireColumns({"term"}, &error)) {
        log_("localization: " + error + ", table ignored");
        return;
    }
    // A language becomes available by its column header alone, even if some of its texts are
    // empty.
    for (int l = 0; l < kLanguageCount; ++l)
        if (table.Column(kLanguages[l].code)) hasColumn_[static_cast<size_t>(l)] = true;
    for (const TableRow& row : table.Rows()) {
        if (!row.Error().empty()) {
            log_("localization: " + row.Error() + ", row skipped");
            continue;
        }
        const std::string term(TrimView(Unescape(row.Text("term"))));
        if (term.empty()) {
            log_("localization: " + row.ErrorAt("term", "empty term name") + ", row skipped");
            continue;
        }
        std::vector<std::string> texts(kLanguageCount);
        for (int l = 0; l < kLanguageCount; ++l) texts[static_cast<size_t>(l)] = Unescape(row.Text(kLanguages[l].code));
        // emplace leaves an existing entry untouched, which is what keeps the first of two rows
        // with the same term.
        if (!terms_.emplace(term, std::move(texts)).second)
            log_("localization: " + row.ErrorAt("term", "duplicate term \"" + term + "\"") + ", first row kept");
    }
}

// Drops a region suffix and ignores case, so "en-US" gives 0 and "vi_VN" gives 1. Returns -1 for
// an empty or unknown name, so callers must check before indexing. A match does not mean the table
// has that column.
int Localization::FindLanguage(const std::string& nameOrCode) const {
    std::string_view s = TrimView(nameOrCode);
    const size_t cut = s.find_first_of("-_");
    if (cut != std::string_view::npos) s = s.substr(0, cut);
    if (s.empty()) return -1;
    const std::string key = Lower(s);
    for (int l = 0; l < kLanguageCount; ++l)
        if (key == kLanguages[l].code || key == Lower(kLanguages[l].name)) return l;
    return -1;
}

bool Localization::HasLanguage(const std::string& nameOrCode) const {
    const int l = FindLanguage(nameOrCode);
    return l >= 0 && hasColumn_[Index(l)];
}

void Localization::LoadState() {
    std::ifstream in(statePath_, std::ios::binary);
    if (!in) return;  // first launch
    // Reads at most 63 bytes, plenty for a code and its line break. An empty file gives an empty
    // name, which is logged as not available.
    char buf[64] = {};
    in.read(buf, sizeof buf - 1);
    const std::string saved(TrimView(std::string_view(buf, static_cast<size_t>(in.gcount()))));
    const int l = FindLanguage(saved);
    if (l < 0 || !hasColumn_[Index(l)]) {
        log_("localization: saved language \"" + saved + "\" is not available, using English");
        return;
    }
    // Set directly rather than through SetLanguage, so loading neither rewrites the file nor calls
    // listeners.
    current_ = l;
}

// Writes a temporary file beside the target and then renames it over the target, so an interrupted
// write leaves the previous choice readable.
void Localization::SaveState() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(statePath_);
    // The error is not checked here: without the directory the fopen below fails, and that is
    // logged at the end.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = statePath_ + ".tmp";
    bool ok = false;
    if (std::FILE* f = std::fopen(tmp.c_str(), "wb")) {
        ok = std::fputs((std::string(CurrentCode()) + "\n").c_str(), f) >= 0 && std::fflush(f) == 0;
#if defined(__unix__) || defined(__APPLE__)
        // Comes after fflush, because fsync covers only data that has already left the stdio
        // buffer.
        ok = ok && ::fsync(::fileno(f)) == 0;
#endif
        // fclose stands first so that it runs even when an earlier step failed; a failed close
        // also counts as a failed save.
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) {
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        log_("localization: could not save the language to " + statePath_);
    }
}

// Returns false and changes nothing for an unknown or unavailable language. Choosing the current
// one again still saves but calls no listener. A failed save is only logged, and the result is
// still true.
bool Localization::SetLanguage(const std::string& nameOrCode) {
    const int l = FindLanguage(nameOrCode);
    if (l < 0 || !hasColumn_[Index(l)]) return false;
    const bool changed = l != current_;
    current_ = l;
    SaveState();
    if (changed) LocalizeAll();
    return true;
}

const std::string& Localization::CurrentLanguage() const {
    // Static strings, so the returned reference stays valid after a later language change.
    static const std::string names[] = {kLanguages[0].name, kLanguages[1].name};
    // Stops the build when a language is added to kLanguages but not to this list, which current_
    // indexes.
    static_assert(std::size(names) == std::size(kLanguages), "one name per language");
    return names[current_];
}

const std::string& Localization::CurrentCode() const {
    static const std::string codes[] = {kLanguages[0].code, kLanguages[1].code};
    static_assert(std::size(codes) == std::size(kLanguages), "one code per language");
    return codes[current_];
}

// An empty text counts as missing, and the result is then an empty string; other languages are not
// tried.
std::string Localization::GetTerm(const std::string& term) const {
    const auto it = terms_.find(term);
    if (it != terms_.end() && !it->second[Index(current_)].empty()) return it->second[Index(current_)];
    // insert succeeds only the first time, so each missing term is logged once per language,
    // however often it is asked for.
    if (reported_.insert(CurrentCode() + '\n' + term).second)
        log_("localization: missing term \"" + term + "\" for " + CurrentCode());
    return {};
}

// Ids only rise and entries go at the end, so listeners_ stays sorted by id, as the binary search
// in RemoveListener needs. Returns 0 when no id is left.
int Localization::AddListener(std::function<void()> onLocalize) {
    if (nextListenerId_ == std::numeric_limits<int>::max()) {
        log_("localization: listener ids exhausted, listener not added");
        return 0;
    }
    const int id = nextListenerId_++;
    auto listener = std::make_shared<Listener>();
    listener->fn = std::move(onLocalize);
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveListener(int id) {
    const auto it = std::lower_bound(listeners_.begin(), listeners_.end(), id,
                                     [](const auto& entry, int key) { return entry.first < key; });
    if (it == listeners_.end() || it->first != id) return;
    // A running LocalizeAll may still hold this listener in its snapshot; the flag keeps it from
    // being called later in that pass.
    it->second->active = false;
    listeners_.erase(it);
}

void Localization::LocalizeAll() {
    // A snapshot keeps each listener alive while it runs, even if it removes itself,
    // and lets listeners register or unregister others meanwhile.
    const auto snapshot = listeners_;
    // Listeners added during the pass are not in the snapshot and wait for the next change.
    for (const auto& [id, listener] : snapshot)
        if (listener->active && listener->fn) listener->fn();
}

}  // namespace zt
