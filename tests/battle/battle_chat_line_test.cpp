/*
 * Drives a BattleChatLine on a small hand-built scene and checks when it shows, queues and drops
 * messages. Messages enter through a subject, the runtime is ticked in steps of 1/60 s, and the
 * shown text, alpha, queue flag and icon are read back. Almost every expectation depends on
 * elapsed time, so the waits in a test add up and changing one moves the later checks. The line
 * stays silent for its first seconds, which is why several tests wait 6.1 s before they publish.
 */
#include "battle/battle_chat_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/core.h"
#include "platform/runtime/runtime.h"
#include "platform/rx/subject.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using Brevik::BattleChatLine;
using Brevik::ChatMessage;

// Hands the line a stream whose source stays public, so a test publishes a message by calling
// OnNext on it.
class SubjectStream final : public Brevik::ChatMessageStream {
  public:
    eng::rx::Observable<ChatMessage> GetMessageStream() override { return subject; }
    eng::rx::Subject<ChatMessage> subject;
};

class OneIcon final : public Brevik::ChatIconSource {
  public:
    // Index 7 alone has an icon, and its tint has green 0.8. Any other index gives nullopt, which
    // the icon test expects to end as default_icon with a frame green of 1.0.
    std::optional<Brevik::ChatIcon> MonsterIcon(int monsterIndex) const override {
        if (monsterIndex != 7) return std::nullopt;
        return Brevik::ChatIcon{"mon_slime", eng::Color(0.1f, 0.8f, 0.3f, 1.0f)};
    }
};

ChatMessage Line(std::string text, std::string uid = "u1", std::string nick = "Mira",
                 int icon = 0) {
    return ChatMessage(std::move(text), std::move(uid), std::move(nick), icon, 0);
}

struct BattleChatLineTest : ::testing::Test {
    // Setting comes last, when the children, the chat button and the closed panel exist. It
    // receives none of the line's own children, so the line has to find its text, images and
    // button by itself.
    BattleChatLineTest() {
        auto* go = eng::GameObject::Create("chat_line");
        line = go->AddComponent<BattleChatLine>();
        eng::GameObject::Create("text", go->transform())->AddComponent<eng::ui::Text>();
        icon = eng::GameObject::Create("icon", go->transform())->AddComponent<eng::ui::Image>();
        frame =
            eng::GameObject::Create("iconFrame", go->transform())->AddComponent<eng::ui::Image>();
        btn = eng::GameObject::Create("btn_main", go->transform())->AddComponent<eng::ui::Button>();
        chatButton = eng::GameObject::Create("btn_chat")->AddComponent<eng::ui::Button>();
        chatButton->onClick().AddListener([this] { ++chatPresses; });
        panel = eng::GameObject::Create("pnl_chat");
        panel->SetActive(false);
        line->Setting(panel, stream, chatButton, &icons);
    }

    // Rounds to whole frames, so 1.3 s is 78 ticks. The added 0.5 keeps a product just under a
    // whole number from losing a frame.
    void Seconds(float s) {
        const int frames = static_cast<int>(s * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) runtime.Tick(1.0f / 60.0f);
    }
    std::string Shown() const { return line->text()->text(); }

