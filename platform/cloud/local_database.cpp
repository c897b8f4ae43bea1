/*
 * Serves reads, writes and listeners from one JSON tree in memory, guarded by a mutex. The
 * caller's thread fixes the scripted fault, the user and the values of a request; a job on the
 * dispatcher's database channel then checks access and does the work. A change is made on a copy,
 * saved, and only then moved into memory, so a failed save leaves memory unchanged. Completions
 * and listener events are handed over after the lock is released, since a callback may call the
 * database again.
 */
#include "platform/cloud/local_database.h"

#include <algorithm>
#include <stdexcept>

#include "platform/cloud/node_order.h"
#include "platform/cloud/node_tree.h"
#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng::cloud {

using nlohmann::json;
using Channel = Dispatcher::Channel;

namespace {

// Persist writes this number and Load insists on it. A file with any other number counts as broken
// and is put aside, so raising it needs code that still reads the older files.
constexpr int kFileFormat = 1;

Error Denied(std::string why) {
    return Error(ErrorCode::PermissionDenied, std::move(why));
}

// Gives an object of owner key to list of uids, which Load turns back into sets. With no claims it
// is an empty object and not null, because Load rejects owners that are not an object.
json ClaimsToJson(const OwnerClaims& claims) {
    json j = json::object();
    for (const auto& [key, uids] : claims) j[key] = uids;
    return j;
}

// The database file would grow past its limit.
struct FileTooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why a request failed inside: its completion still runs, with this error.
Error Internal(const std::string& what, const std::exception& e) {
    return Error(ErrorCode::Storage, what + " failed: " + e.what());
}

// Copies the node, because the snapshot is used after the lock is released, when the next write
// may already have replaced the tree. A missing node gives a snapshot without a value.
DataSnapshot Snapshot(const std::string& key, const json* node) {
    return DataSnapshot(key, node ? std::make_shared<const json>(*node) : nullptr);
}

}  // namespace

// setup_ must stay the first member, as access_ and pushIds_ are built from it. Load runs without
// the mutex because no other thread can know the object yet.
LocalDatabase::LocalDatabase(Setup setup)
    : setup_(std::move(setup)), access_(setup_.rules, setup_.utcNow), pushIds_(setup_.utcNow, setup_.seed) {
    Load();
}

// Ends in one of three ways: tree and claims are filled, both stay empty, or writeBlock_ is set
// and later changes are refused while reads go on against the empty tree.
void LocalDatabase::Load() {
    auto report = [this](const std::string& text) {
        log::Get("Cloud")->error("{}", text);
        if (setup_.report) setup_.report(text);
    };
    std::optional<std::string> bytes;
    try {
        bytes = storage::ReadFile(setup_.file, codec::kMaxJsonBytes);
    } catch (const storage::StorageError& e) {
        writeBlock_ = std::string("the database file cannot be read: ") + e.what();
        report(writeBlock_ + "; writes are refused so that it is not overwritten");
        return;
    }
    // No file is the ordinary first start, so nothing is reported.
    if (!bytes) return;

    std::string why;
    json parsed;
    try {
        parsed = codec::ParseJsonChecked(*bytes);
    } catch (const codec::JsonTextError& e) {
        why = e.what();
    }
    // After a parse error parsed is still null, so the lookup is skipped and end() stands for a
    // missing format.
    const auto format = parsed.is_object() ? parsed.find("format") : parsed.end();
    // The empty branch keeps the parser's reason and goes on to put the file aside.
    if (!why.empty()) {
    } else if (!parsed.is_object() || !parsed.contains("tree") || format == parsed.end() ||
               !format->is_number_integer() || *format != kFileFormat) {
        why = "not a database file of format 1";
    } else {
        auto stored = tree::Normalize(parsed["tree"], &why);
        OwnerClaims claims;
        // Claims are taken whole or not at all: one owner without a list, or one uid that is not a
        // string, rejects the file, tree included. A file with no owners entry is accepted and has
        // no claims.
        bool claimsOk = true;
        if (parsed.contains("owners")) {
            const json& owners = parsed["owners"];
            claimsOk = owners.is_object();
            // claimsOk in the condition stops the loop before its first step when owners is not an
            // object, where it.key() would throw.
            for (auto it = owners.begin(); claimsOk && it != owners.end(); ++it) {
                if (!it->is_array()) {
                    claimsOk = false;
                    break;
                }
                for (const auto& uid : *it) {
                    if (!uid.is_string()) {
                        claimsOk = false;
                        break;
                    }
                    claims[it.key()].insert(uid.get<std::string>());
                }
            }
            if (!claimsOk) why = "bad owner claims";
        }
        if (stored && claimsOk) {
            // A null tree becomes an empty object, the value tree_ also starts with.
            tree_ = stored->is_null() ? json::object() : std::move(*stored);
            claims_ = std::move(claims);
            return;
        }
        if (why.empty()) why = "bad tree";
    }
    // If this succeeds, writeBlock_ stays empty and the next change writes a new file at the old
    // path, while the broken content remains under its other name.
    try {
        const auto now = setup_.utcNow ? setup_.utcNow() : std::chrono::system_clock::now();
        const auto kept = storage::KeepAside(setup_.file, now);
        report("the database file '" + setup_.file.string() + "' was broken (" + why +
               "); kept aside as '" + kept.string() + "', starting with an empty tree");
    } catch (const storage::StorageError& e) {
        writeBlock_ = "the broken database file could not be kept aside: " + std::string(e.what());
        report(writeBlock_ + "; writes are refused so that it is not overwritten");
    }
}

