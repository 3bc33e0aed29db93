/*
 * Turns a map of typed values into JSON text and back, and moves such text to and from disk. Each
 * value carries its type by name, so reading restores the same variant alternative instead of
 * guessing from the JSON number. FromJson checks syntax, format version, overall shape and then
 * each entry, stopping at the first fault. ReadExport chains ReadFile and FromJson and reports the
 * failures of both as one Refusal. The functions share no state.
 */
#include "platform/prefs/SaveTransfer.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace zt {

namespace {

using Json = nlohmann::json;

// JSON has no NaN or infinities: those floats are written as text.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Widening to double is exact, so the printed number narrows back to the same float.
    return static_cast<double>(f);
}

bool FloatFromJson(const Json& j, float* out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // These three spellings are the ones FloatToJson writes; other text is refused.
        if (s == "nan") *out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf") *out = std::numeric_limits<float>::infinity();
        else if (s == "-inf") *out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The range is tested before narrowing, because converting a double beyond the float range is
    // undefined: 1e39 is refused here. Whole numbers such as 1 are accepted as floats.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    *out = static_cast<float>(d);
    return true;
}

// A count for a message, held at the largest int (a file of more than 2^31 lines is no export).
int CountToInt(std::size_t n) {
    // Clamping comes before the cast, which could otherwise turn a large count negative.
    return static_cast<int>(std::min<std::size_t>(n, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

}  // namespace

std::string SaveTransfer::ToJson(const std::map<std::string, PrefValue>& values) {
    Json entries = Json::object();
    // Both std::map and the library's default object keep keys sorted, so equal saves give equal
    // text.
    for (const auto& [key, value] : values) {
        Json e;
        if (const auto* i = std::get_if<std::int32_t>(&value.data)) {
            e["type"] = "int";
            e["value"] = *i;
        } else if (const auto* f = std::get_if<float>(&value.data)) {
            e["type"] = "float";
            e["value"] = FloatToJson(*f);
        } else {
            e["type"] = "string";
            e["value"] = std::get<std::string>(value.data);
        }
        entries[key] = std::move(e);
    }
    Json doc;
    doc["format"] = kFormatVersion;
    doc["values"] = std::move(entries);
    // Text that is not UTF-8 is written with replacement characters rather than not at all.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool SaveTransfer::FromJson(const std::string& text, std::map<std::string, PrefValue>* out, Refusal* why) {
    Refusal r;
    // Moves the collected details to the caller, so whatever a message needs (line, version, key,
    // type) must be set on r before the call. It returns false so that a check can return its
    // result directly.
    auto fail = [&](Fault kind, std::string message) {
        r.kind = kind;
        r.message = std::move(message);
        if (why) *why = std::move(r);
        return false;
    };
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Where the reader stopped, as an editor shows it: lines and columns from 1.
        const std::size_t at = std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0);
        // Searching from at - 1 makes a line break count as the end of its own line; at 0 the
        // subtraction would wrap around.
        const std::size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        const auto breaks = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        r.line = CountToInt(static_cast<std::size_t>(breaks) + 1);
        r.column = CountToInt(lineStart == std::string::npos ? at + 1 : at - lineStart);
        return fail(Fault::NotJson, "it is not a save export (not JSON: line " + std::to_string(r.line) + ", column " +
                                        std::to_string(r.column) + ")");
    } catch (const Json::out_of_range&) {
        // Well-formed, but a number beyond what a double holds (1e400): no game wrote it.
        return fail(Fault::NotAnExport, "it is not a save export (a number too large to read)");
    }
    if (!doc.is_object()) return fail(Fault::NotAnExport, "it is not a save export (not a JSON object)");
    const auto format = doc.find("format");
    // Unsigned numbers count as integers here too, but 1.0 does not.
    if (format == doc.end() || !format->is_number_integer())
        return fail(Fault::NotAnExport, "it has no save format version");
    // An unsigned beyond the signed range is certainly newer.
    r.version = format->is_number_unsigned() && format->get<unsigned long long>() > static_cast<unsigned long long>(
                                                                                        std::numeric_limits<long long>::max())
                    ? std::numeric_limits<long long>::max()
                    : format->get<long long>();
    // The version is judged before the values, so a newer file with another layout still gets the
    // advice to update.
    if (r.version > kFormatVersion) {
        return fail(Fault::NewerFormat, "it was written in save format " + std::to_string(r.version) +
                                            ", newer than this game's format " + std::to_string(kFormatVersion) +
                                            "; update the game to import it");
    }
    if (r.version < 1) {
        return fail(Fault::UnknownFormat,
                    "its save format version " + std::to_string(r.version) + " is not one the game wrote");
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return fail(Fault::NotAnExport, "it has no \"values\" object");

    // Entries gather here and reach *out only after the last one has passed.
    std::map<std::string, PrefValue> read;
    for (const auto& [key, e] : values->items()) {
        r.key = key;
        const std::string where = "the value of \"" + key + "\"";
        // The tests run left to right, so operator[] is reached only once contains has shown that
        // the key is there.
        if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string()) {
            return fail(Fault::BadValue, where + " needs a \"type\" and a \"value\"");
        }
        const std::string type = e["type"].get<std::string>();
        const Json& v = e["value"];
        PrefValue value;
        if (type == "int") {
            if (!v.is_number_integer()) return fail(Fault::BadValue, where + " is not an integer");
            // Positive numbers come as unsigned; beyond the signed range they are out anyway.
            const bool huge = v.is_number_unsigned() &&
                              v.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                std::numeric_limits<std::int32_t>::max());
            // Without the huge test 18446744073709551615 would convert to -1 and pass the range
            // check. The 0 is only a placeholder, as huge refuses the value next.
            const long long n = huge ? 0 : v.get<long long>();
            if (huge || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
                return fail(Fault::BadValue, where + " is outside the 32-bit range");
            }
            value.data = static_cast<std::int32_t>(n);
        } else if (type == "float") {
            float f = 0;
            if (!FloatFromJson(v, &f)) return fail(Fault::BadValue, where + " is not a single-precision number");
            value.data = f;
        } else if (type == "string") {
            if (!v.is_string()) return fail(Fault::BadValue, where + " is not a text");
            value.data = v.get<std::string>();
        } else {
            r.type = type;
            return fail(Fault::UnknownType, where + " has the unknown type \"" + type + "\"");
        }
        // A key repeated in the text is already a single entry after parsing, so no insertion is
        // lost here.
        read.emplace(key, std::move(value));
    }
    *out = std::move(read);
    // Clears what an earlier refusal may have left in the caller's object.
    if (why) *why = Refusal{};
    return true;
}

