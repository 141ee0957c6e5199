/*
 * Builds simple shapes as vertex and triangle index lists in memory and copies them to the GPU on
 * demand. Each shape function fills two local vectors and moves them into a new shared mesh, with
 * no GL call, so shapes can be made before a context exists. The first bindForDrawing() uploads
 * both lists and records their layout in a vertex array; later calls just bind that array. The
 * lists stay in memory after the upload, and the mesh pass reads its index count from them.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/render/Gl.h"

namespace orbitone {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

// A mesh that was never drawn still has zero names and makes no GL call here. One that was drawn
// needs its GL context current when its last reference goes.
Mesh::~Mesh() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// A non-zero vao_ doubles as the mark that the upload has been done, so the vertex and index data
// are sent once.
void Mesh::bindForDrawing() {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be made while vao_ is bound. Drawing
    // then finds its indices without binding ibo_ again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    // Locations 0 and 1 are aPosition and aNormal in the mesh shader. MeshPass adds its instance
    // attributes to this same vertex array from location 2 up.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
  }
  glBindVertexArray(vao_);
}

MeshRef Mesh::sphere(int segments, int rings) {
  // These minimums also keep the angle in the radius formula below a quarter turn, where the
  // cosine would reach zero: 3 segments and 2 rings give about 1.31 radians.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  const float pi = 3.14159265f;
  // The corners sit a little outside the ball so that every flat triangle lies outside it:
  // the outline seen from anywhere is then the round one (where the normals turn away), which
  // the renderers smooth, rather than the triangles' straight edges inside it.
  const float halfSegment = pi / float(segments), halfRing = pi / (2.0f * float(rings));
  // With 24 segments and 16 rings the half steps are 0.131 and 0.098, their root sum 0.164, and
  // the radius comes to about 0.507.
  const float radius = 0.5f / std::cos(std::sqrt(halfSegment * halfSegment + halfRing * halfRing));
  for (int r = 0; r <= rings; ++r) {
    float polar = pi * float(r) / float(rings);
    // The last column repeats the first one's place, so the index loop needs no wrap-around and a
    // row holds segments + 1 vertices.
    for (int s = 0; s <= segments; ++s) {
      float azimuth = 2.0f * pi * float(s) / float(segments);
      glm::vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                  std::sin(polar) * std::sin(azimuth));
      vertices.push_back({n * radius, n});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // b lies one row below a. With 24 segments, r = 1 and s = 2 give a = 27 and b = 52, hence
      // triangles 27, 52, 28 and 28, 52, 53.
      std::uint32_t a = r * row + s, b = a + row;
      indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

MeshRef Mesh::disc(int segments) {
  segments = std::max(segments, 3);
  std::vector<Vertex> vertices{{{0, 0, 0}, {0, 1, 0}}};
  std::vector<std::uint32_t> indices;
  const float pi = 3.14159265f;
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * pi * float(s) / float(segments);
    vertices.push_back({{0.5f * std::cos(a), 0, 0.5f * std::sin(a)}, {0, 1, 0}});
  }
  // Vertex 0 is the centre and the rim starts at 1. The modulo closes the fan: with 48 segments
  // the last triangle is 0, 48, 1.
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
    indices.insert(indices.end(), {0u, 1 + s, 1 + (s + 1) % static_cast<std::uint32_t>(segments)});
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

MeshRef Mesh::ring(float inner, int segments) {
  segments = std::max(segments, 3);
  inner = std::clamp(inner, 0.0f, 1.0f);
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  const float pi = 3.14159265f;
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * pi * float(s) / float(segments);
    glm::vec3 out(0.5f * std::cos(a), 0, 0.5f * std::sin(a));
    vertices.push_back({out, {0, 1, 0}});
    vertices.push_back({out * inner, {0, 1, 0}});
  }
  const auto n = static_cast<std::uint32_t>(segments);
  for (std::uint32_t s = 0; s < n; ++s) {
    // Even indices are outer corners, odd ones inner. With 64 segments the last step has a = 126
    // and b = 0, which joins the ring to its start.
    std::uint32_t a = 2 * s, b = 2 * ((s + 1) % n);
    indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

MeshRef Mesh::cylinder(int segments) {
  segments = std::max(segments, 3);
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  const float pi = 3.14159265f;
  const auto n = static_cast<std::uint32_t>(segments);
  // The side: its own vertices, so its normals point outwards while the caps' point up and down.
  for (std::uint32_t s = 0; s <= n; ++s) {
    float a = 2.0f * pi * float(s) / float(segments);
    glm::vec3 normal(std::cos(a), 0, std::sin(a));
    vertices.push_back({normal * 0.5f, normal});
    vertices.push_back({normal * 0.5f + glm::vec3(0, 1, 0), normal});
  }
  for (std::uint32_t s = 0; s < n; ++s) {
    std::uint32_t a = 2 * s;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  for (float y : {0.0f, 1.0f}) {
    glm::vec3 normal(0, y > 0.5f ? 1.0f : -1.0f, 0);
    // Read before the push, so it is the index the centre is about to get: 98 and then 147 with 48
    // segments. Both caps list their corners in the same order, so their winding differs seen from
    // outside; Renderer draws with face culling off.
    auto centre = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{0, y, 0}, normal});
    for (std::uint32_t s = 0; s < n; ++s) {
      float a = 2.0f * pi * float(s) / float(segments);
      vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, normal});
    }
    for (std::uint32_t s = 0; s < n; ++s)
      indices.insert(indices.end(), {centre, centre + 1 + s, centre + 1 + (s + 1) % n});
  }
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

MeshRef Mesh::cube() {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // u must not be parallel to n or the cross product below would be zero, so the top and bottom
    // faces take X instead of Y.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    // Faces share no corners, since each needs its own normal: 24 vertices in all, with base
    // stepping 0, 4, up to 20.
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
      vertices.push_back({0.5f * (n + c.x * u + c.y * v), n});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

}  // namespace orbitone
