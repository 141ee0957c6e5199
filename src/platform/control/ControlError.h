#pragma once
// A request the control interface refuses; its message is the answer's "error".
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace orbitone {

using Json = nlohmann::json;

class ControlError : public std::runtime_error {
 public:
  explicit ControlError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orbitone
