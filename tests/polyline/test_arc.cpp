#include "polyline/arc.h"

#include "polyline/vertex_batch.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <math.h>
#include <vector>

namespace {

const PolylineColor Opaque{0.25f, 0.5f, 0.75f, 1.0f};
const PolylineColor Clear{0.25f, 0.5f, 0.75f, 0.0f};

struct Vertex {
    float x;
    float y;
    float a;
};

std::vector<Vertex> vertices(const VertexBatch& batch) {
    std::vector<Vertex> out;
    for (int32_t i = 0; i < batch.count; ++i) {
        out.push_back({batch.positions[2 * i], batch.positions[2 * i + 1], batch.colors[4 * i + 3]});
    }
    return out;
}

// The angle of a vertex seen from the centre, in the arc convention (cos a, -sin a).
double angleOf(const Vertex& v, const double centre[2]) { return std::atan2(-(v.y - centre[1]), v.x - centre[0]); }

std::vector<Vertex> arc(float start, float end, float step, const double* fanPoint = nullptr, bool jump = false) {
    VertexBatch batch{0, GL_TRIANGLE_STRIP, jump, {}, {}};
    const double centre[2] = {0, 0};
    emitArc(batch, centre, Opaque, Clear, fanPoint, step, start, end, 10, 20);
    EXPECT_FALSE(batch.jump);
    return vertices(batch);
}

// Angles of the rim points (every first vertex of a pair).
std::vector<double> rimAngles(const std::vector<Vertex>& v) {
    const double centre[2] = {0, 0};
    std::vector<double> angles;
    for (size_t i = 0; i < v.size(); i += 2) {
        angles.push_back(angleOf(v[i], centre));
    }
    return angles;
}

}  // namespace

TEST(ArcStep, ChordFollowsOuterRadius) {
    struct Case {
        float t;
        float r;
        float chord;
    };
    const Case cases[] = {
        {2.52f, 0.0f, 0.6f}, {2.53f, 0.0f, 2.8f}, {4.33f, 0.0f, 2.8f}, {4.34f, 0.0f, 4.2f}, {0.5f, 0.0f, 0.6f},
        {100.0f, 1.08f, 4.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(arcStep(c.t, c.r), c.chord / (c.t + c.r));
    }
    EXPECT_NEAR(arcStep(0.05f, 0.768f), 0.7335, 1e-4);
    EXPECT_EQ(arcStep(0.05f, 0.768f), 0.6f / (0.05f + 0.768f));
}

TEST(ArcAngle, AnglesOnTheCoreCircle) {
    const float t = 0.5f;
    const float nearlyZero = static_cast<float>(std::acos(0.99999999999));
    const float halfPi = static_cast<float>(std::acos(0.0));
    struct Case {
        double v[2];
        float angle;
    };
    const Case cases[] = {
        {{0.5, 0}, nearlyZero},                                             // clamped, not 0
        {{0.6, 0.0}, nearlyZero},                                           // longer than t
        {{0, -0.5}, halfPi},                                                // up the screen
        {{0, 0.5}, static_cast<float>(6.283185307179586 - double(halfPi))}, // down the screen
        {{-0.5, 0}, static_cast<float>(std::acos(-0.99999999999))},
        {{-0.5, 1e-300}, static_cast<float>(6.283185307179586 - std::acos(-0.99999999999))},
        {{0, 0}, halfPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << ", " << c.v[1]);
        EXPECT_EQ(arcAngle(c.v, t), c.angle);
    }
    EXPECT_NEAR(nearlyZero, 4.47e-6, 1e-8);
    EXPECT_NEAR(arcAngle(cases[3].v, t), 3 * M_PI / 2, 1e-6);
    EXPECT_NEAR(arcAngle(cases[4].v, t), M_PI - 4.47e-6, 1e-6);
    // The divisor is 1/t in float, the products in double.
    const float t2 = 1.44f;
    const double v[2] = {0.3, -1.2};
    EXPECT_EQ(arcAngle(v, t2), static_cast<float>(std::acos(0.3 * (1.0f / t2))));
}

TEST(EmitArc, StepsFromStartToExactlyTheEnd) {
    const double fan[2] = {3, 4};
    const std::vector<Vertex> v = arc(0.0f, 2.9f, 0.5f, fan);
    ASSERT_EQ(v.size(), 14u);
    const float expected[7] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 2.9f};
    for (int k = 0; k < 7; ++k) {
        float s = 0;
        float c = 0;
        sincosf(expected[k], &s, &c);
        EXPECT_EQ(v[2 * k].x, static_cast<float>(0.0 + double(10.0f * c))) << k;
        EXPECT_EQ(v[2 * k].y, static_cast<float>(0.0 - double(10.0f * s))) << k;
        EXPECT_EQ(v[2 * k].a, 1.0f);
        EXPECT_EQ(v[2 * k + 1].x, 3.0f);  // every second vertex is the fan point
        EXPECT_EQ(v[2 * k + 1].y, 4.0f);
        EXPECT_EQ(v[2 * k + 1].a, 0.0f);  // in the second colour
    }
}

