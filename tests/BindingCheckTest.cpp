// Bindings are checked when they are made: an unknown operation or an argument the operation
// does not take is refused at once, naming the button's object path and the operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/EngineError.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {
namespace {

// Stands in for a real target: an operation appends its name and the argument it received to
// calls. Comparing that list shows which bindings ran, in what order, and what a converted
// argument looked like on arrival.
class ProbeCounter : public Component {
    ZT_COMPONENT(ProbeCounter)
public:
    std::vector<std::string> calls;
    void Reset() { calls.push_back("Reset"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    // Makes Add overloaded on purpose, and is itself left out of Reflect. With two Adds the bare
    // member name is ambiguous to the compiler, which is why the registration has to spell out a
    // signature.
    void Add(int n, int m) { calls.push_back("Add " + std::to_string(n + m)); }
    void Scale(float f) { calls.push_back("Scale " + DescribeArg(f)); }
    void Rename(const std::string& s) { calls.push_back("Rename " + s); }
    void Show(bool on) { calls.push_back(on ? "Show on" : "Show off"); }

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, Reset);
        // Picks the one-argument Add by its signature, so a binding to "Add" takes a single int.
        ZT_OP_AS(b, Add, void(int));
        ZT_OP(b, Scale);
        ZT_OP(b, Rename);
        ZT_OP(b, Show);
    }
};

// One button and one target in a small tree. The target sits at Canvas/Counter, away from the
// button's Canvas/Panel/Go, so finding the latter in a message proves the button's path is named
// and not the target's.
class BindingCheckTest : public ::testing::Test {
protected:
    Engine engine;
    ProbeCounter* counter = nullptr;
    Button* button = nullptr;
    void SetUp() override {
        SceneObject* canvas = engine.CreateRoot("Canvas");
        counter = canvas->AddChild("Counter")->AddComponent<ProbeCounter>();
        button = canvas->AddChild("Panel")->AddChild("Go", {0, 0, 50, 50})->AddComponent<Button>();
    }
    // what() of the refusal, or "" when Bind took it.
    std::string BindFailure(Component* target, const std::string& op, BindArg arg = {}) {
        // BindingError alone is caught; an exception of another type escapes and fails the test
        // instead of passing for a refusal.
        try {
            button->Bind(target, op, std::move(arg));
        } catch (const BindingError& e) {
            return e.what();
        }
        return "";
    }
};

// The message must also name the target's type, so that a reader can tell which component lacks
// the operation.
TEST_F(BindingCheckTest, RefusesAMisspeltOperationNamingPathAndOperation) {
    const std::string msg = BindFailure(counter, "Rest");
    EXPECT_NE(msg.find("Canvas/Panel/Go"), std::string::npos) << msg;
    EXPECT_NE(msg.find("Rest"), std::string::npos) << msg;
    EXPECT_NE(msg.find("ProbeCounter"), std::string::npos) << msg;
    EXPECT_TRUE(button->onClick.empty()) << "a refused binding is not kept";
}

TEST_F(BindingCheckTest, RefusesArgumentsOfTheWrongTypeAndTakesExactIntsAsFloats) {
    struct Case {
        const char* op;
        BindArg arg;
        bool taken;
    };
    // The order of rows matters: taken bindings pile up on the same button and run in this order
    // at the end. 16777217 is 2^24 + 1, one more than a float's 24-bit significand can hold; it
    // would round to 16777216, so it is refused, while 2 converts without loss.
    const Case cases[] = {
        {"Add", 3, true},
        {"Add", 2.0f, false},            // a float never becomes an int
        {"Add", std::string("3"), false},
        {"Add", BindArg{}, false},       // nothing given where a number is needed
        {"Add", true, false},
        {"Scale", 2, true},              // exact: taken as 2.0
        {"Scale", 16777217, false},      // no float holds it
        {"Scale", 2.5f, true},
        {"Rename", "Skins", true},
        {"Rename", 1, false},
        {"Show", false, true},
        {"Show", 1, false},
        {"Reset", BindArg{}, true},
        {"Reset", 1, false},             // an argument where none is taken
    };
    for (const Case& c : cases) {
        const std::string msg = BindFailure(counter, c.op, c.arg);
        // An empty message means the binding was taken, so this one comparison covers rows of both
        // kinds.
        EXPECT_EQ(msg.empty(), c.taken) << c.op << " " << DescribeArg(c.arg) << ": " << msg;
        if (!c.taken) {
            EXPECT_NE(msg.find("Canvas/Panel/Go"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.op), std::string::npos) << msg;
        }
    }
    // One press runs the six taken bindings. A refused one that had been kept would show up as an
    // extra call or a gap in the order.
    ASSERT_TRUE(engine.Press(*button));
    EXPECT_EQ(counter->calls,
              (std::vector<std::string>{"Add 3", "Scale 2", "Scale 2.5", "Rename Skins", "Show off", "Reset"}));
}

TEST_F(BindingCheckTest, RefusesAnUnsetTargetAndFailsTheBuildThatMadeIt) {
    // Without a target there is no type to look the operation up in, yet the refusal still has to
    // name the button.
    EXPECT_NE(BindFailure(nullptr, "Reset").find("Canvas/Panel/Go"), std::string::npos);

    // Inside a scene build the refusal leaves the build; the engine goes on.
    EXPECT_THROW(engine.Build([&] {
        Button* b = engine.CreateRoot("Window")->AddComponent<Button>();
        // The name exists but "three" is a string where Add takes an int, so the exception is
        // thrown from inside the build callback and has to travel out through Build.
        b->Bind(counter, "Add", "three");
    }),
                 BindingError);
    // Stepping, creating and pressing after the failed build shows that the engine was not left
    // half way through it. The counter comes from SetUp, so it outlives the failed build and its
    // calls show that Add never ran.
    engine.Step(1.0f / 60);
    SceneObject* later = engine.CreateRoot("Later");
    Button* ok = later->AddComponent<Button>();
    ok->Bind(counter, "Reset");
    EXPECT_TRUE(engine.Press(*ok));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Reset"}));
}

// Bindings pushed straight into onClick skip the check in Bind, so the check at press time is the
// one under test here.
TEST_F(BindingCheckTest, AHandMadeBindingOfTheWrongTypeNeverRunsWithAStandIn) {
    std::vector<std::string> errors;
    engine.log().SetSink([&](bool isError, const std::string& l) {
        if (isError) errors.push_back(l);
    });
    // Tools may fill onClick directly; running it checks again instead of passing 0 or "".
    button->onClick.push_back(Binding{counter, "Add", std::string("x")});
    // The missing argument must not turn into an empty string, which would be recorded as a call
    // to Rename.
    button->onClick.push_back(Binding{counter, "Rename", BindArg{}});
    // Placed last to show that the two bad bindings before it do not stop the rest; the int 4 is
    // exact as a float and is taken.
    button->onClick.push_back(Binding{counter, "Scale", 4});
    EXPECT_TRUE(engine.Press(*button));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Scale 4"}));
    // One error line for each of the two bad bindings; the good one logs none.
    EXPECT_EQ(errors.size(), 2u);
}

TEST(BindingMacros, RegisterEachNameOnceWithItsArgumentType) {
    Engine engine;
    engine.CreateRoot("R")->AddComponent<ProbeCounter>();
    const TypeInfo* info = TypeRegistry::Instance().Find("ProbeCounter");
    ASSERT_NE(info, nullptr);
    using A = OperationInfo::ArgType;
    const std::map<std::string, A> expected{
        {"Reset", A::None}, {"Add", A::Int}, {"Scale", A::Float}, {"Rename", A::String}, {"Show", A::Bool}};
    // Equal sizes plus every expected name found below leave no room for a surplus entry, such as
    // a second Add for the two-argument overload.
    ASSERT_EQ(info->operations.size(), expected.size());
    for (const auto& [name, type] : expected) {
        auto it = info->operations.find(name);
        ASSERT_NE(it, info->operations.end()) << name;
        EXPECT_EQ(it->second.argType, type) << name;
    }
}

}  // namespace
}  // namespace zt
