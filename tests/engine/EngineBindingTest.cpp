// Operations and fields registered by name: button bindings, field lookup, finding components.
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Button.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

// Drives the registry that reaches a component's operations and fields by name, with the fixture's
// ProbeShop as the registered type. A Button keeps bindings of target, operation name and
// argument; a press runs them, and Invoke runs a single one made by hand. Fields are read as scene
// objects by index, and components are looked up by type name. Where a test destroys something and
// then expects the references to it to be empty, it steps a frame in between. The last test needs
// no engine and checks only how arguments are written as text.
TEST_F(EngineTest, ButtonBindingRunsTheNamedOperationWithItsArgument) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    ProbeShop* shop = canvas->AddChild("Shop")->AddComponent<ProbeShop>();
    Button* b = canvas->AddChild("Buy", {0, 0, 100, 100})->AddComponent<Button>();
    b->Bind(shop, "Open");
    b->Bind(shop, "Buy", 3);
    b->Bind(shop, "Scale", 2.5f);
    b->Bind(shop, "Named", "Skins");
    b->Bind(shop, "Named", std::string("Rivals"));
    b->Bind(shop, "Toggle", true);
    // Writes to the fixture's journal while the bound operations write to shop->calls, so the two
    // kinds of action are checked apart.
    b->listeners.push_back([&] { journal.push_back("listener"); });
    ASSERT_EQ(b->onClick.size(), 6u);
    // Index 3 is the "Skins" literal. A char pointer converts to bool by a built-in conversion,
    // which C++ overload resolution prefers to building a std::string, so text could otherwise end
    // up as a bool.
    EXPECT_TRUE(std::holds_alternative<std::string>(b->onClick[3].arg)) << "a text literal binds as text";

    EXPECT_TRUE(engine.Press(*b));
    EXPECT_EQ(shop->calls, (Journal{"Open", "Buy 3", "Scale 2.5", "Named Skins", "Named Rivals", "Toggle on"}));
    EXPECT_EQ(Take(), (Journal{"listener"}));

    const TypeInfo* info = TypeRegistry::Instance().Find("ProbeShop");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "ProbeShop");
    const std::map<std::string, OperationInfo::ArgType> ops{
        {"Open", OperationInfo::ArgType::None},   {"Buy", OperationInfo::ArgType::Int},
        {"Scale", OperationInfo::ArgType::Float}, {"Named", OperationInfo::ArgType::String},
        {"Toggle", OperationInfo::ArgType::Bool},
    };
    // Equal sizes plus a successful lookup of each expected name mean that nothing extra is
    // registered either.
    EXPECT_EQ(info->operations.size(), ops.size());
    for (const auto& [name, type] : ops) {
        auto it = info->operations.find(name);
        ASSERT_NE(it, info->operations.end()) << name;
        EXPECT_EQ(it->second.argType, type) << name;
    }

    // Unknown operation or a removed target: refused, nothing runs.
    shop->calls.clear();
    LogCapture logs(engine);
    EXPECT_FALSE(TypeRegistry::Instance().Invoke(Binding{shop, "Sell", {}}));
    EXPECT_EQ(logs.errors.size(), 1u);
    // Made while the shop is still alive; after the Step below only this binding is used, and the
    // raw pointer is left alone.
    Binding later{shop, "Buy", 1};
    shop->gameObject().Destroy();
    Step();
    EXPECT_FALSE(TypeRegistry::Instance().Invoke(later));
    EXPECT_TRUE(engine.Press(*b));  // the bindings have nothing left to call; listeners still run
    EXPECT_EQ(Take(), (Journal{"listener"}));
}

