// zoomtail-tools: authoring commands for the game's data.
//
//   zoomtail-tools catalogue import CAT FILE [--content-dir DIR]
//
// Reads FILE, a comma-separated table of CAT's whole catalogue (a header, then item name,
// tier, bonus value, upgrade bonus, upgrade cost; skins, shirts, hoods, masks), checks all
// of it, and only then writes the numbers and names into CAT's catalogue file
// (DIR/catalogue/*.json, the one whose CharName is CAT). Errors name the table's line and
// field and change nothing.
//
//   zoomtail-tools sim-report DIR
//
// Writes the balance simulator's report (summary.txt, the plots, index.html) again from the
// run folder DIR alone, and prints the summary table.
//
//   zoomtail-tools icon SIZE OUT.png [--svg FILE]
//
// Draws the game's icon (the art folder's icons/icon_1.svg, or FILE) as a SIZE x SIZE PNG,
// with the same loader the game draws its art with; the build makes the menu's icons so.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/tools/sim/SimReport.hpp"
#include "collection/Catalogue.hpp"
#include "collection/ReadDataFromCSV.hpp"
#include "content/CatArt.hpp"
#include "content/GameContent.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SvgRaster.hpp"
#include "platform/tables/TableReader.hpp"

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The catalogue file whose CharName is `cat` (letter case aside), or "".
std::string FindCatalogue(const std::string& dir, const std::string& cat, zt::Catalogue& out, std::string& error) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        zt::Catalogue c;
        if (!zt::LoadCatalogue(entry.path().string(), c, &error)) return "";
        if (Lower(c.CharName) == Lower(cat)) {
            out = std::move(c);
            return entry.path().string();
        }
        names.push_back(c.CharName);
    }
    if (ec) {
        error = "cannot read the folder " + dir + ": " + ec.message();
        return "";
    }
    error = "no catalogue in " + dir + " is for \"" + cat + "\"";
    if (!names.empty()) {
        error += " (there are:";
        for (const auto& n : names) error += " " + n;
        error += ")";
    }
    return "";
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

int ImportCatalogue(const std::string& contentDir, const std::string& cat, const std::string& file) {
    std::string error, text;
    zt::Catalogue catalogue;
    const std::string path = FindCatalogue(contentDir + "/catalogue", cat, catalogue, error);
    if (path.empty()) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    if (!zt::TableReader::ReadFile(file, text, &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    const zt::CatalogueImport result =
        zt::ReadDataFromCSV::Import(file, text, zt::ReadDataFromCSV::TableOrder(catalogue.equipment));
    for (const auto& w : result.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    for (const auto& e : result.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!result.ok) {
        std::fprintf(stderr, "nothing imported; %s is unchanged\n", path.c_str());
        return 1;
    }
    if (!WriteWhole(path, zt::CatalogueText(catalogue), error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    std::printf("imported %s into %s\n", file.c_str(), path.c_str());
    return 0;
}

int WriteIcon(int size, const std::string& svg, const std::string& out) {
    std::string error;
    if (!zt::WriteSvgAsPng(svg, size, out, &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Authoring commands for Zoomtail's data."};
    app.require_subcommand(1);
    app.fallthrough();
    std::string contentDir = zt::DefaultContentDir();
    app.add_option("--content-dir", contentDir, "the authored data folder (default: an installed game's own, else "
                                                "$ZOOMTAIL_CONTENT_DIR, else the source tree's content/data)");
    CLI::App* catalogue = app.add_subcommand("catalogue", "a cat's equipment catalogue");
    catalogue->require_subcommand(1);
    CLI::App* import = catalogue->add_subcommand(
        "import", "refill CAT's item names, tiers, bonuses, upgrade bonuses and upgrade costs from a table");
    std::string cat, file;
    import->add_option("CAT", cat, "the cat's name, e.g. Blossom")->required();
    import->add_option("FILE", file, "the comma-separated table")->required();
    int rc = 0;
    import->callback([&] { rc = ImportCatalogue(contentDir, cat, file); });
    CLI::App* simReport =
        app.add_subcommand("sim-report", "write the balance simulator's report again from a run folder");
    std::string runDir;
    simReport->add_option("DIR", runDir, "the run folder zoomtail-sim wrote")->required();
    simReport->callback([&] {
        std::string error;
        if (!zt::sim::WriteSimReport(runDir, std::cout, &error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            rc = 1;
        }
    });

    CLI::App* icon = app.add_subcommand("icon", "draw the game's icon as a square PNG");
    int iconSize = 0;
    std::string iconOut;
    std::string iconSvg = zt::CatArt::DefaultArtDir() + "/" + zt::SdlWindow::kIconArt + ".svg";
    icon->add_option("SIZE", iconSize, "its width and height in pixels")->required()->check(CLI::Range(1, 4096));
    icon->add_option("OUT", iconOut, "the PNG file to write")->required();
    icon->add_option("--svg", iconSvg, "the picture to draw (default: the art folder's icons/icon_1.svg)");
    icon->callback([&] { rc = WriteIcon(iconSize, iconSvg, iconOut); });
    CLI11_PARSE(app, argc, argv);
    return rc;
}
