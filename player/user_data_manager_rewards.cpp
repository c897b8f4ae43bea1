// The UserDataManager operations the rewards, the shop prompts and the top bar use.
#include <algorithm>
#include <cmath>

#include "data/game_context.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "data/recharge_counter.h"
#include "foundation/sound/sound_player.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {

constexpr const char* kPlayTicketKey = "PLAYTICKET";

// Where an amount of experience falls in the level table. The defaults describe an empty table:
// level 1, no stamina and no next level.
struct LevelSpan {
    int level = 1;
    int exp = 0;      // experience at the level's start
    int nextExp = 0;  // at the next level's start; 0 at the last level
    int maxStamina = 0;
};

// Walks the rows in order of Exp and keeps the last one reached. With rows starting at 0, 100 and
// 250, an exp of 120 gives the second row, with exp 100 and nextExp 250.
LevelSpan FindLevel(int exp) {
    LevelSpan span;
    auto rows = GameContext::MasterDatabase().GetUserLevelList();
    // Sorts a local copy, so the master table keeps its order. The sort is stable: of rows with
    // equal Exp, the later one in the table wins.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.Exp < b.Exp; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The first row is taken without a test, so experience below its start still yields the
        // lowest level.
        if (i > 0 && rows[i].Exp > exp) {
            span.nextExp = rows[i].Exp;
            break;
        }
        span.level = rows[i].Level;
        span.exp = rows[i].Exp;
        span.maxStamina = rows[i].MaxStamina;
    }
    return span;
}

}  // namespace

// Shared end of the currency adders: it saves only when the amount was accepted and passes the
// result through.
bool UserDataManager::AfterAdd(bool added) {
    if (added) Save();
    return added;
}

void UserDataManager::SetNewBadge(const char* key) {
    GameContext::Prefs().SetBool(key, true);
}

bool UserDataManager::AddRuby(int amount) {
    const bool added = GetUserData().AddRuby(amount);
    // The observable ruby value is updated only after an accepted add, and before the save.
    if (added) ruby_.SetValue(userData_->GetRuby());
    return AfterAdd(added);
}

bool UserDataManager::AddDiamond(int amount) {
    return AfterAdd(GetUserData().AddDiamond(amount));
}

bool UserDataManager::AddMedal(int amount) {
    return AfterAdd(GetUserData().AddMedal(amount));
}

bool UserDataManager::AddStone(int amount) {
    return AfterAdd(GetUserData().AddStone(amount));
}

bool UserDataManager::AddSoulTicket(int amount) {
    return AfterAdd(GetUserData().AddSoulTicket(amount));
}

// Returns null, without save, badge or event, when the item was not added. The pointer leads into
// the live inventory, so use it before the inventory changes again.
const InventoryItem* UserDataManager::AddInventoryItem(GameDefine::ItemKind kind, int id,
                                                       int amount) {
    InventoryItem* item = GetUserData().AddInventoryItem(kind, id, amount);
    if (!item) return nullptr;
    // Subscribers get this copy, which stays valid even if one of them changes the inventory
    // during the event.
    const InventoryItem copy = *item;
    Save();
    SetNewBadge(kind == GameDefine::ItemKind::PLAYER_EQUIP ? "PLAYER_EQUIP_NEW" : "INVENTORY_NEW");
    inventoryChanged_.OnNext(copy);
    // A subscriber may have changed the inventory; find the record again.
    return GetUserData().FindInventoryItem(kind, id);
}

bool UserDataManager::AddTimeItem(GameDefine::ConsumeKind kind, int amount) {
    if (!GetUserData().AddTimeItem(kind, amount)) return false;
    Save();
    timeItemChanged_.OnNext(kind);
    return true;
}

bool UserDataManager::TrySpend(GameDefine::ItemKind kind, std::int64_t price, bool playSound) {
    if (!TrySpend(kind, price)) return false;
    // Reached only after the payment went through, so a refused purchase stays silent.
    if (playSound) GameContext::SoundPlayer().PlaySoundNamed("se_cash_regist_1");
    return true;
}

void UserDataManager::RefillCharges(const std::string& key) {
    GetUserData().RefillCharges(key);
    Save();
}

// Brings the bonus up to date before handing out the counter, so a caller sees the maximum of the
// present level and upgrades. The reference points into the user data.
RechargeCounter& UserDataManager::GetStaminaCounter() {
    auto& u = GetUserData();
    const int bonus =
        FindLevel(u.GetExp()).maxStamina +
        static_cast<int>(u.GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind::MAX_HEART_UP));
    RechargeCounter& counter = u.GetOrAddTicket(kPlayTicketKey, bonus);
    counter.SetBonus(bonus);
    return counter;
}

int UserDataManager::GetUserLevel() const {
    return FindLevel(GetUserData().GetExp()).level;
}

float UserDataManager::GetLevelProgress() const {
    const int exp = GetUserData().GetExp();
    const LevelSpan span = FindLevel(exp);
    // Covers the last level and an empty table, where nextExp is 0, and keeps the division below
    // from a zero divisor. Both show a full bar.
    if (span.nextExp <= span.exp) return 1.0f;
    // With exp 120 in a level from 100 to 250 this is 20 / 150, about 0.13. Experience below the
    // first row's start would be negative and is clamped to 0.
    const double p = static_cast<double>(exp - span.exp) / (span.nextExp - span.exp);
    return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

std::int64_t UserDataManager::GetCoin() const {
    return GetUserData().GetCoin();
}

int UserDataManager::GetGem() const {
    return GetUserData().GetGem();
}

int UserDataManager::GetRuby() const {
    return GetUserData().GetRuby();
}

}  // namespace Brevik
