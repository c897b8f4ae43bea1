/*
 * Two checks that run no frames: a save on a cloud backend that was not initialised reports
 * failure inside the call itself, and a chat channel reset drops the stored line without
 * connecting.
 */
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
    // An empty optional equals neither true nor false, so the check below fails if the callback
    // has not run by the time the save returns.
    std::optional<bool> written;
    UserData data;
    cloud.SaveUserInfo(data, [&](bool ok) { written = ok; });
    EXPECT_EQ(written, false);
    // A null callback is no fault either.
    cloud.SaveUserInfoText("{}", nullptr);
}

TEST_F(CloudBackendUserInfoTest, AResetChannelStartsEmpty) {
    ChatChannelService chat;
    std::vector<std::string> heard;
    auto sub = chat.GetMessageStream().Subscribe(
        [&](const ChatMessage& m) { heard.push_back(m.GetText()); });
    // The line is handed to OnChildAdded directly, which fills the list and the stream without a
    // connection.
    ChatMessage line("hei", false, "dev-1");
    line.SetKey("1");
    chat.OnChildAdded(line);
    ASSERT_EQ(chat.GetMessages().size(), 1u);
    chat.ResetChannel();
    for (const auto& m : chat.GetMessages()) EXPECT_TRUE(m.IsOperator()) << "only the notices";
    EXPECT_EQ(chat.GetChannel(), "channel_1");
    EXPECT_FALSE(chat.IsListening()) << "a reset does not connect";
    EXPECT_EQ(heard, std::vector<std::string>{"hei"});
}

}  // namespace
}  // namespace Brevik
