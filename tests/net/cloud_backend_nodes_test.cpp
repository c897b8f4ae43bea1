// The save, PVP and dungeon nodes of the cloud client on the local backend with the game's
// access rules.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cloud_fixture.h"
#include "platform/cloud/fault_script.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using eng::cloud::Fault;
using eng::cloud::FaultAction;
using eng::cloud::Operation;
using nlohmann::json;
using NodeLoad = CloudBackend::NodeLoad;

// Holds two helpers for the save tests. Load makes the callback API look like a plain call, and
// Form builds the text that a test saves.
class CloudSaveNodes : public CloudRun {
  protected:
    // Starts the load and runs frames until the callback has come. The result is empty both for a
    // refused and for a missing save, so the answered flag is what tells "no form" from "no
    // answer". It uses EXPECT, since an ASSERT cannot leave a function that returns a value.
    std::optional<UserData::DTO> Load(const std::string& uid) {
        std::optional<UserData::DTO> form;
        bool answered = false;
        cloud().LoadUserInfo(uid, [&](auto f) {
            form = std::move(f);
            answered = true;
        });
        EXPECT_TRUE(Frames([&] { return answered; }));
        return form;
    }
    // Starts from a fresh user's form, so every field but the nick holds its default and the saved
    // text is a whole form.
    UserData::DTO Form(const std::string& nick) {
        UserData::DTO form = UserData().GetDto();
        form.nick = nick;
        return form;
    }
};

// Puts three shapes into the same node one after the other: the object that the client writes, a
// JSON string holding the form's text, and a string that is no form.
TEST_F(CloudSaveNodes, AnObjectSaveAndAnOlderStringSaveBothReadBack) {
    Ready();
    EXPECT_FALSE(Load(uid()).has_value()) << "a uid that never saved";
    // The optional carries two facts: having a value means the callback ran, and the value is what
    // it reported.
    std::optional<bool> ok;
    cloud().SaveUserInfoText(UserData::FormToText(Form("Rin")), [&](bool b) { ok = b; });
    ASSERT_TRUE(Frames([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok);
    EXPECT_TRUE(backend->AdminGet("userinfo/" + uid()).is_object()) << "the form, not a text";
    auto form = Load(uid());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nick.value_or(""), "Rin");
    // Wrapping the text in json() stores one string value and not an object. The write goes in
    // through the backend, as the client itself saves an object.
    ASSERT_TRUE(
        backend->AdminSet("userinfo/" + uid(), json(UserData::FormToText(Form("Old")))).ok());
    form = Load(uid());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nick.value_or(""), "Old");
    // A string that cannot be read as a form gives an empty result. Load makes a new optional on
    // each call, so "Old" cannot leak into this check.
    ASSERT_TRUE(backend->AdminSet("userinfo/" + uid(), json("not a form")).ok());
    EXPECT_FALSE(Load(uid()).has_value());
}

