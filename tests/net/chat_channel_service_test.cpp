// The world chat over the embedded backend with the game's rules, and what a chat child
// must hold.
#include "net/chat_channel_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cloud_fixture.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "foundation/util/date_time.h"
#include "platform/log/log.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

using nlohmann::json;

// Checks chat at three levels: the static readers on single JSON children, a service on an
// embedded backend, and two devices that take turns on one server folder. Lines enter through
// AdminSet, SendMessage or a direct OnChildAdded, and are observed in GetMessages and in the
// message stream, which the fixture collects in heard. Effects that pass through the backend are
// checked after Run or Frames has driven it. The rule tests write to database references
// themselves, so the backend's answer is seen without the service's own filtering in front of it.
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
    // Limits are tested in pairs: 100 and 101 characters, 32 and 33 for the nickname, 99999 and
    // 100000 for t_id. The accented text takes 200 bytes in UTF-8 and still passes. Nickname and
    // t_id may be absent, but a t_id that is present must be a whole number in range; 1.5 and 1 <<
    // 40 both refuse the entire line.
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
        // The last case holds invalid UTF-8, on which dump throws by default; the replace handler
        // keeps the trace printable.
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
    // Control characters go wherever they stand, including DEL and the two-byte U+0085, while
    // markup, Chinese text and emoji stay. The literals are split because a hex escape would
    // otherwise swallow a following letter such as b.
    for (const Case& c : std::vector<Case>{{"a" "\x07" "b\nc\td", "abcd"},
                                           {"<size=200>big</size>", "<size=200>big</size>"},
                                           {"x" "\xc2\x85" "y" "\x7f" "z", "xyz"},
                                           {"\u00e9\u4e2d\U0001F600", "\u00e9\u4e2d\U0001F600"}}) {
        ChatMessage out("", false, "");
        // The explicit length 3 keeps the embedded NUL in the nickname; without it the string
        // would end after "N".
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
    // The highest key accepted is 3155378975999999999. One more is refused, and so is the largest
    // signed 64-bit value, so fitting the integer type is not enough. Signs, leading zeros,
    // exponents and trailing spaces are refused too, which leaves one spelling for each number.
    for (const Case& c : std::vector<Case>{{"638500000000000000", true},
                                           {"3155378975999999999", true},
                                           {"1", true},
                                           {"3155378975999999999" "0", false},
                                           {"3155378976000000000", false},
                                           {"9223372036854775807", false},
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
        // The child itself is a valid line, so the key alone decides the result.
        EXPECT_EQ(ChatChannelService::ReadChild(c.key, {{"uid", "a1"}, {"msg", "hi"}}, out), c.tick);
        if (c.tick) {
            EXPECT_EQ(out.GetKey(), c.key);
        }
    }
}

// The two outputs differ on purpose: heard holds what the stream published, while GetMessages()
// also lists notices that were never published. Tests compare the two to tell listing from
// publishing.
class ChatTest : public CloudRun {
  protected:
    // Subscribes without connecting, so a test can fill the channel first and then see what
    // Connect delivers.
    void SetUp() override {
        Ready();
        sub_ = chat.GetMessageStream().Subscribe(
            [this](const ChatMessage& m) { heard.push_back(m.GetText()); });
    }
    static std::string Channel(const std::string& language = "Eng") {
        return "chat/" + language + "/channel_1";
    }
    // Writes from the admin side, where the limits on players do not apply: the sender may be "gm"
    // and the key may be a tick count as old as 100. A failed ASSERT ends this helper only, not
    // the calling test.
    void Line(const std::string& key, const std::string& text, const std::string& uid = "a1",
              const std::string& language = "Eng") {
        ASSERT_TRUE(
            backend->AdminSet(Channel(language) + "/" + key, {{"uid", uid}, {"msg", text}}).ok());
    }
    // Makes a message without the backend, for calls that take one directly, such as OnChildAdded,
    // MuteUser and ReportMessage.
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
        // Only operator lines count, so a player typing the same words would not raise the number.
        for (const auto& m : chat.GetMessages()) n += m.IsOperator() && m.GetText() == text;
        return n;
    }
    static std::string Text(GameDefine::TextKey key) {
        return GameContext::LocalizeManager().GetSystemText(key);
    }

    ChatChannelService chat;
    std::vector<std::string> heard;

  private:
    // Declared after heard and therefore destroyed before it, since its callback appends to heard.
    eng::rx::Subscription sub_;
};

