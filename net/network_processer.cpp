/*
 * Carries a request from its stored form to a connection and decides what follows from the reply.
 * SendForm stores the request under its key, and Transmit gives it an address, headers and a time
 * limit. HandleReply drops the stored send on an accepted code, sends a failed transfer back
 * through RetryFunction to Transmit, or turns to a dialog. The reply must be handled under the key
 * its send was stored with, or no repeat can find it.
 */
#include "net/network_processer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "net/i_network_error_dialog.h"
#include "platform/core/game_object.h"
#include "platform/crypto/guid.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Network {

namespace {

std::shared_ptr<spdlog::logger> NetworkProcesserLog() {
    return eng::log::Get("NetworkProcesser");
}

// One instance per Runtime. The maps compare with std::less<>, so a string_view key can be looked
// up without building a string.
struct ProcesserState {
    std::map<std::string, NetworkProcesser::SendInfo, std::less<>> sendInfoList;
    std::string retryKey;
    // Silent repeats done in the current failure run, per key.
    std::map<std::string, int, std::less<>> retryCounts;
    // The refused address already reported.
    std::string reportedBadUrl;
};

// Throws when there is no Runtime, so callers use the reference without a check.
ProcesserState& ProcesserShared() {
    auto* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("NetworkProcesser: no Runtime");
    return runtime->Service<ProcesserState>();
}

const eng::Settings& Settings() {
    return GameSettings::Current().settings();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects a lower-case host without its port, and an IPv6 address still in its brackets.
bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 in dotted form.
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace

std::optional<std::string> NetworkProcesser::CheckedBaseUrl(std::string_view url) {
    // Scheme and host are compared in lower case. The views below point into this string, so it
    // must outlive them.
    const std::string lower = Lower(url);
    std::string_view rest;
    bool secure = false;
    if (lower.starts_with("https://")) {
        secure = true;
        rest = std::string_view(lower).substr(8);
    } else if (lower.starts_with("http://")) {
        rest = std::string_view(lower).substr(7);
    } else {
        return std::nullopt;
    }
    const auto end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // User information is refused because the port cut below would misread it: "localhost:1@other"
    // would come out as host "localhost".
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    // An IPv6 address has colons of its own, so it is cut at the bracket and not at the last
    // colon.
    if (host.starts_with("[")) {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = host.substr(0, close + 1);
    } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    if (!secure && !IsLoopbackHost(host)) return std::nullopt;
    // Starts again from the caller's text, so the path keeps its upper-case letters; only trailing
    // slashes go.
    std::string checked(url);
    while (!checked.empty() && checked.back() == '/') checked.pop_back();
    return checked;
}

std::string NetworkProcesser::BaseUrl() {
    return Settings().GetString("server.baseUrl", "http://127.0.0.1:8080");
}

void NetworkProcesser::SendForm(std::string key, std::string_view baseUrl,
                                std::string_view command, eng::web::WebForm form,
                                ResponseCallback callback, bool showLoading) {
    auto& state = ProcesserShared();
    SendInfo info;
    info.url_ = std::string(baseUrl);
    info.apiCommand_ = std::string(command);
    info.param_ = std::move(form);
    info.responsCallback_ = std::move(callback);
    info.bShowLoading_ = showLoading;
    // Made here and not in Transmit, so that a repeat carries the same id as the first try.
    info.requestId_ = eng::crypto::NewGuid();
    // A new send of a key replaces the stored one: a repeat must resend this request.
    auto& stored = state.sendInfoList[key];
    stored = std::move(info);
    // A new send starts with its silent repeat unused, whatever happened to the one it replaces.
    state.retryCounts.erase(key);
    Transmit(key, stored);
}

void NetworkProcesser::Transmit(const std::string& key, const SendInfo& info) {
    auto& state = ProcesserShared();
    const auto checked = CheckedBaseUrl(info.url_);
    AKConnection* c = AKRequest::Create(checked ? *checked : info.url_, info.apiCommand_,
                                        info.param_);
    if (!checked) {
        // Only the last refused address is remembered: repeats of it stay quiet, while A, B, A
        // gives three error lines.
        if (state.reportedBadUrl != info.url_) {
            state.reportedBadUrl = info.url_;
            NetworkProcesserLog()->error(
                "server.baseUrl is refused: neither https nor http on a loopback host");
        }
        c->SetRefused(true);
    }
    c->AddHeader(std::string(APIHeaderNames::Token), Settings().GetString("server.token", "0"));
    c->AddHeader(std::string(APIHeaderNames::Language), "ja");
    c->AddHeader(std::string(APIHeaderNames::RequestId), info.requestId_);
    const double limit = Settings().GetDouble("server.timeoutSeconds", AKConnection::TIMEOUT);
    // Zero, negative values and anything above 600 fall back to TIMEOUT; 600 itself is accepted.
    c->SetTimeout(limit > 0 && limit <= 600 ? static_cast<float>(limit) : AKConnection::TIMEOUT);
    c->OnResponse_ = info.responsCallback_;
    NetworkProcesserLog()->debug("send {} to {}{}", key,
                                 checked ? *checked : std::string("(refused)"), info.apiCommand_);
    c->Send(info.bShowLoading_);
}

void NetworkProcesser::HandleReply(const std::string& key, AKResponse& record,
                                   std::span<const ResponseCode> allowed, bool retry,
                                   bool moveToTitleOnCancel) {
    auto& state = ProcesserShared();
    // Creates the counter at 0 for a new key. The reference is valid only until the erase below.
    auto& count = state.retryCounts[key];
    // With a limit of 1, the first failure finds count 0 and repeats; the second finds 1 and goes
    // on. This comes before the allowed codes, so even an allowed NOT_CONNECTION is repeated
    // first.
    if (record.result == static_cast<int>(ResponseCode::NOT_CONNECTION) &&
        count < RETRY_COUNT_FOR_CONNECTION_ERROR && state.sendInfoList.contains(key)) {
        state.retryKey = key;
        ++count;
        record.isRetrying = true;
        RetryFunction();
        return;
    }
    // Ends the failure run, so a Retry from the dialog gets a silent repeat of its own.
    count = 0;
    const bool allowedCode =
        record.result == 0 || std::any_of(allowed.begin(), allowed.end(), [&](ResponseCode c) {
            return static_cast<int>(c) == record.result;
        });
    if (allowedCode) {
        if (auto it = state.sendInfoList.find(key); it != state.sendInfoList.end())
            state.sendInfoList.erase(it);
        state.retryCounts.erase(key);
        return;
    }
    // The order matters: the common check runs first because it shows the box for other codes,
    // even when retry is false. It returns false for NOT_CONNECTION alone, so only that code
    // reaches the retry dialog. The send stays stored in both cases.
    if (!CheckCommonServerResponseCode(record) && state.sendInfoList.contains(key) && retry) {
        auto& dialogs = GameContext::DialogManager();
        eng::GameObject* go = dialogs.OpenDialog(INetworkErrorDialog::kDialogName,
                                                 Core::Dialog::DialogOption::BLACK_MASK);
        INetworkErrorDialog* dialog = nullptr;
        if (go)
            for (auto* component : go->GetComponents<eng::Component>())
                if ((dialog = dynamic_cast<INetworkErrorDialog*>(component))) break;
        if (dialog) {
            dialog->SetRetryInfo([] { RetryFunction(); }, key, moveToTitleOnCancel);
        } else {
            NetworkProcesserLog()->error("no {} to offer a retry",
                                         INetworkErrorDialog::kDialogName);
        }
        // The dialog's call-back captures no key; RetryFunction looks this one up when it runs.
        state.retryKey = key;
    }
}

// Does nothing when no key was noted or its send has been dropped since. The key is not cleared,
// so the same send can be repeated again.
void NetworkProcesser::RetryFunction() {
    auto& state = ProcesserShared();
    if (state.retryKey.empty()) return;
    auto it = state.sendInfoList.find(state.retryKey);
    if (it == state.sendInfoList.end()) return;
    // A copy: the call-backs of this repeat may replace the stored send.
    const std::string key = it->first;
    const SendInfo info = it->second;
    Transmit(key, info);
}

// Does not treat 0 as success: HandleReply sorts out accepted codes before it calls this.
bool NetworkProcesser::CheckCommonServerResponseCode(const AKResponse& response) {
    if (response.result == static_cast<int>(ResponseCode::NOT_CONNECTION)) return false;
    auto& dialogs = GameContext::DialogManager();
    if (response.result == static_cast<int>(ResponseCode::INVALID_REQUEST_DATA)) {
        dialogs.ShowOk(std::string_view("INVALID_REQUEST_DATA"), std::string_view());
        return true;
    }
    const std::string text = GameContext::LocalizeManager().FormatSystemText(
        GameDefine::TextKey::MSG_ERROR_EXECUTE, response.result);
    dialogs.ShowOk(std::string_view(text), std::string_view("System"));
    return true;
}

// Ignores which button was pressed. The time scale goes back to 1 before the move, so a slowed or
// stopped scale is not carried into the title scene.
void NetworkProcesser::MoveTopMsgboxCallback(std::string_view) {
    GameContext::DialogManager().CloseAll(false);
    Util::TimeScaleControl::ResetTo(1.0f);
    GameContext::SceneMover().MoveSceneWithFade("ScTitle", std::any());
}

void NetworkProcesser::MaintenaceMsgboxCallback(std::string_view) {
    eng::Runtime::Current()->application().Quit();
}

int NetworkProcesser::GetSendInfoCount() {
    return static_cast<int>(ProcesserShared().sendInfoList.size());
}

// The pointer leads into the stored map: a new send of the key changes what it shows, and an
// accepted reply ends its life. Null when nothing is stored.
const NetworkProcesser::SendInfo* NetworkProcesser::FindSendInfo(std::string_view key) {
    auto& list = ProcesserShared().sendInfoList;
    auto it = list.find(key);
    return it == list.end() ? nullptr : &it->second;
}

std::string NetworkProcesser::RetryKey() {
    return ProcesserShared().retryKey;
}

}  // namespace Brevik::Network
