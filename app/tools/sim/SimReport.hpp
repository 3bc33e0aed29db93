#pragma once
// The balance simulator's report: reads a finished run folder and writes the summary table,
// the plots and index.html beside the CSVs.
//
// A run folder holds:
//   groups.csv              group,policy,remote,content,players,seed,hours
//                           (remote: "NAME=V;NAME2=V", empty when none; content: a folder or empty)
//   group-<G>.csv           one row per player per game minute:
//                           time_s,player,gold,diamonds,level,experience,laps,upgrades,boosts_active,
//                           stages_cleared,ads_watched,refusals,gold_earned
//                           (gold_earned: all gold the player has been paid so far, spending aside)
//   group-<G>-events.csv    time_s,player,event — one row the first time something happens:
//                           "level:N", "first_upgrade", "unlock:<feature>", "stage:<kind>:<index>"
// Rows are sorted by time, then player. Numbers are plain decimals with '.' as the point.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace zt::sim {

// Writes summary.txt, the PNG plots (where gnuplot is installed; otherwise says so and goes on)
// and index.html into `dir`, and prints the summary table to `out`. False with `error` set when
// the folder cannot be read.
bool WriteSimReport(const std::filesystem::path& dir, std::ostream& out, std::string* error);

}  // namespace zt::sim
