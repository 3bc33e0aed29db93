#pragma once
// The authored stages of the four kinds and the rival templates they name, held once in the
// scene: the challenge window copies its lists from here and the race spawns from here.
#include <vector>

#include "challenges/TimeRunningLevel.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class ChallengeStageList : public Component {
    ZT_COMPONENT(ChallengeStageList)
    ZT_SCENE_WIDE(ChallengeStageList)
public:
    ChallengeStages stages;
    std::vector<Template> rivals;  // every rival template, each once

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, rivals);
    }
};

}  // namespace zt
