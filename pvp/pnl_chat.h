#pragma once
// pnl_chat: the world chat panel of the battle screen (on "MainCanvas/pnl_chat" of the battle
// template, whose btn_chat calls Show). It shows the chat service's lines in a list view of
// recycled cells (pnl_chat_item; operator lines, sender "gm", with their own template), sends
// the player's line (at most one per 5 s of real time; refused for a player on the remote
// chat stop list, who is then switched off) and switches the connection on and off (the
// protected pref "chat_disconnect": 0 on, anything else off; the first showing switches it
// on). A new line reloads the list at the bottom unless the reader has scrolled up in an
// overflowing list; coming back to the bottom brings the waiting lines in.
// SetData runs once before the first showing; it connects only when chat is on and the
// remote switch close_chat_backend is off (hiding and destroying then disconnect). Texts
// show with rich text off. While the panel is hidden the battle's chat ticker shows the
// newest line; the panel clears its queue when shown and restarts it when hidden.
#include <string>
#include <vector>

#include "battle/battle_chat_line.h"
#include "data/chat_message.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subscription.h"
#include "platform/tween/tweener.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"

namespace eng::ui {
class Button;
class CanvasGroup;
class Image;
class InputField;
class ListView;
class Text;
}  // namespace eng::ui

namespace Brevik {

class pnl_chat_item : public eng::ui::ListViewCell {
  public:
    static void Reflect(eng::reflect::TypeBuilder<pnl_chat_item>& t);
    static void RegisterType();

    void SetData(const ChatMessage& line);
    void Refresh();
    const ChatMessage& data() const { return data_; }
    eng::ui::Text* msgText() const { return msg.get(); }
    eng::ui::Image* iconImage() const { return icon.get(); }
    eng::ui::Image* frameImage() const { return iconFrame.get(); }
    eng::ui::Button* mainButton() const { return btn_main.get(); }
    // The sprite name set on the icon.
    const std::string& iconSprite() const { return iconSprite_; }

  private:
    eng::Ref<eng::ui::Image> icon, iconFrame;
    eng::Ref<eng::ui::Text> msg, nick;
    eng::Ref<eng::ui::Button> btn_main;
    ChatMessage data_{"", "", "", 0, 0};
    std::string iconSprite_;
    int shownIcon_ = -1;  // the monster index the icon shows (-1: none yet)
    bool bound_ = false;
};

class pnl_chat : public eng::MonoBehaviour, public eng::ui::IListViewDataSource {
  public:
    static constexpr const char* kItemTemplate = "UI/pnl_chat_item";
    static constexpr const char* kOperatorItemTemplate = "UI/pnl_chat_item_gm";
    static constexpr const char* kDisconnectPref = "chat_disconnect";
    static constexpr const char* kFirstPref = "chat_first";
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kSendSeconds = 5.0f;
    static constexpr float kFollowSeconds = 0.2f;
    // Below it the reader has scrolled up; at or above the follow mark they are back down.
    static constexpr float kReadingMark = 0.925f;
    static constexpr float kFollowMark = 0.98f;

    static void Reflect(eng::reflect::TypeBuilder<pnl_chat>& t);
    static void RegisterType();
    // The ticker's monster icons from the master data (for any chat line).
    static const ChatIconSource& MonsterIcons();

    pnl_chat() = default;
    pnl_chat(const pnl_chat& other) : eng::MonoBehaviour(other) {}
    void OnDestroy() override;

    void SetChatLine(BattleChatLine* line);
    void SetData();
    void Show();
    void Hide();
    bool IsOpen() const;
    bool IsChatOn() const;
    void ToggleConnection();
    void OnSendClicked();
    void RefreshInputState();
    void Reload();
    bool IsListOverflowing(int count) const;
    void OnMessageAdded(const ChatMessage& line);

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;

    bool isSetUp() const { return setUp_; }
    bool isHiding() const { return hiding_; }
    bool maySend() const { return maySend_; }
    bool newLinesWaiting() const { return newLinesWaiting_; }
    int cellCount() const { return cellCount_; }
    float cellHeight() const { return cellHeight_; }
    eng::ui::ListView* scroller_() const { return scroller.get(); }
    eng::ui::InputField* input() const { return input_code.get(); }
    eng::ui::Button* sendButton() const { return btn_send.get(); }
    eng::ui::Button* switchButton() const { return btn_disconnect.get(); }
    eng::ui::Text* switchLabel() const { return txt_disconnect.get(); }
    eng::ui::Text* placeholder() const { return txtplace.get(); }

  private:
    void Bind();
    void SendInput();
    void FadeTo(float from, float to);
    bool RefreshInPlace();
    BattleChatLine* Ticker() const;
    static eng::Routine SendCooldownRoutine(eng::Ref<pnl_chat> self);
    static eng::Routine FollowRoutine(eng::Ref<pnl_chat> self);
    static eng::Routine HideRoutine(eng::Ref<pnl_chat> self);

    eng::Ref<eng::ui::ListView> scroller;
    eng::Ref<eng::ui::Button> btn_close, btn_send, btn_disconnect;
    eng::Ref<eng::ui::Text> txt_send, txt_disconnect, txtplace, txt_input;
    eng::Ref<eng::ui::InputField> input_code;

    eng::Ref<pnl_chat_item> itemTemplate_;
    eng::Ref<pnl_chat_item> operatorTemplate_;
    float cellHeight_ = 100.0f;
    int cellCount_ = 0;
    eng::Ref<eng::ui::CanvasGroup> group_;
    bool hiding_ = true;
    eng::Ref<eng::RectTransform> scrollerRect_;
    bool maySend_ = true;
    bool newLinesWaiting_ = false;

    struct LiveCell {
        int index;
        pnl_chat_item* cell;
    };
    std::vector<LiveCell> live_;
    eng::Ref<BattleChatLine> line_;
    eng::rx::Subscription subscription_;
    eng::tween::Tweener fade_;
    bool bound_ = false;
    bool setUp_ = false;
};

}  // namespace Brevik
