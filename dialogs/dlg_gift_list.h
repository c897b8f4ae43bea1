#pragma once
// dlg_gift_list: the gift box. Its posts are the remote gifts it is given, the GiftMaster
// gifts (fixed and weekly) and one post per event, one entry per uid (a remote gift wins),
// only those available to this player; the ones not received by falling uid, then the
// received ones. A tap receives a gift: marked, granted and written in one save, then the
// popup (dlg_gift_rewarded with the gift's description, dlg_reward with its title without
// one). A gift without rewards is a message: the tap shows it and marks it read.
// - A gift marked already: "SYSTEM ERROR", nothing granted.
// dlg_gift_list_item: one row (a recycled cell of the list).
// dlg_gift_rewarded: dlg_reward's popup with the gift's description as its message.
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dlg_reward.h"
#include "dialogs/row_list_dialog.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/list_view_cell.h"
#include "player/gift_info.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_gift_rewarded : public dlg_reward {
  public:
    static constexpr const char* kDialogName = "dlg_gift_rewarded";
    static void Reflect(eng::reflect::TypeBuilder<dlg_gift_rewarded>& t);
    static void RegisterType();
};

class dlg_gift_list_item : public eng::ui::ListViewCell {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_gift_list_item>& t);

    void SetData(const GiftInfo& gift);
    void ShowReadMask();
    const std::optional<GiftInfo>& Gift() const { return gift; }
    // What a tap on the row does.
    void Receive();

  private:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> remain;
    eng::Ref<eng::GameObject> reward_root;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::GameObject> clear_root;
    eng::Ref<eng::GameObject> read_mask;
    eng::Ref<eng::ui::Button> mainbutton;
    bool isBound = false;
    std::optional<GiftInfo> gift;
    std::string message_;
};

class dlg_gift_list : public RowListDialog {
  public:
    static constexpr const char* kDialogName = "dlg_gift_list";
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_gift_list_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_gift_list>& t);
    static void RegisterType();

    void SetData(std::vector<GiftInfo> remoteGifts);
    const std::vector<GiftInfo>& ItemList() const { return itemList; }
    // The remote gifts it was given.
    const std::vector<GiftInfo>& Gifts() const { return remoteGifts_; }

  private:
    void BuildList(std::vector<GiftInfo> remoteGifts);
    int RowCount() const override;
    void FillRow(eng::ui::ListViewCell& cell, int dataIndex) override;

    eng::Ref<eng::ui::Text> desc;
    std::vector<GiftInfo> itemList;
    std::vector<GiftInfo> remoteGifts_;
};

}  // namespace Brevik::Dialogs
