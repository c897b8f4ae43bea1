/*
 * Holds path prefixes that each end in a slash, so a resource name is appended directly: Sound/Se/
 * and click give Sound/Se/click. A prefix changed to lack the slash would run into the name.
 */
#pragma once
// Folder prefixes of the packed resources and asset bundles.
#include <string_view>

namespace Brevik {

struct ResourcePaths {
    // Starts at the project's Assets folder, as EditorBundles does; the other prefixes are
    // relative to a resource root.
    static constexpr std::string_view EditorStreamingBundles = "Assets/StreamingAssets/AB/";
    static constexpr std::string_view Texture = "Texture/";
    static constexpr std::string_view StageSprites = "Sprites/Stage/";
    static constexpr std::string_view MapSprites = "Sprites/Map/";
    // Lies inside MapSprites, so a path with this prefix also matches that one; code telling them
    // apart has to test this one first.
    static constexpr std::string_view MapNumberSprites = "Sprites/Map/numbers/";
    static constexpr std::string_view Setting = "Setting/";
    static constexpr std::string_view EditorBundles = "Assets/assetbundle/";
    // Lower case, and a different folder from SpriteAtlas/; case counts wherever paths are
    // compared exactly.
    static constexpr std::string_view Atlas = "atlas/";
    static constexpr std::string_view AnimationPanelTemplates = "AnimationPanel/Prefab/";
    static constexpr std::string_view AnimationPanelAnimators = "AnimationPanel/DefaultAnimator/";
    static constexpr std::string_view OldKitDialogs = "Dialog/NGUI/";
    static constexpr std::string_view Dialogs = "Dialog/UGUI/";
    static constexpr std::string_view Panels = "Panel/";
    static constexpr std::string_view SceneMove = "SceneMove/";
    static constexpr std::string_view Bgm = "Sound/Bgm/";
    static constexpr std::string_view Se = "Sound/Se/";
    static constexpr std::string_view UI = "UI/";
    static constexpr std::string_view Skeletons = "Spine/";
    static constexpr std::string_view Battle = "Battle/";
    static constexpr std::string_view Missile = "Missile/";
    static constexpr std::string_view Effect = "Effect/";
    static constexpr std::string_view IngameBackground = "IngameBackground/";
    static constexpr std::string_view MonsterIcon = "MonsterIcon/";
    static constexpr std::string_view SpriteAtlas = "SpriteAtlas/";
    static constexpr std::string_view Tutorial = "Tutorial/";
};

}  // namespace Brevik
