// Icons, reward views and labels from the game's atlases, and the strongest monster.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "foundation/util/game_util.h"
#include "foundation/util/monster_icon.h"
#include "platform/core/game_object.h"
#include "platform/settings/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_types.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_fixture.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::ItemKind;

// The player tables plus consume items, a monster with an icon; the real atlases.
class GameUtilIconsTest : public ::testing::Test {
  protected:
    // The order matters: settings before the database opens, the finished table file before Open,
    // and the stored save before the user data manager's Init.
    void SetUp() override {
        eng::ui::RegisterTypes();
        GameSettings::Current().Use(
            eng::Settings(nlohmann::json{{"docdb", {{"password", testing::kMasterTestPassword}}}}));
        auto tables = testing::PlayerTables();
        // The bindings are references, so the row is added to the tables that are written out
        // below.
        for (auto& [name, rows] : tables)
            if (name == "MonsterMaster")
                rows.push_back({{"MonsterId", "mon_slime"},
                                {"MonsterIndex", 1},
                                {"ResourceName", "mon_slime"},
                                {"MonType", "ATK"},
                                {"DamageType", "PHYSICAL"}});
        // Distinct colours: by cost rank mon_slime (0) 1, m_def (4) 2, m_cheap (5) 3, m_atk 4.
        const std::map<std::string, std::string> colours = {
            {"m_atk", "FF0000"}, {"m_def", "00FF00"}, {"m_cheap", "0000FF"}, {"mon_slime", "zz"}};
        // A second pass, so that the mon_slime row added above gets a colour too. at() throws for
        // a monster without an entry, so a new row in PlayerTables stops the setup here until it
        // is given a colour.
        for (auto& [name, rows] : tables)
            if (name == "MonsterMaster")
                for (auto& row : rows)
                    row["Color"] = colours.at(row["MonsterId"].get<std::string>());
        // Item 103 shows its own icon. Soul 151 leads to mon_slime, which has a row, while soul
        // 159 names a monster that has none. Item 777, used in the tests, is left out on purpose
        // of this table.
        tables.emplace_back("ConsumeItem",
                            std::vector<nlohmann::json>{{{"pid", 1},
                                                         {"itemId", 103},
                                                         {"ConsumeType", "SPEED_UP_2X"},
                                                         {"icon", "item_speed_2x"},
                                                         {"ItemValue", 1800}},
                                                        {{"pid", 2},
                                                         {"itemId", 151},
                                                         {"ConsumeType", "MONSTER_SOUL"},
                                                         {"icon", "soul_mon_slime"},
                                                         {"ItemValue", 1}},
                                                        {{"pid", 3},
                                                         {"itemId", 159},
                                                         {"ConsumeType", "MONSTER_SOUL"},
                                                         {"icon", "soul_x"},
                                                         {"ItemValue", 99}}});
        run.WriteDataFile("masterdb.db", tables);
        GameContext::MasterDatabase().Open();
        // The save is written through a store of its own and must be on disk before Init loads the
        // player.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, R"({"last_map": 1, "last_stage": 4})");
        store.Save();
        GameContext::UserDataManager().Init();
        auto* go = eng::GameObject::CreateUI("reward");
        image = go->AddComponent<eng::ui::Image>();
        text = eng::GameObject::CreateUI("amount", go->transform())->AddComponent<eng::ui::Text>();
    }
    // "-" stands for no sprite, so a null sprite can be compared as text like any other result.
    std::string Sprite() const { return image->sprite() ? image->sprite()->name() : "-"; }

    // Being a member, the run is built before SetUp and lives until the test is over, so image and
    // text can be plain pointers to objects made within it.
    testing::DataRun run{{}, BREVIK_SOURCE_DIR "/assets/Resources"};
    eng::ui::Image* image = nullptr;
    eng::ui::Text* text = nullptr;
};

