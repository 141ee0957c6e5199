#pragma once
// A linked GL program built from vertex and fragment source. Compile and link errors go to the
// developer log and leave the program invalid (drawing with it then draws nothing).
#include <string>

namespace orbitone {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const char* vertexSource, const char* fragmentSource, const std::string& label);
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool valid() const { return program_ != 0; }
  unsigned id() const { return program_; }
  void use() const;
  // -1 when the program has no such active uniform. Look up once, not per frame.
  int uniform(const char* name) const;

 private:
  unsigned program_ = 0;
};

}  // namespace orbitone
