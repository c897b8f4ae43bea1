/*
 * Builds a player's PVP snapshot from live player data or from a record, and writes it back as a
 * record. Init and Read both fill a new Lists object and put it into lists_ only when it is
 * complete; from then on copies of the profile share it. Read works in two modes: the device's own
 * records are kept as they are, while outside records have entries dropped or clamped, with a note
 * for each. ToDto goes the other way and computes the total level and battle rate afresh from the
 * lists.
 */
#include "pvp/pvp_profile.h"

#include <limits>
#include <set>

#include "app/app_uid.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "platform/codec/json_limits.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"
#include "player/monster_save_entry.h"
#include "player/player_equip_item.h"
#include "player/saved_item_records.h"
#include "player/treasure_progress.h"
#include "player/unit_slot_list.h"
#include "player/user_data.h"
#include "player/user_deck.h"

namespace Brevik {

// The monster list has its own shared pointer because the heroes are bound to that same list
// object. Fill it in place; putting another list here after the heroes are made would leave them
// bound to the old one.
struct PvpProfile::Lists {
    std::shared_ptr<MonsterList> monsters = std::make_shared<MonsterList>();
    std::vector<UserDeck> heroes;
    std::vector<ItemAmount> upgrades;
    std::vector<std::shared_ptr<const TreasureProgress>> treasures;
    std::vector<PlayerEquipItem> equipment;
    std::vector<int> summonOrder;
    // A list member of the record that was no list, by key: written back as it was read, so
    // the record stays the one read (and a checked read refuses it again).
    nlohmann::json notLists = nlohmann::json::object();
};

namespace {

std::shared_ptr<spdlog::logger> PvpProfileLog() {
    return eng::log::Get("PvpProfile");
}

// One constant empty set serves every profile until Init or Read replaces it, so the getters can
// dereference lists_ without a null test.
const std::shared_ptr<const PvpProfile::Lists>& EmptyLists() {
    static const auto empty = std::make_shared<const PvpProfile::Lists>();
    return empty;
}

// The line is logged in any case; a null `into` only means that the caller does not collect notes.
void Note(std::vector<std::string>* into, std::string_view source, std::string line) {
    PvpProfileLog()->warn("{}: {}", source, line);
    if (into) into->push_back(std::move(line));
}

// Each entry of a record list read with its save form; one that does not read is dropped.
template <class Dto, class Add>
void ReadEach(const nlohmann::json& list, const char* what, std::string_view source,
              PvpProfile::ReadNotes* notes, Add&& add) {
    // Null counts as an empty list without a note; any other value that is no list is noted.
    if (!list.is_array()) {
        if (!list.is_null()) Note(notes ? &notes->dropped : nullptr, source,
                                  std::string(what) + ": not a list; read as empty");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Counts positions in the record as it was read, dropped entries included, so a note
        // points at the input and not at the resulting list.
        const std::string where = std::string(what) + "[" + std::to_string(i) + "]";
        Dto dto;
        try {
            dto = eng::codec::FromJson<Dto>(list[i]);
        } catch (const std::exception& e) {
            Note(notes ? &notes->dropped : nullptr, source, where + ": " + e.what());
            continue;
        }
        // Called outside the try: a decoding error costs one entry, but an exception from `add`
        // ends the whole read.
        add(where, std::move(dto));
    }
}

bool HasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // In UTF-8 these byte values are whole characters, so the test cannot hit the middle of a
        // longer one. The same holds for C2 below, which in valid text is only ever a lead byte;
        // CheckPeerRecord therefore tests the encoding first.
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080..U+009F: C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// Counts the bytes that are not continuation bytes (10xxxxxx). "aé" is 61 C3 A9: 61 and C3 count,
// A9 does not, which gives 2.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The battle rate of the lists; `held` when the master data cannot give it.
int RateOf(const PvpProfile::Lists& lists, int held) {
    // The formula takes treasures by value, so the shared entries are copied out; none of them may
    // be null.
    std::vector<TreasureProgress> treasures;
    for (const auto& t : lists.treasures) treasures.push_back(*t);
    try {
        return GameContext::GameFormula().GetBattleRate(*lists.monsters, lists.upgrades, treasures,
                                                        lists.equipment);
    } catch (const std::exception& e) {
        // Without the master data the rate cannot be computed: the held one is kept.
        PvpProfileLog()->warn("the battle rate is not computed: {}", e.what());
        return held;
    }
}

}  // namespace

PvpProfile::PvpProfile() : lists_(EmptyLists()) {}

PvpProfile::PvpProfile(const UserData& data) : lists_(EmptyLists()) {
    Init(data);
}

PvpProfile::PvpProfile(DTO dto) : lists_(EmptyLists()) {
    Read(GameContext::MasterDatabase(), std::move(dto), "a stored snapshot", nullptr, false);
}

PvpProfile::PvpProfile(const MasterDatabase& database, DTO dto, std::string_view source,
                       ReadNotes* notes)
    : lists_(EmptyLists()) {
    Read(database, std::move(dto), source, notes, true);
}

std::optional<PvpProfile> PvpProfile::FromSaveRecord(const nlohmann::json& saveForm) {
    if (!saveForm.is_object()) return std::nullopt;
    // Covers both steps, reading the record as player data and building the snapshot from it, so a
    // failure in either gives nullopt.
    try {
        const UserData data(saveForm);
        return PvpProfile(data);
    } catch (const std::exception& e) {
        PvpProfileLog()->warn("a save record does not read as player data: {}", e.what());
        return std::nullopt;
    }
}

void PvpProfile::Init(const UserData& data) {
    const MasterDatabase& db = GameContext::MasterDatabase();
    auto lists = std::make_shared<Lists>();
    // Uid 0 in a slot names no monster and is left out. The snapshot follows the order of the
    // monster entries, not of the slots: slots 7, 0, 3 with entries 3, 5, 7 give monsters 3, 7.
    // Without a slot list no monster is taken.
    std::set<std::int64_t> team;
    if (const UnitSlotList* slots = data.GetUnitSlotList())
        for (const std::int64_t uid : slots->GetUnits())
            if (uid != 0) team.insert(uid);
    // Copies: later changes of the player data never reach the snapshot.
    for (const auto& entry : data.GetMonsterEntries())
        if (entry && team.count(entry->GetUid()))
            lists->monsters->push_back(std::make_shared<MonsterSaveEntry>(db, entry->ToDto()));
    // Every deck is copied, whether or not its monster is in the team, and is bound to the
    // snapshot's own list instead of the player's. The monsters are filled in first, so the heroes
    // are made over a complete list.
    for (const auto& deck : data.GetDecks())
        lists->heroes.push_back(MakeHero(deck.GetUid(), deck.GetId(), deck.GetIsDis(),
                                         lists->monsters));
    lists->upgrades = data.GetUpgrades();
    for (const auto& t : data.GetTreasureProgressList())
        if (t) lists->treasures.push_back(std::make_shared<TreasureProgress>(db, t->ToDto()));
    lists->equipment = data.GetEquipments();
    lists->summonOrder = data.GetSummonOrder();

    nick_ = data.GetNick();
    win_ = data.GetWinCount();
    lose_ = data.GetLoseCount();
    ver_ = 0;
    // The device's own uid whatever the data, so a profile from FromSaveRecord carries it too.
    uid_ = AppUid::Get();
    pt_ = data.GetPvpPoint();
    // Must come before the rate, which is read through lists_; after the move the local pointer is
    // null.
    lists_ = std::move(lists);
    // The fallback of 1 equals kMinBattleRate, so a snapshot whose rate could not be computed
    // still lies in the range CheckPeerRecord accepts.
    battleRate_ = RateOf(*lists_, 1);
}

void PvpProfile::Read(const MasterDatabase& db, DTO dto, std::string_view source,
                      ReadNotes* notes, bool checked) {
    auto lists = std::make_shared<Lists>();
    std::vector<std::string>* dropped = notes ? &notes->dropped : nullptr;
    // Keeps members that are neither list nor null for ToDto. With "heroes" holding a string,
    // GetHeroes is empty but the string is written back; a null is not kept and comes back as an
    // empty array.
    for (const auto& [key, list] : {std::pair<const char*, const nlohmann::json*>{"monsters", &dto.monsters},
                                    {"heroes", &dto.heroes},
                                    {"upgrade", &dto.upgrade},
                                    {"treasure", &dto.treasure},
                                    {"p_equip", &dto.p_equip},
                                    {"summon_order", &dto.summon_order}})
        if (!list->is_array() && !list->is_null()) lists->notLists[key] = *list;
    // A uid is entered only once the id and number checks have passed, so a dropped entry does not
    // claim it: if uid 5 comes first with an unknown id and then with a known one, the second is
    // kept.
    std::set<std::int64_t> seen;
    ReadEach<MonsterSaveEntry::DTO>(
        dto.monsters, "monsters", source, notes,
        [&](const std::string& where, MonsterSaveEntry::DTO entry) {
            if (!checked) {
                // The device's own copy: kept whole (an id without a row writes back as read).
                lists->monsters->push_back(std::make_shared<MonsterSaveEntry>(db, entry));
                return;
            }
            std::string reason;
            if (db.MonstersById.Find(entry.id) == nullptr) {
                reason = "unknown monster id '" + entry.id + "'";
            } else if (entry.level < 0 || entry.ev_count < 0 || entry.add_lv < 0) {
                // One text stands for all three numbers: level, evolution count and added level.
                reason = "negative level";
            } else if (!seen.insert(entry.uid).second) {
                reason = "duplicate uid " + std::to_string(entry.uid);
            }
            if (!reason.empty()) {
                Note(dropped, source, where + ": " + reason);
                return;
            }
            // Runs after the drop checks, so it sees only known ids and numbers that are not
            // negative, and before the entry is stored, so that the list holds the clamped values.
            for (const auto& note : MonsterSaveEntry::ClampToMaster(db, entry))
                Note(notes ? &notes->clamped : nullptr, source, where + " " + entry.id + ": " + note);
            lists->monsters->push_back(std::make_shared<MonsterSaveEntry>(db, entry));
        });
    // Read after the monsters, so each hero is bound to the list with its drops and clamps already
    // made. Heroes get no further check in either mode.
    ReadEach<UserDeck::DTO>(dto.heroes, "heroes", source, notes,
                            [&](const std::string&, UserDeck::DTO d) {
                                lists->heroes.push_back(
                                    MakeHero(d.uid, std::move(d.id), d.isDis, lists->monsters));
                            });
    ReadEach<ItemAmount::DTO>(
        dto.upgrade, "upgrade", source, notes, [&](const std::string& where, ItemAmount::DTO d) {
            ItemAmount upgrade(d);
            // The device's own upgrades are kept at the level read, even above the master data's
            // last one.
            if (!checked) return lists->upgrades.push_back(std::move(upgrade));
            // A level past the upgrade's last would give a tower or gauge no player can reach.
            if (const auto& kind = upgrade.GetKind()) {
                const auto row = db.GetPlayerUpgrade(*kind);
                // A MaxLevel of 0 sets no limit; without that test every positive level would be
                // cut to 0. With MaxLevel 20, level 999 is stored as 20 and noted, while 20 itself
                // passes. An upgrade whose kind or row is not found stays as read.
                if (row && row->MaxLevel > 0 && upgrade.GetLevel() > row->MaxLevel) {
                    Note(notes ? &notes->clamped : nullptr, source,
                         where + " " + d.type + ": level " + std::to_string(d.lv) + " read as " +
                             std::to_string(row->MaxLevel));
                    upgrade = ItemAmount(*kind, row->MaxLevel);
                }
            }
            lists->upgrades.push_back(std::move(upgrade));
        });
    ReadEach<TreasureProgress::DTO>(dto.treasure, "treasure", source, notes,
                                    [&](const std::string&, const TreasureProgress::DTO& d) {
                                        lists->treasures.push_back(
                                            std::make_shared<TreasureProgress>(db, d));
                                    });
    ReadEach<PlayerEquipItem::DTO>(
        dto.p_equip, "p_equip", source, notes,
        [&](const std::string&, const PlayerEquipItem::DTO& d) { lists->equipment.emplace_back(db, d); });
    // These entries are plain numbers and not records, so they are read here instead of through
    // ReadEach. A bad one is noted and dropped, and the rest keep their order.
    if (dto.summon_order.is_array()) {
        for (std::size_t i = 0; i < dto.summon_order.size(); ++i) {
            const auto& v = dto.summon_order[i];
            // Compared as long long before narrowing to int: 2147483647 is kept, 2147483648 is
            // dropped instead of wrapping. Fractions and negative numbers are dropped too, 0 is
            // allowed.
            if (v.is_number_integer() && v.get<long long>() >= 0 &&
                v.get<long long>() <= std::numeric_limits<int>::max())
                lists->summonOrder.push_back(v.get<int>());
            else
                Note(dropped, source, "summon_order[" + std::to_string(i) + "]: " + v.dump());
        }
    }
    nick_ = std::move(dto.nick);
    uid_ = std::move(dto.uid);
    // The record's own figure, not computed from the lists: GetBattleRate returns it as read,
    // while ToDto writes a new one. The record's total_level is not kept at all.
    battleRate_ = dto.battle_rate;
    win_ = dto.win;
    lose_ = dto.lose;
    ver_ = dto.ver;
    pt_ = dto.pt;
    lists_ = std::move(lists);
}

PvpProfile::DTO PvpProfile::ToDto() const {
    DTO dto;
    dto.nick = nick_;
    dto.uid = uid_;
    // The DTO's lists start as empty arrays, so an empty list is written as [] and not as null.
    for (const auto& m : *lists_->monsters) dto.monsters.push_back(eng::codec::ToJson(m->ToDto()));
    for (const auto& h : lists_->heroes) dto.heroes.push_back(eng::codec::ToJson(h.ToDto()));
    for (const auto& u : lists_->upgrades) dto.upgrade.push_back(eng::codec::ToJson(u.ToDto()));
    for (const auto& t : lists_->treasures) dto.treasure.push_back(eng::codec::ToJson(t->ToDto()));
    for (const auto& e : lists_->equipment) dto.p_equip.push_back(eng::codec::ToJson(e.ToDto()));
    for (const int v : lists_->summonOrder) dto.summon_order.push_back(v);
    const auto& formula = GameContext::GameFormula();
    dto.total_level = formula.GetTotalUpgradeLevel(*lists_->monsters);
    // Falls back to the rate already held when the formula throws, so writing a record does not
    // lose it.
    dto.battle_rate = RateOf(*lists_, battleRate_);
    dto.win = win_;
    dto.lose = lose_;
    dto.ver = ver_;
    dto.pt = pt_;
    const auto& raw = lists_->notLists;
    // Comes last because it replaces the empty arrays built above with the values Read set aside.
    // The keys must match those in Read, or a member kept there would not be written back.
    for (auto [key, list] : {std::pair<const char*, nlohmann::json*>{"monsters", &dto.monsters},
                             {"heroes", &dto.heroes},
                             {"upgrade", &dto.upgrade},
                             {"treasure", &dto.treasure},
                             {"p_equip", &dto.p_equip},
                             {"summon_order", &dto.summon_order}})
        if (raw.contains(key)) *list = raw.at(key);
    return dto;
}

UserDeck PvpProfile::MakeHero(std::int64_t uid, std::string id, bool isDis,
                              std::shared_ptr<const MonsterList> monsters) {
    return UserDeck(uid, std::move(id), std::move(monsters), isDis);
}

// Returns the first reason found. Only the nick and the numbers are tested; the lists are left to
// the checked read.
std::optional<std::string> PvpProfile::CheckPeerRecord(const DTO& dto) {
    if (!eng::codec::IsValidUtf8(dto.nick)) return "nick: not valid UTF-8";
    // The cap is in code points, not bytes: 32 characters of three bytes each, 96 bytes in all,
    // still pass.
    if (CodePoints(dto.nick) > kMaxNickCodePoints)
        return "nick: longer than " + std::to_string(kMaxNickCodePoints) + " characters";
    if (HasControlCharacter(dto.nick)) return "nick: holds a control character";
    // Both ends are allowed. The DTO's default rate of 0 is refused.
    if (dto.battle_rate < kMinBattleRate || dto.battle_rate > kMaxBattleRate)
        return "battle_rate " + std::to_string(dto.battle_rate) + " outside " +
               std::to_string(kMinBattleRate) + ".." + std::to_string(kMaxBattleRate);
    if (dto.win < 0 || dto.lose < 0 || dto.pt < 0 || dto.total_level < 0)
        return "a negative counter";
    return std::nullopt;
}

// The reference points into the shared lists, so do not hold it across Init, which replaces them.
// The entries themselves are not const: changing one would show in every copy of this profile.
const PvpProfile::MonsterList& PvpProfile::GetMonsters() const {
    return *lists_->monsters;
}
const std::vector<UserDeck>& PvpProfile::GetHeroes() const {
    return lists_->heroes;
}
const std::vector<int>& PvpProfile::GetSummonOrder() const {
    return lists_->summonOrder;
}
const std::vector<ItemAmount>& PvpProfile::GetUpgrades() const {
    return lists_->upgrades;
}
// Holds no null pointers: Init skips them and Read creates each entry, which ToDto and RateOf rely
// on when they dereference without a test.
const std::vector<std::shared_ptr<const TreasureProgress>>& PvpProfile::GetTreasures() const {
    return lists_->treasures;
}
const std::vector<PlayerEquipItem>& PvpProfile::GetEquipments() const {
    return lists_->equipment;
}

}  // namespace Brevik
