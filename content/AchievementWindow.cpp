/*
 * Turns the achievement table into checked rows, then builds the entry, the window and the checker
 * from them. LoadAchievementRows accepts only rows in position order that cover each goal, and
 * BuildAchievements keeps that order when it fills the control's list. The checker is handed the
 * control and the entry's notice icon last, once the rows exist.
 */
#include "content/AchievementWindow.hpp"

#include "content/BackKeyClose.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace zt {

// Rows gather in a local vector and move into `out` only after the last check, so a failed load
// leaves the caller's rows as they were.
bool LoadAchievementRows(const TableReader& table, std::vector<AchievementRow>& out, std::string* error) {
    if (!table.RequireColumns({"position", "shown", "term", "icon", "reward"}, error)) return false;
    std::vector<AchievementRow> rows;
    for (const TableRow& r : table.Rows()) {
        if (!r.Error().empty()) {
            if (error) *error = r.Error();
            return false;
        }
        AchievementRow row;
        int shown = 0;
        if (!r.NonNegative("position", row.position, error) || !r.Number("shown", shown, error) ||
            !r.NonNegative("reward", row.valueReward, error))
            return false;
        if (shown != 0 && shown != 1) {
            if (error) *error = r.ErrorAt("shown", "\"shown\" is 0 or 1");
            return false;
        }
        // rows.size() is the next position due, so one comparison catches gaps, repeats and wrong
        // order: after rows 0 and 1, both a 3 and a second 1 fail because 2 is expected. The goal
        // check below indexes rows by position and depends on this.
        if (row.position != static_cast<int>(rows.size())) {
            if (error)
                *error = r.ErrorAt("position", "expected position " + std::to_string(rows.size()) +
                                                   ": rows go by position, each once");
            return false;
        }
        row.shown = shown == 1;
        row.term = r.Trimmed("term");
        row.icon = r.Trimmed("icon");
        if (row.term.empty()) {
            if (error) *error = r.ErrorAt("term", "a row needs a term");
            return false;
        }
        rows.push_back(std::move(row));
    }
    // The size test comes first so that a goal past the end is reported instead of read. With
    // three rows, a goal at position 3 fails here.
    for (const int goal : AchivementChecker::kGoals)
        if (goal >= static_cast<int>(rows.size()) || !rows[static_cast<size_t>(goal)].shown) {
            if (error) *error = table.Source() + ": the goal at position " + std::to_string(goal) + " needs a shown row";
            return false;
        }
    out = std::move(rows);
    return true;
}

AchievementParts BuildAchievements(SceneObject& canvas, SceneObject& managers, const LayoutSet& layouts,
                                   const std::vector<AchievementRow>& rows) {
    AchievementParts parts;
    LayoutBuild build(layouts.Find("achievements"), "achievements");
    build.BuildChildrenInto(canvas);
    build.Wire(parts.entry, "AchievementEntry");
    SceneObject* list = nullptr;
    Button* close = nullptr;
    // Without the window, its list or its close control, the result goes back with `control` and
    // `checker` still null, though `entry` or `window` may already be set.
    if (!build.Wire(parts.window, "AchievementWindow") || !build.Wire(list, "AchievementWindow/Frame/List") ||
        !build.Wire(close, "AchievementWindow/Frame/Close")) {
        build.Finish();
        return parts;
    }
    auto* control = parts.window->AddComponent<AchievementControl>();
    parts.control = control;
    control->window = parts.window;
    parts.window->AddComponent<BackKeyClose>()->closeButton = close;
    build.Target(control);

    // Shown rows stack from the top; the rows no goal uses are built hidden in place.
    LayoutBuild rowBuild(layouts.Find("achievement_row"), "achievement_row");
    // `y` is the top of the next shown row. A hidden row is placed there too but does not advance
    // it, so it leaves no gap: with rows 60 high, shown ones sit at 0 and 68, and a hidden third
    // and a shown fourth both get 136.
    float y = 0;
    for (const AchievementRow& r : rows) {
        SceneObject* o = rowBuild.BuildUnder(*list);
        if (!o) break;
        o->name = "Row" + std::to_string(r.position);
        o->rect.y = y;
        auto* row = o->AddComponent<Achive>();
        row->valueReward = r.valueReward;
        row->canvasGroup = o->AddComponent<CanvasGroup>();
        rowBuild.Wire(row->valueText, "Reward/Value");
        rowBuild.Wire(row->receiveButton, "Claim");
        rowBuild.Wire(row->progressText, "Progress");
        if (rowBuild.Wire(row->goalText, "Goal")) {
            row->goalText->term = r.term;
            row->goalText->Localize();
        }
        if (Image* icon = rowBuild.Get<Image>("Icon")) icon->art = r.icon;
        if (const SaveKey<int>* key = AchivementChecker::GoalKey(r.position)) row->pref = key->name;
        else row->ToggleButton(false);  // no check ever lights a row no goal uses
        // Hidden rows join the list as well, which keeps a row's index in it equal to its
        // position.
        control->achives.push_back(row);
        if (r.shown) y += o->rect.h + 8;
        else o->SetActive(false);
    }
    rowBuild.Finish();

    SceneObject* holder = managers.AddChild("AchivementChecker");
    auto* checker = holder->AddComponent<AchivementChecker>();
    parts.checker = checker;
    checker->achieve = control;
    build.Wire(checker->achieveNoticeIcon, "AchievementEntry/Notice");
    build.Finish();
    return parts;
}

}  // namespace zt
