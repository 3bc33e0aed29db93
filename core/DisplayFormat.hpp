#pragma once
// The short text shapes every screen uses for numbers, so the same value always reads
// the same way. Pure functions: no state, no locale.
#include <optional>
#include <string>

namespace zt {

// Gold and costs: plain below 100,000, then "123k", "12m 345k", "2b 500m". Every
// division truncates; a remainder smaller than one unit of the second suffix is dropped.
// Negative amounts are below every threshold and print in full with their sign.
std::string FromNumberToMore(long long number);

// Distances: "999m", "1km" (truncated), "1Mm". Negative distances are below 1,000 and
// print as plain meters with their sign ("-5m").
std::string FromMeterToMore(long long meter);

// Countdowns: "45s", "3m", "1m 15s", "2h", "1h 1m". Hours wrap within the day
// (24h reads "0h"). A countdown that has run past zero reads "0s".
std::string SecondToTime(int seconds);

// Exactly one decimal, rounded to nearest from the float's exact value ("5.0", "12.3").
// A value that rounds to zero reads "0.0", never "-0.0". NaN / infinities read
// "NaN", "Infinity", "-Infinity".
std::string OneDecimal(float v);

// OneDecimal's text for a finite v, written into [first, last) without allocating (48 chars
// always suffice); returns the end of the text. For labels that change every frame.
char* OneDecimalTo(char* first, char* last, float v);

// The tenths OneDecimalTo rounds v to, when its text depends on them alone (v finite and
// below 1e14 in size); nullopt otherwise. Two values with the same tenths read the same, so
// a label can skip formatting while they stay.
std::optional<long long> OneDecimalTenths(float v);
// OneDecimalTo's text for the tenths OneDecimalTenths gave (24 chars always suffice).
char* TenthsTo(char* first, char* last, long long tenths);

// No fixed decimals: the shortest text that reads back as the same float, at most
// 7 significant digits ("16", "2.5", "0.1"). Values from 1e-4 up to below 1e7 print
// in plain notation; others as "1E+07" / "1.5E-05".
std::string GeneralNumber(float v);

// At least three digits, zero-padded ("001", "010", "1234"; "-001" for -1).
std::string ZeroPad3(int n);

}  // namespace zt
