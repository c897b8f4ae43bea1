/*
 * Holds the player's state in memory, reads it from the JSON save form and writes it back. Text
 * becomes a DTO through ParseForm and FormFromJson, the constructor turns the DTO into masked
 * fields and records, and GetDto with FormToText goes the other way. Many out-of-range values are
 * repaired and noted instead of failing the load, and unknown members are carried along. Two
 * caches depend on other state: the equipped items on the inventory and equipped ids, the upgrade
 * values on the upgrade levels. Code that changes those sources must refresh the cache.
 */
#include "player/user_data.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

#include "app/app_uid.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_util.h"
#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "player/gift_info.h"
#include "player/upgrade_value_source.h"

namespace Brevik {

using GameDefine::ItemKind;
using GameDefine::MissionCounterKind;
using GameDefine::PlayerUpgradeKind;
using GameDefine::TimeItemKind;

namespace {

auto UserDataLog() {
    return eng::log::Get("UserData");
}

constexpr int kMaxTeamNumberDefault = 7;
constexpr int kMaxDeckCountDefault = 3;
constexpr MissionCounterKind kRepeatKinds[] = {
    MissionCounterKind::STAGE_COUNT, MissionCounterKind::BOSS_COUNT,
    MissionCounterKind::DEFENCE_COUNT, MissionCounterKind::PVP_COUNT};

// The game's master data; without a running game (tools, plain tests) an empty one, which
// answers every constant with its default.
const MasterDatabase& Db() {
    if (eng::Runtime::Current()) return GameContext::MasterDatabase();
    static const MasterDatabase empty;
    return empty;
}

int CommonInt(GameDefine::CommonValueKey key, int fallback) {
    return Db().GetCommonInt(key, fallback);
}

Util::DateTime Now() {
    return Util::GameClock::UtcNow();
}

template <class V>
std::vector<int> Plain(const std::vector<eng::Masked<V>>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (const auto& v : list) out.push_back(v.Get());
    return out;
}

// Each value once, the first occurrence deciding the order.
std::vector<eng::Masked<int>> Unique(const std::vector<int>& values) {
    std::set<int> seen;
    std::vector<eng::Masked<int>> out;
    for (int v : values)
        if (seen.insert(v).second) out.emplace_back(v);
    return out;
}

// Addition can overflow only when both operands have the same sign, so the sign of b alone tells
// which end of the range to return.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return r;
}

// Adds in 64 bits, where two ints cannot overflow, and clamps afterwards: 2147483647 + 1 stays
// 2147483647.
int SaturatingAddInt(int a, int b) {
    const std::int64_t r = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(r, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// An exception from the device service becomes an empty id, so a form can still be built where the
// services are not running.
std::string DeviceId() {
    try {
        return eng::services::Services::Current().device().deviceUniqueIdentifier();
    } catch (const std::exception&) {
        return {};
    }
}

std::string AppUidText() {
    try {
        return AppUid::Get();
    } catch (const std::exception& e) {
        UserDataLog()->warn("the save is written without the app uid: {}", e.what());
        return {};
    }
}

// The names come from the record's own field list and are collected once per record type. A member
// added to that list counts as known from then on and is no longer carried in the unknown part.
template <class Record>
const std::set<std::string, std::less<>>& KnownKeysOf() {
    static const std::set<std::string, std::less<>> keys = [] {
        std::set<std::string, std::less<>> names;
        eng::codec::ForEachField<Record>([&](const auto& f) { names.insert(std::string(f.name)); });
        return names;
    }();
    return keys;
}

// The members of a record's JSON that the record type does not know: an object, or null
// for none.
template <class Record>
nlohmann::json UnknownMembers(const nlohmann::json& object) {
    nlohmann::json unknown;
    if (!object.is_object()) return unknown;
    const auto& known = KnownKeysOf<Record>();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.count(it.key())) unknown[it.key()] = it.value();
    return unknown;
}

// Pairs records with JSON elements by index, so it must run right after the list was read, before
// anything reorders, drops or joins records.
template <class Record>
void TakeUnknownOfList(const nlohmann::json& object, const char* key,
                       std::vector<Record>& records) {
    auto list = object.find(key);
    if (list == object.end() || !list->is_array()) return;
    for (std::size_t i = 0; i < records.size() && i < list->size(); ++i)
        records[i].unknown = UnknownMembers<Record>((*list)[i]);
}

// Goes through text because the two JSON types keep object members in different containers, one
// sorted and one in insertion order.
nlohmann::ordered_json ToOrdered(const nlohmann::json& value) {
    return nlohmann::ordered_json::parse(value.dump());
}

// Unknown members go back after the known ones, in key order: equal forms, equal text.
void PutUnknown(nlohmann::ordered_json& object, const nlohmann::json& unknown) {
    if (!unknown.is_object() || !object.is_object()) return;
    // A member that is already there stays, so a carried one cannot replace a value this build has
    // just written.
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
        if (!object.contains(it.key())) object[it.key()] = ToOrdered(it.value());
}

// The counterpart of TakeUnknownOfList, again paired by index: the JSON list must have been
// written from these same records in this order.
template <class Record>
void PutUnknownOfList(nlohmann::ordered_json& object, const char* key,
                      const std::vector<Record>& records) {
    auto list = object.find(key);
    if (list == object.end() || !list->is_array()) return;
    for (std::size_t i = 0; i < records.size() && i < list->size(); ++i)
        PutUnknown((*list)[i], records[i].unknown);
}

// A form read here must be storable again: one level is left for the store's own object.
constexpr std::size_t kMaxFormDepth = eng::codec::kMaxJsonDepth - 1;

}  // namespace

int SignificantDigits(std::int64_t v) {
    // Without this return the loop that strips zeros would not end, since 0 % 10 is 0 and 0 / 10
    // is 0 again.
    if (v == 0) return 0;
    // Work on the magnitude as unsigned so that the minimum value has one.
    std::uint64_t m = v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    while (m % 10 == 0) m /= 10;
    int digits = 0;
    // By now 1230000 has come down to 123, which counts as 3 digits.
    while (m > 0) {
        m /= 10;
        ++digits;
    }
    return digits;
}

// --- form and text -------------------------------------------------------------------

namespace {

// Turns a text error into JsonError, so callers of FormFromJson and FormFromText meet one
// exception type for bad text and for a bad form.
nlohmann::json ParseForm(std::string_view text) {
    try {
        return eng::codec::ParseJsonChecked(text, {.maxDepth = kMaxFormDepth});
    } catch (const eng::codec::JsonTextError& e) {
        throw eng::codec::JsonError({}, e.what());
    }
}

}  // namespace

// Takes the form object itself or a JSON string that holds its text. The string is unwrapped once,
// so text that again holds a string is refused as not an object. The depth check here covers the
// value passed in, and ParseForm applies the same limit to the inner text.
UserData::DTO UserData::FormFromJson(const nlohmann::json& json) {
    if (eng::codec::JsonDepth(json, kMaxFormDepth) > kMaxFormDepth)
        throw eng::codec::JsonError({}, "the player data nests deeper than " +
                                            std::to_string(kMaxFormDepth) + " levels");
    const nlohmann::json* object = &json;
    // Declared outside the branch because object points to it for the rest of the function.
    nlohmann::json unwrapped;
    if (json.is_string()) {
        // Older builds stored the form as JSON text inside the store.
        unwrapped = ParseForm(json.get_ref<const std::string&>());
        object = &unwrapped;
    }
    if (!object->is_object())
        throw eng::codec::JsonError({}, "the player data is not a JSON object");
    DTO form;
    eng::codec::ReadJson(*object, form);
    const auto& known = KnownKeysOf<DTO>();
    for (auto it = object->begin(); it != object->end(); ++it)
        if (!known.count(it.key())) form.unknown[it.key()] = it.value();
    // A newer build's members inside the records this build writes survive its save.
    TakeUnknownOfList(*object, "monsters", form.monsters);
    TakeUnknownOfList(*object, "inven", form.inven);
    if (auto lb = object->find("lb"); lb != object->end())
        form.lb.unknown = UnknownMembers<LoginBonusDto>(*lb);
    return form;
}

UserData::DTO UserData::FormFromText(std::string_view text) {
    return FormFromJson(ParseForm(text));
}

// Writes the known members first, then puts the carried ones back at the level they came from:
// inside each monster and inventory record, inside the login bonus, and last at the top.
std::string UserData::FormToText(const DTO& form) {
    auto ordered = eng::codec::ToOrderedJson(form);
    PutUnknownOfList(ordered, "monsters", form.monsters);
    PutUnknownOfList(ordered, "inven", form.inven);
    if (auto lb = ordered.find("lb"); lb != ordered.end()) PutUnknown(*lb, form.lb.unknown);
    PutUnknown(ordered, form.unknown);
    return eng::codec::DumpJsonText(ordered);
}

// --- construction ----------------------------------------------------------------------

UserData::UserData() {
    // There are no monsters at this point, so the teams made here start without units.
    EnsureTeams();
    InitMissions();
    createTime_ = Now();
}

// Logs the note before moving it into the list; after the move the text must not be read again.
void UserData::Repair(std::string what) {
    UserDataLog()->warn("repaired in the save: {}", what);
    repairs_.push_back(std::move(what));
}

Util::DateTime UserData::ReadTicks(std::int64_t ticks, const char* key) {
    if (Util::IsValidTicks(ticks)) return Util::FromTicks(ticks);
    Repair(std::string(key) + " held no time stamp (" + std::to_string(ticks) +
           "); read as zero time");
    return Util::MinDateTime();
}

UserData::UserData(const nlohmann::json& saveForm) : UserData(FormFromJson(saveForm)) {}

int UserData::NotNegative(int value, const std::string& what) {
    if (value >= 0) return value;
    Repair(what + " was negative (" + std::to_string(value) + "); read as 0");
    return 0;
}

std::int64_t UserData::NotNegative(std::int64_t value, const std::string& what) {
    if (value >= 0) return value;
    Repair(what + " was negative (" + std::to_string(value) + "); read as 0");
    return 0;
}

// The order of the steps matters. Monsters come before the teams because padding takes its uids
// from them. The current team gets its default before it is looked up among the teams. Gifts and
// weekly marks come before ReadOldWeeklyMarks, which searches the one and adds to the other.
// InitMissions and RebuildEquipments come last, since both derive state from lists read above.
UserData::UserData(const DTO& form) {
    const auto& db = Db();
    unknown_ = form.unknown;
    if (form.nick) nick_ = *form.nick;
    gamecenter_.Set(form.gamecenter);
    coin_.Set(NotNegative(form.coin.value, "coin"));
    gem_.Set(NotNegative(form.gem, "gem"));
    exp_.Set(NotNegative(form.exp, "exp"));
    lastMap_.Set(form.last_map);

    for (std::size_t i = 0; i < form.monsters.size(); ++i) {
        // Numbers past the master data's range would overflow the stats built from them.
        auto m = form.monsters[i];
        for (const auto& note : MonsterSaveEntry::ClampToMaster(db, m))
            Repair("monsters[" + std::to_string(i) + "] " + m.id + ": " + note);
        monsters_->push_back(std::make_shared<MonsterSaveEntry>(db, m));
    }
    for (const auto& h : form.heroes) decks_.push_back(DeckFromDto(h));
    for (const auto& t : form.treasures) {
        auto record = std::make_shared<TreasureProgress>(db, t);
        // The record logs this itself.
        if (!record->HasMaster())
            repairs_.push_back("treasures: map " + std::to_string(t.map) +
                               " is not in the master data; kept");
        treasures_.push_back(std::move(record));
    }
    for (const auto& u : form.upgrade) upgrades_.emplace_back(u);
    for (const auto& p : form.iap) {
        const auto time = ReadTicks(p.ts.value, "iap.ts");
        iap_.emplace_back(p.key, time, p.order);
    }
    for (const auto& t : form.dungeontile) tiles_.emplace_back(t);

    curMap_.Set(form.cur_map);
    lastStage_.Set(form.last_stage);
    curTeam_.Set(form.cur_team);
    gamecenterNick_.Set(form.gamecenter_nick);
    dungeonCount_.Set(form.dungeon_c);
    soulTicket_.Set(NotNegative(form.s_ticket, "s_ticket"));
    couponCount_.Set(form.coupon_c);

    // A stamp of 0 or less is read as now without a note, while a positive value that is no valid
    // time is noted as a repair.
    if (form.create_ts.value <= 0) {
        createTime_ = Now();
    } else if (!Util::IsValidTicks(form.create_ts.value)) {
        Repair("create_ts held no time stamp; read as now");
        createTime_ = Now();
    } else {
        createTime_ = Util::FromTicks(form.create_ts.value);
    }

    // A stored 0 in any of these three is read as 1. For curTeam_ this has to happen before the
    // team lookup below.
    if (curMap_.Get() == 0) curMap_.Set(1);
    if (lastStage_.Get() == 0) lastStage_.Set(1);
    if (curTeam_.Get() == 0) curTeam_.Set(1);

    // An empty list is treated like an absent one: the teams are made anew and team 1 becomes the
    // current one.
    if (form.unit_teams && !form.unit_teams->empty()) {
        std::set<int> taken;
        for (const auto& t : *form.unit_teams) {
            teams_.emplace_back(db, t);
            taken.insert(t.unitId);
        }
        const int deckCount =
            CommonInt(GameDefine::CommonValueKey::MAX_DECK_COUNT, kMaxDeckCountDefault);
        int next = 1;
        // This pads and does not trim: saved teams beyond the limit are kept. With teams 1 and 3
        // saved and a limit of 3, the loop adds team 2 and stops.
        while (static_cast<int>(teams_.size()) < deckCount) {
            // The next free number: padding never doubles a saved team's number.
            while (taken.count(next)) ++next;
            taken.insert(next);
            teams_.push_back(TeamOfFirstMonsters(next));
        }
        if (!GetUnitSlotList()) {
            Repair("cur_team " + std::to_string(curTeam_.Get()) + " names no team; read as 1");
            curTeam_.Set(1);
        }
    } else {
        EnsureTeams();
    }

    gifts_ = Unique(form.gift);
    tutorials_ = Unique(form.tuto);
    league_ = Unique(form.league);

    // Join duplicate records of one kind and id: the count is their sum.
    {
        std::vector<InventoryItem> merged;
        // Maps kind text and id to the position in merged. Using the text instead of the enum
        // value lets records of an unknown kind be joined too, and keeps two different unknown
        // kinds apart.
        std::map<std::pair<std::string, int>, std::size_t> at;
        std::vector<bool> joined;
        for (std::size_t i = 0; i < form.inven.size(); ++i) {
            auto dto = form.inven[i];
            dto.count = NotNegative(dto.count, "inven[" + std::to_string(i) + "].count");
            const auto key = std::make_pair(dto.type, dto.id);
            auto it = at.find(key);
            if (it == at.end()) {
                at.emplace(key, merged.size());
                merged.emplace_back(dto);
                joined.push_back(false);
                continue;
            }
            // The first record stands for the whole group, so the unknown members are taken from
            // it. Counts of 3 and 4 become one record with 7.
            auto& item = merged[it->second];
            item.SetCount(SaturatingAddInt(item.GetCount(), dto.count));
            joined[it->second] = true;
        }
        // Joined records lose their isDis mark and move after the single ones.
        for (std::size_t i = 0; i < merged.size(); ++i)
            if (!joined[i]) inventory_.push_back(merged[i]);
        for (std::size_t i = 0; i < merged.size(); ++i) {
            if (!joined[i]) continue;
            // Goes through the transfer record because InventoryItem has no setter for its
            // disabled mark.
            auto dto = merged[i].ToDto();
            dto.isDis = false;
            inventory_.emplace_back(dto);
            Repair("inven: duplicate records of " + dto.type + " " + std::to_string(dto.id) +
                   " joined");
        }
    }

    {
        LoginBonusState::DTO lb{form.lb.once_log, form.lb.cur, NotNegative(form.lb.day, "lb.day"),
                                form.lb.ts.value};
        loginBonus_ = LoginBonusState(lb);
        loginBonusUnknown_ = form.lb.unknown;
        if (loginBonus_.HasRepairedTime()) Repair("lb.ts held no time stamp; read as zero time");
    }

    missions_ = Unique(form.mission);
    for (const auto& r : form.rptmission) {
        const auto* row = db.MissionsById.Find(r.id);
        // Progress on a mission that the master data does not list is dropped here and so is
        // missing from the next save.
        if (!row || !*row) continue;
        MissionProgress progress(db, r);
        // There is one progress per mission type. With two records of the same type the first
        // stays, because emplace does not overwrite.
        repeatMissions_.emplace(progress.GetMissionType(), std::move(progress));
    }
    // An id that appears twice in a log keeps its first count; these counts are not summed, unlike
    // those of the inventory and the time items.
    auto readLog = [](const std::vector<IdCountPair>& in, std::map<int, eng::Masked<int>>& out) {
        for (const auto& p : in) out.emplace(p.id, eng::Masked<int>(p.cnt));
    };
    readLog(form.rnd_log, rndLog_);
    readLog(form.soul_rnd_log, soulRndLog_);
    readLog(form.special_shop_log, specialShopLog_);
    summonOrder_ = Unique(form.summon_order);
    for (int id : form.p_equip) equipIds_.emplace_back(id);
    for (std::size_t i = 0; i < form.time_item.size(); ++i) {
        auto t = form.time_item[i];
        t.cur = NotNegative(t.cur, "time_item[" + std::to_string(i) + "].cur");
        TicketCounter counter(t);
        const auto kind = counter.GetKind();
        if (!kind) {
            // A newer build's kind: kept by name and count, in no known slot.
            unknownTimeItems_.push_back(counter);
            continue;
        }
        // Duplicates of a known kind are joined by adding their counts, held within the int range.
        auto [it, added] = timeItems_.emplace(*kind, counter);
        if (!added) {
            it->second = TicketCounter(*kind, SaturatingAddInt(it->second.GetCount(), t.cur));
            Repair("time_item: duplicate records of " + t.key + " joined");
        }
    }
    for (const auto& t : form.ticket) {
        std::int64_t ts = t.ts.value;
        if (!Util::IsValidTicks(ts)) {
            Repair("ticket " + t.key + " held no time stamp; read as zero time");
            ts = 0;
        }
        tickets_.emplace_back(RechargeCounter::DTO{t.key, t.cur, ts}, 0);
    }

    itemMergeN_.Set(form.item_merge_n.value);
    win_.Set(form.win);
    lose_.Set(form.lose);
    // Stored as read, even when it is no valid time; GetSaveTime does the check when it is asked.
    saveTicks_.Set(form.save_ts.value);
    ruby_.Set(NotNegative(form.ruby, "ruby"));
    dia_.Set(NotNegative(form.dia, "dia"));
    medal_.Set(NotNegative(form.medal, "medal"));
    stone_.Set(NotNegative(form.stone, "stone"));
    lastBoss_.Set(form.last_boss);
    lastDefense_.Set(form.last_def);
    code_.Set(form.code);
    playTime_.Set(form.pt.value);
    monsterKills_.Set(form.mon_k);
    bossClears_.Set(form.boss_c);
    defenceClears_.Set(form.defen_c);
    pvpTime_ = ReadTicks(form.pvp_ts.value, "pvp_ts");
    curDungeon_.Set(form.cur_dungeon);
    dungeonTime_ = ReadTicks(form.dungeon_ts.value, "dungeon_ts");
    dungeonHeals_.Set(form.dungeon_heal_c);
    bann_.Set(form.bann);
    // Stored by gift row and week start, so each week has a mark of its own.
    for (const auto& w : form.gift_week) weeklyGifts_[{w.id, w.week.value}] = true;
    if (form.form_ver < 1) ReadOldWeeklyMarks();
    randomBoxCount_.Set(NotNegative(form.rnd_cnt, "rnd_cnt"));
    soulBoxCount_.Set(NotNegative(form.s_rnd_cnt, "s_rnd_cnt"));

    // InitMissions leaves out missions already in missions_ and keeps the repeat missions loaded
    // above, adding those still absent. RebuildEquipments needs both the inventory and the
    // equipped ids.
    InitMissions();
    RebuildEquipments();
}

// Builds the form without changing the model. The uid and device id are asked for at each call
// instead of being carried over from the loaded form, whereas save_ts is the held value and not
// the present time.
UserData::DTO UserData::GetDto() const {
    DTO f;
    // An empty nick leaves the member unset instead of writing an empty text.
    if (!nick_.empty()) f.nick = nick_;
    f.gamecenter = gamecenter_.Get();
    f.platform = "and";
    f.uid = AppUidText();
    f.device = DeviceId();
    f.gamecenter_nick = gamecenterNick_.Get();
    f.coin = coin_.Get();
    f.gem = gem_.Get();
    f.ruby = ruby_.Get();
    f.dia = dia_.Get();
    f.medal = medal_.Get();
    f.stone = stone_.Get();
    f.cur_map = curMap_.Get();
    f.last_stage = lastStage_.Get();
    f.cur_team = curTeam_.Get();
    f.last_map = lastMap_.Get();
    f.last_boss = lastBoss_.Get();
    f.last_def = lastDefense_.Get();
    f.win = win_.Get();
    f.lose = lose_.Get();
    f.save_ts = saveTicks_.Get();
    f.code = code_.Get();
    f.pvp_ts = Util::ToTicks(pvpTime_);
    f.pt = playTime_.Get();
    f.mon_k = monsterKills_.Get();
    f.boss_c = bossClears_.Get();
    f.defen_c = defenceClears_.Get();
    f.cur_dungeon = curDungeon_.Get();
    f.dungeon_ts = Util::ToTicks(dungeonTime_);
    f.dungeon_heal_c = dungeonHeals_.Get();
    f.create_ts = Util::ToTicks(createTime_);
    f.dungeon_c = dungeonCount_.Get();
    f.coupon_c = couponCount_.Get();
    f.s_ticket = soulTicket_.Get();
    f.exp = exp_.Get();
    for (const auto& m : *monsters_) f.monsters.push_back(m->ToDto());
    for (const auto& d : decks_) f.heroes.push_back(d.ToDto());
    for (const auto& t : treasures_) f.treasures.push_back(t->ToDto());
    for (const auto& u : upgrades_) f.upgrade.push_back(u.ToDto());
    for (const auto& p : iap_) {
        auto d = p.ToDto();
        f.iap.push_back(PurchaseDto{d.key, d.order, d.ts});
    }
    for (const auto& t : tickets_) {
        auto d = t.ToDto();
        f.ticket.push_back(RechargeDto{d.key, d.cur, d.ts});
    }
    f.mission = Plain(missions_);
    for (const auto& [kind, m] : repeatMissions_) f.rptmission.push_back(m.ToDto());
    for (const auto& i : inventory_) f.inven.push_back(i.ToDto());
    auto writeLog = [](const std::map<int, eng::Masked<int>>& in, std::vector<IdCountPair>& out) {
        for (const auto& [id, count] : in) out.push_back(IdCountPair{id, count.Get()});
    };
    writeLog(rndLog_, f.rnd_log);
    writeLog(soulRndLog_, f.soul_rnd_log);
    writeLog(specialShopLog_, f.special_shop_log);
    for (const auto& t : tiles_) f.dungeontile.push_back(t.ToDto());
    f.gift = Plain(gifts_);
    f.tuto = Plain(tutorials_);
    f.league = Plain(league_);
    f.p_equip = Plain(equipIds_);
    f.summon_order = Plain(summonOrder_);
    {
        auto lb = loginBonus_.ToDto();
        f.lb = LoginBonusDto{lb.once_log, lb.cur, lb.day, lb.ts, loginBonusUnknown_};
    }
    // Time items of unknown kinds follow the known ones, so their place in the list can change
    // over a load and a save, but not their name or count.
    for (const auto& [kind, t] : timeItems_) f.time_item.push_back(t.ToDto());
    for (const auto& t : unknownTimeItems_) f.time_item.push_back(t.ToDto());
    // Makes the optional list present before it is filled; pushing into it without this would be
    // undefined behaviour.
    f.unit_teams.emplace();
    for (const auto& t : teams_) f.unit_teams->push_back(t.ToDto());
    f.item_merge_n = itemMergeN_.Get();
    f.bann = bann_.Get();
    for (const auto& [key, marked] : weeklyGifts_)
        if (marked) f.gift_week.push_back(WeeklyGiftMark{key.first, key.second});
    f.form_ver = kFormVersion;
    f.rnd_cnt = randomBoxCount_.Get();
    f.s_rnd_cnt = soulBoxCount_.Get();
    f.unknown = unknown_;
    return f;
}

// --- identity and scalars --------------------------------------------------------------

namespace {

// Counts the bytes that do not have the form 10xxxxxx, since those continue a character in UTF-8.
// The two bytes C3 A9 count as one. The result is meaningful for valid UTF-8, which SetNick checks
// first.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Whether a text from the player or a peer may enter the save: valid UTF-8 (the save's
// writer refuses anything else) within its cap. Never logs the text itself.
bool AcceptText(std::string_view text, std::size_t maxBytes, const char* what) {
    if (!eng::codec::IsValidUtf8(text)) {
        UserDataLog()->error("{}: not valid UTF-8; refused", what);
        return false;
    }
    if (text.size() > maxBytes) {
        UserDataLog()->error("{}: {} bytes, above the cap of {}; refused", what, text.size(),
                             maxBytes);
        return false;
    }
    return true;
}

}  // namespace

// A code point takes at most 4 bytes in UTF-8, so the byte cap cannot refuse a nick that the code
// point cap would allow. The encoding is checked before the code points are counted. A refused
// text leaves the old nick in place.
bool UserData::SetNick(std::string nick) {
    if (!AcceptText(nick, kMaxNickCodePoints * 4, "nick")) return false;
    if (CodePoints(nick) > kMaxNickCodePoints) {
        UserDataLog()->error("nick: longer than {} characters; refused", kMaxNickCodePoints);
        return false;
    }
    nick_ = std::move(nick);
    return true;
}

// Both texts are checked before either is stored, so a refusal cannot leave a new id beside an old
// name.
bool UserData::SetAccount(std::string_view id, std::string_view name) {
    if (!AcceptText(id, kMaxAccountTextBytes, "gamecenter") ||
        !AcceptText(name, kMaxAccountTextBytes, "gamecenter_nick"))
        return false;
    gamecenter_.Set(id);
    gamecenterNick_.Set(name);
    return true;
}

bool UserData::SetGamecenterId(std::string_view id) {
    if (!AcceptText(id, kMaxAccountTextBytes, "gamecenter")) return false;
    gamecenter_.Set(id);
    return true;
}

bool UserData::SetUserCode(std::string_view code) {
    if (!AcceptText(code, kMaxAccountTextBytes, "code")) return false;
    code_.Set(code);
    return true;
}

// The held ticks may be invalid, as the constructor takes them unchecked; such a value answers the
// minimum time instead of being converted.
Util::DateTime UserData::GetSaveTime() const {
    const auto ticks = saveTicks_.Get();
    return Util::IsValidTicks(ticks) ? Util::FromTicks(ticks) : Util::MinDateTime();
}

// Stops at the 64-bit maximum instead of wrapping to a negative balance, and still answers true
// then.
bool UserData::AddCoin(std::int64_t amount) {
    if (amount < 0) {
        UserDataLog()->error("coin: a negative amount {} is refused", amount);
        return false;
    }
    coin_.Set(SaturatingAdd(coin_.Get(), amount));
    return true;
}

// Spends what is there: 50 out of a balance of 30 leaves 0 and answers true. False means a
// negative amount, not a balance that was too small, so a caller that cares compares the balance
// first.
bool UserData::SpendCoin(std::int64_t amount) {
    if (amount < 0) {
        UserDataLog()->error("coin: a negative spend {} is refused", amount);
        return false;
    }
    coin_.Set(std::max<std::int64_t>(0, coin_.Get() - amount));
    return true;
}

// Changes the given counter by an amount of 0 or more, stopping at the int maximum. The name
// serves the log message alone.
bool UserData::AddTo(eng::Masked<int>& field, int amount, const char* name) {
    if (amount < 0) {
        UserDataLog()->error("{}: a negative amount {} is refused", name, amount);
        return false;
    }
    field.Set(SaturatingAddInt(field.Get(), amount));
    return true;
}

// Like SpendCoin, it stops at 0 and answers true even when the counter held less than the amount.
bool UserData::SpendFrom(eng::Masked<int>& field, int amount, const char* name) {
    if (amount < 0) {
        UserDataLog()->error("{}: a negative spend {} is refused", name, amount);
        return false;
    }
    field.Set(std::max(0, field.Get() - amount));
    return true;
}

void UserData::AddPlayTime() {
    playTime_.Set(SaturatingAdd(playTime_.Get(), 1));
}

// The clear is counted whether or not a repeat mission of the kind exists. The answer comes from
// the mission, so false does not mean that the clear was lost.
bool UserData::CountBossClear() {
    AddTo(bossClears_, 1, "boss_c");
    return AddRepeatProgress(MissionCounterKind::BOSS_COUNT);
}
bool UserData::CountDefenceClear() {
    AddTo(defenceClears_, 1, "defen_c");
    return AddRepeatProgress(MissionCounterKind::DEFENCE_COUNT);
}
bool UserData::CountStageClear() {
    return AddRepeatProgress(MissionCounterKind::STAGE_COUNT);
}
bool UserData::CountPvpPlay() {
    return AddRepeatProgress(MissionCounterKind::PVP_COUNT);
}

// EnsureRepeatMission has put an entry of this kind in the map when it answers true, which is why
// the pointer in the next line needs no null check.
bool UserData::AddRepeatProgress(MissionCounterKind kind) {
    if (!EnsureRepeatMission(kind)) return false;
    return GetRepeatMission(kind)->AddProgress(1);
}

void UserData::SetLastStage(int map, int stage) {
    lastMap_.Set(map);
    lastStage_.Set(stage);
}

// Moves the mark upwards only. False means that the stage was already reached, and nothing changes
// then.
bool UserData::UpdateLastBoss(int stage) {
    if (lastBoss_.Get() >= stage) return false;
    lastBoss_.Set(stage);
    return true;
}

bool UserData::UpdateLastDefense(int stage) {
    if (lastDefense_.Get() >= stage) return false;
    lastDefense_.Set(stage);
    return true;
}

// The pointer leads into tiles_ and is invalid once ResetDungeon or UseDungeonHeal clears the
// list.
const TileRecord* UserData::FindTileRecord(int row, int column) const {
    for (const auto& t : tiles_)
        if (t.GetRow() == row && t.GetColumn() == column) return &t;
    return nullptr;
}

// Leaves the dungeon, its heals and its tiles, but not dungeonTime_, which StampDungeonTime sets.
void UserData::ResetDungeon() {
    curDungeon_.Set(0);
    dungeonHeals_.Set(0);
    tiles_.clear();
}

// Clears the tiles as ResetDungeon does, but stays in the current dungeon and counts one more
// heal.
void UserData::UseDungeonHeal() {
    tiles_.clear();
    AddTo(dungeonHeals_, 1, "dungeon_heal_c");
}

void UserData::StampDungeonTime() {
    dungeonTime_ = Now();
}

void UserData::StampPvpTime() {
    pvpTime_ = Now();
}

bool UserData::AddItemMergeBit(int n) {
    if (n < 0 || n > 30) {
        UserDataLog()->error("item merge bit {} is outside 0..30; refused", n);
        return false;
    }
    // Plain addition: the same n twice adds its power twice.
    itemMergeN_.Set(SaturatingAdd(itemMergeN_.Get(), std::int64_t{1} << n));
    return true;
}

bool UserData::RemoveItemMergeBit(int n) {
    if (n < 0 || n > 30) {
        UserDataLog()->error("item merge bit {} is outside 0..30; refused", n);
        return false;
    }
    itemMergeN_.Set(std::max<std::int64_t>(0, itemMergeN_.Get() - (std::int64_t{1} << n)));
    return true;
}

bool UserData::IsTutorialDone(int id) const {
    return std::any_of(tutorials_.begin(), tutorials_.end(),
                       [&](const auto& t) { return t.Get() == id; });
}

void UserData::AddTutorial(int id) {
    if (!IsTutorialDone(id)) tutorials_.emplace_back(id);
}

// False tells the caller that the mark was already there, so nothing was added.
bool UserData::AddLeagueMark(int id) {
    for (const auto& l : league_)
        if (l.Get() == id) return false;
    league_.emplace_back(id);
    return true;
}

int UserData::GetShopLogCount(const std::map<int, eng::Masked<int>>& log, int id) const {
    auto it = log.find(id);
    return it == log.end() ? 0 : it->second.Get();
}

// A new id is entered with 0 and then raised, so its first entry ends at 1. An id already in the
// log keeps its count and gains 1.
void UserData::AddLog(std::map<int, eng::Masked<int>>& log, int id) {
    auto [it, added] = log.emplace(id, eng::Masked<int>(0));
    it->second.Set(SaturatingAddInt(it->second.Get(), 1));
}

std::map<int, int> UserData::GetRandomBoxLog() const {
    std::map<int, int> out;
    for (const auto& [id, count] : rndLog_) out[id] = count.Get();
    return out;
}

// Replaces the whole log; ids missing from the given one are gone afterwards.
void UserData::SetRandomBoxLog(const std::map<int, int>& log) {
    rndLog_.clear();
    for (const auto& [id, count] : log) rndLog_.emplace(id, eng::Masked<int>(count));
}

bool UserData::HasPurchaseRecord(std::string_view key) const {
    return std::any_of(iap_.begin(), iap_.end(),
                       [&](const KeyedOrderRecord& r) { return r.GetKey() == key; });
}

// Stamps the record with the present time. It does not look for an earlier record of the key;
// HasPurchaseRecord answers that. Both texts are checked before anything is added.
bool UserData::AddPurchase(std::string key, std::string order) {
    if (!AcceptText(key, kMaxAccountTextBytes, "iap.key") ||
        !AcceptText(order, kMaxAccountTextBytes, "iap.order"))
        return false;
    iap_.emplace_back(std::move(key), Now(), std::move(order));
    return true;
}

// --- inventory and equipment -----------------------------------------------------------

std::vector<InventoryItem> UserData::GetInventoryItemsOfKind(ItemKind kind) const {
    std::vector<InventoryItem> out;
    for (const auto& i : inventory_)
        if (i.IsKind(kind)) out.push_back(i);
    return out;
}

// The equipped items are copies built from inventory records, so replacing the list calls for a
// rebuild.
void UserData::SetInventory(std::vector<InventoryItem> items) {
    inventory_ = std::move(items);
    RebuildEquipments();
}

// The cached values belong to the old levels. Clearing them makes GetPlayerUpgradeValue work each
// one out again when it is next asked for.
void UserData::SetUpgrades(std::vector<ItemAmount> upgrades) {
    upgrades_ = std::move(upgrades);
    upgradeValues_.clear();
}

// Finds the first record of the kind and id. The pointer leads into inventory_, so adding, erasing
// or replacing records can invalidate it. A record of an unknown kind is not found by any kind,
// NONE included.
InventoryItem* UserData::FindInventoryItem(ItemKind kind, int id) {
    for (auto& i : inventory_)
        if (i.IsKind(kind) && i.GetId() == id) return &i;
    return nullptr;
}

const InventoryItem* UserData::FindInventoryItem(ItemKind kind, int id) const {
    // The cast lets both overloads share one search. The search itself changes nothing, and the
    // result is const again for the caller.
    return const_cast<UserData*>(this)->FindInventoryItem(kind, id);
}

// Adds to the stack that exists or appends a new one, which can move the other records in memory.
// For equipment the count is also its level, so adding 1 to an owned piece raises it by one level.
InventoryItem* UserData::AddInventoryItem(ItemKind kind, int id, int count) {
    if (count < 0) {
        UserDataLog()->error("inventory {} {}: a negative count {} is refused",
                             GameDefine::EnumName(kind), id, count);
        return nullptr;
    }
    InventoryItem* item = FindInventoryItem(kind, id);
    if (item) {
        item->SetCount(SaturatingAddInt(item->GetCount(), count));
    } else {
        inventory_.emplace_back(kind, id, count);
        item = &inventory_.back();
    }
    if (kind == ItemKind::PLAYER_EQUIP) {
        RebuildEquipments();
        item = FindInventoryItem(kind, id);
    }
    return item;
}

// A stack that is used up stays in the list with 0 and is refused at the next use. Equipment that
// reaches 0 is erased instead.
bool UserData::UseInventoryItem(ItemKind kind, int id) {
    InventoryItem* item = FindInventoryItem(kind, id);
    if (!item || item->GetCount() <= 0) return false;
    item->Remove(1);
    if (kind == ItemKind::PLAYER_EQUIP && item->GetCount() <= 0) {
        // The pointer's distance from data() gives the position to erase. After this line item is
        // no longer valid, and the code below does not use it.
        inventory_.erase(inventory_.begin() + (item - inventory_.data()));
        RebuildEquipments();
    }
    return true;
}

// Changes an owned record but does not add one; null means that nothing matched. GetKind answers
// NONE for an unknown kind, so without the IsKnownKind test such a record could overwrite a real
// NONE entry of the same id.
InventoryItem* UserData::SetInventoryItemCount(const InventoryItem& given) {
    InventoryItem* item = FindInventoryItem(given.GetKind(), given.GetId());
    if (!item || !given.IsKnownKind()) return nullptr;
    item->SetCount(given.GetCount());
    if (given.IsKind(ItemKind::PLAYER_EQUIP)) RebuildEquipments();
    return FindInventoryItem(given.GetKind(), given.GetId());
}

std::vector<InventoryItem> UserData::GetCurrencyItems() const {
    // The balance has 64 bits and an item count is an int, so 3000000000 coins are shown as
    // 2147483647.
    const std::int64_t coin =
        std::clamp<std::int64_t>(coin_.Get(), 0, std::numeric_limits<int>::max());
    const std::pair<ItemKind, int> balances[] = {{ItemKind::COIN, static_cast<int>(coin)},
                                                 {ItemKind::DIAMOND, dia_.Get()},
                                                 {ItemKind::GEM, gem_.Get()},
                                                 {ItemKind::RUBY, ruby_.Get()},
                                                 {ItemKind::MEDAL, medal_.Get()},
                                                 {ItemKind::STONE, stone_.Get()},
                                                 {ItemKind::SOUL_TICKET, soulTicket_.Get()}};
    std::vector<InventoryItem> out;
    for (const auto& [kind, count] : balances)
        out.emplace_back(kind, GameUtil::GetCurrencyItemId(kind), count);
    return out;
}

std::vector<int> UserData::GetEquipIds() const {
    return Plain(equipIds_);
}

// Refuses an id that is already equipped, one that is not owned, and any id when the slots are
// full. The ownership check also logs an error.
bool UserData::EquipPlayerItem(int id) {
    for (const auto& e : equipIds_)
        if (e.Get() == id) return false;
    if (!FindInventoryItem(ItemKind::PLAYER_EQUIP, id)) {
        UserDataLog()->error("equipment {} is not owned; not equipped", id);
        return false;
    }
    // This model's own slot level: the value is for this player, not the current one.
    const float slots = GetPlayerUpgradeValue(PlayerUpgradeKind::P_EQUIP_SLOT);
    // With a slot value of 3 and two pieces equipped a third one fits; with three equipped the
    // call is refused.
    if (slots <= static_cast<float>(equipIds_.size())) return false;
    equipIds_.emplace_back(id);
    RebuildEquipments();
    return true;
}

void UserData::UnequipPlayerItem(int id) {
    auto it = std::find_if(equipIds_.begin(), equipIds_.end(),
                           [&](const auto& e) { return e.Get() == id; });
    if (it == equipIds_.end()) return;
    equipIds_.erase(it);
    RebuildEquipments();
}

// Follows the order of equipIds_. An id without an equipment record is passed over but stays in
// equipIds_, so it yields an item again at a rebuild after the record is back.
void UserData::RebuildEquipments() {
    equipItems_.clear();
    for (const auto& e : equipIds_) {
        // The equipment record of the id, not a consumable that shares it.
        const InventoryItem* item = FindInventoryItem(ItemKind::PLAYER_EQUIP, e.Get());
        if (!item) continue;
        if (auto equip = item->ToPlayerEquipItem()) equipItems_.push_back(std::move(*equip));
    }
}

// --- upgrades --------------------------------------------------------------------------

const IUpgradeValueSource& UserData::UpgradeSource() const {
    if (upgradeSource_) return *upgradeSource_;
    return GameContext::UpgradeValues();
}

// A kind without a record counts as level 1, not 0.
int UserData::GetUpgradeLevel(PlayerUpgradeKind kind) const {
    for (const auto& u : upgrades_)
        if (u.IsKind(kind)) return u.GetLevel();
    return 1;
}

// A missing record is added at level 1, the level GetUpgradeLevel answers for it, and then raised,
// so the first upgrade ends at 2. The cached value is overwritten at once, so later reads see the
// new level. The reference leads into upgrades_ and lasts until that list grows or is replaced.
ItemAmount& UserData::LevelUpUpgrade(PlayerUpgradeKind kind) {
    auto it = std::find_if(upgrades_.begin(), upgrades_.end(),
                           [&](const ItemAmount& u) { return u.IsKind(kind); });
    if (it == upgrades_.end()) {
        upgrades_.emplace_back(kind, 1);
        it = upgrades_.end() - 1;
    }
    it->LevelUp();
    upgradeValues_[kind] =
        eng::Masked<float>(UpgradeSource().GetPlayerUpgradeValue(kind, it->GetLevel()));
    return *it;
}

// Works the value out at the first request and keeps it. The kept value stays right because
// LevelUpUpgrade overwrites it and SetUpgrades clears the cache; any other change of a level has
// to do the same.
float UserData::GetPlayerUpgradeValue(PlayerUpgradeKind kind) const {
    auto it = upgradeValues_.find(kind);
    if (it == upgradeValues_.end()) {
        const float value = UpgradeSource().GetPlayerUpgradeValue(kind, GetUpgradeLevel(kind));
        it = upgradeValues_.emplace(kind, eng::Masked<float>(value)).first;
    }
    return it->second.Get();
}

// --- time items ------------------------------------------------------------------------

const TicketCounter* UserData::GetTimeItem(TimeItemKind kind) const {
    auto it = timeItems_.find(kind);
    return it == timeItems_.end() ? nullptr : &it->second;
}

bool UserData::AddTimeItem(TimeItemKind kind, int amount) {
    if (amount < 0) {
        UserDataLog()->error("time item {}: a negative amount {} is refused",
                             GameDefine::EnumName(kind), amount);
        return false;
    }
    auto it = timeItems_.find(kind);
    if (it == timeItems_.end()) {
        timeItems_.emplace(kind, TicketCounter(kind, amount));
    } else {
        // The sum is held within the int range first and stored through a new counter, instead of
        // being added inside the old one.
        const int count = SaturatingAddInt(it->second.GetCount(), amount);
        it->second = TicketCounter(kind, count);
    }
    return true;
}

// Gives the uses of the strong item when there is an entry for it, not the sum of both. With 5
// strong and 10 weak uses the answer is 5.
int UserData::RemainingOf(TimeItemKind strong, TimeItemKind weak) const {
    if (auto* t = GetTimeItem(strong)) return t->GetCount();
    if (auto* t = GetTimeItem(weak)) return t->GetCount();
    return 0;
}

// The presence of an entry decides here, not its count. This is why TickFamily erases an entry as
// soon as its last use is spent.
int UserData::RateOf(TimeItemKind strong, TimeItemKind weak) const {
    if (GetTimeItem(strong)) return 3;
    if (GetTimeItem(weak)) return 2;
    return 1;
}

// Spends one use of the strong item, and touches the weak one only while there is no strong entry.
// With 1 strong and 4 weak uses, the first call erases the strong entry and answers true, and the
// second leaves 3 weak ones. True means that a use was spent, not that one is left.
bool UserData::TickFamily(TimeItemKind strong, TimeItemKind weak) {
    auto it = timeItems_.find(strong);
    if (it == timeItems_.end()) it = timeItems_.find(weak);
    if (it == timeItems_.end()) return false;
    // Read before Tick, whose false answer stands both for the last use spent and for none to
    // spend.
    const bool hadUse = it->second.GetCount() > 0;
    const bool left = it->second.Tick();
    // The last use was spent: true, and the entry goes at 0.
    if (!left) timeItems_.erase(it);
    return hadUse;
}

// The speed, creation and merge functions below share the same three helpers and differ in the
// pair of kinds they pass. Each family counts its uses separately, and the 3X kind comes first in
// each.
int UserData::GetSpeedUpRemaining() const {
    return RemainingOf(TimeItemKind::SPEED_UP_3X, TimeItemKind::SPEED_UP_2X);
}
int UserData::GetSpeedUpRate() const {
    return RateOf(TimeItemKind::SPEED_UP_3X, TimeItemKind::SPEED_UP_2X);
}
bool UserData::TickSpeedUp() {
    return TickFamily(TimeItemKind::SPEED_UP_3X, TimeItemKind::SPEED_UP_2X);
}
int UserData::GetCreateSpeedRemaining() const {
    return RemainingOf(TimeItemKind::CREATE_SPEED_3X, TimeItemKind::CREATE_SPEED_2X);
}
int UserData::GetCreateSpeedRate() const {
    return RateOf(TimeItemKind::CREATE_SPEED_3X, TimeItemKind::CREATE_SPEED_2X);
}
bool UserData::TickCreateSpeed() {
    return TickFamily(TimeItemKind::CREATE_SPEED_3X, TimeItemKind::CREATE_SPEED_2X);
}
int UserData::GetMergeBoostRemaining() const {
    return RemainingOf(TimeItemKind::MERGE_BOOST_3X, TimeItemKind::MERGE_BOOST_2X);
}
int UserData::GetMergeBoostRate() const {
    return RateOf(TimeItemKind::MERGE_BOOST_3X, TimeItemKind::MERGE_BOOST_2X);
}
bool UserData::TickMergeBoost() {
    return TickFamily(TimeItemKind::MERGE_BOOST_3X, TimeItemKind::MERGE_BOOST_2X);
}

// --- recharge counters -----------------------------------------------------------------

RechargeCounter& UserData::GetOrAddTicket(const std::string& key, int bonus) {
    for (auto& t : tickets_)
        if (t.GetKey() == key) return t;
    tickets_.emplace_back(key, bonus);
    return tickets_.back();
}

// An unknown key gets a new counter even when the use is then refused. Too few charges answer
// false without spending part of them.
bool UserData::TryUseCharges(const std::string& key, int amount) {
    auto& counter = GetOrAddTicket(key, 0);
    if (counter.GetCurrent() < amount) return false;
    return counter.Use(amount);
}

void UserData::RefillCharges(const std::string& key) {
    GetOrAddTicket(key, 0).Refill();
}

// --- monsters, heroes, teams -----------------------------------------------------------

std::shared_ptr<MonsterSaveEntry> UserData::AddMonsterEntry(const std::string& masterId) {
    std::int64_t largest = 0;
    for (const auto& m : *monsters_) largest = std::max(largest, m->GetUid());
    auto entry = std::make_shared<MonsterSaveEntry>(Db(), largest + 1, masterId, 1, 0, 0);
    monsters_->push_back(entry);
    return entry;
}

std::shared_ptr<MonsterSaveEntry> UserData::FindMonster(const std::string& masterId) const {
    for (const auto& m : *monsters_)
        if (m->GetId() == masterId) return m;
    return nullptr;
}

// The match is by master id, not by uid, and the first match is changed in place, so holders of
// the shared pointer see the new values. When the caller passes the saved entry itself, there is
// nothing to copy.
std::shared_ptr<MonsterSaveEntry> UserData::UpdateMonster(const MonsterSaveEntry& entry) {
    auto saved = FindMonster(entry.GetId());
    if (!saved) {
        UserDataLog()->error("no saved monster {} to update", entry.GetId());
        return nullptr;
    }
    if (saved.get() != &entry)
        saved->Setup(entry.GetUid(), entry.GetId(), entry.GetLevel(), entry.GetEvolutionCount(),
                     entry.GetAddLevel());
    return saved;
}

int UserData::GetTotalMonsterLevel() const {
    int total = 0;
    for (const auto& m : *monsters_) total = SaturatingAddInt(total, m->GetTotalLevel());
    return total;
}

// Decks number their uids separately from monsters, starting at 1.
std::int64_t UserData::NextDeckUid() const {
    std::int64_t largest = 0;
    for (const auto& d : decks_) largest = std::max(largest, d.GetUid());
    return largest + 1;
}

// The deck gets the next free uid. The reference leads into decks_ and becomes invalid when that
// list grows or a deck is removed.
UserDeck& UserData::AddDeck(const MonsterSaveEntry& monster, bool isDis) {
    // This model's own monster list, whichever model is current.
    decks_.emplace_back(NextDeckUid(), monster.GetId(), monsters_, isDis);
    return decks_.back();
}

// Matches by uid, so a copy of the deck will do. The argument may also be a reference into decks_,
// because it is not read after the erase.
void UserData::RemoveDeck(const UserDeck& deck) {
    auto it = std::find_if(decks_.begin(), decks_.end(),
                           [&](const UserDeck& d) { return d.GetUid() == deck.GetUid(); });
    if (it != decks_.end()) decks_.erase(it);
}

// Overwrites the deck of the same uid in place; false means that no deck has this uid.
bool UserData::UpdateDeck(const UserDeck& deck) {
    for (auto& d : decks_) {
        if (d.GetUid() != deck.GetUid()) continue;
        d.ApplyDto(deck.ToDto());
        return true;
    }
    return false;
}

UserDeck UserData::DeckFromDto(const UserDeck::DTO& dto) const {
    return UserDeck(dto, monsters_);
}

// Null when curTeam_ names no team, a case the constructor tests for through this call. The
// pointer leads into teams_.
const UnitSlotList* UserData::GetUnitSlotList() const {
    for (const auto& t : teams_)
        if (t.GetUnitId() == curTeam_.Get()) return &t;
    return nullptr;
}

// Takes the uids in list order up to the team limit. With fewer monsters than slots the team is
// simply shorter, and without monsters it is empty.
UnitSlotList UserData::TeamOfFirstMonsters(int number) const {
    const int n = CommonInt(GameDefine::CommonValueKey::MAX_TEAM_NUMBER, kMaxTeamNumberDefault);
    std::vector<std::int64_t> uids;
    for (const auto& m : *monsters_) {
        if (static_cast<int>(uids.size()) >= n) break;
        uids.push_back(m->GetUid());
    }
    return UnitSlotList(Db(), number, std::move(uids));
}

// Ends with team 1 as the current one, whatever was chosen before. The constructor therefore pads
// saved teams in its own loop, which leaves the saved choice alone.
void UserData::EnsureTeams() {
    const int deckCount =
        CommonInt(GameDefine::CommonValueKey::MAX_DECK_COUNT, kMaxDeckCountDefault);
    std::set<int> taken;
    for (const auto& t : teams_) taken.insert(t.GetUnitId());
    int next = 1;
    while (static_cast<int>(teams_.size()) < deckCount) {
        while (taken.count(next)) ++next;
        taken.insert(next);
        teams_.push_back(TeamOfFirstMonsters(next));
    }
    curTeam_.Set(1);
}

void UserData::SetSummonOrder(const std::vector<int>& ids) {
    summonOrder_.clear();
    for (int id : ids) summonOrder_.emplace_back(id);
}

std::vector<int> UserData::GetSummonOrder() const {
    return Plain(summonOrder_);
}

// --- treasures -------------------------------------------------------------------------

std::shared_ptr<TreasureProgress> UserData::GetTreasureProgress(int map) const {
    for (const auto& t : treasures_)
        if (t->GetMapId() == map) return t;
    // This record is not added to treasures_, so stars set on it are lost; SetTreasureState is the
    // way to store them. The caller gets a usable record with no stars instead of null.
    return std::make_shared<TreasureProgress>(Db(), map);
}

int UserData::GetTreasureState(int map, int stage) const {
    for (const auto& t : treasures_)
        if (t->GetMapId() == map) return t->GetStageStars(stage);
    return 0;
}

// Creates the map's record at the first result. For an existing one SetStageStars decides, so a
// lower star count leaves the better result in place.
void UserData::SetTreasureState(int map, int stage, int stars) {
    for (const auto& t : treasures_) {
        if (t->GetMapId() != map) continue;
        t->SetStageStars(stage, stars);
        return;
    }
    auto record = std::make_shared<TreasureProgress>(Db(), map);
    record->SetStageStars(stage, stars);
    treasures_.push_back(std::move(record));
}

// --- missions --------------------------------------------------------------------------

void UserData::InitMissions() {
    const auto& db = Db();
    openMissions_.clear();
    for (const auto& [id, row] : db.MissionsById) {
        if (!row) continue;
        if (row->IsRepeat == 0 && !IsMissionDone(id)) openMissions_.emplace_back(row);
    }
    for (auto kind : kRepeatKinds) EnsureRepeatMission(kind);
}

// True when the map holds a progress of this kind afterwards, whether it was there already or was
// created from the master row.
bool UserData::EnsureRepeatMission(MissionCounterKind kind) {
    if (repeatMissions_.count(kind)) return true;
    const std::string name = GameDefine::EnumName(kind);
    // The first row of the type decides; a later repeat row of it is not looked at.
    for (const auto& [id, row] : Db().MissionsById) {
        if (!row || row->MissionType != name) continue;
        if (row->IsRepeat <= 0) return false;
        repeatMissions_.emplace(kind, MissionProgress(row));
        return true;
    }
    return false;
}

std::vector<MissionProgress> UserData::GetRepeatMissions() const {
    std::vector<MissionProgress> out;
    for (const auto& [kind, m] : repeatMissions_) out.push_back(m);
    return out;
}

// Ignores a progress without a master row or whose row does not repeat. Otherwise it replaces the
// progress held for the same mission type.
void UserData::SetRepeatMission(const MissionProgress& progress) {
    const auto& row = progress.GetMaster();
    if (!row || row->IsRepeat <= 0) return;
    repeatMissions_.insert_or_assign(progress.GetMissionType(), progress);
}

const MissionProgress* UserData::GetRepeatMission(MissionCounterKind kind) const {
    auto it = repeatMissions_.find(kind);
    return it == repeatMissions_.end() ? nullptr : &it->second;
}

MissionProgress* UserData::GetRepeatMission(MissionCounterKind kind) {
    auto it = repeatMissions_.find(kind);
    return it == repeatMissions_.end() ? nullptr : &it->second;
}

bool UserData::IsMissionDone(int id) const {
    return std::any_of(missions_.begin(), missions_.end(),
                       [&](const auto& m) { return m.Get() == id; });
}

// A second call for the same id changes nothing. GetMaster can be dereferenced here because
// InitMissions fills the open list from rows that are not null.
void UserData::CompleteMission(int id) {
    if (!IsMissionDone(id)) missions_.emplace_back(id);
    std::erase_if(openMissions_,
                  [&](const MissionProgress& m) { return m.GetMaster()->MissionId == id; });
}

// --- gifts -----------------------------------------------------------------------------

namespace {

// The result is a stored preference name, for example GIFT_EVENT_12. Changing its form would make
// marks already on a device unreadable.
std::string EventGiftKey(int uid) {
    return "GIFT_EVENT_" + std::to_string(uid);
}

// The device preferences of the run; none without a running game.
IPrefsStore* EventGiftPrefs() {
    return eng::Runtime::Current() ? &GameContext::Prefs() : nullptr;
}

}  // namespace

// The marks in the save are asked first. For event uids a mark in the device's preferences counts
// as well, and without a running game the save alone decides.
bool UserData::IsGiftReceived(int uid) const {
    if (std::any_of(gifts_.begin(), gifts_.end(), [&](const auto& g) { return g.Get() == uid; }))
        return true;
    if (uid >= kFirstEventGiftUid) {
        if (auto* prefs = EventGiftPrefs()) return prefs->HasKey(EventGiftKey(uid));
    }
    return false;
}

bool UserData::MarkGiftReceived(int uid) {
    if (IsGiftReceived(uid)) return false;
    // Event posts too: the mark travels with the save (a continued or cloud-loaded account
    // keeps it); the device's preference is written by the manager once the save is stored.
    gifts_.emplace_back(uid);
    return true;
}

std::string UserData::EventGiftPreference(int uid) {
    return EventGiftKey(uid);
}

// A weekly gift is looked up by its row and week start, so it can be received again in the next
// week. One without a week start falls back to the plain uid.
bool UserData::IsGiftReceived(const GiftInfo& gift) const {
    if (gift.IsWeekly() && gift.GetWeekStart())
        return IsWeeklyGiftReceived(gift.GetRowUid(), *gift.GetWeekStart());
    return IsGiftReceived(gift.GetUid());
}

// Has to choose between the weekly and the plain mark by the same test as IsGiftReceived, or a
// gift marked here would still read as not received.
bool UserData::MarkGiftReceived(const GiftInfo& gift) {
    if (gift.IsWeekly() && gift.GetWeekStart())
        return MarkWeeklyGiftReceived(gift.GetRowUid(), *gift.GetWeekStart());
    return MarkGiftReceived(gift.GetUid());
}

void UserData::SetGiftList(const std::vector<int>& uids) {
    gifts_ = Unique(uids);
}

void UserData::ReadOldWeeklyMarks() {
    // An older form marked a weekly gift as row uid + week number in `gift`; honour such a
    // mark for the week running now.
    const auto now = Now();
    for (const auto& row : Db().Gifts) {
        // Rows without a repeat day are not weekly gifts. The range check also keeps the cast to
        // unsigned and the weekday below within 0 to 6.
        if (!row || row->RepeatWeekDay < 0 || row->RepeatWeekDay > 6) continue;
        const auto start = GameUtil::StartOfWeek(
            now, std::chrono::weekday(static_cast<unsigned>(row->RepeatWeekDay)));
        // A row with uid 100 whose week has number 12 was marked as 112. A sum at or above the
        // first event uid is not looked up, since a mark there belongs to an event post.
        const int oldUid = row->uid + GameUtil::GetWeekOfYear(start);
        if (oldUid < kFirstEventGiftUid &&
            std::any_of(gifts_.begin(), gifts_.end(),
                        [&](const auto& g) { return g.Get() == oldUid; }))
            weeklyGifts_[{row->uid, Util::ToTicks(start)}] = true;
    }
}

// Compares exact ticks, so the week start must be computed in the same way as when the mark was
// set; another time within the same week does not match.
bool UserData::IsWeeklyGiftReceived(int uid, Util::DateTime weekStart) const {
    return weeklyGifts_.count({uid, Util::ToTicks(weekStart)}) > 0;
}

// True when the mark is new; a second call for the same row and week answers false and changes
// nothing.
bool UserData::MarkWeeklyGiftReceived(int uid, Util::DateTime weekStart) {
    return weeklyGifts_.emplace(std::make_pair(uid, Util::ToTicks(weekStart)), true).second;
}

}  // namespace Brevik
