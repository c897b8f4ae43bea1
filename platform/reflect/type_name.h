#pragma once
// Readable C++ type names for messages ("eng::GameObject", "std::vector<int>").
#include <string>
#include <typeindex>
#include <typeinfo>

namespace eng::reflect {

std::string TypeName(std::type_index type);
template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace eng::reflect
