/*
 * Gives the rest of the code its arithmetic on plain values: each function computes its result
 * inline from its arguments, with no shared state and no required order of calls. The Lerp
 * functions clamp t to 0..1, while the LerpUnclamped ones let it run past either end. Rotations
 * start as degrees in Quaternion::Euler, are combined and applied to vectors with operator*, and
 * return to degrees through eulerAngles(). The rotation formulas assume quaternions of unit
 * length, which the constructor does not check, so hand-built ones need normalized() first.
 */
#pragma once
// Value types of the object model: vectors, rotations, colours, rectangles, and the
// scalar helpers the engine-style code uses. Angles in degrees at the API.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;

    static float CosDeg(float d) { return std::cos(d * Deg2Rad); }
    static float SinDeg(float d) { return std::sin(d * Deg2Rad); }
    // std::clamp requires lo <= hi; with the bounds reversed the behaviour is undefined. A NaN v
    // fails both comparisons and comes back as NaN.
    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) {
        // Equal ends would divide by zero, so they give 0. A descending range works too:
        // InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude but never drops below 1e-6: about 0.001
        // for values near 1000, and 1e-6 for values of 1 or less. Without that floor, a tiny value
        // would hardly ever match zero.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Landing exactly on the target stops the value from overshooting and swinging around it.
        // A negative maxDelta never meets this test and moves away instead: MoveTowards(0, 10, -1)
        // is -1.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float Repeat(float t, float length) {
        // The floor, unlike truncation, wraps negative input upwards: Repeat(-1, 3) is -1 - (-1 *
        // 3) = 2. The clamp catches rounding that would land just outside the range. The length
        // must be above zero, since it is both the divisor and the upper bound.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        // One full cycle is twice the length, up and then back down. PingPong(5, 3) wraps to 5
        // within 0..6, then gives 3 - |5 - 3| = 1.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Zero counts as positive, so the result is never 0 and can be used as a factor without wiping
    // out the other operand.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The rounded value must fit in an
    // int, as it must for the two functions below.
    static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // A vector too short to have a reliable direction becomes zero instead of being divided by
        // almost nothing. Callers must therefore allow for a result whose length is 0, not 1.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d{target.x - current.x, target.y - current.y};
        float m = d.magnitude();
        // The separate zero test matters when maxDelta is negative: the first test then fails even
        // with current on the target, and the step below would compute 0 / 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Compares each component exactly, with no tolerance, so results of different calculations can
    // differ by rounding alone. Use Mathf::Approximately per component where that matters.
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: engine-style implicit
    // Drops z without notice. As the conversion from Vector2 is implicit as well, a value that
    // passes through a Vector2 on its way comes back with z = 0.
    constexpr operator Vector2() const { return {x, y}; }    // NOLINT
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: Cross(right(), up()) is (0, 0, 1), which is
    // forward(), and swapping them gives its negative. Parallel vectors give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    friend constexpr bool operator==(Vector4 a, Vector4 b) = default;
};

