#pragma once
// SceneKind: the game's scenes by name; a value's name is compared with loaded scene names.
#include "platform/reflect/enum_names.h"

namespace Brevik::Common {

enum class SceneKind {
    Entry = 0,
    Title = 1,
    DataLoading = 2,
    Home = 3,
    Battle = 4,
    BattleLoading = 5,
    BattleResult = 6,
    Shop = 7,
    Z_SampleScene = 8,
};
ENG_REFLECT_ENUM(SceneKind, Entry, Title, DataLoading, Home, Battle, BattleLoading, BattleResult,
                 Shop, Z_SampleScene)

}  // namespace Brevik::Common
