#pragma once
// One goal's row in the achievement window: its reward, its claim button and how it looks
// while claimable. The row keeps no progress: the goal's tier lives in the saved state
// under `pref`, which the checker sets at every check.
#include <cstdint>
#include <string>

#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace zt {

class Achive : public Component {
    ZT_COMPONENT(Achive)
public:
    std::string pref;  // saved key of the goal's tier
    Ref<Text> valueText;
    Ref<CanvasGroup> canvasGroup;
    Ref<Button> receiveButton;
    int32_t valueReward = 0;  // diamonds per claim
    // What the goal asks for next and how far the player is; the checker fills both.
    Ref<LocalizedText> goalText;
    Ref<Text> progressText;

    // The saved tier, read with the default its key has in the saved state.
    int32_t Tier() const;
    // Claimable when the measure has reached the saved tier.
    bool CheckReceive(int condition);
    // Claimable as the checker decided.
    bool CheckReceive(bool isSet);
    void ToggleButton(bool isTurnOn);
    void ReceiveReward();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, pref);
        ZT_FIELD(b, valueReward);
        ZT_FIELD(b, valueText);
        ZT_FIELD(b, canvasGroup);
        ZT_FIELD(b, receiveButton);
        ZT_FIELD_OPTIONAL(b, goalText);
        ZT_FIELD_OPTIONAL(b, progressText);
        ZT_OP(b, ToggleButton);
        ZT_OP(b, ReceiveReward);
    }
};

}  // namespace zt
