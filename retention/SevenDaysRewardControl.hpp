#pragma once
// The seven-day gift: one slot per local calendar date, claimed in order until all seven
// are taken; missed days change nothing. One control per daily window; `isAlter` picks the
// window's table.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class SevenDaysRewardControl : public Component {
    ZT_COMPONENT(SevenDaysRewardControl)
public:
    // Day 1 first; each slot's child 3 is its claimed mark.
    std::vector<Ref<Button>> daysbutton;
    Ref<SceneObject> dayIcon;  // hidden once all seven are claimed
    bool isAlter = false;

    void OnEnable() override;
    // An open window follows the clock: past midnight the next slot opens without reopening.
    void Update() override;

    void UpdateUI();
    void Receive();
    void GetRewardOfDays(int dayIndex);
    void GetRewardOfDaysAlternative(int dayIndex);
    void NextDay();
    // Hides the window (it is part of the scene, shown again by the hub's OpenDaily).
    void Close();

    // Slots of the equipment rewards that the cats' lists do not have, one line each.
    std::vector<std::string> MissingRewardItems() const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, daysbutton);
        ZT_FIELD(b, dayIcon);
        ZT_FIELD(b, isAlter);
        ZT_OP(b, UpdateUI);
        ZT_OP(b, Receive);
        ZT_OP(b, GetRewardOfDays);
        ZT_OP(b, GetRewardOfDaysAlternative);
        ZT_OP(b, NextDay);
        ZT_OP(b, Close);
    }

private:
    void Diamonds(int amount);
    void Equipment(int positionCat0, int positionCat1);
    void Claimed(int dayIndex);
    int64_t shownDay_ = -1;  // the local date the slots were last worked out for
};

}  // namespace zt
