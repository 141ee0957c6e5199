/*
 * Compiles two shader stages, links them and owns the resulting GL program. Both stages are
 * compiled even if the first fails, so one run logs the errors of both, and the program name is
 * stored only after a successful link. A program_ of 0 marks an invalid or moved-from object.
 */
#include "platform/render/ShaderProgram.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace orbitone {

namespace {

GLuint compile(GLenum stage, const char* source, const std::string& label) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so there is room even when the driver reports no log.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  logError("Shader ", label, (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
           " does not compile: ", log.c_str());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource,
                             const std::string& label) {
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, label);
  GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, label);
  if (vertex && fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
      program_ = program;
    } else {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      logError("Shader ", label, " does not link: ", log);
      glDeleteProgram(program);
    }
  }
  // GL keeps an attached shader alive until its program is deleted, so dropping the names here
  // does not harm a linked program.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    // The old program is deleted before the new one is taken over; without the self check, a
    // self-move would delete the program it keeps.
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

void ShaderProgram::use() const {
  glUseProgram(program_);
}

int ShaderProgram::uniform(const char* name) const {
  // GL silently ignores uniform values set at location -1, so callers need no check of their own
  // for an invalid program.
  return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace orbitone
