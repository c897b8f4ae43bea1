#include "pvp/dlg_pvp_list.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "app/app_uid.h"
#include "battle/battle_main.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "data/pvp_history_entry.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_medal_shop.h"
#include "dialogs/dlg_reward.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/monster_icon.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/cloud_backend.h"
#include "platform/codec/format.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/league_list_info.h"
#include "player/monster_save_entry.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "player/user_deck.h"
#include "pvp/dlg_pvp_ranking.h"
#include "pvp/dlg_pvp_reward.h"
#include "pvp/dlg_pvp_select_level.h"
#include "pvp/pvp_dialog_parts.h"
#include "pvp/pvp_lobby_data.h"
#include "pvp/pvp_week_reward.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::CommonValueKey;
using GameDefine::CooldownKind;
using GameDefine::TextKey;
using Util::DateTime;
using Util::UiUtil;
using ProfileMap = std::map<std::string, PvpProfile::DTO>;

namespace {

void Show(eng::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

const MasterDatabase& Db() {
    return GameContext::MasterDatabase();
}

DateTime ServerNow() {
    return GameContext::ServerTime().GetNow();
}

std::string Text(TextKey key) {
    return GameContext::LocalizeManager().GetSystemText(key);
}

std::string WithThousands(long long value) {
    return eng::codec::Format("{0:N0}", value);
}

std::string WinRateText(int wins, int losses) {
    return eng::codec::Format("{0:N2}%", static_cast<float>(wins) /
                                             static_cast<float>(wins + losses) * 100.0f);
}

// The support list's refresh grant of this device, when its league id is not used yet.
const Data::DataLeagueAS* PendingAsGrant() {
    const auto users = GameContext::CloudBackend().GetRemoteConfig().GetAsUsers();
    if (!users) return nullptr;
    const Data::DataLeagueAS* entry = users->FindLeagueEntry(AppUid::Get());
    if (!entry) return nullptr;
    for (const auto& id : GameContext::UserDataManager().GetUserData().GetLeagueList())
        if (id.Get() == entry->pid) return nullptr;
    return entry;
}

constexpr float kSecond = 1.0f;
constexpr auto kCommon = AtlasKind::atlas_common;
constexpr const char* kPlainRankIcon = "icon_pvp_rank";

}  // namespace

// ---- the opponent row -----------------------------------------------------------------

void dlg_pvp_list_item::Reflect(eng::reflect::TypeBuilder<dlg_pvp_list_item>& t) {
    using I = dlg_pvp_list_item;
    t.Field("btn_main", &I::btn_main, Bind("btn_main"))
        .Field("btn_info", &I::btn_info, Bind("btn_info"))
        .Field("txt_name", &I::txt_name, Bind("txt_name"))
        .Field("txt_battlerate", &I::txt_battlerate, Bind("txt_battlerate"))
        .Field("battle_rate", &I::battle_rate, Bind("battle_rate"))
        .Field("txt_u_level", &I::txt_u_level, Bind("txt_u_level"))
        .Field("u_level", &I::u_level, Bind("u_level"))
        .Field("txt_winrate", &I::txt_winrate, Bind("txt_winrate"))
        .Field("win", &I::win, Bind("win"))
        .Field("icon", &I::icon, Bind("icon"))
        .Field("result_root", &I::result_root, Bind("result_root"))
        .Field("mark_win", &I::mark_win, Bind("result_root/mark_win"))
        .Field("mark_lose", &I::mark_lose, Bind("result_root/mark_lose"))
        .Field("difficulty", &I::difficulty, Bind("result_root/difficulty"));
}

void dlg_pvp_list_item::SetData(dlg_pvp_list* lobby, std::shared_ptr<PvpHistoryEntry> entry) {
    Util::UiBinder::BindComponents(*this);
    lobby_ = lobby;
    entry_ = std::move(entry);
    if (!entry_) return;
    const PvpProfile& profile = entry_->GetProfile();
    Show(result_root.get(), false);
    Show(mark_win.get(), false);
    Show(mark_lose.get(), false);

    PvpDialogParts::ShowPeerName(txt_name.get(), entry_->GetNick());
    UiUtil::SetText(txt_winrate.get(), TextKey::WIN_RATE);
    UiUtil::SetText(txt_battlerate.get(), TextKey::BATTLE_RATE);
    UiUtil::SetText(txt_u_level.get(), TextKey::MONSTER_UPGRADE_LEVEL);

    const auto& monsters = profile.GetMonsters();
    UiUtil::SetText(u_level.get(),
                    std::to_string(GameContext::GameFormula().GetTotalUpgradeLevel(monsters)));
    const int wins = profile.GetWinCount();
    const int losses = profile.GetLoseCount();
    UiUtil::SetText(win.get(), wins + losses == 0 ? std::string("-") : WinRateText(wins, losses));

    if (!monsters.empty()) {
        // The strongest index among the monsters and the heroes' own monsters.
        int top = 0;
        for (const auto& m : monsters)
            if (m) top = std::max(top, m->GetMonsterIndex());
        for (const auto& hero : profile.GetHeroes())
            if (const auto m = hero.GetMonsterEntry()) top = std::max(top, m->GetMonsterIndex());
        std::shared_ptr<MonsterSaveEntry> shown;
        for (const auto& m : monsters)
            if (m && m->GetMonsterIndex() == top) {
                shown = m;
                break;
            }
        if (!shown)
            for (const auto& m : monsters)
                if (m && (!shown || m->GetUid() > shown->GetUid())) shown = m;
        // A monster naming no row leaves the icon as it is.
        if (shown && icon && shown->GetOwnedMonster()) icon->SetData(*shown);
    }
    UiUtil::SetText(battle_rate.get(), TextKey::PVP_BATTLE_RATE, profile.GetBattleRate());

    eng::Ref<dlg_pvp_list> owner(lobby);
    auto opponent = entry_;
    UiUtil::SetOnClick(btn_main.get(), [owner, opponent] {
        dlg_pvp_select_level::RegisterType();
        auto* select = GameContext::DialogManager().GetOrAddDialog<dlg_pvp_select_level>(
            Core::Dialog::DialogOption::BLACK_MASK);
        select->SetData(owner.get(), opponent);
    });
    UiUtil::SetOnClick(btn_info.get(), [opponent] { PvpDialogParts::OpenDeckInfo(opponent); });

    if (entry_->GetResult() > 0) {
        const auto diff = entry_->GetDiff();
        UiUtil::SetText(difficulty.get(), std::string(GameDefine::EnumName(diff)));
        if (difficulty)
            difficulty->SetColor(ColorText::GetGradeColor(static_cast<int>(diff)));
        Show(result_root.get(), true);
        if (btn_main) btn_main->SetInteractable(false);
        Show(entry_->GetResult() == 1 ? mark_win.get() : mark_lose.get(), true);
    }
}

// ---- the lobby ------------------------------------------------------------------------

void dlg_pvp_list::Reflect(eng::reflect::TypeBuilder<dlg_pvp_list>& t) {
    using D = dlg_pvp_list;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("icon", &D::icon, Bind("mask/icon"))
        .Field("mask", &D::mask, Bind("mask"))
        .Field("txt_name", &D::txt_name, Bind("txt_name"))
        .Field("static_battle_rate", &D::static_battle_rate, Bind("static_battle_rate"))
        .Field("txt_battle_rate", &D::txt_battle_rate, Bind("txt_battle_rate"))
        .Field("txt_battle_resut", &D::txt_battle_resut, Bind("txt_battle_resut"))
        .Field("txt_rank", &D::txt_rank, Bind("txt_rank"))
        .Field("static_score", &D::static_score, Bind("static_score"))
        .Field("txt_score", &D::txt_score, Bind("txt_score"))
        .Field("rank_total_score", &D::rank_total_score, Bind("rank_total_score"))
        .Field("win_rate", &D::win_rate, Bind("win_rate"))
        .Field("txt_remaintime_end", &D::txt_remaintime_end, Bind("txt_remaintime_end"))
        .Field("league_end", &D::league_end, Bind("league_end"))
        .Field("static_league_end", &D::static_league_end, Bind("league_end/static_league_end"))
        .Field("league_restart_remain", &D::league_restart_remain,
               Bind("league_end/league_restart_remain"))
        .Field("btn_refresh", &D::btn_refresh, Bind("btn_refresh"))
        .Field("static_txt_refresh", &D::static_txt_refresh, Bind("btn_refresh/static_txt_refresh"))
        .Field("static_txt_next_refresh", &D::static_txt_next_refresh,
               Bind("static_txt_next_refresh"))
        .Field("txt_refresh", &D::txt_refresh, Bind("txt_refresh"))
        .Field("empty_root", &D::empty_root, Bind("empty_root"))
        .Field("wait_for_next_refresh", &D::wait_for_next_refresh,
               Bind("empty_root/wait_for_next_refresh"))
        .Field("scrollRect", &D::scrollRect, Bind("scrollRect"))
        .Field("grid", &D::grid, Bind("scrollRect/viewport/grid"))
        .Field("btn_ranking", &D::btn_ranking, Bind("btn_ranking"))
        .Field("txt_ranking", &D::txt_ranking, Bind("btn_ranking/txt_ranking"))
        .Field("btn_reward", &D::btn_reward, Bind("btn_reward"))
        .Field("txt_reward", &D::txt_reward, Bind("btn_reward/txt_reward"))
        .Field("btn_shop", &D::btn_shop, Bind("btn_shop"))
        .Field("txt_shop", &D::txt_shop, Bind("btn_shop/txt_shop"))
        .Field("slider", &D::slider, Bind("slider"))
        .Field("txt_progress", &D::txt_progress, Bind("txt_progress"))
        .Field("current_icon", &D::current_icon, Bind("current_icon"))
        .Field("current_league_grade", &D::current_league_grade, Bind("current_league_grade"))
        .Field("next_icon", &D::next_icon, Bind("btn_nextleague/next_icon"))
        .Field("next_league_grade", &D::next_league_grade, Bind("next_league_grade"))
        .Field("static_league_next", &D::static_league_next, Bind("static_league_next"))
        .Field("btn_nextleague", &D::btn_nextleague, Bind("btn_nextleague"));
}

void dlg_pvp_list::RegisterType() {
    eng::reflect::Registry::Register<dlg_pvp_list>(kDialogName);
    eng::reflect::Registry::Register<dlg_pvp_list_item>("dlg_pvp_list_item");
    MonsterIcon::RegisterType();
    dlg_pvp_select_level::RegisterType();
    dlg_pvp_ranking::RegisterType();
    dlg_pvp_reward::RegisterType();
    Dialogs::dlg_reward::RegisterType();
    Dialogs::dlg_reward_info::RegisterType();
}

void dlg_pvp_list::SetInteractable(eng::ui::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}

void dlg_pvp_list::SetRefreshText(const std::string& value) {
    UiUtil::SetText(txt_refresh.get(), TextKey::PVP_NEXT_REFRESH, value);
}

void dlg_pvp_list::ComputeLeagueTimes() {
    const DateTime now = ServerNow();
    leagueStart_ = GameUtil::StartOfWeek(now, std::chrono::Monday) + std::chrono::minutes(30);
    leagueEnd_ = GameUtil::StartOfNextWeek(now, std::chrono::Monday);
}

std::pair<int, int> dlg_pvp_list::CurrentLeagueWeek() const {
    DateTime at = leagueStart_;
    if (!(at < ServerNow())) at -= std::chrono::hours(1);
    return PvpLobbyData::LeagueWeekOf(at);
}

void dlg_pvp_list::SetData(int) {
    Util::UiBinder::BindComponents(*this);
    eng::Ref<dlg_pvp_list> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    UiUtil::SetOnClick(btn_ok.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());

    auto& users = GameContext::UserDataManager();
    const UserData& user = users.GetUserData();
    if (!user.GetMonsterEntries().empty()) {
        const int index = GameUtil::GetTopMonsterIndex(user.GetMonsterEntries());
        if (const auto row = PvpDialogParts::FirstMonsterOfIndex(index)) {
            GameUtil::SetMonsterIcon(icon.get(), *row);
            if (mask) mask->SetColor(ColorText::GetMonsterColor(index));
        }
    }
    UiUtil::SetText(static_txt_refresh.get(), TextKey::PVP_REFRESH);
    UiUtil::SetText(static_txt_next_refresh.get(), TextKey::PVP_NEXT_REFRESH, "");
    UiUtil::SetText(static_league_next.get(), TextKey::PVP_NEXT_LEAGUE_TO);
    UiUtil::SetText(txt_desc.get(), TextKey::PVP_SELECT_TARGET);
    UiUtil::SetText(txt_reward.get(), TextKey::REWARD_VIEW);
    UiUtil::SetText(txt_shop.get(), TextKey::MEDAL_SHOP_TITLE);
    UiUtil::SetText(title.get(), TextKey::DLG_PVP_TITLE);
    UiUtil::SetText(static_score.get(), TextKey::SCORE);
    UiUtil::SetText(static_battle_rate.get(), TextKey::BATTLE_RATE);
    UiUtil::SetText(txt_rank.get(), "");
    const std::string nick = users.GetNick();
    GameUtil::SetTextWithFont(txt_name.get(), nick.empty() ? AppUid::Get() : nick);
    UiUtil::SetText(txt_remaintime_end.get(), "");
    UiUtil::SetText(txt_battle_resut.get(), "-");
    UiUtil::SetText(txt_score.get(), "-");
    SetRefreshText("-");

    // The kept battle rate never goes down.
    IPrefsStore& prefs = GameContext::Prefs();
    const std::string rateKey = PvpDialogParts::BattleRateKey();
    int kept = prefs.GetInt(rateKey, 0);
    const int current = PvpDialogParts::CurrentBattleRate();
    if (kept < 1 || current > kept) {
        kept = current;
        prefs.SetInt(rateKey, kept);
    }
    battleRate_.Set(kept);
    UiUtil::SetText(txt_battle_rate.get(), std::to_string(kept));

    UiUtil::SetText(txt_ranking.get(), TextKey::RANKING);
    SetInteractable(btn_refresh.get(), false);
    SetInteractable(btn_reward.get(), true);
    SetInteractable(btn_ranking.get(), false);
    UiUtil::SetText(txt_progress.get(), "");
    UiUtil::SetText(rank_total_score.get(), "");

    ComputeLeagueTimes();
    const DateTime now = ServerNow();
    UiUtil::SetText(txt_remaintime_end.get(), Text(TextKey::PVP_LEAGUE_END_TO) + " " +
                                                  GameUtil::FormatRemainTimeDetail(leagueEnd_, now));

    auto& cooldowns = GameContext::Cooldowns();
    const bool asUser = GameContext::CloudBackend().IsAsUser();
    if (!(leagueStart_ < now)) {
        SetRefreshText("-");
        SetInteractable(btn_refresh.get(), false);
        UiUtil::SetText(txt_remaintime_end.get(), "");
    } else if (const auto held = PvpLobbyData::GetTargets()) {
        Show(empty_root.get(), false);
        ShowOpponents(*held);
        if (!(leagueStart_ < held->fetched)) {
            // A list fetched before this league began is replaced at once.
            StartOpponentSearch();
        } else if (cooldowns.IsReady(CooldownKind::PVP_REFRESH)) {
            SetRefreshText("-");
            SetInteractable(btn_refresh.get(), true);
        } else {
            StartCoroutine(RefreshCountdownRoutine());
        }
    } else if (cooldowns.IsReady(CooldownKind::PVP_REFRESH) || asUser) {
        Show(empty_root.get(), false);
        StartOpponentSearch();
    } else {
        Show(empty_root.get(), true);
        UiUtil::SetText(wait_for_next_refresh.get(), TextKey::WAIT_FOR_NEXT_PVP_REFRESH);
        StartCoroutine(RefreshCountdownRoutine());
    }

    if (asUser) {
        SetInteractable(btn_refresh.get(), true);
        battleRate_.Set(current);
    }
    if (PendingAsGrant() != nullptr && !IsSearching()) SetInteractable(btn_refresh.get(), true);

    UiUtil::SetOnClick(btn_refresh.get(), [self] {
        if (self) self->StartOpponentSearch();
    });
    UiUtil::SetOnClick(btn_ranking.get(), [self] {
        if (self) self->OpenRanking();
    });
    UiUtil::SetOnClick(btn_reward.get(), [] {
        dlg_pvp_reward::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_pvp_reward>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });
    UiUtil::SetOnClick(btn_shop.get(), [] {
        Dialogs::dlg_medal_shop::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<Dialogs::dlg_medal_shop>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });

    const auto [year, week] = CurrentLeagueWeek();
    const auto own = PvpLobbyData::FindMyScore(year, week);
    ShowMyScore(own ? &*own : nullptr);

    const bool heldIsOther = !PvpLobbyData::IsRankScoreListOf(
        PvpLobbyData::LeagueWeekOf(leagueStart_).first,
        PvpLobbyData::LeagueWeekOf(leagueStart_).second);
    if (PvpLobbyData::IsRankingRefreshPending() || (heldIsOther && leagueStart_ < now) ||
        cooldowns.IsReady(CooldownKind::PVP_RANKING) || asUser) {
        LoadRankingNow();
    } else {
        const auto rows = PvpLobbyData::GetRankRows();
        SetInteractable(btn_ranking.get(), rows && !rows->empty());
        ShowMyScore(own ? &*own : nullptr);
    }

    if (!(leagueStart_ < now) || !(now < leagueEnd_)) {
        Show(league_end.get(), true);
        StartCoroutine(LeagueRestartCountdownRoutine());
    } else {
        CheckLastWeekReward();
        StartCoroutine(LeagueEndCountdownRoutine());
    }

    if (prefs.GetInt(kFirstVisitKey, 0) == 0) {
        prefs.SetInt(kFirstVisitKey, 1);
        GameContext::DialogManager().ShowOkBig(TextKey::FIRST_LEAGUE_CAUTION);
    }
}

void dlg_pvp_list::LoadRankingNow() {
    PvpLobbyData::ClearRankingRefresh();
    const auto [year, week] = CurrentLeagueWeek();
    const auto own = PvpLobbyData::FindMyScore(year, week);
    std::optional<PvpUserRecord::DTO> known;
    if (own) known = own->record;
    eng::Ref<dlg_pvp_list> self(this);
    PvpLobbyData::LoadRanking(year, week, known,
                              [self](PvpLobbyData::RankingAnswer answer, PvpLobbyData::RankView rank) {
                                  if (self && self->Alive()) self->OnRankingLoaded(answer, rank);
                              });
}

void dlg_pvp_list::OnRankingLoaded(PvpLobbyData::RankingAnswer answer,
                                   const PvpLobbyData::RankView& rank) {
    using PvpLobbyData::RankingAnswer;
    if (answer == RankingAnswer::Conflict) {
        eng::Ref<dlg_pvp_list> self(this);
        GameContext::DialogManager().ShowOk(
            Text(TextKey::PVP_DUPLICATE_DEVICE),
            [self] {
                if (self) self->Close(true);
            },
            "");
        PvpLobbyData::Reset();
        GameContext::Cooldowns().Stamp(CooldownKind::PVP_REFRESH);
        return;
    }
    if (answer == RankingAnswer::Failed) {
        // What the lobby shows stays; the interval is not started, so the next opening
        // reads again.
        GameContext::Log()->info("pvp lobby: the ranking read failed; the shown record stays");
        return;
    }
    GameContext::Cooldowns().Stamp(CooldownKind::PVP_RANKING);
    const auto rows = PvpLobbyData::GetRankRows();
    SetInteractable(btn_ranking.get(), rows && !rows->empty());
    if (rank.valid) {
        const auto [year, week] = CurrentLeagueWeek();
        const auto own = PvpLobbyData::FindMyScore(year, week);
        ShowMyScore(own ? &*own : nullptr);
        return;
    }
    UiUtil::SetText(txt_battle_resut.get(), TextKey::BATTLE_RESULT_FORMAT, "-", "-");
    UiUtil::SetText(txt_score.get(), "-");
    const auto league = Db().GetLeagueByGrade(0);
    SetLeagueIcons(league, false);
    if (slider) slider->SetValue(0);
    UiUtil::SetText(txt_progress.get(),
                    eng::codec::Format("{0}/{1}", 0, league ? league->NextLeague : 0));
}

void dlg_pvp_list::SetLeagueBar(const AutoGenerated::DB::PVP_League& league, int score) {
    float value = 0;
    if (league.Grade <= 0) {
        value = league.NextLeague != 0 ? static_cast<float>(score) / league.NextLeague : 0;
    } else {
        const auto previous = Db().GetLeagueByGrade(league.Grade - 1);
        const int from = previous ? previous->NextLeague : 0;
        const int span = league.NextLeague - from;
        value = span != 0 ? static_cast<float>(score - from) / static_cast<float>(span) : 0;
    }
    if (slider) slider->SetValue(value);
}

void dlg_pvp_list::ShowMyScore(const PvpLobbyData::OwnScore* own) {
    UiUtil::SetText(txt_score.get(), "-");
    const auto rewardInfo = [](int rewardId, Core::Dialog::DialogOption option) {
        return [rewardId, option] {
            Dialogs::dlg_reward_info::RegisterType();
            GameContext::DialogManager()
                .GetOrAddDialog<Dialogs::dlg_reward_info>(option)
                ->SetData(Db().GetRewardItems(rewardId), Text(TextKey::PVP_REWARD_INFO_DESC), "");
        };
    };
    if (own) {
        const auto& r = own->record;
        UiUtil::SetText(txt_battle_resut.get(), own->winLose);
        UiUtil::SetText(txt_rank.get(), own->rank.text);
        UiUtil::SetText(txt_score.get(), WithThousands(r.score));
        UiUtil::SetText(rank_total_score.get(), WithThousands(r.score));
        const bool english =
            GameContext::UserDataManager().GetLanguage() == GameDefine::Language::Eng;
        UiUtil::SetText(win_rate.get(), r.win + r.lose <= 0 || english
                                            ? std::string()
                                            : Text(TextKey::WIN_RATE) + WinRateText(r.win, r.lose));
        const auto league = Db().GetLeagueByScore(r.score);
        SetLeagueIcons(league, true);
        if (!league) {
            if (slider) slider->SetValue(1);
            UiUtil::SetText(current_league_grade.get(), "");
            GameUtil::SetAtlasSprite(current_icon.get(), kCommon, kPlainRankIcon);
            return;
        }
        SetLeagueBar(*league, r.score);
        UiUtil::SetText(txt_progress.get(),
                        eng::codec::Format("{0}/{1}", r.score, league->NextLeague));
        UiUtil::SetOnClick(btn_nextleague.get(),
                           rewardInfo(league->RewardId, Core::Dialog::DialogOption::BLACK_MASK));
        return;
    }
    UiUtil::SetText(win_rate.get(), "");
    UiUtil::SetText(txt_battle_resut.get(), TextKey::BATTLE_RESULT_FORMAT, 0, 0);
    const auto league = Db().GetLeagueByGrade(0);
    SetLeagueIcons(league, false);
    if (slider) slider->SetValue(0);
    UiUtil::SetText(txt_progress.get(),
                    eng::codec::Format("{0}/{1}", 0, league ? league->NextLeague : 0));
    UiUtil::SetOnClick(btn_nextleague.get(), rewardInfo(league ? league->RewardId : 0,
                                                        Core::Dialog::DialogOption::NONE));
}

void dlg_pvp_list::SetLeagueIcons(const std::optional<AutoGenerated::DB::PVP_League>& league,
                                  bool withScore) {
    if (league) {
        GameUtil::SetLeagueIcon(current_icon.get(), *league);
        UiUtil::SetText(current_league_grade.get(), league->LeagueIndex);
        Show(static_league_next.get(), true);
        if (const auto next = Db().GetLeagueByGrade(league->Grade + 1)) {
            GameUtil::SetLeagueIcon(next_icon.get(), *next);
            std::string lower = next->LeagueIndex;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            UiUtil::SetText(next_league_grade.get(), lower);
        } else {
            GameUtil::SetAtlasSprite(next_icon.get(), kCommon, kPlainRankIcon);
            UiUtil::SetText(next_league_grade.get(), "");
        }
        return;
    }
    Show(static_league_next.get(), false);
    GameUtil::SetAtlasSprite(current_icon.get(), kCommon, kPlainRankIcon);
    GameUtil::SetAtlasSprite(next_icon.get(), kCommon, kPlainRankIcon);
    UiUtil::SetText(next_league_grade.get(), "MAX");
    if (withScore) UiUtil::SetText(current_league_grade.get(), "");
}

void dlg_pvp_list::OpenRanking() {
    const auto rows = PvpLobbyData::GetRankRows();
    if (!rows) return;
    const auto [year, week] = CurrentLeagueWeek();
    std::optional<PvpUserRecord> mine;
    if (const auto own = PvpLobbyData::FindMyScore(year, week))
        mine.emplace(AppUid::Get(), own->record);
    dlg_pvp_ranking::RegisterType();
    GameContext::DialogManager()
        .GetOrAddDialog<dlg_pvp_ranking>(Core::Dialog::DialogOption::BLACK_MASK)
        ->SetData(year, week, *rows, mine);
}

void dlg_pvp_list::CheckLastWeekReward() {
    eng::Ref<dlg_pvp_list> self(this);
    PvpWeekReward::Check(GameContext::PvpRanking(), ServerNow(),
                         [self](PvpWeekReward::Result result) {
                             if (result.outcome != PvpWeekReward::Outcome::Paid) return;
                             // Granted already; the dialog only shows it.
                             if (self && self->Alive()) PvpWeekReward::ShowReward(result);
                         });
}

void dlg_pvp_list::Close(bool withAnimation) {
    if (IsClosing()) return;
    DialogBase::Close(withAnimation);
    if (nextBattleReserved_) return;
    const BattleMain* battle = BattleMain::Instance();
    if (battle && battle->mode() == GameDefine::BattleMode::PVP)
        GameContext::SceneMover().MoveSceneWithFade("ScMain", std::any());
}

void dlg_pvp_list::OnApplicationPause(bool paused) {
    DialogBase::OnApplicationPause(paused);
    if (paused && btn_close) btn_close->onClick().Invoke();
}

// ---- the opponent search --------------------------------------------------------------

bool dlg_pvp_list::AsGrantPending() const {
    return PendingAsGrant() != nullptr;
}

void dlg_pvp_list::StartOpponentSearch() {
    if (IsSearching()) return;
    if (const auto* grant = PendingAsGrant()) GameContext::UserDataManager().AddLeagueId(grant->pid);
    SetInteractable(btn_refresh.get(), false);
    collected_.clear();
    const int wanted = Db().GetCommonInt(CommonValueKey::PVP_TARGETS_DEFEAT_COUNT, 4);
    const float share = Db().GetCommonFloat(CommonValueKey::PVP_TARGETS_DEFEAT_RATE, 0.9f);
    const int rate =
        static_cast<int>(std::nearbyint(static_cast<float>(battleRate_.Get()) * share));
    searchStep_ = 1;
    eng::Ref<dlg_pvp_list> self(this);
    GameContext::CloudBackend().LoadPvpDefeatTargets(
        wanted, rate,
        [self](std::shared_ptr<ProfileMap> found) {
            if (self && self->Alive()) self->OnDefeatTargetsReceived(std::move(found));
        },
        false);
}

void dlg_pvp_list::AddCollected(const ProfileMap& found) {
    const std::string me = AppUid::Get();
    for (const auto& [uid, dto] : found)
        if (uid != me && !collected_.contains(uid)) collected_.emplace(uid, dto);
}

void dlg_pvp_list::OnDefeatTargetsReceived(std::shared_ptr<ProfileMap> found) {
    const int defeat = Db().GetCommonInt(CommonValueKey::PVP_TARGETS_DEFEAT_COUNT, 4);
    const int rival = Db().GetCommonInt(CommonValueKey::PVP_TARGETS_RIVAL_COUNT, 4);
    int wanted = rival + defeat;
    collected_.clear();
    if (found) {
        AddCollected(*found);
        wanted = rival + std::max(0, defeat - static_cast<int>(found->size()));
    }
    searchStep_ = 2;
    eng::Ref<dlg_pvp_list> self(this);
    GameContext::CloudBackend().LoadPvpRivals(wanted, battleRate_.Get(),
                                              [self](std::shared_ptr<ProfileMap> rivals) {
                                                  if (self && self->Alive())
                                                      self->RequestOpponents(std::move(rivals));
                                              });
}

void dlg_pvp_list::RequestOpponents(std::shared_ptr<ProfileMap> found) {
    const int total = Db().GetCommonInt(CommonValueKey::PVP_TARGETS_RIVAL_COUNT, 4) +
                      Db().GetCommonInt(CommonValueKey::PVP_TARGETS_DEFEAT_COUNT, 4);
    eng::Ref<dlg_pvp_list> self(this);
    const auto last = [self](std::shared_ptr<ProfileMap> more) {
        if (self && self->Alive()) self->OnOpponentsReceived(std::move(more));
    };
    searchStep_ = 3;
    if (found) {
        AddCollected(*found);
        const int missing = total - static_cast<int>(collected_.size());
        if (missing <= 0) {
            FinishSearch();
            return;
        }
        std::vector<std::string> leaveOut;
        for (const auto& [uid, dto] : collected_) leaveOut.push_back(uid);
        GameContext::CloudBackend().LoadPvpDefeatTargets(missing, battleRate_.Get(), last, true,
                                                         std::move(leaveOut));
        return;
    }
    // No rivals: whatever weaker ones were found go, and one widened query asks for all.
    collected_.clear();
    GameContext::CloudBackend().LoadPvpDefeatTargets(total, battleRate_.Get(), last, true);
}

void dlg_pvp_list::OnOpponentsReceived(std::shared_ptr<ProfileMap> found) {
    if (!found) {
        searchStep_ = 0;
        GameContext::DialogManager().ShowOk("System Error", "");
        return;
    }
    AddCollected(*found);
    FinishSearch();
}

void dlg_pvp_list::FinishSearch() {
    searchStep_ = 0;
    const auto targets = PvpLobbyData::MakeTargets(collected_, ServerNow());
    PvpLobbyData::SetTargets(targets);
    GameContext::Cooldowns().Stamp(CooldownKind::PVP_REFRESH);
    GameContext::UserDataManager().StampPvpTime();
    ShowOpponents(targets);
    SetRefreshText(GameContext::Cooldowns().GetRemainingText(CooldownKind::PVP_REFRESH));
}

void dlg_pvp_list::ShowOpponents(const PvpLobbyData::Targets& targets) {
    Show(empty_root.get(), false);
    eng::Transform* parent = grid ? grid->transform() : nullptr;
    Dialogs::DestroyChildren(parent);
    const auto tmpl = Dialogs::LoadRowTemplate(dlg_pvp_list_item::kTemplate);
    auto entries = targets.entries;
    // Equal battle rates keep the list's order (the uid order of the answer).
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a->GetProfile().GetBattleRate() < b->GetProfile().GetBattleRate();
    });
    int rows = 0;
    for (const auto& entry : entries) {
        if (!entry) continue;
        eng::GameObject* go = Dialogs::MakeRow(tmpl, parent);
        if (!go) break;
        go->AddComponent<dlg_pvp_list_item>()->SetData(this, entry);
        ++rows;
    }
    if (grid)
        if (auto* rect = dynamic_cast<eng::RectTransform*>(grid->transform()))
            rect->SetSizeDelta({rect->sizeDelta().x,
                                static_cast<float>(rows) * (grid->cellSize().y + grid->spacing().y) +
                                    30});
}

