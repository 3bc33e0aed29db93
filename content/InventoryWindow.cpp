/*
 * Builds the inventory window from its layout and adds the behaviour the layout can't hold. Inside
 * the callback it names the bar as a binding target, adds the back-key and tab controllers, then
 * fills the background and cat lists by path. A path that doesn't match yields null and is
 * recorded in the build, so the null checks only keep the callback running until Finish throws
 * with every fault.
 */
#include "content/InventoryWindow.hpp"

#include <string>

#include "content/BackKeyClose.hpp"
#include "content/CatView.hpp"
#include "content/WornLook.hpp"
#include "core/CanvasComponentList.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "retention/AutoSetActiveBySavedFlag.hpp"
#include "retention/InventoryControl.hpp"

namespace zt {

Template MakeInventoryWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar) {
    return LayoutTemplate("InventoryWindow", layouts.Find("inventory_window"), [bar](SceneObject& root,
                                                                                     LayoutBuild& build) {
        // Has to come before the buttons are bound. With an unset bar the null target makes Finish
        // drop the bar's bindings instead of reporting a missing component.
        build.Target(bar.Get());
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Close");
        auto* control = root.AddComponent<InventoryControl>();
        // The two lists are parallel: index 0 is Backgrounds and 1 is Cats in both, so an entry
        // goes into both or neither.
        for (const char* page : {"Backgrounds", "Cats"}) {
            SceneObject* o = build.Get<SceneObject>(std::string("Pages/") + page);
            Text* label = build.Get<Text>(std::string("Tabs/") + page + "/Label");
            if (!o || !label) continue;
            control->tabs.push_back(o);
            control->tabsText.push_back(label);
        }
        // Entries by background index, named as their saved keys and the room's pictures are.
        if (SceneObject* page = build.Get<SceneObject>("Pages/Backgrounds"))
            for (int i = 0; i < page->ChildCount(); ++i) control->equipBackground.push_back(page->Child(i));
        // A cat's button shows only once that cat is the player's; the picture is the cat's
        // own default look.
        const char* cats[] = {"Blossom", "Harle"};
        // The index i is also the cat number given to AddCatPicture, so this order must match the
        // one used there. For i = 1 the path is "Pages/Cats/Harle" and the saved flag "Harle
        // Character Unlock".
        for (int i = 0; i < 2; ++i) {
            const std::string path = std::string("Pages/Cats/") + cats[i];
            Button* button = build.Get<Button>(path);
            if (!button) continue;
            control->equipCharacter.push_back(button);
            auto* owned = button->gameObject().AddComponent<AutoSetActiveBySavedFlag>();
            owned->pref = std::string(cats[i]) + " Character Unlock";
            owned->isSame = true;
            if (SceneObject* picture = build.Get<SceneObject>(path + "/Picture")) AddCatPicture(*picture, i);
            auto* look = button->gameObject().AddComponent<WornLook>();
            look->button = button;
            look->wornTerm = "InUse";
            look->wearTerm = "Choose";
            build.Wire(look->face, path + "/State");
            build.Wire(look->label, path + "/State/Label");
            if (CanvasComponentList* hub = CanvasComponentList::myInstance(root.engine())) look->wornColor = hub->buttonGray;
        }
    });
}

}  // namespace zt
