/*
 * Turns the notice, sale and reminder layouts into window templates. Each public maker passes a
 * layout and its settings to Notice or Offer, whose callback adds the controllers to the window's
 * root and binds its buttons and labels. Sales and reminders share Offer; a sale also gets a
 * purchase control, with goods and prices of text taken from kSales.
 */
#include "content/NoticeWindows.hpp"

#include <string>
#include <vector>

#include "ads/NoticeControl.hpp"
#include "content/BackKeyClose.hpp"
#include "core/AudioControl.hpp"
#include "platform/engine/Button.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "retention/PanelControl.hpp"
#include "retention/SalePurchaseControl.hpp"
#include "retention/ShopControl.hpp"

namespace zt {

namespace {

// Localize follows the change of term so that the label shows the new text; a path without such a
// label is skipped.
void SetTerm(LayoutBuild& build, const char* path, const std::string& term) {
    if (auto* label = build.Get<LocalizedText>(path)) {
        label->term = term;
        label->Localize();
    }
}

Template Notice(const LayoutSet& layouts, const std::string& name, const char* layout, bool withCoin) {
    return LayoutTemplate(name, layouts.Find(layout), [withCoin](SceneObject& root, LayoutBuild& build) {
        build.Target(AudioControl::myInstance(root.engine()));
        root.AddComponent<PanelControl>();
        auto* notice = root.AddComponent<NoticeControl>();
        if (withCoin) build.Wire(notice->coinText, "Panel/Coin");
        // Escape closes it as the close control does, sale check included.
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Close");
    });
}

// Shop tabs the sales lead to: the offers (boosts and packs) and the diamonds.
constexpr int kOffersTab = 0, kDiamondsTab = 1;

// What a sale window sells: a shop offer, or diamonds (sales 3 and 4 have no owned check).
struct SaleOffer {
    // Opened by the window's shop button, separately from what its buy button grants.
    int tab;
    int offer;     // ShopControl's offer number, or -1 for diamonds
    int diamonds;  // for a diamond sale
    const char* about;
};
// The position is the sale index, which also names the window and its text terms, so reordering
// rows would pair goods with another sale's title.
constexpr SaleOffer kSales[] = {
    {kOffersTab, ShopControl::kSilverBoost, 0, "ShopSilverBoostAbout"},
    {kOffersTab, ShopControl::kGoldBoost, 0, "ShopGoldBoostAbout"},
    {kOffersTab, ShopControl::kDiamondPack, 0, "ShopDiamondPackAbout"},
    {kDiamondsTab, -1, 600, "SaleDiamonds"},
    {kDiamondsTab, -1, 300, "SaleDiamonds"},
};

// The callback keeps the sale pointer, not a copy, so the offer must outlive the template; kSales
// entries do. A null sale makes a reminder, which gets no purchase control.
Template Offer(const LayoutSet& layouts, const std::string& name, const char* layout, const std::string& terms,
               int tab, const SaleOffer* sale) {
    return LayoutTemplate(name, layouts.Find(layout), [terms, tab, sale](SceneObject& root, LayoutBuild& build) {
        build.Target(AudioControl::myInstance(root.engine()));
        auto* panel = root.AddComponent<PanelControl>();
        // The offer's tab is the sale's, so the one layout serves every sale.
        if (auto* shop = build.Get<Button>("Panel/OpenShop")) shop->Bind(panel, "OpenShop", tab);
        // With terms "Sale2" the title's term is "Sale2Title" and the body's "Sale2Body".
        SetTerm(build, "Panel/Title", terms + "Title");
        SetTerm(build, "Panel/Body", terms + "Body");
        if (sale) {
            auto* grant = root.AddComponent<SalePurchaseControl>();
            if (auto* buy = build.Get<Button>("Panel/Buy")) {
                // Sale 0 passes its offer number to Purchase; sale 3 has offer -1, so
                // PurchaseDiamond gets 600 and the label's argument is "600".
                if (sale->offer >= 0) buy->Bind(grant, "Purchase", sale->offer);
                else buy->Bind(grant, "PurchaseDiamond", sale->diamonds);
            }
            if (auto* about = build.Get<LocalizedText>("Panel/Offer")) {
                about->term = sale->about;
                if (sale->offer < 0) about->args = {std::to_string(sale->diamonds)};
                about->Localize();
            }
        }
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Close");
    });
}

}  // namespace

Template MakeGoldNotice(const LayoutSet& layouts, const std::string& name) {
    return Notice(layouts, name, "notice_gold", true);
}

Template MakeDiamondNotice(const LayoutSet& layouts) {
    return Notice(layouts, "NotEnoughDiamond", "notice_diamond", false);
}

std::vector<Template> MakeSaleWindows(const LayoutSet& layouts) {
    std::vector<Template> out;
    // The bound matches the rows of kSales; a new row needs it raised too.
    for (int i = 0; i < 5; ++i) {
        const SaleOffer& sale = kSales[i];
        out.push_back(Offer(layouts, "Sale" + std::to_string(i), "sale", "Sale" + std::to_string(i), sale.tab, &sale));
    }
    return out;
}

std::vector<Template> MakeRemindWindows(const LayoutSet& layouts) {
    std::vector<Template> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(
            Offer(layouts, "Remind" + std::to_string(i), "remind", "Remind" + std::to_string(i), kOffersTab, nullptr));
    return out;
}

}  // namespace zt
