#pragma once
// Term translation for every word the player reads. The game owns one and provides it to its
// engine, where components reach it; tests build their own. Main thread only.
//
// Terms come from one authored table (platform/tables/TableReader.hpp): a "term" column
// plus one column per language code ("en", "vi"). A line break inside a text is written
// as \n and a backslash as \\. Bad rows are logged and skipped.
//
// The current language persists in a small state file of its own (the language code),
// written on every successful SetLanguage through a temporary file and a rename.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zt {

class Localization {
public:
    using LogFn = std::function<void(const std::string&)>;

    // Loads the table and the saved language (missing or unreadable state -> English).
    // An empty log function writes to stderr.
    Localization(std::string termsCsvPath, std::string stateFilePath, LogFn log = {});
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Accepts a language name ("English", "Vietnamese") or code ("en", "vi"), case
    // insensitive, with any region suffix after '-' or '_' ignored ("vi-VN", "en_US").
    // True when that language is now current. A language is known when the table has a
    // column for it; English is always known. Unknown -> false and nothing changes.
    // The listeners run only when the language actually changed.
    bool SetLanguage(const std::string& nameOrCode);
    const std::string& CurrentLanguage() const;  // "English" / "Vietnamese"
    const std::string& CurrentCode() const;      // "en" / "vi"
    bool HasLanguage(const std::string& nameOrCode) const;

    // The term's text in the current language; "" when the term or its cell is missing,
    // reported once per term and language through the log.
    std::string GetTerm(const std::string& term) const;
    size_t TermCount() const { return terms_.size(); }

    // Localized labels register here and re-translate when called. Listeners added during
    // a refresh wait for the next one; listeners removed during a refresh are not called.
    // Ids are positive; 0 means the listener could not be added (ids exhausted).
    int AddListener(std::function<void()> onLocalize);
    void RemoveListener(int id);
    void LocalizeAll();

private:
    struct Listener {
        std::function<void()> fn;
        bool active = true;
    };

    void LoadTerms();
    void LoadState();
    void SaveState();
    int FindLanguage(const std::string& nameOrCode) const;  // index into kLanguages or -1

    std::string termsPath_;
    std::string statePath_;
    LogFn log_;
    // Per term, one text per known language (same order as kLanguages).
    std::unordered_map<std::string, std::vector<std::string>> terms_;
    std::vector<bool> hasColumn_;
    int current_ = 0;
    mutable std::unordered_set<std::string> reported_;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;  // sorted by id
    int nextListenerId_ = 1;
};

}  // namespace zt
