#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

// Left-handed, y up, z forward; angles in degrees; 32-bit floats.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Math {

inline constexpr float Epsilon = 1.17549435e-38f;  ///< the smallest positive normal float
inline constexpr float NormalizeLimit = 0.00001f;  ///< below this length a vector normalises to zero
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float Deg2Rad = 0.0174532924f;
inline constexpr float Rad2Deg = 57.29578f;

inline const Vector3 Zero{0, 0, 0};
inline const Vector3 One{1, 1, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Down{0, -1, 0};
inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Back{0, 0, -1};
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Left{-1, 0, 0};
inline const Quaternion Identity{1, 0, 0, 0};

// Numbers.

float Clamp(float value, float min, float max);
float Clamp01(float value);
/// From a to b; t is clamped to [0, 1].
float Lerp(float a, float b, float t);
/// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);
/// One step of at most maxDelta from current toward target, landing on it exactly.
float MoveTowards(float current, float target, float maxDelta);
/// A critically damped spring that reaches target in about smoothTime and never overshoots; velocity is its state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

// Vectors.

float Length(Vector3 v);
float Length(Vector2 v);
float SqrLength(Vector3 v);
float SqrLength(Vector2 v);
float Distance(Vector3 a, Vector3 b);
float Distance(Vector2 a, Vector2 b);
/// The unit vector along v, or zero when v is not longer than NormalizeLimit.
Vector3 Normalized(Vector3 v);
Vector2 Normalized(Vector2 v);
float Dot(Vector3 a, Vector3 b);
float Dot(Vector2 a, Vector2 b);
Vector3 Cross(Vector3 a, Vector3 b);
/// v shortened to maxLength when longer.
Vector3 ClampLength(Vector3 v, float maxLength);
Vector2 ClampLength(Vector2 v, float maxLength);
/// Unsigned degrees between the two directions, in [0, 180]; 0 when either is (nearly) zero.
float Angle(Vector3 from, Vector3 to);
/// Angle(from, to), positive when the turn is clockwise seen from axis's tip: Forward to Right about Up is +90.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
/// From a to b; t is clamped to [0, 1].
Vector3 Lerp(Vector3 a, Vector3 b, float t);
/// Turns a toward b by the fraction t (clamped) of the angle between them; the length goes linearly.
Vector3 Slerp(Vector3 a, Vector3 b, float t);
/// One step of at most maxDistanceDelta from current toward target, landing on it exactly.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
/// Turns by at most maxRadiansDelta (radians) while the length moves by at most maxMagnitudeDelta.
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);

// Rotations.

/// From a to b along the shorter arc; t is clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
/// Normalised linear blend along the shorter arc; t is clamped to [0, 1].
Quaternion Lerp(Quaternion a, Quaternion b, float t);
/// z axis along forward, y as near up as can be; identity for a zero forward; some roll when forward is along up.
Quaternion LookRotation(Vector3 forward, Vector3 up = Up);
/// Degrees about the world's z, then x, then y: AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
/// The angles that Euler takes back to q, each in [0, 360).
Vector3 EulerAngles(Quaternion q);
/// degrees about axis, which need not be of unit length; identity for a zero axis.
Quaternion AngleAxis(float degrees, Vector3 axis);
/// The shortest rotation that turns the direction from into the direction to.
Quaternion FromToRotation(Vector3 from, Vector3 to);
/// Degrees of the rotation from a to b, in [0, 180].
float Angle(Quaternion a, Quaternion b);
/// One step of at most maxDegreesDelta from `from` toward to, landing on it exactly.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
Quaternion Inverse(Quaternion q);
Vector3 Rotate(Quaternion q, Vector3 v);

// Matrices.

/// Scales, then rotates, then moves.
Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
/// The point under an affine transform (no perspective divide).
Vector3 TransformPoint(const Matrix4& m, Vector3 point);

}  // namespace Math
