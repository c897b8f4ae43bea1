#include "shop/dlg_random.h"

#include <spdlog/spdlog.h>

#include <string>
#include <utility>

#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/custom_animation_event_trigger.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/codec/format.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_equip_item.h"
#include "player/random_source.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "shop/dlg_random_info.h"

namespace Brevik::Shop {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::CommonValueKey;
using GameDefine::ItemKind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

constexpr float kStepSeconds = 0.1f;
// The box's opening event normally comes within a second; a template without it opens anyway.
constexpr float kOpenEventLimit = 3.0f;

int CommonInt(CommonValueKey key, int defaultValue) {
    return GameContext::MasterDatabase().GetCommonInt(key, defaultValue);
}

bool RandomBoxAutoSaveClosed() {
    const auto switches = GameContext::CloudBackend().GetSwitches();
    return switches && switches->IsRandomBoxAutoSaveClosed();
}

int OwnedEquipLevel(int equipId) {
    const auto* item = GameContext::UserDataManager().GetUserData().FindInventoryItem(
        ItemKind::PLAYER_EQUIP, equipId);
    return item ? item->GetCount() : 0;
}

std::string AmountText(ItemKind kind, int amount) {
    if (amount <= 1) return {};
    if (kind == ItemKind::COIN_LEVEL)
        return "x" + std::to_string(
                         GameContext::GameFormula().GetStageGold(static_cast<float>(amount), true));
    return "x" + std::to_string(amount);
}

}  // namespace

void dlg_random::Reflect(eng::reflect::TypeBuilder<dlg_random>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &dlg_random::txt_title, Bind("txt_title"))
        .Field("txt_desc", &dlg_random::txt_desc, Bind("txt_desc"))
        .Field("btn_close", &dlg_random::btn_close, Bind("btn_close"))
        .Field("btn_buy", &dlg_random::btn_buy, Bind("btn_root/btn_buy"))
        .Field("txt_buy", &dlg_random::txt_buy, Bind("btn_root/btn_buy/txt_buy"))
        .Field("btn_info", &dlg_random::btn_info, Bind("btn_root/btn_info"))
        .Field("txt_info", &dlg_random::txt_info, Bind("btn_root/btn_info/txt_info"))
        .Field("btn_buy10", &dlg_random::btn_buy10, Bind("btn_root/btn_buy10"))
        .Field("txt_buy10", &dlg_random::txt_buy10, Bind("btn_root/btn_buy10/txt_buy10"))
        .Field("txt_price", &dlg_random::txt_price, Bind("btn_root/btn_buy/txt_price"))
        .Field("txt_price10", &dlg_random::txt_price10, Bind("btn_root/btn_buy10/txt_price10"))
        .Field("btn_next", &dlg_random::btn_next, Bind("count10_root/btn_next"))
        .Field("txt_next", &dlg_random::txt_next, Bind("count10_root/btn_next/txt_next"))
        .Field("openAnimator", &dlg_random::openAnimator, Bind("openAnimator"))
        .Field("icon", &dlg_random::icon, Bind("icon"))
        .Field("count", &dlg_random::count, Bind("count"));
}

void dlg_random::RegisterType() {
    eng::reflect::Registry::Register<dlg_random>(kDialogName);
    eng::anim::RegisterTypes();  // the box's animator and its controller
    eng::reflect::Registry::Register<Util::CustomAnimationEventTrigger>(
        "CustomAnimationEventTrigger");
    dlg_random_info::RegisterType();
}

dlg_random::dlg_random() : random_(MakeBoxRandom()) {}

dlg_random::~dlg_random() = default;

void dlg_random::SetRandom(std::unique_ptr<RandomSource> random) {
    if (random) random_ = std::move(random);
}

int dlg_random::SeriesCount() const {
    return CommonInt(CommonValueKey::RANDOM_EQUIP_RENZOKU_COUNT, 10);
}

int dlg_random::Price() const {
    return CommonInt(CommonValueKey::PLAYER_EQUIP_RANDOM_BOX_PRICE, 150);
}

