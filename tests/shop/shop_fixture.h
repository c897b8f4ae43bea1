#pragma once
// The shop on the dialogs' road: the sample products, a stored save, taps on the rows'
// buttons and answers to the boxes they open, the counters and the stored save read back.
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>

#include "data/prefs_store.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_reward.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/ugui_dialogs.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "shop/dlg_shop.h"
#include "shop/dlg_shop_item.h"
#include "shop/shop_item_state.h"

namespace Brevik::testing {

// Counts the lines of the player data's saves.
class SaveCounter : public spdlog::sinks::base_sink<std::mutex> {
  public:
    int saves = 0;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string text(msg.payload.data(), msg.payload.size());
        if (text.rfind("saved the player's data", 0) == 0) ++saves;
    }
    void flush_() override {}
};

class ShopRoad : public DialogRoad {
  protected:
    using Focus = Shop::dlg_shop::ShopFocus;
    static constexpr const char* kGrid = "scrollRect/viewport/content/grid/";

    ~ShopRoad() override {
        if (counter_) eng::log::Get("UserDataManager")->sinks().pop_back();
    }

    // A new run whose player holds these balances.
    void Player(nlohmann::json balances, const MasterEdit& edit = {}) {
        balances["nick"] = "Tester";
        Fresh(balances, edit);
        Frames(10);  // the store and the advertisements get ready
    }
    Shop::dlg_shop* OpenShop(Focus focus = Focus::NONE) {
        auto* shop = Shop::dlg_shop::Open(focus);
        Frames(60);
        return shop;
    }
    static Shop::dlg_shop_item* Row(Shop::dlg_shop* shop, int itemId) {
        for (const auto& row : shop->Rows())
            if (row && row->State()->GetItemId() == itemId) return row.get();
        return nullptr;
    }
    static bool Listed(Shop::dlg_shop* shop, int itemId) { return Row(shop, itemId) != nullptr; }
    void TapBuy(Shop::dlg_shop* shop, int itemId) {
        Tap(shop, std::string(kGrid) + "item_" + std::to_string(itemId) + "/btn_buy");
        Frames(30);
    }
    // Answers the question on top; false when there is none.
    bool Answer(bool yes) {
        auto* ask = Top<Core::Dialog::UGUI::DefaultYesNo>();
        if (!ask) return false;
        Tap(*(yes ? ask->button_yes_() : ask->button_no_())->gameObject());
        Frames(40);
        return true;
    }
    // Taps buy and says yes; whether a question came.
    bool Buy(Shop::dlg_shop* shop, int itemId) {
        TapBuy(shop, itemId);
        return Answer(true);
    }
    // The text of the OK box on top ("" when none).
    static std::string OkText() {
        auto* ok = Top<Core::Dialog::UGUI::DefaultOk>();
        return ok && ok->txt_desc_() ? ok->txt_desc_()->text() : std::string();
    }
    // Closes the dialogs above the shop (reward, boxes).
    void CloseAbove(Shop::dlg_shop* shop) {
        for (int i = 0; i < 5 && Dialogs().TopDialog() && Dialogs().TopDialog() != shop; ++i) {
            Dialogs().TopDialog()->Close(false);
            Frames(10);
        }
    }
    void CloseAll() {
        Dialogs().CloseAll(false);
        Frames(10);
    }
    static int Pref(const std::string& key) { return GameContext::Prefs().GetInt(key, 0); }
    // The SHOP_DAILY rule ready again, as the next day brings it.
    static void NextDay() {
        // Daily rules count days on the trusted clock only.
        GameContext::ServerTime().SetSynced(true);
        GameContext::Cooldowns().SetLastRun(
            GameDefine::CooldownKind::SHOP_DAILY,
            GameContext::ServerTime().GetNow() - std::chrono::hours(48));
    }
    eng::services::LocalPurchaseStore& Store() {
        return eng::services::Services::Of(session->runtime()).localPurchases();
    }
    SaveCounter& CountSaves() {
        counter_ = std::make_shared<SaveCounter>();
        auto log = eng::log::Get("UserDataManager");
        log->sinks().push_back(counter_);
        log->set_level(spdlog::level::info);
        return *counter_;
    }
    // One ShopMaster row of the run's data, edited.
    static MasterEdit EditRow(int itemId, std::function<void(nlohmann::json&)> edit) {
        return [itemId, edit](const std::string& name, std::vector<nlohmann::json>& rows) {
            if (name != "ShopMaster") return;
            for (auto& r : rows)
                if (r.value("item_id", 0) == itemId) edit(r);
        };
    }

    std::shared_ptr<SaveCounter> counter_;
};

}  // namespace Brevik::testing
