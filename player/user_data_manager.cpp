#include "player/user_data_manager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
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

void UserDataManager::Init() {
    storeLoaded_ = false;
    auto& store = Store();
    const bool stored = store.Exists();

    std::unique_ptr<UserData> data;
    nlohmann::json form;
    if (stored && store.TryGet<nlohmann::json>(kPlayerDataKey, form)) {
        // Older saves hold the save form as JSON text.
        if (form.is_string()) form = nlohmann::json::parse(form.get<std::string>());
        data = std::make_unique<UserData>(std::move(form));
    } else {
        data = std::make_unique<UserData>();
    }

    GameDefine::Language language = GameDefine::Language::Eng;
    std::string name;
    if (stored && store.TryGet<std::string>(kLanguageKey, name)) {
        auto parsed = GameDefine::TryParseEnum<GameDefine::Language>(name);
        if (!parsed) Log()->error("stored language '{}' is not a language; using Eng", name);
        language = parsed.value_or(GameDefine::Language::Eng);
    } else {
        language = FromDeviceLanguage();
    }

    userData_ = std::move(data);
    language_ = language;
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

void UserDataManager::Save() {
    auto& store = Store();
    store.Set(kPlayerDataKey, GetUserData().GetDto());
    store.Save();
}

}  // namespace Brevik
