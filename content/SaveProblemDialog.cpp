/*
 * Fills the save problem window and keeps the player's choice until it is collected. Show picks
 * the texts from the problem's kind, decides whether a restore can be offered, and from that sets
 * the path shown and the buttons' layout. Restore and Quit merely record an answer in answer_,
 * which TakeAnswer hands over.
 */
#include "content/SaveProblemDialog.hpp"

#include "platform/engine/SceneObject.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace zt {

namespace {
// Sets a label by its term, adding the LocalizedText if the object has none. An empty term blanks
// the text directly, which is how Show leaves the backup line empty.
void SetTerm(Ref<Text>& label, const std::string& term, std::vector<std::string> args = {}) {
    Text* t = label.Get();
    if (!t) return;
    auto* loc = t->gameObject().GetComponent<LocalizedText>();
    if (!loc) loc = t->gameObject().AddComponent<LocalizedText>();
    loc->term = term;
    loc->args = std::move(args);
    if (term.empty()) t->text.clear();
    loc->Localize();
}

// Shortens to exactly maxChars, with the odd character going to the tail. For 46, keep is 43: 21
// from the start, 3 dots, 22 from the end. Limits below 5 return the text whole.
std::string MiddleOut(const std::string& s, std::size_t maxChars) {
    if (s.size() <= maxChars || maxChars < 5) return s;
    const std::size_t keep = maxChars - 3;
    const std::size_t tail = keep / 2 + keep % 2;
    return s.substr(0, keep - tail) + "..." + s.substr(s.size() - tail);
}
}  // namespace

std::pair<std::string, std::string> SaveProblemDialog::SplitPath(const std::string& p, std::size_t maxChars) {
    if (p.size() <= maxChars) return {p, ""};
    // The latest '/' that leaves a first line short enough; the rest goes on the second.
    std::size_t cut = p.rfind('/', maxChars - 1);
    // Searching back from maxChars - 1 keeps the slash itself within the first line. With no slash
    // there, or just the leading one, breaking would gain nothing, so the path stays on one line
    // with its middle cut.
    if (cut == std::string::npos || cut == 0) return {MiddleOut(p, maxChars), ""};
    return {p.substr(0, cut + 1), MiddleOut(p.substr(cut + 1), maxChars)};
}

void SaveProblemDialog::Show(const SaveProblem& problem) {
    using Kind = SaveProblem::Kind;
    struct Words {
        const char* title;
        const char* body;
    };
    const Words w = problem.kind == Kind::InUse         ? Words{"SaveInUseTitle", "SaveInUseBody"}
                    : problem.kind == Kind::Unreadable  ? Words{"SaveUnusableTitle", "SaveUnusableBody"}
                    : problem.kind == Kind::Folder      ? Words{"SaveFolderTitle", "SaveFolderBody"}
                    : problem.kind == Kind::RestoreFailed ? Words{"SaveDamagedTitle", "SaveRestoreFailed"}
                                                          : Words{"SaveDamagedTitle", "SaveDamagedBody"};
    SetTerm(title, w.title);
    SetTerm(body, w.body);
    // Only a damaged save with a good backup has a way back; everything else names the file
    // so the player can find it, and offers Quit.
    const bool canRestore = problem.kind == Kind::Damaged && !problem.backupWhen.empty();
    std::string shownPath = problem.path;
    if (canRestore) {
        SetTerm(backup, "SaveNewestBackup", {problem.backupWhen});
        shownPath = problem.backupFile;
    } else if (problem.kind == Kind::Damaged) {
        SetTerm(backup, "SaveNoBackup");
    } else {
        SetTerm(backup, "");
    }
    const auto [first, second] = SplitPath(shownPath, kPathLineChars);
    if (Text* t = path.Get()) t->text = first;
    if (Text* t = pathMore.Get()) t->text = second;
    if (Button* b = restoreButton.Get()) b->gameObject().SetActive(canRestore);
    if (Button* q = quitButton.Get()) {
        // Alone, Quit sits in the middle of the panel.
        SceneObject& o = q->gameObject();
        const SceneObject* panel = o.Parent();
        // A panel 600 wide and a button 200 wide give x = 200.
        if (!canRestore && panel) o.rect.x = (panel->rect.w - o.rect.w) / 2;
        if (canRestore && restoreButton.Get()) {
            const RectF& r = restoreButton->gameObject().rect;
            o.rect.x = r.x + r.w + 30;
        }
    }
}

void SaveProblemDialog::Restore() { answer_ = Answer::Restore; }
void SaveProblemDialog::Quit() { answer_ = Answer::Quit; }

// Clearing the answer as it is read makes one press count once.
SaveProblemDialog::Answer SaveProblemDialog::TakeAnswer() {
    const Answer a = answer_;
    answer_ = Answer::None;
    return a;
}

}  // namespace zt
