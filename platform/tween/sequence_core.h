#pragma once
// Internal: a sequence's timeline of nested tweens and call-backs. Items are kept sorted
// by start time once the sequence starts; before that the timeline can still change.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_core.h"

namespace eng::tween::detail {

class SequenceCore final : public TweenCore {
  public:
    explicit SequenceCore(TweenManager& manager);

    // Timeline building; false (and a logged error) when the sequence already started or
    // the tween cannot be nested (dead, started, nested elsewhere, or this sequence).
    bool Insert(float at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Prepend(const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(float interval);
    bool PrependInterval(float interval);
    bool InsertCallback(float at, std::function<void()> callback);
    bool AppendCallback(std::function<void()> callback);
    bool PrependCallback(std::function<void()> callback);

  protected:
    bool Startup() override;
    void Render(int cycle, float from, float to, UpdateMode mode) override;
    void BeginCycle(bool forward) override;
    bool RendersEveryCycle() const override { return true; }
    void OnKilled(bool fireCallbacks) override;

  private:
    struct Item {
        std::shared_ptr<TweenCore> tween;  // null for a call-back
        Callback callback;
        float start = 0;
        float end = 0;
    };
    bool Editable(const char* what) const;
    bool CanNest(const std::shared_ptr<TweenCore>& tween) const;
    void Shift(float by);
    void RenderChild(Item& item, float to, UpdateMode mode);

    std::vector<Item, PoolAllocator<Item>> items_;
    float lastInsertTime_ = 0;
    bool cycleFresh_ = true;  // call-backs at time 0 still due in this cycle
};

}  // namespace eng::tween::detail
