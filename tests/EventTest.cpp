#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.hpp"

namespace zt::test {
namespace {

using Trace = std::vector<std::string>;

TEST(EventTest, SubscribersRunByPriorityThenInSubscriptionOrder) {
    Event<int> e;
    Trace trace;
    auto add = [&](const char* name, int priority) {
        return e.Subscribe([&trace, name](const int& v) { trace.push_back(name + std::to_string(v)); }, priority);
    };
    auto late = add("late", 20);
    auto firstTie = add("tieA", 10);
    auto early = add("early", 0);
    auto secondTie = add("tieB", 10);
    e.Publish(1);
    EXPECT_EQ(trace, (Trace{"early1", "tieA1", "tieB1", "late1"}));

    // An ended subscription is skipped, the others keep their order.
    firstTie.Reset();
    EXPECT_FALSE(firstTie.Active());
    trace.clear();
    e.Publish(2);
    EXPECT_EQ(trace, (Trace{"early2", "tieB2", "late2"}));
    EXPECT_EQ(e.SubscriberCount(), 3u);
}

TEST(EventTest, UnsubscribingDuringAPublishIsSafeAndTakesEffectAtOnce) {
    Event<> e;
    Trace trace;
    Event<>::Subscription self, second, third;
    self = e.Subscribe([&] {
        trace.push_back("self");
        self.Reset();    // ends itself while it runs
        third.Reset();   // and one that has not run yet
    });
    second = e.Subscribe([&] { trace.push_back("second"); });
    third = e.Subscribe([&] { trace.push_back("third"); });
    e.Publish();
    EXPECT_EQ(trace, (Trace{"self", "second"}));
    trace.clear();
    e.Publish();
    EXPECT_EQ(trace, (Trace{"second"}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, SubscribingDuringAPublishJoinsFromTheNextPublish) {
    Event<int> e;
    Trace trace;
    std::vector<Event<int>::Subscription> added;
    auto adder = e.Subscribe([&](const int& v) {
        trace.push_back("adder" + std::to_string(v));
        if (v == 1) added.push_back(e.Subscribe([&](const int& w) { trace.push_back("new" + std::to_string(w)); }, -5));
    });
    e.Publish(1);
    EXPECT_EQ(trace, (Trace{"adder1"}));
    trace.clear();
    e.Publish(2);
    EXPECT_EQ(trace, (Trace{"new2", "adder2"}));  // placed by its priority once settled
}

TEST(EventTest, NestedPublishReachesEverySubscriberAndRemovalWaitsForTheOuterOne) {
    Event<int> e;
    Trace trace;
    Event<int>::Subscription outer, inner;
    outer = e.Subscribe([&](const int& v) {
        trace.push_back("outer" + std::to_string(v));
        if (v == 1) {
            e.Publish(2);
            inner.Reset();
        }
    });
    inner = e.Subscribe([&](const int& v) { trace.push_back("inner" + std::to_string(v)); });
    e.Publish(1);
    EXPECT_EQ(trace, (Trace{"outer1", "outer2", "inner2"}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, TokensOutliveTheirEventAndMovesKeepOneSubscription) {
    Event<>::Subscription kept;
    int calls = 0;
    {
        Event<> e;
        Event<>::Subscription first = e.Subscribe([&] { ++calls; });
        kept = std::move(first);
        EXPECT_FALSE(first.Active());
        first.Reset();  // the moved-from token ends nothing
        e.Publish();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(kept.Active());
    }
    EXPECT_FALSE(kept.Active());
    kept.Reset();  // the event is gone: nothing to do, nothing touched

    // A subscriber may remove the object that owns the event while it is being published.
    auto owner = std::make_unique<Event<>>();
    Event<>::Subscription killer = owner->Subscribe([&] { owner.reset(); });
    Event<>::Subscription after = owner->Subscribe([&] { ++calls; });
    owner->Publish();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 2);  // the publish that was running still reached its subscribers
}

}  // namespace
}  // namespace zt::test
