#pragma once
// Which clip loader supplies a sound: the game's own (packed resources) or the external
// one (downloaded bundles).
namespace Brevik {

enum class SoundSourceKind : int { builtin = 0, external = 1 };

}  // namespace Brevik
