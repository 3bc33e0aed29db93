/*
 * Plays mixed music and effects through an SDL audio device. Create opens the device, builds a
 * mixer for the rate and channel count it got back, loads the clips and only then starts playback.
 * From then on two threads share the mixer: SDL's audio thread pulls samples through Callback,
 * while the game's calls change or read it under DeviceLock.
 */
#include "platform/sdl/SdlAudio.hpp"

#include <cstring>

#include "platform/sdl/SynthClips.hpp"

namespace zt {

namespace {

void SetError(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
}

// RAII for the device lock.
class DeviceLock {
public:
    // SDL holds the same lock while it runs the callback, so no callback runs as long as a
    // DeviceLock lives. Keep its scope short, or the device runs out of samples.
    explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID d_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Create(std::string* error) {
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SetError(error, std::string("cannot start SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    // Set as soon as the subsystem is up, so that a later failure in Create still quits it through
    // the destructor.
    a->audioInited_ = true;

    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // ~12 ms: taps should click at once
    want.callback = &SdlAudio::Callback;
    // The callback gets the bare object address, which stays valid when the unique_ptr is moved
    // out to the caller.
    want.userdata = a.get();
    SDL_AudioSpec have;
    SDL_zero(have);
    // Take the device's own rate and synthesise at it, so SDL does not resample.
    a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (a->device_ == 0) {
        SetError(error, std::string("cannot open an audio device: ") + SDL_GetError());
        return nullptr;
    }
    // The device starts paused, so the callback cannot run before the mixer exists.
    a->sampleRate_ = have.freq;
    // Only the rate may differ from the request: SDL converts format and channels itself, so the
    // callback can write floats.
    a->channels_ = have.channels;
    a->mixer_ = std::make_unique<AudioMixer>(have.freq, have.channels);
    a->scratch_.assign(static_cast<std::size_t>(have.samples) * static_cast<std::size_t>(have.channels), 0.0f);
    for (auto& [name, clip] : SynthClips::All(have.freq)) a->mixer_->AddClip(name, std::move(clip));
    SDL_PauseAudioDevice(a->device_, 0);
    return a;
}

SdlAudio::~SdlAudio() {
    // mixer_ and scratch_ are destroyed after this body, when no callback can use them any more.
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // joins the callback thread
    if (audioInited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudio::Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudio*>(userdata);
    if (len <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(len);
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(self->channels_);
    // With 2 channels a frame is 8 bytes, so a len of 4096 gives 512 frames.
    const std::size_t frames = bytes / frameBytes;
    if (self->scratch_.size() < frames * static_cast<std::size_t>(self->channels_))
        self->scratch_.resize(frames * static_cast<std::size_t>(self->channels_));
    self->mixer_->Mix(self->scratch_.data(), static_cast<int>(frames));
    std::memcpy(stream, self->scratch_.data(), frames * frameBytes);
    // SDL does not clear the buffer beforehand, so bytes past the last whole frame are silenced
    // here.
    if (frames * frameBytes < bytes) std::memset(stream + frames * frameBytes, 0, bytes - frames * frameBytes);
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop) {
    DeviceLock lock(device_);
    if (!mixer_->PlayMusic(clip, loop)) SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "unknown music clip '%s'", clip.c_str());
}

void SdlAudio::StopMusic() {
    DeviceLock lock(device_);
    mixer_->StopMusic();
}

void SdlAudio::SetMusicMuted(bool muted) {
    DeviceLock lock(device_);
    mixer_->SetMusicMuted(muted);
}

void SdlAudio::PlayEffect(const std::string& clip) {
    DeviceLock lock(device_);
    if (!mixer_->PlayEffect(clip)) SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "unknown effect clip '%s'", clip.c_str());
}

void SdlAudio::SetEffectsMuted(bool muted) {
    DeviceLock lock(device_);
    mixer_->SetEffectsMuted(muted);
}

double SdlAudio::MusicPositionSeconds() const {
    DeviceLock lock(device_);
    return static_cast<double>(mixer_->MusicPositionFrames()) / static_cast<double>(mixer_->SampleRate());
}

std::string SdlAudio::MusicClip() const {
    DeviceLock lock(device_);
    return mixer_->MusicClip();
}

std::string SdlAudio::DriverName() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "none";
}

}  // namespace zt
