#pragma once
// The inventory window: a page of room backgrounds and a page of cats. An owned background
// is put in the room; one not owned yet is offered for a rewarded ad. A cat button makes
// that cat the current one; which cat buttons show is decided by the window (each hides
// itself while its cat is not owned).
#include <vector>

#include "core/BackgroundInventory.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class InventoryControl : public BackgroundInventory {
    ZT_COMPONENT(InventoryControl)
public:
    std::vector<Ref<SceneObject>> tabs;  // the backgrounds page, the cats page
    std::vector<Ref<Text>> tabsText;
    Color offColor{120, 110, 120};
    Color onColor{40, 30, 50};
    std::vector<Ref<Button>> equipCharacter;  // by cat index
    // By background index. Each entry's name is its background's name in saved keys
    // ("Background 1" is index 0); its child 0 is the face, whose child 1 is the lock mark
    // and child 2 the in-use mark.
    std::vector<Ref<SceneObject>> equipBackground;

    void OnEnable() override;

    void ChangeTab(int index);
    void ChangeBackground(int index);
    void CheckBackground() override;
    void ChangeCharacter(int index);
    void CheckEquipment();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, tabs);
        ZT_FIELD(b, tabsText);
        ZT_FIELD(b, equipCharacter);
        ZT_FIELD(b, equipBackground);
        ZT_OP(b, ChangeTab);
        ZT_OP(b, ChangeBackground);
        ZT_OP(b, CheckBackground);
        ZT_OP(b, ChangeCharacter);
        ZT_OP(b, CheckEquipment);
    }

private:
    void ButtonSound();
    SceneObject* Entry(int index, const char* asking);
};

}  // namespace zt
