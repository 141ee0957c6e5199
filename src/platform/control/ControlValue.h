#pragma once
// How values read through the control interface: numbers, text and flags as themselves, vectors
// as arrays, a reference to a screen object or component (a pointer) as its object's path,
// containers as arrays.
// Types of the system get a reading by an ADL `to_json(Json&, const T&)` next to the type; that
// is also how a pointer or shared_ptr to such a type reads.
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/control/ControlError.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace orbitone {

// Label {"text"}, Slider {"value","min","max","interactable"}, Button {"interactable"},
// Image {"sprite","color"}; any other component {"type","enabled"}. Each also carries "active"
// (enabled and its object active in the hierarchy). nullptr reads null.
Json componentState(const Component* component);
// {"name","path","active"} and the states of its components under "components".
Json objectState(const SceneObject* object);
// The object and everything under it: objectState plus "children".
Json objectTree(const SceneObject& object);

namespace control_detail {

template <typename T>
concept HasAdlToJson = requires(Json& j, const T& v) {
  to_json(j, v);
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSmartPointer : std::false_type {};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <typename T, typename D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <typename T>
struct IsGlmVector : std::false_type {};
template <glm::length_t N, typename T, glm::qualifier Q>
struct IsGlmVector<glm::vec<N, T, Q>> : std::true_type {};

}  // namespace control_detail

template <typename T>
Json controlValue(const T& value);

template <typename T>
Json controlValuePointer(const T* pointer) {
  if (!pointer) return nullptr;
  if constexpr (control_detail::HasAdlToJson<T>) {
    Json j;
    to_json(j, *pointer);
    return j;
  } else if constexpr (std::is_base_of_v<SceneObject, T>) {
    // A reference names its object; `get` with that path reads the object itself.
    return pointer->path();
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return pointer->object().path();
  } else {
    return controlValue(*pointer);
  }
}

template <typename T>
Json controlValue(const T& value) {
  using namespace control_detail;
  if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                       std::is_convertible_v<const T&, std::string>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (IsGlmVector<T>::value) {
    Json out = Json::array();
    for (glm::length_t i = 0; i < T::length(); ++i) out.push_back(value[i]);
    return out;
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return Json::array({value.x, value.y, value.z, value.w});
  } else if constexpr (std::is_pointer_v<T>) {
    return controlValuePointer(value);
  } else if constexpr (IsSmartPointer<T>::value) {
    return controlValuePointer(value.get());
  } else if constexpr (IsOptional<T>::value) {
    return value ? controlValue(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(controlValue(item));
    return out;
  } else if constexpr (HasAdlToJson<T>) {
    Json j;
    to_json(j, value);
    return j;
  } else if constexpr (std::is_base_of_v<SceneObject, T>) {
    return objectState(&value);
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return componentState(&value);
  } else {
    return Json(value);  // the type's own to_json
  }
}

}  // namespace orbitone
