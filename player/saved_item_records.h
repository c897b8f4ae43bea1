#pragma once
// The small records of the save's item lists: InventoryItem (one owned item: a stack, a
// currency entry or one piece of equipment; save list "inven"), ItemAmount (the level of one
// player upgrade; "upgrade") and TicketCounter (the uses left of one boost item;
// "time_item"). Each has a masked runtime form and a plain transfer record.
// A kind name that names no value (a save from a newer build) keeps its text: the record
// matches no kind and is written back unchanged. It is logged when read.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/game_define.h"
#include "platform/codec/fields.h"
#include "platform/protect/masked.h"

namespace Brevik {

class PlayerEquipItem;

// A kind read by its exact value name (no numbers), with the text it was read from.
template <class E>
class SavedKind {
  public:
    SavedKind() = default;
    explicit SavedKind(E kind);
    // Logs a text that names no value.
    static SavedKind FromName(const std::string& name, const char* record);

    // Nullopt for a name that names no value.
    const std::optional<E>& Get() const { return kind_; }
    bool Is(E kind) const { return kind_ && *kind_ == kind; }
    const std::string& GetName() const { return name_; }

  private:
    std::optional<E> kind_;
    std::string name_;
};

class InventoryItem {
  public:
    struct DTO {
        std::string type;
        int count = 0;
        int id = 0;
        bool isDis = false;
        // Members of a newer build's record (an object, or null for none), written back.
        nlohmann::json unknown;
        bool operator==(const DTO&) const = default;
    };

    InventoryItem(GameDefine::ItemKind kind, int id, int count);
    explicit InventoryItem(const DTO& dto);

    int GetId() const { return id_.Get(); }
    int GetCount() const { return count_.Get(); }
    // NONE for a kind name that names no value (see IsKnownKind).
    GameDefine::ItemKind GetKind() const {
        return kind_.Get().value_or(GameDefine::ItemKind::NONE);
    }
    bool IsKind(GameDefine::ItemKind kind) const { return kind_.Is(kind); }
    bool IsKnownKind() const { return kind_.Get().has_value(); }
    bool IsDisabled() const { return disabled_; }

    void SetCount(int count) { count_.Set(count); }
    void Add(int amount) { count_ += amount; }
    // count - amount; a negative amount is refused and leaves 0.
    void Remove(int amount);
    // For PLAYER_EQUIP: the equipment of this id at level = count; else nullopt.
    std::optional<PlayerEquipItem> ToPlayerEquipItem() const;
    DTO ToDto() const;

  private:
    eng::Masked<int> id_;
    eng::Masked<int> count_;
    SavedKind<GameDefine::ItemKind> kind_;
    bool disabled_ = false;
    nlohmann::json unknown_;
};

class ItemAmount {
  public:
    struct DTO {
        int lv = 0;
        std::string type;
        bool operator==(const DTO&) const = default;
    };

    ItemAmount(GameDefine::PlayerUpgradeKind kind, int level);
    explicit ItemAmount(const DTO& dto);

    int GetLevel() const { return level_.Get(); }
    // Nullopt for a kind name that names no value: such a record matches no kind.
    const std::optional<GameDefine::PlayerUpgradeKind>& GetKind() const { return kind_.Get(); }
    bool IsKind(GameDefine::PlayerUpgradeKind kind) const { return kind_.Is(kind); }
    void LevelUp() { level_ += 1; }
    DTO ToDto() const { return DTO{level_.Get(), kind_.GetName()}; }

  private:
    eng::Masked<int> level_;
    SavedKind<GameDefine::PlayerUpgradeKind> kind_;
};

class TicketCounter {
  public:
    struct DTO {
        std::string key;
        int cur = 0;
        bool operator==(const DTO&) const = default;
    };

    TicketCounter(GameDefine::TimeItemKind kind, int count);
    explicit TicketCounter(const DTO& dto);

    // Nullopt for a kind name that names no value: such a record matches no kind.
    const std::optional<GameDefine::TimeItemKind>& GetKind() const { return kind_.Get(); }
    bool IsKind(GameDefine::TimeItemKind kind) const { return kind_.Is(kind); }
    int GetCount() const { return count_.Get(); }
    void Add(int amount) { count_ += amount; }
    // One use: false when none was left; true while uses remain after it (the last use
    // answers false and leaves 0, so the caller removes the counter).
    bool Tick();
    DTO ToDto() const { return DTO{kind_.GetName(), count_.Get()}; }

  private:
    SavedKind<GameDefine::TimeItemKind> kind_;
    eng::Masked<int> count_;
};

ENG_FIELDS(InventoryItem::DTO, type, count, id, isDis);
ENG_FIELDS(ItemAmount::DTO, lv, type);
ENG_FIELDS(TicketCounter::DTO, key, cur);

}  // namespace Brevik
