// The cloud client's readiness, node routines, time limits, overlay and sign-in, on the
// local backend polled on a manual clock (and on its worker thread).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cloud_fixture.h"
#include "data/chat_message.h"
#include "foundation/time/remote_config_manager.h"
#include "platform/cloud/fault_script.h"

namespace Brevik::testing {
namespace {

using eng::cloud::Fault;
using eng::cloud::FaultAction;
using eng::cloud::Operation;

// Adds short forms for the faults these tests script. Times are taken from the runtime's clock, so
// a test can measure when an answer came.
class CloudNodeTest : public CloudRun {
  protected:
    eng::cloud::DatabaseReference Node(const std::string& path) {
        return cloud().GetRoot().Child(path);
    }
    // Holds back the answers of one kind of operation. An empty path matches each node, and faults
    // add up until ClearFaults is called.
    void Delay(Operation op, double seconds, const std::string& path = {}) {
        Fault f;
        f.operation = op;
        f.action = FaultAction::Delay;
        f.delaySeconds = seconds;
        f.pathPrefix = path;
        backend->AddFault(f);
    }
    // The request gets no answer at all, so only the client's own time limit can end it.
    void Silence(Operation op, const std::string& path = {}) {
        Fault f;
        f.operation = op;
        f.action = FaultAction::NeverAnswer;
        f.pathPrefix = path;
        backend->AddFault(f);
    }
    // Reads the monotonic clock, which goes on while the game's time scale is 0.
    double Now() { return runtime().clock().Monotonic(); }
};

TEST_F(CloudNodeTest, ReadsOfOneNodeRunInTurnAReadAndAWriteSideBySide) {
    Ready();
    ASSERT_TRUE(backend->AdminSet("userinfo/" + uid(), {{"nick", "a"}}).ok());
    // With a second for each answer, the first read and the write end at about 1.0 and the second
    // read at about 2.0. Had the reads run side by side, both would end near 1.0. The half second
    // of slack leaves room for the frame steps.
    Delay(Operation::Read, 1.0);
    Delay(Operation::Write, 1.0);
    const double start = Now();
    std::vector<double> reads;
    std::optional<double> write;
    auto node = Node("userinfo/" + uid());
    cloud().ReadNode(node, [&](std::string) { reads.push_back(Now() - start); }, true);
    cloud().ReadNode(node, [&](std::string) { reads.push_back(Now() - start); }, true);
    cloud().WriteNode(node, R"({"nick":"b"})", [&](bool) { write = Now() - start; }, true);
    ASSERT_TRUE(Frames([&] { return reads.size() == 2 && write; }));
    EXPECT_LT(reads[0], 1.5);
    EXPECT_LT(*write, 1.5) << "a write of the node does not wait for its read";
    EXPECT_GE(reads[1], 2.0) << "the second read starts when the first has ended";
    // A finished routine must give its operation key back, or the next one on that node would wait
    // for good.
    EXPECT_EQ(cloud().PendingCount(), 0u);
}

// An empty text stands for a missing node as well as for an error, so a caller of ReadNode cannot
// tell the two apart.
TEST_F(CloudNodeTest, WhatAReadGives) {
    Ready();
    ASSERT_TRUE(backend->AdminSet("userinfo/" + uid(), {{"nick", "a"}}).ok());
    ASSERT_TRUE(backend->AdminSet("gamecenter_key/g1", {{"error", "denied"}}).ok());
    struct Case {
        std::string path;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"userinfo/" + uid(), R"({"nick":"a"})"},
        {"userinfo/nobody", ""},
        {"gamecenter_key/g1", ""},  // an "error" child
    };
    for (const auto& c : cases) {
        std::optional<std::string> text;
        cloud().ReadNode(Node(c.path), [&](std::string t) { text = std::move(t); }, false);
        ASSERT_TRUE(Frames([&] { return text.has_value(); })) << c.path;
        EXPECT_EQ(*text, c.text) << c.path;
    }
}

TEST_F(CloudNodeTest, TheReadLimitRunsOnRealTimeAndDropsTheLateAnswer) {
    Ready();
    ASSERT_TRUE(backend->AdminSet("userinfo/" + uid(), {{"nick", "a"}}).ok());
    // The answer is due at 12 seconds, after the limit of 10. The callback must come once with an
    // empty text at the limit, and the answer that arrives two seconds later must be dropped.
    Delay(Operation::Read, 12.0);
    // Stops the game's time. A limit counted in scaled time would never run out here, and a paused
    // game would hang on a lost read.
    runtime().time().SetTimeScale(0);
    int answers = 0;
    // Starts with a text that no read gives, so the empty text below must have come from the
    // callback.
    std::string text = "unset";
    const double start = Now();
    double at = 0;
    cloud().ReadNode(Node("userinfo/" + uid()), [&](std::string t) {
        ++answers;
        text = std::move(t);
        at = Now() - start;
    }, true);
    ASSERT_TRUE(Frames([&] { return answers > 0; }, 200));
    EXPECT_EQ(text, "");
    EXPECT_GE(at, 10.0);
    EXPECT_LT(at, 10.5);
    EXPECT_EQ(cloud().PendingCount(), 0u) << "the time limit frees the operation key";
    Run(40);  // past the late answer
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(cloud().IsOverlayShown());
}

TEST_F(CloudNodeTest, AnEmptyTextDeletesTheNode) {
    Ready();
    ASSERT_TRUE(backend->AdminSet("userinfo/" + uid(), {{"nick", "a"}}).ok());
    std::optional<bool> ok;
    // Reads give an empty text for a node that is not there, so writing one back removes the node
    // and the two directions agree.
    cloud().WriteNode(Node("userinfo/" + uid()), "", [&](bool b) { ok = b; }, true);
    ASSERT_TRUE(Frames([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    // The database gives null for a node that does not exist, which tells a deleted node from one
    // holding an empty string.
    EXPECT_TRUE(backend->AdminGet("userinfo/" + uid()).is_null());
}

TEST_F(CloudNodeTest, TheOverlayStaysWhileAnyRoutineThatShowedItRuns) {
    Ready();
    // Two readers: it stays until the second has ended.
    Delay(Operation::Read, 1.0, "userinfo/a1");
    // The nodes differ, so the reads do not queue: one ends after a second and the other after
    // two. In between the overlay has to stay, which a single flag cleared by the first reader
    // would not manage.
    Delay(Operation::Read, 2.0, "userinfo/a2");
    bool first = false, second = false;
    cloud().ReadNode(Node("userinfo/a1"), [&](std::string) { first = true; }, true);
    cloud().ReadNode(Node("userinfo/a2"), [&](std::string) { second = true; }, true);
    ASSERT_TRUE(Frames([&] { return first; }));
    EXPECT_TRUE(cloud().IsOverlayShown()) << "the second reader still shows it";
    ASSERT_TRUE(Frames([&] { return second; }));
    EXPECT_FALSE(cloud().IsOverlayShown());

    // A reader, and a writer without the overlay that ends last.
    backend->ClearFaults();
    // The prefixes give each routine its own end: the read after one second, the write of the log
    // after two.
    Delay(Operation::Read, 1.0, "userinfo");
    Delay(Operation::Write, 2.0, "log");
    bool read = false, quiet = false;
    cloud().ReadNode(Node("userinfo/a1"), [&](std::string) { read = true; }, true);
    // The last argument is false, so this write runs without the overlay and must not keep it up
    // once the read has ended.
    cloud().WriteNode(Node("log/" + uid()), R"({"log":"x"})", [&](bool) { quiet = true; }, false);
    Run(1);
    EXPECT_TRUE(cloud().IsOverlayShown());
    ASSERT_TRUE(Frames([&] { return read; }));
    EXPECT_FALSE(cloud().IsOverlayShown()) << "the only routine that showed it has ended";
    // Being online depends on any running routine, while the overlay depends only on those that
    // showed it. Here the two differ.
    EXPECT_TRUE(cloud().IsOnline()) << "the writer still runs";
    ASSERT_TRUE(Frames([&] { return quiet; }));
    EXPECT_FALSE(cloud().IsOverlayShown());
    EXPECT_FALSE(cloud().IsOnline()) << "offline again once nothing runs";
}

// Before readiness, and after a failed check, every operation answers at once.
TEST_F(CloudNodeTest, NotReadyEveryOperationFailsAtOnce) {
    // The order matters: the first pass needs a client on which Initialize was not called yet, and
    // the second pass calls it.
    for (const bool failedCheck : {false, true}) {
        SCOPED_TRACE(failedCheck ? "the check failed" : "not initialised");
        if (failedCheck) {
            Fault f;
            f.operation = Operation::CheckDependencies;
            backend->AddFault(f);
            auto init = cloud().Initialize();
            // Initialize completes even if the check fails, so completion alone does not mean that
            // the client is ready.
            ASSERT_TRUE(Frames([&] { return init.IsCompleted(); }));
            ASSERT_FALSE(cloud().IsReady());
            // Lets that fetch end first, so that it does not show up in the count of pending
            // requests below.
            Run(3);  // the remote configuration's fetch
        }
        int answers = 0;
        int failures = 0;
        // One callback for each kind of answer counts the calls and, apart from that, the failure
        // values. For a text the failure value is the empty one.
        auto text = [&](std::string t) {
            ++answers;
            failures += t.empty();
        };
        auto flag = [&](bool b) {
            ++answers;
            failures += !b;
        };
        // Generic, so that it takes optionals and map pointers alike: both turn false when they
        // hold nothing.
        auto none = [&](auto v) {
            ++answers;
            failures += !v;
        };
        // Counts as a failure only if the state is Failed and no record came with it. None would
        // be wrong here, as nothing was read.
        auto load = [&](CloudBackend::NodeLoad l, auto v) {
            ++answers;
            failures += l == CloudBackend::NodeLoad::Failed && !v;
        };
        auto& c = cloud();
        // A reference that points to no node. The operations have to check readiness before they
        // use it.
        eng::cloud::DatabaseReference any;
        c.ReadNode(any, text, true);
        c.WriteNode(any, "{}", flag, true);
        c.QueryChildren(any, none, 5, "score", true, 0, 0);
        c.EnsureSignedIn(none);
        c.SignInAnonymously(none);
        c.SaveUserInfoText("{}", flag);
        c.LoadUserInfo(uid(), none);
        c.LoadAccountLink("g1", none);
        c.SaveAccountLink("g1", flag);
        EXPECT_EQ(c.CreateContinueCode(text), "");
        c.LoadContinueCode("-AAAAAAAAAAAAAAAAAAA", none);
        c.LoadPvpScoreOfWeek(uid(), 2020, 7, load);
        c.LoadPvpRankingOfWeek(2020, 7, none);
        c.SavePvpScore(uid(), 2020, 7, {}, flag);
        c.SavePvpProfile(uid(), {}, flag);
        c.LoadPvpRivals(4, 100, none);
        c.LoadPvpDefeatTargets(4, 100, none, false);
        c.LoadDungeonOpponents(7, none);
        c.LoadDungeonRanking(2020, 7, none);
        c.SaveDungeonScore(uid(), 2020, 7, 10, "n", flag);
        c.SaveChatReport(ChatMessage("x", false, uid()), flag);
        c.WriteLog("l", "p1", "p2", flag);
        // This one has no callback and tells its refusal by the empty return value, so it is not
        // part of the counts below.
        EXPECT_FALSE(c.GetChatChannelNode("channel_1").has_value());
        // No frame runs between the calls and this check, so each answer was given inside its
        // call. Whoever adds an operation above must raise both numbers.
        EXPECT_EQ(answers, 22);
        EXPECT_EQ(failures, 22);
        EXPECT_EQ(backend->pendingCount(), 0u) << "the database was never asked";
    }
}

TEST_F(CloudNodeTest, TheStartUpMovesOnAfterFiveSecondsWithoutAnAnswer) {
    // The check gets no answer, so the start-up has to end by its own limit. It then completes
    // without being ready, and the game can go on offline.
    Silence(Operation::CheckDependencies);
    const double start = Now();
    auto init = cloud().Initialize();
    ASSERT_TRUE(Frames([&] { return init.IsCompleted(); }, 100));
    EXPECT_GE(Now() - start, 5.0);
    EXPECT_LT(Now() - start, 5.5);
    EXPECT_FALSE(cloud().IsReady());
    EXPECT_FALSE(cloud().IsOverlayShown());
}

// A silent backend: each kind of request answers once with its failure value within its
// limit, and frees its operation key.
TEST_F(CloudNodeTest, ANeverAnsweringRequestAnswersOnceWithinItsLimit) {
    Ready(false);
    struct Case {
        const char* name;
        Operation op;
        // Starts one request and reports it as a plain bool. The lambdas below turn each kind's
        // failure value, such as a null map, an empty text or no user, into false.
        std::function<void(std::function<void(bool)>)> start;
    };
    auto& c = cloud();
    const std::vector<Case> cases = {
        {"write", Operation::Write,
         [&](auto done) { c.WriteNode(c.GetRoot().Child("log/" + uid()), "{}", done, true); }},
        {"query", Operation::Read,
         [&](auto done) {
             c.QueryChildren(c.GetRoot().Child("pvp_user"),
                             [done](auto map) { done(map != nullptr); }, 5, "battle_rate", false,
                             0, 0);
         }},
        {"read without limit", Operation::Read,
         [&](auto done) {
             // With false as its last argument the read does not have the 10 second limit of the
             // test above, yet it still ends at the general one of 15.
             c.ReadNode(c.GetRoot().Child("userinfo/x"),
                        [done](std::string t) { done(!t.empty()); }, false);
         }},
        {"sign-in", Operation::SignIn,
         [&](auto done) {
             c.SignInAnonymously([done](auto user) { done(user.has_value()); });
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the silence of the case before, so that only the kind of request under test stays
        // unanswered.
        backend->ClearFaults();
        Silence(k.op);
        int answers = 0;
        // Starts as true, so the false checked below must have come from the callback.
        bool result = true;
        const double start = Now();
        double at = 0;
        k.start([&](bool ok) {
            ++answers;
            result = ok;
            at = Now() - start;
        });
        ASSERT_TRUE(Frames([&] { return answers > 0; }, 300));
        EXPECT_FALSE(result);
        // All four kinds share one window, from 15 to 15.5 seconds, with the slack again for the
        // frame steps.
        EXPECT_GE(at, 15.0);
        EXPECT_LT(at, 15.5);
        // Frames go on past the answer to show that no second one follows and that the key and the
        // overlay stay released.
        Run(20);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(c.PendingCount(), 0u);
        EXPECT_FALSE(c.IsOverlayShown());
    }
}

TEST_F(CloudNodeTest, TheAccountIsMadeOnlyWhenThereIsNone) {
    Ready(false);
    // First: no account yet, so it is made. Then a wrong password and an outage make none.
    std::optional<eng::cloud::User> user;
    bool answered = false;
    cloud().SignInWithAccount([&](auto u) {
        user = std::move(u);
        answered = true;
    });
    ASSERT_TRUE(Frames([&] { return answered; }));
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->email, "op@local.invalid");
    // Without this the user of the first sign-in would still be there, and the next attempts would
    // not start from a signed-out state.
    backend->Auth().SignOut();
    // A wrong password means that the account exists, and an outage says nothing about it. Neither
    // may lead to a new account.
    for (const auto code : {eng::cloud::ErrorCode::WrongPassword, eng::cloud::ErrorCode::Unavailable}) {
        Fault f;
        f.operation = Operation::SignIn;
        f.error = {code, "scripted"};
        backend->ClearFaults();
        backend->AddFault(f);
        Fault create;
        create.operation = Operation::CreateUser;
        // A trap for the wrong path: if the client tried to create an account, it would wait on a
        // silent request and the callback would not come within the few frames allowed.
        create.action = FaultAction::NeverAnswer;
        backend->AddFault(create);
        answered = false;
        cloud().SignInWithAccount([&](auto u) {
            user = std::move(u);
            answered = true;
        });
        ASSERT_TRUE(Frames([&] { return answered; }, 20)) << "no account creation is waited for";
        // In the first round the variable still holds the user made above, so it is empty only if
        // the callback cleared it.
        EXPECT_FALSE(user.has_value());
    }
}

TEST_F(CloudNodeTest, NoAccountSetNoSignIn) {
    Ready(false);
    // Replaces the settings with ones that hold a password but no account, so there is nothing to
    // sign in with.
    GameSettings::Current().Use(
        eng::Settings(nlohmann::json{{"docdb", {{"password", kMasterTestPassword}}}}));
    int answers = 0;
    // Starts with a user in place, so that an empty optional afterwards proves the callback was
    // given none.
    std::optional<eng::cloud::User> user{eng::cloud::User{}};
    cloud().SignInWithAccount([&](auto u) {
        ++answers;
        user = std::move(u);
    });
    // Checked without running a frame: the refusal has to come inside the call.
    EXPECT_EQ(answers, 1) << "at once";
    EXPECT_FALSE(user.has_value());
}

// The same routines when answers come on the backend's worker thread.
class CloudOnWorkerThread : public CloudRun {
  protected:
    // The base gets the delivery mode. The flag is set in the body because an inherited member
    // cannot stand in this class's initialiser list.
    CloudOnWorkerThread() : CloudRun(eng::cloud::Delivery::WorkerThread) { worker_ = true; }
};

// The callbacks write to the test's locals without a lock. That works only because the client
// brings each answer back to the frame loop before it calls them.
TEST_F(CloudOnWorkerThread, ReadsWritesAndQueriesComeBackOnTheFrameLoop) {
    Ready();
    auto root = cloud().GetRoot();
    std::optional<bool> wrote;
    cloud().WriteNode(root.Child("userinfo/" + uid()), R"({"nick":"w"})",
                      [&](bool ok) { wrote = ok; }, true);
    // The answer comes when the worker thread gets to it and not at a step of the manual clock, so
    // the wait is given far more room than the polled tests.
    ASSERT_TRUE(Frames([&] { return wrote.has_value(); }, 2000));
    EXPECT_TRUE(*wrote);
    std::optional<std::string> text;
    cloud().ReadNode(root.Child("userinfo/" + uid()), [&](std::string t) { text = t; }, true);
    ASSERT_TRUE(Frames([&] { return text.has_value(); }, 2000));
    EXPECT_EQ(*text, R"({"nick":"w"})");
    ASSERT_TRUE(backend->AdminSet("pvp_user/p1", {{"battle_rate", 5}}).ok());
    std::shared_ptr<CloudBackend::ChildTexts> children;
    bool queried = false;
    cloud().QueryChildren(root.Child("pvp_user"), [&](auto c) {
        children = c;
        queried = true;
    }, 5, "battle_rate", false, 0, 0);
    ASSERT_TRUE(Frames([&] { return queried; }, 2000));
    ASSERT_TRUE(children);
    EXPECT_EQ(children->count("p1"), 1u);
    // The failure of a write has to take the same way back from the worker thread as a success.
    Fault f;
    f.operation = Operation::Write;
    backend->AddFault(f);
    // The value of the first write would otherwise end the next wait at once.
    wrote.reset();
    cloud().WriteNode(root.Child("userinfo/" + uid()), "{}", [&](bool ok) { wrote = ok; }, true);
    ASSERT_TRUE(Frames([&] { return wrote.has_value(); }, 2000));
    EXPECT_FALSE(*wrote);
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

using CloudAsUsers = CloudRun;

TEST_F(CloudAsUsers, MembershipIsExactAndPerList) {
    std::string upper = uid();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may have.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // A uid without letters would be the same in upper case, and the last check would then prove
    // nothing.
    ASSERT_NE(upper, uid());
    // The exact uid stands in one list, its upper case form in another, and the third is empty. A
    // comparison that ignored case, or one list used for all, would give a wrong answer below. It
    // is written before Ready so that the first fetch finds it.
    backend->WriteRemoteConfig(
        {{"as_users", {{"fenn", {"other", uid()}}, {"load_as", {upper}}, {"league_as", nlohmann::json::array()}}}});
    EXPECT_FALSE(cloud().IsAsUser()) << "nothing applied yet";
    Ready(false);
    // The client can be ready before the configuration has arrived, so the lists are checked only
    // once the fetch is done.
    ASSERT_TRUE(Frames([&] { return cloud().GetRemoteConfig().IsFetchDone(); }));
    EXPECT_TRUE(cloud().IsAsUser());
    EXPECT_FALSE(cloud().IsLoadAsUser()) << "another letter case is another uid";
}

}  // namespace
}  // namespace Brevik::testing
