#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Left-handed, y up, z forward; angles in degrees; 32-bit floats.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Math {

inline constexpr float Epsilon = 1.17549435e-38f;  ///< the smallest positive normal float
inline constexpr float NormalizeLimit = 0.00001f;  ///< below this length a vector normalises to zero

inline const Vector3 Zero{0, 0, 0};
inline const Vector3 One{1, 1, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Down{0, -1, 0};
inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Back{0, 0, -1};
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Left{-1, 0, 0};
inline const Quaternion Identity{1, 0, 0, 0};

}  // namespace Math
