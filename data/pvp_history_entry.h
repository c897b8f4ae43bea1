#pragma once
// One opponent offered in PVP or in a dungeon and the outcome of the match against it:
// the opponent's snapshot, result (0 not fought, 1 won, any other positive value lost),
// score, match time (ticks) and difficulty. Uid, nick and pt always come from the snapshot.
#include <cstdint>
#include <string>

#include "data/game_define.h"
#include "foundation/util/date_time.h"
#include "platform/codec/fields.h"
#include "pvp/pvp_profile.h"

namespace Brevik {

class PvpHistoryEntry {
  public:
    struct DTO {
        PvpProfile::DTO data;
        std::string uid;
        std::int32_t result = 0;
        std::int64_t ts = 0;
        std::int32_t score = 0;
        std::int32_t diff = 0;
        std::int64_t pt = 0;
        bool operator==(const DTO&) const = default;
    };

    // The first argument is not used: the uid is the profile's.
    PvpHistoryEntry(const std::string& unusedUid, PvpProfile profile, int result, int score,
                    std::int64_t ticks);
    // A `diff` that names no difficulty is logged and reads as EASY.
    explicit PvpHistoryEntry(const DTO& dto);

    DTO ToDto() const;

    void SetResult(int score, int result, GameDefine::PvpDifficulty difficulty) {
        score_ = score;
        result_ = result;
        difficulty_ = difficulty;
    }
    void SetDiff(GameDefine::PvpDifficulty difficulty) { difficulty_ = difficulty; }
    void SetTime(Util::DateTime time) { ticks_ = Util::ToTicks(time); }
    // The match time (UTC); the zero date-time for ticks that are no date-time.
    Util::DateTime GetTime() const;
    std::int64_t GetTicks() const { return ticks_; }

    const PvpProfile& GetProfile() const { return profile_; }
    const std::string& GetUid() const { return uid_; }
    const std::string& GetNick() const { return nick_; }
    int GetResult() const { return result_; }
    int GetScore() const { return score_; }
    GameDefine::PvpDifficulty GetDiff() const { return difficulty_; }
    std::int64_t GetPt() const { return pt_; }

  private:
    PvpProfile profile_;
    std::string uid_;
    std::string nick_;
    std::int32_t result_ = 0;
    std::int32_t score_ = 0;
    std::int64_t ticks_ = 0;
    GameDefine::PvpDifficulty difficulty_ = GameDefine::PvpDifficulty::EASY;
    std::int64_t pt_ = 0;
};

constexpr auto EngFields(eng::codec::Tag<PvpHistoryEntry::DTO>) {
    using D = PvpHistoryEntry::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("data", &D::data), Member("uid", &D::uid),
                              Member("result", &D::result), Member("ts", &D::ts),
                              Member("score", &D::score), Member("diff", &D::diff),
                              Member("pt", &D::pt));
}

}  // namespace Brevik