// Writes the whole file each time, so the cost follows the size of the tree and not of the change.
// It leaves the members alone: callers pass the values they intend to keep and adopt them once it
// has returned.
void LocalDatabase::Persist(const json& tree, const OwnerClaims& claims, bool capped) const {
    json file = {{"format", kFileFormat}, {"tree", tree}, {"owners", ClaimsToJson(claims)}};
    const std::string text = file.dump(1);
    // The limit counts the indented text, with claims and whitespace. With a limit of 1000, a text
    // of 1000 bytes is saved and one of 1001 throws before the file is touched.
    if (capped && text.size() > setup_.maxFileBytes) {
        throw FileTooLarge("the database would grow to " + std::to_string(text.size()) +
                           " bytes, past the limit of " + std::to_string(setup_.maxFileBytes));
    }
    storage::WriteFileAtomic(setup_.file, text);
}

void LocalDatabase::GoOnline() {
    setup_.dispatcher->SetPaused(Channel::Database, false);
}
// Only the database channel is paused. Requests made meanwhile are still submitted, with their
// fault and user already fixed.
void LocalDatabase::GoOffline() {
    setup_.dispatcher->SetPaused(Channel::Database, true);
}
bool LocalDatabase::isOnline() const {
    return !setup_.dispatcher->paused(Channel::Database);
}

std::string LocalDatabase::NewPushKey() {
    return pushIds_.Next();
}

// Goes through the Other channel without delay, so the completion does not wait behind database
// requests. The job holds the dispatcher itself and not this object, so it does not depend on the
// database still existing.
void LocalDatabase::Deliver(std::function<void()> completion) {
    auto dispatcher = setup_.dispatcher;
    setup_.dispatcher->Submit(Channel::Other, 0, [dispatcher, completion = std::move(completion)] {
        dispatcher->Hand(completion);
    });
}

// Call it with the mutex released: a callback may run on this very thread, and one that called
// back into the database would then deadlock.
void LocalDatabase::HandAll(Events& events) {
    for (auto& e : events) setup_.dispatcher->Hand(std::move(e));
    events.clear();
}

// ---- reads ------------------------------------------------------------------------------

