#include "core/AudioControl.hpp"

#include "core/SaveKeys.hpp"
#include "platform/engine/AudioBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

AudioControl* AudioControl::myInstance(Engine& engine) { return engine.Find<AudioControl>(); }

AudioBackend* AudioControl::Backend() const { return engine().Find<AudioBackend>(); }

void AudioControl::Start() { CheckSetting(); }

bool AudioControl::ReturnStatusSetting(const std::string& pref) const {
    PrefStore* prefs = engine().Find<PrefStore>();
    return !prefs || prefs->GetInt(pref, 1) == 1;
}

void AudioControl::CheckSetting() {
    AudioBackend* audio = Backend();
    if (!audio) return;
    audio->SetEffectsMuted(!ReturnStatusSetting(keys::SoundSetting.name));
    audio->SetMusicMuted(!ReturnStatusSetting(keys::MusicSetting.name));
}

void AudioControl::PlayBGM(const std::string& clip) {
    AudioBackend* audio = Backend();
    if (!audio) return;
    // Stopping first makes the same clip start over too, as a replaced track does.
    audio->StopMusic();
    audio->PlayMusic(clip, true);
}

void AudioControl::PlayRoomBGM() { PlayBGM(roomBGM); }
void AudioControl::PlayPVEBGM() { PlayBGM(pveBGM); }
void AudioControl::StopBGM() {
    if (AudioBackend* audio = Backend()) audio->StopMusic();
}

void AudioControl::PlaySFX(const std::string& clip) {
    AudioBackend* audio = Backend();
    if (!audio) return;
    // One effect at a time: the backend mixes overlapping one-shots and has no stop for
    // them, but muting cuts what is sounding, so a quick mute and unmute clears the channel.
    if (ReturnStatusSetting(keys::SoundSetting.name)) {
        audio->SetEffectsMuted(true);
        audio->SetEffectsMuted(false);
    }
    audio->PlayEffect(clip);
}

void AudioControl::PlayButtonSFX() { PlaySFX(buttonSFX); }
void AudioControl::PlayLevelUpSFX() { PlaySFX(levelUpSFX); }

}  // namespace zt
