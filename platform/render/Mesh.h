// Triangle mesh data on the CPU: positions, normals and texture coordinates
// with an index list. Shared between objects; the renderer uploads it once.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Appends another mesh placed by `transform` (normals follow the rotation).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    uint32_t addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);

    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }
    void updateBounds();

    // Bumped by edits after the first upload, so the renderer re-uploads.
    uint32_t version() const { return version_; }
    void touch() { ++version_; }
    size_t triangleCount() const { return indices.size() / 3; }

private:
    glm::vec3 min_{0.0f}, max_{0.0f};
    uint32_t version_ = 0;
};

}  // namespace platform
