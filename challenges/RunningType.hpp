#pragma once
// The four kinds of challenge race. The numbers index the kinds everywhere in the challenges
// (pages, tabs, saved keys); the names are also text in analytics events and sale keys.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zt {

enum class RunningType : int32_t { TimerRun = 0, RivalRun = 1, LongRun = 2, Hurdle = 3 };

inline constexpr std::string_view RunningTypeName(RunningType t) {
    switch (t) {
        case RunningType::TimerRun: return "TimerRun";
        case RunningType::RivalRun: return "RivalRun";
        case RunningType::LongRun: return "LongRun";
        case RunningType::Hurdle: return "Hurdle";
    }
    return "TimerRun";
}

inline std::optional<RunningType> RunningTypeFromName(std::string_view name) {
    for (RunningType t : {RunningType::TimerRun, RunningType::RivalRun, RunningType::LongRun, RunningType::Hurdle})
        if (RunningTypeName(t) == name) return t;
    return std::nullopt;
}

// Kinds raced against a rival.
inline constexpr bool HasRival(RunningType t) { return t != RunningType::TimerRun; }

}  // namespace zt
