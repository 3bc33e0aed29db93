/*
 * Shows the sound, music and language choices and saves changes to them. A switch or language
 * press stores its value first and then runs Refresh, which redraws the window and calls the audio
 * control. Export and import take another path: they only leave a request, which TakeSaveAsk hands
 * over and ShowSaveTransfer answers.
 */
#include "core/SettingControl.hpp"

#include "core/AudioControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/prefs/PrefStore.hpp"

#ifndef ZT_VERSION
#define ZT_VERSION "dev"
#endif

namespace zt {
namespace {
Localization* Package(Engine& e) {
    return e.Find<Localization>();
}
}  // namespace

void SettingControl::OnEnable() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    if (Text* t = verText.Get()) {
        // A localized label keeps the version behind whatever "Version" reads in the language.
        if (auto* loc = t->gameObject().GetComponent<LocalizedText>()) {
            loc->suffix = ZT_VERSION;
            loc->Localize();
        } else {
            t->text = std::string("Version ") + ZT_VERSION;
        }
    }
    Refresh();
}

void SettingControl::ShowToggle(Ref<Image>& toggle, const SaveKey<int>& pref) {
    Image* img = toggle.Get();
    // Both looks must be present, as either index may be read below.
    if (!img || spriteToggle.size() < 2) return;
    // Anything but 1 counts as off, as the audio control reads it.
    const int v = engine().Require<PrefStore>().Get(pref);
    img->color = spriteToggle[v == 1 ? 1 : 0];
    // The knob (the switch's first child) sits right when on and left when off, so the state
    // reads without its colour.
    SceneObject& sw = img->gameObject();
    if (SceneObject* knob = sw.Child(0)) {
        // With a switch 100 wide and a knob 40 wide at y 5, the knob sits at x 55 when on and 5
        // when off; the top gap doubles as the side gap.
        const float inset = knob->rect.y > 0 ? knob->rect.y : 0;
        knob->SetPosition({v == 1 ? sw.rect.w - knob->rect.w - inset : inset, knob->rect.y});
    }
}

void SettingControl::Refresh() {
    ShowToggle(musicToggle, keys::MusicSetting);
    ShowToggle(soundToggle, keys::SoundSetting);
    Localization* loc = Package(engine());
    // The marks follow the language the package reports, not the saved index; without a package,
    // English is marked.
    const size_t selected = loc && loc->CurrentLanguage() == "Vietnamese" ? 1 : 0;
    for (size_t i = 0; i < language.size(); ++i) {
        Image* img = language[i].Get();
        if (!img) continue;
        const bool on = i == selected;
        img->color = on ? Color(255, 255, 255, 255) : Color(0, 0, 0, 0);
        if (SceneObject* check = img->gameObject().Child(1)) check->SetActive(on);
    }
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->CheckSetting();
}

void SettingControl::Flip(const SaveKey<int>& pref) {
    PrefStore& p = engine().Require<PrefStore>();
    // 1 becomes 0 and any other value becomes 1, matching how ShowToggle reads it.
    p.Set(pref, p.Get(pref) == 1 ? 0 : 1);
    Refresh();
}

void SettingControl::SoundChange() { Flip(keys::SoundSetting); }
void SettingControl::MusicChange() { Flip(keys::MusicSetting); }

void SettingControl::ChangeLanguage(int index) {
    engine().Require<PrefStore>().Set(keys::Language, index);
    SetLanguage(index == 1 ? "Vietnamese" : "English");
    Refresh();
}

// A name the package does not have changes nothing, so the current language stays.
void SettingControl::SetLanguage(const std::string& LangName) {
    Localization* loc = Package(engine());
    if (loc && loc->HasLanguage(LangName)) loc->SetLanguage(LangName);
}

void SettingControl::ExportSave() { asked_ = SaveAsk::Export; }
void SettingControl::ImportSave() { asked_ = SaveAsk::Import; }

SettingControl::SaveAsk SettingControl::TakeSaveAsk() {
    // Copied before the reset, so a request is reported once; a second press before the read
    // replaces the first.
    const SaveAsk ask = asked_;
    asked_ = SaveAsk::None;
    return ask;
}

void SettingControl::ShowSaveTransfer(const std::string& term, const std::string& detail) {
    if (Text* t = transferStatus.Get()) {
        if (auto* loc = t->gameObject().GetComponent<LocalizedText>()) {
            // The localized label is given the term to translate; a label without that component
            // shows the term itself.
            loc->term = term;
            loc->Localize();
        } else {
            t->text = term;
        }
    }
    if (Text* t = transferFile.Get()) t->text = detail;
}

void SettingControl::CloseSetting() {
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) hub->OpenSetting(false);
}

}  // namespace zt
