#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>

namespace Math {

namespace {

constexpr float Pi = 3.14159265358979f;
/// Below this squared length a direction is taken as undefined.
constexpr float TinySqr = 1e-20f;

/// A unit vector at right angles to the unit vector n; about Up where that is defined, so that a half turn of a
/// level direction stays level.
Vector3 Perpendicular(Vector3 n) {
    Vector3 p = glm::cross(Up, n);
    if (glm::dot(p, p) < 1e-6f) p = glm::cross(Right, n);
    return glm::normalize(p);
}

/// The unit direction a turned by `radians` toward b, both of unit length with dot product d. A negative angle
/// turns away from b.
Vector3 TurnToward(Vector3 a, Vector3 b, float d, float radians) {
    Vector3 across = b - a * d;
    float acrossSqr = glm::dot(across, across);
    Vector3 p = acrossSqr > 1e-12f ? across / std::sqrt(acrossSqr) : Perpendicular(a);
    return glm::normalize(a * std::cos(radians) + p * std::sin(radians));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = glm::dot(a, b);
    if (d < 0) {
        b = -b;
        d = -d;
    }
    if (d > 0.9995f) return glm::normalize(a * (1 - t) + b * t);
    if (t >= 0 && t <= 1) {
        // Within the arc, a straight blend whose weight is bent to follow the arc's even pace: the weight
        // sin(t w) / (sin(t w) + sin((1 - t) w)) of the arc's angle w, fitted as a polynomial in t and d. It
        // turns within 0.06 degrees of the exact turn at any angle, with no trigonometry.
        const float c = t * (t - 0.5f) * (t - 1), u = (t - 0.5f) * (t - 0.5f);
        const float k = u * (1.0712988f + d * (-3.2209202f + d * (3.6135378f - d * 1.5044029f))) +
                        (0.8469095f + d * (-1.0572160f + d * 0.2137221f));
        const float s = t + c * k;
        return glm::normalize(a * (1 - s) + b * s);
    }
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0, 1); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The spring is the usual closed form for a critically damped system, with exp(-x) approximated by a cubic.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((goal - current > 0) == (output > goal)) {  // overshot: stop on the goal
        output = goal;
        velocity = 0;
    }
    return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 goal = target;
    Vector3 change = ClampLength(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    if (glm::dot(goal - current, output - goal) > 0) {  // overshot: stop on the goal
        output = goal;
        velocity = Zero;
    }
    return output;
}

float Length(Vector3 v) { return std::sqrt(glm::dot(v, v)); }
float Length(Vector2 v) { return std::sqrt(glm::dot(v, v)); }
float SqrLength(Vector3 v) { return glm::dot(v, v); }
float SqrLength(Vector2 v) { return glm::dot(v, v); }
float Distance(Vector3 a, Vector3 b) { return Length(b - a); }
float Distance(Vector2 a, Vector2 b) { return Length(b - a); }

Vector3 Normalized(Vector3 v) {
    float length = Length(v);
    return length > NormalizeLimit ? v / length : Zero;
}

Vector2 Normalized(Vector2 v) {
    float length = Length(v);
    return length > NormalizeLimit ? v / length : Vector2(0, 0);
}

float Dot(Vector3 a, Vector3 b) { return glm::dot(a, b); }
float Dot(Vector2 a, Vector2 b) { return glm::dot(a, b); }
Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }

Vector3 ClampLength(Vector3 v, float maxLength) {
    float sqr = glm::dot(v, v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector2 ClampLength(Vector2 v, float maxLength) {
    float sqr = glm::dot(v, v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

float Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(SqrLength(from) * SqrLength(to));
    if (denominator < 1e-15f) return 0;
    float d = Clamp(glm::dot(from, to) / denominator, -1, 1);
    return std::acos(d) * Rad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    float aSqr = glm::dot(a, a);
    float bSqr = glm::dot(b, b);
    if (aSqr < TinySqr || bSqr < TinySqr) return Lerp(a, b, t);
    if (t == 1) return b;
    float aLength = std::sqrt(aSqr);
    float bLength = std::sqrt(bSqr);
    Vector3 na = a / aLength;
    Vector3 nb = b / bLength;
    float d = Clamp(glm::dot(na, nb), -1, 1);
    return TurnToward(na, nb, d, std::acos(d) * t) * (aLength + (bLength - aLength) * t);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float sqr = glm::dot(delta, delta);
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + delta * (maxDistanceDelta / std::sqrt(sqr));
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    float currentSqr = glm::dot(current, current);
    float targetSqr = glm::dot(target, target);
    if (currentSqr < TinySqr || targetSqr < TinySqr) return MoveTowards(current, target, maxMagnitudeDelta);
    float currentLength = std::sqrt(currentSqr);
    float targetLength = std::sqrt(targetSqr);
    Vector3 nc = current / currentLength;
    Vector3 nt = target / targetLength;
    float d = Clamp(glm::dot(nc, nt), -1, 1);
    float angle = std::acos(d);
    float remaining = Clamp(angle - maxRadiansDelta, 0, Pi);  // a negative step turns away, at most to opposite
    Vector3 direction = remaining == 0 ? nt : TurnToward(nc, nt, d, angle - remaining);
    return direction * MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    float forwardSqr = glm::dot(forward, forward);
    if (forwardSqr < TinySqr) return Identity;
    Vector3 f = forward / std::sqrt(forwardSqr);
    Vector3 right = glm::cross(up, f);
    float rightSqr = glm::dot(right, right);
    if (rightSqr < 1e-12f) return FromToRotation(Forward, f);  // up gives no sideways direction
    right /= std::sqrt(rightSqr);
    Vector3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Euler(float x, float y, float z) {
    return glm::angleAxis(y * Deg2Rad, Up) * glm::angleAxis(x * Deg2Rad, Right) * glm::angleAxis(z * Deg2Rad, Forward);
}

Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(Quaternion q) {
    // Rows and columns of the rotation matrix Ry * Rx * Rz, in double so that angles near the poles keep their digits.
    double w = q.w, x = q.x, y = q.y, z = q.z;
    double n = w * w + x * x + y * y + z * z;
    if (n == 0) return Zero;
    double s = 2 / n;
    double m02 = s * (x * z + w * y), m12 = s * (y * z - w * x), m22 = 1 - s * (x * x + y * y);
    double m10 = s * (x * y + w * z), m11 = 1 - s * (x * x + z * z);
    double m00 = 1 - s * (y * y + z * z), m20 = s * (x * z - w * y);
    double sinX = std::clamp(-m12, -1.0, 1.0);
    double ax = std::asin(sinX), ay, az;
    if (std::fabs(sinX) < 1 - 1e-12) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {  // looking straight up or down: y and z turn about the same axis, so z takes none of it
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    auto degrees = [](double radians) {
        double d = std::fmod(radians * 57.29577951308232, 360.0);
        if (d < 0) d += 360;
        float f = static_cast<float>(d);
        return f < 360 ? f : 0.0f;
    };
    return {degrees(ax), degrees(ay), degrees(az)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float sqr = glm::dot(axis, axis);
    if (sqr < TinySqr) return Identity;
    return glm::angleAxis(degrees * Deg2Rad, axis / std::sqrt(sqr));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    float fromSqr = glm::dot(from, from);
    float toSqr = glm::dot(to, to);
    if (fromSqr < TinySqr || toSqr < TinySqr) return Identity;
    Vector3 f = from / std::sqrt(fromSqr);
    Vector3 t = to / std::sqrt(toSqr);
    float d = glm::dot(f, t);
    if (d < -0.999999f) {  // opposite: any half turn will do; about Up where possible
        Vector3 axis = Perpendicular(f);
        axis = glm::normalize(glm::cross(f, axis));
        return Quaternion(0, axis.x, axis.y, axis.z);
    }
    Vector3 c = glm::cross(f, t);
    return glm::normalize(Quaternion(1 + d, c.x, c.y, c.z));
}

float Angle(Quaternion a, Quaternion b) {
    Quaternion r = glm::conjugate(a) * b;
    float vectorLength = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2 * std::atan2(vectorLength, std::fabs(r.w)) * Rad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0 || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Inverse(Quaternion q) { return glm::inverse(q); }

Vector3 Rotate(Quaternion q, Vector3 v) { return q * v; }

Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1);
    return m;
}

Vector3 TransformPoint(const Matrix4& m, Vector3 point) { return Vector3(m * Vector4(point, 1)); }

}  // namespace Math
