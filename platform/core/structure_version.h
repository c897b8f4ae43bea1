#pragma once
// A number that grows whenever a component joins or leaves an object or an object changes
// parent, on this thread. Caches of what sits on an object or above it (a collider's
// body) keep the number they were filled at and look again once it moved. It carries no
// run state: a fresh Runtime's objects never saw an older number.
#include <cstdint>

namespace eng {

std::uint64_t StructureVersion();
void NoteStructureChanged();

}  // namespace eng
