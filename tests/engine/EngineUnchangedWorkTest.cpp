// What the frame leaves out when nothing changed must still happen once something does: grid
// layouts, repeating calls, bindings found by name, and components found by type.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Button.hpp"
#include "platform/engine/GridLayout.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

struct Placed {
    float x, y, w, h;
    bool operator==(const Placed&) const = default;
};
Placed PlacedOf(const SceneObject& o) { return {o.rect.x, o.rect.y, o.rect.w, o.rect.h}; }

TEST_F(EngineTest, GridLayoutFollowsEveryChangeAfterItHasLaidOut) {
    using Kids = std::vector<SceneObject*>;
    struct Case {
        const char* what;
        std::function<void(GridLayout&, Kids&)> change;
        std::vector<Placed> children;  // every child after the next frame, in order
        float height;
    };
    // Two columns of 10 x 10 cells, 1 apart, over children A, B and C; C starts switched off.
    const Placed offC{5, 5, 1, 1};
    const std::vector<Case> cases = {
        {"nothing", [](GridLayout&, Kids&) {}, {{0, 0, 10, 10}, {11, 0, 10, 10}, offC}, 11},
        {"a child switched on", [](GridLayout&, Kids& k) { k[2]->SetActive(true); },
         {{0, 0, 10, 10}, {11, 0, 10, 10}, {0, 11, 10, 10}}, 22},
        {"a child switched off", [](GridLayout&, Kids& k) { k[0]->SetActive(false); },
         {{0, 0, 10, 10}, {0, 0, 10, 10}, offC}, 11},
        {"a cell moved by someone else", [](GridLayout&, Kids& k) { k[1]->rect.y = 40; },
         {{0, 0, 10, 10}, {11, 0, 10, 10}, offC}, 11},
        {"a cell's x set to -0", [](GridLayout&, Kids& k) { k[0]->rect.x = -0.0f; },
         {{0, 0, 10, 10}, {11, 0, 10, 10}, offC}, 11},
        {"the height cut", [](GridLayout& g, Kids&) { g.gameObject().rect.h = 3; },
         {{0, 0, 10, 10}, {11, 0, 10, 10}, offC}, 11},
        {"one column", [](GridLayout& g, Kids&) { g.columns = 1; }, {{0, 0, 10, 10}, {0, 11, 10, 10}, offC}, 22},
        {"bigger cells", [](GridLayout& g, Kids&) { g.cellSize = {20, 5}; },
         {{0, 0, 20, 5}, {21, 0, 20, 5}, offC}, 11},
        {"padding", [](GridLayout& g, Kids&) { g.padding = 2; }, {{2, 2, 10, 10}, {13, 2, 10, 10}, offC}, 15},
        {"the order changed", [](GridLayout&, Kids& k) { k[1]->SetAsFirstSibling(); },
         {{0, 0, 10, 10}, {11, 0, 10, 10}, offC}, 11},
        {"a child removed", [](GridLayout&, Kids& k) { k[0]->Destroy(); }, {{0, 0, 10, 10}, offC}, 11},
        {"a child added", [](GridLayout& g, Kids&) { g.gameObject().AddChild("D"); },
         {{0, 0, 10, 10}, {11, 0, 10, 10}, offC, {0, 11, 10, 10}}, 22},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine e;
        SceneObject* bar = e.CreateRoot("Bar", {0, 0, 100, 0});
        auto* grid = bar->AddComponent<GridLayout>();
        grid->cellSize = {10, 10};
        grid->spacing = {1, 1};
        grid->columns = 2;
        Kids kids{bar->AddChild("A"), bar->AddChild("B"), bar->AddChild("C", {5, 5, 1, 1})};
        kids[2]->SetActive(false);
        e.Step(kDt);
        e.Step(kDt);  // laid out twice, the second time over its own work
        k.change(*grid, kids);
        e.Step(kDt);
        std::vector<Placed> got;
        for (int i = 0; i < bar->ChildCount(); ++i) got.push_back(PlacedOf(*bar->Child(i)));
        EXPECT_EQ(got, k.children);
        EXPECT_EQ(bar->rect.h, k.height);
        EXPECT_FALSE(std::signbit(bar->Child(0)->rect.x));
    }
}

TEST_F(EngineTest, RepeatingCallsAddedLaterStillRunOnTime) {
    SceneObject* o = engine.CreateRoot("R");
    ProbeRecorder* r = Rec(o, "r");
    r->logUpdates = false;
    std::vector<std::pair<char, uint64_t>> fired;
    auto note = [&](char which) { fired.emplace_back(which, engine.time().frameCount); };
    r->Repeat(10, 0, [&] { note('L'); });  // keeps the earliest due time far off
    Step(4);
    // From an Update: due in this very frame's repeat phase.
    r->onUpdate = [&] {
        r->onUpdate = nullptr;
        r->Repeat(0, 0, [&] {
            note('U');
            r->Repeat(2.0f / 60, 0, [&] { note('N'); });  // made during the walk: frame 7
        });
    };
    Step(4);
    // Cancelling the earliest call leaves the later one on time.
    const int soon = r->Repeat(1.0f / 60, 0, [&] { note('X'); });
    r->Repeat(3.0f / 60, 0, [&] { note('Y'); });
    r->CancelRepeat(soon);
    Step(4);
    EXPECT_EQ(fired, (std::vector<std::pair<char, uint64_t>>{{'U', 5}, {'N', 7}, {'Y', 11}}));
}