TEST_F(ChatTest, ConnectListensOnceToTheNewestLines) {
    Line("100", "one");
    Line("200", "two");
    Line("300", "three");
    chat.Connect();
    // The repeated Connect must change nothing: a second listener would show as doubled lines, a
    // second notice as a count of 2.
    chat.Connect();
    EXPECT_EQ(chat.GetChannelPath(), Channel());
    ASSERT_TRUE(Frames([&] { return heard.size() >= 2; }));
    // The wait above ends at two lines; these frames give a wrongly delivered third one time to
    // show up.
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
    // Checked before any frame runs, while a post would still be waiting in the queue.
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
    // These calls go past the key check: "0" is no valid tick key, yet its line is listed.
    // OnChildAdded therefore relies on its caller to have filtered the keys.
    for (int i = 0; i < 100; ++i) chat.OnChildAdded(Child(std::to_string(i), "l" + std::to_string(i)));
    // The list already held the notices from Connect, so 100 more lines overflow it. The oldest
    // entries are dropped until 100 remain, which puts l0 in front.
    EXPECT_EQ(chat.GetMessages().size(), 100u);
    EXPECT_EQ(chat.GetMessages().front().GetText(), "l0") << "the notices and the connected line went first";
    chat.OnChildAdded(Child("99", "again"));
    EXPECT_EQ(chat.GetMessages().back().GetText(), "l99") << "a key already listed is dropped";
    // Muting goes by sender, not by line: this message was never listed, and its uid "b2" is all
    // that counts.
    const ChatMessage loud = Child("x", "loud", "b2");
    chat.MuteUser(loud);
    EXPECT_EQ(chat.GetMutedUsers().count("b2"), 1u);
    const std::size_t before = heard.size();
    chat.OnChildAdded(Child("500", "shout", "b2"));
    EXPECT_EQ(heard.size(), before);
    chat.UnmuteUser(loud);
    // A new key is used because a listed one would be dropped as a duplicate, whether the sender
    // is muted or not.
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
    // The same connect and disconnect are repeated with a panel check that says yes. As heard was
    // empty until now, it must hold exactly this second pair, in order.
    chat.SetPanelCheck([] { return true; });
    chat.Connect();
    chat.Disconnect();
    EXPECT_EQ(heard, (std::vector<std::string>{Text(GameDefine::TextKey::CHAT_CONNECTED),
                                               Text(GameDefine::TextKey::CHAT_DISCONNECTED)}));
}

TEST_F(ChatTest, ALanguageChangeMovesTheChannelWithoutConnecting) {
    // This is the game's shared service, the one SetLanguage acts on; the fixture's own chat
    // object plays no part here.
    auto& service = GameContext::ChatChannel();
    service.Connect();
    EXPECT_EQ(service.GetChannelPath(), Channel("Eng"));
    ASSERT_TRUE(service.IsListening());
    // The path changes at once, but the old listener and its online hold are dropped and not
    // renewed. Lines in the new language arrive only after another Connect.
    GameContext::UserDataManager().SetLanguage(GameDefine::Language::Kor);
    EXPECT_EQ(service.GetChannelPath(), Channel("Kor"));
    EXPECT_FALSE(service.IsListening());
    EXPECT_FALSE(cloud().IsOnline()) << "the hold is given back";
    service.Connect();
    EXPECT_TRUE(service.IsListening());
    // The shared service is not a fixture member, so the test has to end its listening itself.
    service.StopListening();
}