TEST_F(EngineTest, RegisteredFieldsAreReachableByName) {
    SceneObject* canvas = engine.CreateRoot("Canvas");
    ProbeShop* shop = canvas->AddChild("Shop")->AddComponent<ProbeShop>();
    SceneObject* window = canvas->AddChild("Window");
    SceneObject* helperObj = canvas->AddChild("Helper");
    shop->target = window;
    // Rec puts a ProbeRecorder on helperObj, so this field refers to a component, yet the lookup
    // below yields the object that carries it.
    shop->helper = Rec(helperObj, "h");
    // The empty entry in the middle still counts: the list reports 3, and helperObj stays at index
    // 2.
    shop->items = {window, nullptr, helperObj};

    const TypeInfo* info = TypeRegistry::Instance().Find("ProbeShop");
    ASSERT_NE(info, nullptr);
    // Stops the test here on a wrong count, before the at() calls, which throw for a missing name.
    ASSERT_EQ(info->fields.size(), 3u);
    const FieldInfo& target = info->fields.at("target");
    const FieldInfo& helper = info->fields.at("helper");
    const FieldInfo& items = info->fields.at("items");
    EXPECT_EQ(target.count(*shop), 1);
    EXPECT_EQ(target.object(*shop, 0), window);
    EXPECT_EQ(target.object(*shop, 1), nullptr);
    EXPECT_EQ(helper.object(*shop, 0), helperObj) << "a component field names its object";
    EXPECT_EQ(items.count(*shop), 3);
    EXPECT_EQ(items.object(*shop, 0), window);
    EXPECT_EQ(items.object(*shop, 1), nullptr);
    EXPECT_EQ(items.object(*shop, 2), helperObj);
    EXPECT_EQ(items.object(*shop, 3), nullptr);
    // Valid indexes are 0 to 2, so 3 and -1 are the nearest ones outside at either end, and both
    // give null.
    EXPECT_EQ(items.object(*shop, -1), nullptr);

    window->Destroy();
    helperObj->Destroy();
    Step();
    EXPECT_EQ(target.object(*shop, 0), nullptr);
    EXPECT_EQ(helper.object(*shop, 0), nullptr);
    EXPECT_EQ(items.object(*shop, 2), nullptr);
    EXPECT_EQ(TypeRegistry::Instance().Find("NoSuchType"), nullptr);
}

TEST_F(EngineTest, FindComponentReturnsTheNewestLiveOne) {
    SceneObject* a = engine.CreateRoot("A");
    SceneObject* b = engine.CreateRoot("B");
    // Creation order decides the answers below: the shop on B comes after this one, with a
    // ProbeOther between them to show that other types are passed over.
    ProbeShop* first = a->AddComponent<ProbeShop>();
    b->AddComponent<ProbeOther>();
    ProbeShop* second = b->AddComponent<ProbeShop>();
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), second);
    EXPECT_EQ(engine.Find<ProbeShop>(), second);
    EXPECT_EQ(engine.FindComponentByType("ProbeOther"), b->GetComponent<ProbeOther>());

    b->Destroy();  // going away already counts as gone
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), first);
    EXPECT_EQ(engine.Find<ProbeShop>(), first);
    Step();
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), first);
    EXPECT_EQ(engine.FindComponentByType("ProbeOther"), nullptr);
    a->Destroy();
    Step();
    EXPECT_EQ(engine.FindComponentByType("ProbeShop"), nullptr);
    EXPECT_EQ(engine.Find<ProbeShop>(), nullptr);
}

// A whole float loses its decimals, so 1.0f gives the same "1" an int would; text is put in
// quotes, and an empty argument gives an empty string.
TEST(BindArgTest, DescribesArgumentsAsText) {
    const std::pair<BindArg, std::string> cases[] = {
        {BindArg{}, ""},          {BindArg{3}, "3"},           {BindArg{-12}, "-12"},
        {BindArg{2.5f}, "2.5"},   {BindArg{1.0f}, "1"},        {BindArg{0.0f}, "0"},
        {BindArg{-0.25f}, "-0.25"}, {BindArg{100.0f}, "100"},  {BindArg{std::string("Shop")}, "\"Shop\""},
        {BindArg{true}, "true"},  {BindArg{false}, "false"},
    };
    for (const auto& [arg, text] : cases) EXPECT_EQ(DescribeArg(arg), text);
}

}  // namespace
}  // namespace zt::test
