// The system dialogs of the player's daily claims and name, through the dialog manager and
// taps (and typed text) through the event system: the nickname input, the missions, the
// gift box and the login bonus. Every save effect is read back from the stored save; a
// claim is one write of the player data, and a write cut at any byte leaves all or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_gift_list.h"
#include "dialogs/dlg_login_bonus.h"
#include "dialogs/dlg_mission.h"
#include "dialogs/dlg_nickname_input.h"
#include "dialogs/dlg_option.h"
#include "dialogs/dlg_reward.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "net/remote_gift_entry.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage_faults.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/list_view.h"
#include "player/gift_info.h"
#include "player/mission_progress.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using Core::Dialog::UGUI::DefaultOk;
using Core::Dialog::UGUI::DefaultYesNo;
using GameDefine::TextKey;
using nlohmann::json;

class SystemClaims : public DialogRoad {
  protected:
    // The count keeps running through a test, so callers note it first and compare the difference.
    static std::size_t Writes() { return SaveDictionary::WriteCount(UserDataManager::kStoreName); }
    // Without a box on top it returns a marker text, so a failed comparison prints "<no box>" and
    // no null pointer is followed.
    static std::string OkText() {
        auto* box = Top<DefaultOk>();
        return box && box->txt_desc_() ? box->txt_desc_()->text() : std::string("<no box>");
    }
    // The text goes into the input queue, not into a field, so a field must have the focus
    // beforehand; the two frames let the queue be read.
    void Type(const std::string& text) {
        eng::input::Input::Current().queue().PushText(text);
        Frames(2);
    }
    // Closes every dialog and lets them go.
    void CloseAll() {
        Dialogs().CloseAll(false);
        Frames(3);
    }
    // The save cut (every byte of the first 64, then every 97th, until uncut writes land)
    // while `claim` runs on the stored save `before`: the stored save is then the one before
    // or one that holds the whole claim (`whole`), never a part.
    void AllOrNone(const std::string& name, const std::function<void()>& claim,
                   const std::function<bool(const json&)>& whole,
                   const std::string& deviceMark = {}) {
        SCOPED_TRACE(name);
        const std::string before = StoredSave();
        // Puts the test back to its start. The store is loaded before the one key is replaced, so
        // its other entries are written back as well. Init comes last, because the player data in
        // memory must be read again from the restored save; otherwise the next claim would start
        // from the state the last one left.
        const auto restore = [&] {
            SaveDictionary store(UserDataManager::kStoreName);
            store.Load();
            store.SetRaw(UserDataManager::kPlayerDataKey, before);
            store.Save();
            if (!deviceMark.empty()) {
                auto* prefs = PrefsStore::DevicePrefs();
                ASSERT_NE(prefs, nullptr);
                prefs->DeleteKey(deviceMark);
                prefs->Save();
            }
            User().Init();
        };
        // The uncut run comes first and proves that the claim writes exactly once, changes the
        // save and satisfies `whole`. Without it the loop below could pass with a claim that does
        // nothing.
        const std::size_t writes = Writes();
        claim();
        CloseAll();
        ASSERT_EQ(Writes(), writes + 1) << "a claim is one write of the player data";
        const std::string after = StoredSave();
        ASSERT_NE(after, before);
        ASSERT_TRUE(whole(json::parse(after)));
        // Cut at every byte of the first 64, then every 97th until a write lands whole.
        auto& faults = SaveDictionary::WriteFaults();
        std::size_t landed = 0;
        // The step is chosen after each round: n goes 0, 1, ... 64, then 161, 258 and so on. After
        // the first write that lands, it goes on byte by byte until eight have landed. The bound
        // of 16384 ends the loop if none ever does, and the count after the loop then fails.
        for (std::size_t n = 0; landed < 8 && n < 16384; n += (n < 64 || landed) ? 1 : 97) {
            restore();
            // The fault is set around the claim alone. It is cleared before the dialogs close and
            // before the next restore, whose own write has to land whole.
            faults.crashAfterBytes = n;
            claim();
            faults.crashAfterBytes.reset();
            CloseAll();
            // A whole write carries the run's own clock: read what it holds.
            const std::string stored = StoredSave();
            // The save is parsed only when it differs from the old one. A torn save would fail
            // here, either in the parse or in `whole`.
            ASSERT_TRUE(stored == before || whole(json::parse(stored))) << "cut at byte " << n;
            if (stored != before) ++landed;
            // A device mark without the save's would be a gift lost.
            if (!deviceMark.empty() && stored == before) {
                // This fixes the order inside a claim: the device's mark may be set only once the
                // save has landed.
                EXPECT_FALSE(GameContext::Prefs().HasKey(deviceMark)) << "cut at byte " << n;
            }
        }
        EXPECT_EQ(landed, 8u) << "the writes past the whole size land";
        // Leaves the stored save as it was on entry, so a test can call this several times with
        // the same starting amounts.
        restore();
    }
};

// --- templates -------------------------------------------------------------------------

