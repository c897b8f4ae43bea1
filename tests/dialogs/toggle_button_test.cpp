// The on/off button as the option dialogs carry it, tapped through the event system: its
// looks follow each state set, a subscriber after SetData hears only later taps, and a second
// SetData starts a new stream that earlier subscribers no longer hear.
#include "dialogs/toggle_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/dlg_option_simple.h"
#include "dialogs/monster_side_road.h"
#include "platform/rx/subscription.h"
#include "platform/ui/text.h"

namespace Brevik::testing {
namespace {

class ToggleButtonTest : public MonsterSideRoad {};

TEST_F(ToggleButtonTest, TapsFlipTheStateAndEachSetDataStartsANewStream) {
    Fresh();
    auto* d = Open<Dialogs::dlg_option_simple>();
    d->SetData();
    Seconds(0.5f);
    auto* toggle = Child(d, "se").GetComponent<ToggleButton>();
    ASSERT_NE(toggle, nullptr);
    const auto looks = [&] { return std::vector<bool>{Active(d, "se/on"), Active(d, "se/off")}; };

    toggle->SetData("Effects", true);
    EXPECT_EQ(TextAt(d, "se/text"), "Effects");
    EXPECT_EQ(looks(), (std::vector<bool>{true, false}));
    std::vector<bool> first, second;
    auto a = toggle->OnToggle().Subscribe([&](bool on) { first.push_back(on); });
    EXPECT_TRUE(first.empty()) << "subscribed after SetData: nothing yet";
    Tap(d, "se/button");
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_FALSE(toggle->State());
    EXPECT_EQ(looks(), (std::vector<bool>{false, true}));

    toggle->SetData("Effects", false);
    auto b = toggle->OnToggle().Subscribe([&](bool on) { second.push_back(on); });
    Tap(d, "se/button");
    Tap(d, "se/button");
    EXPECT_EQ(first, std::vector<bool>{false}) << "the earlier stream is silent";
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
    toggle->SetState(true);
    EXPECT_EQ(second, (std::vector<bool>{true, false, true})) << "SetState pushes too";
    EXPECT_EQ(looks(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Brevik::testing
