/*
 * Builds a small scene around the save-problem dialog and runs it in place of the game. Create
 * loads the content and language, turns the start failure into a SaveProblem, shows it on a fresh
 * canvas and steps once. After that the caller drives Step and Draw, takes the player's answer and
 * calls Restore when that was chosen. The dialog is a raw pointer into the scene of the engine the
 * session owns, so it must not be used beyond the session.
 */
#include "app/lib/SaveProblemSession.hpp"

#include <filesystem>

#include "app/lib/SaveCommands.hpp"
#include "content/BackKeyClose.hpp"
#include "content/HubTemplates.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/SaveBackups.hpp"

namespace zt {

namespace {
// "YYYY-MM-DD HH:MM:SS" from a backup's "YYYYMMDD-HHMMSS".
std::string WhenOf(const std::string& stamp) {
    // The positions below rest on exactly 15 characters, with the dash at position 8 skipped. Text
    // of another length is shown unchanged.
    if (stamp.size() != 15) return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) + ":" +
           stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

SaveProblem Describe(const std::string& dataDir, StartFailure why) {
    const SaveBackups backups(dataDir);
    SaveProblem p;
    p.path = backups.SavePath();
    switch (why) {
        case StartFailure::SaveInUse: p.kind = SaveProblem::Kind::InUse; break;
        case StartFailure::UnreadableSave: p.kind = SaveProblem::Kind::Unreadable; break;
        case StartFailure::SaveFolder:
            p.kind = SaveProblem::Kind::Folder;
            // Here the folder itself is the trouble, so the path names it instead of the save
            // file.
            p.path = dataDir;
            break;
        default: {
            p.kind = SaveProblem::Kind::Damaged;
            const std::string good = backups.NewestGood();
            // The list is walked only to find the stamp that belongs to the newest good backup.
            // Without a match, backupWhen and backupFile are left as they were made.
            for (const SaveBackup& b : backups.List()) {
                if (b.path != good) continue;
                p.backupWhen = WhenOf(b.stamp);
                p.backupFile = "backups/" + std::filesystem::path(b.path).filename().string();
            }
            break;
        }
    }
    return p;
}
}  // namespace

std::unique_ptr<SaveProblemSession> SaveProblemSession::Create(const std::string& dataDir,
                                                               const std::string& contentDir, StartFailure why,
                                                               std::string* error) {
    if (why == StartFailure::None || why == StartFailure::Other) return nullptr;
    std::unique_ptr<SaveProblemSession> s(new SaveProblemSession());
    // Resolved once and kept, because Describe and Restore build their SaveBackups straight from
    // this path.
    s->dataDir_ = dataDir.empty() ? DefaultDataFolder() : dataDir;
    const std::string content = contentDir.empty() ? DefaultContentDir() : contentDir;
    if (!LoadGameContent(content, s->content_, error)) return nullptr;
    auto log = std::make_shared<Logger>();
    log->SetShowDebug(Logger::DebugFromEnvironment());
    s->localization_ = std::make_unique<Localization>(content + "/terms.csv", s->dataDir_ + "/language.txt",
                                                      Logger::InfoFn(log));
    s->engine_ = std::make_unique<Engine>(1, log);
    // Registered before the dialog is made, so it is there for a component that looks it up. The
    // engine gets a raw pointer, which holds because localization_ is declared before engine_ and
    // so is destroyed after it.
    s->engine_->Provide<Localization>(s->localization_.get());
    s->problem_ = Describe(s->dataDir_, why);
    SceneObject* canvas = s->engine_->CreateRoot("Canvas");
    SceneObject* window = s->engine_->Instantiate(MakeSaveProblemDialog(s->content_.layouts), *canvas);
    s->dialog_ = window ? window->GetComponent<SaveProblemDialog>() : nullptr;
    if (!s->dialog_) {
        if (error) *error = "the save-problem window could not be built";
        return nullptr;
    }
    s->dialog_->Show(s->problem_);
    // A step of zero time runs the scene once before the caller's first Draw.
    s->engine_->Step(0);
    return s;
}

void SaveProblemSession::Step(float dt) { engine_->Step(dt); }

const DrawList& SaveProblemSession::Draw() {
    engine_->BuildDrawList(drawList_);
    return drawList_;
}

void SaveProblemSession::Escape() { BackKeyClose::PressTopmost(*engine_); }

bool SaveProblemSession::Restore(std::string* message) {
    const SaveBackups backups(dataDir_);
    bool ok = false;
    *message = backups.Restore(0, LocalStamp(), &ok);
    if (!ok) {
        engine_->log().Error(*message);
        // A copy is changed, so problem_ keeps the original kind for callers that read it after a
        // failed restore.
        SaveProblem failed = problem_;
        failed.kind = SaveProblem::Kind::RestoreFailed;
        dialog_->Show(failed);
    }
    return ok;
}

}  // namespace zt
