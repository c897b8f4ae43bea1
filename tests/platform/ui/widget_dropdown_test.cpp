// Dropdowns: value changes from code and from the opened list, caption, closing.
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

class DropdownTest : public UiTest {
  protected:
    DropdownTest() {
        canvas_ = MakeCanvas("canvas");
        GameObject* go = MakeImage("dropdownApiList", canvas_, {0, 300}, {400, 60})->gameObject();
        dd_ = go->AddComponent<Dropdown>();
        caption_ = MakeRect("Label", go, {}, {400, 60})->AddComponent<Text>();
        caption_->SetRaycastTarget(false);
        dd_->SetCaptionText(caption_);
        dd_->AddOptions(std::vector<std::string>{"Echo", "Login", "Ranking"});
        dd_->onValueChanged().AddListener([this](int v) { seen_.push_back(v); });
    }
    // The listeners write into this fixture: the widgets go before it does.
    void TearDown() override { Object::DestroyImmediate(canvas_); }
    GameObject* canvas_;
    Dropdown* dd_;
    Text* caption_;
    std::vector<int> seen_;
};

TEST_F(DropdownTest, ValueFromCodeClampsAndNotifiesOnChange) {
    EXPECT_EQ(caption_->text(), "Echo");
    dd_->SetValue(2);
    dd_->SetValue(2);
    dd_->SetValue(99);  // clamps to 2: no change
    dd_->SetValue(-5);
    EXPECT_EQ(dd_->value(), 0);
    dd_->SetValueWithoutNotify(1);
    EXPECT_EQ(caption_->text(), "Login");
    EXPECT_EQ(seen_, (std::vector<int>{2, 0}));

    dd_->ClearOptions();
    EXPECT_EQ(dd_->value(), 0);
    EXPECT_EQ(caption_->text(), "");
    dd_->SetValue(1);  // nothing to choose
    EXPECT_EQ(seen_.size(), 2u);
}

TEST_F(DropdownTest, TapOpensTheListAndTappingAnItemChoosesIt) {
    Tap(*dd_->gameObject());
    ASSERT_TRUE(dd_->IsExpanded());
    auto items = dd_->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2]->name(), "Item 2: Ranking");
    Tap(*items[2]);
    EXPECT_FALSE(dd_->IsExpanded());
    EXPECT_EQ(dd_->value(), 2);
    EXPECT_EQ(caption_->text(), "Ranking");
    EXPECT_EQ(seen_, (std::vector<int>{2}));

    // The list sits over everything, and a tap beside it only closes it.
    int behind = 0;
    CountingButton("behind", canvas_, &behind, {600, -300});
    Tap(*dd_->gameObject());
    ASSERT_TRUE(dd_->IsExpanded());
    TapAt({960 + 600, 540 - 300});
    EXPECT_FALSE(dd_->IsExpanded());
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(dd_->value(), 2);
    Frame();  // the closed list is gone at the end of the frame
    EXPECT_EQ(dd_->transform()->Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, NonInteractableDropdownDoesNotOpen) {
    dd_->SetInteractable(false);
    Tap(*dd_->gameObject());
    EXPECT_FALSE(dd_->IsExpanded());
}

}  // namespace
}  // namespace eng::ui::testing