TEST_F(CloudSaveNodes, TwoSavesOfOneUidRunInTurnTheLaterWins) {
    Ready();
    // Each save is held for a second, so the second one is asked for while the first is still
    // under way.
    Fault slow;
    slow.operation = Operation::Write;
    slow.action = FaultAction::Delay;
    slow.delaySeconds = 1;
    backend->AddFault(slow);
    // A failed save pushes "failed", so the single comparison below checks both the success and
    // the order of the two answers.
    std::vector<std::string> order;
    cloud().SaveUserInfoText(UserData::FormToText(Form("first")),
                             [&](bool ok) { order.push_back(ok ? "first" : "failed"); });
    // No frame runs between the two calls. The saves have to queue on the node, or the stored nick
    // would depend on which write lands last.
    cloud().SaveUserInfoText(UserData::FormToText(Form("second")),
                             [&](bool ok) { order.push_back(ok ? "second" : "failed"); });
    ASSERT_TRUE(Frames([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(backend->AdminGet("userinfo/" + uid()).at("nick"), "second");
}

TEST_F(CloudSaveNodes, ContinuationCodes) {
    // The refusal shows in both places a caller may look: the returned code and the one given to
    // the callback are empty.
    EXPECT_EQ(cloud().CreateContinueCode([](std::string code) { EXPECT_EQ(code, ""); }), "")
        << "before readiness";
    Ready();
    std::optional<std::string> written;
    // The code is returned at once, while the callback gives it only when the write has ended.
    // Both must agree, because a caller may show the first before the second is known.
    const std::string code = cloud().CreateContinueCode([&](std::string c) { written = c; });
    ASSERT_TRUE(Frames([&] { return written.has_value(); }));
    ASSERT_EQ(*written, code);
    EXPECT_TRUE(CloudBackend::IsContinueCode(code));
    std::optional<ContinueCodeRecord::DTO> record;
    bool answered = false;
    cloud().LoadContinueCode(code, [&](auto r) {
        record = r;
        answered = true;
    });
    ASSERT_TRUE(Frames([&] { return answered; }));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->uid, uid()) << "the own code names the own uid";
    EXPECT_EQ(record->code, code);
    // A creation time above the minimum shows that a real time was stored and read back with the
    // record.
    EXPECT_GT(ContinueCodeRecord(*record).GetCreatedAt(), Util::MinDateTime());

    // Typed codes: only one push key reaches the database.
    struct Case {
        std::string typed;
        // True for a code that may be looked up. In that case a request must be pending after the
        // call and a record must come back.
        bool reaches;
    };
    // For "a/b" the callback has run when the call returns, nothing is pending and there is no
    // record. For the real code the callback is still open, one request is pending, and the record
    // comes after some frames. One letter too many is enough for a refusal.
    const std::vector<Case> cases = {
        {"", false}, {"a/b", false}, {"..", false}, {code + "x", false}, {code, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        answered = false;
        // Clears the record of the check before, which would otherwise pass for this case's
        // result.
        record.reset();
        cloud().LoadContinueCode(c.typed, [&](auto r) {
            record = r;
            answered = true;
        });
        EXPECT_EQ(answered, !c.reaches) << "a refused code is answered at once";
        EXPECT_EQ(backend->pendingCount(), c.reaches ? 1u : 0u);
        ASSERT_TRUE(Frames([&] { return answered; }));
        EXPECT_EQ(record.has_value(), c.reaches);
    }
}

TEST_F(CloudSaveNodes, AccountLinksCheckTheirKeys) {
    Ready();
    std::optional<bool> ok;
    cloud().SaveAccountLink("player.1", [&](bool b) { ok = b; });
    // An optional without a value is not equal to false, so this also proves that the callback ran
    // inside the call, with no frame in between.
    EXPECT_EQ(ok, false) << "an id that is no key";
    // Without the reset the wait below would end at once on the old answer.
    ok.reset();
    cloud().SaveAccountLink("g-1", [&](bool b) { ok = b; });
    ASSERT_TRUE(Frames([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    // The node exists but its uid holds a slash and so could not be one key of a path. The load
    // must treat such a link as none.
    ASSERT_TRUE(backend->AdminSet("gamecenter_key/g-2", {{"gamecenter", "g-2"}, {"uid", "a/b"}}).ok());
    // In turn: a link saved by the client, one with a bad uid, one that does not exist, and an id
    // that is itself no key. All four are answered, and only the first gives a link.
    for (const auto& [id, linked] : std::vector<std::pair<std::string, bool>>{
             {"g-1", true}, {"g-2", false}, {"g-3", false}, {"a/b", false}}) {
        SCOPED_TRACE(id);
        std::optional<AccountLink::DTO> link;
        bool answered = false;
        cloud().LoadAccountLink(id, [&](auto l) {
            link = l;
            answered = true;
        });
        ASSERT_TRUE(Frames([&] { return answered; }));
        EXPECT_EQ(link.has_value(), linked);
        if (link) {
            EXPECT_EQ(link->uid, uid());
        }
    }
}

// Readies the client before each test and gives helpers to seed profiles, wait for a map and
// compare its keys.
class CloudPvpNodes : public CloudRun {
  protected:
    void SetUp() override { Ready(); }
    // Profiles p0..p(n-1) with battle rates 10, 20, ... under the current week's root.
    void Profiles(int n, bool withOwn) {
        // The root is asked from the client, so the profiles land where the loads look, whether or
        // not a season is running. With n = 30 the rates go from 10 for p0 to 300 for p29. A
        // failing ASSERT leaves only this helper, not the test that called it.
        const std::string base = cloud().GetCurrentWeekRoot().Child("pvp_user").ToString();
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(backend
                            ->AdminSet(base + "/p" + std::to_string(i),
                                       {{"uid", "p" + std::to_string(i)},
                                        {"battle_rate", 10 * (i + 1)}})
                            .ok());
        if (withOwn) {
            // The rate of 25 lies between p1 and p2, so the own profile is among the lowest rated
            // and has to be taken out by the load.
            ASSERT_TRUE(backend->AdminSet(base + "/" + uid(), {{"uid", uid()}, {"battle_rate", 25}})
                            .ok());
        }
    }
    // A null map gives an empty set too. A test that must tell a failed load from an empty one has
    // to check the map itself first.
    std::set<std::string> Keys(const CloudBackend::DtoMap<PvpProfile::DTO>& map) {
        std::set<std::string> keys;
        if (map)
            for (const auto& e : *map) keys.insert(e.first);
        return keys;
    }
    // Hands the load its callback and runs frames until it has been called. It is a template so
    // that each test can pass its own lambda. A null result is a failed load, an empty map a load
    // that found nothing.
    template <class Start>
    CloudBackend::DtoMap<PvpProfile::DTO> Await(Start start) {
        CloudBackend::DtoMap<PvpProfile::DTO> result;
        bool answered = false;
        start([&](CloudBackend::DtoMap<PvpProfile::DTO> m) {
            result = m;
            answered = true;
        });
        EXPECT_TRUE(Frames([&] { return answered; }));
        return result;
    }
};

TEST_F(CloudPvpNodes, SeasonRootsComeFromMasterData) {
    const std::string root = cloud().GetRoot().ToString();
    struct Case {
        int year, week;
        std::string path;
    };
    // Only week 7 of 2020 has a root of its own. The same week of 2021 and the next weeks of 2020
    // fall back to the plain root, so year and week must both match.
    for (const auto& c : std::vector<Case>{{2020, 7, "s2"}, {2020, 8, ""}, {2020, 9, ""}, {2021, 7, ""}}) {
        const std::string expected =
            c.path.empty() ? root : cloud().GetRoot().Child(c.path).ToString();
        EXPECT_EQ(cloud().GetWeekRoot(c.year, c.week).ToString(), expected)
            << c.year << " " << c.week;
    }
    PvpUserRecord::DTO record;
    record.score = 300;
    // A first play of the week, as the backend's rules take it.
    record.count = 1;
    record.win = 1;
    std::optional<bool> ok;
    // The save picks its root by year and week as well, which is why the score is looked up under
    // s2 below, with the week padded to three digits.
    cloud().SavePvpScore(uid(), 2020, 7, record, [&](bool b) { ok = b; });
    ASSERT_TRUE(Frames([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(backend->AdminGet("s2/pvp_score/year_2020/week_007/" + uid()).at("score"), 300);
}

TEST_F(CloudPvpNodes, RivalsAndDefeatTargets) {
    Profiles(30, true);
    // Rivals at rate 0: no start bound, the lowest rated first; 4 asked of the own profile
    // and 9 others.
    auto rivals = Await([&](auto done) { cloud().LoadPvpRivals(4, 0, done); });
    ASSERT_TRUE(rivals);
    EXPECT_EQ(rivals->size(), 4u);
    EXPECT_EQ(rivals->count(uid()), 0u) << "never the own profile";
    // The ten lowest rates are 10, 20, 25 and then 30 to 90. Without the own 25, every rival the
    // trim can pick is below 100.
    for (const auto& [key, p] : *rivals) EXPECT_LE(p.battle_rate, 100) << key;
    // At a rate: the nearest at or above it.
    rivals = Await([&](auto done) { cloud().LoadPvpRivals(50, 200, done); });
    ASSERT_TRUE(rivals);
    // Eleven seeded profiles, p19 to p29, are at 200 or above, and ten are expected. That is the
    // same number of candidates as in the first load, handed on untrimmed because fifty were
    // asked.
    EXPECT_EQ(rivals->size(), 10u) << "fewer than wanted: all of them";
    for (const auto& [key, p] : *rivals) EXPECT_GE(p.battle_rate, 200) << key;
    // Defeat targets at 0 or 1 end at 1: none has so low a rate.
    for (const int rate : {0, 1}) {
        auto targets = Await([&](auto done) { cloud().LoadPvpDefeatTargets(4, rate, done, false); });
        // The map must be there and empty: the lowest seeded rate is 10, so the query works but
        // matches nothing.
        ASSERT_TRUE(targets);
        EXPECT_TRUE(targets->empty()) << rate;
    }
    // Ten asked: the query widens to the last 20 at or below the rate.
    auto targets = Await([&](auto done) { cloud().LoadPvpDefeatTargets(10, 300, done, false); });
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->size(), 10u);
    // The last twenty at or below 300 are p10 to p29, with rates from 110 to 300. Whichever ten
    // the trim picks, none can be lower.
    for (const auto& [key, p] : *targets) EXPECT_GE(p.battle_rate, 110) << "within the last 20";
    // These are the two highest rated, so a query for the last ones at or below 300 is sure to
    // meet them, and only the list can keep them out.
    const std::vector<std::string> excluded = {"p29", "p28"};
    targets =
        Await([&](auto done) { cloud().LoadPvpDefeatTargets(30, 300, done, true, excluded); });
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->count("p29") + targets->count("p28"), 0u);
}

TEST_F(CloudPvpNodes, TheRandomTrimIsSeeded) {
    Profiles(10, false);
    // Seeds again before each load, so the subset depends on the seed alone and not on earlier
    // draws.
    auto pick = [&](std::uint64_t seed) {
        cloud().SeedRandom(seed);
        return Keys(Await([&](auto done) { cloud().LoadPvpRivals(3, 0, done); }));
    };
    EXPECT_EQ(pick(5), pick(5));
    // Two seeds may well draw the same three profiles, so the test asks for more than one subset
    // among six seeds and not for six different ones.
    std::set<std::set<std::string>> seen;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) seen.insert(pick(seed));
    EXPECT_GT(seen.size(), 1u) << "the subset depends on the draw";
}

TEST_F(CloudPvpNodes, DungeonOpponentsFallBackToTheDefaultSet) {
    ASSERT_TRUE(backend->AdminSet("dungeon_data/default/d1", {{"uid", "d1"}, {"battle_rate", 5}}).ok());
    ASSERT_TRUE(backend->AdminSet("dungeon_data/week_003/w1", {{"uid", "w1"}, {"battle_rate", 5}}).ok());
    ASSERT_TRUE(backend->AdminSet("dungeon_data/week_003/w2", json("broken")).ok());
    // Text in a number field makes the child unusable, yet the week still has a child. The
    // fallback goes by that, so week 4 gives an empty map and not d1.
    ASSERT_TRUE(backend->AdminSet("dungeon_data/week_004/w3", {{"battle_rate", "high"}}).ok());
    struct Case {
        int week;
        bool failQuery;
        std::set<std::string> keys;
    };
    const std::vector<Case> cases = {
        {3, false, {"w1"}},  // the broken child is skipped
        {5, false, {"d1"}},  // a week without children
        {4, false, {}},      // only a child that is no profile: skipped, nothing to fall back on
        {3, true, {}},       // a failed query (the default one fails as well)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.week);
        // A scripted fault outlives the load it was meant for, so each case starts by dropping
        // those of the case before.
        backend->ClearFaults();
        if (c.failQuery) {
            // With no path prefix the fault hits each read, the week's query and the default one
            // alike, and the load has nothing left but a null map.
            Fault f;
            f.operation = Operation::Read;
            backend->AddFault(f);
        }
        auto map = Await([&](auto done) { cloud().LoadDungeonOpponents(c.week, done); });
        if (c.failQuery) {
            EXPECT_FALSE(map);
        } else {
            ASSERT_TRUE(map);
            EXPECT_EQ(Keys(map), c.keys);
        }
    }
    backend->ClearFaults();
    Fault once;
    once.operation = Operation::Read;
    // The prefix limits the failure to the week's node, so the query of the default set still gets
    // its answer.
    once.pathPrefix = "dungeon_data/week_003";
    backend->AddFault(once);
    EXPECT_EQ(Keys(Await([&](auto done) { cloud().LoadDungeonOpponents(3, done); })),
              std::set<std::string>{"d1"})
        << "a failed week gives the default set";
}

// The dungeon's nodes are filled by operators only: a player cannot write its own score,
// nor opponents, under any week root.
TEST_F(CloudPvpNodes, NoPlayerWritesTheDungeonNodes) {
    const std::string root = cloud().GetCurrentWeekRoot().ToString();
    // Each path ends in the player's own uid, so a refusal comes from the node and not from
    // writing for somebody else.
    std::vector<std::string> paths = {
        "dungeon_score/year_2025/week_010/" + uid(),
        "dungeon_data/week_010/" + uid(),
        "dungeon_data/default/" + uid(),
    };
    // Outside a season the root is empty and this path would only repeat the first one with a
    // slash in front.
    if (!root.empty()) paths.push_back(root + "/dungeon_score/year_2025/week_010/" + uid());
    // The writes go straight to the database, around the client's routines, so the test has to
    // open the connection itself.
    backend->Database().GoOnline();
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        bool done = false;
        eng::cloud::Error error;
        backend->Database().GetReference(path).SetValue(
            {{"score", 999}, {"name", "me"}, {"ts", 1}, {"uid", uid()}},
            [&](const eng::cloud::Error& e) {
                error = e;
                done = true;
            });
        ASSERT_TRUE(Frames([&] { return done; }));
        // The exact code matters: another error, such as a lost connection, would say nothing
        // about the access rules.
        EXPECT_EQ(error.code(), eng::cloud::ErrorCode::PermissionDenied);
    }
}

TEST_F(CloudPvpNodes, AScoreLoadTellsFoundNoneAndFailed) {
    const std::string path = "pvp_score/year_2021/week_010/" + uid();
    // Only two fields are stored, so a record that lacks the others must still count as found.
    ASSERT_TRUE(backend->AdminSet(path, {{"score", 12}, {"name", "Rin"}}).ok());
    struct Case {
        const char* name;
        std::string uid;
        bool fail;
        NodeLoad load;
    };
    // None means the node was read and is empty. The name "gm" is answered with Failed although no
    // fault is set, so a refused uid is not mistaken for a player without a score.
    const std::vector<Case> cases = {{"found", uid(), false, NodeLoad::Found},
                                     {"none", "other-uid", false, NodeLoad::None},
                                     {"failed", uid(), true, NodeLoad::Failed},
                                     {"no uid", "gm", false, NodeLoad::Failed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->ClearFaults();
        if (c.fail) {
            Fault f;
            f.operation = Operation::Read;
            backend->AddFault(f);
        }
        std::optional<NodeLoad> load;
        std::optional<PvpUserRecord::DTO> record;
        cloud().LoadPvpScoreOfWeek(c.uid, 2021, 10, [&](NodeLoad l, auto r) {
            load = l;
            record = r;
        });
        ASSERT_TRUE(Frames([&] { return load.has_value(); }));
        EXPECT_EQ(*load, c.load);
        // The record comes with Found and with nothing else, so a caller can go by either of the
        // two.
        EXPECT_EQ(record.has_value(), c.load == NodeLoad::Found);
        if (record) {
            EXPECT_EQ(PvpUserRecord(c.uid, *record).GetScore(), 12);
        }
    }
    // A failed write is told when asked.
    backend->ClearFaults();
    Fault f;
    f.operation = Operation::Write;
    backend->AddFault(f);
    std::optional<bool> ok;
    cloud().SavePvpProfile(uid(), {}, [&](bool b) { ok = b; });
    ASSERT_TRUE(Frames([&] { return ok.has_value(); }));
    EXPECT_FALSE(*ok);
}

TEST_F(CloudPvpNodes, RankingsDropEmptyAndForeignKeys) {
    ASSERT_TRUE(backend->AdminSet("pvp_score/year_2021/week_010/u1", {{"score", 5}}).ok());
    ASSERT_TRUE(backend->AdminSet("pvp_score/year_2021/week_010/u2", {{"score", 9}}).ok());
    // This entry has the highest score and would lead the ranking if its key were let through. The
    // records hold no uid of their own, so the key is all that tells whose score it is.
    ASSERT_TRUE(backend->AdminSet("pvp_score/year_2021/week_010/gm", {{"score", 99}}).ok());
    CloudBackend::DtoMap<PvpUserRecord::DTO> ranking;
    bool answered = false;
    cloud().LoadPvpRankingOfWeek(2021, 10, [&](auto m) {
        ranking = m;
        answered = true;
    });
    ASSERT_TRUE(Frames([&] { return answered; }));
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->size(), 2u);
    EXPECT_EQ(ranking->count("gm"), 0u);
}

}  // namespace
}  // namespace Brevik::testing
