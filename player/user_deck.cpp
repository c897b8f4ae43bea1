/*
 * Builds and updates a hero record, and finds its monster by searching the shared list on each
 * call, so no pointer to a monster is kept between calls.
 */
#include "player/user_deck.h"

#include <utility>

namespace Brevik {

UserDeck::UserDeck(std::int64_t uid, std::string id,
                   std::shared_ptr<const MonsterEntryList> monsters, bool isDis)
    : uid_(uid), id_(id), monsters_(std::move(monsters)), isDis_(isDis) {}

UserDeck::UserDeck(const DTO& dto, std::shared_ptr<const MonsterEntryList> monsters)
    : UserDeck(dto.uid, dto.id, std::move(monsters), dto.isDis) {}

// Leaves the monster list alone; the next GetMonsterEntry searches the same list with the new id.
void UserDeck::ApplyDto(const DTO& dto) {
    uid_ = dto.uid;
    id_.Set(dto.id);
    isDis_ = dto.isDis;
}

std::shared_ptr<MonsterSaveEntry> UserDeck::GetMonsterEntry() const {
    if (!monsters_) return nullptr;
    for (const auto& entry : *monsters_)
        if (entry && IsOwnMonster(*entry)) return entry;
    return nullptr;
}

}  // namespace Brevik
