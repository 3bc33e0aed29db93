#include "platform/remote_config/RemoteConfigJson.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>
#include <set>

namespace zt {
namespace {

// Containers below the top object; one more level refuses the body.
constexpr size_t kMaxDepth = 64;

// Collects the top object's integer members as nlohmann's parser walks the body. Returning
// false from a handler stops the parse, which is how a refusal ends it early.
class ParameterSax {
public:
    using json = nlohmann::json;

    explicit ParameterSax(RemoteConfigJsonResult& result) : result_(result) {}

    const std::string& Error() const { return error_; }

    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(json::number_integer_t value) { return Integer(value); }
    bool number_unsigned(json::number_unsigned_t value) {
        if (value > static_cast<json::number_unsigned_t>(std::numeric_limits<int64_t>::max())) return OutOfRange();
        return Integer(static_cast<int64_t>(value));
    }
    // Integers too large for 64 bits arrive here too, written without '.' or an exponent.
    bool number_float(json::number_float_t, const json::string_t& text) {
        if (text.find_first_of(".eE") == json::string_t::npos) return OutOfRange();
        return Scalar();
    }
    bool string(json::string_t&) { return Scalar(); }
    bool binary(json::binary_t&) { return Scalar(); }

    bool start_object(size_t) { return Open(true); }
    bool key(json::string_t& name) {
        if (depth_ != 1) return true;
        if (!seen_.insert(name).second) return Fail("duplicate name \"" + name + "\"");
        name_ = name;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(false); }
    bool end_array() { return Close(); }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
        return Fail(e.what());
    }

private:
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool NotAnObject() { return Fail("the body must be a JSON object"); }

    bool Integer(int64_t value) {
        if (depth_ == 0) return NotAnObject();
        if (depth_ == 1) result_.values[name_] = value;
        return true;
    }
    bool OutOfRange() {
        if (depth_ == 0) return NotAnObject();
        if (depth_ == 1) result_.ignored.push_back(name_ + ": integer out of 64-bit range");
        return true;
    }
    bool Scalar() {
        if (depth_ == 0) return NotAnObject();
        if (depth_ == 1) result_.ignored.push_back(name_ + ": not an integer");
        return true;
    }
    bool Open(bool isObject) {
        if (depth_ == 0 && !isObject) return NotAnObject();
        if (depth_ > kMaxDepth) return Fail("nesting too deep");
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        if (depth_ == 1) result_.ignored.push_back(name_ + ": not an integer");
        return true;
    }

    RemoteConfigJsonResult& result_;
    std::set<std::string> seen_;
    std::string name_;
    std::string error_;
    size_t depth_ = 0;  // open containers, the top object included
};

}  // namespace

RemoteConfigJsonResult ParseRemoteConfigJson(std::string_view body) {
    RemoteConfigJsonResult result;
    auto refuse = [&result](std::string why) {
        result = {};
        result.error = std::move(why);
        return result;
    };
    // nlohmann's reader skips a leading byte order mark and stops at a NUL byte; a
    // parameter set has neither.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") return refuse("byte order mark before the object");
    if (body.find('\0') != std::string_view::npos) return refuse("NUL byte in the body");

    ParameterSax sax(result);
    const bool ok = nlohmann::json::sax_parse(body.begin(), body.end(), &sax, nlohmann::json::input_format_t::json,
                                              /*strict=*/true);
    if (!ok) return refuse(sax.Error().empty() ? "malformed JSON" : sax.Error());
    result.ok = true;
    return result;
}

}  // namespace zt
