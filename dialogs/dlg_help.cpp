/*
 * Shows help pages in a snapping scroll view, and a plain credits box. For help, SetData turns the
 * topic's rows into entries, creates one page object for each, sizes the content to fit and
 * connects the arrows to the ScrollSnap. From then on the snap drives the view: each release
 * reports a page to UpdateArrows, which decides which arrows are visible. Opening at a later page
 * goes through a routine that steps the snap forward.
 */
#include "dialogs/dlg_help.h"

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "dialogs/dialog_rows.h"
#include "foundation/ui/scroll_snap.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/waits.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

void dlg_help_item::Reflect(eng::reflect::TypeBuilder<dlg_help_item>& t) {
    t.Field("desc", &dlg_help_item::desc, Bind("desc"));
}

void dlg_help_item::SetData(const HelpEntry& entry) {
    // Binding happens once per page object, however often its text is set.
    if (!bound_) {
        bound_ = true;
        Util::UiBinder::BindComponents(*this);
    }
    UiUtil::SetText(desc.get(), entry.GetText());
}

void dlg_help::Reflect(eng::reflect::TypeBuilder<dlg_help>& t) {
    // scrollRect and snap share one path: both components are expected on the same object.
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_help::btn_close, Bind("btn_close"))
        .Field("btn_ok", &dlg_help::btn_ok, Bind("btn_ok"))
        .Field("txt_close", &dlg_help::txt_close, Bind("btn_ok/txt_close"))
        .Field("desc", &dlg_help::desc, Bind("desc"))
        .Field("scrollRect", &dlg_help::scrollRect, Bind("scrollRect"))
        .Field("snap", &dlg_help::snap, Bind("scrollRect"))
        .Field("contentRoot", &dlg_help::contentRoot, Bind("scrollRect/viewport/contentRoot"))
        .Field("right", &dlg_help::right, Bind("right"))
        .Field("left", &dlg_help::left, Bind("left"));
}

// The page and snap types are registered here as well, since the dialog relies on both.
void dlg_help::RegisterType() {
    eng::reflect::Registry::Register<dlg_help>("dlg_help");
    eng::reflect::Registry::Register<dlg_help_item>("dlg_help_item");
    eng::reflect::Registry::Register<Util::ScrollSnap>("ScrollSnap");
}

void dlg_help::SetData(GameDefine::HelpKind topic, int startPage) {
    Util::UiBinder::BindComponents(*this);
    eng::Ref<dlg_help> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetCloseText(txt_close.get());

    // pages and the page objects are both rebuilt from scratch, so the dialog can be filled again
    // with another topic.
    pages.clear();
    for (const auto& row : GameContext::LocalizeManager().GetHelpRows(topic))
        pages.emplace_back(row);
    eng::Transform* parent = contentRoot ? contentRoot->transform() : nullptr;
    DestroyChildren(parent);
    // The template is loaded only if there is a page to make; a null one is also skipped by the
    // measuring step below.
    const auto tmpl = pages.empty() ? nullptr : LoadRowTemplate(kPagePath);
    for (const auto& page : pages) {
        eng::GameObject* go = MakeRow(tmpl, parent);
        // The first page that cannot be made ends the loop, while pages keeps all its entries.
        if (!go) break;
        auto* view = go->AddComponent<dlg_help_item>();
        view->SetData(page);
    }
    // Counts the objects under the content root rather than the entries, so the arrows follow what
    // can really be swiped.
    const int count = parent ? parent->childCount() : 0;
    if (count < 2) {
        if (right) right->gameObject()->SetActive(false);
        if (left) left->gameObject()->SetActive(false);
    } else if (right) {
        right->gameObject()->SetActive(true);
    }
    UiUtil::SetOnClick(right.get(), [self] {
        if (self && self->snap) self->snap->SnapToNext();
    });
    UiUtil::SetOnClick(left.get(), [self] {
        if (self && self->snap) self->snap->SnapToPrev();
    });
    // The content is widened to hold all pages in a row. With cells 600 wide, spacing 20 and 3
    // pages, the width is (600 + 20) * 3 + 20 = 1880.
    if (contentRoot) {
        auto* rect = dynamic_cast<eng::RectTransform*>(contentRoot->transform());
        const auto cell = contentRoot->cellSize();
        const auto spacing = contentRoot->spacing();
        float height = cell.y;
        // The height comes from a throwaway instance of the page template, made without a parent
        // so it does not count as a page. The cell height remains if no instance or rect is
        // available.
        if (tmpl)
            if (eng::GameObject* probe = tmpl->Instantiate(nullptr)) {
                if (auto* r = dynamic_cast<eng::RectTransform*>(probe->transform()))
                    height = r->sizeDelta().y;
                eng::Object::DestroyImmediate(probe);
            }
        if (rect)
            rect->SetSizeDelta(
                {(cell.x + spacing.x) * static_cast<float>(pages.size()) + 20, height});
    }
    if (snap) {
        // A repeated SetData drops its earlier listener first, or one release would update the
        // arrows twice. -1 means none was added yet.
        if (releaseListener_ >= 0) snap->onRelease().RemoveListener(releaseListener_);
        releaseListener_ = snap->onRelease().AddListener([self](int page) {
            if (self) self->UpdateArrows(page);
        });
    }
    // startPage counts from 0, so the default needs no routine.
    if (startPage > 0) StartCoroutine(SkipToPageRoutine(startPage));
}

eng::Routine dlg_help::SkipToPageRoutine(int page) {
    // The wait lets SetData finish and a frame pass before the first snap.
    co_await eng::NextFrame();
    // One step per page: a start page of 2 snaps twice and ends on the third page, if the view
    // began on the first.
    for (int i = 0; i < page; ++i)
        if (snap) snap->SnapToNext();
}

// page counts from 0. With three pages, page 0 shows just the right arrow, page 1 both and page 2
// just the left. Below two page objects the arrows stay as SetData left them.
void dlg_help::UpdateArrows(int page) {
    const int count = contentRoot ? contentRoot->transform()->childCount() : 0;
    if (count < 2) return;
    if (right) right->gameObject()->SetActive(page + 1 < static_cast<int>(pages.size()));
    if (left) left->gameObject()->SetActive(page > 0);
}

void dlg_credits::Reflect(eng::reflect::TypeBuilder<dlg_credits>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_credits::btn_close, Bind("btn_close"))
        .Field("button_ok", &dlg_credits::button_ok, Bind("button_ok"))
        .Field("txt_close", &dlg_credits::txt_close, Bind("button_ok/txt_close"))
        .Field("title", &dlg_credits::title, Bind("title"))
        .Field("text", &dlg_credits::text, Bind("text"));
}

void dlg_credits::RegisterType() {
    eng::reflect::Registry::Register<dlg_credits>("dlg_credits");
}

// Both buttons share one close handler, and the body is a single localized text.
void dlg_credits::SetData() {
    Util::UiBinder::BindComponents(*this);
    eng::Ref<dlg_credits> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(button_ok.get(), close);
    SetCloseButton(btn_close.get());
    UiUtil::SetText(title.get(), TextKey::CREDITS);
    UiUtil::SetText(text.get(), TextKey::DEVELOPER);
}

}  // namespace Brevik::Dialogs