TEST(EmitArc, ProductsInFloatSumsInDouble) {
    VertexBatch batch{0, GL_TRIANGLE_STRIP, false, {}, {}};
    const double centre[2] = {1000.1, -20.3};
    emitArc(batch, centre, Opaque, Opaque, nullptr, 1.0f, 0.7f, 0.7f, 3.3f, 7.7f);
    ASSERT_EQ(batch.count, 2);
    float s = 0;
    float c = 0;
    sincosf(0.7f, &s, &c);
    EXPECT_EQ(batch.positions[0], static_cast<float>(1000.1 + double(3.3f * c)));
    EXPECT_EQ(batch.positions[1], static_cast<float>(-20.3 - double(3.3f * s)));
    EXPECT_EQ(batch.positions[2], static_cast<float>(1000.1 + double(7.7f * c)));
    EXPECT_EQ(batch.positions[3], static_cast<float>(-20.3 - double(7.7f * s)));
}

TEST(EmitArc, TakesTheShorterWay) {
    struct Case {
        float start;
        float end;
        std::vector<double> angles;  // rim angles, wrapped to (-pi, pi]
    };
    const Case cases[] = {
        // 0.1 to 6.0 runs down through 0 to 6.0 - 2pi.
        {0.1f, 6.0f, {0.1, 0.1 - 0.25, 6.0 - 2 * M_PI}},
        // A difference of exactly 3 is not above pi: downwards from 3 to 0.
        {3.0f, 0.0f, {3.0, 2.75, 2.5, 2.25, 2.0, 1.75, 1.5, 1.25, 1.0, 0.75, 0.5, 0.25, 0.0}},
        // 6.0 to 0.1: the start moves down by 2pi, then it runs upwards.
        {6.0f, 0.1f, {6.0 - 2 * M_PI, 6.0 - 2 * M_PI + 0.25, 0.1}},
        {1.0f, 1.0f, {1.0}},
        // Float pi exceeds pi in double: the end becomes -3.1415925 and the arc runs downwards.
        {0.0f, static_cast<float>(M_PI), {0.0, -0.25, -0.5, -0.75, -1.0, -1.25, -1.5, -1.75, -2.0, -2.25, -2.5,
                                          -2.75, -3.0, -M_PI}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        const std::vector<double> angles = rimAngles(arc(c.start, c.end, 0.25f));
        ASSERT_EQ(angles.size(), c.angles.size());
        for (size_t i = 0; i < angles.size(); ++i) {
            const double delta = std::remainder(angles[i] - c.angles[i], 2 * M_PI);
            EXPECT_NEAR(delta, 0.0, 1e-5) << i;
        }
    }
}

TEST(EmitArc, StopsAfter102Pairs) {
    // An arc of 3 radians at step 0.021 would need 144 pairs.
    const std::vector<double> angles = rimAngles(arc(0.0f, 3.0f, 4.2f / 200.0f));
    ASSERT_EQ(angles.size(), 102u);
    EXPECT_NEAR(angles.back(), 101 * 0.021, 1e-4);
    // A step of 0 never reaches the end: 102 pairs at the start angle.
    const std::vector<double> stuck = rimAngles(arc(0.5f, 1.0f, 0.0f));
    ASSERT_EQ(stuck.size(), 102u);
    EXPECT_NEAR(stuck.back(), 0.5, 1e-6);
    // Not a number: one pair.
    EXPECT_EQ(arc(std::nanf(""), 1.0f, 0.1f).size(), 2u);
    EXPECT_EQ(arc(0.0f, std::nanf(""), 0.1f).size(), 2u);
}

TEST(EmitArc, SecondRadiusFollowsTheRim) {
    const std::vector<Vertex> v = arc(0.0f, 1.0f, 0.3f);
    ASSERT_EQ(v.size(), 10u);
    const double centre[2] = {0, 0};
    for (size_t i = 0; i < v.size(); i += 2) {
        EXPECT_NEAR(std::hypot(v[i].x, v[i].y), 10, 1e-5);
        EXPECT_NEAR(std::hypot(v[i + 1].x, v[i + 1].y), 20, 1e-5);
        EXPECT_NEAR(angleOf(v[i], centre), angleOf(v[i + 1], centre), 1e-6);
        EXPECT_EQ(v[i].a, 1.0f);
        EXPECT_EQ(v[i + 1].a, 0.0f);
    }
}

TEST(EmitArc, JumpDoublesTheFirstRimPoint) {
    const std::vector<Vertex> v = arc(0.0f, 1.0f, 0.3f, nullptr, true);
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(v[0].x, v[1].x);
    EXPECT_EQ(v[0].y, v[1].y);
    EXPECT_NEAR(std::hypot(v[2].x, v[2].y), 20, 1e-5);
}
