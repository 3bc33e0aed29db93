#pragma once
// The settings window: sound and music switches, the two languages and the version label.
// Spawned by the screen hub, which also closes it.
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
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

    void OnEnable() override;

    void SoundChange();
    void MusicChange();
    void ChangeLanguage(int index);
    void SetLanguage(const std::string& LangName);
    void CloseSetting();
    void Refresh();

    template <typename B>
    static void Reflect(B& b) {
        b.Field("musicToggle", &SettingControl::musicToggle);
        b.Field("soundToggle", &SettingControl::soundToggle);
        b.Field("language", &SettingControl::language);
        b.Field("verText", &SettingControl::verText);
        b.Op("SoundChange", &SettingControl::SoundChange);
        b.Op("MusicChange", &SettingControl::MusicChange);
        b.Op("ChangeLanguage", &SettingControl::ChangeLanguage);
        b.Op("SetLanguage", &SettingControl::SetLanguage);
        b.Op("CloseSetting", &SettingControl::CloseSetting);
    }

private:
    void Flip(const SaveKey<int>& pref);
    void ShowToggle(Ref<Image>& toggle, const SaveKey<int>& pref);
};

}  // namespace zt
