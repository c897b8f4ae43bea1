#include "net/api_enum_maps.h"

#include <array>
#include <utility>

namespace Brevik {

namespace {

constexpr int H(int hours, int minutes = 0) {
    return hours * 3600 + (hours < 0 ? -minutes : minutes) * 60;
}

// Indexed by the code's value (GMT = 0 ... CAT = 31).
constexpr std::array<int, 32> kZoneOffsets = {
    H(0),       // GMT
    H(0),       // UTC
    H(1),       // CET
    H(2),       // EET
    H(2),       // ART
    H(3),       // EAT
    H(3, 30),   // MET
    H(4),       // NET
    H(5),       // PLT
    H(5, 30),   // IST
    H(6),       // BST
    H(7),       // VST
    H(8),       // CTT
    H(9),       // JST
    H(9, 30),   // ACT
    H(10),      // AET
    H(11),      // SST
    H(12),      // NST
    H(-11),     // MIT
    H(-10),     // HST
    H(-9),      // AST
    H(-8),      // PST
    H(-7),      // PNT
    H(-7),      // MST
    H(-6),      // CST
    H(-5),      // EST
    H(-5),      // IET
    H(-4),      // PRT
    H(-3, 30),  // CNT
    H(-3),      // AGT
    H(-3),      // BET
    H(-1),      // CAT
};

}  // namespace

std::optional<int> ApiEnumMaps::FindZoneOffsetSeconds(TimeZoneCode code) {
    const int index = static_cast<int>(code);
    if (index < 0 || index >= static_cast<int>(kZoneOffsets.size())) return std::nullopt;
    return kZoneOffsets[static_cast<std::size_t>(index)];
}

}  // namespace Brevik
