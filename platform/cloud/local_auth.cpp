/*
 * Keeps accounts and the current session as JSON in memory and in two files. Sign-in and account
 * creation go through Submit, which applies scripted faults and latency, runs the work as a
 * dispatcher job and hands its result to the callback; sign-out runs directly in the caller. The
 * work takes mutex_, which guards accounts_, current_ and random_, and has released it before the
 * callback is handed over. Account changes are saved first and taken into memory after. A file
 * that could neither be read nor kept aside blocks later writes of both files through block_.
 */
#include "platform/cloud/local_auth.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng::cloud {

using nlohmann::json;

namespace {

// Accounts do not record their round count, so another value here would make the hashes already in
// accounts.json stop matching.
constexpr int kHashRounds = 4096;
constexpr std::size_t kMinPassword = 6;

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The salt goes in as the hex text kept in the account, not as decoded bytes, so a 16-byte salt
// counts as 32 characters. The 32-byte result becomes 64 hex characters. Creation and sign-in must
// both hash through here to get comparable texts.
std::string HashPassword(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), kHashRounds, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

// The parameter type matters: tolower is undefined for a negative char. Both e-mail entry points
// lower the address before storing or looking it up, so a plain comparison ignores case: "A@B"
// finds "a@b".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Checks the shape only: one '@' with something on both sides and no blanks. "a@b" passes; "@b",
// "a@" and "a@b@c" do not. Refusing an empty text also keeps sign-in from matching accounts
// without an e-mail, whose address reads as empty.
bool PlausibleEmail(const std::string& email) {
    const auto at = email.find('@');
    return at != std::string::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string::npos &&
           email.find_first_of(" \t\r\n") == std::string::npos;
}

bool SameText(const std::string& a, const std::string& b) {
    // Compares every byte, so the time does not tell how much of a hash matched.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// What is wrong with a member that, when present, must be of one type.
bool WrongType(const json& object, const char* name, json::value_t type) {
    const auto it = object.find(name);
    return it != object.end() && it->type() != type;
}

// A missing text or flag is accepted, because readers fall back to a default. A member of the
// wrong type would make value() throw in a later sign-in, so it fails the whole file here.
std::string AccountsProblem(const json& j) {
    if (!j.is_object() || !j.contains("users") || !j["users"].is_object())
        return "no object 'users'";
    for (const auto& [uid, account] : j["users"].items()) {
        if (!account.is_object()) return "an account is not an object";
        for (const char* text : {"email", "salt", "hash"}) {
            if (WrongType(account, text, json::value_t::string))
                return std::string("an account's '") + text + "' is not a text";
        }
        if (WrongType(account, "anonymous", json::value_t::boolean))
            return "an account's 'anonymous' is not a bool";
        if (const auto devices = account.find("devices"); devices != account.end()) {
            if (!devices->is_array()) return "an account's 'devices' is not a list";
            for (const auto& d : *devices) {
                if (!d.is_string()) return "an account's 'devices' holds a non-text";
            }
        }
    }
    return {};
}

// Checks the types only; whether the uid still has an account is settled in the constructor.
std::string SessionProblem(const json& j) {
    if (!j.is_object()) return "not an object";
    if (j.empty()) return {};  // signed out
    if (!j.contains("uid") || !j["uid"].is_string()) return "no text 'uid'";
    if (WrongType(j, "isAnonymous", json::value_t::boolean)) return "'isAnonymous' is not a bool";
    if (WrongType(j, "email", json::value_t::string)) return "'email' is not a text";
    return {};
}

json UserJson(const User& u) {
    return {{"uid", u.uid}, {"isAnonymous", u.isAnonymous}, {"email", u.email}};
}

}  // namespace

// Accounts load before the session, because a session counts only if its uid has an account;
// otherwise the user starts signed out. setup_ must stay declared before the members initialized
// from it. A nonzero seed repeats the same uid sequence in each run; 0 takes a random one.
LocalAuth::LocalAuth(Setup setup)
    : setup_(std::move(setup)),
      accountsFile_(setup_.folder / "accounts.json"),
      sessionFile_(setup_.sessionFile.empty() ? setup_.folder / "session.json"
                                              : setup_.sessionFile),
      random_(setup_.seed ? setup_.seed ^ 0x5bd1e995u : std::random_device{}()) {
    accounts_ = {{"users", json::object()}};
    if (auto loaded = LoadFile(accountsFile_, AccountsProblem)) accounts_ = std::move(*loaded);
    if (auto session = LoadFile(sessionFile_, SessionProblem)) {
        if (session->contains("uid") &&
            accounts_["users"].contains((*session)["uid"].get<std::string>())) {
            current_ =
                User{(*session)["uid"].get<std::string>(), session->value("isAnonymous", false),
                     session->value("email", std::string())};
            // The session lives on this device: its user proved it when signing in.
            try {
                // If this fails, the user stays signed in, but a device not recorded earlier
                // counts as unproved until a later sign-in records it.
                RecordDevice(current_->uid);
            } catch (const std::exception& e) {
                log::Get("Cloud")->error("cannot record the device of the session: {}", e.what());
            }
        }
    }
}

// Expects a uid that is already in accounts_, since the non-const operator[] would add an empty
// entry for an unknown one. A device already listed returns without a write, so repeated sign-ins
// do not grow the list.
void LocalAuth::RecordDevice(const std::string& uid) {
    if (setup_.deviceId.empty()) return;
    const json& known = accounts_["users"][uid];
    if (const auto devices = known.find("devices"); devices != known.end()) {
        for (const auto& d : *devices) {
            if (d == setup_.deviceId) return;
        }
    }
    // The change goes into a copy that replaces accounts_ only after the save, so an exception
    // leaves memory as it was.
    json accounts = accounts_;
    json& devices = accounts["users"][uid]["devices"];
    if (!devices.is_array()) devices = json::array();
    devices.push_back(setup_.deviceId);
    SaveAccounts(accounts);
    accounts_ = std::move(accounts);
}

// Locks mutex_ itself, so code that already holds it must not call this. An unknown uid, or an
// account without devices, gives false.
bool LocalAuth::HasProvedDevice(const std::string& uid, const std::string& deviceId) const {
    std::lock_guard lock(mutex_);
    const json& users = accounts_.at("users");
    const auto account = users.find(uid);
    if (account == users.end() || !account->is_object()) return false;
    const auto devices = account->find("devices");
    if (devices == account->end()) return false;
    for (const auto& d : *devices) {
        if (d == deviceId) return true;
    }
    return false;
}

// The parsed file; nullopt when missing or broken (then kept aside and reported).
std::optional<json> LocalAuth::LoadFile(const std::filesystem::path& path,
                                        const std::function<std::string(const json&)>& problem) {
    auto report = [this](const std::string& text) {
        log::Get("Cloud")->error("{}", text);
        if (setup_.report) setup_.report(text);
    };
    std::optional<std::string> bytes;
    try {
        bytes = storage::ReadFile(path, codec::kMaxJsonBytes);
    } catch (const storage::StorageError& e) {
        // One text blocks both files: when the accounts cannot be read, saving a session is
        // refused as well. Nothing here clears it again, so the refusal lasts as long as this
        // object.
        block_ = std::string("cannot read: ") + e.what();
        report(block_ + "; sign-in changes are refused so that it is not overwritten");
        return std::nullopt;
    }
    // No file yet is the normal first start, so it is not reported.
    if (!bytes) return std::nullopt;
    std::string why;
    try {
        json parsed = codec::ParseJsonChecked(*bytes);
        why = problem(parsed);
        if (why.empty()) return parsed;
    } catch (const codec::JsonTextError& e) {
        why = e.what();
    }
    try {
        const auto now = setup_.utcNow ? setup_.utcNow() : std::chrono::system_clock::now();
        // After this succeeds block_ stays empty, so the next save may write a new file at the
        // same path.
        const auto kept = storage::KeepAside(path, now);
        report("the sign-in file '" + path.string() + "' was broken (" + why +
               "); kept aside as '" + kept.string() + "'");
    } catch (const storage::StorageError& e) {
        block_ = std::string("a broken sign-in file could not be kept aside: ") + e.what();
        report(block_ + "; sign-in changes are refused so that it is not overwritten");
    }
    return std::nullopt;
}

void LocalAuth::SaveAccounts(const json& accounts) const {
    if (!block_.empty()) throw storage::StorageError(block_, accountsFile_);
    storage::WriteFileAtomic(accountsFile_, accounts.dump(1));
}

// No user is written as "{}", which SessionProblem accepts and the constructor reads as signed
// out.
void LocalAuth::SaveSession(const std::optional<User>& user) const {
    if (!block_.empty()) throw storage::StorageError(block_, sessionFile_);
    storage::WriteFileAtomic(sessionFile_, user ? UserJson(*user).dump() : std::string("{}"));
}

// Draws from random_, so the caller must hold mutex_.
std::string LocalAuth::NewUid() {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string uid(28, 'A');
    for (char& c : uid) c = kChars[random_() % 62];
    return uid;
}

std::optional<User> LocalAuth::currentUser() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::optional<std::string> LocalAuth::currentUid() const {
    std::lock_guard lock(mutex_);
    if (!current_) return std::nullopt;
    return current_->uid;
}

// The fault is matched when the request is made, not when the job runs, so limited faults are used
// up in request order. NeverAnswer drops the callback for good. With a latency of 0.2 and a Delay
// of 1.5 the job is given 1.7 seconds. A Fail still waits out the latency but skips the work, so
// no account or session changes. The work holds a raw `this`, so the dispatcher must stop before
// this object goes.
void LocalAuth::Submit(Operation op, UserCallback done, std::function<Result<User>()> work) {
    auto fault = setup_.faults->Match(op, "");
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    const double delay = setup_.latencySeconds +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    const bool failed = fault && fault->action == FaultAction::Fail;
    Error scripted = failed ? fault->error : Error();
    auto dispatcher = setup_.dispatcher;
    dispatcher->Submit(
        Dispatcher::Channel::Other, delay,
        [dispatcher, done = std::move(done), work = std::move(work), failed, scripted] {
            Result<User> result;
            try {
                result = failed ? Result<User>::Fail(scripted) : work();
            } catch (const std::exception& e) {
                // Still answered, once.
                result = Result<User>::Fail(
                    Error(ErrorCode::Storage, std::string("sign-in failed: ") + e.what()));
            }
            // The work has released mutex_ by now, so the callback may call back into this class.
            if (done) dispatcher->Hand([done, result] { done(result); });
        });
}

// Runs under mutex_, with the account already in accounts_. current_ changes last, so if either
// write fails the former user stays signed in; a device recorded before a failed session write
// stays recorded.
Result<User> LocalAuth::SignIn(const User& user) {
    try {
        RecordDevice(user.uid);
        SaveSession(user);
    } catch (const storage::StorageError& e) {
        return Result<User>::Fail(
            Error(ErrorCode::Storage, std::string("sign-in not kept: ") + e.what()));
    }
    current_ = user;
    return Result<User>::Ok(user);
}

void LocalAuth::SignInAnonymously(UserCallback done) {
    Submit(Operation::SignIn, std::move(done), [this]() -> Result<User> {
        std::lock_guard lock(mutex_);
        // Signing in again as an anonymous user keeps the uid and adds no account. A user signed
        // in by e-mail does get a new anonymous account.
        if (current_ && current_->isAnonymous) return Result<User>::Ok(*current_);
        User user{NewUid(), true, {}};
        json accounts = accounts_;
        accounts["users"][user.uid] = {{"anonymous", true}};
        try {
            SaveAccounts(accounts);
        } catch (const storage::StorageError& e) {
            return Result<User>::Fail(
                Error(ErrorCode::Storage, std::string("account not kept: ") + e.what()));
        }
        // accounts_ must hold the new account before SignIn, because RecordDevice saves a copy of
        // accounts_; with the former value it would overwrite the entry just written.
        accounts_ = std::move(accounts);
        return SignIn(user);
    });
}

void LocalAuth::SignInWithEmailAndPassword(std::string email, std::string password,
                                           UserCallback done) {
    Submit(
        Operation::SignIn, std::move(done),
        [this, email = Lower(std::move(email)), password = std::move(password)]() -> Result<User> {
            if (!PlausibleEmail(email)) {
                return Result<User>::Fail(Error(ErrorCode::InvalidEmail, "not an e-mail address"));
            }
            std::lock_guard lock(mutex_);
            // Accounts are keyed by uid, so the address has to be searched for. Creation refuses
            // an address already in use, so the first match decides.
            for (auto it = accounts_["users"].begin(); it != accounts_["users"].end(); ++it) {
                if (it->value("email", std::string()) != email) continue;
                const std::string salt = it->value("salt", std::string());
                // An account without a hash reads as an empty text, which never equals the 64
                // characters computed, so no password opens it.
                if (!SameText(HashPassword(password, salt), it->value("hash", std::string()))) {
                    return Result<User>::Fail(
                        Error(ErrorCode::WrongPassword, "wrong password for this account"));
                }
                return SignIn(User{it.key(), false, email});
            }
            return Result<User>::Fail(
                Error(ErrorCode::NotFound, "no account for this e-mail address"));
        });
}

void LocalAuth::CreateUserWithEmailAndPassword(std::string email, std::string password,
                                               UserCallback done) {
    Submit(
        Operation::CreateUser, std::move(done),
        [this, email = Lower(std::move(email)), password = std::move(password)]() -> Result<User> {
            if (!PlausibleEmail(email)) {
                return Result<User>::Fail(Error(ErrorCode::InvalidEmail, "not an e-mail address"));
            }
            if (password.size() < kMinPassword) {
                return Result<User>::Fail(
                    Error(ErrorCode::WeakPassword, "a password needs at least 6 characters"));
            }
            std::lock_guard lock(mutex_);
            // The search and the insertion below share one lock, so two requests for the same
            // address cannot both create an account.
            for (const auto& account : accounts_["users"]) {
                if (account.value("email", std::string()) == email) {
                    return Result<User>::Fail(Error(ErrorCode::EmailAlreadyInUse,
                                                    "an account with this e-mail address exists"));
                }
            }
            unsigned char saltBytes[16];
            if (RAND_bytes(saltBytes, sizeof saltBytes) != 1) {
                for (auto& b : saltBytes) b = static_cast<unsigned char>(random_());
            }
            const std::string salt = Hex(saltBytes, sizeof saltBytes);
            User user{NewUid(), false, email};
            json accounts = accounts_;
            accounts["users"][user.uid] = {
                {"email", email}, {"salt", salt}, {"hash", HashPassword(password, salt)}};
            try {
                SaveAccounts(accounts);
            } catch (const storage::StorageError& e) {
                return Result<User>::Fail(
                    Error(ErrorCode::Storage, std::string("account not kept: ") + e.what()));
            }
            accounts_ = std::move(accounts);
            return SignIn(user);
        });
}

// Takes effect at once, without Submit, so faults and latency do not apply. If the session file
// cannot be written, memory is signed out all the same, while the file may keep the former
// session.
void LocalAuth::SignOut() {
    std::lock_guard lock(mutex_);
    if (!current_) return;
    try {
        SaveSession(std::nullopt);
    } catch (const storage::StorageError& e) {
        log::Get("Cloud")->error("sign-out not kept on the device: {}", e.what());
    }
    current_.reset();
}

}  // namespace eng::cloud
