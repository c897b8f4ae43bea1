/*
 * Checks how MasterDatabase answers lookups of the rows in CommonValueMaster and how GameConstants
 * supplies the defaults for them. The fixture writes a masterdb.db into the run's data folder,
 * opens the database on it, and the tests then read by key or by name. Answers are remembered
 * until the next Open, so the order of calls within a test matters: the default given to a first
 * call can decide what a later call returns. The parsing tests read each stored value through a
 * new database.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/game_constants.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"

namespace Brevik {
namespace {

using GameDefine::CommonValueKey;
using nlohmann::json;
using testing::DataRun;
using testing::Tables;

// The value stays a JSON string even for numbers, so the lookups have to parse it:
// Row("MAX_STAGE", "12") stores the text 12.
json Row(const std::string& key, const std::string& value) {
    return {{"Key", key}, {"CommonValue", value}};
}

class ConstantsTest : public ::testing::Test {
  protected:
    // The file has to be written before db opens, since opening is what takes in the data. A test
    // may call this repeatedly; each call puts a new file in place and reopens db.
    void Open(std::vector<json> rows) {
        run.WriteDataFile("masterdb.db", {{"CommonValueMaster", std::move(rows)}});
        db.Open();
    }
    // Declared before db so that it is built first and destroyed last: the database goes away
    // while its run still exists.
    DataRun run;
    MasterDatabase db;
};

TEST_F(ConstantsTest, BeforeTheDataIsLoadedEveryLookupAnswersItsDefaultAndKeepsNothing) {
    run.WriteDataFile("masterdb.db", {{"CommonValueMaster", {Row("MAX_STAGE", "12")}}});
    // The file is already on disk here, but db has not been opened, so the stored 12 is not seen
    // and the caller's 10 comes back.
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::MAX_STAGE, 10), 10);
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::BGM_VOLUME, 0.3f), 0.3f);
    EXPECT_EQ(db.GetCommonString(CommonValueKey::BGM_PVP, "bgm_pvp"), "bgm_pvp");
    EXPECT_FALSE(db.GetCommonValueRow(CommonValueKey::MAX_STAGE).has_value());
    db.Open();
    // Had the earlier 10 been remembered, this would still answer 10 instead of the stored 12.
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::MAX_STAGE, 10), 12);
}

TEST_F(ConstantsTest, TheFirstAnswerForAKeyStaysUntilTheDataIsOpenedAgain) {
    Open({Row("MAX_STAGE", "12"), Row("BGM_VOLUME", "0.75")});
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::MAX_STAGE, 10), 12);
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::BGM_VOLUME, 0.3f), 0.75f);
    EXPECT_EQ(db.GetCommonIntByName("MAX_STAGE", 10), 12);
    // A missing row keeps the default of the first call.
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::UNLOCK_CHALLENGE_BOSS, 5), 5);
    // The 5 of the call before was remembered, so the 0 passed here has no effect.
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::UNLOCK_CHALLENGE_BOSS, 0), 5);
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::PVP_MONSTER_HP_RATE, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::PVP_MONSTER_HP_RATE, 9.0f), 2.0f);

    // Another data set: every answer is the new file's, by key and by name alike.
    run.WriteDataFile("masterdb.db", {{"CommonValueMaster",
                                       {Row("MAX_STAGE", "99"), Row("UNLOCK_CHALLENGE_BOSS", "7"),
                                        Row("BGM_VOLUME", "0.1"), Row("SE_VOLUME", "0.9")}}});
    db.Open();
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::MAX_STAGE, 10), 99);
    EXPECT_EQ(db.GetCommonIntByName("MAX_STAGE", 10), 99);
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::UNLOCK_CHALLENGE_BOSS, 5), 7);
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::BGM_VOLUME, 0.3f), 0.1f);
    EXPECT_FLOAT_EQ(db.GetCommonFloatByName("BGM_VOLUME", 0.3f), 0.1f);
    // Neither file has this row. The first data set left 2.0 remembered; the reopen drops it, and
    // the new default of 9.0 counts.
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::PVP_MONSTER_HP_RATE, 9.0f), 9.0f)
        << "the old default is not kept either";
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::SE_VOLUME, 0.5f), 0.9f);
    EXPECT_EQ(db.GetCommonValueRow(CommonValueKey::MAX_STAGE)->CommonValue, "99");
}

TEST_F(ConstantsTest, ByNameSharesTheIntCacheAndIntAndFloatAreKeptApart) {
    Open({Row("PLAYTICKET", "8"), Row("MAX_DECK_COUNT", "3")});
    EXPECT_EQ(db.GetCommonIntByName("PLAYTICKET", 5), 8);
    // No row exists, so the default 1800 is remembered under this name. The read by key below
    // passes 60 and still gets 1800, which shows both ways share one cache.
    EXPECT_EQ(db.GetCommonIntByName("PLAYTICKET_TIME", 1800), 1800);
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::PLAYTICKET_TIME, 60), 1800);
    EXPECT_EQ(db.GetCommonInt(CommonValueKey::MAX_DECK_COUNT, 1), 3);
    // The same stored "3" is parsed once as an int and once as a float.
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::MAX_DECK_COUNT, 1.0f), 3.0f);
    // The int cache holds 1800 for this key by now, but a float read does not look there and takes
    // its own default.
    EXPECT_FLOAT_EQ(db.GetCommonFloat(CommonValueKey::PLAYTICKET_TIME, 60.0f), 60.0f);
}

TEST_F(ConstantsTest, TextsComeUnparsed) {
    Open({Row("BGM_PVP", "007"), Row("URL_STORE_AOS", "")});
    // The leading zeros survive, which they would not if the text passed through a number.
    EXPECT_EQ(db.GetCommonString(CommonValueKey::BGM_PVP, "bgm_pvp"), "007");
    // An empty stored text is an answer of its own. Only a missing row, as for the next key,
    // brings the default.
    EXPECT_EQ(db.GetCommonString(CommonValueKey::URL_STORE_AOS, "x"), "");
    EXPECT_EQ(db.GetCommonString(CommonValueKey::PVP_BACKGROUND_NAME, "vault"), "vault");
    EXPECT_FALSE(db.GetCommonValueRow(CommonValueKey::PVP_BACKGROUND_NAME).has_value());
}

TEST_F(ConstantsTest, NumbersParseTheSameWhateverTheLocale) {
    struct Case {
        const char* stored;
        float value;
    };
    const Case floats[] = {
        {"0.5", 0.5f}, {"5", 5.0f}, {"-1.25", -1.25f}, {" 2.5 ", 2.5f}, {"1e-1", 0.1f}};
    for (const auto& c : floats) {
        SCOPED_TRACE(c.stored);
        Open({Row("PONG_BACK_TIME", c.stored)});
        // A database of its own for each case has no remembered answers; it reads the file that
        // Open has just written.
        MasterDatabase fresh;
        fresh.Open();
        EXPECT_FLOAT_EQ(fresh.GetCommonFloat(CommonValueKey::PONG_BACK_TIME, 0.4f), c.value);
    }
}

TEST_F(ConstantsTest, AValueThatIsNotANumberFailsEveryCallAndIsNeverKept) {
    // "10.0" and "5x" begin with valid digits, so the whole text has to be used up by the parse.
    // "99999999999" is all digits but exceeds a 32-bit int.
    const char* badInts[] = {"", "ten", "10.0", "0,5", "99999999999", "5x"};
    for (const char* stored : badInts) {
        SCOPED_TRACE(stored);
        Open({Row("MAX_STAGE", stored)});
        MasterDatabase fresh;
        fresh.Open();
        // The second call shows that a failure leaves nothing behind: neither the default 10 nor a
        // partly parsed number is returned later.
        for (int call = 0; call < 2; ++call) {
            try {
                fresh.GetCommonInt(CommonValueKey::MAX_STAGE, 10);
                ADD_FAILURE() << "parsed";
            } catch (const MasterDataError& e) {
                EXPECT_NE(std::string(e.what()).find("MAX_STAGE"), std::string::npos);
            }
        }
    }
    // "nan" and "inf" are refused although standard float parsers accept them, and "1e300" is
    // beyond the range of a float.
    const char* badFloats[] = {"0,5", "nan", "inf", "1e300", "."};
    for (const char* stored : badFloats) {
        SCOPED_TRACE(stored);
        Open({Row("BGM_VOLUME", stored)});
        MasterDatabase fresh;
        fresh.Open();
        EXPECT_THROW(fresh.GetCommonFloat(CommonValueKey::BGM_VOLUME, 0.3f), MasterDataError);
        EXPECT_THROW(fresh.GetCommonFloat(CommonValueKey::BGM_VOLUME, 0.3f), MasterDataError);
    }
}

TEST(GameConstants, TheTableListsEachReadKeyOnceWithItsUsualDefault) {
    std::set<int> seen;
    // Starting at -1 lets a first key numbered 0 pass. Each number must exceed the one before, so
    // the table has to stay sorted by enum value, and a repeated key fails.
    int last = -1;
    for (const auto& entry : GameConstants::Table()) {
        const int number = static_cast<int>(entry.key);
        EXPECT_GT(number, last) << GameDefine::EnumName(entry.key);
        last = number;
        EXPECT_TRUE(seen.insert(number).second);
        EXPECT_TRUE(GameDefine::IsNamedValue(entry.key));
    }
    EXPECT_EQ(GameConstants::DefaultInt(CommonValueKey::REST_SCENE_MOVE_TIME), 300);
    EXPECT_FLOAT_EQ(GameConstants::DefaultFloat(CommonValueKey::PVP_MONSTER_HP_RATE), 2.0f);
    EXPECT_EQ(GameConstants::DefaultText(CommonValueKey::ADDITIONAL_LEVEL_FORMAT),
              "<color=yellow>+{0}</color>");
    EXPECT_EQ(GameConstants::Find(CommonValueKey::ADS_REWARD_COIN_RATE)->count, 2);
    // Keys no lookup reads, and reads of the wrong kind.
    EXPECT_EQ(GameConstants::Find(CommonValueKey::PLAYTICKET), nullptr);
    // Both a key of another kind and a key without an entry throw, so a wrong default cannot slip
    // through as 0.
    EXPECT_THROW(GameConstants::DefaultInt(CommonValueKey::BGM_VOLUME), std::invalid_argument);
    EXPECT_THROW(GameConstants::DefaultFloat(CommonValueKey::PLAYTICKET), std::invalid_argument);
}

TEST_F(ConstantsTest, TheHelpersReadWithTheUsualDefault) {
    Open({Row("MAX_STAGE", "11")});
    EXPECT_EQ(GameConstants::GetInt(db, CommonValueKey::MAX_STAGE), 11);
    // No row is stored for this key, so the 2 comes from the GameConstants table, not from an
    // argument.
    EXPECT_EQ(GameConstants::GetInt(db, CommonValueKey::CHAT_GET_COUNT), 2);
    EXPECT_FLOAT_EQ(GameConstants::GetFloat(db, CommonValueKey::SE_VOLUME), 0.5f);
    EXPECT_EQ(GameConstants::GetText(db, CommonValueKey::BATTLE_RATE_KEY), "battlerate");
}

}  // namespace
}  // namespace Brevik