TEST_F(ChatTest, NoPlayerPostsAsTheOperator) {
    bool done = false;
    eng::cloud::Error error;
    // Connect is not used here, so the client is put online by hand. Writing to the reference
    // directly also keeps the service from filtering the line first.
    backend->Database().GoOnline();
    backend->Database()
        .GetReference(Channel() + "/900")
        .SetValue({{"uid", "gm"}, {"msg", "fake notice"}}, [&](const eng::cloud::Error& e) {
            error = e;
            done = true;
        });
    ASSERT_TRUE(Frames([&] { return done; }));
    EXPECT_EQ(error.code(), eng::cloud::ErrorCode::PermissionDenied);
    // Players may write under their own uid, so "gm" must never become the app id of a player.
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
    // A valid line after four bad ones proves that the listener survived them.
    Line("800", "still heard", "b2");
    ASSERT_TRUE(Frames([&] { return !heard.empty(); }));
    Run(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"still heard"})) << "later lines keep coming";
    // The four are the plain text, the message of 101 characters, the t_id of 100000 and the key
    // that is no tick count.
    EXPECT_EQ(chat.GetSkippedCount(), 4u);
    int skipLines = 0;
    for (const auto& r : sink.Records()) {
        if (r.message.find("skipped") == std::string::npos) continue;
        ++skipLines;
        EXPECT_NE(r.message.find(Channel()), std::string::npos) << "names the channel";
        EXPECT_EQ(r.message.find("just a text"), std::string::npos) << "never the content";
    }
    // The log is limited on purpose: four children were skipped, but while listening they produce
    // one line. The total follows at Disconnect, which is why it is looked for only after this
    // count.
    EXPECT_EQ(skipLines, 1) << "one line for the connection";
    chat.Disconnect();
    EXPECT_TRUE(sink.Contains("4 children skipped")) << "the count when listening stops";
}

TEST_F(ChatTest, TheServiceMarksItsOwnNoticesOnly) {
    chat.Connect();
    Run(2);
    ASSERT_FALSE(chat.GetMessages().empty());
    // Notices of the service carry both marks.
    for (const auto& m : chat.GetMessages()) EXPECT_TRUE(m.IsSystem() && m.IsOperator());
    Line("900", "operator line", "gm");
    ASSERT_TRUE(Frames([&] { return !heard.empty(); }));
    const ChatMessage& op = chat.GetMessages().back();
    EXPECT_TRUE(op.IsOperator()) << "the operator look, which the backend keeps to operators";
    // A stored line from "gm" gets the operator mark but not the system mark, so nothing written
    // to the channel can pass for a notice of the service itself.
    EXPECT_FALSE(op.IsSystem());
}

TEST_F(ChatTest, ASentLineLosesControlCharactersAndKeepsTheCap) {
    chat.Connect();
    Run(2);
    // Each text is refused for a different reason: one character over the cap, nothing left after
    // the control characters are removed, and invalid UTF-8.
    for (const std::string& refused : {Repeat("x", 101), std::string("\n\t"), std::string("\xff")}) {
        chat.SendMessage(refused);
        EXPECT_EQ(backend->pendingCount(), 0u) << "nothing the rules would refuse is posted";
    }
    chat.SendMessage("hi" "\x07" " there");
    ASSERT_TRUE(Frames([&] { return !heard.empty(); }));
    EXPECT_EQ(heard.back(), "hi there");
    // 100 characters are 200 bytes here, so sending counts characters just as reading does.
    chat.SendMessage(Repeat("\u00e9", 100));
    ASSERT_TRUE(Frames([&] { return heard.size() == 2; })) << "100 characters go";
}

