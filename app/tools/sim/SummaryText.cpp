/*
 * Turns the figures of a SimSummary into one text table. SummaryText first finds a label column
 * wide enough for the rows of all groups, then writes the wrapped explanation and, group by group,
 * a heading, the details, the time rows and, if there are any, the gold rows. Both kinds of row
 * share one layout and differ just in the cell function passed in, which formats the percentile
 * picked by a member pointer.
 */
#include "app/tools/sim/SummaryText.hpp"

#include <algorithm>

#include "app/tools/sim/ReportFormat.hpp"

namespace zt::sim {

namespace {

// Text at or past the width comes back uncut, so an overlong cell pushes the rest of its row to
// the right. Widths count bytes, not displayed characters.
std::string PadRight(const std::string& s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string PadLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

constexpr size_t kValueWidth = 13;

// Words of `text` in lines of at most `width` characters (a longer word stands alone).
std::string Wrapped(const std::string& text, size_t width) {
    std::string out, line, word;
    // Places the finished word, breaking the line first if it would not fit. At width 10, "aaaa
    // bbbb cc" fills 9 characters with two words; cc would need 9 + 1 + 2 = 12, so it starts a new
    // line.
    auto flush = [&] {
        // Repeated spaces arrive here with no word pending, so they collapse into one.
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ')
            flush();
        else
            word += c;
    }
    // The last word has no space after it and is still pending here.
    flush();
    return out + line + "\n";
}

}  // namespace

const std::vector<std::string>& SummaryExplanation() {
    static const std::vector<std::string> lines = {
        "Times are game time as h:mm from the player's first start.",
        "p10, median and p90 are the 10th percentile, the median and the 90th percentile over the players "
        "who reached the mark (linear between the two nearest ranks); \"never\" counts the players who did "
        "not reach it, and they are not in the percentiles.",
        "gold/h at level N is the gold earned while at level N divided by the game hours spent there, per "
        "player, over the players sampled at that level.",
    };
    return lines;
}

std::string GroupDetails(const GroupSummary& g) {
    std::string s = "policy " + (g.policy.empty() ? std::string("(none)") : g.policy);
    s += "; remote " + (g.remote.empty() ? std::string("(defaults)") : g.remote);
    s += "; content " + (g.content.empty() ? std::string("(the game's own)") : g.content);
    s += "; " + std::to_string(g.players) + " players";
    if (g.declaredPlayers != static_cast<long long>(g.players))
        s += " (of " + std::to_string(g.declaredPlayers) + " planned)";
    s += "; seed " + (g.seed.empty() ? std::string("(none)") : g.seed);
    s += "; " + Plain(g.hours) + " game hours";
    return s;
}

// `which` names the percentile, such as &Spread::p90. The spread is tested first because reading
// an empty optional is undefined.
std::string TimeCell(const MarkRow& row, double Spread::*which) {
    return row.spread ? HoursMinutes((*row.spread).*which) : "-";
}

std::string GoldCell(const MarkRow& row, double Spread::*which) {
    return row.spread ? Fixed((*row.spread).*which, 1) : "-";
}

std::string SummaryText(const SimSummary& summary) {
    // 24 is the least width. The 2 added keeps a gap after the longest label: one of 30 characters
    // makes the column 32 wide in every group, so the tables line up.
    size_t width = 24;
    for (const auto& g : summary.groups) {
        for (const auto& r : g.times) width = std::max(width, r.label.size() + 2);
        for (const auto& r : g.gold) width = std::max(width, r.label.size() + 2);
    }
    std::string text = "Balance report: " + std::to_string(summary.groups.size()) + " run group" +
                       (summary.groups.size() == 1 ? "" : "s") + "\n";
    for (const auto& line : SummaryExplanation()) text += Wrapped(line, 100);
    auto header = [&](const char* title) {
        return "  " + PadRight(title, width) + PadLeft("p10", kValueWidth) + PadLeft("median", kValueWidth) +
               PadLeft("p90", kValueWidth) + "  never\n";
    };
    auto row = [&](const MarkRow& r, std::string (*cell)(const MarkRow&, double Spread::*)) {
        return "  " + PadRight(r.label, width) + PadLeft(cell(r, &Spread::p10), kValueWidth) +
               PadLeft(cell(r, &Spread::median), kValueWidth) + PadLeft(cell(r, &Spread::p90), kValueWidth) + "  " +
               NeverCell(r.reached, r.players) + "\n";
    };
    for (const auto& g : summary.groups) {
        text += "\nGroup " + g.id + ": " + g.Label() + "\n";
        text += "  " + GroupDetails(g) + "\n";
        text += header("time to (h:mm)");
        for (const auto& r : g.times) text += row(r, TimeCell);
        if (!g.gold.empty()) {
            text += header("gold per hour");
            for (const auto& r : g.gold) text += row(r, GoldCell);
        }
    }
    return text;
}

}  // namespace zt::sim
