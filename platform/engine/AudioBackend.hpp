#pragma once
// What the game asks of sound: one music channel and one channel of
// overlapping one-shot effects, both addressed by clip name.
#include <string>

namespace zt {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` on the music channel, replacing what was there.
    virtual void PlayMusic(const std::string& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicMuted(bool muted) = 0;

    // Fires a one-shot; several may sound at once.
    virtual void PlayEffect(const std::string& clip) = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
};

}  // namespace zt
