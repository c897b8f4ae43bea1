/*
 * Runs one transfer from Send to clean-up as a per-frame coroutine: Connecting waits a frame, has
 * Begin build and send the request, polls it until it ends or runs out of time, then calls
 * Deliver. Send enters the connection in the shared live list and overlay count, and Release takes
 * it out of both, whether the end comes through Deliver, Cancel or OnDestroy. Deliver and Cancel
 * then look at the live list: if it is empty the whole holder goes, otherwise just this component.
 */
#include "net/ak_connection.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "app/network_loading_indicator.h"
#include "data/game_context.h"
#include "net/ak_request.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web_request_operation.h"

namespace Brevik::Network {

namespace {

// Replies are small JSON objects; anything larger is not one.
constexpr std::uint64_t kMaxReplyBytes = 1u << 20;

std::shared_ptr<spdlog::logger> AKConnectionLog() {
    return eng::log::Get("AKConnection");
}

struct SharedState {
    std::vector<eng::Ref<AKConnection>> live;
    int viewCount = 0;
};

// Throws instead of returning null, so callers use the reference unchecked. Release looks the
// Runtime up itself, because it must return quietly when there is none.
SharedState& Shared() {
    auto* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("AKConnection: no Runtime");
    return runtime->Service<SharedState>();
}

double RealNow() {
    return eng::Runtime::Current()->time().realtimeSinceStartupAsDouble();
}

// HTTP header names ignore case. The casts matter because std::tolower is undefined for negative
// char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// The two body kinds exclude each other: each setter clears the other one, so the last call
// decides what Begin posts.
void AKConnection::SetPostForm(eng::web::WebForm form) {
    postForm_ = std::move(form);
    postBytes_.reset();
}

void AKConnection::SetPostBytes(std::vector<std::uint8_t> bytes) {
    postBytes_ = std::move(bytes);
    postForm_.reset();
}

void AKConnection::AddHeader(const std::string& name, const std::string& value) {
    if (!header_) header_.emplace();
    for (const auto& [n, v] : *header_)
        if (SameName(n, name)) throw std::invalid_argument("header already present: " + name);
    header_->emplace_back(name, value);
}

// Merges where the single-header overload throws: a name already present in any letter case takes
// the new value but keeps its first spelling and its place.
void AKConnection::AddHeader(const eng::web::Headers& headers) {
    if (!header_) header_.emplace();
    for (const auto& header : headers) {
        const auto& [name, value] = header;
        auto it = std::find_if(header_->begin(), header_->end(),
                               [&](const auto& h) { return SameName(h.first, header.first); });
        if (it != header_->end())
            it->second = value;
        else
            header_->emplace_back(name, value);
    }
}

void AKConnection::SetHeader(eng::web::Headers headers) {
    header_ = std::move(headers);
}

void AKConnection::Send(bool showOverlay) {
    auto& shared = Shared();
    shared.live.emplace_back(this);
    live_ = true;
    viewVisible_ = showOverlay;
    // Overlapping sends share one overlay. With two shown sends the count is 2, and the first
    // Release leaves it at 1, so the overlay stays up.
    if (showOverlay) {
        ++shared.viewCount;
        auto& overlay = GameContext::NetworkLoading();
        if (!overlay.IsShowing()) overlay.Show();
    }
    StartCoroutine(Connecting(eng::Ref<AKConnection>(this)));
}

eng::Routine AKConnection::Connecting(eng::Ref<AKConnection> self) {
    // Begin reads the address, body and headers after this wait, so the caller can still set them
    // in the frame of Send.
    co_await eng::NextFrame();
    if (!self) co_return;
    self->Begin();
    const double start = RealNow();
    for (;;) {
        // The component may be destroyed during a wait, so self is tested again after each one
        // before it is used.
        if (!self) co_return;
        const auto& transfer = self->transfer_;
        // A request that was refused or failed to send is not marked as sent, so it leaves the
        // loop at once and is delivered without waiting for the time limit.
        if (!transfer || !transfer->isSent() || transfer->isDone() ||
            transfer->result() != eng::web::Result::InProgress)
            break;
        if (self->OnProgress_) self->OnProgress_(transfer->downloadProgress());
        if (RealNow() - start >= self->timeout_) {
            // Abort so that a late transfer never reaches the service after its repeat.
            transfer->Abort();
            break;
        }
        co_await eng::NextFrame();
    }
    if (!self) co_return;
    self->Deliver();
}

void AKConnection::Begin() {
    if (postForm_) {
        transfer_ = eng::web::WebRequest::Post(url_, *postForm_);
    } else if (postBytes_) {
        transfer_ = eng::web::WebRequest::Post(
            url_, std::string(postBytes_->begin(), postBytes_->end()), "application/octet-stream");
    } else {
        transfer_ = eng::web::WebRequest::Get(url_);
    }
    if (header_)
        for (const auto& [name, value] : *header_) transfer_->SetRequestHeader(name, value);
    transfer_->SetMaxResponseBytes(kMaxReplyBytes);
    // The client's own limit too, on the same real-time clock.
    transfer_->SetTimeout(timeout_);
    transfer_->SetRedirectLimit(0);
    // The transfer object already exists here, so the call-back of a refused connection still
    // receives one to inspect.
    if (refused_) return;
    try {
        transfer_->SendWebRequest();
    } catch (const std::exception& e) {
        AKConnectionLog()->error("send failed: {}", e.what());
    }
}

void AKConnection::Deliver() {
    // Leaving the list first means the call-back no longer sees this connection in IsConnecting or
    // LiveCount, and the overlay is settled before it runs.
    Release();
    eng::Ref<AKConnection> self(this);
    // This copy keeps the transfer alive for the call-back even if that destroys the component.
    const Transfer transfer = transfer_;
    try {
        if (OnResponse_) {
            OnResponse_(transfer);
        } else if (OnResponse__) {
            OnResponse__(transfer);
        }
    } catch (const std::exception& e) {
        AKConnectionLog()->error("reply call-back failed ({}): {}", url_, e.what());
    } catch (...) {
        AKConnectionLog()->error("reply call-back failed ({})", url_);
    }
    if (!self) return;
    // The clean-up runs whatever the call-back did.
    auto& shared = Shared();
    // If the call-back sent a follow-up, the list holds that one and the holder must survive, so
    // just this component is destroyed.
    if (shared.live.empty()) {
        AKRequest::Delete();
    } else {
        eng::Object::Destroy(this);
    }
}

// Leaves the live list and the overlay count (once).
void AKConnection::Release() {
    // Deliver and Cancel lead to a destroy, and OnDestroy calls Release again; the flag keeps the
    // overlay count from dropping twice.
    if (!live_) return;
    live_ = false;
    auto* runtime = eng::Runtime::Current();
    if (!runtime) return;
    auto& shared = runtime->Service<SharedState>();
    std::erase_if(shared.live,
                  [this](const eng::Ref<AKConnection>& c) { return !c || c.get() == this; });
    if (viewVisible_) {
        viewVisible_ = false;
        if (--shared.viewCount <= 0) {
            shared.viewCount = 0;
            auto& overlay = GameContext::NetworkLoading();
            if (overlay.IsShowing()) overlay.Hide();
        }
    }
}

// The coroutine is stopped first so that it cannot go on to Deliver. A connection that was never
// sent, or has already been released, is aborted but not destroyed here.
void AKConnection::Cancel() {
    StopAllCoroutines();
    if (transfer_) transfer_->Abort();
    const bool wasLive = live_;
    Release();
    if (!wasLive) return;
    if (Shared().live.empty()) {
        AKRequest::Delete();
    } else {
        eng::Object::Destroy(this);
    }
}

void AKConnection::CancelAll() {
    // Cancel erases from the live list, which would invalidate a loop over the list itself, so the
    // loop walks a copy.
    auto copy = Shared().live;
    for (auto& c : copy)
        if (c) c->Cancel();
}

bool AKConnection::IsConnecting() {
    return !Shared().live.empty();
}

int AKConnection::LiveCount() {
    return static_cast<int>(Shared().live.size());
}

int AKConnection::ViewCount() {
    return Shared().viewCount;
}

void AKConnection::OnDestroy() {
    // Destroyed with its holder while live: it leaves the counts, and the transfer stops.
    if (transfer_ && !transfer_->isDone()) transfer_->Abort();
    Release();
}

}  // namespace Brevik::Network
