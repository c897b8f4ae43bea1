/*
 * Checks the calls made on queries and references and passes those that hold up to the backend's
 * virtual methods. The builder methods change a copy of the handle and record misuse in its spec,
 * so a mistake surfaces only when the query is read or listened to. Each operation first locks the
 * weak pointer to the database. If that fails, the caller is answered at once on its own thread; a
 * refusal made while the database lives goes through Deliver() instead, like an ordinary answer.
 */
#include "platform/cloud/database.h"

#include <functional>

#include "platform/cloud/node_tree.h"
#include "platform/codec/json_limits.h"

namespace eng::cloud {

using nlohmann::json;

namespace {

bool IsPrimitive(const json& v) {
    return v.is_null() || v.is_boolean() || v.is_number() || v.is_string();
}

Error Invalid(std::string why) {
    return Error(ErrorCode::InvalidArgument, std::move(why));
}

Error Closed() {
    return Error(ErrorCode::Cancelled, "the database is closed");
}

}  // namespace

// An error recorded while the query was built comes first, as the rest of the spec may then be
// incomplete. The checks after it need the whole spec, since a bound may be set before or after
// the ordering is chosen.
std::string ValidateQuery(const QuerySpec& q) {
    if (!q.error.empty()) return q.error;
    if ((q.start || q.end) && q.orderBy == OrderBy::None) return "query bounds need an ordering";
    if (q.orderBy == OrderBy::Key) {
        for (const auto* b : {&q.start, &q.end}) {
            // Either bound may be unset, and b points at the optional itself, so the first
            // dereference tests for presence.
            if (!*b) continue;
            if (!(*b)->value.is_string()) return "a bound of a key ordering must be a text";
            if ((*b)->key) return "a bound of a key ordering takes no tie key";
        }
    }
    return {};
}

// ---- Query ------------------------------------------------------------------------------

Query Query::OrderByChild(std::string_view childPath) const {
    Query q = *this;
    std::string why;
    auto parsed = Path::Parse(childPath, &why);
    if (q.spec_.orderBy != OrderBy::None) {
        // The ordering already chosen stays in place; the recorded error is what stops the query
        // from running.
        q.spec_.error = "a query takes one ordering";
    } else if (!parsed || parsed->isRoot()) {
        q.spec_.error = "bad order-by child '" + std::string(childPath) +
                        "': " + (parsed ? std::string("empty path") : why);
    } else {
        q.spec_.orderBy = OrderBy::Child;
        q.spec_.childPath = *parsed;
    }
    return q;
}

Query Query::OrderByKey() const {
    Query q = *this;
    if (q.spec_.orderBy != OrderBy::None)
        q.spec_.error = "a query takes one ordering";
    else
        q.spec_.orderBy = OrderBy::Key;
    return q;
}

Query Query::OrderByValue() const {
    Query q = *this;
    if (q.spec_.orderBy != OrderBy::None)
        q.spec_.error = "a query takes one ordering";
    else
        q.spec_.orderBy = OrderBy::Value;
    return q;
}

Query Query::StartAt(json value, std::optional<std::string> key) const {
    Query q = *this;
    if (q.spec_.start)
        q.spec_.error = "a query takes one start bound";
    else if (!IsPrimitive(value))
        q.spec_.error = "a bound must be null, a bool, a number or a text";
    else
        q.spec_.start = QueryBound{std::move(value), std::move(key)};
    return q;
}

Query Query::EndAt(json value, std::optional<std::string> key) const {
    Query q = *this;
    if (q.spec_.end)
        q.spec_.error = "a query takes one end bound";
    else if (!IsPrimitive(value))
        q.spec_.error = "a bound must be null, a bool, a number or a text";
    else
        q.spec_.end = QueryBound{std::move(value), std::move(key)};
    return q;
}

// Puts both bounds on the same value, so EqualTo(5) selects from 5 up to 5. The value is copied
// because both calls need it. An error from StartAt() survives EndAt(), which writes the error
// field only when it fails itself.
Query Query::EqualTo(json value, std::optional<std::string> key) const {
    return StartAt(value, key).EndAt(value, key);
}

Query Query::LimitToFirst(std::size_t count) const {
    Query q = *this;
    // One limit of either kind is allowed, so LimitToFirst(3).LimitToLast(2) is refused and keeps
    // the 3.
    if (q.spec_.limitFirst || q.spec_.limitLast)
        q.spec_.error = "a query takes one limit";
    else if (count == 0)
        q.spec_.error = "a limit must be at least 1";
    else
        q.spec_.limitFirst = count;
    return q;
}

Query Query::LimitToLast(std::size_t count) const {
    Query q = *this;
    if (q.spec_.limitFirst || q.spec_.limitLast)
        q.spec_.error = "a query takes one limit";
    else if (count == 0)
        q.spec_.error = "a limit must be at least 1";
    else
        q.spec_.limitLast = count;
    return q;
}

// A bad path is reported before a bad query. Writes pass false, because an ordering, bound or
// limit has no bearing on them.
std::string Query::Refusal(bool withQuery) const {
    if (!invalid_.empty()) return invalid_;
    if (withQuery) return ValidateQuery(spec_);
    return {};
}

void Query::RefuseLater(const std::shared_ptr<Database>& db, Error error,
                        std::function<void(const Error&)> done) const {
    // With no call-back there is nobody to tell, so nothing is queued.
    if (!done) return;
    db->Deliver([done = std::move(done), error = std::move(error)] { done(error); });
}

void Query::GetValue(SnapshotCallback done) const {
    // The locked pointer keeps the database alive until this call returns, even if its owner lets
    // go of it meanwhile.
    auto db = db_.lock();
    if (!db) {
        if (done) done(Result<DataSnapshot>::Fail(Closed()));
        return;
    }
    if (std::string why = Refusal(true); !why.empty()) {
        RefuseLater(db, Invalid("read of '" + path_.ToString() + "': " + why),
                    [done](const Error& e) {
                        if (done) done(Result<DataSnapshot>::Fail(e));
                    });
        return;
    }
    db->Read(path_, spec_, std::move(done));
}

ListenerRegistration Query::AddChildAddedListener(ChildListener::Added added,
                                                  ChildListener::Cancelled cancelled) const {
    // Created before the checks so that each path can return a registration; a refusal reaches the
    // caller through the listener's cancelled call-back.
    auto listener = std::make_shared<ChildListener>(std::move(added), std::move(cancelled));
    auto db = db_.lock();
    if (!db) {
        listener->DeliverCancelled(Closed());
        return ListenerRegistration(listener);
    }
    if (std::string why = Refusal(true); !why.empty()) {
        // The completion holds the listener by value, which keeps it alive until delivery even if
        // the caller discards the registration.
        db->Deliver([listener, e = Invalid("listen at '" + path_.ToString() + "': " + why)] {
            listener->DeliverCancelled(e);
        });
        return ListenerRegistration(listener);
    }
    db->Listen(path_, spec_, listener);
    return ListenerRegistration(listener);
}

// ---- DatabaseReference --------------------------------------------------------------------

DatabaseReference DatabaseReference::Child(std::string_view path) const {
    // An invalid reference stays as it is, so the first reason survives a chain of Child() calls.
    if (!invalid_.empty()) return *this;
    std::string why;
    auto parsed = Path::Parse(path, &why);
    if (!parsed || parsed->isRoot()) {
        // Keeps the parent's path beside the reason, so the result can still be printed, hashed
        // and compared.
        DatabaseReference bad(db_, path_,
                              "bad child path under '" + path_.ToString() +
                                  "': " + (parsed ? std::string("empty path") : why));
        return bad;
    }
    return DatabaseReference(db_, path_.Concat(*parsed), {});
}

DatabaseReference DatabaseReference::Parent() const {
    // The reason is carried over: going up from a bad child does not make the handle valid again.
    // Root() does clear it, since it no longer depends on the bad path.
    return DatabaseReference(db_, path_.Parent(), invalid_);
}

DatabaseReference DatabaseReference::Root() const {
    return DatabaseReference(db_, Path(), {});
}

std::size_t DatabaseReference::hash() const {
    // Equality compares the reasons too, while the hash only marks that there is one. Equal
    // references therefore hash alike, and two invalid ones at the same path with different
    // reasons merely share a hash.
    return std::hash<std::string>{}(path_.ToString() + (invalid_.empty() ? "" : "#invalid"));
}

DatabaseReference DatabaseReference::Push() const {
    if (!invalid_.empty()) return *this;
    auto db = db_.lock();
    if (!db) return DatabaseReference(db_, path_, "the database is closed");
    return DatabaseReference(db_, path_.Child(db->NewPushKey()), {});
}

void DatabaseReference::SetValue(json value, DoneCallback done) const {
    auto db = db_.lock();
    if (!db) {
        if (done) done(Closed());
        return;
    }
    if (std::string why = Refusal(false); !why.empty()) {
        RefuseLater(db, Invalid("write: " + why), std::move(done));
        return;
    }
    db->Write(path_, std::move(value), std::move(done));
}

void DatabaseReference::SetRawJsonValue(std::string_view text, DoneCallback done) const {
    // Parsed before the handle is checked, so malformed text is the error reported even when the
    // path is bad as well.
    json value = codec::ParseJsonOrDiscarded(text);
    if (value.is_discarded()) {
        auto db = db_.lock();
        if (!db) {
            if (done) done(Closed());
            return;
        }
        RefuseLater(db,
                    Invalid("write of '" + path_.ToString() + "': the text is not one JSON value"),
                    std::move(done));
        return;
    }
    SetValue(std::move(value), std::move(done));
}

void DatabaseReference::RemoveValue(DoneCallback done) const {
    // A default-constructed json is null, which Write() takes as a deletion.
    SetValue(json(), std::move(done));
}

void DatabaseReference::UpdateChildren(const std::map<std::string, json>& children,
                                       DoneCallback done) const {
    auto db = db_.lock();
    if (!db) {
        if (done) done(Closed());
        return;
    }
    std::string why = Refusal(false);
    // Children are collected here and sent in a single Update() only after all have passed, so one
    // bad name refuses the whole call.
    std::vector<std::pair<Path, json>> parsed;
    for (const auto& [name, value] : children) {
        if (!why.empty()) break;
        std::string reason;
        auto p = Path::Parse(name, &reason);
        if (!p || p->isRoot()) {
            why = "bad child '" + name + "': " + (p ? std::string("empty path") : reason);
            break;
        }
        // Measured before the copy below, which recurses once per level. Its innermost
        // members would sit past the tree's depth limit (the write checks it again).
        constexpr auto kLimit = static_cast<std::size_t>(tree::kMaxDepth) + 1;
        // Example with a depth limit of 32, which makes kLimit 33: at a path of 2 segments and a
        // child name of 1, a value measured at 30 levels gives 33 and passes, and one of 31 gives
        // 34 and is refused.
        if (path_.size() + p->size() + codec::JsonDepth(value, kLimit) > kLimit) {
            why = "child '" + name + "': path and value nest deeper than 32 levels";
            break;
        }
        parsed.emplace_back(*p, value);
    }
    // Overlapping paths ("a" and "a/b") would make the result depend on the order.
    for (std::size_t i = 0; why.empty() && i < parsed.size(); ++i) {
        // The prefix test works in one direction only, so j starts at 0 and each pair is tried
        // both ways round. Skipping i == j keeps a path from being compared with itself.
        for (std::size_t j = 0; j < parsed.size(); ++j) {
            if (i != j && parsed[i].first.IsPrefixOf(parsed[j].first)) {
                why = "update paths overlap: '" + parsed[i].first.ToString() + "' and '" +
                      parsed[j].first.ToString() + "'";
                break;
            }
        }
    }
    if (!why.empty()) {
        RefuseLater(db, Invalid("update of '" + path_.ToString() + "': " + why), std::move(done));
        return;
    }
    db->Update(path_, std::move(parsed), std::move(done));
}

// ---- Database ---------------------------------------------------------------------------

DatabaseReference Database::GetReference(std::string_view path) {
    std::string why;
    auto parsed = Path::Parse(path, &why);
    // The handle is still returned, at the root path and with the reason, so the failure arrives
    // through the call-back of its first operation. weak_from_this() needs the database to be
    // owned by a shared_ptr; otherwise the handle behaves as if the database were closed.
    if (!parsed) return DatabaseReference(weak_from_this(), Path(), "bad path: " + why);
    return DatabaseReference(weak_from_this(), *parsed, {});
}

}  // namespace eng::cloud
