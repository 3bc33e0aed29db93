/*
 * Records audio requests as plain state instead of sounding them. Mute flags are kept apart from
 * the clip and the effect log, so muting music leaves its clip and loop flag in place, while muted
 * effects are counted but never logged.
 */
#include "platform/engine/NullAudioBackend.hpp"

namespace zt {

void NullAudioBackend::PlayMusic(const std::string& clip, bool loop) {
    musicClip_ = clip;
    musicLoop_ = loop;
}

void NullAudioBackend::StopMusic() {
    musicClip_.clear();
    musicLoop_ = false;
}

void NullAudioBackend::SetMusicMuted(bool muted) { musicMuted_ = muted; }

void NullAudioBackend::PlayEffect(const std::string& clip) {
    if (effectsMuted_) {
        ++droppedWhileMuted_;
        return;
    }
    // Counts past what the list keeps: after 513 unmuted requests since the last clear this is
    // 513, while effects_ holds 257.
    ++played_;
    // Forgotten in halves, so a push stays cheap however long the run.
    if (effects_.size() == 2 * kKeptEffects)
        effects_.erase(effects_.begin(), effects_.begin() + static_cast<std::ptrdiff_t>(kKeptEffects));
    effects_.push_back(clip);
}

void NullAudioBackend::SetEffectsMuted(bool muted) { effectsMuted_ = muted; }

void NullAudioBackend::ClearEffects() {
    // Both mute flags and the music state outlive a clear.
    effects_.clear();
    played_ = 0;
    droppedWhileMuted_ = 0;
}

std::string NullAudioBackend::Describe() const {
    std::string s = "music=";
    s += musicClip_.empty() ? "none" : musicClip_;
    s += " loop=";
    s += musicLoop_ ? '1' : '0';
    s += " muted=";
    s += musicMuted_ ? '1' : '0';
    s += "; effects muted=";
    s += effectsMuted_ ? '1' : '0';
    s += " last=";
    s += effects_.empty() ? "none" : effects_.back();
    s += " count=";
    s += std::to_string(played_);
    return s;
}

}  // namespace zt
