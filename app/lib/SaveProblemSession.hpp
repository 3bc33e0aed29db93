#pragma once
// What the window shows when the game cannot start on its save: a scene holding only the
// save-problem dialog, in the player's language, and the restore it offers. The save is
// never changed here except by Restore (which moves the damaged save aside first).
#include <memory>
#include <string>

#include "app/lib/Game.hpp"
#include "content/GameContent.hpp"
#include "content/SaveProblemDialog.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/Localization.hpp"

namespace zt {

class SaveProblemSession {
public:
    // Null for a start failure the dialog has nothing to say about (StartFailure::None and
    // Other: the game's own content is missing), or when the content cannot be read.
    static std::unique_ptr<SaveProblemSession> Create(const std::string& dataDir, const std::string& contentDir,
                                                      StartFailure why, std::string* error);

    Engine& engine() { return *engine_; }
    Localization& localization() { return *localization_; }
    SaveProblemDialog& dialog() { return *dialog_; }
    const SaveProblem& problem() const { return problem_; }

    void Step(float dt = Game::kFrame);
    const DrawList& Draw();
    // The player's answer since the last call (Escape counts as Quit).
    SaveProblemDialog::Answer TakeAnswer() { return dialog_->TakeAnswer(); }
    void Escape();

    // Puts the newest good backup in place of the save, the damaged save moved aside. True
    // when the game can start again; otherwise the dialog says the restore failed. *message
    // says what was done, for standard output.
    bool Restore(std::string* message);

private:
    SaveProblemSession() = default;
    std::string dataDir_;
    GameContent content_;
    std::unique_ptr<Localization> localization_;
    std::unique_ptr<Engine> engine_;
    SaveProblemDialog* dialog_ = nullptr;
    SaveProblem problem_;
    DrawList drawList_;
};

}  // namespace zt
