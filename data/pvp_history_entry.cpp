/*
 * Builds a match record from an opponent's profile or from its saved form, and turns it back into
 * that form; either way the uid is read out of the profile.
 */
#include "data/pvp_history_entry.h"

#include <utility>

#include "data/game_define_enums.h"
#include "platform/log/log.h"

namespace Brevik {

// profile_ is declared first, so it is filled before the members that read it; the moved-from
// parameter is not read again.
PvpHistoryEntry::PvpHistoryEntry(const std::string& /*unusedUid*/, PvpProfile profile, int result,
                                 int score, std::int64_t ticks)
    : profile_(std::move(profile)),
      uid_(profile_.GetUid()),
      nick_(profile_.GetNick()),
      result_(result),
      score_(score),
      ticks_(ticks),
      pt_(profile_.GetPvpPoint()) {}

PvpHistoryEntry::PvpHistoryEntry(const DTO& dto)
    : profile_(dto.data),
      uid_(profile_.GetUid()),
      nick_(dto.data.nick),
      result_(dto.result),
      score_(dto.score),
      ticks_(dto.ts),
      pt_(dto.pt) {
    const auto difficulty = static_cast<GameDefine::PvpDifficulty>(dto.diff);
    if (GameDefine::IsNamedValue(difficulty)) {
        difficulty_ = difficulty;
    } else {
        // Difficulty names and colours are looked up by it: keep it inside the table.
        eng::log::Get("Records")->warn("opponent '{}': difficulty {} is unknown; read as EASY",
                                       uid_, dto.diff);
    }
}

PvpHistoryEntry::DTO PvpHistoryEntry::ToDto() const {
    // Positional: the values must follow the field order of DTO, where ts comes before score.
    return DTO{profile_.ToDto(), uid_, result_, ticks_, score_, static_cast<int>(difficulty_), pt_};
}

Util::DateTime PvpHistoryEntry::GetTime() const {
    return Util::IsValidTicks(ticks_) ? Util::FromTicks(ticks_) : Util::MinDateTime();
}

}  // namespace Brevik
