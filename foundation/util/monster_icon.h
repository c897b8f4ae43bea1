#pragma once
// MonsterIcon: a monster's icon with its frame (mask), level and evolution labels, bound by
// name on each SetData. A monster index or item without its monster row leaves the icon
// as it is (logged).
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {

class MonsterSaveEntry;

class MonsterIcon : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<MonsterIcon>& t);
    static void RegisterType();

    // Icon and frame colour only: the labels are hidden.
    void SetData(int monsterIndex);
    void SetData(const MonsterSaveEntry& monster);
    // The monster of a soul item.
    void SetDataByItemId(int itemId);

    eng::ui::Image* icon_() const { return icon.get(); }
    eng::ui::Image* mask_() const { return mask.get(); }
    eng::ui::Text* level_() const { return level.get(); }
    eng::ui::Text* evolution_() const { return evolution.get(); }

  private:
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> mask;
    eng::Ref<eng::ui::Text> level;
    eng::Ref<eng::ui::Text> evolution;
};

}  // namespace Brevik
