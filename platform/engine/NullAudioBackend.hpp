#pragma once
// Silent backend for headless runs and tests: remembers what each channel
// was asked to play so a driver or a test can read it back.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/AudioBackend.hpp"

namespace zt {

class NullAudioBackend : public AudioBackend {
public:
    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
    void PlayEffect(const std::string& clip) override;
    void SetEffectsMuted(bool muted) override;

    // Empty when nothing is on the music channel.
    const std::string& MusicClip() const { return musicClip_; }
    bool MusicLooping() const { return musicLoop_; }
    bool MusicMuted() const { return musicMuted_; }
    bool EffectsMuted() const { return effectsMuted_; }
    // Effects that would have sounded, oldest first. A request made while effects
    // are muted is not played (as with the real device), only counted. A long run (the
    // desktop game with no sound device) keeps only the latest: at least kKeptEffects.
    static constexpr std::size_t kKeptEffects = 256;
    const std::vector<std::string>& Effects() const { return effects_; }
    std::size_t EffectsPlayed() const { return played_; }
    std::size_t EffectsDroppedWhileMuted() const { return droppedWhileMuted_; }

    // One line, e.g. "music=music_room loop=1 muted=0; effects muted=0 last=click count=3".
    std::string Describe() const;

    void ClearEffects();

private:
    std::string musicClip_;
    bool musicLoop_ = false;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
    std::vector<std::string> effects_;
    std::size_t played_ = 0;
    std::size_t droppedWhileMuted_ = 0;
};

}  // namespace zt
