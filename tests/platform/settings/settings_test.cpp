/*
 * Writes small JSON files into a temporary folder, loads them through Settings::Load and checks
 * the merged result by dotted key. Three layers meet there: a defaults file, an optional override
 * file, and environment variables read through an injected lookup, so the machine's real
 * environment plays no part. Later layers win for single keys. The rest covers the typed getters,
 * the errors for bad input, and the masking of secrets in Describe, in error messages and in the
 * log. Tests that need no files build Settings straight from parsed JSON.
 */
#include "platform/settings/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/temp_folder.h"

namespace {

using eng::Settings;
using eng::SettingsError;
using eng::testing::TempFolder;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Stands in for the process environment. An absent name gives nullopt, meaning "not set", which
// differs from a variable set to an empty string. The lambda owns its map, so the lookup stays
// valid after the caller's temporary is gone.
Settings::EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// The type of each value matters as much as the value: later layers are checked against it. The
// tests rely on timeoutSeconds being an integer, backoff a fraction, retry a bool and timeServers
// a list, though an empty one.
constexpr const char* kDefaults = R"({
  "docdb": {"password": "default-db-pass"},
  "server": {"baseUrl": "http://127.0.0.1:8080", "timeoutSeconds": 30, "retry": true, "backoff": 1.5},
  "timeServers": [],
  "dataFolderName": "data"
})";

class SettingsTest : public ::testing::Test {
  protected:
    std::filesystem::path defaults() const { return folder / "defaults.json"; }
    std::filesystem::path overrides() const { return folder / "settings.json"; }
    // Only the defaults are written. The override file does not exist until a test creates it, so
    // a test that skips that step runs the "no override" path.
    void SetUp() override { TempFolder::Write(defaults(), kDefaults); }

    TempFolder folder;
};

// The password is set in all three layers, timeoutSeconds in two and baseUrl in one, so a single
// load shows each level of precedence.
TEST_F(SettingsTest, LaterLayersWinKeyByKey) {
    TempFolder::Write(
        overrides(),
        R"({"server": {"timeoutSeconds": 5, "backoff": 2}, "docdb": {"password": "file-pass"}})");
    // Environment values arrive as text and are converted to the type the setting already has:
    // "false" becomes a bool, and the list is given as JSON text.
    const auto settings =
        Settings::Load(defaults(), overrides(),
                       FakeEnv({{"BREVIK_DOCDB_PASSWORD", "env-pass"},
                                {"BREVIK_SERVER_RETRY", "false"},
                                {"BREVIK_TIMESERVERS", R"(["a.example", "b.example"])"}}));
    EXPECT_EQ(settings.GetString("docdb.password", ""), "env-pass") << "environment over file";
    EXPECT_EQ(settings.GetInt("server.timeoutSeconds", 0), 5) << "file over defaults";
    EXPECT_EQ(settings.GetDouble("server.backoff", 0), 2.0) << "an integer may replace a number";
    EXPECT_EQ(settings.GetString("server.baseUrl", ""), "http://127.0.0.1:8080")
        << "untouched defaults stay";
    EXPECT_FALSE(settings.GetBool("server.retry", true));
    EXPECT_THAT(settings.GetStringList("timeServers"), ElementsAre("a.example", "b.example"));
    // Names are reported, not values, and ElementsAre also fixes their order.
    EXPECT_THAT(settings.environmentOverrides(),
                ElementsAre("BREVIK_DOCDB_PASSWORD", "BREVIK_SERVER_RETRY", "BREVIK_TIMESERVERS"));
}

TEST_F(SettingsTest, WithoutOverrideFileOrEnvironmentTheDefaultsHold) {
    // The overrides() path names a file that was never written. That is no error, while a missing
    // defaults file is one.
    const auto settings = Settings::Load(defaults(), overrides(), FakeEnv({}));
    EXPECT_EQ(settings.GetString("docdb.password", ""), "default-db-pass");
    EXPECT_EQ(settings.GetInt("server.timeoutSeconds", 0), 30);
    EXPECT_TRUE(settings.environmentOverrides().empty());
}

TEST_F(SettingsTest, AnOverrideFileMayAddKeys) {
    TempFolder::Write(overrides(), R"({"web": {"maxRetries": 3}, "server": {"extra": "x"}})");
    // web.maxRetries is absent from the defaults and comes from the override file alone. The
    // variable still reaches it and turns 3 into 4, so variables must be matched against the
    // merged keys, not just those of the defaults.
    const auto settings =
        Settings::Load(defaults(), overrides(), FakeEnv({{"BREVIK_WEB_MAXRETRIES", "4"}}));
    EXPECT_EQ(settings.GetInt("web.maxRetries", 0), 4);
    EXPECT_EQ(settings.GetString("server.extra", ""), "x");
}

