#pragma once
// Small scene-object helpers: active flags, cloning, starting and stopping a clip player,
// the canvas above a rect, a playable's time, and mapping one rect's pivot onto another's
// anchored position. A missing object is nothing to do (or nullptr / false). Frame-loop
// only.
#include "platform/anim/playable.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"

namespace eng::ui {
class Canvas;
}

namespace Brevik::Util {

class ActiveStateUtil {
  public:
    static void SetActive(eng::GameObject* go, bool active);
    // Active in the hierarchy: itself and every parent active.
    static bool IsActive(const eng::GameObject* go);
};

class InstantiateUtil {
  public:
    // An engine copy of the object and its children (nullptr for nullptr).
    static eng::GameObject* Clone(const eng::GameObject* go);
};

class ClipPlayerUtil {
  public:
    // Play when asked and not playing, Stop when not asked and playing, otherwise leave
    // the player alone (a playing player is not restarted). Any clip player with
    // Play(), Stop() and IsPlaying().
    template <class Player>
    static void SetPlaying(Player* player, bool play) {
        if (player == nullptr) return;
        const bool playing = player->IsPlaying();
        if (play && !playing) {
            player->Play();
        } else if (!play && playing) {
            player->Stop();
        }
    }
};

class CanvasFinder {
  public:
    // The canvas on the rect's own object, else the nearest one on an ancestor, else
    // nullptr.
    static eng::ui::Canvas* FindCanvas(const eng::RectTransform* rect);
};

class PlayableTimeUtil {
  public:
    // Sets the time twice in a row, as the engine needs for a clean jump.
    static void SetTime(eng::anim::Playable& playable, double time);
};

class RectPositionMapper {
  public:
    // For rects on overlay canvases: the anchored position that puts the target's pivot
    // over the source's pivot.
    static eng::Vector2 Map(const eng::RectTransform& source, const eng::RectTransform& target);
};

}  // namespace Brevik::Util
