#pragma once
// The game constants' defaults: for every CommonValueKey the game reads, the kind of
// lookup and the default(s) its call sites pass. A key read with two defaults answers,
// for the whole run, the default of whichever call came first when the master data has no
// row for it; both are listed, the usual one first. The GetInt/GetFloat/GetText helpers
// read a key through the master database with its usual default.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/game_define.h"

namespace Brevik {

class MasterDatabase;

enum class CommonValueKind { Int, Float, Text };

struct CommonValueDefault {
    GameDefine::CommonValueKey key;
    CommonValueKind kind;
    std::array<double, 2> numbers;  // Int and Float: the defaults, `count` of them
    int count;
    std::string_view text;  // Text: the default
};

class GameConstants {
  public:
    // The keys the game reads, by number.
    static std::span<const CommonValueDefault> Table();
    // Null for a key no lookup reads.
    static const CommonValueDefault* Find(GameDefine::CommonValueKey key);

    // The usual default; std::invalid_argument when the key is not read as that kind.
    static int DefaultInt(GameDefine::CommonValueKey key);
    static float DefaultFloat(GameDefine::CommonValueKey key);
    static std::string_view DefaultText(GameDefine::CommonValueKey key);

    static int GetInt(const MasterDatabase& database, GameDefine::CommonValueKey key);
    static float GetFloat(const MasterDatabase& database, GameDefine::CommonValueKey key);
    static std::string GetText(const MasterDatabase& database, GameDefine::CommonValueKey key);
};

}  // namespace Brevik