void dlg_random::Show(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void dlg_random::SetData() {
    Util::UiBinder::BindComponents(*this);
    btn_root = eng::Ref<eng::GameObject>(Dialogs::FindChildObject(*this, "btn_root"));
    count10_root = eng::Ref<eng::GameObject>(Dialogs::FindChildObject(*this, "count10_root"));
    icon_box = eng::Ref<eng::GameObject>(Dialogs::FindChildObject(*this, "openAnimator/icon_box"));
    Show(btn_root, true);
    Show(count10_root, false);

    UiUtil::SetText(txt_title.get(), TextKey::EQUIP_RANDOM_BOX_TITLE);
    UiUtil::SetText(txt_desc.get(), TextKey::EQUIP_RANDOM_BOX_DESC);
    UiUtil::SetText(txt_buy.get(), TextKey::BUY);
    UiUtil::SetText(txt_info.get(), TextKey::DETAIL_VIEW);
    UiUtil::SetText(count.get(), "");

    const int series = SeriesCount();
    UiUtil::SetText(txt_price.get(), "x" + std::to_string(Price()));
    UiUtil::SetText(txt_price10.get(),
                    "x" + std::to_string(static_cast<long long>(series) * Price()));
    UiUtil::SetText(txt_buy10.get(), TextKey::SOUL_RANDOM_BUY_BUTTON10, series);

    eng::Ref<dlg_random> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(btn_buy.get(), [self] {
        if (self) self->OnClickBuy();
    });
    UiUtil::SetOnClick(btn_buy10.get(), [self] {
        if (self) self->OnClickBuyMany();
    });
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (self) self->OnClickInfo();
    });
    UiUtil::SetOnClick(btn_next.get(), [self] {
        if (self) self->nextClicked_ = true;
    });
    if (btn_buy10)
        btn_buy10->gameObject()->SetActive(CommonInt(CommonValueKey::OPEN_10_GACHA, 1) != 0);

    if (auto* animator = openAnimator.get()) {
        auto* trigger = animator->gameObject()->GetComponent<Util::CustomAnimationEventTrigger>();
        if (!trigger)
            trigger = animator->gameObject()->AddComponent<Util::CustomAnimationEventTrigger>();
        trigger->SetData([self] {
            if (self) self->OnOpenAnimationEvent();
        });
    }
    RefreshCandidates();
}

void dlg_random::RefreshCandidates() {
    const auto& db = GameContext::MasterDatabase();
    auto& user = GameContext::UserDataManager();
    std::vector<AutoGenerated::DB::RandomBox> rows;
    for (auto& row : db.GetRandomBoxList()) {
        // A row whose kind names nothing would be paid for and grant nothing.
        if (!GameDefine::TryParseEnum<ItemKind>(row.ItemCategory)) {
            GameContext::Log()->error("random box row {}: item category names no kind", row.pid);
            continue;
        }
        rows.push_back(std::move(row));
    }
    pool_.Refresh(
        std::move(rows), db.GetPlayerEquipList(),
        [&user](const AutoGenerated::DB::RandomBox& row) {
            return user.GetRandomBoxPurchaseCount(row);
        },
        &OwnedEquipLevel);
    if (btn_buy) btn_buy->SetInteractable(true);
}

void dlg_random::OnClickBuy() {
    UiUtil::SetText(txt_next.get(), TextKey::CONFIRM);
    AskBuy(1);
}

void dlg_random::OnClickBuyMany() {
    UiUtil::SetText(txt_next.get(), TextKey::NEXT);
    AskBuy(SeriesCount());
}

void dlg_random::OnClickInfo() {
    GameContext::DialogManager()
        .GetOrAddDialog<dlg_random_info>(DialogOption::NO_MASK)
        ->SetData(pool_);
}

void dlg_random::AskBuy(int n) {
    if (opening_ || n <= 0) return;
    const long long price = static_cast<long long>(Price()) * n;
    Dialogs::dlg_pay_yesno::RegisterType();
    eng::Ref<dlg_random> self(this);
    GameContext::DialogManager()
        .GetOrAddDialog<Dialogs::dlg_pay_yesno>(DialogOption::BLACK_MASK)
        ->Init(GameDefine::PayKind::GEM, static_cast<int>(price), TextKey::ASK_PLAYER_EQUIP_RANDOM,
               [self, n](bool yes) {
                   if (self) self->OnAnswer(yes, n);
               });
}

void dlg_random::OnAnswer(bool yes, int n) {
    if (!yes) return;
    auto& dialogs = GameContext::DialogManager();
    if (!GameUtil::IsOnline()) {
        dialogs.ShowOk(TextKey::NEED_NETWORK_FUNC);
        return;
    }
    const long long price = static_cast<long long>(Price()) * n;
    if (GameContext::UserDataManager().GetGem() < price) {
        if (!dialogs.IsDialogOpen("dlg_shop"))
            GameUtil::AskGemStore();
        else
            dialogs.ShowOk(TextKey::NEED_GEM);
        return;
    }
    Buy(n);
}

