#pragma once
// ColorText: the colours of master-data colour texts (hexadecimal "RRGGBB", "RRGGBBAA",
// "RGB" or "RGBA", without '#'; alpha 1 when not given). Anything else gives white.
#include <string_view>

#include "platform/core/math.h"

namespace Brevik {

struct MasterTables;

class ColorText {
  public:
    ColorText() = delete;

    // The Color text of the monster row with that MonsterIndex; without one, the row at
    // that position of the positive-index list, or its last row. White when the text is
    // empty or unreadable, and when no monster has a positive index.
    static eng::Color GetMonsterColor(int monsterIndex);
    static eng::Color GetMonsterColor(const MasterTables& tables, int monsterIndex);
    // As GetMonsterColor, by cost rank (1 is the cheapest monster).
    static eng::Color GetMonsterColorByKey(int costRank);
    static eng::Color GetMonsterColorByKey(const MasterTables& tables, int costRank);
    // Difficulty levels 0..6 (EASY .. MAX); any other level white.
    static eng::Color GetGradeColor(int level);
    static eng::Color ParseHtmlColor(std::string_view text);
};

}  // namespace Brevik
