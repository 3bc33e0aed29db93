#pragma once
// The stat-upgrade window: top speed, acceleration and super-run rate for gold, one level
// per purchase, along an open-ended price curve lowered by the equipment cost reduction.
#include <cstdint>
#include <vector>

#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Text.hpp"
#include "platform/prefs/SaveKey.hpp"

namespace zt {

class Localization;
class Logger;

class UpgradeControl : public Component {
    ZT_COMPONENT(UpgradeControl)
public:
    Ref<Text> speedCost, accerCost, critCost;
    Ref<Text> speedTitle, accerTitle, critTitle;
    Ref<Text> oldSpeed, newSpeed;
    Ref<Text> oldAccer, newAccer;
    Ref<Text> oldCrit, newCrit;
    Ref<Image> affordColor;
    Ref<Image> notEnoughMoneyColor;
    Ref<Button> speedButton, accerButton, critButton;
    int32_t gold = 0;
    int32_t speedCostValue = 0, accerCostValue = 0, critCostValue = 0;
    Template partical;
    Template warningMoney;
    Ref<SceneObject> mainCanvas;  // where the warning appears when there is no hub

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refresh();
    // The three row titles in the current language with the level each one buys next.
    void ShowTitles();
    void InvokeCheck();
    // Price factor of `level` levels bought, with the runner's cost reduction.
    float GetCost(float level);
    // The same rule for any cost reduction in percent (the tutorial uses it too); the
    // diagnostic lines go to `log` when one is given.
    static float GetCost(float level, float buffCost, const Logger* log = nullptr);
    void CheckButtonIsInteractable(int cost, Text* showText, Button* button);
    void UpgradeMaxSpeed();
    void UpgradeAcceleration();
    void UpgradeCritRate();
    void WarningNotEnoughMoney();
    void ShowFX(SceneObject* t);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, partical);
        ZT_FIELD(b, warningMoney);
        ZT_FIELD(b, speedButton);
        ZT_FIELD(b, accerButton);
        ZT_FIELD(b, critButton);
        ZT_FIELD(b, speedCost);
        ZT_FIELD(b, accerCost);
        ZT_FIELD(b, critCost);
        ZT_OP(b, UpgradeMaxSpeed);
        ZT_OP(b, UpgradeAcceleration);
        ZT_OP(b, UpgradeCritRate);
        ZT_OP(b, InvokeCheck);
    }

private:
    void Buy(int32_t price, const SaveKey<float>& key, const char* event, Button* button);
    Routine RemoveAfter(Ref<SceneObject> o, float seconds);
    void FollowLanguage();
    void StopFollowingLanguage();
    std::vector<Ref<SceneObject>> effects_;  // purchase effects still waiting for removal
    int checkRepeat_ = 0;
    int languageListener_ = 0;
    Localization* listeningTo_ = nullptr;
};

}  // namespace zt
