/*
 * Keeps key and value strings in a map that is loaded from the file once and saved whole after
 * each put or remove. Escape and Unescape are inverses, and loading relies on Escape leaving no
 * bare '=' or newline in a key or value. With an empty path, loading and saving do nothing.
 */
#include "platform/consent/SharedPreferences.hpp"

#include <cstdio>
#include <fstream>

namespace zt {
namespace {

// Backslash, newline and '=' in keys are escaped so one entry stays one line.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '=') out += "\\e";
        else out += c;
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        // Any character other than n or e stands for itself, which covers the doubled backslash;
        // a\eb becomes a=b.
        out += n == 'n' ? '\n' : n == 'e' ? '=' : n;
    }
    return out;
}

}  // namespace

SharedPreferences::SharedPreferences(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        // A line without '=' is skipped, and the next Save drops it from the file.
        if (eq == std::string::npos) continue;
        values_[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
    }
}

std::string SharedPreferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SharedPreferences::PutString(const std::string& key, const std::string& value) {
    values_[key] = value;
    return Save();
}

bool SharedPreferences::Remove(const std::string& key) {
    values_.erase(key);
    return Save();
}

bool SharedPreferences::Save() const {
    if (path_.empty()) return true;
    // Written beside and renamed over, so a crash mid-write leaves the old file.
    const std::string tmp = path_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& [k, v] : values_) out << Escape(k) << '=' << Escape(v) << '\n';
        // flush also reports an open or write that failed earlier; returning here leaves the old
        // file in place.
        if (!out.flush()) return false;
    }
    return std::rename(tmp.c_str(), path_.c_str()) == 0;
}

}  // namespace zt
