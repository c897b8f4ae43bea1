// The world chat over the embedded backend with the game's rules, and what a chat child
// must hold.
#include "net/chat_channel_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud_fixture.h"
#include "data/localize_manager.h"
#include "platform/log/log.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

using nlohmann::json;

std::string Repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(ChatChildTest, OnlyChatLinesAreRead) {
    const std::string tooLong(ChatChannelService::kMaxText + 1, 'x');
    struct Case {
        json child;
        bool read;
    };
    for (const Case& c :
         std::vector<Case>{{{{"uid", "gm"}, {"msg", "Maintenance at noon"}}, true},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"nick", "Rin"}, {"t_id", 12}}, true},
                           {{{"uid", "a1"}}, false},
                           {{{"msg", "hi"}}, false},
                           {{{"uid", "a1"}, {"msg", 5}}, false},
                           {{{"uid", "a1"}, {"msg", tooLong}}, false},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"t_id", -1}}, false},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"t_id", 1LL << 40}}, false},
                           {json::array({1, 2}), false},
                           {"text", false},
                           // the caps: 100 characters of text (not bytes), 32 of nickname
                           {{{"uid", "a1"}, {"msg", Repeat("\u00e9", 100)}}, true},
                           {{{"uid", "a1"}, {"msg", Repeat("x", 101)}}, false},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"nick", Repeat("n", 32)}}, true},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"nick", Repeat("n", 33)}}, false},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"t_id", 99999}}, true},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"t_id", 100000}}, false},
                           {{{"uid", "a1"}, {"msg", "hi"}, {"t_id", 1.5}}, false},
                           // the sender must be an app id, or the operator's "gm"
                           {{{"uid", ""}, {"msg", "hi"}}, false},
                           {{{"uid", "a/b"}, {"msg", "hi"}}, false},
                           {{{"uid", "a" "\x01" "b"}, {"msg", "hi"}}, false},
                           {{{"uid", 7}, {"msg", "hi"}}, false},
                           // a text of control characters only says nothing
                           {{{"uid", "a1"}, {"msg", "\n\t" "\x07"}}, false},
                           {{{"uid", "a1"}, {"msg", "\xff\xfe"}}, false}}) {
        SCOPED_TRACE(c.child.dump(-1, ' ', true, json::error_handler_t::replace).substr(0, 80));
        ChatMessage out("", false, "");
        EXPECT_EQ(ChatChannelService::ReadMessage(c.child, out), c.read);
    }
    ChatMessage out("", false, "");
    ASSERT_TRUE(ChatChannelService::ReadMessage(
        {{"uid", "a1"}, {"msg", "hi"}, {"nick", "Rin"}, {"t_id", 12}}, out));
    EXPECT_EQ(out.GetText(), "hi");
    EXPECT_EQ(out.GetNick(), "Rin");
    EXPECT_EQ(out.GetIconMonsterIndex(), 12);
    EXPECT_FALSE(out.IsSystem()) << "a line read from the channel is never the service's own";
}

TEST(ChatChildTest, TextsLoseTheirControlCharacters) {
    struct Case {
        std::string stored, shown;
    };
    for (const Case& c : std::vector<Case>{{"a" "\x07" "b\nc\td", "abcd"},
                                           {"<size=200>big</size>", "<size=200>big</size>"},
                                           {"x" "\xc2\x85" "y" "\x7f" "z", "xyz"},
                                           {"\u00e9\u4e2d\U0001F600", "\u00e9\u4e2d\U0001F600"}}) {
        ChatMessage out("", false, "");
        ASSERT_TRUE(ChatChannelService::ReadMessage(
            {{"uid", "a1"}, {"msg", c.stored}, {"nick", std::string("N\0i", 3)}}, out));
        EXPECT_EQ(out.GetText(), c.shown);
        EXPECT_EQ(out.GetNick(), "Ni");
    }
}

