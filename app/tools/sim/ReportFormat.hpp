#pragma once
// How the report writes its figures, the same in summary.txt and index.html, independent of
// the locale: game times as h:mm, gold as a plain decimal, unreached marks as "7/64 never".
#include <cstddef>
#include <string>

namespace zt::sim {

// Whole minutes, rounded to the nearest: 5430 s → "1:31", 72 h → "72:00".
std::string HoursMinutes(double seconds);
// `value` with `decimals` digits after the point ("1234.5").
std::string Fixed(double value, int decimals);
// The shortest decimal that reads back as `value` ("72", "0.5").
std::string Plain(double value);
// "7/64 never".
std::string NeverCell(size_t reached, size_t players);

}  // namespace zt::sim
