#pragma once
// The screen hub: references every screen needs (canvases, windows, effect templates,
// shared button looks) and the small shared actions: reward-icon bursts, the touch
// sparkle, the rate-us, settings and daily windows, and the two notice dots.
#include <string>
#include <vector>

#include "core/ChallengeRace.hpp"
#include "core/QuickSale.hpp"
#include "core/RemoteParameters.hpp"
#include "core/RewardedAds.hpp"
#include "core/TutorialGuide.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

class Engine;

class CanvasComponentList : public Component {
    ZT_COMPONENT(CanvasComponentList)
    ZT_SCENE_WIDE(CanvasComponentList)
public:
    static CanvasComponentList* myInstance(Engine& engine);

    Ref<SceneObject> canvas;
    Ref<SceneObject> smallCanvas;
    Ref<SceneObject> diamondIcon, goldIcon, expIcon;
    Ref<SceneObject> roomSceneUI, timeRunningUI;
    Template settingUI;
    Template rateUsUI;
    Template levelUpPopUp;
    // Played by re-activating it: its view restarts on every activation.
    Ref<SceneObject> levelUpFX;
    Template diamondReceiveFX, goldReceiveFX, goldReceiveFXback, expReceiveFX;
    Template twinkleFX;
    Ref<SceneObject> currentSettingUI;
    Template notEnoughWarningDiamond, notEnoughWarningGoldCoin;
    Ref<RemoteParameters> remote;
    Ref<SceneObject> theRoomScene, timerRunScene;
    Color buttonYellow{255, 200, 60}, buttonGreen{110, 200, 90}, buttonGray{170, 170, 170};
    Color buttonSqrYellow{255, 200, 60}, buttonSqrGreen{110, 200, 90}, buttonSqrGray{170, 170, 170};
    Ref<SceneObject> weeklyNotice;
    Ref<SceneObject> adsPanelNotice;
    Ref<RewardedAds> ads;  // the ad reward timers
    Ref<ChallengeRace> PVE;   // the challenge race
    Ref<TutorialGuide> tuto;  // the tutorial; unset once it has ended
    Ref<QuickSale> sale;      // the quick sales
    std::vector<std::string> tier;  // art of the tier badges of item cards, by tier
    std::vector<Ref<SceneObject>> dailyWindow;

    void Start() override;

    void CallReceiveDiamondFX();
    void CallReceiveDiamondFX(Vec2 pos);
    void CallReceiveGoldFX();
    void CallReceiveAfterRunFX();
    void CallTouchFX();
    void ShowRateUs();
    void OpenSetting(bool isOpen);
    void ShowSetting() { OpenSetting(true); }
    void OpenDaily();
    void CheckNoticeAll();
    // Level-up presentation: the pop-up under the small canvas and the particle effect.
    void ShowLevelUp();
    // A reward burst that has played out: hidden, unreachable through old references, and
    // shown again by the next spawn of its template instead of a new copy.
    void ReturnBurst(SceneObject& burst);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, settingUI);
        ZT_FIELD(b, rateUsUI);
        ZT_FIELD(b, levelUpPopUp);
        ZT_FIELD(b, diamondReceiveFX);
        ZT_FIELD(b, goldReceiveFX);
        ZT_FIELD(b, goldReceiveFXback);
        ZT_FIELD(b, expReceiveFX);
        ZT_FIELD(b, twinkleFX);
        ZT_FIELD(b, notEnoughWarningDiamond);
        ZT_FIELD(b, notEnoughWarningGoldCoin);
        ZT_FIELD(b, canvas);
        ZT_FIELD(b, smallCanvas);
        ZT_FIELD(b, diamondIcon);
        ZT_FIELD(b, goldIcon);
        ZT_FIELD(b, expIcon);
        ZT_FIELD(b, roomSceneUI);
        ZT_FIELD_OPTIONAL(b, timeRunningUI);  // the run scenes, notices and ads panel come with later features
        ZT_FIELD(b, theRoomScene);
        ZT_FIELD_OPTIONAL(b, timerRunScene);
        ZT_FIELD_OPTIONAL(b, currentSettingUI);  // the open settings window, if any
        ZT_FIELD(b, levelUpFX);
        ZT_FIELD(b, weeklyNotice);
        ZT_FIELD(b, adsPanelNotice);
        ZT_FIELD_OPTIONAL(b, ads);
        ZT_FIELD_OPTIONAL(b, PVE);
        ZT_FIELD_OPTIONAL(b, tuto);
        ZT_FIELD_OPTIONAL(b, sale);
        ZT_FIELD(b, dailyWindow);
        ZT_OP_AS(b, CallReceiveDiamondFX, void());
        ZT_OP(b, CallReceiveGoldFX);
        ZT_OP(b, CallReceiveAfterRunFX);
        ZT_OP(b, CallTouchFX);
        ZT_OP(b, ShowRateUs);
        ZT_OP(b, OpenSetting);
        ZT_OP(b, ShowSetting);
        ZT_OP(b, OpenDaily);
        ZT_OP(b, CheckNoticeAll);
    }

private:
    Ref<SceneObject> openRateUs_;  // one rate-us window at a time
    // Where the pointer last went down (or the centre of the button last pressed), canvas units.
    Vec2 TouchPosition() const;
    SceneObject* SpawnAt(const Template& tmpl, Vec2 pos);
    SceneObject* SpawnBurstAt(const Template& tmpl, Vec2 pos);
    std::vector<Ref<SceneObject>> idleBursts_;  // played-out bursts, by the template's name
    Routine RemoveAfter(Ref<SceneObject> target, float seconds);
};

}  // namespace zt
