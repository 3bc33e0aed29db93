#pragma once
// The window shown instead of the game when the save cannot be opened: what is wrong, what
// was kept, and the way out the player has (the newest good backup, or only Quit). The host
// reads the answer after each frame and does the restoring itself.
#include <string>
#include <utility>

#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

struct SaveProblem {
    enum class Kind {
        Damaged,        // ours, but damaged: kept untouched; a backup may bring it back
        RestoreFailed,  // the player chose the backup and it could not be put in place
        InUse,          // another running copy holds it
        Unreadable,     // not a save the game can read: left untouched
        Folder,         // the data folder cannot hold a save
    };
    Kind kind = Kind::Damaged;
    std::string backupWhen;  // "YYYY-MM-DD HH:MM:SS" of the newest good backup; empty when none
    std::string backupFile;  // that backup, as the player finds it ("backups/save-...db")
    std::string path;        // the save file (the folder for Kind::Folder)
};

class SaveProblemDialog : public Component {
    ZT_COMPONENT(SaveProblemDialog)
public:
    static constexpr std::size_t kPathLineChars = 46;  // what fits one line at the file-name size

    Ref<Text> title;
    Ref<Text> body;
    Ref<Text> backup;
    Ref<Text> path;
    Ref<Text> pathMore;
    Ref<Button> restoreButton;
    Ref<Button> quitButton;

    enum class Answer { None, Restore, Quit };

    void Show(const SaveProblem& problem);
    void Restore();
    void Quit();
    // The answer since the last call, then None again.
    Answer TakeAnswer();

    // A path on at most two lines of `maxChars`, broken after a '/'; what still does not fit
    // loses its middle to "...", so both ends (the folder's start, the file) stay readable.
    static std::pair<std::string, std::string> SplitPath(const std::string& path, std::size_t maxChars);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, title);
        ZT_FIELD(b, body);
        ZT_FIELD(b, backup);
        ZT_FIELD(b, path);
        ZT_FIELD(b, pathMore);
        ZT_FIELD(b, restoreButton);
        ZT_FIELD(b, quitButton);
        ZT_OP(b, Restore);
        ZT_OP(b, Quit);
    }

private:
    Answer answer_ = Answer::None;
};

}  // namespace zt