TEST_F(ChatTest, ALanguageChangeKeepsTheMutedSenders) {
    auto& service = GameContext::ChatChannel();
    // The mute is set before the language changes, to show that moving to another channel does not
    // clear the set.
    service.MuteUser(Child("1", "loud", "b2"));
    GameContext::UserDataManager().SetLanguage(GameDefine::Language::Kor);
    EXPECT_EQ(service.GetMutedUsers().count("b2"), 1u);
    std::vector<std::string> got;
    auto sub = service.GetMessageStream().Subscribe(
        [&](const ChatMessage& m) { got.push_back(m.GetText()); });
    service.Connect();
    Run(2);
    // The muted line has the lower key and is stored first, so once "calm" has arrived, "shout"
    // has had its chance to be heard.
    Line("1000", "shout", "b2", "Kor");
    Line("1001", "calm", "c3", "Kor");
    ASSERT_TRUE(Frames([&] { return !got.empty(); }));
    Run(3);
    EXPECT_EQ(got, (std::vector<std::string>{"calm"}));
    service.StopListening();
}

TEST_F(ChatTest, TwoReportsLeaveTheSecond) {
    for (const char* text : {"first", "second"}) {
        // A report is stored under the reporter's uid, so a second one replaces the first and a
        // player has at most one on record.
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
    // SendMessage posts under the player's own uid, so a foreign one has to be written by hand.
    backend->Database()
        .GetReference(Channel() + "/901")
        .SetValue({{"uid", "someone-else"}, {"msg", "I said it"}}, [&](const eng::cloud::Error& e) {
            error = e;
            done = true;
        });
    ASSERT_TRUE(Frames([&] { return done; }));
    EXPECT_EQ(error.code(), eng::cloud::ErrorCode::PermissionDenied);
}

TEST_F(ChatTest, TheRulesKeepChatLinesToTheirWriterTheCapsAndTheClock) {
    // Channel keys are tick counts, so the runtime's UTC time is converted to ticks and shifted by
    // kUnixEpochTicks onto the same scale.
    const std::int64_t now =
        Util::kUnixEpochTicks +
        std::chrono::duration_cast<Util::TickDuration>(runtime().clock().UtcNow().time_since_epoch())
            .count();
    const auto at = [&](int seconds) {
        // The seconds are widened to 64 bits before multiplying, since the product in ticks would
        // overflow an int.
        return std::to_string(now + std::int64_t{seconds} * Util::kTicksPerSecond);
    };
    // A complete line that the rules accept. The cases below start from it, so a refusal points to
    // the one thing that was changed.
    const json mine{{"uid", uid()}, {"msg", "hi"}, {"nick", "Rin"}, {"t_id", 3}, {"ts", now}};
    // Changes one field on a copy; mine stays valid for the other cases.
    const auto with = [&](const char* field, json value) {
        json line = mine;
        line[field] = std::move(value);
        return line;
    };
    struct Case {
        const char* what;
        std::string key;
        json line;
        bool allowed;
    };
    // Field cases use offsets of 0 to 8 seconds, which gives each its own child and stays well
    // inside the time window, so the clock cannot be what refuses them. The window itself is
    // bracketed from both sides: 540 seconds off is accepted, 660 is refused.
    const std::vector<Case> cases{
        {"the writer's own line", at(0), mine, true},
        {"nine minutes ahead", at(540), mine, true},
        {"nine minutes behind", at(-540), mine, true},
        {"100 characters", at(1), with("msg", Repeat("\u00e9", 100)), true},
        {"another player's uid", at(2), with("uid", "someone-else"), false},
        {"the operator's uid", at(3), with("uid", "gm"), false},
        {"101 characters", at(4), with("msg", Repeat("x", 101)), false},
        {"a nickname of 33", at(5), with("nick", Repeat("n", 33)), false},
        {"a monster past 99,999", at(6), with("t_id", 100000), false},
        {"a text as monster", at(7), with("t_id", "3"), false},
        {"no text", at(8), json{{"uid", uid()}}, false},
        {"eleven minutes ahead", at(660), mine, false},
        {"eleven minutes behind", at(-660), mine, false},
        {"a key far in the future", "3155378975999999999", mine, false},
        {"a key that is no tick count", "-Nq1", mine, false},
    };
    backend->Database().GoOnline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool done = false;
        eng::cloud::Error error;
        backend->Database().GetReference(Channel() + "/" + c.key).SetValue(c.line, [&](const eng::cloud::Error& e) {
            error = e;
            done = true;
        });
        // The callback reports refused writes as well as accepted ones, so both kinds of case
        // share this wait.
        ASSERT_TRUE(Frames([&] { return done; }));
        EXPECT_EQ(error.ok(), c.allowed) << eng::cloud::ErrorCodeName(error.code());
        if (!c.allowed) {
            EXPECT_EQ(error.code(), eng::cloud::ErrorCode::PermissionDenied);
        }
    }
}

