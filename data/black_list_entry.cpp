/*
 * Turns a barred player's transfer object into an entry and back, and picks the reason text by
 * language.
 */
#include "data/black_list_entry.h"

#include "data/localize_manager.h"
#include "foundation/util/game_util.h"

namespace Brevik {

BlackListEntry::BlackListEntry(const DTO& dto)
    : uid_(dto.uid), kr_(dto.kr), eng_(dto.eng), jp_(dto.jp) {
    // Text that does not parse is treated like empty text: no end time is set, and ToDto writes it
    // back empty.
    if (!dto.endTime.empty()) {
        if (auto parsed = Util::TryParseDateTime(dto.endTime)) {
            endTime_ = *parsed;
            hasEndTime_ = true;
        }
    }
}

std::string BlackListEntry::GetReason(GameDefine::Language language) const {
    switch (language) {
        case GameDefine::Language::Jpn:
            return GameUtil::FixText(jp_);
        case GameDefine::Language::Kor:
            return GameUtil::FixText(kr_);
        default:
            return GameUtil::FixText(eng_);
    }
}

std::string BlackListEntry::GetReason() const {
    return GetReason(LocalizeManager::PlayerLanguage());
}

BlackListEntry::DTO BlackListEntry::ToDto() const {
    // Values follow the DTO's order, jp before eng, unlike the private members; all are strings,
    // so a swap would still compile.
    return DTO{uid_, kr_, jp_, eng_, hasEndTime_ ? Util::FormatDateTime(endTime_) : std::string()};
}

}  // namespace Brevik
