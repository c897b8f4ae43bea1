/*
 * Drives the summon bar with two clocks. Tick runs in game time and moves the queue through its
 * phases, filling the current token and spawning from it. TickAnimations runs in real time and
 * drains the flights and token animations that a token's first spawn waits for, so a battle has to
 * call both. The queue lists its tokens as references that can turn null, hence the check at each
 * use. Each token stores its own tap priority, while the queue keeps those numbers free of gaps.
 */
#include "battle/summon_order_queue.h"

#include <algorithm>

#include "battle/battle_main.h"
#include "battle/battle_random.h"
#include "battle/battle_side_controller.h"
#include "battle/monster_manager.h"
#include "battle_view/go_summon_order.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"

namespace Brevik {

namespace {
eng::GameObject* TokenChild(eng::GameObject* root, const char* name) {
    // The name may be a path, as in "countRoot/txt_count".
    eng::Transform* t = root->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}
template <class T>
T* TokenPart(eng::GameObject* root, const char* name) {
    // Null only when the child itself is absent; a child without the component gets one added. A
    // bare token therefore has null parts, which is why the setters test them before use.
    eng::GameObject* go = TokenChild(root, name);
    if (!go) return nullptr;
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
}
void ShowPart(const eng::Ref<eng::GameObject>& part, bool show) {
    if (auto* go = part.get(); go && go->activeSelf() != show) go->SetActive(show);
}
}  // namespace

// Has to run before any setter touches the parts, so Init calls it first. The names must match the
// template's children letter for letter, "piriority" included.
void GoSummonOrder::Bind() {
    if (bound_) return;
    bound_ = true;
    eng::GameObject* self = gameObject();
    frame_ = TokenPart<eng::ui::Image>(self, "frame");
    countRoot_ = TokenChild(self, "countRoot");
    txt_count_ = TokenPart<eng::ui::Text>(self, "countRoot/txt_count");
    piriority_root_ = TokenChild(self, "piriority_root");
    txt_piriority_ = TokenPart<eng::ui::Text>(self, "piriority_root/txt_piriority");
    fx_boost_ = TokenChild(self, "fx_boost");
    summon_book_icon_ = TokenChild(self, "summon_book_icon");
}

void GoSummonOrder::SetFill(float v) {
    fill_ = v;
    if (auto* f = frame_.get()) f->SetFillAmount(v);
}

// Index 0 means no priority and hides the badge; the old number stays in the hidden text.
void GoSummonOrder::SetPiriorityIndex(int index) {
    priority_ = index;
    ShowPart(piriority_root_, index != 0);
    if (auto* t = txt_piriority_.get(); t && index != 0) t->SetText(std::to_string(index));
}

void GoSummonOrder::SetCountInfo(int count) {
    shownCount_ = count;
    if (auto* t = txt_count_.get()) t->SetText(std::to_string(count));
}

void GoSummonOrder::Boost(bool on) {
    boost_ = on;
    ShowPart(fx_boost_, on);
}

void GoSummonOrder::Init(SummonOrderQueue* queue, std::shared_ptr<SummonOrderSlot> slot) {
    Bind();
    queue_ = queue;
    slot_ = std::move(slot);
    // A token from the pool keeps nothing of its last order: a left-over timer start would
    // ignore taps, a left-over arrival would hold it from ever being ready.
    processing_ = false;
    arrival_ = 0.0f;
    pendingCountAnimations_ = 0;
    countAnimation_ = 0.0f;
    SetPiriorityIndex(0);
    Boost(false);
    // A slot without a summon time reports progress 1, so its token starts out full.
    SetFill(slot_ ? std::min(slot_->GetProgress(), 1.0f) : 0.0f);
    const bool hero = slot_ && slot_->GetSummonKind() == GameDefine::SummonOrigin::Hero;
    if (auto* f = frame_.get()) f->SetColor(hero ? eng::Color(1, 0, 0, 0.8f) : eng::Color(0, 0, 0, 0.8f));
    ShowPart(summon_book_icon_, hero);
    // A new order holds one copy and shows no badge; AddSummonCount shows it from the second copy
    // on.
    ShowPart(countRoot_, false);
    SetCountInfo(slot_ ? slot_->GetCount() : 0);
}

void GoSummonOrder::AddSummonCount() {
    slot_->AddCount();
    // Each added copy owes one count animation, and IsSummonReady stays false until all of them
    // have played.
    ++pendingCountAnimations_;
    // The badge shows the copies still to come.
    ShowPart(countRoot_, slot_->GetCount() > 1);
    SetCountInfo(slot_->GetCount());
}

bool GoSummonOrder::IsSummonReady() const {
    // The fill may be complete while an animation still plays. Tick then goes on filling past 1,
    // and SpawnOne discards the surplus.
    return slot_->GetProgress() >= 1.0f && arrival_ <= 0.0f && pendingCountAnimations_ == 0;
}

void GoSummonOrder::SummonProcess(float seconds, bool boost) {
    // On its first fill step the token gives up its priority and stops reacting to taps. With
    // priorities 1, 2 and 3, starting the first turns the others into 1 and 2, so the next tapped
    // order is ready to be picked.
    if (!processing_) {
        processing_ = true;
        if (queue_) queue_->ClearPriority(this);
    }
    slot_->Tick(seconds);
    SetFill(std::min(slot_->GetProgress(), 1.0f));
    if (boost) Boost(true);
}

void GoSummonOrder::SummonChildProcess(float seconds, bool boost) {
    slot_->Tick(seconds);
    // Further copies are measured against the same-summon share. With a summon time of 4 and a
    // share of 25 percent, one copy needs 1 second, so 0.5 seconds shows a half-filled frame.
    SetFill(std::min(slot_->GetFillRate(), 1.0f));
    if (boost) Boost(true);
}

// Works as a toggle: a second tap takes the priority back, and the tokens tapped later move up.
void GoSummonOrder::Tap() {
    if (processing_ || !queue_) return;
    if (priority_ != 0)
        queue_->ClearPriority(this);
    else
        SetPiriorityIndex(queue_->GetNextPriorityIndex());
}

void GoSummonOrder::TickAnimations(float realDt) {
    if (arrival_ > 0.0f) arrival_ = std::max(0.0f, arrival_ - realDt);
    if (pendingCountAnimations_ > 0) {
        countAnimation_ += realDt;
        // The animations play one after another and a call ends at most one, since the surplus
        // time is dropped. Three added copies need at least three calls.
        if (countAnimation_ >= kArrivalSeconds) {
            countAnimation_ = 0.0f;
            --pendingCountAnimations_;
        }
    }
}

SummonOrderQueue::SummonOrderQueue(BattleSideController* side, eng::Transform* bar,
                                   float sameSummonPercent)
    : bar_(bar),
      side_(side),
      sameSummonPercent_(sameSummonPercent),
      tokenTemplate_(eng::Resources::Load<eng::GameObjectTemplate>(kTokenTemplate)) {}

SummonOrderQueue::~SummonOrderQueue() = default;

// Tokens are kept, so orders queued before Run are served, and a partly filled slot keeps its
// elapsed time.
void SummonOrderQueue::Run() {
    running_ = true;
    phase_ = Phase::Waiting;
    current_ = nullptr;
}

void SummonOrderQueue::Stop() {
    // Resetting the factor also switches off the boost effect on the tokens.
    SetSpeedFactor(1.0f);
    running_ = false;
}

void SummonOrderQueue::Clear() {
    for (auto& token : tokens_)
        if (auto* t = token.get()) eng::Object::Destroy(t->gameObject());
    tokens_.clear();
    // Flights go with their tokens, so none lands after a clear. running_ is untouched: a running
    // queue accepts new orders straight away.
    flights_.clear();
    current_ = nullptr;
    phase_ = Phase::Waiting;
}

int SummonOrderQueue::GetQueuedCount() const {
    int n = 0;
    // Counts copies, not tokens: two tokens holding 3 and 1 give 4.
    for (const auto& token : tokens_)
        if (auto* t = token.get()) n += t->Order().GetCount();
    return n;
}

void SummonOrderQueue::SetSpeedFactor(float factor) {
    speedFactor_.Set(factor);
    // Only switching off is done here, for all tokens at once. Switching on reaches a token
    // through its next fill step.
    if (factor <= 1.0f)
        for (auto& token : tokens_)
            if (auto* t = token.get()) t->Boost(false);
}

GoSummonOrder* SummonOrderQueue::GetOrCreateOrder(int monsterIndex,
                                                  GameDefine::SummonOrigin origin) {
    for (auto& token : tokens_) {
        auto* t = token.get();
        if (t && t->Order().GetMonsterIndex() == monsterIndex &&
            t->Order().GetSummonKind() == origin) {
            // This may be the token now filling, or one still hidden while its first order flies;
            // the copy joins it either way.
            t->AddSummonCount();
            return t;
        }
    }
    eng::GameObject* object = tokenTemplate_ ? eng::Instantiate(tokenTemplate_, bar_) : nullptr;
    if (object)
        object->SetName("summon_order");
    else
        object = eng::GameObject::Create("summon_order", bar_);
    // Slots are laid out by index: the third token has two before it and sits at 37.5 + 2 * 75 =
    // 187.5. Finish uses the same formula.
    const float x = 37.5f + static_cast<float>(tokens_.size()) * kTokenSpacing;
    object->transform()->SetLocalPosition({x, 0, 0});
    auto* token = object->GetComponent<GoSummonOrder>();
    if (!token) token = object->AddComponent<GoSummonOrder>();
    const auto entry = side_->FindMonsterEntry(monsterIndex);
    // Without an owned monster the time is 0 and the order is due at once.
    const float time =
        entry && entry->GetOwnedMonster() ? entry->GetOwnedMonster()->GetSummonCooldown() : 0.0f;
    token->Init(this, std::make_shared<SummonOrderSlot>(monsterIndex, time, origin, 1, 1.0f,
                                                        sameSummonPercent_));
    tokens_.emplace_back(token);
    // Stays hidden until AddOrder or a landing flight shows it.
    token->Hide();
    return token;
}

void SummonOrderQueue::AddOrder(int monsterIndex, GameDefine::SummonOrigin origin) {
    auto* token = GetOrCreateOrder(monsterIndex, origin);
    token->Show();
    token->OrderArriveAnimation();
}

void SummonOrderQueue::AddOrderFrom(int monsterIndex, eng::Vector3 worldPosition,
                                    GameDefine::SummonOrigin origin) {
    // The copy is counted at take-off, not on landing, so GetQueuedCount includes orders in
    // flight.
    GoSummonOrder* token = GetOrCreateOrder(monsterIndex, origin);
    const eng::Vector3 target = token->transform()->position();
    eng::Vector3 middle = (worldPosition + target) * 0.5f;
    if (side_) {
        BattleRandom& cosmetic = side_->Battle().CosmeticRandom();
        const float side = cosmetic.Range(0, 2) == 0 ? 1.0f : -1.0f;
        middle.x += side * cosmetic.Range(-100.0f, 100.0f);
    }
    flights_.push_back(Flight{token, worldPosition, middle, kFlySeconds});
}

int SummonOrderQueue::GetNextPriorityIndex() const {
    // With 1 and 2 given out the next is 3; with none it is 1.
    int highest = 0;
    for (const auto& token : tokens_)
        if (auto* t = token.get()) highest = std::max(highest, t->piriorityIndex());
    return highest + 1;
}

void SummonOrderQueue::ClearPriority(GoSummonOrder* token) {
    if (!token) return;
    const int mine = token->piriorityIndex();
    // Closes the gap: clearing 2 out of 1, 2, 3 leaves 1 alone and turns 3 into 2. PickNextOrder
    // looks for exactly 1, so a gap at the front would make it ignore the tapped order.
    if (mine != 0)
        for (auto& other : tokens_)
            if (auto* t = other.get(); t && t != token && t->piriorityIndex() > mine)
                t->SetPiriorityIndex(t->piriorityIndex() - 1);
    token->SetPiriorityIndex(0);
}

GoSummonOrder* SummonOrderQueue::PickNextOrder() const {
    for (const auto& token : tokens_)
        if (auto* t = token.get(); t && t->piriorityIndex() == 1) return t;
    for (const auto& token : tokens_)
        if (auto* t = token.get()) return t;
    return nullptr;
}

void SummonOrderQueue::TickAnimations(float realDt) {
    for (auto& token : tokens_)
        if (auto* t = token.get()) t->TickAnimations(realDt);
    for (auto& flight : flights_) {
        flight.remaining -= realDt;
        if (flight.remaining > 0.0f) continue;
        if (GoSummonOrder* t = flight.token.get()) {
            if (!t->IsVisible()) t->Show();
            t->OrderArriveAnimation();
        }
    }
    // Landed flights are removed after the loop because erasing inside it would invalidate the
    // iteration. A flight whose token is gone simply expires.
    std::erase_if(flights_, [](const Flight& f) { return f.remaining <= 0.0f; });
}

void SummonOrderQueue::SpawnOne(GoSummonOrder& token) {
    auto& slot = token.Order();
    // The next copy fills from zero; time beyond the full mark is not carried over.
    slot.ResetElapsed();
    const auto entry = side_->FindMonsterEntry(slot.GetMonsterIndex());
    if (entry && entry->GetOwnedMonster() && side_->GetMonsterManager())
        side_->GetMonsterManager()->SpawnMonster(entry->GetOwnedMonster(), slot.GetSummonKind(),
                                                 1.0f, false);
    slot.RemoveCount();  // a refused spawn still takes one from the count
    token.SetCountInfo(slot.GetCount());
}

void SummonOrderQueue::Finish(GoSummonOrder* token) {
    // The token leaves the list before the relayout, so the ones behind it close up. Dead
    // references are dropped in the same pass.
    std::erase_if(tokens_, [&](const auto& r) { return r.get() == token || !r.get(); });
    eng::Object::Destroy(token->gameObject());
    for (std::size_t i = 0; i < tokens_.size(); ++i)  // relayout without a gap
        if (auto* t = tokens_[i].get())
            t->transform()->SetLocalPosition({37.5f + static_cast<float>(i) * kTokenSpacing, 0, 0});
    current_ = nullptr;
    phase_ = Phase::Done;
}

void SummonOrderQueue::Tick(float dt) {
    if (!running_) return;
    const float step = dt * speedFactor_.Get();
    const bool boost = speedFactor_.Get() > 1.0f;
    // After a finished token one whole Tick passes before the next can start.
    if (phase_ == Phase::Done) {
        phase_ = Phase::Waiting;
        return;
    }
    if (phase_ == Phase::Waiting) {
        if (tokens_.empty() || isPaused_) return;
        GoSummonOrder* next = PickNextOrder();
        // A hidden token holds up the queue: if the picked order is still flying, visible ones
        // behind it wait too.
        if (!next || !next->IsVisible()) return;
        current_ = next;
        // Falls through, so the new token gets its first fill step in this same Tick.
        phase_ = Phase::Filling;
    }
    GoSummonOrder* token = current_.get();
    // The token's object was destroyed from elsewhere; go back and pick another.
    if (!token) {
        phase_ = Phase::Waiting;
        return;
    }
    if (phase_ == Phase::Filling) {
        if (!token->IsSummonReady()) {
            token->SummonProcess(step, boost);
            return;
        }
        SpawnOne(*token);
        if (token->Order().GetCount() <= 0) {
            Finish(token);
            return;
        }
        phase_ = Phase::Children;
        token->SummonChildProcess(step, boost);
        return;
    }
    // Children.
    if (token->Order().GetFillRate() < 1.0f) {
        token->SummonChildProcess(step, boost);
        return;
    }
    // At most one monster spawns per Tick. With a share of 0 and a count of 3, the copies come out
    // on three successive Ticks. Unlike the first spawn, this one does not wait for animations.
    SpawnOne(*token);
    if (token->Order().GetCount() <= 0)
        Finish(token);
    else
        token->SummonChildProcess(step, boost);
}

}  // namespace Brevik