TEST_F(SettingsTest, TypedGettersAnswerDefaultsForMissingKeysAndRefuseOtherTypes) {
    const auto settings = Settings::Load(defaults(), overrides(), FakeEnv({}));
    EXPECT_EQ(settings.GetString("server.missing", "d"), "d");
    EXPECT_EQ(settings.GetInt("no.such.key", 7), 7);
    // The path runs on through a number, which has no children. This counts as a missing key and
    // gives the fallback 8, not a type error.
    EXPECT_EQ(settings.GetLong("server.timeoutSeconds.deeper", 8), 8);
    // An empty key counts as missing too.
    EXPECT_EQ(settings.GetDouble("", 1.25), 1.25);
    EXPECT_TRUE(settings.GetBool("missing", true));
    EXPECT_TRUE(settings.Has("server.timeoutSeconds"));
    // Has answers for whole objects as well as for single values.
    EXPECT_TRUE(settings.Has("server"));
    EXPECT_FALSE(settings.Has("server.none"));
    EXPECT_TRUE(settings.GetJson("missing").is_null());
    EXPECT_EQ(settings.GetJson("server")["timeoutSeconds"], 30);

    // Reading an integer as a double is allowed, 30 giving 30.0. The other way is refused: 1.5
    // below would lose its fraction as an int.
    EXPECT_EQ(settings.GetDouble("server.timeoutSeconds", 0), 30.0);
    EXPECT_THROW(settings.GetInt("server.baseUrl", 0), SettingsError);
    EXPECT_THROW(settings.GetInt("server.backoff", 0), SettingsError);
    EXPECT_THROW(settings.GetString("server.timeoutSeconds", ""), SettingsError);
    EXPECT_THROW(settings.GetBool("server.timeoutSeconds", false), SettingsError);
    EXPECT_THROW(settings.GetStringList("server.baseUrl"), SettingsError);
    // EXPECT_THROW would discard the message, and the message is the point here: it must name the
    // key but not quote the value found there.
    try {
        settings.GetInt("docdb.password", 0);
        FAIL();
    } catch (const SettingsError& e) {
        EXPECT_THAT(e.what(), HasSubstr("docdb.password"));
        EXPECT_THAT(e.what(), Not(HasSubstr("default-db-pass")));
    }
}

