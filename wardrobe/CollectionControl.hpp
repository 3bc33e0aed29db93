#pragma once
// The collection window: the current cat's catalogue in four tabs, one per slot, each a list
// of item cards, the slot's default item first and then the items of tiers 1 to 4.
#include <vector>

#include "collection/Character.hpp"
#include "collection/EquipmentInformation.hpp"
#include "core/CollectionScreen.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class Engine;

class CollectionControl : public CollectionScreen {
    ZT_COMPONENT(CollectionControl)
public:
    std::vector<Ref<SceneObject>> tabs;
    std::vector<Ref<Text>> tabsText;
    Color offColor{120, 110, 120};
    Color onColor{40, 30, 50};
    Ref<SceneObject> skinContent;
    Ref<SceneObject> hoodContent;
    Ref<SceneObject> shirtContent;
    Ref<SceneObject> maskContent;
    Template item;  // the card; carries an ItemCollectionUI

    // The runner's cat at the saved "CurrentCharacter" (cat 0 for a stale index), or null.
    static Character* CurrentCharacter(Engine& engine);

    void Start() override;
    void UnlockDefault();
    void ChangeTab(int index);
    void UpdateUI() override;
    void UpdateSingleTab(SceneObject* content, const std::vector<EquipmentInformation>& listEquip,
                         const EquipmentInformation* current);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, tabs);
        ZT_FIELD(b, tabsText);
        ZT_FIELD(b, skinContent);
        ZT_FIELD(b, hoodContent);
        ZT_FIELD(b, shirtContent);
        ZT_FIELD(b, maskContent);
        ZT_FIELD(b, item);
        ZT_OP(b, ChangeTab);
        ZT_OP(b, UpdateUI);
    }
};

}  // namespace zt
