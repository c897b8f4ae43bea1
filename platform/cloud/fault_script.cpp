/*
 * Holds scripted faults in the order they were added and gives a request the first one that fits
 * its operation and path. A mutex guards each call, so faults may be changed while requests are
 * being matched.
 */
#include "platform/cloud/fault_script.h"

#include <algorithm>

namespace eng::cloud {

namespace {

// Empty segments are dropped, so "/a//b/" gives "a" and "b". A prefix without segments fits every
// path.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

int FaultScript::Add(Fault fault) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    auto prefix = Split(fault.pathPrefix);
    entries_.push_back({id, std::move(fault), std::move(prefix)});
    return id;
}

void FaultScript::Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void FaultScript::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::optional<Fault> FaultScript::Match(Operation operation, const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto segments = Split(path);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->fault.operation != Operation::Any && it->fault.operation != operation) continue;
        // The size test also keeps std::equal from reading past the end. Whole segments are
        // compared: "a/b" fits "a/b/c" but not "a/bc".
        if (it->prefix.size() > segments.size() ||
            !std::equal(it->prefix.begin(), it->prefix.end(), segments.begin())) {
            continue;
        }
        if (it->fault.times == 0) continue;
        Fault found = it->fault;
        // The fault was copied first because erasing destroys the entry. A count of 2 matches
        // twice and is then removed; a negative count never runs out.
        if (it->fault.times > 0 && --it->fault.times == 0) entries_.erase(it);
        return found;
    }
    return std::nullopt;
}

}  // namespace eng::cloud