void LocalDatabase::Read(const Path& path, const QuerySpec& query, SnapshotCallback done) {
    const std::string where = path.ToString();
    auto fault = setup_.faults->Match(Operation::Read, where);
    // Nothing is submitted, so done is never called and no pending request remains.
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    // A latency of 0.05 s and a scripted delay of 2 s give 2.05 s; other faults add nothing.
    const double delay = setup_.latencySeconds +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    // Taken at the time of the call, so signing out or switching user before the job runs does not
    // change who receives a handed-over claim.
    std::optional<std::string> uid = setup_.currentUid ? setup_.currentUid() : std::nullopt;
    const bool failed = fault && fault->action == FaultAction::Fail;
    Error scripted = failed ? fault->error : Error();

    setup_.dispatcher->Submit(
        Channel::Database, delay, [this, path, query, done, uid, failed, scripted, where] {
            Result<DataSnapshot> result;
            if (failed) {
                result = Result<DataSnapshot>::Fail(scripted);
            } else
                try {
                    std::lock_guard lock(mutex_);
                    // A query without filters returns the node itself, and only this form can hand
                    // over owner keys. With filters the answer is a selection of the node's
                    // children.
                    const bool single = !query.filters();
                    if (std::string why = access_.CheckRead(path, single); !why.empty()) {
                        result = Result<DataSnapshot>::Fail(
                            Denied("read of '" + where + "' refused: " + why));
                    } else {
                        const json* node = tree::Find(tree_, path);
                        if (single) {
                            result = Result<DataSnapshot>::Ok(Snapshot(path.key(), node));
                            if (uid) {
                                // Reading can make the user a co-owner of the keys that Handovers
                                // finds for this node. insert reports false for a uid already in
                                // the claim, so repeating the read does not write the file again.
                                OwnerClaims claims = claims_;
                                bool changed = false;
                                for (const auto& key : access_.Handovers(path, node)) {
                                    changed |= claims[key].insert(*uid).second;
                                }
                                // Losing the claim does not fail the read. As claims_ is replaced
                                // only after the save, a later read of the same node tries again.
                                if (changed && writeBlock_.empty()) {
                                    try {
                                        Persist(tree_, claims);
                                        claims_ = std::move(claims);
                                    } catch (const std::exception& e) {
                                        log::Get("Cloud")->error(
                                            "cannot keep a handed-over claim: {}", e.what());
                                    }
                                }
                            }
                        } else {
                            auto selected = EvaluateQuery(node, query);
                            // The JSON object sorts its keys, so the order of the query travels
                            // beside it: for a selection of b then a, the object lists a, b while
                            // order keeps b, a.
                            auto value = std::make_shared<json>(json::object());
                            std::vector<std::string> order;
                            order.reserve(selected.size());
                            for (const auto& c : selected) {
                                (*value)[c.key] = *c.value;
                                order.push_back(c.key);
                            }
                            result = Result<DataSnapshot>::Ok(
                                DataSnapshot(path.key(), std::move(value), std::move(order)));
                        }
                    }
                } catch (const std::exception& e) {
                    result = Result<DataSnapshot>::Fail(Internal("read of '" + where + "'", e));
                }
            // A null done is allowed; the read has still run by then, handover included.
            if (done) setup_.dispatcher->Hand([done, result = std::move(result)] { done(result); });
        });
}

// ---- writes -----------------------------------------------------------------------------

void LocalDatabase::Write(const Path& path, json value, DoneCallback done) {
    // A plain write is an update with one child at the empty relative path, so both share the same
    // checks.
    std::vector<std::pair<Path, json>> writes;
    writes.emplace_back(Path(), std::move(value));
    SubmitWrite(Operation::Write, path, std::move(writes), std::move(done));
}

// All children form one change: a single invalid or refused child stops the others too, and
// listeners see the tree only with all of them in place.
void LocalDatabase::Update(const Path& path, std::vector<std::pair<Path, json>> children,
                           DoneCallback done) {
    SubmitWrite(Operation::Write, path, std::move(children), std::move(done));
}

// An error found here is not reported at once. It travels with the job and reaches done in its
// turn among the database requests, after the same delay as a success.
void LocalDatabase::SubmitWrite(Operation op, const Path& path,
                                std::vector<std::pair<Path, json>> writes, DoneCallback done) {
    const std::string where = path.ToString();
    auto fault = setup_.faults->Match(op, where);
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    const double delay = setup_.latencySeconds +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    std::optional<std::string> uid = setup_.currentUid ? setup_.currentUid() : std::nullopt;

    Error early;
    // With this set the loop below stops at once, so a scripted failure takes precedence over an
    // invalid value.
    if (fault && fault->action == FaultAction::Fail) early = fault->error;
    // Normalised now, so the job holds the stored form; absolute paths from here on.
    std::vector<std::pair<Path, json>> stored;
    // Adds up the values of the whole request, without their paths. With a limit of 100, two
    // values of 60 bytes each fail at the second, where the sum is 120.
    std::size_t bytes = 0;
    for (auto& [relative, value] : writes) {
        if (!early.ok()) break;
        std::string why;
        const Path at = path.Concat(relative);
        // Checks the base path's segments as well as the child's. A bad one leaves its reason in
        // why, and Normalize is then skipped so that the reason survives.
        for (const auto& segment : at.segments()) {
            if (!Path::IsValidKey(segment, &why)) break;
        }
        // The path counts towards the depth: the load checks the whole tree the same way.
        auto normal = why.empty() ? tree::Normalize(value, &why, at.size()) : std::nullopt;
        if (!normal) {
            early = Error(ErrorCode::InvalidArgument, "write of '" + at.ToString() + "': " + why);
            break;
        }
        bytes += normal->dump().size();
        if (bytes > setup_.maxWriteBytes) {
            early = Error(ErrorCode::SizeLimitExceeded,
                          "write of '" + where + "' holds more than the limit of " +
                              std::to_string(setup_.maxWriteBytes) + " bytes");
            break;
        }
        stored.emplace_back(at, std::move(*normal));
    }
    setup_.dispatcher->Submit(
        Channel::Database, delay,
        [this, stored = std::move(stored), uid, done, early, where]() mutable {
            if (!early.ok()) {
                if (done) setup_.dispatcher->Hand([done, early] { done(early); });
                return;
            }
            Apply(std::move(stored), uid, done, where);
        });
}

