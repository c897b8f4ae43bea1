// Euler rotations skip the sine and cosine of a zero angle: the quaternion must still be the
// one the three half-turns compose to, bit for bit (poses feed the battle hashes), for
// negative zeros and tiny angles too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/math.h"

namespace {

using eng::Mathf;
using eng::Quaternion;

Quaternion ComposedHalfTurns(float ex, float ey, float ez) {
    const float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f,
                hz = ez * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

TEST(EulerRotation, EveryMixOfZeroAndTurnedAxesGivesTheComposedBits) {
    const float angles[] = {0.0f,  -0.0f,  1e-30f, -1e-40f, 1.0f,   -1.0f,  33.3f,
                            90.0f, -90.0f, 180.0f, -180.0f, 270.0f, 359.9f, 7200.5f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                const Quaternion got = Quaternion::Euler(x, y, z);
                const Quaternion want = ComposedHalfTurns(x, y, z);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << "(" << x << ", " << y << ", " << z << "): " << got.x << " " << got.y << " "
                    << got.z << " " << got.w << " against " << want.x << " " << want.y << " "
                    << want.z << " " << want.w;
            }
}

}  // namespace