TEST_F(ChatTest, AReportStaysTheReportersOwn) {
    bool done = false;
    eng::cloud::Error error;
    backend->Database().GoOnline();
    // The path names the reporter and the uid in the body names the reported sender. Here the path
    // is another player's, which is what the rules must stop.
    backend->Database()
        .GetReference("chat_report/someone-else")
        .SetValue({{"uid", "b2"}, {"msg", "framed"}}, [&](const eng::cloud::Error& e) {
            error = e;
            done = true;
        });
    ASSERT_TRUE(Frames([&] { return done; }));
    EXPECT_EQ(error.code(), eng::cloud::ErrorCode::PermissionDenied);
}

// One device of a server shared in turns: its own data folder, runtime and app id, a
// signed-in anonymous player and the chat service.
class ChatDevice {
  public:
    // The order matters: the runtime comes first because the backend's clocks read from it, and
    // the settings and database file are in place before Open. The client must then be initialized
    // and signed in before ready becomes true.
    ChatDevice(const std::filesystem::path& folder, const std::filesystem::path& server) {
        std::filesystem::create_directories(folder / "persistent");
        eng::RuntimeOptions options;
        options.clock = std::make_shared<eng::ManualClock>();
        options.persistentDataPath = folder / "persistent";
        options.streamingAssetsPath = folder / "package";
        runtime_ = std::make_unique<eng::Runtime>(options);
        GameSettings::Current().Use(eng::Settings(json{{"docdb", {{"password", kMasterTestPassword}}}}));
        WriteDatabase(folder / "persistent" / LocalDatabaseFile::kDataFolderName / "masterdb.db",
                      CloudTables());
        GameContext::MasterDatabase().Open();
        uid = AppUid::Get();
        eng::cloud::LocalBackendOptions o;
        o.delivery = eng::cloud::Delivery::Polled;
        o.rules = ShippedRules();
        o.deviceId = uid;
        // Both devices are given the same server folder, while the backend's first argument is a
        // folder of their own. Lines can pass from one to the other only through the shared one.
        o.serverFolder = server;
        // The clock callbacks hold a plain pointer, so the runtime has to outlive any use of the
        // backend.
        eng::Runtime* runtime = runtime_.get();
        o.monotonicSeconds = [runtime] { return runtime->clock().Monotonic(); };
        o.utcNow = [runtime] { return runtime->clock().UtcNow(); };
        backend_ = std::make_shared<eng::cloud::LocalBackend>(folder / "cloud", o);
        GameContext::CloudBackend().UseBackend(backend_);
        auto init = GameContext::CloudBackend().Initialize();
        ready = Until([&] { return init.IsCompleted(); }) && GameContext::CloudBackend().IsReady();
        bool signedIn = false;
        GameContext::CloudBackend().EnsureSignedIn(
            [&](std::optional<eng::cloud::User> u) { signedIn = u.has_value(); });
        // If initialization failed, the short circuit skips this wait and ready stays false.
        ready = ready && Until([&] { return signedIn; });
        chat = std::make_unique<ChatChannelService>();
        sub_ = chat->GetMessageStream().Subscribe([this](const ChatMessage& m) { heard.push_back(m); });
    }
    // Takes things down in reverse: the subscription that fills heard, the service, this device's
    // hold on the backend, and last the runtime that the backend's clocks point to.
    ~ChatDevice() {
        sub_ = {};
        chat.reset();
        backend_.reset();
        runtime_.reset();
    }
    // Each round polls the backend, whose delivery is set to Polled, and then ticks the runtime by
    // 0.1. It stops as soon as done() holds or after most rounds, and asks once more at the end so
    // that a result of the last round still counts.
    bool Until(const std::function<bool()>& done, int most = 400) {
        for (int i = 0; i < most && !done(); ++i) {
            backend_->Poll();
            runtime_->Tick(0.1f);
        }
        return done();
    }
    // Returns the exact number of deliveries, so a line that arrives twice gives 2 and fails a
    // check for 1.
    int Heard(const std::string& text) const {
        int n = 0;
        for (const auto& m : heard) n += m.GetText() == text;
        return n;
    }

