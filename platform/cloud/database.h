#pragma once
// The realtime JSON-tree database, as the game sees it. Database is the interface a
// backend implements; DatabaseReference and Query are cheap value handles onto it.
// Every operation completes later through the backend's delivery policy (possibly on
// another thread: marshal to the frame loop with the backend's executor). A bad path,
// key, value or query completes with InvalidArgument the same way; nothing throws.
// Handles outliving their Database complete at once with Cancelled.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cloud/child_listener.h"
#include "platform/cloud/cloud_error.h"
#include "platform/cloud/data_snapshot.h"
#include "platform/cloud/path.h"
#include "platform/cloud/query_spec.h"

namespace eng::cloud {

using DoneCallback = std::function<void(const Error&)>;
using SnapshotCallback = std::function<void(const Result<DataSnapshot>&)>;

class Database;
class DatabaseReference;

class Query {
  public:
    Query() = default;

    Query OrderByChild(std::string_view childPath) const;
    Query OrderByKey() const;
    Query OrderByValue() const;
    // Bounds: null, bool, number or text (a text key under OrderByKey). `key` breaks ties
    // among children whose value equals the bound (not allowed under OrderByKey).
    Query StartAt(nlohmann::json value, std::optional<std::string> key = std::nullopt) const;
    Query EndAt(nlohmann::json value, std::optional<std::string> key = std::nullopt) const;
    Query EqualTo(nlohmann::json value, std::optional<std::string> key = std::nullopt) const;
    Query LimitToFirst(std::size_t count) const;
    Query LimitToLast(std::size_t count) const;

    // Reads once: the node (no filter) or the selected children in the query's order.
    void GetValue(SnapshotCallback done) const;
    // First every child the query selects now, in order, then each child that enters it
    // later, once per entry.
    ListenerRegistration AddChildAddedListener(ChildListener::Added added,
                                               ChildListener::Cancelled cancelled = {}) const;

    const Path& path() const noexcept { return path_; }
    const QuerySpec& spec() const noexcept { return spec_; }
    // False when the handle came from a bad path; its operations fail with InvalidArgument.
    bool valid() const noexcept { return invalid_.empty(); }

  protected:
    Query(std::weak_ptr<Database> db, Path path, std::string invalid)
        : db_(std::move(db)), path_(std::move(path)), invalid_(std::move(invalid)) {}
    // The reason an operation must be refused, or empty.
    std::string Refusal(bool withQuery) const;
    void RefuseLater(const std::shared_ptr<Database>& db, Error error,
                     std::function<void(const Error&)> done) const;

    std::weak_ptr<Database> db_;
    Path path_;
    QuerySpec spec_;
    std::string invalid_;

    friend class Database;
};

class DatabaseReference : public Query {
  public:
    DatabaseReference() = default;

    // `path` may hold '/'. A bad segment gives an invalid reference.
    DatabaseReference Child(std::string_view path) const;
    DatabaseReference Parent() const;
    DatabaseReference Root() const;
    // The last segment; empty for the root.
    std::string key() const { return path_.key(); }
    std::string ToString() const { return path_.ToString(); }
    // A stable hash of the path (equal for equal references).
    std::size_t hash() const;
    bool operator==(const DatabaseReference& other) const {
        return path_ == other.path_ && invalid_ == other.invalid_;
    }

    // A new child with a unique, time-ordered 20-character key. Nothing is written.
    DatabaseReference Push() const;
    // null deletes the node.
    void SetValue(nlohmann::json value, DoneCallback done = {}) const;
    // `json` must be one JSON value.
    void SetRawJsonValue(std::string_view json, DoneCallback done = {}) const;
    void RemoveValue(DoneCallback done = {}) const;
    // Writes each named child (relative paths, may hold '/'; null deletes), all or none.
    void UpdateChildren(const std::map<std::string, nlohmann::json>& children,
                        DoneCallback done = {}) const;

  private:
    using Query::Query;
    friend class Database;
};

class Database : public std::enable_shared_from_this<Database> {
  public:
    virtual ~Database() = default;

    DatabaseReference GetReference(std::string_view path = {});
    DatabaseReference GetRootReference() { return GetReference(); }

    // Offline, requests wait (unanswered) until the database goes online again.
    virtual void GoOnline() = 0;
    virtual void GoOffline() = 0;
    virtual bool isOnline() const = 0;

    // The backend side of the handles. Paths and queries are valid here.
    virtual void Read(const Path& path, const QuerySpec& query, SnapshotCallback done) = 0;
    // `value` as the caller gave it (arrays allowed); null deletes.
    virtual void Write(const Path& path, nlohmann::json value, DoneCallback done) = 0;
    virtual void Update(const Path& path, std::vector<std::pair<Path, nlohmann::json>> children,
                        DoneCallback done) = 0;
    virtual void Listen(const Path& path, const QuerySpec& query,
                        std::shared_ptr<ChildListener> listener) = 0;
    virtual std::string NewPushKey() = 0;
    // Hands a completion to the caller the way answers are handed (for refusals made
    // before a request is sent).
    virtual void Deliver(std::function<void()> completion) = 0;
};

// The reason `query` cannot run, or empty.
std::string ValidateQuery(const QuerySpec& query);

}  // namespace eng::cloud
