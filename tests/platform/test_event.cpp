/*
 * Checks ofEvent's listener bookkeeping: which listeners a notify calls, in what order by
 * priority, and how removal and repeated adding change that.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofEvent.h"

namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* calls;
    void first(int&) { calls->push_back(name + ".first"); }
    void second(int&) { calls->push_back(name + ".second"); }
};

struct EventTest : ::testing::Test {
    std::vector<std::string> calls;
    // calls is declared before a and b, so its address is valid when they are built; both append
    // to it, giving one order across listeners.
    Listener a{"a", &calls}, b{"b", &calls};
    ofEvent<int> event;
    int args = 0;
};

// Lower priority numbers run first and ties keep the order of adding: a.second at 0, b.first at
// 100, then a.first before b.second at 200.
TEST_F(EventTest, ListenersRunByPriorityThenInOrderOfAdding) {
    ofAddListener(event, &a, &Listener::first, 200);
    ofAddListener(event, &b, &Listener::first, 100);
    ofAddListener(event, &b, &Listener::second, 200);
    ofAddListener(event, &a, &Listener::second, 0);
    event.notify(args);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.second", "b.first", "a.first", "b.second"}));
}

TEST_F(EventTest, RemovalTakesOnlyTheSameObjectAndMethod) {
    ofAddListener(event, &a, &Listener::first, 200);
    ofAddListener(event, &a, &Listener::second, 200);
    ofAddListener(event, &b, &Listener::first, 200);
    ofRemoveListener(event, &a, &Listener::first, 200);
    ofRemoveListener(event, &b, &Listener::second, 200);  // never added: nothing happens
    event.notify(args);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.second", "b.first"}));
}

// Re-adding after the removal puts a.first behind b.first, and the second identical add does not
// make a third entry.
TEST_F(EventTest, AddingTheSameListenerTwiceLeavesOne) {
    ofAddListener(event, &a, &Listener::first, 200);
    ofAddListener(event, &b, &Listener::first, 200);
    ofRemoveListener(event, &a, &Listener::first, 200);  // what registering does: remove, then add
    ofAddListener(event, &a, &Listener::first, 200);
    ofAddListener(event, &a, &Listener::first, 200);
    EXPECT_EQ(event.size(), 2u);
    event.notify(args);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.first", "a.first"}));
}

// A listener that removes another one during the same notify: the removed one is not called.
struct Remover {
    ofEvent<int>* event;
    Listener* victim;
    void run(int&) { ofRemoveListener(*event, victim, &Listener::first, 200); }
};

// The remover at 100 runs before b at 200 and removes it, so b is skipped while a at 300 still
// runs.
TEST_F(EventTest, AListenerRemovedDuringNotifyIsNotCalled) {
    Remover remover{&event, &b};
    ofAddListener(event, &remover, &Remover::run, 100);
    ofAddListener(event, &b, &Listener::first, 200);
    ofAddListener(event, &a, &Listener::first, 300);
    event.notify(args);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first"}));
}

}  // namespace
