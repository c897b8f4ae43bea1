// The skill rows and the two skeleton previews on the game's road: locked looks, one close
// for two taps, a preview that plays on real time while the game is paused, its cycle, and
// no preview (and no spinner left turning) when the skeleton or its animation is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/monster_passive_skill.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_monster_skill_info.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/skel/animation_state.h"
#include "platform/skel/skel_types.h"
#include "platform/skel/skeleton_graphic.h"
#include "platform/ui/canvas_group.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_monster_passive_info_item;
using Dialogs::dlg_monster_skill_info;
using Dialogs::dlg_monster_skill_info_item;
using Dialogs::dlg_monster_spine;
using GameDefine::TextKey;

constexpr const char* kPassive = "ps_slime_guard";

// Besides dialogs, these tests build single rows directly on the canvas, and they read the preview
// through the name of the animation playing on track 0.
class SkillPreview : public DialogRoad {
  protected:
    // Each test here starts with this instead of plain Fresh, so that the skeleton types and both
    // preview dialogs are registered before any of them is opened.
    void FreshPreview() {
        Fresh();
        eng::skel::RegisterTypes();
        dlg_monster_skill_info::RegisterType();
        dlg_monster_spine::RegisterType();
    }
    static eng::skel::SkeletonGraphic* Spine(const Core::Dialog::DialogBase* d) {
        return Child(d, "spine").GetComponent<eng::skel::SkeletonGraphic>();
    }
    // Gives an empty name when there is no skeleton component, no animation state yet or nothing
    // on track 0, so callers can compare without null checks.
    static std::string Playing(const Core::Dialog::DialogBase* d) {
        auto* spine = Spine(d);
        if (!spine || !spine->state()) return "";
        auto entry = spine->state()->GetCurrent(0);
        return entry ? entry->animation().name() : "";
    }
    // The row hangs on the canvas with no dialog around it, so closing the dialogs does not remove
    // it and the caller has to destroy it.
    template <class Row>
    Row* MakeRow(const char* path) {
        auto tmpl = Dialogs::LoadRowTemplate(path);
        eng::GameObject* go = Dialogs::MakeRow(tmpl, Dialogs().Canvas());
        return go->AddComponent<Row>();
    }
};

TEST_F(SkillPreview, LockedAndUnlockedRows) {
    FreshPreview();
    const OwnedMonster slime("mon_slime", 1, 0, 0);
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        auto* row = MakeRow<dlg_monster_skill_info_item>("Dialog/UGUI/dlg_monster_skill_info_item");
        row->SetData(slime, "sk_slime_bounce", locked, 2);
        auto* group =
            row->transform()->Find("iconRoot")->gameObject()->GetComponent<eng::ui::CanvasGroup>();
        auto* title = row->transform()->Find("title")->gameObject()->GetComponent<eng::ui::Text>();
        // Locked rows are dimmed to half, both in the icon group's alpha and in the title colour,
        // of which the red part stands for the rest.
        EXPECT_FLOAT_EQ(group->alpha(), locked ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(title->color().r, locked ? 0.5f : 1.0f);
        // The title is the same locked or unlocked; only the look differs.
        EXPECT_EQ(title->text(),
                  GameContext::LocalizeManager().FormatSystemText(
                      TextKey::MONSTER_SKILL_FORMAT,
                      GameContext::LocalizeManager().GetSkillName("sk_slime_bounce"), 2));
        Frames(2);
        Tap(*row->transform()->Find("btn_skill1_info")->gameObject());
        EXPECT_NE(Top<dlg_monster_skill_info>(), nullptr) << "a locked row still opens it";
        Dialogs().CloseAll(false);
        eng::Object::DestroyImmediate(row->gameObject());
        Frames(2);

        auto* passive =
            MakeRow<dlg_monster_passive_info_item>("Dialog/UGUI/dlg_monster_passive_info_item");
        const MonsterPassiveSkill skill(GameContext::MasterDatabase(), kPassive);
        passive->SetData(skill, locked, 3);
        const std::string shown = passive->transform()
                                      ->Find("title")
                                      ->gameObject()
                                      ->GetComponent<eng::ui::Text>()
                                      ->text();
        // The evolution number 3 is passed in both passes but may appear only in the locked one,
        // as a second line under the description.
        std::string expected = skill.GetDescription();
        if (locked)
            expected += "\n" + GameContext::LocalizeManager().FormatSystemText(
                                   TextKey::REQUIRE_EVOLUTION, 3);
        EXPECT_EQ(shown, expected);
        eng::Object::DestroyImmediate(passive->gameObject());
    }
}

