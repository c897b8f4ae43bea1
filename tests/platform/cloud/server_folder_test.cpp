// The local backend with the server's files apart from the device's: two device folders
// are two devices of one server, opened in turns.
#include <gtest/gtest.h>

#include "cloud_test_support.h"
#include "platform/storage/storage_error.h"

using namespace eng::cloud;
using nlohmann::json;

namespace {

// Every device gets a folder of its own under root_, while all of them share root_/server. Tests
// hold backends in local variables, so these are closed before the scratch folder goes away.
class CloudServerFolder : public ::testing::Test {
  protected:
    std::unique_ptr<LocalBackend> OpenDevice(const std::string& device) {
        auto options = cloudtest::Polled();
        // A write under userinfo is allowed only where the last path segment is the writing
        // device's id.
        options.rules = AccessRules::FromJson(json{{"owner", {"userinfo/$owner"}}});
        options.deviceId = device;
        options.serverFolder = root_.path() / "server";
        // The first opening adds 1 to the seed and the second adds 2, so backends of one test
        // don't start from the same random sequence.
        options.seed += ++opened_;
        return std::make_unique<LocalBackend>(root_.path() / device, options);
    }
    // Returns nullopt when nobody is signed in, so a test can compare it directly with a uid.
    std::optional<std::string> CurrentUid(LocalBackend& backend) {
        auto user = backend.Auth().currentUser();
        return user ? std::optional<std::string>(user->uid) : std::nullopt;
    }

    cloudtest::ScratchFolder root_;
    int opened_ = 0;
};

TEST_F(CloudServerFolder, TwoDeviceFoldersAreTwoDevicesOfOneServer) {
    std::string alice;
    {
        // Device A lives in this block only: the server folder takes one opener at a time, so it
        // must be closed before B opens below.
        auto a = OpenDevice("devA");
        alice = cloudtest::SignIn(*a);
        ASSERT_EQ(cloudtest::SetNow(*a, "userinfo/devA", {{"nick", "alice"}}).code(),
                  ErrorCode::None);
    }
    // The session belongs to the device, the database and the accounts to the server.
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "devA" / "session.json"));
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "server" / "database.json"));
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "server" / "accounts.json"));
    EXPECT_FALSE(std::filesystem::exists(root_.path() / "server" / "session.json"));
    EXPECT_FALSE(std::filesystem::exists(root_.path() / "devA" / "database.json"));
    {
        auto b = OpenDevice("devB");
        EXPECT_EQ(CurrentUid(*b), std::nullopt) << "device B has no session of its own yet";
        const std::string bob = cloudtest::SignIn(*b);
        EXPECT_NE(bob, alice);
        EXPECT_EQ(b->AdminGet("userinfo/devA"), (json{{"nick", "alice"}}));
        // B is signed in, yet the path names devA, so the owner rule refuses the write.
        EXPECT_EQ(cloudtest::SetNow(*b, "userinfo/devA", {{"nick", "bob"}}).code(),
                  ErrorCode::PermissionDenied);
        EXPECT_EQ(cloudtest::SetNow(*b, "userinfo/devB", {{"nick", "bob"}}).code(),
                  ErrorCode::None);
    }
    // Reopening the first folder without signing in shows that the session was read back from
    // disk.
    auto a = OpenDevice("devA");
    EXPECT_EQ(CurrentUid(*a), alice) << "device A keeps its own session";
    EXPECT_EQ(a->AdminGet("userinfo/devB"), (json{{"nick", "bob"}}));
    EXPECT_EQ(cloudtest::SetNow(*a, "userinfo/devA", {{"nick", "alice2"}}).code(), ErrorCode::None);
}

TEST_F(CloudServerFolder, OneOpenerAtATime) {
    auto a = OpenDevice("devA");
    try {
        // If this doesn't throw, FAIL ends the test; the StorageError alone leads into the handler
        // below.
        OpenDevice("devB");
        FAIL() << "a second backend opened the same server folder";
    } catch (const eng::storage::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("open in another backend"), std::string::npos)
            << e.what();
    }
    // The lock lasts as long as the backend object, so it is destroyed first.
    a.reset();
    EXPECT_NO_THROW(OpenDevice("devB")) << "the folder is free once the first one closed";
}

TEST_F(CloudServerFolder, TheOneFolderFormKeepsEverythingTogether) {
    auto options = cloudtest::Polled();
    {
        LocalBackend one(root_.path() / "one", options);
        cloudtest::SignIn(one);
        ASSERT_EQ(cloudtest::SetNow(one, "x", 1).code(), ErrorCode::None);
        // With no serverFolder in the options the device folder serves as the server folder too.
        EXPECT_EQ(one.serverFolder(), one.folder());
        // The second opener is refused in this form as well, while the first is still alive.
        EXPECT_THROW(LocalBackend(root_.path() / "one", options), eng::storage::StorageError);
    }
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "one" / "session.json"));
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "one" / "database.json"));
}

}  // namespace
