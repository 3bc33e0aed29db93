/*
 * Mixes one music track and up to kMaxEffectVoices effects into an interleaved float buffer. Clips
 * are registered by name first; playing one shares ownership of its samples, and each Mix call
 * advances the positions and releases whatever has ended. The sum is built in the first channel of
 * each frame, then clamped and copied to the others.
 */
#include "platform/sdl/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

namespace zt {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100), channels_(std::clamp(channels, 1, 2)) {}

bool AudioMixer::AddClip(const std::string& name, AudioClip clip) {
    // Refusing empty clips lets Mix read sample 0 right after a loop wraps. Refusing other rates
    // lets it advance one sample per frame without resampling.
    if (clip.samples.empty() || clip.sampleRate != sampleRate_) return false;
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    // The music channel keeps what it plays; only later PlayMusic calls see the new clip.
    clips_[name] = std::move(shared);
    return true;
}

bool AudioMixer::HasClip(const std::string& name) const { return clips_.count(name) != 0; }

std::shared_ptr<const AudioClip> AudioMixer::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool AudioMixer::PlayMusic(const std::string& name, bool loop) {
    auto clip = Find(name);
    if (!clip) return false;
    // Comparing the clip pointer as well as the name makes a clip replaced under the same name
    // start from the beginning.
    if (music_ && musicName_ == name && music_ == clip && musicLoop_ == loop) return true;
    music_ = std::move(clip);
    musicName_ = name;
    musicLoop_ = loop;
    musicPos_ = 0;
    return true;
}

void AudioMixer::StopMusic() {
    music_.reset();
    musicName_.clear();
    musicPos_ = 0;
    musicLoop_ = false;
}

void AudioMixer::SetMusicMuted(bool muted) { musicMuted_ = muted; }

bool AudioMixer::PlayEffect(const std::string& name) {
    auto clip = Find(name);
    if (!clip) return false;
    if (effectsMuted_) return true;
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.clip) {
            slot = &v;
            break;
        }
        // Tracks the lowest start number in case no slot is free; the first free slot ends the
        // search.
        if (!slot || v.started < slot->started) slot = &v;
    }
    slot->clip = std::move(clip);
    slot->pos = 0;
    slot->started = ++voiceCounter_;
    return true;
}

void AudioMixer::SetEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    if (muted)
        for (Voice& v : voices_) v.clip.reset();
}

// NaN would pass through clamp unchanged, so any non-finite gain, infinity included, becomes
// silence.
void AudioMixer::SetMusicGain(float gain) { musicGain_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }

void AudioMixer::SetEffectsGain(float gain) {
    effectsGain_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

int AudioMixer::ActiveEffects() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.clip ? 1 : 0;
    return n;
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    const std::size_t n = static_cast<std::size_t>(frames);
    const std::size_t ch = static_cast<std::size_t>(channels_);
    std::fill(out, out + n * ch, 0.0f);

    if (music_) {
        const std::vector<float>& s = music_->samples;
        const float g = musicMuted_ ? 0.0f : musicGain_;
        for (std::size_t i = 0; i < n; ++i) {
            if (musicPos_ >= s.size()) {
                if (!musicLoop_) {
                    // StopMusic can free the samples that s refers to, so the loop must end here.
                    StopMusic();
                    break;
                }
                musicPos_ = 0;
            }
            out[i * ch] += s[musicPos_++] * g;
        }
        // Settles a track that ends exactly with this buffer now, so MusicPlaying does not report
        // it until the next call.
        if (music_ && musicPos_ >= music_->samples.size()) {
            if (musicLoop_) musicPos_ = 0;
            else StopMusic();
        }
    }

    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const std::vector<float>& s = v.clip->samples;
        // Voices at their end are released below, so pos stays under the size and the subtraction
        // cannot wrap. With 100 samples, pos 90 and 64 frames, 10 are mixed.
        const std::size_t count = std::min(n, s.size() - v.pos);
        for (std::size_t i = 0; i < count; ++i) out[i * ch] += s[v.pos + i] * effectsGain_;
        v.pos += count;
        if (v.pos >= s.size()) v.clip.reset();
    }

    for (std::size_t i = 0; i < n; ++i) {
        // Full-scale music at gain 0.6 plus an effect at 0.9 sums to 1.5, which is cut to 1.
        const float m = std::clamp(out[i * ch], -1.0f, 1.0f);
        for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] = m;
    }
}

}  // namespace zt
