#pragma once
// A list of live nodes that can be walked while nodes are added or killed from inside
// the walk. Killed nodes are skipped at once and erased when no walk is running, so a
// node is never destroyed while one of its call-backs is on the stack. Node needs a
// public `bool alive`.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace eng::rx::detail {

template <class Node>
class LiveList {
  public:
    LiveList() = default;
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;

    void Add(std::shared_ptr<Node> node) { nodes_.push_back(std::move(node)); }

    // Calls fn(Node&) for each node alive now and still alive when reached. Nodes added
    // during the walk are not visited by it.
    template <class F>
    void ForEach(F&& fn) {
        Walk walk(*this);
        const std::size_t count = nodes_.size();
        for (std::size_t i = 0; i < count && i < nodes_.size(); ++i) {
            Node& node = *nodes_[i];
            if (node.alive) fn(node);
        }
    }

    // Runs fn() as a walk: killed nodes stay in place until it returns.
    template <class F>
    void Hold(F&& fn) {
        Walk walk(*this);
        fn();
    }

    // Call after setting a node's `alive` to false.
    void NodeKilled() {
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

    void KillAll() {
        for (auto& node : nodes_) node->alive = false;
        NodeKilled();
    }

    bool AnyAlive() const {
        for (const auto& node : nodes_)
            if (node->alive) return true;
        return false;
    }

    std::size_t size() const { return nodes_.size(); }

  private:
    struct Walk {
        explicit Walk(LiveList& list) : list(list) { ++list.depth_; }
        ~Walk() {
            if (--list.depth_ == 0 && list.dirty_) list.Compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        LiveList& list;
    };

    // Erases one dead node at a time and destroys it only after the erase: its
    // destructor may run code that walks, kills or adds to this list again.
    void Compact() {
        if (compacting_) return;
        compacting_ = true;
        while (dirty_) {
            dirty_ = false;
            for (std::size_t i = 0; i < nodes_.size();) {
                if (nodes_[i]->alive) {
                    ++i;
                    continue;
                }
                std::shared_ptr<Node> dead = std::move(nodes_[i]);
                nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
                dead.reset();
            }
        }
        compacting_ = false;
    }

    std::vector<std::shared_ptr<Node>> nodes_;
    int depth_ = 0;
    bool dirty_ = false;
    bool compacting_ = false;
};

}  // namespace eng::rx::detail
