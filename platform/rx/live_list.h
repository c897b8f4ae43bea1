#pragma once
// A list of live nodes that can be walked while nodes are added or killed from inside
// the walk. Killed nodes are skipped at once and erased when no walk is running, so a
// node is never destroyed while one of its call-backs is on the stack. Outside a walk a
// killed node goes at once but leaves a hole, closed once holes are half the list, so
// killing N nodes one by one stays linear. Node needs a public `bool alive` and a
// `std::size_t liveSlot` the list keeps.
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

    void Add(std::shared_ptr<Node> node) {
        node->liveSlot = nodes_.size();
        nodes_.push_back(std::move(node));
    }

    // Calls fn(Node&) for each node alive now and still alive when reached. Nodes added
    // during the walk are not visited by it.
    template <class F>
    void ForEach(F&& fn) {
        Walk walk(*this);
        const std::size_t count = nodes_.size();
        for (std::size_t i = 0; i < count && i < nodes_.size(); ++i) {
            Node* node = nodes_[i].get();
            if (node && node->alive) fn(*node);
        }
    }

    // Runs fn() as a walk: killed nodes stay in place until it returns.
    template <class F>
    void Hold(F&& fn) {
        Walk walk(*this);
        fn();
    }

    // Call after setting a node's `alive` to false.
    void NodeKilled(Node& node) {
        const std::size_t i = node.liveSlot;
        if (depth_ > 0 || i >= nodes_.size() || nodes_[i].get() != &node) {
            dirty_ = true;
            if (depth_ == 0) Compact();
            return;
        }
        // Out of the list first: its destructor may walk, kill or add to this list again.
        std::shared_ptr<Node> dead = std::move(nodes_[i]);
        ++holes_;
        if (holes_ * 2 >= nodes_.size()) Compact();
        dead.reset();
    }

    void KillAll() {
        for (auto& node : nodes_)
            if (node) node->alive = false;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

    bool AnyAlive() const {
        for (const auto& node : nodes_)
            if (node && node->alive) return true;
        return false;
    }

    std::size_t size() const { return nodes_.size() - holes_; }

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

    // Closes the holes and takes out the dead nodes in one pass, and destroys those only
    // once the list is whole again: their destructors may walk, kill or add to it.
    void Compact() {
        dirty_ = false;
        std::vector<std::shared_ptr<Node>> dead;
        dead.swap(spare_);  // keeps the capacity from last time
        std::size_t out = 0;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (!nodes_[i]) continue;
            if (!nodes_[i]->alive) {
                dead.push_back(std::move(nodes_[i]));
                continue;
            }
            nodes_[i]->liveSlot = out;
            if (out != i) nodes_[out] = std::move(nodes_[i]);
            ++out;
        }
        nodes_.resize(out);
        holes_ = 0;
        for (auto& node : dead) node.reset();
        dead.clear();
        if (dead.capacity() > spare_.capacity()) dead.swap(spare_);
    }

    std::vector<std::shared_ptr<Node>> nodes_;
    std::size_t holes_ = 0;
    std::vector<std::shared_ptr<Node>> spare_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng::rx::detail
