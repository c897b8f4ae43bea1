#include "player/user_data_manager.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/save_store.h"
#include "player/user_data.h"

namespace Brevik {

namespace {

auto Log() {
    return eng::log::Get("UserDataManager");
}

GameDefine::Language FromDeviceLanguage() {
    const std::string device = eng::services::Services::Current().device().systemLanguage();
    if (device == "Japanese") return GameDefine::Language::Jpn;
    if (device == "Korean") return GameDefine::Language::Kor;
    return GameDefine::Language::Eng;
}

std::string UtcStamp() {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

UserDataManager::UserDataManager() = default;

UserDataManager::~UserDataManager() = default;

SaveDictionary& UserDataManager::Store() {
    if (!store_) store_ = std::make_unique<SaveDictionary>(kStoreName);
    if (!storeLoaded_) {
        // Never write the store before reading it: that would drop the saved player data.
        store_->Load();
        storeLoaded_ = true;
    }
    return *store_;
}

void UserDataManager::KeepAside(const std::string& raw, const std::string& reason) {
    const auto& folder = eng::Runtime::Current()->application().persistentDataPath();
    const std::string base =
        std::string(kStoreName) + "." + kPlayerDataKey + ".corrupt-" + UtcStamp();
    try {
        eng::storage::EnsureFolder(folder);
        for (int n = 1; n <= 1000; ++n) {
            const auto target = folder / (n == 1 ? base : base + "-" + std::to_string(n));
            std::error_code ec;
            if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
            eng::storage::WriteFileAtomic(target, raw);
            report_.keptAside = target;
            report_.keptAsideReason = reason;
            Log()->error("the player data could not be read ({}); kept aside at {}", reason,
                         target.string());
            return;
        }
    } catch (const eng::storage::StorageError& e) {
        throw std::runtime_error(std::string("the unreadable player data cannot be kept aside, "
                                             "so nothing is written: ") +
                                 e.what());
    }
    throw std::runtime_error("the unreadable player data cannot be kept aside: no free name");
}

void UserDataManager::LoadSave(SaveDictionary* store, const std::optional<std::string>& raw) {
    (void)store;
    if (!raw) {
        MakeFirstRun();
        return;
    }
    std::string reason;
    try {
        if (raw->size() > kMaxSaveBytes) throw std::length_error("the save is too large");
        auto form = UserData::FormFromText(*raw);
        auto data = std::make_unique<UserData>(form);
        report_.loaded = true;
        report_.repairs = data->GetRepairs();
        userData_ = std::move(data);
        return;
    } catch (const eng::codec::JsonError& e) {
        reason = e.what();
    } catch (const std::length_error& e) {
        reason = e.what();
    } catch (const std::invalid_argument& e) {
        reason = e.what();
    }
    KeepAside(*raw, reason);
    MakeFirstRun();
}

void UserDataManager::MakeFirstRun() {
    report_.firstRun = true;
    userData_ = std::make_unique<UserData>();
    DeferredSave once(*this);
    const auto& db = GameContext::MasterDatabase();
    int added = 0;
    for (const auto& [id, row] : db.MonstersById) {
        if (added == 2) break;
        if (!row) continue;
        userData_->AddMonsterEntry(id);
        ++added;
    }
    // Teams of the starting monsters.
    userData_->GetUnitTeams().clear();
    userData_->EnsureTeams();
    userData_->AddCoin(db.GetCommonInt(GameDefine::CommonValueKey::START_COIN, 0));
    saveDue_ = true;
}

void UserDataManager::Init() {
    storeLoaded_ = false;
    report_ = LoadReport{};
    userData_.reset();
    SaveDictionary* store = nullptr;
    try {
        store = &Store();
    } catch (const eng::storage::CorruptStoreError& e) {
        // The store kit has moved the unreadable file aside already; go on without it.
        storeLoaded_ = true;
        report_.keptAside = e.keptAside();
        report_.keptAsideReason = "the key store could not be read";
        Log()->error("the key store '{}' could not be read; kept aside at {}", kStoreName,
                     e.keptAside().string());
        store = store_.get();
    }

    const std::optional<std::string> raw = store->GetRaw(kPlayerDataKey);
    GameDefine::Language language = GameDefine::Language::Eng;
    std::string name;
    bool haveLanguage = false;
    try {
        haveLanguage = store->TryGet<std::string>(kLanguageKey, name);
    } catch (const eng::codec::JsonError&) {
        Log()->error("the stored language is not a text; using the device language");
    }
    if (haveLanguage) {
        auto parsed = GameDefine::TryParseEnum<GameDefine::Language>(name);
        if (!parsed) Log()->error("stored language '{}' is not a language; using Eng", name);
        language = parsed.value_or(GameDefine::Language::Eng);
    } else {
        language = FromDeviceLanguage();
    }
    language_ = language;

    LoadSave(store, raw);
    PushAll();
}

void UserDataManager::PushAll() {
    if (!userData_) return;
    coin_.SetValue(userData_->GetCoin());
    gem_.SetValue(userData_->GetGem());
    ruby_.SetValue(userData_->GetRuby());
    totalLevel_.SetValue(userData_->GetTotalMonsterLevel());
}

UserData& UserDataManager::GetUserData() {
    if (!userData_)
        throw std::logic_error("the player data is not loaded yet (UserDataManager::Init)");
    return *userData_;
}

const UserData& UserDataManager::GetUserData() const {
    if (!userData_)
        throw std::logic_error("the player data is not loaded yet (UserDataManager::Init)");
    return *userData_;
}

void UserDataManager::ReplaceUserData(std::unique_ptr<UserData> data) {
    if (!data) throw std::invalid_argument("no player data to put in place");
    userData_ = std::move(data);
    PushAll();
    Save();
}

void UserDataManager::SetLanguage(GameDefine::Language language) {
    auto& store = Store();
    store.Set(kLanguageKey, GameDefine::EnumName(language));
    language_ = language;
    try {
        store.Save();
    } catch (const std::exception& e) {
        // The language holds for this run; the next successful save stores it.
        Log()->error("cannot store the language: {}", e.what());
    }
    GameContext::LocalizeManager().ClearCache();
}

std::string UserDataManager::GetNick() const {
    return userData_ ? userData_->GetNick() : std::string();
}

bool UserDataManager::Save() {
    if (deferDepth_ > 0) {
        saveDue_ = true;
        return false;
    }
    saveDue_ = false;
    try {
        auto& store = Store();
        store.SetRaw(kPlayerDataKey, UserData::FormToText(GetUserData().GetDto()));
        store.Save();
        return true;
    } catch (const eng::storage::StorageError& e) {
        Log()->error("the player data was not saved: {}", e.what());
    } catch (const eng::codec::JsonError& e) {
        Log()->error("the player data was not saved: {}", e.what());
    }
    return false;
}

UserDataManager::DeferredSave::DeferredSave(UserDataManager& manager) : manager_(manager) {
    ++manager_.deferDepth_;
}

UserDataManager::DeferredSave::~DeferredSave() {
    if (--manager_.deferDepth_ == 0 && manager_.saveDue_) manager_.Save();
}

// --- currencies ------------------------------------------------------------------------

bool UserDataManager::AddCoin(std::int64_t amount) {
    if (!GetUserData().AddCoin(amount)) return false;
    coin_.SetValue(userData_->GetCoin());
    Save();
    return true;
}

bool UserDataManager::AddGem(int amount) {
    if (!GetUserData().AddGem(amount)) return false;
    gem_.SetValue(userData_->GetGem());
    Save();
    return true;
}

bool UserDataManager::CanAfford(GameDefine::ItemKind kind, std::int64_t price) const {
    using GameDefine::ItemKind;
    if (price < 0) return false;
    const auto& u = GetUserData();
    switch (kind) {
        case ItemKind::COIN:
            return u.GetCoin() >= price;
        case ItemKind::GEM:
            return u.GetGem() >= price;
        case ItemKind::RUBY:
            return u.GetRuby() >= price;
        case ItemKind::DIAMOND:
            return u.GetDiamond() >= price;
        case ItemKind::MEDAL:
            return u.GetMedal() >= price;
        case ItemKind::STONE:
            return u.GetStone() >= price;
        case ItemKind::SOUL_TICKET:
            return u.GetSoulTicket() >= price;
        default:
            return false;
    }
}

bool UserDataManager::TrySpend(GameDefine::ItemKind kind, std::int64_t price) {
    using GameDefine::ItemKind;
    if (!CanAfford(kind, price)) return false;
    auto& u = GetUserData();
    // Affordable, so an int balance covers the price and it fits an int.
    const int small = static_cast<int>(std::min<std::int64_t>(price, INT32_MAX));
    switch (kind) {
        case ItemKind::COIN:
            u.SpendCoin(price);
            break;
        case ItemKind::GEM:
            u.SpendGem(small);
            break;
        case ItemKind::RUBY:
            u.SpendRuby(small);
            break;
        case ItemKind::DIAMOND:
            u.SpendDiamond(small);
            break;
        case ItemKind::MEDAL:
            u.SpendMedal(small);
            break;
        case ItemKind::STONE:
            u.SpendStone(small);
            break;
        case ItemKind::SOUL_TICKET:
            u.SpendSoulTicket(small);
            break;
        default:
            return false;
    }
    PushAll();
    Save();
    return true;
}

// --- progress --------------------------------------------------------------------------

bool UserDataManager::AddMonster(const std::string& masterId) {
    auto& u = GetUserData();
    if (u.FindMonster(masterId)) return false;
    if (!GameContext::MasterDatabase().MonstersById.Contains(masterId)) {
        Log()->error("monster {} is not in the master data; not added", masterId);
        return false;
    }
    u.AddMonsterEntry(masterId);
    totalLevel_.SetValue(u.GetTotalMonsterLevel());
    Save();
    return true;
}

bool UserDataManager::UpdateMonster(const MonsterSaveEntry& entry) {
    auto& u = GetUserData();
    if (!u.UpdateMonster(entry)) return false;
    // The total after the change.
    totalLevel_.SetValue(u.GetTotalMonsterLevel());
    Save();
    return true;
}

bool UserDataManager::AddMonsterExtraLevel(int monsterIndex) {
    auto& u = GetUserData();
    for (const auto& m : u.GetMonsterEntries()) {
        if (m->GetMonsterIndex() != monsterIndex || !m->GetOwnedMonster()) continue;
        m->AddExtraLevel();
        totalLevel_.SetValue(u.GetTotalMonsterLevel());
        Save();
        return true;
    }
    return false;
}

void UserDataManager::SetBanState(int state) {
    GetUserData().SetBanState(state);
    Save();
}

bool UserDataManager::UseStamina(int amount) {
    if (!GetUserData().TryUseCharges("PLAYTICKET", amount)) return false;
    Save();
    return true;
}

bool UserDataManager::MarkGiftReceived(int uid) {
    if (!GetUserData().MarkGiftReceived(uid)) return false;
    Save();
    return true;
}

}  // namespace Brevik
