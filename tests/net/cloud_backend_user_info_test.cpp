#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "data/game_context.h"
#include "net/chat_channel_service.h"
#include "net/cloud_backend.h"
#include "player/player_fixture.h"
#include "player/user_data.h"

namespace Brevik {
namespace {

using CloudBackendUserInfoTest = testing::PlayerDataTest;

TEST_F(CloudBackendUserInfoTest, ABackendNotReadyAnswersFalseAtOnce) {
    CloudBackend cloud;
    EXPECT_FALSE(cloud.IsSignedIn());
    std::optional<bool> written;
    UserData data;
    cloud.SaveUserInfo(data, [&](bool ok) { written = ok; });
    EXPECT_EQ(written, false);
    // A null callback is no fault either.
    cloud.SaveUserInfoText("{}", nullptr);
}

TEST_F(CloudBackendUserInfoTest, ARestartedChannelStartsEmpty) {
    ChatChannelService chat;
    std::vector<std::string> heard;
    auto sub = chat.GetMessageStream().Subscribe(
        [&](const ChatMessage& m) { heard.push_back(m.GetText()); });
    chat.Receive(ChatMessage("hei", false, "dev-1"));
    ASSERT_EQ(chat.GetMessages().size(), 1u);
    chat.Restart();
    EXPECT_TRUE(chat.GetMessages().empty());
    EXPECT_EQ(chat.GetChannel(), "channel_1");
    EXPECT_EQ(chat.GetFetchLimit(), 2);
    EXPECT_EQ(heard, std::vector<std::string>{"hei"});
}

}  // namespace
}  // namespace Brevik
