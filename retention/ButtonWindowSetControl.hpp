#pragma once
// The bar of five window buttons and the right-hand bar: opens one window at a time,
// closes it, and locks each button and entry until the unlock row in force is met.
#include <cstdint>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/WindowSwitch.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

class ButtonWindowSetControl : public WindowSwitch {
    ZT_COMPONENT(ButtonWindowSetControl)
    ZT_SCENE_WIDE(ButtonWindowSetControl)
public:
    // Window indices of the bar.
    static constexpr int kChallenge = 0, kUpgrade = 1, kCollection = 2, kInventory = 3, kShop = 4;

    std::vector<Ref<Image>> buttonSet;
    std::vector<Ref<Button>> buttonSetBtn;
    std::vector<Template> windowSet;
    std::vector<Ref<SceneObject>> rightBarFeature;
    Ref<SceneObject> curentWindow;
    Template alterPVE;
    Ref<SceneObject> contentWindow;
    int32_t level = 1;

    // Re-checks the locks after every level gained.
    void Awake() override;
    // Locks by the row in force before the first frame draws, without waiting for a fetch.
    void Start() override;
    void OnDestroy() override;

    void CheckUnlock();
    void SetButtonStatus(Button* b, int levelNeed);
    void CheckStatusPVE(Button* b, int level, int need, int index);
    void ChangeWindow(int index);
    void ChangeWindow(int index, int tab);
    void Close() override;
    // The shop opened on one of its tabs (the right-hand bar's offers entry, sale windows).
    void OpenShopTab(int tab) { ChangeWindow(kShop, tab); }
    // The challenge window opened on one kind's page (the right-hand bar's "Timed run").
    void OpenChallengeTab(int kind) { ChangeWindow(kChallenge, kind); }
    // Index of the open window, or -1 when none is open.
    int OpenWindowIndex() const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, windowSet);
        ZT_FIELD(b, alterPVE);
        ZT_FIELD(b, buttonSet);
        ZT_FIELD(b, buttonSetBtn);
        ZT_FIELD(b, rightBarFeature);
        ZT_FIELD_OPTIONAL(b, curentWindow);  // the open window, if any
        ZT_FIELD(b, contentWindow);
        ZT_FIELD(b, level);
        ZT_OP(b, CheckUnlock);
        ZT_OP_AS(b, ChangeWindow, void(int));
        ZT_OP(b, Close);
        ZT_OP(b, OpenShopTab);
        ZT_OP(b, OpenChallengeTab);
    }

private:
    bool Spawn(int index, const Template& tmpl);
    // The window to spawn for an index: the alternative challenge window when the remote asks.
    const Template& TemplateOf(int index) const;
    int openIndex_ = -1;
    Event<LevelReached>::Subscription levelUnlock_;
};

}  // namespace zt
