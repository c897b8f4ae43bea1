#pragma once
// CommonMenu: the main scene's menu bar: its buttons, the lock overlays of features the
// player has not reached yet and the new badges. Init (once per scene) binds the buttons
// under "root/buttons/...", labels them, follows the remote gift list and runs UpdateInfo,
// which recomputes every lock and badge from the player's data and the stored preferences.
// The challenge lock's message names the larger of the two unlock levels it waits for.
// Frame-loop only.
#include <memory>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subscription.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace Brevik {
class RemoteGiftList;
}

namespace Brevik::Scene {

class ScMain;

class CommonMenu : public eng::MonoBehaviour {
  public:
    static constexpr const char* kPvpNew = "PVP_NEW";
    static constexpr const char* kBossNew = "BOSS_NEW";
    static constexpr const char* kEquipNew = "PLAYER_EQUIP_NEW";
    static constexpr const char* kInventoryNew = "INVENTORY_NEW";
    static constexpr const char* kMonsterNew = "MONSTER_NEW";
    static constexpr const char* kMissionNew = "MISSION_NEW";

    static void Reflect(eng::reflect::TypeBuilder<CommonMenu>& t);
    static void RegisterType();

    void Init(ScMain* scene);
    void UpdateInfo();
    void UpdateGiftInfo();
    void OnRemoteGiftList(std::shared_ptr<const RemoteGiftList> list);

    // The click of each button.
    void OnClickSummon();
    void OnClickMonsterUpgrade();
    void OnClickPlayerUpgrade();
    void OnClickShop();
    void OnClickMonsterBox();
    void OnClickEquipBox();
    void OnClickChallenge();
    void OnClickEquip();
    void OnClickGift();
    void OnClickMission();
    void OnClickInventory();
    void OnClickPvp();
    void OnClickTeam();

    // For the screen's readers and tests.
    bool PvpLocked() const;
    bool ChallengeLocked() const;
    static bool Shown(const eng::Ref<eng::GameObject>& go);
    eng::GameObject* PvpNew() const { return pvpNew.get(); }
    eng::GameObject* ChallengeNew() const { return challengeNew.get(); }
    eng::GameObject* GiftNew() const { return giftNew.get(); }
    eng::GameObject* TeamNew() const { return teamNew.get(); }
    eng::GameObject* MonsterBoxNew() const { return monsterboxNew.get(); }
    eng::ui::Button* MonsterBoxButton() const { return btn_monsterbox.get(); }
    eng::ui::Button* EquipBoxButton() const { return btn_equipbox.get(); }

    void OnDestroy() override;

  private:
    void Bind();
    void Label();
    void Wire();
    void RefreshMonsterUpgradeBoard();
    void OpenPvpList();
    void AskNickname();

    ScMain* scene = nullptr;
    bool bound = false;
    // Found by path.
    eng::Ref<eng::ui::Button> btn_summon, btn_monster_upgrade, btn_player_upgrade, btn_shop,
        btn_pvp, btn_team, btn_challenge;
    eng::Ref<eng::GameObject> pvpLock, pvpNew, challengeLock, challengeNew;
    // Set in the template.
    eng::Ref<eng::ui::Button> btn_inventory, btn_gift, btn_mission, btn_Equip, btn_monsterbox,
        btn_equipbox;
    eng::Ref<eng::ui::Text> txt_inventory, txt_gift, txt_mission, txt_Equip, txt_monsterbox,
        txt_equipbox;
    eng::Ref<eng::GameObject> invenNew, giftNew, _missionNew, equipNew, monsterboxNew, equipboxNew,
        monsterNew, teamNew;
    eng::rx::Subscription giftSubscription;
};

}  // namespace Brevik::Scene
