/*
 * Builds the report page as one string, from the summary's groups and from the plots with their
 * drawing results. Each group becomes a heading, a line of details and a table, whose rows get
 * their cell texts from functions shared through a pointer. The plots follow as figures, paired
 * with their outcomes by position. Nothing is written to disk here; the page refers to summary.txt
 * and the images by relative name, so they must lie in the same folder.
 */
#include "app/tools/sim/HtmlReport.hpp"

#include "app/tools/sim/ReportFormat.hpp"
#include "app/tools/sim/SummaryText.hpp"

namespace zt::sim {

// Goes through the text once, so the ampersands it writes are not escaped again. Quotes are
// covered because the result is also used inside src and alt attributes. Other bytes pass
// unchanged, which keeps UTF-8 text whole.
std::string HtmlEscape(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': s += "&amp;"; break;
            case '<': s += "&lt;"; break;
            case '>': s += "&gt;"; break;
            case '"': s += "&quot;"; break;
            case '\'': s += "&#39;"; break;
            default: s += c;
        }
    }
    return s;
}

namespace {

// The cell function formats one member of a row's Spread, chosen by the member pointer, so times
// and gold share this layout. The last column comes from the reached and player counts instead.
std::string Rows(const std::vector<MarkRow>& rows, std::string (*cell)(const MarkRow&, double Spread::*)) {
    std::string html;
    for (const MarkRow& r : rows) {
        html += "<tr><th scope=\"row\">" + HtmlEscape(r.label) + "</th><td>" + HtmlEscape(cell(r, &Spread::p10)) +
                "</td><td>" + HtmlEscape(cell(r, &Spread::median)) + "</td><td>" +
                HtmlEscape(cell(r, &Spread::p90)) + "</td><td>" + HtmlEscape(NeverCell(r.reached, r.players)) +
                "</td></tr>\n";
    }
    return html;
}

// The title goes in unescaped, so it must be fixed text that is already valid HTML.
std::string Head(const char* title) {
    return std::string("<tr class=\"part\"><th scope=\"col\">") + title +
           "</th><th scope=\"col\">p10</th><th scope=\"col\">median</th><th scope=\"col\">p90</th>"
           "<th scope=\"col\">never</th></tr>\n";
}

}  // namespace

std::string HtmlReport(const SimSummary& summary, const std::vector<Plot>& plots,
                       const std::vector<PlotOutcome>& outcomes) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Balance report</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 2em; max-width: 80em; }\n"
        "table { border-collapse: collapse; margin: 0.5em 0 1.5em; }\n"
        "th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; }\n"
        "td { text-align: right; font-variant-numeric: tabular-nums; }\n"
        "th[scope=row] { text-align: left; font-weight: normal; }\n"
        "tr.part th { background: #eee; }\n"
        "figure { margin: 1em 0 2em; } img { max-width: 100%; border: 1px solid #ddd; }\n"
        ".missing { color: #a00; }\n"
        "</style>\n</head>\n<body>\n<h1>Balance report</h1>\n";
    for (const auto& line : SummaryExplanation()) html += "<p>" + HtmlEscape(line) + "</p>\n";
    html += "<p>The same table as text: <a href=\"summary.txt\">summary.txt</a>.</p>\n";
    for (const GroupSummary& g : summary.groups) {
        html += "<h2>Group " + HtmlEscape(g.id) + ": " + HtmlEscape(g.Label()) + "</h2>\n";
        html += "<p>" + HtmlEscape(GroupDetails(g)) + "</p>\n<table>\n<thead>\n" + Head("time to (h:mm)") +
                "</thead>\n<tbody>\n" + Rows(g.times, TimeCell) + "</tbody>\n";
        // Gold is a second body of the same table, so its columns line up with the times; a group
        // without gold rows gets no such heading.
        if (!g.gold.empty())
            html += "<tbody>\n" + Head("gold per hour") + Rows(g.gold, GoldCell) + "</tbody>\n";
        html += "</table>\n";
    }
    html += "<h2>Plots</h2>\n";
    for (size_t i = 0; i < plots.size(); ++i) {
        const Plot& p = plots[i];
        // A plot without an outcome counts as not drawn, and its note below is then the plot's own
        // reason for being absent.
        const bool drawn = i < outcomes.size() && outcomes[i].drawn;
        html += "<figure>\n";
        if (drawn)
            html += "<img src=\"" + HtmlEscape(p.name) + ".png\" alt=\"" + HtmlEscape(p.caption) + "\">\n";
        else
            html += "<p class=\"missing\">Not drawn: " +
                    HtmlEscape(i < outcomes.size() ? outcomes[i].note : p.absent) + ".</p>\n";
        html += "<figcaption>" + HtmlEscape(p.caption) + "</figcaption>\n</figure>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace zt::sim
