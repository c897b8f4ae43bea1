/*
 * Tests sign-in on a local backend that keeps its accounts and session as files in a scratch
 * folder. Requests are asynchronous and complete only while the backend is polled, so each test
 * passes its request through one helper that polls until the result arrives. Persistence is tested
 * by destroying a backend and building another on the same folder. The remaining tests cover
 * refused requests, a damaged session file and a scripted failure.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cloud_test_support.h"

using namespace eng::cloud;
using cloudtest::PollUntil;

namespace {

// Hands `start` a callback that stores the outcome in the locals here, then polls. Polling is
// bounded, so a request that never completes fails the expectation and yields a default result
// instead of hanging.
Result<User> Call(LocalBackend& backend, const std::function<void(UserCallback)>& start) {
    bool done = false;
    Result<User> result;
    start([&](const Result<User>& r) {
        result = r;
        done = true;
    });
    PollUntil(backend, [&] { return done; });
    EXPECT_TRUE(done);
    return result;
}

// Reads through stream buffer iterators, which keep white space and line breaks as they are in the
// file.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(CloudAuth, AnonymousSignInIsKeptOnTheDeviceUntilSignOut) {
    cloudtest::ScratchFolder folder;
    std::string uid;
    {
        // The block ends this backend's life, so the next one can know the user only from the
        // folder.
        LocalBackend backend(folder.path(), cloudtest::Polled());
        EXPECT_FALSE(backend.Auth().isSignedIn());
        auto r = Call(backend, [&](UserCallback cb) { backend.Auth().SignInAnonymously(cb); });
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.value.isAnonymous);
        EXPECT_EQ(r.value.uid.size(), 28u);
        uid = r.value.uid;
        auto again = Call(backend, [&](UserCallback cb) { backend.Auth().SignInAnonymously(cb); });
        EXPECT_EQ(again.value.uid, uid) << "signing in again keeps the anonymous user";
    }
    {
        LocalBackend backend(folder.path(), cloudtest::Polled());
        // Signed in right after construction, with no sign-in call. The sign-out that follows must
        // be stored too, as the third backend shows.
        ASSERT_TRUE(backend.Auth().currentUser());
        EXPECT_EQ(backend.Auth().currentUser()->uid, uid);
        backend.Auth().SignOut();
    }
    LocalBackend backend(folder.path(), cloudtest::Polled());
    EXPECT_FALSE(backend.Auth().isSignedIn());
}

TEST(CloudAuth, EmailAccountsCreateSignInAndRefuseWithClearErrors) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    auto& auth = backend.Auth();
    auto create = [&](std::string email, std::string password) {
        return Call(backend, [&](UserCallback cb) {
            auth.CreateUserWithEmailAndPassword(email, password, cb);
        });
    };
    auto signIn = [&](std::string email, std::string password) {
        return Call(backend,
                    [&](UserCallback cb) { auth.SignInWithEmailAndPassword(email, password, cb); });
    };

    auto created = create("Player@Example.com", "hunter22");
    ASSERT_TRUE(created.ok()) << created.error.ToString();
    EXPECT_FALSE(created.value.isAnonymous);
    // The address is stored in lower case, which is why other spellings of it below reach the same
    // account.
    EXPECT_EQ(created.value.email, "player@example.com");
    EXPECT_EQ(auth.currentUser()->uid, created.value.uid);

    struct Case {
        const char* name;
        Result<User> result;
        ErrorCode expected;
    };
    // The requests run while this array is being filled, from top to bottom, and the loop only
    // compares results. The first and fourth cases need the account created above.
    const Case cases[] = {
        {"same address again", create("player@example.com", "another1"),
         ErrorCode::EmailAlreadyInUse},
        {"short password", create("new@example.com", "abc"), ErrorCode::WeakPassword},
        {"no address", create("not-an-address", "hunter22"), ErrorCode::InvalidEmail},
        {"wrong password", signIn("player@example.com", "hunter23"), ErrorCode::WrongPassword},
        {"unknown address", signIn("nobody@example.com", "hunter22"), ErrorCode::NotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.error.code(), c.expected) << c.name;

    // Signing out first makes the next sign-in depend on the password and not on a session that is
    // still open.
    auth.SignOut();
    auto back = signIn("PLAYER@example.com", "hunter22");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value.uid, created.value.uid);

    // Neither the files nor the error texts carry the password.
    EXPECT_EQ(ReadAll(folder.path() / "accounts.json").find("hunter22"), std::string::npos);
    // "hunter" is the common start of the right and the wrong password, so one search covers both.
    for (const auto& c : cases)
        EXPECT_EQ(c.result.error.message().find("hunter"), std::string::npos);
}

TEST(CloudAuth, ABrokenSessionFileIsKeptAsideAndReported) {
    // The temporary stream is closed at the end of its statement, so the broken text is on disk
    // before the backend opens the folder.
    cloudtest::ScratchFolder folder;
    { std::ofstream(folder.path() / "session.json") << "{not json"; }
    LocalBackend backend(folder.path(), cloudtest::Polled());
    EXPECT_FALSE(backend.Auth().isSignedIn());
    // A damaged session does not stop the backend from starting: nobody is signed in, one problem
    // is listed, and the file no longer stands under its old name.
    ASSERT_EQ(backend.problems().size(), 1u);
    EXPECT_NE(backend.problems()[0].find("kept aside"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "session.json"));
}

TEST(CloudAuth, ScriptedSignInFailureLeavesNobodySignedIn) {
    cloudtest::ScratchFolder folder;
    LocalBackend backend(folder.path(), cloudtest::Polled());
    // The fault is set before the request so that this sign-in meets it. The caller must get the
    // scripted error, and no user may be left behind.
    backend.AddFault(
        {Operation::SignIn, "", FaultAction::Fail, Error(ErrorCode::Unavailable, "down"), 0, 1});
    auto r = Call(backend, [&](UserCallback cb) { backend.Auth().SignInAnonymously(cb); });
    EXPECT_EQ(r.error.code(), ErrorCode::Unavailable);
    EXPECT_FALSE(backend.Auth().isSignedIn());
}
