/*
 * Builds the shop window and the simulated purchase window as templates, and makes the store ask
 * through the second one. The shop's build step finds its pages, captions and rows by layout path
 * and hands them to ShopControl. ConnectSimulatedStore needs the SimulatedStore to be in the
 * engine already; without it or a canvas it connects nothing.
 */
#include "content/ShopWindow.hpp"

#include "content/BackKeyClose.hpp"
#include "content/SimulatedPurchaseWindow.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Text.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/store/SimulatedStore.hpp"
#include "retention/AutoSetActiveBySavedFlag.hpp"
#include "retention/ShopControl.hpp"

namespace zt {

// The bar is held as a Ref and resolved when a window is built, not when the template is made.
Template MakeShopWindow(const LayoutSet& layouts, Ref<ButtonWindowSetControl> bar) {
    return LayoutTemplate("ShopWindow", layouts.Find("shop_window"), [bar](SceneObject& root, LayoutBuild& build) {
        build.Target(bar.Get());
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Close");
        auto* shop = root.AddComponent<ShopControl>();
        shop->offColor = Color{120, 110, 120};
        shop->onColor = Color{40, 30, 50};
        // Pages and captions go in by rising index, so tab 1 is entry 1 in both lists as long as
        // the layout has every page and caption.
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            SceneObject* page = nullptr;
            if (build.Wire(page, "Page" + n)) shop->tabs.push_back(page);
            if (Text* caption = build.Get<Text>("Tab" + n + "/Caption")) shop->tabsText.push_back(caption);
        }
        // Owned offers hide; a set grant re-shows its page, which checks again.
        const std::pair<const char*, const SaveKey<int>*> owned[] = {
            {"SilverBoost", &keys::SilverBoost}, {"GoldBoost", &keys::GoldBoost},
            {"StarterPack", &keys::StarterPack}, {"DiamondPack", &keys::DiamondPack},
            {"SetBlossom", &keys::SetBlossomWizardOwned}, {"SetHarle", &keys::SetHarleMoonlightOwned}};
        // Each row is paired with the saved flag that marks it as owned; a row the layout lacks is
        // skipped.
        for (const auto& [row, flag] : owned)
            if (SceneObject* o = build.Get<SceneObject>(std::string("Page0/") + row)) {
                auto* hide = o->AddComponent<AutoSetActiveBySavedFlag>();
                hide->pref = flag->name;
                hide->isSame = false;
            }
        // The order of these paths sets the order of the labels in goldCoinChargeDes.
        for (const char* row : {"Page2/Exchange100", "Page2/Exchange500", "Page2/Exchange1000", "Page2/WatchAd"})
            if (Text* label = build.Get<Text>(std::string(row) + "/Gold")) shop->goldCoinChargeDes.push_back(label);
    });
}

Template MakeSimulatedPurchaseWindow(const LayoutSet& layouts) {
    return LayoutTemplate("SimulatedPurchase", layouts.Find("simulated_purchase"),
                          [](SceneObject& root, LayoutBuild&) { root.AddComponent<SimulatedPurchaseWindow>(); });
}

void ConnectSimulatedStore(Engine& engine, SceneObject* canvas, const LayoutSet& layouts) {
    SimulatedStore* store = engine.Find<SimulatedStore>();
    if (!store || !canvas) return;
    const Template window = MakeSimulatedPurchaseWindow(layouts);
    // The callback outlives this call, so the canvas is held as a Ref and checked at each ask. The
    // engine is a plain pointer and must live as long as the callback is used.
    Ref<SceneObject> under(canvas);
    Engine* e = &engine;
    // True means the window was opened, not that the player agreed; false means there was nowhere
    // to show it or it could not be made.
    store->SetAsker([e, under, window](const std::string& product) {
        SceneObject* parent = under.Get();
        if (!parent) return false;
        SceneObject* w = e->Instantiate(window, *parent);
        if (!w) return false;
        // A product is a term, or an amount and a term ("500 ShopDiamondsAbout"), shown in the
        // player's language.
        const Localization* words = e->Find<Localization>();
        // For "500 ShopDiamondsAbout" the space is at 3, so amount is "500 " with its space kept,
        // and term is the rest. Without a space the whole string is the term.
        const size_t space = product.find(' ');
        const std::string amount = space == std::string::npos ? std::string() : product.substr(0, space + 1);
        const std::string term = space == std::string::npos ? product : product.substr(space + 1);
        const std::string name = words ? words->GetTerm(term) : std::string();
        // A term with no translation is shown as it stands.
        if (SceneObject* label = w->Find("Box/Product"))
            if (Text* t = label->GetComponent<Text>()) t->text = amount + (name.empty() ? term : name);
        return true;
    });
}

}  // namespace zt