// ---- countdowns -------------------------------------------------------------------------

eng::Routine dlg_pvp_list::RefreshCountdownRoutine() {
    while (true) {
        auto& cooldowns = GameContext::Cooldowns();
        if (cooldowns.IsReady(CooldownKind::PVP_REFRESH)) {
            SetRefreshText("-");
            SetInteractable(btn_refresh.get(), true);
            co_return;
        }
        SetRefreshText(cooldowns.GetRemainingText(CooldownKind::PVP_REFRESH));
        co_await eng::WaitForSecondsRealtime(kSecond);
    }
}

eng::Routine dlg_pvp_list::LeagueEndCountdownRoutine() {
    const std::string endTo = Text(TextKey::PVP_LEAGUE_END_TO);
    while (true) {
        const DateTime now = ServerNow();
        if (!(now < leagueEnd_)) {
            SetInteractable(btn_ranking.get(), false);
            ComputeLeagueTimes();
            Show(league_end.get(), true);
            StartCoroutine(LeagueRestartCountdownRoutine());
            co_return;
        }
        UiUtil::SetText(txt_remaintime_end.get(),
                        endTo + GameUtil::FormatRemainTimeDetail(leagueEnd_, now));
        co_await eng::WaitForSecondsRealtime(kSecond);
    }
}

eng::Routine dlg_pvp_list::LeagueRestartCountdownRoutine() {
    Show(empty_root.get(), false);
    UiUtil::SetText(static_league_end.get(), TextKey::PVP_LEAGUE_END);
    const std::string restartTo = Text(TextKey::PVP_RESTART_TO);
    while (true) {
        const DateTime now = ServerNow();
        UiUtil::SetText(league_restart_remain.get(),
                        restartTo + GameUtil::FormatRemainTimeDetail(leagueStart_, now));
        if (!(now < leagueStart_)) {
            Show(league_end.get(), false);
            ShowMyScore(nullptr);
            SetInteractable(btn_ranking.get(), false);
            CheckLastWeekReward();
            StartOpponentSearch();
            UiUtil::SetText(txt_remaintime_end.get(),
                            Text(TextKey::PVP_LEAGUE_END_TO) +
                                GameUtil::FormatRemainTimeDetail(leagueEnd_, now));
            co_return;
        }
        co_await eng::WaitForSecondsRealtime(kSecond);
    }
}

}  // namespace Brevik
