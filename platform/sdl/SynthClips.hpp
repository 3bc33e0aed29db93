#pragma once
// The game's sounds, made in code at start-up: a tick for taps, a level-up
// jingle and two music loops (room and race). Square and triangle voices
// with short envelopes, so every note ends before the loop point.
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/AudioClip.hpp"

namespace zt {

class SynthClips {
public:
    static AudioClip Click(int sampleRate);
    static AudioClip LevelUp(int sampleRate);
    static AudioClip MusicRoom(int sampleRate);
    static AudioClip MusicRace(int sampleRate);

    // Every clip under the name the game plays it by:
    // "click", "levelup", "music_room", "music_race".
    static std::vector<std::pair<std::string, AudioClip>> All(int sampleRate);
};

}  // namespace zt
