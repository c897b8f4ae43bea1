/*
 * Delivers a named message to components through one installed function pointer shared by the
 * whole program. The overloads without an argument pass null to DeliverMessage, which collects the
 * targets, calls each in turn and counts those that took it. Until SetMessageDelivery installs a
 * function, no message finds a receiver.
 */
#include "platform/core/message.h"

#include <exception>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace eng {

namespace detail {
namespace {
MessageDelivery& Delivery() {
    // Built on first use, so it can be installed during static initialization of another source
    // file.
    static MessageDelivery delivery;
    return delivery;
}
}  // namespace
void SetMessageDelivery(const MessageDelivery& delivery) {
    Delivery() = delivery;
}
const MessageDelivery& GetMessageDelivery() {
    return Delivery();
}
}  // namespace detail

namespace {
// The starting object's own active state is not tested; an inactive child cuts off its whole
// subtree.
void Collect(GameObject& go, bool broadcast, std::vector<Ref<Component>>& out) {
    for (int i = 0; i < go.componentCount(); ++i) out.emplace_back(go.GetComponentAt(i));
    if (!broadcast) return;
    for (int i = 0; i < go.childCount(); ++i) {
        GameObject* child = go.GetChildObject(i);
        if (child->activeInHierarchy()) Collect(*child, true, out);
    }
}
}  // namespace

bool GameObject::SendMessage(std::string_view method, SendMessageOptions options) {
    return DeliverMessage(method, nullptr, options, false);
}

bool GameObject::BroadcastMessage(std::string_view method, SendMessageOptions options) {
    return DeliverMessage(method, nullptr, options, true);
}

bool GameObject::DeliverMessage(std::string_view method, const std::any* argument,
                                SendMessageOptions options, bool broadcast) {
    const auto deliver = detail::GetMessageDelivery().deliver;
    std::vector<Ref<Component>> targets;
    Collect(*this, broadcast, targets);
    // Copied because a receiver may destroy this object while the loop runs, and the log calls
    // still need the name.
    const std::string objectName = name();
    int taken = 0;
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !deliver) continue;
        try {
            if (deliver(*c, method, argument)) ++taken;
        } catch (const std::exception& e) {
            // A receiver that throws still counts, so its failure is not followed by a "no
            // receiver" error.
            ++taken;
            log::Get("Core")->error("message '{}' to '{}' failed: {}", method, objectName,
                                    e.what());
        }
    }
    if (taken == 0 && options == SendMessageOptions::RequireReceiver)
        log::Get("Core")->error("{} '{}' on '{}' has no receiver",
                                broadcast ? "BroadcastMessage" : "SendMessage", method, objectName);
    return taken > 0;
}

}  // namespace eng
