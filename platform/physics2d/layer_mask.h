#pragma once
// Layers: 32 object layers (GameObject::layer) and their names. Layers 0, 1, 2, 4 and 5
// are built in ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); a run names
// the others at boot through LayerNames (a Runtime service). Masks are bit sets of
// layers, as physics queries, collision matrices and camera culling take them.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

inline constexpr int kLayerCount = 32;

class LayerNames {
  public:
    LayerNames();

    // The layer's name, empty when unnamed or out of range.
    const std::string& Name(int layer) const;
    // Names a user layer. Throws std::invalid_argument for a layer outside 0..31, a
    // built-in layer, an empty name or a name another layer has.
    void SetName(int layer, std::string name);
    // The layer with this name, or -1.
    int Find(std::string_view name) const;

  private:
    std::array<std::string, kLayerCount> names_;
};

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}          // NOLINT: a mask is an int, as in the engine
    constexpr operator int() const { return value; }  // NOLINT

    // Through the current Runtime's LayerNames (built-in names only without one).
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? (1 << layer) : 0;
    }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace eng