// Treats the writes as one transaction under the lock: change a copy, check it, save it, adopt it.
// Each failure becomes an error for done, so no exception reaches the dispatcher from that block.
void LocalDatabase::Apply(std::vector<std::pair<Path, json>> writes, std::optional<std::string> uid,
                          DoneCallback done, const std::string& what) {
    Error error;
    Events events;
    {
        std::lock_guard lock(mutex_);
        if (!writeBlock_.empty()) {
            error = Error(ErrorCode::Storage, "write of '" + what + "' refused: " + writeBlock_);
        } else {
            try {
                // CheckWrite needs the tree both before and after the change, and leaving early
                // simply drops the copy.
                json after = tree_;
                std::vector<Path> paths;
                for (auto& [path, value] : writes) {
                    paths.push_back(path);
                    tree::Put(after, path, std::move(value));
                }
                // Stays empty when nobody is signed in or no approval function was set up. It
                // refers to uid by reference, so it must not be kept beyond this call.
                AccessCheck::ClaimCheck mayClaim;
                if (uid && setup_.mayClaim) {
                    mayClaim = [this, &uid](const std::string& key) {
                        return setup_.mayClaim(*uid, key);
                    };
                }
                auto verdict = access_.CheckWrite(uid, claims_, tree_, after, paths, mayClaim);
                if (!verdict.refusal.empty()) {
                    error = Denied("write to '" + what + "' refused: " + verdict.refusal);
                } else {
                    OwnerClaims claims = claims_;
                    // Relies on CheckWrite naming keys to claim only when there is a user, as uid
                    // is read here without a test.
                    for (const auto& key : verdict.claim) claims[key].insert(*uid);
                    // Must come before the moves below: if it throws, tree_ and claims_ are
                    // untouched and no event is made. New claims go into the same file as the
                    // write that earned them, so a restart cannot find one without the other.
                    Persist(after, claims, true);
                    tree_ = std::move(after);
                    claims_ = std::move(claims);
                    events = CollectEvents();
                }
            } catch (const FileTooLarge& e) {
                // This handler has to precede the one for std::exception, which would otherwise
                // catch the type and report Storage.
                error = Error(ErrorCode::SizeLimitExceeded,
                              "write of '" + what + "' refused: " + e.what());
            } catch (const storage::StorageError& e) {
                error = Error(ErrorCode::Storage, "write of '" + what + "' not kept: " + e.what());
            } catch (const std::exception& e) {
                error = Internal("write of '" + what + "'", e);
            }
        }
    }
    // Events are handed over before the completion, so listeners come ahead of the writer being
    // told of success.
    HandAll(events);
    if (done) setup_.dispatcher->Hand([done, error] { done(error); });
}

// ---- listeners --------------------------------------------------------------------------