TEST(ChatChildTest, AKeyMustBeADecimalTickCount) {
    struct Case {
        const char* key;
        bool tick;
    };
    for (const Case& c : std::vector<Case>{{"638500000000000000", true},
                                           {"9223372036854775807", true},
                                           {"1", true},
                                           {"9223372036854775808", false},
                                           {"12345678901234567890", false},
                                           {"0", false},
                                           {"0123", false},
                                           {"-5", false},
                                           {"+5", false},
                                           {"1e5", false},
                                           {"12 ", false},
                                           {"-NqXa1b2c3d4e5f6g7h8", false},
                                           {"", false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ChatChannelService::IsTickKey(c.key), c.tick);
        ChatMessage out("", false, "");
        EXPECT_EQ(ChatChannelService::ReadChild(c.key, {{"uid", "a1"}, {"msg", "hi"}}, out), c.tick);
        if (c.tick) {
            EXPECT_EQ(out.GetKey(), c.key);
        }
    }
}

class ChatTest : public CloudRun {
  protected:
    void SetUp() override {
        Ready();
        sub_ = chat.GetMessageStream().Subscribe(
            [this](const ChatMessage& m) { heard.push_back(m.GetText()); });
    }
    static std::string Channel(const std::string& language = "Eng") {
        return "chat/" + language + "/channel_1";
    }
    void Line(const std::string& key, const std::string& text, const std::string& uid = "a1",
              const std::string& language = "Eng") {
        ASSERT_TRUE(
            backend->AdminSet(Channel(language) + "/" + key, {{"uid", uid}, {"msg", text}}).ok());
    }
    static ChatMessage Child(const std::string& key, const std::string& text,
                             const std::string& uid = "a1") {
        ChatMessage m(text, uid, "", 0, 0);
        m.SetKey(key);
        return m;
    }
    // Lines of one system text (the texts read as missing here, but distinct).
    int Count(GameDefine::TextKey key) const {
        const std::string text = GameContext::LocalizeManager().GetSystemText(key);
        int n = 0;
        for (const auto& m : chat.GetMessages()) n += m.IsOperator() && m.GetText() == text;
        return n;
    }
    static std::string Text(GameDefine::TextKey key) {
        return GameContext::LocalizeManager().GetSystemText(key);
    }

    ChatChannelService chat;
    std::vector<std::string> heard;

  private:
    eng::rx::Subscription sub_;
};

TEST_F(ChatTest, ConnectListensOnceToTheNewestLines) {
    Line("100", "one");
    Line("200", "two");
    Line("300", "three");
    chat.Connect();
    chat.Connect();
    EXPECT_EQ(chat.GetChannelPath(), Channel());
    ASSERT_TRUE(Frames([&] { return heard.size() >= 2; }));
    Run(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"two", "three"})) << "the last CHAT_GET_COUNT";
    EXPECT_EQ(Count(GameDefine::TextKey::CHAT_CONNECTED), 1) << "one connected line";
    Line("400", "four", "b2");
    ASSERT_TRUE(Frames([&] { return heard.size() == 3; })) << "another player's line arrives";
    EXPECT_EQ(heard.back(), "four");
    EXPECT_TRUE(cloud().IsOnline()) << "held online while listening";
    chat.Disconnect();
    EXPECT_FALSE(chat.IsListening());
    EXPECT_FALSE(cloud().IsOnline());
    EXPECT_EQ(Count(GameDefine::TextKey::CHAT_DISCONNECTED), 1);
}

TEST_F(ChatTest, APostComesBackWithinAFewFrames) {
    chat.Connect();
    Run(2);
    chat.SendMessage("");
    EXPECT_EQ(backend->pendingCount(), 0u) << "an empty text posts nothing";
    chat.SendMessage("hei");
    Run(5);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "hei");
    EXPECT_EQ(chat.GetMessages().back().GetUid(), uid());
}