// Each case breaks one layer. The error must say where the fault lies, by file path or variable
// name, and must not repeat "s3cret", the marker planted in many of the inputs as a key or a
// value.
TEST_F(SettingsTest, BrokenInputNamesTheFileOrVariableButNeverTheContent) {
    struct Case {
        const char* what;
        const char* defaultsText;  // null: keep the good defaults
        const char* overrideText;  // null: no override file
        std::map<std::string, std::string> env;
        std::string mustName;
    };
    const std::string d = defaults().string();
    const std::string o = overrides().string();
    // Merging recursed once per level of this before it was refused.
    const std::string deepOverride =
        R"({"server": {"s3cret": )" + std::string(100000, '{') + std::string(100000, '}') + "}}";
    // The table keeps a raw pointer into deepOverride, so that string must outlive the loop. In
    // the range cases, 1e999 lies beyond the largest double, about 1.8e308, and cannot be stored
    // as a finite number.
    const Case cases[] = {
        {"broken defaults", R"({"docdb": {"password": "s3cret-in-file")", nullptr, {}, d},
        {"broken override", nullptr, R"({"docdb": {"password": "s3cret-in-file"} oops})", {}, o},
        {"override not an object", nullptr, R"(["s3cret-in-file"])", {}, o},
        {"override of another type",
         nullptr,
         R"({"server": {"timeoutSeconds": "s3cret-in-file"}})",
         {},
         o},
        {"override replaces an object", nullptr, R"({"server": "s3cret-in-file"})", {}, o},
        {"bad integer in environment",
         nullptr,
         nullptr,
         {{"BREVIK_SERVER_TIMEOUTSECONDS", "s3cret-in-file"}},
         "BREVIK_SERVER_TIMEOUTSECONDS"},
        {"bad bool in environment",
         nullptr,
         nullptr,
         {{"BREVIK_SERVER_RETRY", "s3cret-in-file"}},
         "BREVIK_SERVER_RETRY"},
        {"bad list in environment",
         nullptr,
         nullptr,
         {{"BREVIK_TIMESERVERS", "{\"s3cret-in-file\":1}"}},
         "BREVIK_TIMESERVERS"},
        {"number out of range in defaults", R"({"s3cret": 1e999})", nullptr, {}, d},
        {"number out of range in override", nullptr, R"({"server": {"backoff": 1e999}})", {}, o},
        {"number out of range in environment",
         nullptr,
         nullptr,
         {{"BREVIK_TIMESERVERS", "[\"s3cret-in-file\", 1e999]"}},
         "BREVIK_TIMESERVERS"},
        {"override nested too deep", nullptr, deepOverride.c_str(), {}, o},
        // A number setting takes finite numbers only.
        {"infinity in environment", nullptr, nullptr, {{"BREVIK_SERVER_BACKOFF", "inf"}},
         "BREVIK_SERVER_BACKOFF"},
        {"NaN in environment", nullptr, nullptr, {{"BREVIK_SERVER_BACKOFF", "nan"}},
         "BREVIK_SERVER_BACKOFF"},
        {"overflow in environment", nullptr, nullptr, {{"BREVIK_SERVER_BACKOFF", "-1e999"}},
         "BREVIK_SERVER_BACKOFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are reset on every pass. Otherwise the broken defaults of the first case
        // would make the later ones fail for the wrong reason, and an old override would leak into
        // cases that want none.
        TempFolder::Write(defaults(), c.defaultsText ? c.defaultsText : kDefaults);
        std::filesystem::remove(overrides());
        if (c.overrideText) TempFolder::Write(overrides(), c.overrideText);
        try {
            Settings::Load(defaults(), overrides(), FakeEnv(c.env));
            // A non-fatal failure lets the remaining cases run, where FAIL would leave the whole
            // test.
            ADD_FAILURE() << "loaded";
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.mustName));
            EXPECT_THAT(e.what(), Not(HasSubstr("s3cret")));
        }
    }
}

TEST_F(SettingsTest, MissingDefaultsOrAnUnreadableOverrideIsAnError) {
    EXPECT_THROW(Settings::Load(folder / "none.json", overrides(), FakeEnv({})), SettingsError);
    // A directory at the override path exists but cannot be read as a file. It must be reported,
    // not treated like an absent override.
    std::filesystem::create_directory(overrides());
    try {
        Settings::Load(defaults(), overrides(), FakeEnv({}));
        FAIL();
    } catch (const SettingsError& e) {
        EXPECT_THAT(e.what(), HasSubstr(overrides().string()));
    }
}

TEST(Settings, SecretsAreMaskedInDescribe) {
    // The names vary on purpose: "Password" has a capital, and secrets.db is secret only through
    // its parent. The email, the server entries and the appId are the counterexamples that must
    // stay readable.
    const Settings settings(json::parse(R"({
      "docdb": {"password": "pw-1"},
      "cloud": {"account": {"email": "player@local.invalid", "Password": "pw-2"}},
      "crypto": {"apiKey": "pw-3", "apiIv": "pw-4"},
      "backend": {"clientSecret": "pw-5", "sessionToken": "pw-6"},
      "secrets": {"db": "pw-7"},
      "server": {"timeoutSeconds": 30, "baseUrl": "http://127.0.0.1:8080"},
      "ads": {"networkA": {"appId": "ad-1"}}
    })"));
    const std::string text = settings.Describe();
    for (const char* secret : {"pw-1", "pw-2", "pw-3", "pw-4", "pw-5", "pw-6", "pw-7"}) {
        EXPECT_THAT(text, Not(HasSubstr(secret)));
    }
    // A masked entry keeps its key and loses only its value, so a reader can still see that it is
    // set. Strings that are shown appear in quotes, numbers without.
    EXPECT_THAT(text, HasSubstr("docdb.password = ***"));
    EXPECT_THAT(text, HasSubstr("crypto.apiKey = ***"));
    EXPECT_THAT(text, HasSubstr("cloud.account.email = \"player@local.invalid\""));
    EXPECT_THAT(text, HasSubstr("server.timeoutSeconds = 30"));
    EXPECT_THAT(text, HasSubstr("ads.networkA.appId = \"ad-1\""));
    EXPECT_EQ(settings.GetString("crypto.apiKey", ""), "pw-3") << "masking is for display only";
}

