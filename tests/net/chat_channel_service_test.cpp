// The world chat over the embedded backend with the game's rules, and what a chat child
// must hold.
#include "net/chat_channel_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud_fixture.h"
#include "data/localize_manager.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

using nlohmann::json;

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
                           {"text", false}}) {
        SCOPED_TRACE(c.child.dump().substr(0, 80));
        ChatMessage out("", false, "");
        EXPECT_EQ(ChatChannelService::ReadMessage(c.child, out), c.read);
    }
    ChatMessage out("", false, "");
    ASSERT_TRUE(ChatChannelService::ReadMessage(
        {{"uid", "a1"}, {"msg", "hi"}, {"nick", "Rin"}, {"t_id", 12}}, out));
    EXPECT_EQ(out.GetText(), "hi");
    EXPECT_EQ(out.GetNick(), "Rin");
    EXPECT_EQ(out.GetIconMonsterIndex(), 12);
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
