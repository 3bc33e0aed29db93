#pragma once
// The screen hub: references every screen needs (canvases, windows, effect templates,
// shared button looks) and the small shared actions: reward-icon bursts, the touch
// sparkle, the rate-us, settings and daily windows, and the two notice dots.
#include <vector>

#include "core/RemoteParameters.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

class Engine;

class CanvasComponentList : public Component {
    ZT_COMPONENT(CanvasComponentList)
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
    std::vector<Color> tier;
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

    template <typename B>
    static void Reflect(B& b) {
        b.Field("canvas", &CanvasComponentList::canvas);
        b.Field("smallCanvas", &CanvasComponentList::smallCanvas);
        b.Field("diamondIcon", &CanvasComponentList::diamondIcon);
        b.Field("goldIcon", &CanvasComponentList::goldIcon);
        b.Field("expIcon", &CanvasComponentList::expIcon);
        b.Field("roomSceneUI", &CanvasComponentList::roomSceneUI);
        b.Field("timeRunningUI", &CanvasComponentList::timeRunningUI);
        b.Field("theRoomScene", &CanvasComponentList::theRoomScene);
        b.Field("timerRunScene", &CanvasComponentList::timerRunScene);
        b.Field("currentSettingUI", &CanvasComponentList::currentSettingUI);
        b.Field("levelUpFX", &CanvasComponentList::levelUpFX);
        b.Field("weeklyNotice", &CanvasComponentList::weeklyNotice);
        b.Field("adsPanelNotice", &CanvasComponentList::adsPanelNotice);
        b.Field("dailyWindow", &CanvasComponentList::dailyWindow);
        b.Op("CallReceiveDiamondFX", static_cast<void (CanvasComponentList::*)()>(&CanvasComponentList::CallReceiveDiamondFX));
        b.Op("CallReceiveGoldFX", &CanvasComponentList::CallReceiveGoldFX);
        b.Op("CallReceiveAfterRunFX", &CanvasComponentList::CallReceiveAfterRunFX);
        b.Op("CallTouchFX", &CanvasComponentList::CallTouchFX);
        b.Op("ShowRateUs", &CanvasComponentList::ShowRateUs);
        b.Op("OpenSetting", &CanvasComponentList::OpenSetting);
        b.Op("ShowSetting", &CanvasComponentList::ShowSetting);
        b.Op("OpenDaily", &CanvasComponentList::OpenDaily);
        b.Op("CheckNoticeAll", &CanvasComponentList::CheckNoticeAll);
    }

private:
    // Where the pointer last went down (or the centre of the button last pressed), canvas units.
    Vec2 TouchPosition() const;
    SceneObject* SpawnAt(const Template& tmpl, Vec2 pos);
    Routine RemoveAfter(Ref<SceneObject> target, float seconds);
};

}  // namespace zt
