/*
 * Gives read access to a stored JSON tree without copying it. A snapshot holds a shared pointer to
 * its node, and the snapshots made by children() and Child() point into the same tree and keep it
 * alive. Copies are made only when value() renders the node or GetRawJsonValue() prints it.
 */
#include "platform/cloud/data_snapshot.h"

#include "platform/cloud/node_order.h"
#include "platform/cloud/node_tree.h"
#include "platform/cloud/path.h"

namespace eng::cloud {

DataSnapshot::DataSnapshot(std::string key, std::shared_ptr<const nlohmann::json> stored,
                           std::vector<std::string> childOrder)
    : key_(std::move(key)), stored_(std::move(stored)), order_(std::move(childOrder)) {
    // Null and an empty object both count as no node, so every other method need only test stored_
    // for null.
    if (stored_ && (stored_->is_null() || (stored_->is_object() && stored_->empty()))) {
        stored_.reset();
    }
}

bool DataSnapshot::exists() const noexcept {
    return stored_ != nullptr;
}

nlohmann::json DataSnapshot::value() const {
    return stored_ ? tree::Render(*stored_) : nlohmann::json();
}

std::string DataSnapshot::GetRawJsonValue() const {
    return stored_ ? value().dump() : std::string();
}

bool DataSnapshot::HasChildren() const noexcept {
    return stored_ && stored_->is_object();
}

std::size_t DataSnapshot::childrenCount() const noexcept {
    return HasChildren() ? stored_->size() : 0;
}

std::vector<DataSnapshot> DataSnapshot::children() const {
    std::vector<DataSnapshot> out;
    if (!HasChildren()) return out;
    const std::vector<std::string> keys = order_.empty() ? SortedKeys(*stored_) : order_;
    out.reserve(keys.size());
    for (const auto& k : keys) {
        auto it = stored_->find(k);
        // A listed key that the node lacks is skipped.
        if (it == stored_->end()) continue;
        // The aliasing constructor shares ownership of the whole tree but points at the child, so
        // the child snapshot may outlive this one.
        out.emplace_back(k, std::shared_ptr<const nlohmann::json>(stored_, &*it));
    }
    return out;
}

DataSnapshot DataSnapshot::Child(std::string_view path) const {
    auto parsed = Path::Parse(path);
    if (!parsed || parsed->isRoot()) return DataSnapshot();
    // A missing node still keeps its last segment as key, whereas a bad or root path gives a
    // snapshot with no key.
    if (!stored_) return DataSnapshot(parsed->key(), nullptr);
    const nlohmann::json* node = tree::Find(*stored_, *parsed);
    if (!node) return DataSnapshot(parsed->key(), nullptr);
    return DataSnapshot(parsed->key(), std::shared_ptr<const nlohmann::json>(stored_, node));
}

}  // namespace eng::cloud