void dlg_random::Buy(int n) {
    auto& user = GameContext::UserDataManager();
    const auto draws = pool_.DrawSeries(n, *random_);
    if (!draws) {
        GameContext::DialogManager().ShowOk(TextKey::MSG_ERROR_EXECUTE);
        return;
    }
    const bool hadEquips = pool_.HasEquips();
    {
        // The payment, the count, the grants and the win records: one write.
        UserDataManager::DeferredSave once(user);
        if (!user.TrySpend(GameDefine::PayKind::GEM, static_cast<long long>(Price()) * n, true))
            return;
        user.AddRandomBoxCount(n);
        lastResults_ = GrantResults(*draws);
    }
    if (btn_buy) btn_buy->SetInteractable(false);
    RefreshCandidates();
    if (btn_buy) btn_buy->SetInteractable(false);
    if (hadEquips && !pool_.HasEquips()) AnalyticsLogger::LogPlayerEquipComplete();
    opening_ = true;
    if (RandomBoxAutoSaveClosed()) {
        StartOpening();
        return;
    }
    eng::Ref<dlg_random> self(this);
    user.SaveToServer([self](UserDataManager::ServerSaveResult) {
        if (self) self->StartOpening();
    });
}

std::vector<RandomBoxResult> dlg_random::GrantResults(
    const std::vector<EquipBoxPool::Result>& draws) {
    auto& user = GameContext::UserDataManager();
    std::vector<RandomBoxResult> results;
    results.reserve(draws.size());
    for (const auto& draw : draws) {
        RandomBoxResult result;
        result.row = draw.row;
        result.kind =
            GameDefine::TryParseEnum<ItemKind>(draw.row.ItemCategory).value_or(ItemKind::NONE);
        if (draw.equip) {
            result.kind = ItemKind::PLAYER_EQUIP;
            result.equip = draw.equip;
            if (const auto* item =
                    user.AddInventoryItem(ItemKind::PLAYER_EQUIP, draw.equip->EquipId, 1))
                result.level = item->GetCount();
        } else {
            GameUtil::GrantReward(result.kind, draw.row.ItemId, draw.row.ItemNum);
        }
        user.RecordRandomBoxPurchase(draw.row);
        results.push_back(std::move(result));
    }
    return results;
}

void dlg_random::StartOpening() {
    StartCoroutine(PlayOpening(lastResults_));
}

void dlg_random::ResetView() {
    Show(count10_root, false);
    Show(icon_box, true);
    if (icon) icon->gameObject()->SetActive(false);
    if (count) count->gameObject()->SetActive(false);
}

eng::Routine dlg_random::PlayOpening(std::vector<RandomBoxResult> results) {
    UiUtil::SetText(txt_desc.get(), TextKey::EQUIP_RANDOM_BOX_DESC);
    UiUtil::SetText(count.get(), "");
    opened_ = false;
    Show(btn_root, false);
    ResetView();
    if (auto* animator = openAnimator.get())
        animator->SetTrigger("show");
    else
        opened_ = true;
    float waited = 0;
    auto openedOrLate = [this, &waited] {
        waited += eng::Runtime::Current()->time().unscaledDeltaTime();
        return opened_ || waited >= kOpenEventLimit;
    };
    co_await eng::WaitUntil(openedOrLate);
    Show(icon_box, false);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (i > 0) {
            Show(count10_root, false);
            if (auto* animator = openAnimator.get()) animator->SetTrigger("next");
            co_await eng::WaitForSecondsRealtime(kStepSeconds);
        }
        ShowResult(results[i]);
        co_await eng::WaitForSecondsRealtime(kStepSeconds);
        Show(count10_root, true);
        nextClicked_ = false;
        auto clicked = [this] { return nextClicked_; };
        co_await eng::WaitUntil(clicked);
    }
    Show(btn_root, true);
    ResetView();
    RefreshCandidates();
    opening_ = false;
}

void dlg_random::ShowResult(const RandomBoxResult& result) {
    GameContext::SoundPlayer().PlaySoundNamed(kOpenSound);
    if (icon) icon->gameObject()->SetActive(true);
    const auto& localize = GameContext::LocalizeManager();
    if (result.equip) {
        if (count) count->gameObject()->SetActive(false);
        GameUtil::SetEquipIcon(icon.get(), *result.equip);
        const auto text = localize.GetItemTextByKind(ItemKind::PLAYER_EQUIP, result.equip->EquipId);
        if (text) {
            const PlayerEquipItem piece(result.equip->EquipId, result.level);
            try {
                UiUtil::SetText(txt_desc.get(),
                                eng::codec::Format(text->desc, piece.GetDisplaySkillValue()));
            } catch (const std::exception&) {
                UiUtil::SetText(txt_desc.get(), text->desc);
            }
        }
        return;
    }
    if (count) count->gameObject()->SetActive(true);
    GameUtil::SetItemIcon(icon.get(), result.kind, result.row.ItemId);
    UiUtil::SetText(count.get(), AmountText(result.kind, result.row.ItemNum));
    if (const auto text = localize.GetItemTextByKind(result.kind, result.row.ItemId))
        UiUtil::SetText(txt_desc.get(), text->desc);
}

}  // namespace Brevik::Shop
