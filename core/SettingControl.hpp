#pragma once
// The settings window: sound and music switches, the two languages, the version label and the
// save's export and import buttons.
// Spawned by the screen hub, which also closes it.
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Text.hpp"
#include "platform/prefs/SaveKey.hpp"

namespace zt {

class SettingControl : public Component {
    ZT_COMPONENT(SettingControl)
public:
    // Looks of a switch: element 0 off, element 1 on.
    std::vector<Color> spriteToggle{Color(170, 170, 170), Color(110, 200, 90)};
    Ref<Image> musicToggle;
    Ref<Image> soundToggle;
    // Language buttons: element 0 English, element 1 Vietnamese; each one's second child
    // is its check mark.
    std::vector<Ref<Image>> language;
    Ref<Text> verText;
    // What the last export or import did: a term, and the file name or the reason below it.
    Ref<Text> transferStatus;
    Ref<Text> transferFile;

    // The buttons only ask: files and the save belong to the host, which answers through
    // ShowSaveTransfer.
    enum class SaveAsk { None, Export, Import };

    void OnEnable() override;

    void SoundChange();
    void MusicChange();
    void ChangeLanguage(int index);
    void SetLanguage(const std::string& LangName);
    void CloseSetting();
    void Refresh();
    void ExportSave();
    void ImportSave();
    // The request of the last press, cleared by reading it.
    SaveAsk TakeSaveAsk();
    void ShowSaveTransfer(const std::string& term, const std::string& detail);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, musicToggle);
        ZT_FIELD(b, soundToggle);
        ZT_FIELD(b, language);
        ZT_FIELD(b, verText);
        ZT_FIELD(b, transferStatus);
        ZT_FIELD(b, transferFile);
        ZT_OP(b, SoundChange);
        ZT_OP(b, MusicChange);
        ZT_OP(b, ChangeLanguage);
        ZT_OP(b, SetLanguage);
        ZT_OP(b, CloseSetting);
        ZT_OP(b, ExportSave);
        ZT_OP(b, ImportSave);
    }

private:
    void Flip(const SaveKey<int>& pref);
    void ShowToggle(Ref<Image>& toggle, const SaveKey<int>& pref);
    SaveAsk asked_ = SaveAsk::None;
};

}  // namespace zt