// Secrets sit in objects inside an array, one level deeper under "auth", and in an array within an
// array. Masking must descend through all of these yet leave neighbours such as "url" and "name"
// visible.
TEST(Settings, SecretsInsideArraysAreMaskedToo) {
    const Settings settings(json::parse(R"({
      "servers": [{"url": "http://127.0.0.1:1", "token": "pw-1"},
                  {"url": "http://127.0.0.1:2", "auth": {"password": "pw-2"}}],
      "matrix": [[{"apiKey": "pw-3", "name": "shown"}]]
    })"));
    const std::string text = settings.Describe();
    for (const char* secret : {"pw-1", "pw-2", "pw-3"}) EXPECT_THAT(text, Not(HasSubstr(secret)));
    EXPECT_THAT(text, HasSubstr("http://127.0.0.1:2"));
    EXPECT_THAT(text, HasSubstr("\"shown\""));
}

TEST(Settings, SecretKeysAreToldByName) {
    // Letter case does not matter, part of a name is enough (PASSWORD_HASH), and a parent can
    // decide for its children, as in secrets.anything and keys.prod.
    for (const char* key : {"docdb.password", "a.PASSWORD_HASH", "crypto.apiKey", "crypto.apiIv",
                            "x.secret", "x.refreshToken", "secrets.anything", "keys.prod"}) {
        EXPECT_TRUE(Settings::IsSecretKey(key)) << key;
    }
    for (const char* key : {"cloud.account.email", "server.baseUrl", "ads.networkA.appId",
                            "dataFolderName", "timeServers", "server.timeoutSeconds"}) {
        EXPECT_FALSE(Settings::IsSecretKey(key)) << key;
    }
    // The name is a fixed prefix plus the key in capitals, with dots turned into underscores.
    // Camel case is not split: baseUrl becomes BASEURL, not BASE_URL.
    EXPECT_EQ(Settings::EnvironmentName("docdb.password"), "BREVIK_DOCDB_PASSWORD");
    EXPECT_EQ(Settings::EnvironmentName("server.baseUrl"), "BREVIK_SERVER_BASEURL");
}

TEST(Settings, LoadingLogsWhereSettingsCameFromButNoValue) {
    TempFolder folder;
    TempFolder::Write(folder / "defaults.json", kDefaults);
    // The sink must exist before Load runs, or the records made while loading would be missed.
    eng::log::TestSink sink;
    Settings::Load(folder / "defaults.json", folder / "settings.json",
                   FakeEnv({{"BREVIK_DOCDB_PASSWORD", "env-pass"}}));
    EXPECT_TRUE(sink.Contains("BREVIK_DOCDB_PASSWORD"));
    for (const auto& record : sink.Records()) {
        EXPECT_THAT(record.message, Not(HasSubstr("env-pass")));
        EXPECT_THAT(record.message, Not(HasSubstr("default-db-pass")));
    }
}

TEST(Settings, TheShippedDefaultsLoad) {
    TempFolder folder;
    // This reads the real assets file from the source tree. The lookup finds nothing for any name,
    // so variables set on the build machine cannot change the outcome.
    const auto settings =
        Settings::Load(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json",
                       folder / "settings.json", [](const std::string&) { return std::nullopt; });
    const auto password = settings.GetString("docdb.password", "");
    // Only the shape is checked, 16 letters or digits, so the value itself is not repeated here.
    // The lambda takes unsigned char because isalnum is undefined for negative values.
    EXPECT_EQ(password.size(), 16u);
    EXPECT_TRUE(std::all_of(password.begin(), password.end(),
                            [](unsigned char c) { return std::isalnum(c); }));
    EXPECT_EQ(settings.GetString("server.baseUrl", ""), "http://127.0.0.1:8080");
    EXPECT_EQ(settings.GetInt("server.timeoutSeconds", 0), 30);
    EXPECT_EQ(settings.GetString("dataFolderName", ""), "data");
    // The fallback {"x"} is what a missing key would return, so an empty result proves that the
    // list is present and empty.
    EXPECT_TRUE(settings.GetStringList("timeServers", {"x"}).empty());
    for (const char* key : {"cloud.account.email", "cloud.account.password", "crypto.apiKey",
                            "server.token", "server.apiTestUrl", "api.freeToken",
                            "ads.networkA.appId", "ads.networkB.appId"}) {
        EXPECT_TRUE(settings.Has(key)) << key;
    }
    EXPECT_THAT(settings.Describe(), Not(HasSubstr(password)));
}

}  // namespace
