#include "player/user_data.h"

#include <utility>

#include "platform/codec/json_record.h"

namespace Brevik {

namespace {

template <class T>
void Read(const nlohmann::json& form, const char* key, T& out) {
    auto it = form.find(key);
    if (it == form.end() || it->is_null()) return;
    try {
        out = eng::codec::FromJson<T>(*it);
    } catch (const eng::codec::JsonError& e) {
        throw eng::codec::JsonError(key, e.reason());
    }
}

}  // namespace

UserData::UserData() = default;

UserData::UserData(nlohmann::json saveForm) {
    if (!saveForm.is_object())
        throw eng::codec::JsonError({}, "the player data is not a JSON object");
    Read(saveForm, "nick", nick_);
    Read(saveForm, "cur_map", curMap_);
    Read(saveForm, "last_map", lastMap_);
    Read(saveForm, "last_stage", lastStage_);
    Read(saveForm, "last_boss", lastBoss_);
    Read(saveForm, "last_def", lastDefense_);
    Read(saveForm, "pvp_ts", pvpTime_);
    LoginBonusState::DTO loginBonus;
    Read(saveForm, LoginBonusState::kSaveKey, loginBonus);
    loginBonus_ = LoginBonusState(loginBonus);
    saveForm_ = std::move(saveForm);
}

nlohmann::json UserData::GetDto() const {
    nlohmann::json form = saveForm_;
    if (nick_.empty())
        form.erase("nick");
    else
        form["nick"] = nick_;
    form["cur_map"] = curMap_;
    form["last_map"] = lastMap_;
    form["last_stage"] = lastStage_;
    form["last_boss"] = lastBoss_;
    form["last_def"] = lastDefense_;
    form["pvp_ts"] = pvpTime_;
    form[LoginBonusState::kSaveKey] = eng::codec::ToJson(loginBonus_.ToDto());
    return form;
}

}  // namespace Brevik
