#pragma once
// Sound through an SDL audio device: our own mixer runs in SDL's callback;
// every call from the game takes the device lock, so the callback never sees
// a half-changed mixer. Clips are synthesised when the device opens.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/engine/AudioBackend.hpp"
#include "platform/sdl/AudioMixer.hpp"

namespace zt {

class SdlAudio : public AudioBackend {
public:
    // Null with a message when SDL audio cannot start or no device opens;
    // the game then falls back to a silent backend.
    static std::unique_ptr<SdlAudio> Create(std::string* error);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Unknown clip names are logged and ignored.
    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    // Muted music keeps running silently, so unmuting carries on in time.
    void SetMusicMuted(bool muted) override;
    void PlayEffect(const std::string& clip) override;
    // Muting cuts effects that are sounding and drops new ones.
    void SetEffectsMuted(bool muted) override;

    // Read under the device lock; for diagnostics and tests.
    double MusicPositionSeconds() const;
    std::string MusicClip() const;
    int SampleRate() const { return sampleRate_; }
    std::string DriverName() const;

private:
    SdlAudio() = default;
    static void SDLCALL Callback(void* userdata, Uint8* stream, int len);

    bool audioInited_ = false;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    int channels_ = 2;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<float> scratch_;  // touched by the callback only
};

}  // namespace zt
