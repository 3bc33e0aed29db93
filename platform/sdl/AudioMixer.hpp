#pragma once
// The sound mixer behind SdlAudio, free of any device so it can be driven
// directly. Not thread-safe by itself: the owner serialises calls with the
// audio callback (SdlAudio holds the device lock around each call).
//
// Muting music keeps the track running silently, so on unmute it carries on
// in time, as if the volume had been turned down. Muting effects cuts the
// ones sounding and drops new requests: effects are short and stale ones
// would be wrong once unmuted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sdl/AudioClip.hpp"

namespace zt {

class AudioMixer {
public:
    static constexpr int kMaxEffectVoices = 16;

    // channels: 1 (mono) or 2 (the same signal on both sides).
    AudioMixer(int sampleRate, int channels);

    // False if the clip is empty or at another sample rate. Replacing a clip
    // leaves voices that play the old one running until they end.
    bool AddClip(const std::string& name, AudioClip clip);
    bool HasClip(const std::string& name) const;

    // False for an unknown clip (the music channel is left as it was).
    // Asking again for the clip already playing with the same looping keeps
    // it going rather than restarting it.
    bool PlayMusic(const std::string& name, bool loop);
    void StopMusic();
    void SetMusicMuted(bool muted);
    // False for an unknown clip. While muted, a known clip is dropped (true).
    // With all voices busy the oldest is cut.
    bool PlayEffect(const std::string& name);
    void SetEffectsMuted(bool muted);
    void SetMusicGain(float gain);
    void SetEffectsGain(float gain);

    // Writes `frames` interleaved frames (frames * channels floats).
    void Mix(float* out, int frames);

    const std::string& MusicClip() const { return musicName_; }  // empty when stopped
    bool MusicPlaying() const { return music_ != nullptr; }
    bool MusicLooping() const { return musicLoop_; }
    bool MusicMuted() const { return musicMuted_; }
    bool EffectsMuted() const { return effectsMuted_; }
    std::size_t MusicPositionFrames() const { return musicPos_; }
    int ActiveEffects() const;
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::size_t pos = 0;
        std::uint64_t started = 0;
    };

    std::shared_ptr<const AudioClip> Find(const std::string& name) const;

    int sampleRate_;
    int channels_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::shared_ptr<const AudioClip> music_;
    std::string musicName_;
    std::size_t musicPos_ = 0;
    bool musicLoop_ = false;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
    float musicGain_ = 0.6f;
    float effectsGain_ = 0.9f;
    std::array<Voice, kMaxEffectVoices> voices_;
    std::uint64_t voiceCounter_ = 0;
};

}  // namespace zt
