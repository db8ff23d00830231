#pragma once
// One key of the settings store: its exact name, its type (a 32-bit integer
// or a text) and the default its readers pass. Keys are declared once, in
// StoreKeys.h; screens read and write through them, so a mistyped name fails
// to compile instead of quietly making a new key.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/store/SettingsStore.h"

namespace game {

template <class T>
class StoreKey {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>, "the store keeps integers and texts");

 public:
  StoreKey(std::string name, T fallback) : name_(std::move(name)), fallback_(std::move(fallback)) {}

  const std::string& name() const { return name_; }
  const T& fallback() const { return fallback_; }

  T get() const { return get(fallback_); }
  // For the few readers that pass a default of their own.
  T get(const T& fallback) const {
    if constexpr (std::is_same_v<T, int32_t>) return platform::SettingsStore::getInt(name_, fallback);
    else return platform::SettingsStore::getString(name_, fallback);
  }
  void set(const T& value) const {
    if constexpr (std::is_same_v<T, int32_t>) platform::SettingsStore::setInt(name_, value);
    else platform::SettingsStore::setString(name_, value);
  }

 private:
  std::string name_;
  T fallback_;
};

using IntKey = StoreKey<int32_t>;
using TextKey = StoreKey<std::string>;

// A family of integer keys named by a number: prefix, the number in plain
// decimal digits, suffix ("vehicle" 3 "video" is "vehicle3video").
struct NumberedKey {
  const char* prefix;
  const char* suffix;
  int32_t fallback;

  IntKey operator()(int32_t n) const { return {prefix + std::to_string(n) + suffix, fallback}; }
};

}  // namespace game
