#pragma once
// The records PvpRankingManager keeps in the key store "pp": a week's ranking rows, the
// player's own weekly scores with their estimated rank, and the rank estimate itself.
// Their stored forms read back lossless; a stored form that does not read is taken as
// absent (logged by the manager).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "net/pvp_user_record.h"

namespace Brevik {

// What a backend read found: a record, none, or no answer (an error, past the time limit,
// not signed in). Only Record and None are answers about the backend's contents.
enum class PvpReadOutcome { Record, None, Failed };

// A rank estimate: a position (kind 0, counted from 1) or a top fraction (kind 1, 0..1).
struct RankInfo {
    enum Kind : int { Position = 0, Fraction = 1 };
    int kind = Position;
    float value = 0;
    bool valid = false;

    static RankInfo AtPosition(int position) { return {Position, static_cast<float>(position), true}; }
    static RankInfo AtFraction(float fraction) { return {Fraction, fraction, true}; }
    // "-" when not valid; PVP_RATE with max(value x 100, 1) for a fraction; PVP_RANK with
    // the position.
    std::string ToText() const;
    bool operator==(const RankInfo&) const = default;
};

struct PvpRankScore {
    std::string uid;
    PvpUserRecord::DTO dto;
    bool operator==(const PvpRankScore&) const = default;
};

struct PvpRankScoreList {
    int week = 0;
    int year = 0;
    // Highest score first when stored; equal scores in stable order, then by uid.
    std::vector<PvpRankScore> list;
    bool operator==(const PvpRankScoreList&) const = default;
};

struct MyScore {
    int year = 0;
    int week = 0;
    RankInfo ranking;
    // The own record of that week; none when nothing was read or posted.
    std::optional<PvpUserRecord::DTO> dto;

    // Copies every field of the record but tid into the held one (the record itself when
    // none is held).
    void SetRecord(const PvpUserRecord::DTO& record);
    // BATTLE_RESULT_FORMAT with win and lose (0 and 0 without a record).
    std::string GetWinLoseText() const;
    bool operator==(const MyScore&) const = default;
};

struct MyScoreList {
    std::vector<MyScore> myScores;
    bool operator==(const MyScoreList&) const = default;
};

// The stored forms. The readers throw std::exception for a form that does not read.
nlohmann::json ToJson(const RankInfo& rank);
RankInfo RankInfoFromJson(const nlohmann::json& value);
nlohmann::json ToJson(const PvpRankScoreList& list);
PvpRankScoreList RankScoreListFromJson(const nlohmann::json& value);
nlohmann::json ToJson(const MyScoreList& list);
MyScoreList MyScoreListFromJson(const nlohmann::json& value);

}  // namespace Brevik