TEST_F(GameUtilIconsTest, RewardViewPerKind) {
    // For COIN_LEVEL the amount is not a number of coins but an input to the stage gold formula.
    // The expected text is computed by the same call, so it follows changes to the tables.
    const std::string gold = "x" + std::to_string(GameContext::GameFormula().GetStageGold(3, true));
    struct Case {
        ItemKind kind;
        int id, amount;
        std::string sprite, text;
    };
    // NONE differs from a missing row: it sets no sprite but still writes the amount, while a
    // missing row leaves the text alone as well.
    const Case cases[] = {
        {ItemKind::COIN, 0, 500, "icon_coin", "x500"},
        {ItemKind::GEM, 0, 30, "icon_gem", "x30"},
        {ItemKind::SOUL_TICKET, 0, 2, "icon_gold_ticket", "x2"},
        {ItemKind::COIN_LEVEL, 0, 3, "icon_coin", gold},
        {ItemKind::CONSUME, 103, 5, "item_speed_2x", "x5"},
        {ItemKind::CONSUME, 151, 3, "mon_slime", "x3"},  // a soul shows its monster
        // A missing consume row, or a soul of a missing monster: nothing changes at all.
        {ItemKind::CONSUME, 777, 9, "-", "keep"},
        {ItemKind::CONSUME, 159, 9, "-", "keep"},
        {ItemKind::NONE, 0, 1, "-", "x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << GameDefine::EnumName(c.kind) << " " << c.id);
        // Both views are reset for each case. Otherwise a case that must change nothing could pass
        // or fail on what the previous one left.
        image->SetSprite(nullptr);
        text->SetText("keep");
        GameUtil::SetRewardView(image, text, c.kind, c.id, c.amount);
        EXPECT_EQ(Sprite(), c.sprite);
        EXPECT_EQ(text->text(), c.text);
    }
}

TEST_F(GameUtilIconsTest, CurrencyNamesIdsAndIcons) {
    EXPECT_EQ(GameUtil::GetCurrencyItemId(ItemKind::COIN_LEVEL), 1);
    EXPECT_EQ(GameUtil::GetCurrencyItemId(ItemKind::SOUL_TICKET), 7);
    // A kind that is no currency has the id 0.
    EXPECT_EQ(GameUtil::GetCurrencyItemId(ItemKind::CONSUME), 0);
    EXPECT_TRUE(GameUtil::IsCurrencyKind(ItemKind::COIN_LEVEL));
    EXPECT_FALSE(GameUtil::IsCurrencyKind(ItemKind::PLAYER_EQUIP));
    // The sprite name is built with the language name in lower case: Jpn gives
    // "language_small_jpn".
    EXPECT_EQ(GameUtil::GetLanguageIconName(GameDefine::Language::Jpn), "language_small_jpn");
    GameUtil::SetLanguageIcon(image, GameDefine::Language::Fr);
    EXPECT_EQ(Sprite(), "language_small_fr");
    GameUtil::SetCurrencyIcon(image, GameDefine::PayKind::RUBY);
    EXPECT_EQ(Sprite(), "ruby");
    GameUtil::SetCurrencyIcon(image, GameDefine::PayKind::ADS);
    // The sprite of the preceding RUBY call stays, so ADS neither replaces nor clears it.
    EXPECT_EQ(Sprite(), "ruby") << "ADS sets nothing";
}

TEST_F(GameUtilIconsTest, LevelLabelAndTheStrongestMonster) {
    // The last three arguments are the level, the evolutions and the added levels.
    MonsterSaveEntry plain(1, "m_def", 7, 0, 0);
    GameUtil::SetLevelText(text, plain);
    EXPECT_EQ(text->text(), "LV.7");
    MonsterSaveEntry added(2, "m_def", 7, 0, 2);
    GameUtil::SetLevelText(text, added);
    // Added levels are shown beside the level and not summed into it: 7 and 2 read as "LV.7" and
    // "+2", not 9.
    EXPECT_EQ(text->text(), "LV.7<color=yellow>+2</color>");
    // A null label is accepted; the check is that the call returns.
    GameUtil::SetLevelText(nullptr, added);

    using Entries = std::vector<std::shared_ptr<MonsterSaveEntry>>;
    // The result is a monster index from the master table, not a position in the list. An empty
    // list gives 0.
    EXPECT_EQ(GameUtil::GetTopMonsterIndex({}), 0);
    auto a = std::make_shared<MonsterSaveEntry>(1, "m_atk", 5, 0, 0);
    auto b = std::make_shared<MonsterSaveEntry>(2, "m_cheap", 5, 0, 0);  // same stats as m_atk
    auto strong = std::make_shared<MonsterSaveEntry>(3, "m_atk", 50, 0, 0);
    // The tie checks below mean nothing unless the two powers really are equal, so a difference
    // stops the test here.
    ASSERT_EQ(a->GetOwnedMonster()->GetPower(1, 1), b->GetOwnedMonster()->GetPower(1, 1));
    EXPECT_EQ(GameUtil::GetTopMonsterIndex(Entries{a, b}), 3) << "equal powers: saved first";
    // The same two entries in the other order give the other index (5 for m_cheap, 3 for m_atk),
    // so the earlier entry wins a tie.
    EXPECT_EQ(GameUtil::GetTopMonsterIndex(Entries{b, a}), 5);
    // Without the level 50 entry this list gives 5. The answer 3 shows that greater power beats an
    // earlier place.
    EXPECT_EQ(GameUtil::GetTopMonsterIndex(Entries{b, a, strong}), 3);
}

TEST_F(GameUtilIconsTest, MonsterSlotShowsEvolutionsInTheColourOfTheirKey) {
    auto* slot = eng::GameObject::CreateUI("slot");
    auto* frame = slot->AddComponent<eng::ui::Image>();
    auto* level =
        eng::GameObject::CreateUI("level", slot->transform())->AddComponent<eng::ui::Text>();
    auto* evolution =
        eng::GameObject::CreateUI("evolution", slot->transform())->AddComponent<eng::ui::Text>();
    const eng::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};

    MonsterSaveEntry none(1, "m_atk", 7, 0, 0);
    // Text set beforehand proves that a monster without evolutions clears the label and does not
    // merely skip it.
    evolution->SetText("keep");
    GameUtil::SetMonsterSlot(image, none, level, evolution, frame);
    EXPECT_EQ(evolution->text(), "");
    EXPECT_EQ(level->text(), "LV.7");
    // The frame takes the monster's own colour, FF0000 for m_atk.
    EXPECT_EQ(frame->color(), red);

    MonsterSaveEntry two(2, "m_atk", 7, 2, 3);
    GameUtil::SetMonsterSlot(image, two, level, evolution, frame);
    EXPECT_EQ(evolution->text(), "+2");
    // The evolution label is coloured by another monster's row: ranked by cost the order is
    // mon_slime, m_def, m_cheap, m_atk, so key 3 gives the blue of m_cheap although the slot shows
    // the red m_atk.
    EXPECT_EQ(evolution->color(), blue) << "key 3: the third cheapest, m_cheap";
    EXPECT_EQ(level->text(), "LV.7<color=yellow>+3</color>");
    GameUtil::SetMonsterSlot(image, two, nullptr, nullptr, nullptr);  // parts skipped

    MonsterSaveEntry slime(3, "mon_slime", 1, 0, 0);
    GameUtil::SetMonsterSlot(image, slime, level, evolution, frame);
    EXPECT_EQ(Sprite(), "mon_slime");
    // The colour text "zz" falls back to white. The frame was still red from the first call, so
    // the fallback is written and not just left over.
    EXPECT_EQ(frame->color(), white) << "an unreadable colour text";
}

