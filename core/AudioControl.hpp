#pragma once
// The game's two channels through the audio backend: looping music and one effect at a time.
// Applies the player's sound and music switches; muting never stops a track.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class AudioBackend;
class Engine;

class AudioControl : public Component {
    ZT_COMPONENT(AudioControl)
    ZT_SCENE_WIDE(AudioControl)
public:
    static AudioControl* myInstance(Engine& engine);

    // Clip names known to the backend.
    std::string buttonSFX = "click";
    std::string levelUpSFX = "levelup";
    std::string roomBGM = "music_room";
    std::string pveBGM = "music_race";

    void Start() override;

    void CheckSetting();
    bool ReturnStatusSetting(const std::string& pref) const;
    void PlayBGM(const std::string& clip);
    void PlayRoomBGM();
    void PlayPVEBGM();
    void StopBGM();  // the race's result panels play without music
    void PlayButtonSFX();
    void PlayLevelUpSFX();

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, CheckSetting);
        ZT_OP(b, PlayRoomBGM);
        ZT_OP(b, PlayPVEBGM);
        ZT_OP(b, PlayButtonSFX);
        ZT_OP(b, PlayLevelUpSFX);
    }

private:
    AudioBackend* Backend() const;
    void PlaySFX(const std::string& clip);
};

}  // namespace zt