TEST_F(ChatTest, TheListIsBoundedDeduplicatedAndMutable) {
    chat.Connect();
    const std::string first = chat.GetMessages().front().GetText();
    for (int i = 0; i < 100; ++i) chat.OnChildAdded(Child(std::to_string(i), "l" + std::to_string(i)));
    EXPECT_EQ(chat.GetMessages().size(), 100u);
    EXPECT_EQ(chat.GetMessages().front().GetText(), "l0") << "the notices and the connected line went first";
    chat.OnChildAdded(Child("99", "again"));
    EXPECT_EQ(chat.GetMessages().back().GetText(), "l99") << "a key already listed is dropped";
    const ChatMessage loud = Child("x", "loud", "b2");
    chat.MuteUser(loud);
    EXPECT_EQ(chat.GetMutedUsers().count("b2"), 1u);
    const std::size_t before = heard.size();
    chat.OnChildAdded(Child("500", "shout", "b2"));
    EXPECT_EQ(heard.size(), before);
    chat.UnmuteUser(loud);
    chat.OnChildAdded(Child("501", "calm", "b2"));
    EXPECT_EQ(heard.back(), "calm");
    (void)first;
}

TEST_F(ChatTest, SystemLinesArePublishedOnlyWithTheBattleChatPanel) {
    chat.Connect();
    chat.Disconnect();
    EXPECT_EQ(Count(GameDefine::TextKey::CHAT_CONNECTED), 1);
    EXPECT_EQ(Count(GameDefine::TextKey::CHAT_DISCONNECTED), 1);
    EXPECT_TRUE(heard.empty()) << "no battle: listed, not published";
    chat.SetPanelCheck([] { return true; });
    chat.Connect();
    chat.Disconnect();
    EXPECT_EQ(heard, (std::vector<std::string>{Text(GameDefine::TextKey::CHAT_CONNECTED),
                                               Text(GameDefine::TextKey::CHAT_DISCONNECTED)}));
}

TEST_F(ChatTest, ALanguageChangeMovesTheChannelWithoutConnecting) {
    auto& service = GameContext::ChatChannel();
    service.Connect();
    EXPECT_EQ(service.GetChannelPath(), Channel("Eng"));
    ASSERT_TRUE(service.IsListening());
    GameContext::UserDataManager().SetLanguage(GameDefine::Language::Kor);
    EXPECT_EQ(service.GetChannelPath(), Channel("Kor"));
    EXPECT_FALSE(service.IsListening());
    EXPECT_FALSE(cloud().IsOnline()) << "the hold is given back";
    service.Connect();
    EXPECT_TRUE(service.IsListening());
    service.StopListening();
}

TEST_F(ChatTest, NoPlayerPostsAsTheOperator) {
    bool done = false;
    eng::cloud::Error error;
    backend->Database().GoOnline();
    backend->Database()
        .GetReference(Channel() + "/900")
        .SetValue({{"uid", "gm"}, {"msg", "fake notice"}}, [&](const eng::cloud::Error& e) {
            error = e;
            done = true;
        });
    ASSERT_TRUE(Frames([&] { return done; }));
    EXPECT_EQ(error.code(), eng::cloud::ErrorCode::PermissionDenied);
    EXPECT_THROW(AppUid::Set("gm"), std::invalid_argument);
}

TEST_F(ChatTest, ChildrenThatAreNoChatLinesAreSkippedAndLoggedOnce) {
    eng::log::TestSink sink;
    chat.Connect();
    Run(3);
    // One child at a time: the channel's query holds its newest children only.
    const auto set = [&](const std::string& key, const json& value) {
        ASSERT_TRUE(backend->AdminSet(Channel() + "/" + key, value).ok());
        Run(2);
    };
    set("500", "just a text");
    set("600", {{"uid", "a1"}, {"msg", Repeat("x", 101)}});
    set("700", {{"uid", "a1"}, {"msg", "hi"}, {"t_id", 100000}});
    set("key", {{"uid", "a1"}, {"msg", "no tick"}});
    Line("800", "still heard", "b2");
    ASSERT_TRUE(Frames([&] { return !heard.empty(); }));
    Run(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"still heard"})) << "later lines keep coming";
    EXPECT_EQ(chat.GetSkippedCount(), 4u);
    int skipLines = 0;
    for (const auto& r : sink.Records()) {
        if (r.message.find("skipped") == std::string::npos) continue;
        ++skipLines;
        EXPECT_NE(r.message.find(Channel()), std::string::npos) << "names the channel";
        EXPECT_EQ(r.message.find("just a text"), std::string::npos) << "never the content";
    }
    EXPECT_EQ(skipLines, 1) << "one line for the connection";
    chat.Disconnect();
    EXPECT_TRUE(sink.Contains("4 children skipped")) << "the count when listening stops";
}