TEST_F(GameUtilIconsTest, MonsterIconByIndexItemOrMissingRow) {
    MonsterIcon::RegisterType();
    auto* go = eng::GameObject::CreateUI("monster_icon");
    // The four children are in place before MonsterIcon is added. The test reads three of them
    // back through icon_(), level_() and evolution_().
    for (const char* child : {"icon", "mask"})
        eng::GameObject::CreateUI(child, go->transform())->AddComponent<eng::ui::Image>();
    for (const char* child : {"level", "evolution"})
        eng::GameObject::CreateUI(child, go->transform())->AddComponent<eng::ui::Text>();
    auto* icon = go->AddComponent<MonsterIcon>();
    // 1 is the MonsterIndex of the mon_slime row added in SetUp.
    icon->SetData(1);
    ASSERT_NE(icon->icon_(), nullptr);
    EXPECT_EQ(icon->icon_()->sprite() ? icon->icon_()->sprite()->name() : "-", "mon_slime");
    // An index alone carries no level or evolutions, so both labels are switched off.
    EXPECT_FALSE(icon->level_()->gameObject()->activeSelf());
    EXPECT_FALSE(icon->evolution_()->gameObject()->activeSelf());

    // Cleared first, so that a sprite set by one of the three failing calls would show.
    icon->icon_()->SetSprite(nullptr);
    icon->SetData(99);           // no such monster: logged, nothing set
    icon->SetDataByItemId(159);  // a soul of a missing monster
    icon->SetDataByItemId(777);  // no such item
    EXPECT_EQ(icon->icon_()->sprite(), nullptr);
    // An item id is resolved through the soul to its monster, and the earlier failures have not
    // disabled the icon.
    icon->SetDataByItemId(151);
    EXPECT_EQ(icon->icon_()->sprite() ? icon->icon_()->sprite()->name() : "-", "mon_slime");
}

}  // namespace
}  // namespace Brevik
