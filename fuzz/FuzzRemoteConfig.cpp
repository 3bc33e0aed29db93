// The remote-parameter reader on arbitrary bytes, checked against a plain parse of the same
// body: a body the plain parser refuses is refused, and an accepted one gives exactly the
// object's members, the 64-bit integers as values and every other member as ignored.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/remote_config/RemoteConfigJson.hpp"

namespace {

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "FuzzRemoteConfig: %s\n", what.c_str());
    std::abort();
}

bool IsInt64(const nlohmann::json& v) {
    if (v.is_number_unsigned())
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return v.is_number_integer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const zt::RemoteConfigJsonResult result = zt::ParseRemoteConfigJson(body);

    nlohmann::json doc;
    bool plainOk = true;
    try {
        doc = nlohmann::json::parse(body.begin(), body.end());
    } catch (const nlohmann::json::exception&) {
        plainOk = false;
    }

    if (!result.ok) {
        Check(!result.error.empty(), "a refusal without a reason");
        Check(result.values.empty() && result.ignored.empty(), "a refused body gave parameters");
        return 0;
    }
    Check(result.error.empty(), "an accepted body with an error: " + result.error);
    Check(plainOk, "a body that is not JSON was accepted");
    Check(doc.is_object(), "a body that is not an object was accepted");
    Check(result.values.size() + result.ignored.size() == doc.size(),
          "members counted " + std::to_string(result.values.size()) + " + " + std::to_string(result.ignored.size()) +
              ", the object has " + std::to_string(doc.size()));
    for (const auto& [name, value] : doc.items()) {
        const auto it = result.values.find(name);
        if (IsInt64(value)) {
            Check(it != result.values.end(), "the integer member \"" + name + "\" is missing");
            Check(it->second == value.get<int64_t>(), "the member \"" + name + "\" reads as another number");
        } else {
            Check(it == result.values.end(), "the member \"" + name + "\" is no integer but was taken");
        }
    }
    return 0;
}
