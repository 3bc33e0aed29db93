#include "platform/prefs/SaveTransfer.hpp"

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
    return static_cast<double>(f);
}

bool FloatFromJson(const Json& j, float* out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") *out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf") *out = std::numeric_limits<float>::infinity();
        else if (s == "-inf") *out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    *out = static_cast<float>(d);
    return true;
}

}  // namespace

std::string SaveTransfer::ToJson(const std::map<std::string, PrefValue>& values) {
    Json entries = Json::object();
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

bool SaveTransfer::FromJson(const std::string& text, std::map<std::string, PrefValue>* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("it is not a save export (not a JSON object)");
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) return fail("it has no save format version");
    const auto version = format->get<long long>();
    if (version > kFormatVersion) {
        return fail("it was written in save format " + std::to_string(version) + ", newer than this game's format " +
                    std::to_string(kFormatVersion) + "; update the game to import it");
    }
    if (version < 1) return fail("its save format version " + std::to_string(version) + " is not one the game wrote");
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return fail("it has no \"values\" object");

    std::map<std::string, PrefValue> read;
    for (const auto& [key, e] : values->items()) {
        const std::string where = "the value of \"" + key + "\"";
        if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string()) {
            return fail(where + " needs a \"type\" and a \"value\"");
        }
        const std::string type = e["type"].get<std::string>();
        const Json& v = e["value"];
        PrefValue value;
        if (type == "int") {
            if (!v.is_number_integer()) return fail(where + " is not an integer");
            // Positive numbers come as unsigned; beyond the signed range they are out anyway.
            const bool huge = v.is_number_unsigned() &&
                              v.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                std::numeric_limits<std::int32_t>::max());
            const long long n = huge ? 0 : v.get<long long>();
            if (huge || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
                return fail(where + " is outside the 32-bit range");
            }
            value.data = static_cast<std::int32_t>(n);
        } else if (type == "float") {
            float f = 0;
            if (!FloatFromJson(v, &f)) return fail(where + " is not a single-precision number");
            value.data = f;
        } else if (type == "string") {
            if (!v.is_string()) return fail(where + " is not a text");
            value.data = v.get<std::string>();
        } else {
            return fail(where + " has the unknown type \"" + type + "\"");
        }
        read.emplace(key, std::move(value));
    }
    *out = std::move(read);
    return true;
}

bool SaveTransfer::WriteFile(const std::string& path, const std::string& text, std::string* error) {
    const std::string part = path + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f << text;
        f.flush();
        if (!f) {
            if (error) *error = "cannot write " + part + ": " + std::strerror(errno);
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool SaveTransfer::ReadFile(const std::string& path, std::string* text, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    *text = ss.str();
    return true;
}

}  // namespace zt
