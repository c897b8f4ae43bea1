/*
 * Builds connections without sending them: each Create adds a component to the shared holder
 * object, fills in address and body, and returns it for the caller to complete and Send. The
 * holder is remembered per Runtime, made when a connection is first needed and forgotten by
 * Delete.
 */
#include "net/ak_request.h"

#include <chrono>
#include <ctime>

#include "net/ak_connection.h"
#include "platform/codec/base64.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Network {

namespace {

struct HolderState {
    eng::Ref<eng::GameObject> holder;
};

HolderState& State() {
    return eng::Runtime::Current()->Service<HolderState>();
}

AKConnection* AddConnection() {
    auto& state = State();
    if (!state.holder) {
        eng::GameObject* go = eng::GameObject::Create(AKRequest::kHolderName);
        eng::Object::DontDestroyOnLoad(go);
        state.holder = eng::Ref<eng::GameObject>(go);
    }
    return state.holder->AddComponent<AKConnection>();
}

// 100-ns units since 0001-01-01 of the device's local clock.
long long LocalTicks() {
    using namespace std::chrono;
    // Ticks from 0001-01-01 to 1970-01-01: 719162 days of 864,000,000,000 ticks each.
    constexpr long long kUnixEpochTicks = 621355968000000000LL;
    const auto now = eng::Runtime::Current()->clock().UtcNow();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ticks =
        duration_cast<duration<long long, std::ratio<1, 10'000'000>>>(now.time_since_epoch());
    // tm_gmtoff is the offset in seconds east of UTC at that instant, daylight saving included. At
    // +1 hour it adds 3600 * 10,000,000 = 36,000,000,000 ticks.
    return kUnixEpochTicks + ticks.count() + static_cast<long long>(local.tm_gmtoff) * 10'000'000;
}

}  // namespace

AKConnection* AKRequest::Create(std::string_view baseUrl, std::string_view command,
                                eng::web::WebForm form) {
    AKConnection* c = AddConnection();
    c->SetUrl(std::string(baseUrl) + std::string(command));
    c->SetPostForm(std::move(form));
    return c;
}

// Goes through the byte overload, so the address gets the time query here too, unlike with a form.
AKConnection* AKRequest::Create(std::string_view baseUrl, std::string_view command,
                                std::string_view jsonText) {
    return Create(baseUrl, command, std::vector<std::uint8_t>(jsonText.begin(), jsonText.end()),
                  nullptr, {});
}

AKConnection* AKRequest::Create(std::string_view baseUrl, std::string_view command,
                                std::vector<std::uint8_t> bytes, const eng::web::Headers* headers,
                                std::string_view) {
    AKConnection* c = AddConnection();
    c->SetUrl(std::string(baseUrl) + std::string(command) + "?time=" +
              std::to_string(LocalTicks()));
    c->SetPostBytes(std::move(bytes));
    if (headers && !headers->empty()) c->SetHeader(*headers);
    return c;
}

std::string AKRequest::Base64Encode(std::string_view text) {
    return eng::codec::Base64Encode(text);
}

void AKRequest::Delete() {
    auto& state = State();
    if (state.holder) eng::Object::Destroy(state.holder.get());
    // Clearing the reference makes the next Create build a new holder instead of adding to the one
    // just given up.
    state.holder = {};
}

eng::GameObject* AKRequest::Holder() {
    return State().holder.get();
}

}  // namespace Brevik::Network
