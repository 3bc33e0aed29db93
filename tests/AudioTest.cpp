/*
 * Checks sound from the raw samples up to the device. The synthesised clips are measured for
 * length, loudness and a clean loop; the mixer is fed simple clips and compared frame by frame;
 * the null backend is judged by its text summary. In the mixer tests time is just the number of
 * frames asked of Mix, so results are exact, while the SDL device pulls audio on its own thread
 * and can only be waited for.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/AudioBackend.hpp"
#include "platform/engine/NullAudioBackend.hpp"
#include "platform/sdl/AudioMixer.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SynthClips.hpp"

namespace zt {
namespace {

TEST(SynthClipsTest, EveryClipIsAudibleBoundedAndTheRightLength) {
    // Lengths are in seconds, as ranges rather than exact values, so a clip can be retuned without
    // touching the test. Clips with loops set also get the check on their ends.
    struct Case {
        const char* name;
        double minSec, maxSec;
        bool loops;
    } cases[] = {
        {"click", 0.01, 0.1, false},
        {"levelup", 0.8, 1.5, false},
        {"music_room", 8.0, 16.0, true},
        {"music_race", 6.0, 16.0, true},
    };
    const int rate = 44100;
    auto all = SynthClips::All(rate);
    std::set<std::string> names;
    for (auto& [n, c] : all) names.insert(n);
    EXPECT_EQ(names, (std::set<std::string>{"click", "levelup", "music_room", "music_race"}));

    for (const Case& k : cases) {
        const AudioClip* clip = nullptr;
        for (auto& [n, c] : all)
            if (n == k.name) clip = &c;
        ASSERT_NE(clip, nullptr) << k.name;
        EXPECT_EQ(clip->sampleRate, rate);
        EXPECT_GE(clip->Seconds(), k.minSec) << k.name;
        EXPECT_LE(clip->Seconds(), k.maxSec) << k.name;
        double sum = 0, peak = 0;
        for (float s : clip->samples) {
            // Must come before the peak: std::max(peak, NaN) returns peak, so a broken sample
            // would otherwise go unnoticed there.
            ASSERT_TRUE(std::isfinite(s)) << k.name;
            sum += double(s) * s;
            peak = std::max(peak, double(std::fabs(s)));
        }
        // Root mean square, the average loudness. It catches a clip that has one loud sample but
        // is otherwise nearly silent, which the peak alone would let through.
        const double rms = std::sqrt(sum / static_cast<double>(clip->samples.size()));
        EXPECT_GT(rms, 0.02) << k.name;
        EXPECT_GT(peak, 0.3) << k.name;
        EXPECT_LE(peak, 1.0) << k.name;
        if (k.loops) {
            // A quiet last millisecond that joins the first sample without a jump, so the
            // wrap does not click.
            const std::size_t edge = rate / 1000;
            const auto& s = clip->samples;
            // The whole-number division gives 44100 / 1000 = 44 samples, walked backwards from the
            // last one.
            for (std::size_t i = 0; i < edge; ++i) {
                EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.05) << k.name << " tail";
            }
            EXPECT_LT(std::fabs(s.front() - s.back()), 0.05) << k.name << " wrap";
        }
    }
}

TEST(SynthClipsTest, FollowsTheSampleRate) {
    // Lengths are compared in seconds, since the sample counts differ. Rounding to whole samples
    // shifts a length by far less than the allowed millisecond; one sample at 22050 Hz is about
    // 0.045 ms.
    EXPECT_NEAR(SynthClips::MusicRoom(22050).Seconds(), SynthClips::MusicRoom(48000).Seconds(), 1e-3);
    EXPECT_EQ(SynthClips::Click(48000).sampleRate, 48000);
}

// A tiny mixer at 1 kHz with hand-made clips whose samples are easy to predict.
class AudioMixerTest : public ::testing::Test {
protected:
    static constexpr int kRate = 1000;
    AudioMixerTest() : mixer_(kRate, 2) {
        // Sample i holds (i + 1) / 1000, so an output value tells which frame was played: 0.081 is
        // index 80.
        AudioClip ramp{kRate, {}};
        for (int i = 0; i < 100; ++i) ramp.samples.push_back(0.001f * static_cast<float>(i + 1));
        mixer_.AddClip("ramp", ramp);
        mixer_.AddClip("dc", AudioClip{kRate, std::vector<float>(50, 0.25f)});
        // These three constant clips differ in level, so a sum of voices shows which of them are
        // sounding.
        mixer_.AddClip("long", AudioClip{kRate, std::vector<float>(1000, 0.02f)});
        mixer_.AddClip("tiny", AudioClip{kRate, std::vector<float>(1000, 0.01f)});
        mixer_.AddClip("late", AudioClip{kRate, std::vector<float>(1000, 0.04f)});
        // With both gains at 1 the output equals the clip samples, and the expected values need no
        // scaling.
        mixer_.SetMusicGain(1.0f);
        mixer_.SetEffectsGain(1.0f);
    }
    // Left channel of the next `frames` frames; checks right matches left.
    std::vector<float> Mix(int frames) {
        // Filled with -9, far outside the range of sound, so a frame that Mix leaves unwritten or
        // merely adds to stands out.
        std::vector<float> buf(static_cast<std::size_t>(frames) * 2, -9.0f);
        mixer_.Mix(buf.data(), frames);
        std::vector<float> left;
        for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
            EXPECT_EQ(buf[2 * i], buf[2 * i + 1]);
            left.push_back(buf[2 * i]);
        }
        return left;
    }
    AudioMixer mixer_;
};

TEST_F(AudioMixerTest, MutedMusicKeepsTimeAndLoops) {
    ASSERT_TRUE(mixer_.PlayMusic("ramp", true));
    auto a = Mix(30);
    EXPECT_FLOAT_EQ(a[0], 0.001f);
    EXPECT_FLOAT_EQ(a[29], 0.030f);
    EXPECT_EQ(mixer_.MusicPositionFrames(), 30u);

    mixer_.SetMusicMuted(true);
    for (float s : Mix(50)) EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(mixer_.MusicPositionFrames(), 80u) << "muted music still advances";

    mixer_.SetMusicMuted(false);
    // Playback resumes at index 80. The 20 frames left in the clip end at b[19], b[20] is index 0
    // again, and the 40 frames leave the position at 20.
    auto b = Mix(40);
    EXPECT_FLOAT_EQ(b[0], 0.081f) << "unmuted music carries on in time";
    EXPECT_FLOAT_EQ(b[19], 0.100f);
    EXPECT_FLOAT_EQ(b[20], 0.001f) << "wrapped to the start";
    EXPECT_EQ(mixer_.MusicPositionFrames(), 20u);
    EXPECT_TRUE(mixer_.MusicPlaying());

    // Looping across several whole clips in one buffer.
    auto c = Mix(250);
    EXPECT_FLOAT_EQ(c[80], 0.001f);
    EXPECT_FLOAT_EQ(c[180], 0.001f);
}

TEST_F(AudioMixerTest, OneShotMusicStopsAtItsEnd) {
    ASSERT_TRUE(mixer_.PlayMusic("ramp", false));
    auto out = Mix(150);
    EXPECT_FLOAT_EQ(out[99], 0.1f);
    for (size_t i = 100; i < 150; ++i) EXPECT_EQ(out[i], 0.0f);
    EXPECT_FALSE(mixer_.MusicPlaying());
    EXPECT_EQ(mixer_.MusicClip(), "");

    // The end must be noticed in the same call that plays the last frame, without waiting for
    // another Mix.
    ASSERT_TRUE(mixer_.PlayMusic("ramp", false));
    Mix(100);  // ends exactly at the buffer's end
    EXPECT_FALSE(mixer_.MusicPlaying());
}

// Both the name and the looping must match for the music to carry on; a change in either starts
// from frame 0.
TEST_F(AudioMixerTest, AskingForTheSameMusicDoesNotRestartIt) {
    mixer_.PlayMusic("ramp", true);
    Mix(40);
    mixer_.PlayMusic("ramp", true);
    EXPECT_EQ(mixer_.MusicPositionFrames(), 40u);
    mixer_.PlayMusic("ramp", false);  // different looping: a fresh start
    EXPECT_EQ(mixer_.MusicPositionFrames(), 0u);
    Mix(10);
    mixer_.PlayMusic("long", true);
    EXPECT_EQ(mixer_.MusicClip(), "long");
    EXPECT_EQ(mixer_.MusicPositionFrames(), 0u);
    mixer_.StopMusic();
    for (float s : Mix(10)) EXPECT_EQ(s, 0.0f);
}

TEST_F(AudioMixerTest, EffectsOverlapSumAndClip) {
    ASSERT_TRUE(mixer_.PlayEffect("dc"));
    Mix(10);
    ASSERT_TRUE(mixer_.PlayEffect("dc"));
    EXPECT_EQ(mixer_.ActiveEffects(), 2);
    // The first voice has 40 of its 50 frames left and the second all 50. Frames 0 to 39 carry
    // both, 40 to 49 only the second, and from 50 on there is silence.
    auto out = Mix(60);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[39], 0.5f);
    EXPECT_FLOAT_EQ(out[40], 0.25f) << "first one ended";
    EXPECT_EQ(out[50], 0.0f);
    EXPECT_EQ(mixer_.ActiveEffects(), 0);

    // Eight voices of 0.25 make 2.0 before the music is added, well over the limit of 1.0.
    for (int i = 0; i < 8; ++i) mixer_.PlayEffect("dc");
    mixer_.PlayMusic("long", true);
    EXPECT_FLOAT_EQ(Mix(1)[0], 1.0f) << "sum is clipped, never beyond full scale";
}

TEST_F(AudioMixerTest, FullVoicesCutTheOldest) {
    mixer_.PlayEffect("tiny");
    // Mixing one frame between the starts makes 'tiny' clearly older than the voices that follow.
    Mix(1);
    for (int i = 0; i < AudioMixer::kMaxEffectVoices - 1; ++i) mixer_.PlayEffect("long");
    Mix(1);
    mixer_.PlayEffect("late");
    EXPECT_EQ(mixer_.ActiveEffects(), AudioMixer::kMaxEffectVoices);
    // The fixed 15 assumes 16 voices and must change along with kMaxEffectVoices. The sum is 0.34;
    // cutting a 'long' voice instead of 'tiny' would give 0.33, well outside the tolerance.
    EXPECT_NEAR(Mix(1)[0], 15 * 0.02f + 0.04f, 1e-5) << "the oldest voice ('tiny') makes way";
}

TEST_F(AudioMixerTest, MutingEffectsCutsAndDropsThem) {
    mixer_.PlayEffect("long");
    Mix(5);
    mixer_.SetEffectsMuted(true);
    EXPECT_EQ(mixer_.ActiveEffects(), 0);
    // A known clip is still accepted while muted, though nothing sounds; false is kept for names
    // the mixer does not know.
    EXPECT_TRUE(mixer_.PlayEffect("dc"));
    for (float s : Mix(20)) EXPECT_EQ(s, 0.0f);
    mixer_.SetEffectsMuted(false);
    for (float s : Mix(20)) EXPECT_EQ(s, 0.0f) << "nothing queued up while muted";
    mixer_.PlayEffect("dc");
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f);
}

TEST_F(AudioMixerTest, UnknownOrUnfitClipsAreRefused) {
    mixer_.PlayMusic("ramp", true);
    EXPECT_FALSE(mixer_.PlayMusic("nope", true));
    EXPECT_EQ(mixer_.MusicClip(), "ramp") << "a bad name leaves the music alone";
    EXPECT_FALSE(mixer_.PlayEffect("nope"));
    EXPECT_FALSE(mixer_.AddClip("empty", AudioClip{kRate, {}}));
    // The mixer does not convert rates, so a clip made for another rate is turned away rather than
    // played at the wrong pitch.
    EXPECT_FALSE(mixer_.AddClip("other_rate", AudioClip{44100, {0.1f}}));
    EXPECT_FALSE(mixer_.HasClip("other_rate"));
}

TEST(SdlAudioTest, DeviceMusicAdvancesWhileMuted) {
    // Has to be set before Create opens the device. The final 1 replaces any driver already set in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string err;
    auto audio = SdlAudio::Create(&err);
    if (!audio) GTEST_SKIP() << "no audio device here: " << err;
    EXPECT_GT(audio->SampleRate(), 0);
    audio->SetMusicMuted(true);
    audio->PlayMusic("music_room", true);
    audio->PlayEffect("click");
    audio->PlayEffect("no_such_clip");  // logged, ignored
    EXPECT_EQ(audio->MusicClip(), "music_room");
    // The device pulls audio on its own thread; wait (bounded) until it has.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Leaves as soon as 0.05 seconds have played, so the ten seconds are spent only on failure.
    // The check after the loop is needed because the deadline can also end it.
    while (audio->MusicPositionSeconds() < 0.05 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(audio->MusicPositionSeconds(), 0.05);
    audio->StopMusic();
    EXPECT_EQ(audio->MusicClip(), "");
}

TEST(NullAudioBackendTest, RecordsWhatEachChannelPlays) {
    NullAudioBackend null;
    AudioBackend& audio = null;
    EXPECT_EQ(null.Describe(), "music=none loop=0 muted=0; effects muted=0 last=none count=0");

    audio.PlayMusic("music_room", true);
    for (int i = 0; i < 3; ++i) audio.PlayEffect("click");
    EXPECT_EQ(null.Describe(), "music=music_room loop=1 muted=0; effects muted=0 last=click count=3");

    audio.SetEffectsMuted(true);
    audio.PlayEffect("levelup");
    audio.SetMusicMuted(true);
    audio.PlayMusic("music_race", false);
    // The effect asked for while muted changes neither last nor count and is only tallied as
    // dropped. Music started while muted is recorded as the current track.
    EXPECT_EQ(null.Describe(), "music=music_race loop=0 muted=1; effects muted=1 last=click count=3");
    EXPECT_EQ(null.EffectsDroppedWhileMuted(), 1u);

    audio.SetEffectsMuted(false);
    audio.PlayEffect("levelup");
    audio.StopMusic();
    // Stopping the music clears its name and loop flag but leaves the mute as it was. The count
    // goes from 3 to 4, so the dropped effect is not made up for later.
    EXPECT_EQ(null.Describe(), "music=none loop=0 muted=1; effects muted=0 last=levelup count=4");
    EXPECT_EQ(null.Effects(), (std::vector<std::string>{"click", "click", "click", "levelup"}));
}

}  // namespace
}  // namespace zt
