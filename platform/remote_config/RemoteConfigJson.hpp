#pragma once
// Reads a parameter set: one JSON object whose members are integers,
// e.g. {"Tutorial_Toggle": 0, "First_Character": 1}.
//
// Rules, chosen so that a typo in a hand-edited file can never crash the game
// nor silently become a different number:
// - The body must be one valid JSON object (surrounding whitespace allowed).
//   Anything else - bad syntax, trailing text, a top-level array, a duplicate
//   name, nesting deeper than 64 levels - refuses the whole set (ok == false).
// - A member whose value is valid JSON but not an integer (1.5, 1e3, "1",
//   true, null, [..], {..}) is left out and listed in `ignored`; so is an
//   integer outside the 64-bit range. The game then keeps that parameter's default.
// - A number beyond what a double can hold (1e400) refuses the set, as nlohmann-json
//   reads it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

struct RemoteConfigJsonResult {
    bool ok = false;
    std::string error;                      // why the body was refused, when !ok
    std::map<std::string, int64_t> values;  // the integer members
    std::vector<std::string> ignored;       // "name: reason" per member left out
};

RemoteConfigJsonResult ParseRemoteConfigJson(std::string_view body);

}  // namespace zt