bool SaveTransfer::FromJson(const std::string& text, std::map<std::string, PrefValue>* out, std::string* error) {
    Refusal why;
    // The type of &why selects the overload that does the work; only its message is passed on.
    if (FromJson(text, out, &why)) return true;
    if (error) *error = why.message;
    return false;
}

bool SaveTransfer::ReadExport(const std::string& path, std::map<std::string, PrefValue>* out, Refusal* why) {
    std::string text, error;
    if (!ReadFile(path, &text, &error)) {
        if (why) {
            *why = Refusal{};
            why->kind = Fault::Unreadable;
            why->message = error;
            why->file = path;
        }
        return false;
    }
    if (FromJson(text, out, why)) return true;
    // FromJson knows no path and overwrites *why when it fails, so the file name is added
    // afterwards.
    if (why) why->file = path;
    return false;
}

bool SaveTransfer::WriteFile(const std::string& path, const std::string& text, std::string* error) {
    // The temporary file sits beside the target, which keeps the rename within one folder.
    const std::string part = path + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f << text;
        // Flushing brings out write errors while they can still be seen, so the one test below
        // covers opening, writing and flushing. The block then closes the file before the rename.
        f.flush();
        if (!f) {
            if (error) *error = "cannot write " + part + ": " + std::strerror(errno);
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        // The message is built before the removal, which may change errno.
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool SaveTransfer::ReadFile(const std::string& path, std::string* text, std::string* error) {
    // Binary mode keeps the bytes as stored, so the positions FromJson reports match the file.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    // An empty file gives empty text and counts as read; FromJson then refuses it as not JSON.
    ss << f.rdbuf();
    *text = ss.str();
    return true;
}

}  // namespace zt