TEST_F(SkillPreview, OkTwiceClosesOnce) {
    FreshPreview();
    auto* d = Open<dlg_monster_skill_info>();
    d->SetData(OwnedMonster("mon_slime", 1, 0, 0), "sk_slime_bounce");
    int closes = 0;
    d->AddOnClose([&] { ++closes; });
    Frames(2);
    // The button is fetched before the tap and used again before any time passes, while the
    // closing dialog still exists.
    eng::ui::Button* ok = ButtonAt(d, "button_ok");
    Tap(d, "button_ok");
    EXPECT_FALSE(ok->IsInteractable());
    // Invoking the handler directly goes around the disabled button, like a second tap that was
    // already on its way. The close must still be counted once.
    ok->onClick().Invoke();
    Seconds(0.5f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_monster_skill_info"));
}

TEST_F(SkillPreview, PlaysOnRealTimeWithATwoAndAHalfSecondSkillInAThreeAndAHalfSecondCycle) {
    FreshPreview();
    session->runtime().time().SetTimeScale(0);
    auto* d = Open<dlg_monster_skill_info>();
    d->SetData(OwnedMonster("mon_slime", 1, 0, 0), "sk_slime_bounce");  // skill_2, 2.5 s
    Frames(2);
    auto* loading = &Child(d, "loading");
    ASSERT_TRUE(loading->activeInHierarchy()) << "the spinner first";
    // The angle is sampled, then compared six frames later; a spinner driven by scaled time would
    // not have moved.
    const float before = loading->transform()->localEulerAngles().z;
    Frames(6);
    EXPECT_NE(loading->transform()->localEulerAngles().z, before) << "turning at time scale 0";
    Seconds(0.2f);
    EXPECT_FALSE(loading->activeInHierarchy());
    ASSERT_TRUE(Active(d, "spine"));
    EXPECT_EQ(Playing(d), "idle_1") << "the first loop step cuts skill_1 off at once";

    std::vector<float> skillStarts, idleStarts;
    float t = 0;
    std::string last = Playing(d);
    // Nine seconds at 60 frames per second. Wherever in the cycle this starts, the first skill
    // start comes within 3.5 s and the second within 7 s, so both fall inside.
    for (int f = 0; f < 60 * 9; ++f) {
        Frames(1);
        t += kFrame;
        const std::string now = Playing(d);
        // Every change to something other than skill_2 counts as an idle start. Since idle_1 is
        // playing on entry, the first change is a skill start, and the idle start paired with it
        // below comes after it.
        if (now != last) (now == "skill_2" ? skillStarts : idleStarts).push_back(t);
        last = now;
    }
    // These must stop the test, because the lines below index into both lists.
    ASSERT_GE(skillStarts.size(), 2u);
    ASSERT_GE(idleStarts.size(), 1u);
    // The cycle is 2.5 s of skill plus 1 s of idle. A start is noticed only after the frame it
    // happens in, hence the tolerance of two frames.
    EXPECT_NEAR(skillStarts[1] - skillStarts[0], 3.5f, 2 * kFrame);
    EXPECT_NEAR(idleStarts[0] - skillStarts[0], 2.5f, 2 * kFrame) << "the whole skill";
    EXPECT_NEAR(skillStarts[1] - idleStarts[0], 1.0f, 2 * kFrame) << "then 1 s of idle";
}

TEST_F(SkillPreview, MissingSkeletonOrAnimationShowsNoPreview) {
    struct Case {
        const char* name;
        const char* monster;
        const char* log;
    };
    // Two different failures: the first monster has no skeleton data at all, the second has a
    // skeleton that lacks the opening animation. Both must end with the same empty view and their
    // own log line.
    const Case cases[] = {{"NoSkeleton", "en_skeleton", "no skeleton data"},
                          {"NoSkillAnimation", "en_bat", "has no animation skill_1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshPreview();
        // In place before SetData, so that a line logged during the fill is caught as well as one
        // logged later.
        eng::log::TestSink sink;
        auto* d = Open<dlg_monster_spine>();
        d->SetData(OwnedMonster(c.monster, 1, 0, 0));
        Seconds(0.5f);
        EXPECT_FALSE(Active(d, "spine"));
        EXPECT_FALSE(Active(d, "loading")) << "the spinner is hidden";
        // The view being hidden is not enough; the preview loop itself must have ended.
        EXPECT_FALSE(d->PreviewRunning());
        EXPECT_TRUE(sink.Contains(c.log));
        Seconds(2.0f);  // nothing loops without a wait
        EXPECT_TRUE(Dialogs().IsOpen("dlg_monster_spine"));
    }
}

}  // namespace
}  // namespace Brevik::testing
