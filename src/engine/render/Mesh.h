#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

/// Triangles with normals and texture coordinates, and for a skinned mesh up to four bone weights a vertex
/// with the bind poses of its bones. The renderer uploads it again whenever `version` changes.
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<glm::u8vec4> boneIndices;
    std::vector<Vector4> boneWeights;
    std::vector<Matrix4> bindPoses;
    std::uint64_t version = 1;
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};

    void RecalculateBounds();
    /// Appends another mesh moved by `transform`.
    void Append(const Mesh& other, const Matrix4& transform);

    static std::shared_ptr<Mesh> Cube(Vector3 size = {1, 1, 1});
    static std::shared_ptr<Mesh> Plane(Vector2 size = {10, 10});
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 16);
};
