#pragma once
// DelegateList: the older widget kit's call-back lists (a button's click, a toggle's
// change, a tweener's finish). Unlike the canvas kit's events there are no template-made
// entries: Clear empties the list. Execute runs a snapshot, so a delegate may add, remove
// or clear (a removed one that has not run yet is skipped) and may even destroy its
// widget at once. A cloned widget starts without call-backs: they belong to the code that
// added them. Frame-loop only.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace eng::widgets {

class DelegateList {
  public:
    using Fn = std::function<void()>;

    DelegateList() : state_(std::make_shared<State>()) {}
    DelegateList(const DelegateList&) : state_(std::make_shared<State>()) {}
    // A list that goes (its widget destroyed) stops a run of it that is under way.
    ~DelegateList() { state_->entries.clear(); }
    DelegateList& operator=(const DelegateList& other) {
        if (this != &other) Clear();
        return *this;
    }

    int Add(Fn fn) {
        const int id = ++state_->nextId;
        if (fn) state_->entries.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void Remove(int id) {
        std::erase_if(state_->entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { state_->entries.clear(); }
    // Clear, then Add.
    int Set(Fn fn) {
        Clear();
        return Add(std::move(fn));
    }
    int size() const { return static_cast<int>(state_->entries.size()); }
    bool empty() const { return state_->entries.empty(); }

    void Execute() const {
        // The state outlives this list while the snapshot runs.
        const std::shared_ptr<State> state = state_;
        const std::vector<Entry> snapshot = state->entries;
        for (const auto& e : snapshot) {
            const bool live = std::any_of(state->entries.begin(), state->entries.end(),
                                          [&](const Entry& x) { return x.id == e.id; });
            if (live && *e.fn) (*e.fn)();
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Fn> fn;
    };
    struct State {
        std::vector<Entry> entries;
        int nextId = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace eng::widgets
