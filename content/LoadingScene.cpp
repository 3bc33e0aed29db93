/*
 * Builds the loading canvas from the "loading" layout and hands its bar image to the LoadingScreen
 * component. Without that layout the canvas stays empty: no loading screen is added, and no
 * development object either.
 */
#include "content/LoadingScene.hpp"

#include "content/Layout.hpp"
#include "core/LoadingScreen.hpp"
#include "core/cCheat.hpp"

namespace zt {

void BuildLoadingScene(Engine& engine, const GameContent& content, bool development) {
    SceneObject* canvas = engine.CreateRoot("LoadingCanvas");
    LayoutBuild ui(content.layouts.Find("loading"), "loading");
    SceneObject* root = ui.BuildUnder(*canvas);
    if (!root) {
        ui.Finish();  // says which layout is missing
        return;
    }
    auto* screen = root->AddComponent<LoadingScreen>();
    // The bar starts empty and fills sideways, whatever the layout set.
    if (ui.Wire(screen->fill, "Bar/Fill")) {
        Image* fill = screen->fill.Get();
        fill->fillMethod = Image::Fill::Horizontal;
        fill->fillAmount = 0;
    }
    ui.Finish();
    if (development) engine.CreateRoot("Development")->AddComponent<cCheat>();
}

}  // namespace zt
