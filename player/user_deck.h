#pragma once
// UserDeck: one hero record: a monster kind (master id) of the collection marked as a hero,
// found again in the save model's monster list, which it shares (the list outlives a
// replaced save model while a deck holds it). With two monsters of the id the first is
// the hero. Transfer record: {"uid": 64-bit, "id": text, "isDis": bool}.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/codec/fields.h"
#include "platform/protect/masked.h"
#include "player/monster_save_entry.h"

namespace Brevik {

class UserDeck {
  public:
    struct DTO {
        std::int64_t uid = 0;
        std::string id;
        bool isDis = false;
        bool operator==(const DTO&) const = default;
    };

    UserDeck(std::int64_t uid, std::string id, std::shared_ptr<const MonsterEntryList> monsters,
             bool isDis);
    UserDeck(const DTO& dto, std::shared_ptr<const MonsterEntryList> monsters);

    void ApplyDto(const DTO& dto);
    DTO ToDto() const { return DTO{uid_, id_.Get(), isDis_}; }

    // The first entry of the shared list with the record's id, or null.
    std::shared_ptr<MonsterSaveEntry> GetMonsterEntry() const;
    bool IsOwnMonster(const MonsterSaveEntry& entry) const { return id_ == entry.GetId(); }

    std::int64_t GetUid() const { return uid_; }
    void SetUid(std::int64_t uid) { uid_ = uid; }
    std::string GetId() const { return id_.Get(); }
    void SetId(std::string_view id) { id_.Set(id); }
    bool GetIsDis() const { return isDis_; }
    void SetIsDis(bool isDis) { isDis_ = isDis; }

  private:
    std::int64_t uid_ = 0;
    eng::Masked<std::string> id_;
    std::shared_ptr<const MonsterEntryList> monsters_;
    bool isDis_ = false;
};

ENG_FIELDS(UserDeck::DTO, uid, id, isDis);

}  // namespace Brevik