    std::string uid;
    // Has to be checked before chat is used; it stays false if initialization or sign-in did not
    // finish in time.
    bool ready = false;
    std::unique_ptr<ChatChannelService> chat;
    std::vector<ChatMessage> heard;

  private:
    std::unique_ptr<eng::Runtime> runtime_;
    std::shared_ptr<eng::cloud::LocalBackend> backend_;
    eng::rx::Subscription sub_;
};

TEST(ChatTwoDevicesTest, APeerLineArrivesOnceAndEachOwnLineEchoes) {
    std::random_device rd;
    const auto root = ScratchRoot() / ("brevik-chat-two-" + std::to_string(rd()));
    const auto server = root / "server";
    std::string first;
    {
        // Each device installs its backend, settings and database in state shared by the process,
        // so the first one is gone before the second is built.
        ChatDevice a(root / "a", server);
        ASSERT_TRUE(a.ready);
        first = a.uid;
        a.chat->Connect();
        a.chat->SendMessage("from a");
        ASSERT_TRUE(a.Until([&] { return a.Heard("from a") == 1; })) << "the own line echoes";
        EXPECT_EQ(a.heard.back().GetUid(), a.uid);
        a.chat->StopListening();
    }
    {
        ChatDevice b(root / "b", server);
        ASSERT_TRUE(b.ready);
        EXPECT_NE(b.uid, first) << "another device";
        b.chat->Connect();
        // The first device no longer exists, so its line can come only from what the shared server
        // folder kept.
        ASSERT_TRUE(b.Until([&] { return b.Heard("from a") == 1; })) << "the peer's line at connect";
        b.chat->SendMessage("from b");
        ASSERT_TRUE(b.Until([&] { return b.Heard("from b") == 1; }));
        // A condition that never holds turns Until into a plain wait of ten rounds, time enough
        // for a second copy to arrive.
        b.Until([] { return false; }, 10);
        EXPECT_EQ(b.Heard("from a"), 1) << "once";
        int listed = 0;
        // The list is searched as well as the stream, because a duplicate could be listed without
        // being published.
        for (const auto& m : b.chat->GetMessages())
            if (m.GetText() == "from a") {
                ++listed;
                EXPECT_EQ(m.GetUid(), first) << "the writer's own key";
            }
        EXPECT_EQ(listed, 1);
        b.chat->StopListening();
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

using ChatNotReadyTest = CloudRun;

// Ready() is not called, unlike in ChatTest, so Connect meets a client that is not initialized.
TEST_F(ChatNotReadyTest, WithoutAReadyClientThereIsNoChannel) {
    ChatChannelService chat;
    chat.Connect();
    EXPECT_FALSE(chat.IsListening());
    EXPECT_TRUE(chat.GetChannelPath().empty());
    // Other notices may be listed; only the one announcing a connection must be absent.
    for (const auto& m : chat.GetMessages())
        EXPECT_NE(m.GetText(), GameContext::LocalizeManager().GetSystemText(
                                   GameDefine::TextKey::CHAT_CONNECTED))
            << "no connected line";
    // Without a channel the text is dropped, not queued to go out after a later connection.
    chat.SendMessage("hei");
    EXPECT_EQ(backend->pendingCount(), 0u);
}

}  // namespace
}  // namespace Brevik::testing
