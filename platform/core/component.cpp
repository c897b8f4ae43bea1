/*
 * Forwards a component's name, tag and transform to the GameObject it is attached to, with
 * fallbacks while detached, and holds the process-wide cloning hooks.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace eng {

namespace detail {
namespace {
ReflectiveCloning& Cloning() {
    // A function-local static is built on first use, so hooks can be installed even during another
    // file's static initialisation.
    static ReflectiveCloning cloning;
    return cloning;
}
}  // namespace
void SetReflectiveCloning(const ReflectiveCloning& cloning) {
    Cloning() = cloning;
}
const ReflectiveCloning& GetReflectiveCloning() {
    return Cloning();
}
}  // namespace detail

// gameObject_ stays null, so a copy starts detached; the cloner is carried over so the copy can be
// cloned too.
Component::Component(const Component& other) : Object(other), cloner_(other.cloner_) {}

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string kUntagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : kUntagged;
}

bool Component::CompareTag(std::string_view tag) const {
    return this->tag() == tag;
}

std::unique_ptr<Component> Component::Clone() const {
    return cloner_ ? cloner_(*this) : nullptr;
}

}  // namespace eng
