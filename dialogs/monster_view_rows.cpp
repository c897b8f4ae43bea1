/*
 * Fills two row lists for one monster: the equipment that applies to it, and its skills followed
 * by its passives. Building and clearing both start by removing the old rows, so either can be
 * called again at any time. The scroll height follows the rows of the second list only; equipment
 * rows are not counted in it or in the returned number.
 */
#include "dialogs/monster_view_rows.h"

#include <memory>
#include <string>

#include "battle/monster_passive_skill.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/dlg_monster_skill_info.h"
#include "foundation/util/game_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/resources/game_object_template.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"

namespace Brevik::Dialogs {

namespace {

constexpr const char* kEquipRowPath = "Dialog/UGUI/dlg_monster_apply_equip_item";
constexpr const char* kSkillRowPath = "Dialog/UGUI/dlg_monster_skill_info_item";
constexpr const char* kPassiveRowPath = "Dialog/UGUI/dlg_monster_passive_info_item";
constexpr float kScrollBaseHeight = 273.0f;
constexpr float kSkillRowHeight = 70.0f;

// Changes the height and keeps the width: 3 rows give 273 + 3 * 70 = 483, and 0 rows give the base
// height of 273.
void SetScrollHeight(eng::RectTransform* scroll, int rows) {
    if (!scroll) return;
    auto size = scroll->sizeDelta();
    size.y = kScrollBaseHeight + kSkillRowHeight * static_cast<float>(rows);
    scroll->SetSizeDelta(size);
}

}  // namespace

void ClearMonsterViewRows(const MonsterViewRoots& roots) {
    DestroyChildren(roots.equipRoot);
    DestroyChildren(roots.skillRoot);
    SetScrollHeight(roots.scroll, 0);
}

int BuildMonsterViewRows(const MonsterSaveEntry& entry, const OwnedMonster& monster,
                         const std::vector<PlayerEquipItem>& equipment,
                         const MonsterViewRoots& roots) {
    DestroyChildren(roots.equipRoot);
    DestroyChildren(roots.skillRoot);

    // Filled at the first item that applies, so nothing is loaded when none does.
    std::shared_ptr<eng::GameObjectTemplate> equipTemplate;
    for (const auto& item : equipment) {
        if (!item.AppliesTo(monster, GameDefine::SummonOrigin::None)) continue;
        if (!equipTemplate) equipTemplate = LoadRowTemplate(kEquipRowPath);
        if (auto* go = MakeRow(equipTemplate, roots.equipRoot))
            go->AddComponent<dlg_monster_apply_equip_item>()->SetData(item);
    }

    // The monster passed in must have a master row, as the pointer is dereferenced unchecked.
    const auto& master = *monster.GetMaster();
    int rows = 0;
    // An empty id gets no row, while a locked skill does, with the evolution that unlocks it.
    // SetData takes a locked flag, hence the negation. Only rows really made are counted, so the
    // height fits what is shown.
    const auto addSkill = [&](const std::string& skillId, bool unlocked, int unlockEvolution) {
        if (skillId.empty()) return;
        if (auto* go = MakeRow(LoadRowTemplate(kSkillRowPath), roots.skillRoot)) {
            go->AddComponent<dlg_monster_skill_info_item>()->SetData(monster, skillId, !unlocked,
                                                                     unlockEvolution);
            ++rows;
        }
    };
    addSkill(master.Skill1, monster.IsSkill1Unlocked(),
             GameUtil::GetSkill1UnlockEvolution(monster));
    addSkill(master.Skill2, monster.IsSkill2Unlocked(),
             GameUtil::GetSkill2UnlockEvolution(monster));

    std::shared_ptr<eng::GameObjectTemplate> passiveTemplate;
    const auto addPassive = [&](const MonsterPassiveSkill& passive, bool locked, int count) {
        if (!passiveTemplate) passiveTemplate = LoadRowTemplate(kPassiveRowPath);
        if (auto* go = MakeRow(passiveTemplate, roots.skillRoot)) {
            go->AddComponent<dlg_monster_passive_info_item>()->SetData(passive, locked, count);
            ++rows;
        }
    };
    // Passives the monster has come first, as unlocked rows with a count of 0.
    for (const auto& passive : monster.GetPassives())
        if (passive) addPassive(*passive, false, 0);
    // Then those still ahead: at evolution count 2, the rows for 3 and above that name a passive
    // are added as locked, and the rows for 1 and 2 are passed over.
    for (const auto& row : GameContext::MasterDatabase().GetEvolutions(master.EvolutionId))
        if (row && row->count > entry.GetEvolutionCount() && !row->PassiveSkill.empty())
            addPassive(MonsterPassiveSkill(row->PassiveSkill), true, row->count);

    // Comes last because the number of rows is known only now.
    SetScrollHeight(roots.scroll, rows);
    return rows;
}

}  // namespace Brevik::Dialogs
