#pragma once
// One player's score in the weekly dungeon ranking, as read from the backend (the uid is
// the key the entry was stored under, not part of its transfer object).
#include <cstdint>
#include <string>

#include "platform/codec/fields.h"

namespace Brevik {

class RankingEntry {
  public:
    struct DTO {
        std::int32_t score = 0;
        std::string name;
        std::int64_t ts = 0;
        bool operator==(const DTO&) const = default;
    };

    RankingEntry() = default;
    RankingEntry(std::string uid, const DTO& dto)
        : score_(dto.score), name_(dto.name), uid_(std::move(uid)), time_(dto.ts) {}

    int GetScore() const { return score_; }
    void SetScore(int score) { score_ = score; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetUid() const { return uid_; }
    // Ticks of the upload time.
    std::int64_t GetTime() const { return time_; }
    void SetTime(std::int64_t ticks) { time_ = ticks; }

    DTO ToDto() const { return DTO{score_, name_, time_}; }

  private:
    std::int32_t score_ = 0;
    std::string name_;
    std::string uid_;
    std::int64_t time_ = 0;
};

constexpr auto EngFields(eng::codec::Tag<RankingEntry::DTO>) {
    using D = RankingEntry::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(Member("score", &D::score), Member("name", &D::name),
                              Member("ts", &D::ts));
}

}  // namespace Brevik
