/*
 * Builds the basic shapes and joins meshes, keeping positions, normals and texture coordinates
 * parallel, so that one index addresses the same vertex in all three. The shape builders and
 * Append end by recomputing the bounds, which the renderer uses for culling. Append also raises
 * the version, which makes the renderer upload the mesh again; code that edits the arrays directly
 * has to do both itself.
 */
#include "engine/render/Mesh.h"

#include <cmath>

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = {0, 0, 0};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    boundsMin = boundsMax = positions[0];
    for (const Vector3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

// Takes over positions, normals, texture coordinates and indices, but no bone data. Missing
// normals become up and missing coordinates zero, so the arrays stay parallel.
void Mesh::Append(const Mesh& other, const Matrix4& transform) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // turns (1, 1, 0) into (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Math::TransformPoint(transform, other.positions[i]));
        normals.push_back(i < other.normals.size() ? Math::Normalized(normalMatrix * other.normals[i]) : Math::Up);
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2{0, 0});
    }
    // The base was taken before the new vertices went in: with 4 vertices already there, index 2
    // becomes 6.
    for (std::uint32_t index : other.indices) indices.push_back(base + index);
    RecalculateBounds();
    ++version;
}

namespace {
// Left-handed: a triangle is front-facing when its corners run clockwise seen from outside.
void Quad(Mesh& m, Vector3 o, Vector3 u, Vector3 v, Vector3 n) {
    // The corners run o, up along v, across, and back down u. Swapping u and v would turn the face
    // around while n stayed as given.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {o, o + v, o + u + v, o + u});
    m.normals.insert(m.normals.end(), 4, n);
    m.uvs.insert(m.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Cube(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    const Vector3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
    // Faces share no vertices, 24 in all, so that each corner keeps the flat normal of its own
    // face.
    Quad(*m, {-h.x, -h.y, -h.z}, x, y, {0, 0, -1});  // front (-z)
    Quad(*m, {h.x, -h.y, h.z}, -x, y, {0, 0, 1});    // back (+z)
    Quad(*m, {-h.x, -h.y, h.z}, z * -1.0f, y, {-1, 0, 0});
    Quad(*m, {h.x, -h.y, -h.z}, z, y, {1, 0, 0});
    Quad(*m, {-h.x, h.y, -h.z}, x, z, {0, 1, 0});
    Quad(*m, {-h.x, -h.y, h.z}, x, z * -1.0f, {0, -1, 0});
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(Vector2 size) {
    auto m = std::make_shared<Mesh>();
    Quad(*m, {-size.x * 0.5f, 0, -size.y * 0.5f}, {size.x, 0, 0}, {0, 0, size.y}, Math::Up);
    // One texture width covers 4 units: a plane 10 wide runs from 0 to 2.5.
    for (auto& uv : m->uvs) uv *= size * 0.25f;
    m->RecalculateBounds();
    return m;
}

// Rows run from the bottom pole to the top, 16 segments giving 9 rows of 17 vertices. The last
// column repeats the first position with coordinate 1 instead of 0, which closes the texture.
// There must be at least 2 segments, or the ring count used as divisor is zero.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    const int rings = segments / 2;
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The vertex one row up is a + row: with 17 in a row, vertex 17 lies below 34.
            const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            m->indices.insert(m->indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const Vector3 n{std::cos(theta), 0, std::sin(theta)};
        // Column s holds its bottom vertex at 2s and its top one at 2s + 1, which the indices
        // below rely on.
        m->positions.insert(m->positions.end(), {n * radius + Vector3{0, -h, 0}, n * radius + Vector3{0, h, 0}});
        m->normals.insert(m->normals.end(), {n, n});
        m->uvs.insert(m->uvs.end(), {{static_cast<float>(s) / segments, 0}, {static_cast<float>(s) / segments, 1}});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint32_t>(s * 2);
        m->indices.insert(m->indices.end(), {a, a + 3, a + 1, a, a + 2, a + 3});
    }
    // The caps need rim vertices of their own, because their normals point along the axis and not
    // outward.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? h : -h;
        const Vector3 n{0, cap ? 1.0f : -1.0f, 0};
        const auto centre = static_cast<std::uint32_t>(m->positions.size());
        m->positions.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            m->positions.push_back({std::cos(theta) * radius, y, std::sin(theta) * radius});
            m->normals.push_back(n);
            m->uvs.push_back({0.5f + std::cos(theta) * 0.5f, 0.5f + std::sin(theta) * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            // The rim follows the centre vertex directly. The two caps run round in opposite
            // orders, so that both face outward.
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
            if (cap)
                m->indices.insert(m->indices.end(), {centre, a + 1, a});
            else
                m->indices.insert(m->indices.end(), {centre, a, a + 1});
        }
    }
    m->RecalculateBounds();
    return m;
}