    // Declared before runtime because members are built in this order and the runtime's options
    // take the clock.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    // The icons come from the game's monster icon atlas.
    eng::Runtime runtime{eng::RuntimeOptions{
        .clock = clock,
        .resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources"}};
    SubjectStream stream;
    OneIcon icons;
    BattleChatLine* line = nullptr;
    eng::ui::Image* icon = nullptr;
    eng::ui::Image* frame = nullptr;
    eng::ui::Button* btn = nullptr;
    eng::ui::Button* chatButton = nullptr;
    eng::GameObject* panel = nullptr;
    int chatPresses = 0;
};

TEST_F(BattleChatLineTest, ThreeMessagesInOneStepShowOnlyTheLast) {
    Seconds(6.1f);  // past the first delay, before the first check
    stream.subject.OnNext(Line("first"));
    stream.subject.OnNext(Line("second"));
    stream.subject.OnNext(Line("third"));
    Seconds(1.3f);  // check, fade in, typing
    EXPECT_TRUE(line->IsShow());
    EXPECT_EQ(Shown(), "Mira : third");
    EXPECT_FALSE(line->HasQueued());
    Seconds(5.0f);  // hold 4 s, fade out
    EXPECT_FALSE(line->IsShow());
    EXPECT_FLOAT_EQ(line->canvasGroup()->alpha(), 0.0f);
    Seconds(2.0f);
    EXPECT_EQ(Shown(), "Mira : third");  // nothing else came up
}

TEST_F(BattleChatLineTest, NothingIsQueuedWhileThePanelIsOpenOrMuted) {
    panel->SetActive(true);
    stream.subject.OnNext(Line("while open"));
    EXPECT_FALSE(line->HasQueued());
    panel->SetActive(false);
    line->StartMute();
    stream.subject.OnNext(Line("while muted"));
    EXPECT_FALSE(line->HasQueued());
    // The mute has run out by now. The two earlier messages were dropped, not held back, so the
    // queue fills only with the next one.
    Seconds(3.1f);
    stream.subject.OnNext(Line("after"));
    EXPECT_TRUE(line->HasQueued());
}

TEST_F(BattleChatLineTest, OpeningThePanelEmptiesTheLineAndClosingRestartsWithoutDelay) {
    Seconds(6.1f);
    stream.subject.OnNext(Line("hello"));
    Seconds(0.6f);
    ASSERT_TRUE(line->IsShow());
    // Arrives while "hello" is on display, so ClearQueue has both a shown line and a waiting
    // message to remove.
    stream.subject.OnNext(Line("waiting"));
    line->ClearQueue();  // the panel opens
    EXPECT_FALSE(line->IsShow());
    EXPECT_FALSE(line->HasQueued());
    EXPECT_FLOAT_EQ(line->canvasGroup()->alpha(), 0.0f);
    // Longer than the first delay of a new line, which shows that a cleared line does not start
    // again until Play is called.
    Seconds(8.0f);
    EXPECT_FALSE(line->IsShow());
    line->Play(false);  // the panel closes
    stream.subject.OnNext(Line("back"));
    Seconds(1.3f);
    EXPECT_TRUE(line->IsShow());
    EXPECT_EQ(Shown(), "Mira : back");
}

TEST_F(BattleChatLineTest, AMessageDuringADisplayWaitsForTheFadeOut) {
    Seconds(6.1f);
    stream.subject.OnNext(Line("one"));
    Seconds(1.3f);
    stream.subject.OnNext(Line("two"));
    // 4.3 s after "one" was published it is still held. The next 2.5 s cover its fade out and the
    // typing of "two".
    Seconds(3.0f);
    EXPECT_EQ(Shown(), "Mira : one");
    EXPECT_TRUE(line->HasQueued());
    Seconds(2.5f);
    EXPECT_EQ(Shown(), "Mira : two");
}

TEST_F(BattleChatLineTest, IconsAndPrefixes) {
    struct Case {
        ChatMessage message;
        bool frameShown;
        std::string sprite;
        float frameGreen;
        std::string text;
    };
    // The first case has no nick and gets neither prefix nor frame. An empty text still keeps its
    // prefix, and index 3, unknown to OneIcon, falls back to the default icon.
    const Case cases[] = {
        {Line("maintenance at 3", "gm", ""), false, "", 1.0f, "maintenance at 3"},
        {Line("hi", "u2", "Ola", 0), true, "default_icon", 1.0f, "Ola : hi"},
        {Line("go", "u3", "Kai", 7), true, "mon_slime", 0.8f, "Kai : go"},
        {Line("", "u4", "Eve", 0), true, "default_icon", 1.0f, "Eve : "},
        {Line("yo", "u5", "Ivo", 7), true, "mon_slime", 0.8f, "Ivo : yo"},
        {Line("hey", "u6", "Uma", 3), true, "default_icon", 1.0f, "Uma : hey"},
    };
    Seconds(6.1f);
    for (const Case& c : cases) {
        stream.subject.OnNext(c.message);
        Seconds(1.5f);
        EXPECT_EQ(Shown(), c.text);
        EXPECT_EQ(frame->gameObject()->activeSelf(), c.frameShown) << c.text;
        if (c.frameShown) {
            EXPECT_EQ(line->iconSprite(), c.sprite);
            ASSERT_NE(icon->sprite(), nullptr) << c.text;
            EXPECT_EQ(icon->sprite()->name(), c.sprite) << "the image shows it: " << c.text;
            EXPECT_FLOAT_EQ(frame->color().g, c.frameGreen);
        }
        // With the 1.5 s above, each case takes 6 s, enough for the line to fade out. Otherwise
        // the next message would wait behind this one.
        Seconds(4.5f);
        ASSERT_FALSE(line->IsShow());
    }
}

TEST_F(BattleChatLineTest, TappingTheLinePressesTheChatButtonAndSettingRunsOnce) {
    btn->onClick().Invoke();
    EXPECT_EQ(chatPresses, 1);
    // A second Setting must not replace the first stream, so a message published here goes
    // nowhere.
    SubjectStream other;
    line->Setting(panel, other, chatButton, &icons);
    other.subject.OnNext(Line("ignored"));
    EXPECT_FALSE(line->HasQueued());
}

}  // namespace
