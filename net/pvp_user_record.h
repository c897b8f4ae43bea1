#pragma once
// PvpUserRecord: one player's weekly PVP score record ("pvp_score/year_Y/week_WWW/<uid>"),
// the uid being the key it was read from. ToDto copies every field but the representative
// monster (tid) back.
#include <cstdint>
#include <string>

#include "platform/codec/fields.h"

namespace Brevik {

class PvpUserRecord {
  public:
    struct DTO {
        std::int32_t score = 0;
        std::string name;
        std::int32_t count = 0;
        std::int32_t win = 0;
        std::int32_t lose = 0;
        std::int32_t rwd = 0;
        std::int64_t ts = 0;
        std::int32_t tid = 0;
        bool operator==(const DTO&) const = default;

        // name = the player's nickname, tid = the player's representative monster.
        void FillOwnIdentity();
    };

    PvpUserRecord(std::string uid, const DTO& dto);

    DTO ToDto() const;
    void SetName(std::string name) { name_ = std::move(name); }

    const std::string& GetUid() const { return uid_; }
    int GetScore() const { return score_; }
    const std::string& GetName() const { return name_; }
    int GetCount() const { return count_; }
    int GetWin() const { return win_; }
    int GetLose() const { return lose_; }
    int GetRwd() const { return rwd_; }
    std::int64_t GetTs() const { return ts_; }
    int GetTid() const { return tid_; }

  private:
    std::string uid_;
    std::int32_t score_ = 0;
    std::string name_;
    std::int32_t count_ = 0, win_ = 0, lose_ = 0, rwd_ = 0;
    std::int64_t ts_ = 0;
    std::int32_t tid_ = 0;
};

constexpr auto EngFields(eng::codec::Tag<PvpUserRecord::DTO>) {
    using D = PvpUserRecord::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("score", &D::score), Member("name", &D::name),
                              Member("count", &D::count), Member("win", &D::win),
                              Member("lose", &D::lose), Member("rwd", &D::rwd),
                              Member("ts", &D::ts), Member("tid", &D::tid));
}

}  // namespace Brevik
