// The world chat's stream over the embedded backend, and what a chat child must hold.
#include "net/chat_channel_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/battle_fixture.h"
#include "net/cloud_backend.h"
#include "platform/cloud/database.h"
#include "platform/cloud/local_backend.h"
#include "platform/runtime/runtime.h"

namespace Brevik::testing {
namespace {

TEST(ChatChildTest, OnlyChatLinesAreRead) {
    const std::string tooLong(ChatChannelService::kMaxText + 1, 'x');
    struct Case {
        nlohmann::json child;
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
                           {nlohmann::json::array({1, 2}), false},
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

class ChatChannelTest : public SampleDataTest {
  protected:
    ChatChannelTest() {
        backend_ = std::make_shared<eng::cloud::LocalBackend>(run.persistent() / "cloud");
        GameContext::CloudBackend().UseBackend(backend_);
        bool signedIn = false;
        backend_->Auth().SignInAnonymously([&signedIn](const auto&) { signedIn = true; });
        Pump([&] { return signedIn; });
    }
    void Write(const std::string& channel, const std::string& key, const std::string& text) {
        ASSERT_TRUE(
            backend_->AdminSet(channel + "/" + key, {{"uid", "a1"}, {"msg", text}, {"nick", "Rin"}})
                .ok());
    }
    template <class F>
    bool Pump(F done) {
        for (int i = 0; i < 400; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            run.runtime().Tick(0.02f);
        }
        return done();
    }
    std::shared_ptr<eng::cloud::LocalBackend> backend_;
};

TEST_F(ChatChannelTest, RestartGivesTheLastLinesThenEachNewOne) {
    ChatChannelService chat;
    std::vector<std::string> seen;
    auto sub = chat.GetMessageStream().Subscribe(
        [&seen](const ChatMessage& m) { seen.push_back(m.GetText()); });
    chat.Restart();
    const std::string channel = chat.GetChannel();
    EXPECT_EQ(channel, "channel_1");
    chat.Stop();
    Write(channel, "m1", "one");
    Write(channel, "m2", "two");
    Write(channel, "m3", "three");
    chat.Restart();
    ASSERT_TRUE(Pump([&] { return seen.size() >= 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"two", "three"}));
    Write(channel, "m4", "four");
    ASSERT_TRUE(Pump([&] { return seen.size() >= 3; }));
    EXPECT_EQ(seen.back(), "four");
    EXPECT_EQ(chat.GetMessages().size(), 3u);
    chat.Restart();
    EXPECT_TRUE(chat.GetMessages().empty()) << "a restart empties the list";
}

}  // namespace
}  // namespace Brevik::testing