// Swaps its button's only binding for another while it runs.
class ProbeRebinder : public Component {
    ZT_COMPONENT(ProbeRebinder)
public:
    Button* button = nullptr;
    Journal calls;
    void Swap(const std::string& why) {
        button->onClick.clear();
        button->Bind(this, "Other");
        calls.push_back("Swap " + why);  // its argument outlives the binding it came from
    }
    void Other() { calls.push_back("Other"); }
    static void Reflect(TypeBuilder<ProbeRebinder>& b) { b.Op("Swap", &ProbeRebinder::Swap).Op("Other", &ProbeRebinder::Other); }
};

TEST_F(EngineTest, ABindingFollowsEditsMadeAfterItFirstRan) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    ProbeShop* shop = canvas->AddChild("Shop")->AddComponent<ProbeShop>();
    ProbeOther* other = canvas->AddChild("Other")->AddComponent<ProbeOther>();
    Button* b = canvas->AddChild("B", {0, 0, 10, 10})->AddComponent<Button>();
    b->Bind(shop, "Buy", 3);
    LogCapture logs(engine);
    EXPECT_TRUE(engine.Press(*b));
    EXPECT_TRUE(engine.Press(*b));
    b->onClick[0].operation = "Named";
    b->onClick[0].arg = std::string("Skins");
    EXPECT_TRUE(engine.Press(*b));
    b->onClick[0].operation = "Scale";
    b->onClick[0].arg = 2;  // an int the float operation takes
    EXPECT_TRUE(engine.Press(*b));
    EXPECT_EQ(shop->calls, (Journal{"Buy 3", "Buy 3", "Named Skins", "Scale 2"}));
    EXPECT_TRUE(logs.errors.empty());

    b->onClick[0].operation = "Sell";
    EXPECT_TRUE(engine.Press(*b));
    b->onClick[0] = Binding{other, "Open", {}};  // the same name on a type without it
    EXPECT_TRUE(engine.Press(*b));
    b->onClick[0] = Binding{shop, "Open", 1};  // an argument the operation does not take
    EXPECT_TRUE(engine.Press(*b));
    EXPECT_EQ(shop->calls.size(), 4u);
    EXPECT_EQ(logs.errors.size(), 3u);

    // A copy found through the original runs as it did.
    b->onClick[0] = Binding{shop, "Toggle", true};
    EXPECT_TRUE(engine.Press(*b));
    const Binding copy = b->onClick[0];
    EXPECT_TRUE(TypeRegistry::Instance().Invoke(copy));
    EXPECT_EQ(shop->calls, (Journal{"Buy 3", "Buy 3", "Named Skins", "Scale 2", "Toggle on", "Toggle on"}));

    // An action that replaces its own binding: this press runs the old one, the next the new.
    auto* rebinder = canvas->AddChild("Rebinder")->AddComponent<ProbeRebinder>();
    Button* swap = canvas->AddChild("Swap", {0, 0, 10, 10})->AddComponent<Button>();
    rebinder->button = swap;
    swap->Bind(rebinder, "Swap", std::string("a text long enough to live on the heap"));
    EXPECT_TRUE(engine.Press(*swap));
    EXPECT_TRUE(engine.Press(*swap));
    EXPECT_EQ(rebinder->calls, (Journal{"Swap a text long enough to live on the heap", "Other"}));
}

class ProbeBase : public Component {
    ZT_COMPONENT(ProbeBase)
};
class ProbeDerived : public ProbeBase {
    ZT_COMPONENT(ProbeDerived)
};
template <int N>
class ProbeNumbered : public Component {
    ZT_COMPONENT(ProbeNumbered)
};

template <int... N>
void AddNumbered(SceneObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<ProbeNumbered<N>>(), ...);
}

TEST_F(EngineTest, ComponentsAreFoundByTypeAndBaseTypeAsOftenAsAsked) {
    SceneObject* crowded = engine.CreateRoot("Crowded");
    // More kinds of component than any finder keeps answers for, before the one asked for.
    AddNumbered(*crowded, std::make_integer_sequence<int, 24>{});
    auto* derived = crowded->AddComponent<ProbeDerived>();
    SceneObject* plain = engine.CreateRoot("Plain");
    auto* base = plain->AddComponent<ProbeBase>();
    plain->AddComponent<ProbeOther>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(crowded->GetComponent<ProbeBase>(), derived);
        EXPECT_EQ(crowded->GetComponent<ProbeDerived>(), derived);
        EXPECT_EQ(crowded->GetComponent<ProbeOther>(), nullptr);
        EXPECT_NE(crowded->GetComponent<ProbeNumbered<23>>(), nullptr);
        EXPECT_EQ(crowded->GetComponent<Component>(), crowded->Components().front().get());
        EXPECT_EQ(plain->GetComponent<ProbeBase>(), base);
        EXPECT_EQ(plain->GetComponent<ProbeDerived>(), nullptr);
        EXPECT_EQ(plain->GetComponent<ProbeOther>(), plain->Components()[1].get());
        EXPECT_EQ(plain->GetComponent<ProbeNumbered<0>>(), nullptr);
    }
}

}  // namespace
}  // namespace zt::test
