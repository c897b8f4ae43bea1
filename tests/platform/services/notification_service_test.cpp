/*
 * Checks how notifications are scheduled, listed, cancelled, replaced, refused and delivered,
 * through the Services of the fixture's Runtime. The tests build notifications with fire times
 * relative to the manual clock and read the schedule back as a list of titles. No test waits on
 * real time: a notification comes due when the clock is advanced, and its delivery is seen on the
 * next Tick.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/services_fixture.h"

namespace eng::services::test {
namespace {

using std::chrono::seconds;

class NotificationServiceTest : public ServicesTest {
  protected:
    // Runs before the test body, because Make puts its notifications on "game" and Schedule throws
    // for a channel that is not registered.
    NotificationServiceTest() { notes().RegisterChannel({"game", "Game", "Reminders", 3}); }

    NotificationService& notes() { return services().notifications(); }

    Notification Make(std::string title, int inSeconds) {
        Notification n;
        n.title = std::move(title);
        // Built from n.title, since title has already been moved from: "soon" gives "text of
        // soon".
        n.text = "text of " + n.title;
        n.smallIcon = "icon_0";
        n.largeIcon = "icon_1";
        n.badgeNumber = 1;
        n.fireTimeUtc = clock_->UtcNow() + seconds(inSeconds);
        n.channelId = "game";
        return n;
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const auto& n : notes().ScheduledNotifications()) out.push_back(n.title);
        return out;
    }
};

TEST_F(NotificationServiceTest, ScheduledNotificationsAreListedByFireTimeWithAllTheirFields) {
    // The later one is scheduled first, so the listed order soon, late can only come from the fire
    // times and not from the order of the calls.
    const int late = notes().Schedule(Make("late", 600));
    const int soon = notes().Schedule(Make("soon", 60));
    EXPECT_NE(late, soon);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"soon", "late"}));

    const Notification first = notes().ScheduledNotifications().front();
    EXPECT_EQ(first.id, soon);
    EXPECT_EQ(first.text, "text of soon");
    EXPECT_EQ(first.smallIcon, "icon_0");
    EXPECT_EQ(first.largeIcon, "icon_1");
    EXPECT_EQ(first.badgeNumber, 1);
    EXPECT_EQ(first.channelId, "game");
    // An exact match is possible because the manual clock has not been advanced since Make read
    // it.
    EXPECT_EQ(first.fireTimeUtc, clock_->UtcNow() + seconds(60));
}

TEST_F(NotificationServiceTest, CancelByIdAndCancelAll) {
    const int a = notes().Schedule(Make("a", 10));
    notes().Schedule(Make("b", 20));
    notes().Schedule(Make("c", 30));
    notes().Cancel(a);
    notes().Cancel(12345);  // unknown: nothing happens
    EXPECT_EQ(Titles(), (std::vector<std::string>{"b", "c"}));
    notes().CancelAll();
    EXPECT_TRUE(notes().ScheduledNotifications().empty());
}

TEST_F(NotificationServiceTest, TheSameIdReplacesTheScheduledOne) {
    Notification n = Make("first", 100);
    n.id = 7;
    notes().Schedule(n);
    Notification again = Make("second", 200);
    again.id = 7;
    // An id set by the caller is kept and returned. One title is left, so the second notification
    // took the place of the first and did not add an entry.
    EXPECT_EQ(notes().Schedule(again), 7);
    EXPECT_EQ(Titles(), std::vector<std::string>{"second"});
}

TEST_F(NotificationServiceTest, BadNotificationsAreRefusedAndNothingIsScheduled) {
    Notification noChannel = Make("x", 10);
    noChannel.channelId = "unregistered";
    EXPECT_THROW(notes().Schedule(noChannel), std::invalid_argument);
    Notification badge = Make("y", 10);
    badge.badgeNumber = -1;
    EXPECT_THROW(notes().Schedule(badge), std::invalid_argument);
    EXPECT_THROW(notes().RegisterChannel({}), std::invalid_argument);
    EXPECT_TRUE(notes().ScheduledNotifications().empty());
}

TEST_F(NotificationServiceTest, DueNotificationsAreDeliveredOnTheFrameLoop) {
    notes().Schedule(Make("due", 1));
    notes().Schedule(Make("later", 3600));
    std::vector<std::string> shown;
    auto c = services().localNotifications().delivered().Subscribe(
        [&](const Notification& n) { shown.push_back(n.title); });
    Tick();
    EXPECT_TRUE(shown.empty());
    // The due notification fires at 1 second and the other at 3600. Advancing by 2 passes only the
    // first, which the next Tick shows and takes off the schedule.
    clock_->Advance(2);
    Tick();
    EXPECT_EQ(shown, std::vector<std::string>{"due"});
    EXPECT_EQ(Titles(), std::vector<std::string>{"later"});
    EXPECT_EQ(services().localNotifications().deliveredNotifications().size(), 1u);
}

}  // namespace
}  // namespace eng::services::test
