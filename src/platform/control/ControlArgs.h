#pragma once
// The arguments of one call, checked against the operation's argument types before it runs.
//
// Types: "bool", "int", "float" (any number), "string", "json" (anything), or a reference kind
// registered with ControlRegistry::addReferenceKind ("song", "clip"), given as {"song": 2}.
// Typed operations map their C++ parameter types through ControlArg<T>; a reference type of the
// system gets its mapping from later code:
//   template <> struct ControlArg<SongRef> : ControlReferenceArg<SongRef> {
//     static constexpr const char* type = "song";
//   };
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "platform/control/ControlError.h"

namespace orbitone {

class ControlArgs {
 public:
  ControlArgs(const Json& values, std::vector<std::any> resolved)
      : values_(values), resolved_(std::move(resolved)) {}
  std::size_t size() const { return values_.size(); }
  const Json& json(std::size_t i) const { return values_.at(i); }
  bool boolean(std::size_t i) const { return json(i).get<bool>(); }
  int integer(std::size_t i) const { return json(i).get<int>(); }
  double number(std::size_t i) const { return json(i).get<double>(); }
  std::string string(std::size_t i) const { return json(i).get<std::string>(); }
  // What the reference resolver gave for argument i.
  template <typename T>
  T reference(std::size_t i) const {
    if (const T* value = std::any_cast<T>(&resolved_.at(i))) return *value;
    throw ControlError("argument " + std::to_string(i + 1) + " resolves to another type");
  }

 private:
  const Json& values_;
  std::vector<std::any> resolved_;
};

template <typename T>
struct ControlArg;  // no mapping: a compile error names the type

template <>
struct ControlArg<bool> {
  static constexpr const char* type = "bool";
  static bool from(const ControlArgs& a, std::size_t i) { return a.boolean(i); }
};
template <>
struct ControlArg<int> {
  static constexpr const char* type = "int";
  static int from(const ControlArgs& a, std::size_t i) { return a.integer(i); }
};
template <>
struct ControlArg<float> {
  static constexpr const char* type = "float";
  static float from(const ControlArgs& a, std::size_t i) { return static_cast<float>(a.number(i)); }
};
template <>
struct ControlArg<double> {
  static constexpr const char* type = "float";
  static double from(const ControlArgs& a, std::size_t i) { return a.number(i); }
};
template <>
struct ControlArg<std::string> {
  static constexpr const char* type = "string";
  static std::string from(const ControlArgs& a, std::size_t i) { return a.string(i); }
};
template <>
struct ControlArg<Json> {
  static constexpr const char* type = "json";
  static Json from(const ControlArgs& a, std::size_t i) { return a.json(i); }
};

template <typename T>
struct ControlReferenceArg {
  static T from(const ControlArgs& a, std::size_t i) { return a.reference<T>(i); }
};

}  // namespace orbitone
