/*
 * Runs the sound, music and language settings against a real mixer, a memory-only preference store
 * and a small scene. Build writes the text table, provides the services and creates the scene; a
 * test then opens the window through hub, acts on it through Window() and reads the outcome from
 * the store, the mixer and the widgets. Saved values that should count at start must be stored
 * before Build. Playback moves on only when a test calls audio.Run, so track positions can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/AudioControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/SettingControl.hpp"
#include "platform/engine/AudioBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/NullAudioBackend.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "platform/sdl/AudioMixer.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The real mixer behind the game's backend interface, so track positions can be read.
class MixerBackend : public AudioBackend {
public:
    // At 1000 Hz with one channel, a frame is one millisecond and one float. The clips added in
    // SetUp must use the same rate, because the mixer refuses others.
    AudioMixer mixer{1000, 1};
    // The mixer lets a clip that is already playing with the same looping carry on, so a restart
    // seen in these tests comes from what AudioControl calls, not from here.
    void PlayMusic(const std::string& clip, bool loop) override { mixer.PlayMusic(clip, loop); }
    void StopMusic() override { mixer.StopMusic(); }
    void SetMusicMuted(bool m) override { mixer.SetMusicMuted(m); }
    void PlayEffect(const std::string& clip) override { mixer.PlayEffect(clip); }
    void SetEffectsMuted(bool m) override { mixer.SetEffectsMuted(m); }
    void Run(int frames) {
        // One float per frame is enough for a single channel; with more channels this must grow to
        // match. The sound itself is thrown away, as only the positions matter.
        std::vector<float> buf(static_cast<size_t>(frames));
        mixer.Mix(buf.data(), frames);
    }
};

class AudioSettingsTest : public ::testing::Test {
protected:
    // Services outlive the scene, as in the game: declared before the engine.
    MemoryPrefStore store;
    MixerBackend audio;
    std::unique_ptr<Localization> loc;
    Engine engine{3};
    // This and control stay null until Build has run, so each test calls Build before it uses
    // them.
    CanvasComponentList* hub = nullptr;
    AudioControl* control = nullptr;
    TempFolder folder{"zt-audio"};
    // Initialised from folder, so it must stay declared after it.
    std::string dir = folder.Path();

    void SetUp() override {
        // Each clip lasts 5000 frames, five seconds at this rate. That is longer than any run
        // below, so a position such as 1000 is never mistaken for one that wrapped at the loop.
        for (const char* clip : {"click", "levelup", "music_room", "music_race"})
            audio.mixer.AddClip(clip, AudioClip{1000, std::vector<float>(5000, 0.1f)});
        engine.Provide<PrefStore>(&store);
        engine.Provide<AudioBackend>(&audio);
    }

    // terms: the table's text; Vietnamese may be left out to see the unknown-language path.
    void Build(const std::string& terms) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Localization reads it on the next line.
        std::ofstream(dir + "/terms.csv") << terms;
        loc = std::make_unique<Localization>(dir + "/terms.csv", dir + "/lang.txt", [](const std::string&) {});
        engine.Provide<Localization>(loc.get());
        engine.Build([&] {
            SceneObject* canvas = engine.CreateRoot("Canvas");
            control = engine.CreateRoot("Audio")->AddComponent<AudioControl>();
            hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            // The filler function is kept in hub and used when the window opens, after Build has
            // returned, so it captures nothing from here.
            hub->settingUI = {"SettingWindow", [](SceneObject& root) {
                                  auto* s = root.AddComponent<SettingControl>();
                                  s->musicToggle = root.AddChild("Music")->AddComponent<Image>();
                                  s->soundToggle = root.AddChild("Sound")->AddComponent<Image>();
                                  for (const char* name : {"English", "Vietnamese"}) {
                                      SceneObject* b = root.AddChild(name);
                                      // The order of these two children matters: Checked finds the
                                      // check mark as child 1.
                                      b->AddChild("Label");
                                      b->AddChild("Check");
                                      // The push order gives the index that ChangeLanguage and
                                      // Checked use: 0 for English, 1 for Vietnamese.
                                      s->language.push_back(b->AddComponent<Image>());
                                  }
                                  SceneObject* title = root.AddChild("Title");
                                  title->AddComponent<Text>();
                                  title->AddComponent<LocalizedText>()->term = "Settings";
                                  s->verText = root.AddChild("Version")->AddComponent<Text>();
                              }};
        });
        engine.Step(kDt);
    }
    // Looks the window up afresh on each call and gives null when none is open. Tests that use the
    // result directly must have called OpenSetting first.
    SettingControl* Window() {
        SceneObject* w = hub->currentSettingUI.Get();
        return w ? w->GetComponent<SettingControl>() : nullptr;
    }
    bool Checked(SettingControl* s, int i) {
        return s->language[static_cast<size_t>(i)]->gameObject().Child(1)->ActiveSelf();
    }
};

const char* kBothLanguages = "term,en,vi\nSettings,Settings,Cài đặt\n";

// With nothing stored, both switches count as on. Entry 1 of spriteToggle is the colour for on and
// entry 0 the one for off.
TEST_F(AudioSettingsTest, FirstLaunchShowsBothSwitchesOnAndTheVersion) {
    Build(kBothLanguages);
    control->PlayRoomBGM();
    hub->OpenSetting(true);
    SettingControl* s = Window();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->musicToggle->color, s->spriteToggle[1]);
    EXPECT_EQ(s->soundToggle->color, s->spriteToggle[1]);
    EXPECT_FALSE(audio.mixer.MusicMuted());
    EXPECT_FALSE(audio.mixer.EffectsMuted());
    EXPECT_EQ(s->verText->text, std::string("Version ") + ZT_VERSION);
    EXPECT_TRUE(Checked(s, 0));
    EXPECT_FALSE(Checked(s, 1));
    EXPECT_EQ(audio.mixer.ActiveEffects(), 1);  // the window's click
}

TEST_F(AudioSettingsTest, MusicOffMutesInPlaceAndOnResumesTheSameTrack) {
    Build(kBothLanguages);
    control->PlayRoomBGM();
    audio.Run(700);
    hub->OpenSetting(true);
    Window()->MusicChange();
    // The fallback of -1 is a value the switch does not write, so reading 0 proves that the key
    // was really stored.
    EXPECT_EQ(store.GetInt("MusicSetting", -1), 0);
    EXPECT_TRUE(audio.mixer.MusicMuted());
    EXPECT_EQ(audio.mixer.MusicClip(), "music_room");
    // Muting is not stopping: the position stays at 700, and the 300 silent frames that follow
    // bring it to 1000 by the time music is switched on again.
    EXPECT_EQ(audio.mixer.MusicPositionFrames(), 700u);  // not restarted
    EXPECT_EQ(Window()->musicToggle->color, Window()->spriteToggle[0]);
    audio.Run(300);
    Window()->MusicChange();
    EXPECT_FALSE(audio.mixer.MusicMuted());
    EXPECT_EQ(audio.mixer.MusicClip(), "music_room");
    EXPECT_EQ(audio.mixer.MusicPositionFrames(), 1000u);  // carried on while silent
    // Sound switch is independent.
    Window()->SoundChange();
    EXPECT_TRUE(audio.mixer.EffectsMuted());
    EXPECT_FALSE(audio.mixer.MusicMuted());
}

TEST_F(AudioSettingsTest, PlayingMusicStartsOverAndANewEffectCutsTheOldOne) {
    Build(kBothLanguages);
    control->PlayRoomBGM();
    audio.Run(400);
    control->PlayRoomBGM();
    EXPECT_EQ(audio.mixer.MusicPositionFrames(), 0u);
    EXPECT_TRUE(audio.mixer.MusicLooping());
    control->PlayPVEBGM();
    EXPECT_EQ(audio.mixer.MusicClip(), "music_race");
    control->PlayLevelUpSFX();
    audio.Run(10);
    // The level-up clip has played only 10 of its 5000 frames here. The mixer alone would let both
    // effects sound and report 2, so a count of 1 shows that the old one was cut.
    control->PlayButtonSFX();
    EXPECT_EQ(audio.mixer.ActiveEffects(), 1);
}

TEST_F(AudioSettingsTest, SavedSwitchesApplyAtStartAndAnythingButOneIsOff) {
    // Written before Build because the switches are applied while the scene starts. A stored 1
    // means on, any other stored number tried here means off, and a missing key means on.
    store.SetInt("SoundSetting", 0);
    store.SetInt("MusicSetting", 7);
    Build(kBothLanguages);
    EXPECT_TRUE(audio.mixer.EffectsMuted());
    EXPECT_TRUE(audio.mixer.MusicMuted());
    EXPECT_FALSE(control->ReturnStatusSetting("MusicSetting"));
    EXPECT_TRUE(control->ReturnStatusSetting("NeverWritten"));
    hub->OpenSetting(true);
    EXPECT_EQ(Window()->musicToggle->color, Window()->spriteToggle[0]);
    Window()->MusicChange();  // 7 flips to 1
    EXPECT_EQ(store.GetInt("MusicSetting", -1), 1);
    EXPECT_FALSE(audio.mixer.MusicMuted());
}

TEST_F(AudioSettingsTest, VietnameseSwitchesOpenLabelsAndMovesTheCheck) {
    Build(kBothLanguages);
    hub->OpenSetting(true);
    // The same title object is checked before and after the change, so the label has to follow the
    // language without the window being reopened.
    SceneObject* title = hub->currentSettingUI->Find("Title");
    EXPECT_EQ(title->GetComponent<Text>()->text, "Settings");
    Window()->ChangeLanguage(1);
    EXPECT_EQ(store.GetInt("Language", -1), 1);
    EXPECT_EQ(loc->CurrentLanguage(), "Vietnamese");
    EXPECT_EQ(title->GetComponent<Text>()->text, "Cài đặt");
    EXPECT_TRUE(Checked(Window(), 1));
    EXPECT_FALSE(Checked(Window(), 0));
    EXPECT_EQ(Window()->language[1]->color, Color(255, 255, 255, 255));
    EXPECT_EQ(Window()->language[0]->color, Color(0, 0, 0, 0));
}

TEST_F(AudioSettingsTest, VietnameseWithoutItsTableStoresTheChoiceButKeepsEnglish) {
    Build("term,en\nSettings,Settings\n");
    hub->OpenSetting(true);
    Window()->ChangeLanguage(1);
    EXPECT_EQ(store.GetInt("Language", -1), 1);
    EXPECT_EQ(loc->CurrentLanguage(), "English");
    // The check mark follows the language really in use, not the stored number: the store says 1,
    // but without a Vietnamese column the text stays English.
    EXPECT_TRUE(Checked(Window(), 0));
    EXPECT_FALSE(Checked(Window(), 1));
}

TEST_F(AudioSettingsTest, ClosingThroughTheWindowRemovesIt) {
    Build(kBothLanguages);
    hub->OpenSetting(true);
    Window()->CloseSetting();
    // The removal is checked after a full step, so closing may finish at the end of the frame
    // instead of inside the call.
    engine.Step(kDt);
    EXPECT_EQ(hub->currentSettingUI.Get(), nullptr);
    EXPECT_EQ(engine.FindPath("Canvas/SettingWindow"), nullptr);
}

}  // namespace
}  // namespace zt::test