void LocalDatabase::Listen(const Path& path, const QuerySpec& query,
                           std::shared_ptr<ChildListener> listener) {
    const std::string where = path.ToString();
    auto fault = setup_.faults->Match(Operation::Listen, where);
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    const double delay = setup_.latencySeconds +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    const bool failed = fault && fault->action == FaultAction::Fail;
    Error scripted = failed ? fault->error : Error();

    setup_.dispatcher->Submit(
        Channel::Database, delay, [this, path, query, listener, failed, scripted, where] {
            if (failed) {
                setup_.dispatcher->Hand(
                    [listener, scripted] { listener->DeliverCancelled(scripted); });
                return;
            }
            Events events;
            Error refusal;
            try {
                std::lock_guard lock(mutex_);
                // A listener removed while its request waited gets neither children nor a
                // cancellation.
                if (!listener->active()) return;
                // The false has listening judged as a query, even when it has no filters.
                if (std::string why = access_.CheckRead(path, false); !why.empty()) {
                    refusal = Denied("listen at '" + where + "' refused: " + why);
                } else {
                    // The first children and the window come from the same look at the tree under
                    // one lock, so a write just before or after is neither missed nor reported
                    // twice.
                    ListenerEntry entry{path, query, listener, {}, true};
                    for (const auto& c : EvaluateQuery(tree::Find(tree_, path), query)) {
                        entry.window.push_back(c.key);
                        events.push_back([listener, snap = Snapshot(c.key, c.value)] {
                            listener->DeliverAdded(snap);
                        });
                    }
                    // CollectEvents uses binary search on the window, which needs it sorted by
                    // key. The events already gathered keep the query's order.
                    std::sort(entry.window.begin(), entry.window.end());
                    listeners_.push_back(std::move(entry));
                }
            } catch (const std::exception& e) {
                // An exception part way through may leave some children gathered; they are dropped
                // so that the listener hears only of the cancellation.
                events.clear();
                refusal = Internal("listen at '" + where + "'", e);
            }
            if (!refusal.ok()) {
                setup_.dispatcher->Hand(
                    [listener, refusal] { listener->DeliverCancelled(refusal); });
                return;
            }
            HandAll(events);
        });
}

// Compares each listener's selection with the keys it had before. With a window of a, b and a
// selection of b, c, it reports c and keeps b, c. A changed value or a departed child gives no
// event.
LocalDatabase::Events LocalDatabase::CollectEvents() {
    // Removed listeners stay in the list until the next change passes through here.
    std::erase_if(listeners_, [](const ListenerEntry& e) { return !e.listener->active(); });
    Events events;
    for (auto& entry : listeners_) {
        const auto selected = EvaluateQuery(tree::Find(tree_, entry.path), entry.query);
        std::vector<std::string> window;
        window.reserve(selected.size());
        for (const auto& c : selected) {
            window.push_back(c.key);
            if (!std::binary_search(entry.window.begin(), entry.window.end(), c.key)) {
                events.push_back([listener = entry.listener, snap = Snapshot(c.key, c.value)] {
                    listener->DeliverAdded(snap);
                });
            }
        }
        std::sort(window.begin(), window.end());
        // Replaced even when nothing was added, so a child that left and later returns counts as
        // new again.
        entry.window = std::move(window);
    }
    return events;
}

// ---- operator access --------------------------------------------------------------------

Error LocalDatabase::AdminSet(const Path& path, const json& value) {
    std::string why;
    // The path's length is passed so that depth is counted from the root, as for ordinary writes.
    auto normal = tree::Normalize(value, &why, path.size());
    if (!normal)
        return Error(ErrorCode::InvalidArgument, "write of '" + path.ToString() + "': " + why);
    {
        std::lock_guard lock(mutex_);
        if (!writeBlock_.empty()) return Error(ErrorCode::Storage, writeBlock_);
        json after = tree_;
        tree::Put(after, path, std::move(*normal));
        try {
            Persist(after, claims_);
        } catch (const std::exception& e) {
            return Error(ErrorCode::Storage, e.what());
        }
        tree_ = std::move(after);
    }
    // Listeners hear of it as of any other change: through the delivery policy, in order.
    setup_.dispatcher->Submit(Channel::Database, setup_.latencySeconds, [this] {
        Events events;
        {
            std::lock_guard lock(mutex_);
            events = CollectEvents();
        }
        HandAll(events);
    });
    return {};
}

json LocalDatabase::AdminGet(const Path& path) const {
    std::lock_guard lock(mutex_);
    const json* node = tree::Find(tree_, path);
    // A missing node gives null, which the caller cannot tell from an error.
    return node ? tree::Render(*node) : json();
}

OwnerClaims LocalDatabase::AdminClaims() const {
    std::lock_guard lock(mutex_);
    return claims_;
}

// Adds a user without removing those already in the claim, and starts the claim if the key has
// none. Granting the same uid twice changes nothing but still writes the file. Listeners are not
// told, since the tree stays the same.
Error LocalDatabase::AdminGrant(const std::string& ownerKey, const std::string& uid) {
    std::lock_guard lock(mutex_);
    if (!writeBlock_.empty()) return Error(ErrorCode::Storage, writeBlock_);
    OwnerClaims claims = claims_;
    claims[ownerKey].insert(uid);
    try {
        Persist(tree_, claims);
    } catch (const std::exception& e) {
        return Error(ErrorCode::Storage, e.what());
    }
    claims_ = std::move(claims);
    return {};
}

}  // namespace eng::cloud
