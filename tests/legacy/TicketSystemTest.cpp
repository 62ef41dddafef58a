/*
 * Runs a TicketSystem against a real preferences file and checks the label, the panel and the
 * stored count together. Counter() builds the scene and runs one frame. After a change the tests
 * run another frame before reading the label, while the panel and the file are checked straight
 * after the call.
 */
#include "legacy/hud/TicketSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/scene/Application.h"
#include "platform/PlatformServices.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {
struct Tickets : ::testing::Test {
    fs::path file = fs::path(::testing::TempDir()) / ("tickets-" + std::to_string(::getpid()) + ".json");
    TestApp t;
    Label* label = nullptr;
    SceneObject* panel = nullptr;

    void SetUp() override { fs::remove(file); }
    void TearDown() override { fs::remove(file); }
    // A test that needs a stored count must write the file before calling this, since the counter
    // is created and run here.
    TicketSystem& Counter() {
        PlatformServices::Current().preferences = std::make_shared<LocalPreferences>(file);
        SceneObject& root = t->CreateObject("Tickets");
        label = &root.AddChild("Count").AddComponent<Label>();
        panel = &root.AddChild("Out Of Tickets");
        panel->SetActive(false);
        // Fields are set before the creation step, as a template would.
        SceneObject& holder = t->CreateObject("Holder");
        // While the holder is inactive the component waits, so both pointers are in place when
        // SetActive(true) starts it.
        holder.SetActive(false);
        auto& counter = holder.AddComponent<TicketSystem>();
        counter.m_TicketLabel = label;
        counter.outOfTicketPanel = panel;
        holder.SetActive(true);
        t.Frame();
        return counter;
    }
};
}  // namespace

TEST_F(Tickets, AFirstStartHasOneTicketAndSpendingTheLastShowsThePanel) {
    TicketSystem& counter = Counter();
    EXPECT_EQ(TicketSystem::instance(), &counter);
    EXPECT_EQ(label->Text(), "1");

    EXPECT_TRUE(counter.TryDecreaseTickets());
    t.Frame();
    EXPECT_EQ(label->Text(), "0");
    EXPECT_FALSE(panel->ActiveSelf());
    // Spending the last ticket leaves the panel hidden; it is the refused attempt at zero that
    // shows it.
    EXPECT_FALSE(counter.TryDecreaseTickets());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(LocalPreferences(file).GetInt("Tickets"), 0);

    counter.IncreaseTickets(5);
    t.Frame();
    EXPECT_EQ(label->Text(), "5");
    EXPECT_EQ(LocalPreferences(file).GetInt("Tickets"), 5);

    // 5 plus the largest int would overflow, so the count must stop at that maximum.
    counter.IncreaseTickets(std::numeric_limits<int>::max());
    EXPECT_EQ(LocalPreferences(file).GetInt("Tickets"), std::numeric_limits<int>::max()) << "held, not wrapped";
}

TEST_F(Tickets, AStoredCountIsKeptAndASecondCounterDoesNotTakeOver) {
    LocalPreferences(file).SetInt("Tickets", 4);
    TicketSystem& first = Counter();
    EXPECT_EQ(label->Text(), "4");
    // The second counter comes up while the first is alive, and instance() must still return the
    // first.
    t->CreateObject("Second").AddComponent<TicketSystem>();
    EXPECT_EQ(TicketSystem::instance(), &first);
}