TEST_F(SystemClaims, EveryTemplateBindsEachFieldToAChild) {
    Fresh();
    const std::vector<RewardItem> rewards = {RewardItem(GameDefine::ItemKind::GEM, 5)};
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    // The names serve twice: as the trace of a failure and as the key for IsOpen, so they must
    // match the names the dialog manager uses.
    const Case cases[] = {
        {"dlg_nickname_input", [] { Open<dlg_nickname_input>()->SetData(); }},
        {"dlg_mission", [] { Open<dlg_mission>()->SetData(); }},
        {"dlg_gift_list", [] { Open<dlg_gift_list>()->SetData({}); }},
        {"dlg_gift_rewarded", [&] { Open<dlg_gift_rewarded>()->SetData(rewards, "d", 0, 1); }},
        {"dlg_login_bonus", [] { Open<dlg_login_bonus>()->SetData(1, 2, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink for each dialog keeps one template's messages from being counted against the
        // next.
        eng::log::TestSink sink;
        c.open();
        Frames(3);
        // A field that finds no child shows up only as a log message, so the test searches the
        // records for that wording; a change to the wording has to be made here too.
        std::vector<std::string> missing;
        for (const auto& r : sink.Records())
            if (r.message.find("can't find") != std::string::npos) missing.push_back(r.message);
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
        EXPECT_TRUE(Dialogs().IsOpen(c.name));
        CloseAll();
    }
}

// --- nickname --------------------------------------------------------------------------

class NicknameInput : public SystemClaims {
  protected:
    dlg_nickname_input* OpenInput() {
        auto* d = Open<dlg_nickname_input>();
        d->SetData();
        Seconds(0.5f);
        return d;
    }
    // Types the name into the field and taps the change button.
    void Submit(dlg_nickname_input* d, const std::string& name) {
        // The tap on the field gives it the focus, and only then does the typed text reach it.
        Tap(d, "input_code");
        Type(name);
        Tap(d, "btn_continue");
        Frames(2);
    }
};

// The order of the checks shows in "?": it is too short as well, yet the message is the one for an
// invalid character.
TEST_F(NicknameInput, EachRuleRefusesWithItsMessageInOrderAndAPassingNameIsAsked) {
    Fresh();
    struct Case {
        std::string name;
        std::optional<TextKey> refused;  // nullopt: the question comes
    };
    const std::string hangul = "\xea\xb0\x80";  // U+AC00
    const std::string kanji = "\xe6\xbc\xa2";   // U+6F22
    // The upper limit works out as a width of 16 in which a Hangul or kanji counts two: eight
    // Hangul make 16 and pass, nine make 18 and fail, and seven kanji with two digits make 14 + 2
    // = 16. The lower limit does not use that width, since one Hangul alone is refused as too
    // short.
    std::string eightHangul, nineHangul, sevenKanji;
    for (int i = 0; i < 8; ++i) eightHangul += hangul;
    nineHangul = eightHangul + hangul;
    for (int i = 0; i < 7; ++i) sevenKanji += kanji;
    // "Badman" and "xbadx" belong together: a bad word is found in the middle of a name, but a
    // capital letter is enough to make it differ.
    const Case cases[] = {
        {"ab", std::nullopt},
        {"a", TextKey::INPUT_NICK_MORE_2},
        {hangul, TextKey::INPUT_NICK_MORE_2},
        {std::string(16, 'a'), std::nullopt},
        {std::string(17, 'a'), TextKey::INPUT_NICK_MAX},
        {eightHangul, std::nullopt},
        {nineHangul, TextKey::INPUT_NICK_MAX},
        {sevenKanji + "12", std::nullopt},
        {"a b", std::nullopt},
        {"a-b", std::nullopt},
        {"ab'", TextKey::INPUT_INVALID_CHR},
        {"ab?", TextKey::INPUT_INVALID_CHR},
        {"?", TextKey::INPUT_INVALID_CHR},
        {"\xe3\x84\xb1" "abc", TextKey::INPUT_INVALID_CHR},  // a loose jamo, U+3131
        {"Badman", std::nullopt},
        {"xbadx", TextKey::INPUT_NICK_BAD_WORD},
        // Two UTF-16 units: long enough.
        {"\xf0\x9f\x98\x80", std::nullopt},
        // A line separator would break other players' lists.
        {"ab\xe2\x80\xa8" "cd", TextKey::INPUT_INVALID_CHR},
        {"ab\xc2\x85", TextKey::INPUT_INVALID_CHR},
    };
    // Each name gets a newly opened dialog, so no text or box is left over from the name before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* d = OpenInput();
        Submit(d, c.name);
        // A refusal must show its message and must not ask as well; a passing name must bring the
        // question. OkText is printed on failure to tell which rule refused it.
        if (c.refused) {
            EXPECT_EQ(OkText(), Text(*c.refused));
            EXPECT_EQ(Top<DefaultYesNo>(), nullptr);
        } else {
            EXPECT_NE(Top<DefaultYesNo>(), nullptr) << OkText();
        }
        CloseAll();
    }
    // The question was never answered with yes, so even the names that passed must leave the old
    // one in place.
    EXPECT_EQ(User().GetNick(), "Tester") << "nothing stored by a check";
}

// The malformed texts each break UTF-8 in another way: a byte that never occurs in it, an overlong
// form of a slash, an encoded surrogate half, and a three-byte character cut after two bytes.
TEST_F(NicknameInput, TextThatIsNoUtf8OrHoldsAControlIsRefusedAndAnEmptyFieldSaysNothing) {
    Fresh();
    auto* d = OpenInput();
    auto* field = Child(d, "input_code").GetComponent<eng::ui::InputField>();
    ASSERT_NE(field, nullptr);
    // The field re-encodes what it is given; text from elsewhere meets the same check.
    for (const std::string& text : {std::string("ab\xff"), std::string("ab\xc0\xaf"),
                                    std::string("ab\xed\xa0\x80"), std::string("ab\xe2\x82")})
        EXPECT_EQ(d->CheckName(text), TextKey::INPUT_INVALID_CHR) << text;
    // Line feed, tab, delete and escape. The literals are split because a hex escape takes in
    // every hex digit that follows: "\x7fb" would be read as one escape, not as delete and a "b".
    for (const char* text : {"ab\ncd", "ab\tc", "a\x7f" "b", "\x1b" "ab"})
        EXPECT_EQ(d->CheckName(text), TextKey::INPUT_INVALID_CHR) << text;
    // The field is set directly, and the tap must leave the input dialog on top: an empty name is
    // neither refused with a message nor asked about.
    field->SetText("");
    Tap(d, "btn_continue");
    EXPECT_EQ(Dialogs().TopDialog(), d) << "no box for an empty field";
}

TEST_F(NicknameInput, BadWordsDropEmptyEntriesSoNoNameMatchesThemAll) {
    using V = std::vector<std::string>;
    // An empty string is found inside every string, so one empty entry would refuse every name.
    // Empty entries can come from an empty list, a trailing comma, a double comma or a leading
    // comma, and each case is tried.
    EXPECT_EQ(dlg_nickname_input::SplitBadWords(""), V{});
    EXPECT_EQ(dlg_nickname_input::SplitBadWords("bad,"), V{"bad"});
    EXPECT_EQ(dlg_nickname_input::SplitBadWords("a,,b"), (V{"a", "b"}));
    EXPECT_EQ(dlg_nickname_input::SplitBadWords(",x"), V{"x"});
    // Spaces are part of a word: " a " matches only with its spaces around it.
    EXPECT_EQ(dlg_nickname_input::SplitBadWords(" a ,b"), (V{" a ", "b"})) << "kept as they stand";
    // The packed list has no empty entry: an ordinary name passes.
    Fresh();
    auto* d = OpenInput();
    EXPECT_FALSE(d->BadWords().empty());
    for (const auto& w : d->BadWords()) EXPECT_FALSE(w.empty());
    EXPECT_EQ(d->CheckName("Tester"), std::nullopt);
}

TEST_F(NicknameInput, YesStoresAndStampsAtOnceNoChangesNothing) {
    Fresh();
    auto& cooldowns = GameContext::Cooldowns();
    auto* d = OpenInput();
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::NICKNAME_TITLE));
    // The current name is shown as the placeholder; the field itself starts without text.
    EXPECT_EQ(TextAt(d, "input_code/txtplace"), "Tester");
    Submit(d, "Hedda");
    auto* ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    // No closes only the question. The input dialog stays on top with the typed name still in its
    // field, which is why the next round taps the button without typing again.
    Tap(*ask->button_no_()->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(Dialogs().TopDialog(), d);
    EXPECT_FALSE(cooldowns.HasLastRun("NICK_NAME_CHANGE"));
    EXPECT_EQ(StoredJson().value("nick", ""), "Tester");

    Tap(d, "btn_continue");
    ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    Tap(*ask->button_yes_()->gameObject());
    // After yes the input dialog closes by itself; the name and the cooldown stamp are checked
    // together, as neither may come without the other.
    Seconds(1);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_nickname_input"));
    EXPECT_TRUE(cooldowns.HasLastRun("NICK_NAME_CHANGE"));
    EXPECT_EQ(StoredJson().value("nick", ""), "Hedda");
}

TEST_F(NicknameInput, TheRandomButtonFillsANameAndTheOptionsButtonOpensItFilled) {
    // With an empty name there is nothing to show as the placeholder, so the general hint stands
    // there instead.
    Fresh(json{{"nick", ""}});
    auto* d = OpenInput();
    EXPECT_EQ(TextAt(d, "input_code/txtplace"), Text(TextKey::NICKNAME_PLACE_HOLDER));
    Tap(d, "button_random");
    // A drawn name has to pass the same check as a typed one, or the player would be refused a
    // name that the game itself offered.
    const std::string drawn = Child(d, "input_code").GetComponent<eng::ui::InputField>()->text();
    EXPECT_FALSE(drawn.empty());
    EXPECT_NE(drawn, "unknown") << "the name lists were read";
    EXPECT_EQ(d->CheckName(drawn), std::nullopt) << drawn;
    CloseAll();

    auto* options = Open<dlg_option>();
    options->SetData();
    Seconds(0.5f);
    // The test calls no SetData on the dialog opened here, so a filled title shows that the
    // options dialog did it.
    Tap(options, "button_nick");
    Seconds(0.5f);
    auto* opened = Top<dlg_nickname_input>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(TextAt(opened, "title"), Text(TextKey::NICKNAME_TITLE)) << "filled by its opener";
}

// --- missions --------------------------------------------------------------------------

class Missions : public SystemClaims {
  protected:
    dlg_mission* OpenMissions() {
        auto* d = Open<dlg_mission>();
        d->SetData();
        Seconds(0.5f);
        return d;
    }
    // The loop takes references, so the missions in the player data themselves are completed, not
    // copies of them.
    static void CompleteOpen(std::initializer_list<int> ids) {
        for (auto& m : User().GetUserData().GetOpenMissions())
            if (std::find(ids.begin(), ids.end(), m.GetMaster()->MissionId) != ids.end())
                m.Complete();
    }
    // The list order is also the cell order, so a position in this result is the N of "Cell_N".
    static std::vector<int> Ids(const dlg_mission* d) {
        std::vector<int> ids;
        for (const auto& m : d->ItemList()) ids.push_back(m.GetMaster()->MissionId);
        return ids;
    }
    // A missing mission gives a null json. Calling value() on that throws, so a test that expects
    // the entry cannot pass by reading defaults.
    static json StoredRepeat(int id) {
        for (const auto& r : StoredJson().value("rptmission", json::array()))
            if (r.value("id", 0) == id) return r;
        return json();
    }
    // One-time missions are stored as a plain list of the ids that are done, unlike the repeat
    // ones, which carry counters.
    static bool StoredComplete(int id) {
        const auto list = StoredJson().value("mission", json::array());
        return std::find(list.begin(), list.end(), json(id)) != list.end();
    }
};

TEST_F(Missions, ClaimableOnesComeWithTheFirstUnfinishedThenTheRepeatOnes) {
    Fresh();
    // One-time 5 (stage), 6 (boss), 7 (defence), 8 (pvp), 9 (a counter of no kind).
    CompleteOpen({5, 8, 9});
    auto* d = OpenMissions();
    // 5 and 8 are claimable, 6 is the first unfinished one and 7 is held back behind it. 9 was
    // completed as well and is still not listed. The one-time missions are in id order, so 6
    // stands between 5 and 8, with the repeat ones 1 to 4 after them.
    EXPECT_EQ(Ids(d), (std::vector<int>{5, 6, 8, 1, 2, 3, 4}));
    EXPECT_FALSE(Active(d, "empty"));
    ASSERT_NE(d->Scroller(), nullptr);
    EXPECT_EQ(d->Scroller()->numberOfCells(), 7);
    EXPECT_FLOAT_EQ(d->CellHeight(), 140) << "the row template's height";
    // Unfinished: the button is inert, a tap does nothing.
    auto* unfinished = d->Scroller()->GetCellViewAtDataIndex(1);
    ASSERT_NE(unfinished, nullptr);
    EXPECT_EQ(unfinished->gameObject()->name(), "Cell_1");
    EXPECT_FALSE(ButtonAt(d, "scrollRect/viewport/content/Cell_1/mainbutton")->interactable());
    const auto writes = Writes();
    // The call goes past the inert button straight to the row, so the refusal is shown to be in
    // Claim itself and not only in the button.
    dynamic_cast<dlg_mission_item*>(unfinished)->Claim();
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(Top<dlg_reward>(), nullptr);
    CloseAll();
    // The listed unfinished one done in a battle: claimable next time, with the next one.
    CompleteOpen({6});
    // With 6 done, 7 moves up as the first unfinished one, so the list grows from seven to eight.
    EXPECT_EQ(Ids(OpenMissions()), (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST_F(Missions, ARepeatClaimGrantsOnceCarriesTheExcessAndIsOneWrite) {
    // The counter starts at 25 with a goal of 10, far enough past it to show what happens to the
    // rest.
    Fresh(json{{"nick", "Tester"}, {"coin", 100}, {"rptmission", {{{"id", 1}, {"clear", 0}, {"cur", 25}}}}});
    auto* d = OpenMissions();
    const auto ids = Ids(d);
    // The row's place is looked up from the list, so the test does not depend on how many one-time
    // missions stand before it.
    const auto at = std::find(ids.begin(), ids.end(), 1) - ids.begin();
    const std::string cell = "scrollRect/viewport/content/Cell_" + std::to_string(at);
    EXPECT_EQ(TextAt(d, cell + "/txt_progresscount"), "25/10");
    const auto writes = Writes();
    Tap(d, cell + "/mainbutton");
    EXPECT_EQ(Writes(), writes + 1) << "the clear and the grant are one write";
    auto* popup = Top<dlg_reward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Title(), TextKey::REWARD_MISSION_CLEAR);
    const json stored = StoredRepeat(1);
    EXPECT_EQ(stored.value("clear", -1), 1);
    // 25 - 10 = 15 is carried over, and the 100 coins grow by 2000. The next goal is 15, so the
    // same row reads "15/15" and can be claimed again without further play.
    EXPECT_EQ(stored.value("cur", -1), 15);
    EXPECT_EQ(StoredJson().value("coin", 0), 2100);
    EXPECT_EQ(TextAt(d, cell + "/txt_progresscount"), "15/15");
    EXPECT_TRUE(ButtonAt(d, cell + "/mainbutton")->interactable()) << "15 of 15: claimable again";
}

TEST_F(Missions, AOneTimeClaimIsStoredCompleteAtOnceEvenWithoutRewards) {
    Fresh();
    CompleteOpen({8});  // 8 has no reward rows; 5 leads as the first unfinished
    auto* d = OpenMissions();
    ASSERT_EQ(Ids(d)[1], 8);
    const auto writes = Writes();
    Tap(d, "scrollRect/viewport/content/Cell_1/mainbutton");
    // The completion alone is worth a write, even though nothing is granted with it.
    EXPECT_EQ(Writes(), writes + 1);
    EXPECT_TRUE(StoredComplete(8));
    auto* popup = Top<dlg_reward>();
    ASSERT_NE(popup, nullptr);
    // The popup comes up even with an empty reward list, so code that fills it must accept one.
    EXPECT_TRUE(popup->Rewards().empty());
    EXPECT_EQ(Ids(d), (std::vector<int>{5, 1, 2, 3, 4})) << "rebuilt at once";
    CloseAll();
    // It left the list; the first unfinished one-time mission leads it now.
    auto* again = OpenMissions();
    EXPECT_EQ(Ids(again), (std::vector<int>{5, 1, 2, 3, 4}));
}

TEST_F(Missions, AClaimCutAtAnyByteOfItsWriteLeavesAllOrNone) {
    Fresh(json{{"nick", "Tester"}, {"rptmission", {{{"id", 2}, {"clear", 0}, {"cur", 3}}}}});
    // Read from the save that Fresh made, so the checks below do not depend on the starting
    // amount.
    const int gems = StoredJson().value("gem", 0);
    // Both rounds expect the same total, gems + 20: the first ends by restoring the save, so its
    // 20 gems are gone when the second begins.
    AllOrNone(
        "repeat",
        [&] {
            auto* d = OpenMissions();
            const auto ids = Ids(d);
            const auto at = std::find(ids.begin(), ids.end(), 2) - ids.begin();
            Tap(d, "scrollRect/viewport/content/Cell_" + std::to_string(at) + "/mainbutton");
        },
        [&](const json& save) {
            // The clear count and the gems are judged together: a save with only one of them is a
            // part of the claim and fails.
            for (const auto& r : save.value("rptmission", json::array()))
                if (r.value("id", 0) == 2)
                    return r.value("clear", 0) == 1 && save.value("gem", 0) == gems + 20;
            return false;
        });
    AllOrNone(
        "one-time",
        [&] {
            // The completion is made inside the claim because every restore reads the player data
            // again from the save, where mission 5 is still open.
            CompleteOpen({5});
            auto* d = OpenMissions();
            Tap(d, "scrollRect/viewport/content/Cell_0/mainbutton");
        },
        [&](const json& save) {
            const auto done = save.value("mission", json::array());
            return std::find(done.begin(), done.end(), json(5)) != done.end() &&
                   save.value("gem", 0) == gems + 20;
        });
}

// --- gifts -----------------------------------------------------------------------------

class GiftBox : public SystemClaims {
  protected:
    // The dates lie years around the present, so the gift is open. The title is the same in every
    // language field, so tests can compare it without setting a language. An empty target is for
    // everyone, and a reward id of 0 makes a gift without rewards.
    static GiftInfo Remote(int uid, int rewardId, std::string desc = "", std::string target = "") {
        RemoteGiftEntry e;
        e.uid = uid;
        e.title = e.titleJp = e.titleEng = "remote " + std::to_string(uid);
        e.desc = e.descJp = e.descEng = std::move(desc);
        e.r_id = rewardId;
        e.starttime = "2025-01-01 00:00:00";
        e.endtime = "2035-01-01 00:00:00";
        e.target = std::move(target);
        return GiftInfo(e);
    }
    dlg_gift_list* OpenBox(std::vector<GiftInfo> remote) {
        auto* d = Open<dlg_gift_list>();
        d->SetData(std::move(remote));
        Seconds(0.5f);
        return d;
    }
    static std::vector<int> Uids(const dlg_gift_list* d) {
        std::vector<int> uids;
        for (const auto& g : d->ItemList()) uids.push_back(g.GetUid());
        return uids;
    }
    // Only the remote gifts given: the master gifts and events of the sample are over.
    static void Expire(const std::string& name, std::vector<json>& rows) {
        // The rows stay in their tables and only their times are moved into the past, so code that
        // reads the tables still finds entries. Other tables are left alone.
        for (auto& row : rows) {
            if (name == "GiftMaster") {
                row["RepeatWeekDay"] = -1;
                row["StartTime"] = "2001-01-01 00:00:00";
                row["EndTime"] = "2001-01-02 00:00:00";
            } else if (name == "EventMaster") {
                row["start"] = "2001-01-01 00:00:00";
                row["end"] = "2001-01-02 00:00:00";
            }
        }
    }
    static void OnlyRemote(const std::string& name, std::vector<json>& rows) { Expire(name, rows); }
    // The row at that index shown (cells exist only around the view).
    std::string CellOf(const dlg_gift_list* d, int uid) {
        // The uid must be in the list: for one that is not, the index equals the list's size and
        // names a cell that does not exist. The view is scrolled there first and two frames run,
        // so the cell is built before its path is used.
        const auto uids = Uids(d);
        const auto at = std::find(uids.begin(), uids.end(), uid) - uids.begin();
        if (d->Scroller()) d->Scroller()->JumpToDataIndex(static_cast<int>(at));
        Frames(2);
        return "scrollRect/viewport/content/Cell_" + std::to_string(at);
    }
};

TEST_F(GiftBox, OnePostPerUidTheRemoteOneWinsAndTheOrderIsByUidThenReceived) {
    // The master data holds one gift, uid 500.
    Fresh(json{{"nick", "Tester"}, {"gift", {9}}},
          [](const std::string& name, std::vector<json>& rows) {
              Expire(name, rows);
              if (name == "GiftMaster" && !rows.empty()) {
                  // The row is a copy, so the push_back below cannot leave it pointing into moved
                  // storage. It is made after Expire has run, and only its uid, times and titles
                  // are changed.
                  json row = rows.front();
                  row["uid"] = 500;
                  row["StartTime"] = "2025-01-01 00:00:00";
                  row["EndTime"] = "2035-12-31 23:59:59";
                  row["TitleENG"] = row["TitleKR"] = row["TitleJP"] = "master 500";
                  rows.push_back(row);
              }
          });
    auto* d = OpenBox({Remote(3, 1801), Remote(10012, 1801), Remote(7, 1801), Remote(9, 1801),
                       Remote(500, 1802), Remote(8, 1801, "", "another-player")});
    // Uids fall from 10012 to 3, and 9 comes last because the save marks it as received. 500 is
    // offered twice but listed once, and 8 is dropped because it is meant for another player.
    EXPECT_EQ(Uids(d), (std::vector<int>{10012, 500, 7, 3, 9}));
    for (const auto& g : d->ItemList())
        if (g.GetUid() == 500) {
            EXPECT_EQ(g.GetTitle(), "remote 500") << "the remote gift won";
        }
    EXPECT_EQ(d->Scroller()->numberOfCells(), 5);
    EXPECT_FLOAT_EQ(d->CellHeight(), 130) << "the row template's height";
    // Each CellOf call scrolls the view, so a path is used at once and not kept for later.
    EXPECT_TRUE(Active(d, CellOf(d, 9) + "/read_mask"));
    EXPECT_TRUE(Active(d, CellOf(d, 9) + "/clear_root"));
    EXPECT_FALSE(Active(d, CellOf(d, 7) + "/read_mask"));
    EXPECT_TRUE(Active(d, CellOf(d, 7) + "/reward_root"));
    CloseAll();
    // The sample gifts on a Monday: the fixed ones and the Monday gift, not the Sunday one.
    Fresh();
    auto* sample = OpenBox({});
    const auto uids = Uids(sample);
    for (int fixed : {1, 3, 4}) EXPECT_NE(std::find(uids.begin(), uids.end(), fixed), uids.end()) << fixed;
    int weekly = 0;
    // Each match adds 1, so the total shows that the weekly gift is listed exactly once and not
    // once per possible day.
    for (const auto& g : sample->ItemList()) weekly += g.IsWeekly() && g.GetRowUid() == 5;
    EXPECT_EQ(weekly, 1);
    EXPECT_FALSE(Active(sample, "empty"));
}

TEST_F(GiftBox, ReceivingMarksGrantsAndWritesOnceThenShowsThePopupOfItsKind) {
    Fresh(json{{"nick", "Tester"}, {"gem", 0}}, OnlyRemote);
    // Both gifts have the same reward; the description alone decides the popup. The one with a
    // text opens dlg_gift_rewarded, the other opens dlg_reward with its title in place of the
    // description.
    auto* d = OpenBox({Remote(21, 1801, "with thanks"), Remote(22, 1801)});
    struct Case {
        int uid;
        bool rewarded;  // dlg_gift_rewarded, else dlg_reward
    };
    int gems = 0;
    for (const Case c : {Case{21, true}, Case{22, false}}) {
        SCOPED_TRACE(c.uid);
        const auto writes = Writes();
        Tap(d, CellOf(d, c.uid) + "/mainbutton");
        EXPECT_EQ(Writes(), writes + 1);
        // The total is carried over the rounds, 20 and then 40, so a second grant of the first
        // gift would show in the second round.
        gems += 20;
        EXPECT_EQ(StoredJson().value("gem", 0), gems);
        const auto marks = StoredJson().value("gift", json::array());
        EXPECT_NE(std::find(marks.begin(), marks.end(), json(c.uid)), marks.end());
        if (c.rewarded) {
            auto* popup = Top<dlg_gift_rewarded>();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(TextAt(popup, "desc"), "with thanks");
            EXPECT_FALSE(ButtonAt(popup, "btn_ok")->interactable()) << "locked 1.5 s";
        } else {
            auto* popup = Top<dlg_reward>();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(TextAt(popup, "desc"), "remote 22");
            EXPECT_FALSE(ButtonAt(popup, "btn_ok")->interactable());
        }
        // Just past the 1.5 s lock, so the button must be free now.
        Seconds(1.6f);
        EXPECT_TRUE(ButtonAt(Dialogs().TopDialog(), "btn_ok")->interactable());
        // The list below was not opened again: its row has to show the received state as soon as
        // the popup is gone.
        Dialogs().TopDialog()->Close(false);
        Frames(2);
        EXPECT_TRUE(Active(d, CellOf(d, c.uid) + "/read_mask"));
        EXPECT_TRUE(Active(d, CellOf(d, c.uid) + "/clear_root"));
    }
    // A received gift only shows its message again.
    const auto writes = Writes();
    // The mark is taken from what the first receive left, so the tap may change neither the write
    // count nor the gems.
    Tap(d, CellOf(d, 21) + "/mainbutton");
    EXPECT_EQ(OkText(), "with thanks");
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(StoredJson().value("gem", 0), gems);
}

TEST_F(GiftBox, AGiftWithoutRewardsIsAMessageMarkedReadAndListedReceivedNextTime) {
    Fresh(json{{"nick", "Tester"}}, OnlyRemote);
    // The gift without rewards has the higher uid and so leads the list at first; when the box is
    // opened again it stands behind 30, which shows that its mark counts as received. It has no
    // description, so the message is its title.
    auto* d = OpenBox({Remote(31, 0), Remote(30, 1801)});
    EXPECT_EQ(Uids(d), (std::vector<int>{31, 30}));
    Tap(d, CellOf(d, 31) + "/mainbutton");
    EXPECT_EQ(OkText(), "remote 31");
    EXPECT_TRUE(Active(d, CellOf(d, 31) + "/read_mask"));
    EXPECT_FALSE(Active(d, CellOf(d, 31) + "/clear_root")) << "nothing was in it";
    CloseAll();
    EXPECT_EQ(Uids(OpenBox({Remote(31, 0), Remote(30, 1801)})), (std::vector<int>{30, 31}));
}

TEST_F(GiftBox, AnEventPostsMarkTravelsWithTheSaveToAnotherDataFolder) {
    Fresh(json{{"nick", "Tester"}, {"gem", 0}}, OnlyRemote);
    auto* d = OpenBox({Remote(10050, 1801)});
    // The receive leaves two marks, one in the save and one in the device's preferences, and the
    // rest of the test separates them.
    Tap(d, CellOf(d, 10050) + "/mainbutton");
    EXPECT_EQ(StoredJson().value("gem", 0), 20);
    EXPECT_TRUE(GameContext::Prefs().HasKey("GIFT_EVENT_10050")) << "the device's mark is kept too";
    // The save copied to a new data folder: no device mark there, the save's mark holds.
    const json copied = StoredJson();
    Fresh(copied, OnlyRemote);
    EXPECT_FALSE(GameContext::Prefs().HasKey("GIFT_EVENT_10050"));
    auto* there = OpenBox({Remote(10050, 1801)});
    Tap(there, CellOf(there, 10050) + "/mainbutton");
    EXPECT_EQ(OkText(), "remote 10050") << "only its message";
    // The amount is still the 20 from the first folder: the save's mark alone was enough to stop a
    // second grant.
    EXPECT_EQ(StoredJson().value("gem", 0), 20);
}

TEST_F(GiftBox, AnEventOfTheMasterDataIsAPostAndAReceiveCutAtAnyByteLeavesAllOrNone) {
    const auto withEvent = [](const std::string& name, std::vector<json>& rows) {
        Expire(name, rows);
        if (name == "EventMaster")
            rows = {json{{"pid", 7}, {"event_type", "COIN"}, {"event_value", 0},
                         {"start", "2025-01-01 00:00:00"}, {"end", "2035-01-01 00:00:00"}}};
    };
    Fresh(json{{"nick", "Tester"}, {"gem", 0}, {"ruby", 0}}, withEvent);
    auto* d = OpenBox({});
    // The post's uid is made from the event's pid: 10000 + 7 = 10007. The event table is replaced
    // as a whole by the hook, so no other event is in the list.
    EXPECT_EQ(Uids(d), std::vector<int>{10007});
    CloseAll();
    const auto marked = [](int uid, const char* kind, int amount) {
        // The lambda is returned and runs after this call has ended, so it has to copy the values;
        // references to the parameters would dangle.
        return [=](const json& save) {
            const auto marks = save.value("gift", json::array());
            return std::find(marks.begin(), marks.end(), json(uid)) != marks.end() &&
                   save.value(kind, 0) == amount;
        };
    };
    // The device mark's key is passed along, so each restore removes it as well; a mark left from
    // an earlier round would make the next claim show only a message.
    AllOrNone(
        "event gift with rewards",
        [&] {
            auto* box = OpenBox({Remote(10060, 1801)});
            Tap(box, CellOf(box, 10060) + "/mainbutton");
        },
        marked(10060, "gem", 20), "GIFT_EVENT_10060");
    AllOrNone(
        "gift with rewards",
        [&] {
            auto* box = OpenBox({Remote(61, 1802)});
            Tap(box, CellOf(box, 61) + "/mainbutton");
        },
        marked(61, "ruby", 3));
}

// --- login bonus -----------------------------------------------------------------------

class LoginBonus : public SystemClaims {
  protected:
    dlg_login_bonus* OpenBonus(int calendar, int day, int claim) {
        auto* d = Open<dlg_login_bonus>();
        // No time runs here after SetData, unlike in the other open helpers, because the tests
        // measure the stamp and the lock from this moment.
        d->SetData(calendar, day, claim);
        return d;
    }
    static std::vector<eng::GameObject*> Days(const dlg_login_bonus* d) {
        std::vector<eng::GameObject*> out;
        auto* grid = d->transform()->Find("scrollRect/viewport/content");
        // Without the grid the result is empty, so a size check fails in the test and no null
        // pointer is used.
        if (!grid) return out;
        for (int i = 0; i < grid->childCount(); ++i) out.push_back(grid->GetChild(i)->gameObject());
        return out;
    }
    // The whole chain of parents counts: a mark that is switched on inside a hidden parent is not
    // shown. A path that does not exist reads as not shown too.
    static bool Shown(eng::GameObject* day, const char* path) {
        auto* t = day->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
};

TEST_F(LoginBonus, ClaimModeGrantsOnceStampsTodayThenShowsThePopupAndUnlocksAfterThreeSeconds) {
    Fresh(json{{"nick", "Tester"}, {"gem", 0}});
    const auto writes = Writes();
    auto* d = OpenBonus(1, 2, 1);  // day 2: 10 gems
    // Checked before any frame has run: the grant is made and stored when the dialog is filled,
    // not when the stamp or the popup appears, so leaving early cannot lose it.
    EXPECT_EQ(Writes(), writes + 1);
    EXPECT_EQ(StoredJson().value("gem", 0), 10);
    const auto days = Days(d);
    ASSERT_EQ(days.size(), 7u);
    EXPECT_TRUE(Shown(days[0], "getmark"));
    EXPECT_TRUE(Shown(days[0], "clearframe"));
    EXPECT_FALSE(Shown(days[1], "clearframe")) << "today waits for its stamp";
    for (std::size_t i = 2; i < 7; ++i) EXPECT_FALSE(Shown(days[i], "clearframe")) << i;
    // The list counts from 0 and the days from 1, so days[1] has to carry the text of day 2.
    EXPECT_EQ(days[1]->transform()->Find("day")->gameObject()->GetComponent<eng::ui::Text>()->text(),
              GameContext::LocalizeManager().FormatSystemText(TextKey::LOGIN_DAY_FORMAT, 2));

    // Locked: the close button and the back key do nothing for 3 s.
    Seconds(1.2f);
    Tap(d, "btn_close");
    BackKey();
    EXPECT_TRUE(Dialogs().IsOpen("dlg_login_bonus"));
    EXPECT_TRUE(Shown(days[1], "getmark"));
    EXPECT_TRUE(Shown(days[1], "clearframe"));
    Seconds(1.3f);  // about 2.5 s: the popup shows what was granted
    auto* popup = Top<dlg_reward>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Title(), TextKey::LOGIN_BONUS_REWARD_MSG);
    EXPECT_EQ(popup->Rewards().size(), 1u);
    auto* mark = days[1]->transform()->Find("getmark")->gameObject()->GetComponent<eng::ui::CanvasGroup>();
    // The stamp has finished its motion by now and must rest at full opacity and normal size.
    EXPECT_FLOAT_EQ(mark->alpha(), 1);
    EXPECT_NEAR(days[1]->transform()->Find("getmark")->localScale().x, 1.0f, 1e-4);
    popup->Close(false);
    Seconds(0.8f);
    EXPECT_TRUE(ButtonAt(d, "btn_close")->interactable());
    Tap(d, "btn_close");
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_login_bonus"));
    EXPECT_EQ(StoredJson().value("gem", 0), 10) << "granted once";
}

TEST_F(LoginBonus, ViewModeGrantsNothingClosesAtOnceAndTheEdgesShowAsTheySay) {
    Fresh(json{{"nick", "Tester"}, {"gem", 0}});
    struct Case {
        const char* name;
        int calendar, day;
        std::size_t days;
        int stamped;  // days with stamp and frame
    };
    // Day 3 of 7 gives three stamps and day 0 none. Day 9 in a calendar of three days stamps all
    // three and goes no further, and a calendar that does not exist gives no days at all.
    for (const Case c : {Case{"day 3 received", 1, 3, 7, 3}, Case{"a new calendar", 1, 0, 7, 0},
                         Case{"past the last day", 2, 9, 3, 3}, Case{"no such calendar", 99, 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        eng::log::TestSink sink;
        const auto writes = Writes();
        auto* d = OpenBonus(c.calendar, c.day, 0);
        Frames(2);
        EXPECT_EQ(Writes(), writes);
        const auto days = Days(d);
        EXPECT_EQ(days.size(), c.days);
        int stamped = 0;
        // A day counts only with both its stamp and its frame, so one shown without the other
        // lowers the total.
        for (auto* day : days) stamped += Shown(day, "getmark") && Shown(day, "clearframe");
        EXPECT_EQ(stamped, c.stamped);
        EXPECT_TRUE(ButtonAt(d, "btn_close")->interactable());
        if (c.calendar == 99) {
            EXPECT_EQ(TextAt(d, "title"), Text(TextKey::LOGIN_BONUS_TITLE));
            EXPECT_TRUE(sink.Contains("no login calendar"));
        }
        // Long enough for a claim's popup to have come, so its absence means that view mode never
        // starts one.
        Seconds(3);
        EXPECT_EQ(Top<dlg_reward>(), nullptr);
        Tap(d, "btn_close");
        Seconds(0.5f);
        EXPECT_FALSE(Dialogs().IsOpen("dlg_login_bonus"));
    }
    EXPECT_EQ(StoredJson().value("gem", 0), 0);
    // A claim on a calendar without a row grants nothing and still unlocks.
    auto* none = OpenBonus(99, 1, 1);
    EXPECT_TRUE(none->Granted().empty());
    // The lock of 3 s applies to a claim even when nothing was granted, so the wait goes just past
    // it.
    Seconds(3.2f);
    EXPECT_TRUE(ButtonAt(none, "btn_close")->interactable());
}

TEST_F(LoginBonus, TheTitleFollowsThePlayersLanguageAndTheMaskClosesDuringTheStamp) {
    Fresh(json{{"nick", "Tester"}, {"gem", 0}});
    // The calendar is read from the master data, so the title expected below follows the data and
    // is not written here.
    const auto calendar = GameContext::MasterDatabase().GetLoginBonusMap(1);
    ASSERT_TRUE(calendar);
    // For German the title is the general text, while for English it is the calendar's own. The
    // language is set before each opening, since the title is filled in SetData.
    User().SetLanguage(GameDefine::Language::De);
    auto* d = OpenBonus(1, 1, 0);
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::LOGIN_BONUS_TITLE));
    CloseAll();
    User().SetLanguage(GameDefine::Language::Eng);
    d = OpenBonus(1, 2, 1);
    EXPECT_EQ(TextAt(d, "title"), calendar->TitleEng);
    // At 1.2 s a claim's close button is still locked, but a tap on the mask closes the dialog all
    // the same.
    Seconds(1.2f);
    TapMask();
    // The wait runs past the moment, about 2.5 s after opening, at which the popup would have
    // come.
    Seconds(2.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_login_bonus"));
    EXPECT_EQ(Top<dlg_reward>(), nullptr) << "no popup once the calendar is gone";
    EXPECT_EQ(StoredJson().value("gem", 0), 10) << "the day stays granted";
}

}  // namespace
}  // namespace Brevik::testing
