/*
 * Converts the save's inventory, upgrade and boost records between their plain transfer form and
 * the masked runtime form. Each constructor from a DTO sends the stored kind text through
 * SavedKind::FromName, and ToDto writes the kept text back, so a record whose kind has no value
 * here still round-trips. The runtime constructors take a real kind and derive the text from it.
 */
#include "player/saved_item_records.h"

#include "data/game_define_enums.h"
#include "platform/log/log.h"
#include "player/player_equip_item.h"

namespace Brevik {

template <class E>
SavedKind<E>::SavedKind(E kind) : kind_(kind), name_(GameDefine::EnumName(kind)) {}

template <class E>
SavedKind<E> SavedKind<E>::FromName(const std::string& name, const char* record) {
    SavedKind saved;
    saved.name_ = name;
    // Only the exact value name: a number text would come back as a name on the next save.
    auto value = GameDefine::TryParseEnum<E>(name);
    if (value && GameDefine::IsNamedValue(*value) && GameDefine::EnumName(*value) == name) {
        saved.kind_ = *value;
    } else {
        eng::log::Get("Records")->error(
            "{} record: '{}' is no {}; kept as it is and matched by no kind", record, name,
            GameDefine::EnumNames<E>::kTypeName);
    }
    return saved;
}

// The template's member definitions sit in this source file, so a kind without an instantiation
// here compiles elsewhere but fails to link.
template class SavedKind<GameDefine::ItemKind>;
template class SavedKind<GameDefine::PlayerUpgradeKind>;
template class SavedKind<GameDefine::TimeItemKind>;

InventoryItem::InventoryItem(GameDefine::ItemKind kind, int id, int count)
    : id_(id), count_(count), kind_(kind) {}

InventoryItem::InventoryItem(const DTO& dto)
    : id_(dto.id),
      count_(dto.count),
      kind_(SavedKind<GameDefine::ItemKind>::FromName(dto.type, "inventory")),
      disabled_(dto.isDis),
      unknown_(dto.unknown) {}

void InventoryItem::Remove(int amount) {
    count_ -= amount;
    if (amount < 0) count_.Set(0);
}

std::optional<PlayerEquipItem> InventoryItem::ToPlayerEquipItem() const {
    if (!IsKind(GameDefine::ItemKind::PLAYER_EQUIP)) return std::nullopt;
    return PlayerEquipItem(id_.Get(), count_.Get());
}

InventoryItem::DTO InventoryItem::ToDto() const {
    return DTO{kind_.GetName(), count_.Get(), id_.Get(), disabled_, unknown_};
}

ItemAmount::ItemAmount(GameDefine::PlayerUpgradeKind kind, int level)
    : level_(level), kind_(kind) {}

ItemAmount::ItemAmount(const DTO& dto)
    : level_(dto.lv),
      kind_(SavedKind<GameDefine::PlayerUpgradeKind>::FromName(dto.type, "upgrade")) {}

TicketCounter::TicketCounter(GameDefine::TimeItemKind kind, int count)
    : kind_(kind), count_(count) {}

TicketCounter::TicketCounter(const DTO& dto)
    : kind_(SavedKind<GameDefine::TimeItemKind>::FromName(dto.key, "time item")), count_(dto.cur) {}

// From 2 the call leaves 1 and answers true; from 1 it leaves 0 and answers false, the same answer
// as for an empty counter. A caller that must tell those two apart reads the count first, as
// UserData::TickFamily does.
bool TicketCounter::Tick() {
    if (count_.Get() <= 0) return false;
    count_ -= 1;
    if (count_.Get() > 0) return true;
    count_.Set(0);
    return false;
}

}  // namespace Brevik
