#pragma once
// Cloning by reflection (see Component): a component that cannot be copied is cloned as a
// template is instantiated: a new component of its registered type, its registered fields
// and writable properties copied in table order (base fields first), references re-pointed
// into the cloned tree afterwards. The registry installs this into the object model when
// it is first used.
namespace eng {
class Component;
}

namespace eng::reflect {

// Copies every registered, writable field and property of `from` into `to` (both of the
// same registered type). Throws std::logic_error naming the type and field that failed.
void CopyFields(const Component& from, Component& to);

namespace detail {
void InstallCloning();
void InstallMessages();  // messages.cpp
}

}  // namespace eng::reflect
