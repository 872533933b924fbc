// Readable, namespace-qualified type names ("pellimo::GameController").
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}

}  // namespace engine
