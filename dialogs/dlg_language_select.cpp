/*
 * Offers the languages as buttons and restarts from kRestartScene once a new one is confirmed.
 * SetData wires the buttons from one table and hides those that the master data has not unlocked.
 * A press goes to Choose, which asks first and then stores the language, closes the dialog and
 * changes the scene, in that order.
 */
#include "dialogs/dlg_language_select.h"

#include <any>
#include <optional>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::CommonValueKey;
using GameDefine::Language;
using GameDefine::TextKey;

void dlg_language_select::Reflect(eng::reflect::TypeBuilder<dlg_language_select>& t) {
    using D = dlg_language_select;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("txtclose", &D::txtclose, Bind("btn_ok/txtclose"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("btn_eng", &D::btn_eng, Bind("btn_eng"))
        .Field("txt_eng", &D::txt_eng, Bind("btn_eng/txt_eng"))
        .Field("btn_kor", &D::btn_kor, Bind("btn_kor"))
        .Field("txt_kor", &D::txt_kor, Bind("btn_kor/txt_kor"))
        .Field("btn_jpn", &D::btn_jpn, Bind("btn_jpn"))
        .Field("txt_jpn", &D::txt_jpn, Bind("btn_jpn/txt_jpn"))
        .Field("btn_chn", &D::btn_chn, Bind("btn_chn"))
        .Field("txt_chn", &D::txt_chn, Bind("btn_chn/txt_chn"))
        .Field("btn_es", &D::btn_es, Bind("btn_es"))
        .Field("txt_es", &D::txt_es, Bind("btn_es/txt_es"))
        .Field("btn_ru", &D::btn_ru, Bind("btn_ru"))
        .Field("txt_ru", &D::txt_ru, Bind("btn_ru/txt_ru"))
        .Field("btn_de", &D::btn_de, Bind("btn_de"))
        .Field("txt_de", &D::txt_de, Bind("btn_de/txt_de"))
        .Field("btn_fr", &D::btn_fr, Bind("btn_fr"))
        .Field("txt_fr", &D::txt_fr, Bind("btn_fr/txt_fr"));
}

void dlg_language_select::RegisterType() {
    eng::reflect::Registry::Register<dlg_language_select>("dlg_language_select");
}

void dlg_language_select::SetData() {
    Util::UiBinder::BindComponents(*this);
    using Util::UiUtil;
    eng::Ref<dlg_language_select> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    // Only the close button, the title and the first three languages get their text here; the
    // other five language labels are left as they are.
    UiUtil::SetText(txtclose.get(), TextKey::CLOSE);
    UiUtil::SetText(title.get(), TextKey::DLG_LANG_SELECT_TITLE);
    UiUtil::SetText(txt_eng.get(), TextKey::LANG_ENG);
    UiUtil::SetText(txt_kor.get(), TextKey::LANG_KOR);
    UiUtil::SetText(txt_jpn.get(), TextKey::LANG_JPN);

    // One row per button. The unlock key decides two things below: whether the button is shown,
    // and which question its press asks.
    struct Offer {
        eng::ui::Button* button;
        Language language;
        std::optional<CommonValueKey> unlock;  // none: always offered
    };
    const Offer offers[] = {
        {btn_eng.get(), Language::Eng, std::nullopt},
        {btn_kor.get(), Language::Kor, std::nullopt},
        {btn_jpn.get(), Language::Jpn, std::nullopt},
        {btn_chn.get(), Language::Chn, CommonValueKey::UNLOCK_LAN_CHN},
        {btn_es.get(), Language::Es, CommonValueKey::UNLOCK_LAN_ES},
        {btn_ru.get(), Language::Ru, CommonValueKey::UNLOCK_LAN_RU},
        {btn_de.get(), Language::De, CommonValueKey::UNLOCK_LAN_DE},
        {btn_fr.get(), Language::Fr, CommonValueKey::UNLOCK_LAN_FR},
    };
    const auto& master = GameContext::MasterDatabase();
    for (const Offer& offer : offers) {
        // A button that was not bound is skipped, and the remaining languages are still set up.
        if (!offer.button) continue;
        // Languages without a key are always shown; one with a key is shown only when its value is
        // 1, so 0 or 2 hides it.
        const bool shown = !offer.unlock || master.GetCommonInt(*offer.unlock, 1) == 1;
        offer.button->gameObject()->SetActive(shown);
        // The five languages with an unlock key ask ASK_CHANGE_LANG_AUTO, the three without one
        // ask ASK_CHANGE_LANG.
        const TextKey question =
            !offer.unlock ? TextKey::ASK_CHANGE_LANG : TextKey::ASK_CHANGE_LANG_AUTO;
        // Copied because offers is a local array: a callback holding a reference to its row would
        // dangle as soon as SetData returns.
        const Language language = offer.language;
        UiUtil::SetOnClick(offer.button, [self, language, question] {
            if (self) self->Choose(language, question);
        });
    }
}

// Choosing the current language does nothing at all: no question appears and the dialog stays
// open.
void dlg_language_select::Choose(Language language, TextKey question) {
    if (language == GameContext::UserDataManager().GetLanguage()) return;
    eng::Ref<dlg_language_select> self(this);
    GameContext::DialogManager().ShowYesNo(
        question,
        [self, language](bool yes) {
            if (!yes) return;
            // Stored before the scene change, so the scene that starts next already finds the new
            // language. Only closing depends on the dialog still existing; the language and the
            // scene change go ahead without it.
            GameContext::UserDataManager().SetLanguage(language);
            if (self) self->Close(true);
            GameContext::SceneMover().MoveSceneWithFade(kRestartScene, std::any());
        },
        true, true);
}

}  // namespace Brevik::Dialogs