TEST_F(ChatTest, TheServiceMarksItsOwnNoticesOnly) {
    chat.Connect();
    Run(2);
    ASSERT_FALSE(chat.GetMessages().empty());
    for (const auto& m : chat.GetMessages()) EXPECT_TRUE(m.IsSystem() && m.IsOperator());
    Line("900", "operator line", "gm");
    ASSERT_TRUE(Frames([&] { return !heard.empty(); }));
    const ChatMessage& op = chat.GetMessages().back();
    EXPECT_TRUE(op.IsOperator()) << "the operator look, which the backend keeps to operators";
    EXPECT_FALSE(op.IsSystem());
}

TEST_F(ChatTest, ASentLineLosesControlCharactersAndKeepsTheCap) {
    chat.Connect();
    Run(2);
    for (const std::string& refused : {Repeat("x", 101), std::string("\n\t"), std::string("\xff")}) {
        chat.SendMessage(refused);
        EXPECT_EQ(backend->pendingCount(), 0u) << "nothing the rules would refuse is posted";
    }
    chat.SendMessage("hi" "\x07" " there");
    ASSERT_TRUE(Frames([&] { return !heard.empty(); }));
    EXPECT_EQ(heard.back(), "hi there");
    chat.SendMessage(Repeat("\u00e9", 100));
    ASSERT_TRUE(Frames([&] { return heard.size() == 2; })) << "100 characters go";
}

TEST_F(ChatTest, ALanguageChangeKeepsTheMutedSenders) {
    auto& service = GameContext::ChatChannel();
    service.MuteUser(Child("1", "loud", "b2"));
    GameContext::UserDataManager().SetLanguage(GameDefine::Language::Kor);
    EXPECT_EQ(service.GetMutedUsers().count("b2"), 1u);
    std::vector<std::string> got;
    auto sub = service.GetMessageStream().Subscribe(
        [&](const ChatMessage& m) { got.push_back(m.GetText()); });
    service.Connect();
    Run(2);
    Line("1000", "shout", "b2", "Kor");
    Line("1001", "calm", "c3", "Kor");
    ASSERT_TRUE(Frames([&] { return !got.empty(); }));
    Run(3);
    EXPECT_EQ(got, (std::vector<std::string>{"calm"}));
    service.StopListening();
}

TEST_F(ChatTest, TwoReportsLeaveTheSecond) {
    for (const char* text : {"first", "second"}) {
        chat.ReportMessage(Child("5", text, "b2"));
        Run(10);
        EXPECT_EQ(backend->AdminGet("chat_report/" + uid()).value("msg", ""), text);
    }
    EXPECT_EQ(backend->AdminGet("chat_report/" + uid()).value("uid", ""), "b2")
        << "the reported sender, under the reporter's own key";
}

TEST_F(ChatTest, NoPlayerPostsAsAnotherPlayer) {
    bool done = false;
    eng::cloud::Error error;
    backend->Database().GoOnline();
    backend->Database()
        .GetReference(Channel() + "/901")
        .SetValue({{"uid", "someone-else"}, {"msg", "I said it"}}, [&](const eng::cloud::Error& e) {
            error = e;
            done = true;
        });
    ASSERT_TRUE(Frames([&] { return done; }));
    EXPECT_EQ(error.code(), eng::cloud::ErrorCode::PermissionDenied);
}

using ChatNotReadyTest = CloudRun;

TEST_F(ChatNotReadyTest, WithoutAReadyClientThereIsNoChannel) {
    ChatChannelService chat;
    chat.Connect();
    EXPECT_FALSE(chat.IsListening());
    EXPECT_TRUE(chat.GetChannelPath().empty());
    for (const auto& m : chat.GetMessages())
        EXPECT_NE(m.GetText(), GameContext::LocalizeManager().GetSystemText(
                                   GameDefine::TextKey::CHAT_CONNECTED))
            << "no connected line";
    chat.SendMessage("hei");
    EXPECT_EQ(backend->pendingCount(), 0u);
}

}  // namespace
}  // namespace Brevik::testing
