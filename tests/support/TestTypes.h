#pragma once
// Component types that tests declare for themselves, registered the way a
// layer's register function does; a type already registered is left as it
// is, so a fixture may ask for its types in every test.
#include "engine/scene/Reflection.h"

namespace testing_support {

template <class... T>
void registerTestTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::instance();
  ((types.find(typeid(T)) ? void() : void(types.add<T>())), ...);
}

}  // namespace testing_support