// A rotation held as x, y, z (the axis times the sine of half the angle) and w (the cosine of that
// half). The default value is the identity, not all zeros. Negating all four numbers gives the
// same rotation, which Angle and Slerp have to allow for, though operator== treats the two as
// different.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }

    // The rotation by 2h about one axis: {sin h, cos h}. A zero angle (most turns are
    // about one axis) skips the sine and cosine: the values are the ones they give, the
    // sign of a negative zero kept.
    struct Half {
        float s, c;
    };
    static Half HalfTurn(float h) {
        if (h == 0.0f) return {h, 1.0f};
        return {std::sin(h), std::cos(h)};
    }

    // Rotation about z, then x, then y (the engine's order), degrees.
    static Quaternion Euler(float ex, float ey, float ez) {
        // Angles are halved because a quaternion stores the sine and cosine of half its turn: 90
        // degrees about z becomes roughly {0, 0, 0.7071, 0.7071}.
        float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f,
              hz = ez * Mathf::Deg2Rad * 0.5f;
        const Half x = HalfTurn(hx), y = HalfTurn(hy), z = HalfTurn(hz);
        Quaternion qx{x.s, 0, 0, x.c};
        Quaternion qy{0, y.s, 0, y.c};
        Quaternion qz{0, 0, z.s, z.c};
        // The rightmost factor acts on a vector first, hence z, x, y. eulerAngles() is derived
        // from this exact product, so changing the order here means reworking its formulas too.
        return qy * qx * qz;
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Euler angles in [0, 360), inverse of Euler().
    Vector3 eulerAngles() const {
        // For a unit quaternion built in the order of Euler(), this is the sine of the x angle.
        float sinx = 2.0f * (w * x - y * z);
        float ex;
        float ey;
        float ez;
        // With x within about a quarter degree of straight up or down, the y and z turns share one
        // axis and cannot be told apart. z is then set to 0 and y carries both: Euler(90, 30, 10)
        // comes back as about (90, 20, 0), which is the same rotation. The branch also keeps a
        // sine that rounding pushed past 1 away from asin, which would return NaN.
        if (std::fabs(sinx) >= 0.99999f) {
            ex = std::copysign(Mathf::PI / 2.0f, sinx);
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
            ez = 0.0f;
        } else {
            ex = std::asin(sinx);
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
        }
        // asin and atan2 give signed angles, so -90 becomes 270. The last test folds values just
        // under 360 to 0; a tiny negative angle plus 360 can round to 360 itself, which lies
        // outside the promised range.
        auto norm = [](float rad) {
            float d = rad * Mathf::Rad2Deg;
            d = std::fmod(d, 360.0f);
            if (d < 0) d += 360.0f;
            if (d >= 360.0f - 1e-4f) d = 0.0f;
            return d;
        };
        return {norm(ex), norm(ey), norm(ez)};
    }

    // Negating x, y and z undoes the rotation only at unit length; there is no division by the
    // squared length here.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b) {
        // The absolute value treats q and -q as the same rotation, and the cap at 1 keeps rounding
        // from pushing acos out of its domain. Differences under roughly 0.16 degrees are reported
        // as exactly 0 by the next line.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        float d = Dot(a, b);
        // A negative dot product means b is the farther of its two equal forms. Flipping it makes
        // the blend take the shorter way round.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // Nearly equal rotations make sin(theta) very small, and the divisions below would lose
        // precision or give 0 / 0. A straight blend is close enough here, but it shortens the
        // quaternion and so must be normalized.
        if (d > 0.9995f) {
            Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                         a.w + (b.w - a.w) * t};
            return r.normalized();
        }
        float theta = std::acos(d);
        float s = std::sin(theta);
        // The weights keep the turning speed even. At t = 0 they are 1 and 0; halfway between
        // quaternions with d = 0, both are sin(45°) / 1, about 0.707.
        float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // Unlike the vector versions, any length above zero is divided out, and a zero quaternion
        // becomes the identity so that the result is still a usable rotation.
        return m > 0 ? Quaternion{x / m, y / m, z / m, w / m} : Quaternion{};
    }
    // Combines two rotations so that b is applied first and then a; swapping the operands
    // generally gives a different rotation.
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v without building a matrix. For 90 degrees about z and v = (1, 0, 0), t is (0,
    // 1.414, 0), so the sum is (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0). A quaternion that
    // is not of unit length distorts the result.
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

// Channels are not limited to 0..1 here, so sums may exceed 1 until Color32::FromColor clamps
// them. The operators treat alpha like the other channels: white() * 0.5f also has half the alpha.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr bool operator==(Color x, Color y) = default;
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    static Color32 FromColor(Color c) {
        auto q = [](float v) {
            // Clamping comes first so that the cast to a byte cannot wrap. Rounding gives 0.5 *
            // 255 = 127.5 as 128, and lets a byte that went through ToColor() return unchanged.
            return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
        };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend constexpr bool operator==(Color32 x, Color32 y) = default;
};

// x and y are the minimum corner as long as width and height are not negative; nothing here swaps
// the edges of a negative size, and such a rectangle contains no point.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool Contains(Vector2 p) const {
        // The minimum edges are inside and the maximum edges outside, so a point on the border
        // between two adjoining rectangles belongs to just one. Rect(0, 0, 10, 10) holds (0, 0)
        // but not (10, 10).
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons mean that rectangles which merely touch along an edge do not overlap.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace eng
