#include "app/app.h"
#include "physics/collide.h"

#include "core/log.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace collide_test {

namespace {

// Counter-clockwise box of half sizes hx, hy about the origin.
std::vector<Vec2> box(float hx, float hy) {
    return {{-hx, hy}, {-hx, -hy}, {hx, -hy}, {hx, hy}};
}

// Regular polygon of n vertices on a circle of radius r, counter-clockwise, turned half a step so that
// an edge faces each axis direction when n is a multiple of 4.
std::vector<Vec2> circle(int n, float r) {
    std::vector<Vec2> v;
    for (int k = 0; k < n; ++k) {
        float a = float(M_PI) * float(2 * k + 1) / float(n);
        v.push_back(Vec2(r * std::cos(a), r * std::sin(a)));
    }
    return v;
}

struct Pose {
    Vec2 pos;
    Vec2 vel;
    Mat22 rot;
};

struct Hit {
    bool hit = false;
    Vec2 normal;
    float time = 0;
};

Hit collide(const std::vector<Vec2>& a, const Pose& pa, const std::vector<Vec2>& b, const Pose& pb,
            float dt) {
    Hit h;
    h.time = dt;
    h.hit = collide_polygons(a.data(), int(a.size()), pa.pos, pa.vel, pa.rot, b.data(), int(b.size()), pb.pos,
                             pb.vel, pb.rot, h.normal, h.time);
    return h;
}

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Vec2 rotated(const Mat22& m, const Vec2& v) {
    Vec2 r;
    mat22_mul_vec(m, v, r);
    return r;
}

} // namespace

TEST(PolygonMass, Table) {
    const std::vector<Vec2> big = box(20, 10);
    const std::vector<Vec2> point = {{3, 4}};
    const std::vector<Vec2> segment = {{-2, 0}, {2, 0}};
    const std::vector<Vec2> offset_segment = {{0, 1}, {2, 1}};
    const std::vector<Vec2> triangle = {{0, 0}, {4, 0}, {0, 3}};
    struct Case {
        const char* name;
        const std::vector<Vec2>* verts;
        float density;
        float mass;
        float inertia;
    } cases[] = {
        {"40x20 box", &big, 1, 800, 800.0f * (40 * 40 + 20 * 20) / 12},
        {"40x20 box, density 2", &big, 2, 1600, 1600.0f * (40 * 40 + 20 * 20) / 12},
        {"point", &point, 1, 5, 0},
        {"point, density 3", &point, 3, 15, 0},
        {"segment through the origin", &segment, 1, 5, 0},
        {"segment off the origin", &offset_segment, 2, 10, 10.0f / 6 * 7},
        // About the corner at the origin: mass/6 × (16 + 9).
        {"triangle", &triangle, 1, 6, 6.0f / 6 * 25},
    };
    for (const Case& c : cases) {
        float m = polygon_mass(c.verts->data(), int(c.verts->size()), c.density);
        EXPECT_NEAR(m, c.mass, c.mass * 1e-5f) << c.name;
        float i = polygon_inertia(c.verts->data(), int(c.verts->size()), m);
        EXPECT_NEAR(i, c.inertia, c.inertia * 1e-5f + 1e-6f) << c.name;
    }
    EXPECT_FLOAT_EQ(polygon_mass(nullptr, 0, 2), 10);
    EXPECT_EQ(polygon_inertia(nullptr, 0, 10), 0);
}

TEST(CollidePolygons, SweptTimeOfImpact) {
    const std::vector<Vec2> sq = box(1, 1);
    // B at rest at the origin; A two units to the right of touching, closing at 10 per second.
    Pose b;
    Pose a{{3, 0}, {-10, 0}, {}};
    Hit early = collide(sq, a, sq, b, 0.02f);
    EXPECT_FALSE(early.hit);

    Hit h = collide(sq, a, sq, b, 0.2f);
    ASSERT_TRUE(h.hit);
    EXPECT_NEAR(h.time, 0.1f, 1e-5f);
    EXPECT_NEAR(h.normal.x, 1, 1e-5f);
    EXPECT_NEAR(h.normal.y, 0, 1e-5f);

    // The same approach with B moving instead of A, and from the other side.
    Hit moving_b = collide(sq, Pose{{3, 0}, {}, {}}, sq, Pose{{0, 0}, {10, 0}, {}}, 0.2f);
    ASSERT_TRUE(moving_b.hit);
    EXPECT_NEAR(moving_b.time, 0.1f, 1e-5f);
    Hit left = collide(sq, Pose{{-3, 0}, {10, 0}, {}}, sq, b, 0.2f);
    ASSERT_TRUE(left.hit);
    EXPECT_NEAR(left.time, 0.1f, 1e-5f);
    EXPECT_NEAR(left.normal.x, -1, 1e-5f);

    // The whole scene turned by 30 degrees: same time, the normal turned with it.
    Mat22 r = Mat22::from_angle(0.5235988f);
    Hit turned = collide(sq, Pose{rotated(r, a.pos), rotated(r, a.vel), r}, sq, Pose{{}, {}, r}, 0.2f);
    ASSERT_TRUE(turned.hit);
    EXPECT_NEAR(turned.time, 0.1f, 1e-5f);
    Vec2 expect = rotated(r, Vec2(1, 0));
    EXPECT_NEAR(turned.normal.x, expect.x, 1e-5f);
    EXPECT_NEAR(turned.normal.y, expect.y, 1e-5f);
}

TEST(CollidePolygons, OverlapAtRestGivesShallowestDepth) {
    const std::vector<Vec2> sq = box(1, 1);
    struct Case {
        Vec2 pos_a;
        float depth;
        Vec2 normal;
    } cases[] = {
        {{1.5f, 0.5f}, -0.5f, {1, 0}},
        {{-1.5f, 0.5f}, -0.5f, {-1, 0}},
        {{0.2f, -1.8f}, -0.2f, {0, -1}},
    };
    for (const Case& c : cases) {
        Hit h = collide(sq, Pose{c.pos_a, {}, {}}, sq, Pose{}, 0.02f);
        ASSERT_TRUE(h.hit) << c.pos_a.x << "," << c.pos_a.y;
        EXPECT_NEAR(h.time, c.depth, 1e-5f);
        EXPECT_NEAR(h.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(h.normal.y, c.normal.y, 1e-5f);
    }
}

TEST(CollidePolygons, SlidingPastIsNoContact) {
    const std::vector<Vec2> sq = box(1, 1);
    // Both the x and the y gap close within the step, but never at the same time: only the axis
    // across the motion shows the miss.
    Hit h = collide(sq, Pose{{-4, 4}, {10, -2}, {}}, sq, Pose{}, 2.0f);
    EXPECT_FALSE(h.hit);
    // A straight pass above B.
    EXPECT_FALSE(collide(sq, Pose{{-5, 3}, {20, 0}, {}}, sq, Pose{}, 1.0f).hit);
}

TEST(CollidePolygons, SegmentDirectionAxis) {
    const std::vector<Vec2> seg = {{-1, 0}, {1, 0}};
    const std::vector<Vec2> point = {{0, 0}};
    // A point running end-on into a segment: only the segment's own direction sees the gap.
    Hit p = collide(point, Pose{{5, 0}, {-10, 0}, {}}, seg, Pose{}, 1.0f);
    ASSERT_TRUE(p.hit);
    EXPECT_NEAR(p.time, 0.4f, 1e-5f);
    EXPECT_NEAR(p.normal.x, 1, 1e-5f);
    EXPECT_FALSE(collide(point, Pose{{5, 0}, {-10, 0}, {}}, seg, Pose{}, 0.2f).hit);

    // Two segments in line.
    Hit s = collide(seg, Pose{{5, 0}, {-10, 0}, {}}, seg, Pose{}, 1.0f);
    ASSERT_TRUE(s.hit);
    EXPECT_NEAR(s.time, 0.3f, 1e-5f);
    EXPECT_NEAR(s.normal.x, 1, 1e-5f);
    EXPECT_NEAR(s.normal.y, 0, 1e-5f);

    // A segment lying across the top of a box, sunk 0.1 into it.
    Hit lying = collide(seg, Pose{{0, 1.1f}, {}, {}}, box(3, 1.2f), Pose{}, 0.02f);
    ASSERT_TRUE(lying.hit);
    EXPECT_NEAR(lying.time, -0.1f, 1e-5f);
    EXPECT_NEAR(lying.normal.y, 1, 1e-5f);
}

TEST(CollidePolygons, DegenerateInputs) {
    const std::vector<Vec2> sq = box(1, 1);
    const std::vector<Vec2> point = {{0, 0}};
    Vec2 n;
    float t = 0.02f;
    EXPECT_FALSE(collide_polygons(nullptr, 0, {}, {}, {}, sq.data(), 4, {}, {}, {}, n, t));
    EXPECT_FALSE(collide_polygons(sq.data(), 4, {}, {}, {}, sq.data(), 0, {}, {}, {}, n, t));
    // Two points never collide.
    EXPECT_FALSE(collide(point, Pose{}, point, Pose{}, 0.02f).hit);
    // A point inside a box does.
    Hit inside = collide(point, Pose{{0.9f, 0}, {}, {}}, sq, Pose{}, 0.02f);
    ASSERT_TRUE(inside.hit);
    EXPECT_NEAR(inside.time, -0.1f, 1e-5f);
    EXPECT_NEAR(inside.normal.x, 1, 1e-5f);
}

// Level pieces and frame hulls can have many vertices; the candidate axes of both together used to
// overflow a fixed table of 64.
TEST(CollidePolygons, ManyVerticesStayFinite) {
    const std::vector<Vec2> a = circle(40, 10);
    const std::vector<Vec2> b = circle(40, 10);
    const float apothem = 10 * std::cos(float(M_PI) / 40);
    Hit overlap = collide(a, Pose{{19, 0}, {}, {}}, b, Pose{}, 0.02f);
    ASSERT_TRUE(overlap.hit);
    EXPECT_TRUE(finite(overlap.normal));
    EXPECT_NEAR(overlap.time, 19 - 2 * apothem, 1e-4f);
    EXPECT_NEAR(overlap.normal.x, 1, 1e-3f);

    Hit swept = collide(a, Pose{{25, 0}, {-100, 0}, {}}, b, Pose{}, 0.1f);
    ASSERT_TRUE(swept.hit);
    EXPECT_NEAR(swept.time, (25 - 2 * apothem) / 100, 1e-5f);
    EXPECT_NEAR(swept.normal.x, 1, 1e-3f);

    const std::vector<Vec2> hull = circle(200, 50);
    Hit big = collide(hull, Pose{{0, 59}, {}, {}}, box(10, 10), Pose{}, 0.02f);
    ASSERT_TRUE(big.hit);
    EXPECT_NEAR(big.time, 59 - 10 - 50 * std::cos(float(M_PI) / 200), 1e-3f);
    EXPECT_NEAR(big.normal.y, 1, 1e-3f);
}

// Repeated vertices make zero-length edges and axes, which used to turn into NaN normals and depths.
TEST(CollidePolygons, ZeroLengthEdgesAreSkipped) {
    const std::vector<Vec2> sq = box(1, 1);
    // The first edge (from the last vertex to the first) and two more have zero length.
    std::vector<Vec2> doubled = {{1, 1}, {-1, 1}, {-1, -1}, {-1, -1}, {1, -1}, {1, -1}, {1, 1}};
    struct Case {
        Pose a;
        float dt;
    } cases[] = {
        {{{0.5f, 1.9f}, {}, {}}, 0.02f},
        {{{0, 3}, {0, -10}, {}}, 0.2f},
        {{{1.5f, 0.5f}, {}, Mat22::from_angle(0.3f)}, 0.02f},
    };
    for (const Case& c : cases) {
        Hit plain = collide(sq, c.a, sq, Pose{}, c.dt);
        Hit dup = collide(doubled, c.a, doubled, Pose{}, c.dt);
        ASSERT_TRUE(plain.hit);
        ASSERT_TRUE(dup.hit);
        ASSERT_TRUE(finite(dup.normal) && std::isfinite(dup.time));
        EXPECT_NEAR(dup.time, plain.time, 1e-5f);
        EXPECT_NEAR(dup.normal.x, plain.normal.x, 1e-5f);
        EXPECT_NEAR(dup.normal.y, plain.normal.y, 1e-5f);

        Vec2 pa[2], pb[2];
        int count = 0;
        find_contacts(doubled.data(), int(doubled.size()), c.a.pos, c.a.vel, c.a.rot, doubled.data(),
                      int(doubled.size()), {}, {}, {}, dup.normal, dup.time, pa, pb, count);
        for (int i = 0; i < count; ++i) EXPECT_TRUE(finite(pa[i]) && finite(pb[i]));
    }

    // A polygon whose vertices all coincide against a box: a point in all but name.
    const std::vector<Vec2> stacked = {{0, 0}, {0, 0}, {0, 0}};
    Hit h = collide(stacked, Pose{{0.9f, 0}, {}, {}}, sq, Pose{}, 0.02f);
    ASSERT_TRUE(h.hit);
    EXPECT_TRUE(finite(h.normal));
    EXPECT_NEAR(h.time, -0.1f, 1e-5f);
    EXPECT_FALSE(collide(stacked, Pose{}, stacked, Pose{{0, 0.5f}, {}, {}}, 0.02f).hit);

    // A zero-length segment as a contact face.
    Vec2 p;
    float param = -1;
    point_on_segment(Vec2(5, 5), Vec2(1, 1), Vec2(1, 1), p, &param);
    EXPECT_EQ(param, 0);
    EXPECT_EQ(p, Vec2(1, 1));
}

TEST(MinTranslation, Choices) {
    Vec2 n;
    float t;
    // The latest closing time wins, its axis normalised.
    Vec2 axes[] = {{0, 2}, {3, 0}, {0, 0}, {1, 1}};
    float closing[] = {0.1f, 0.3f, 0.5f, -0.2f};
    ASSERT_TRUE(min_translation(axes, closing, 4, n, t));
    EXPECT_FLOAT_EQ(t, 0.3f);
    EXPECT_EQ(n, Vec2(1, 0));
    // All overlapping: depths are measured along unit axes; a zero axis is never chosen, even first.
    float overlap[] = {0.0f, -1.0f, -0.8f};
    Vec2 overlap_axes[] = {{0, 0}, {0, 4}, {2, 0}};
    ASSERT_TRUE(min_translation(overlap_axes, overlap, 3, n, t));
    EXPECT_FLOAT_EQ(t, -0.25f);
    EXPECT_EQ(n, Vec2(0, 1));
}

TEST(MinTranslation, NoAxisIsALoggedError) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    dir.write("strings.txt", "line\n");
    {
        Log log;
        ASSERT_TRUE(log.init(build_title()));
        Vec2 n(7, 7);
        float t = 5;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(min_translation(nullptr, nullptr, 0, n, t));
        Vec2 zero[] = {{0, 0}};
        float times[] = {-1};
        EXPECT_FALSE(min_translation(zero, times, 1, n, t));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    const std::string text = dir.read("error.log");
    EXPECT_NE(text.find("\tERROR: min_translation failed"), std::string::npos) << text;
}

TEST(FindContacts, FacesAndCorners) {
    const std::vector<Vec2> small = box(1, 1);
    const std::vector<Vec2> wide = box(2, 1);
    Vec2 pa[2], pb[2];
    int count = 0;

    // A small box resting flat on a wide one, sunk 0.1: a pair at each end of the shared face.
    Pose a{{0.5f, 1.9f}, {}, {}};
    Hit h = collide(small, a, wide, Pose{}, 0.02f);
    ASSERT_TRUE(h.hit);
    ASSERT_TRUE(find_contacts(small.data(), 4, a.pos, a.vel, a.rot, wide.data(), 4, {}, {}, {}, h.normal,
                              h.time, pa, pb, count));
    ASSERT_EQ(count, 2);
    Vec2 want_a[] = {{1.5f, 0.9f}, {-0.5f, 0.9f}};
    Vec2 want_b[] = {{1.5f, 1}, {-0.5f, 1}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(pa[i].x, want_a[i].x, 1e-5f);
        EXPECT_NEAR(pa[i].y, want_a[i].y, 1e-5f);
        EXPECT_NEAR(pb[i].x, want_b[i].x, 1e-5f);
        EXPECT_NEAR(pb[i].y, want_b[i].y, 1e-5f);
    }

    // Sunk 0.1 and turned a hair, it still rests on both corners: both lie inside the wide box.
    Pose tilted{{0.5f, 1.9f}, {}, Mat22::from_angle(0.01f)};
    h = collide(small, tilted, wide, Pose{}, 0.02f);
    ASSERT_TRUE(h.hit);
    ASSERT_TRUE(find_contacts(small.data(), 4, tilted.pos, {}, tilted.rot, wide.data(), 4, {}, {}, {},
                              h.normal, h.time, pa, pb, count));
    EXPECT_EQ(count, 2);

    // The same box stood on a corner: one pair.
    Pose corner{{0, 1 + std::sqrt(2.0f) - 0.05f}, {}, Mat22::from_angle(float(M_PI) / 4)};
    h = collide(small, corner, wide, Pose{}, 0.02f);
    ASSERT_TRUE(h.hit);
    EXPECT_NEAR(h.time, -0.05f, 1e-4f);
    ASSERT_TRUE(find_contacts(small.data(), 4, corner.pos, {}, corner.rot, wide.data(), 4, {}, {}, {},
                              h.normal, h.time, pa, pb, count));
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(pa[0].x, 0, 1e-4f);
    EXPECT_NEAR(pa[0].y, 0.95f, 1e-4f);
    EXPECT_NEAR(pb[0].y, 1, 1e-4f);

    // Falling flat onto the wide box: the points are taken where the bodies meet.
    Pose falling{{0.5f, 2.5f}, {0, -10}, {}};
    h = collide(small, falling, wide, Pose{}, 0.1f);
    ASSERT_TRUE(h.hit);
    EXPECT_NEAR(h.time, 0.05f, 1e-5f);
    ASSERT_TRUE(find_contacts(small.data(), 4, falling.pos, falling.vel, falling.rot, wide.data(), 4, {}, {},
                              {}, h.normal, h.time, pa, pb, count));
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(pa[0].y, 1, 1e-5f);
    EXPECT_NEAR(pa[1].y, 1, 1e-5f);

    // Faces side by side without overlap along the tangent: nothing.
    Vec2 sa[2] = {{0, 0}, {1, 0}}, sb[2] = {{2, 0}, {3, 0}};
    EXPECT_FALSE(to_contacts(Vec2(0, 1), sa, 2, sb, 2, pa, pb, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(to_contacts(Vec2(0, 1), sa, 0, sb, 2, pa, pb, count));
}

// The face of a turned polygon with a vertex in the middle of it: the contact must span the whole
// face, not stop at the middle vertex.
TEST(FindContacts, SupportPointsAreTheFaceEnds) {
    const std::vector<Vec2> plank = {{-1, 1}, {-1, 0}, {-1, -1}, {1, -1}, {1, 1}};
    Mat22 quarter = Mat22::from_angle(float(M_PI) / 2);
    // Turned by a quarter, the left side (three vertices) faces world +y.
    Vec2 side = rotated(quarter, Vec2(-1, 0));
    ASSERT_NEAR(side.y, 1, 1e-6f);
    Vec2 pts[2];
    int n = support_points(Vec2(0, -1), 0, plank.data(), int(plank.size()), Vec2(0, 5), {}, quarter, pts);
    ASSERT_EQ(n, 2);
    float lo = std::min(pts[0].x, pts[1].x), hi = std::max(pts[0].x, pts[1].x);
    EXPECT_NEAR(lo, -1, 1e-5f);
    EXPECT_NEAR(hi, 1, 1e-5f);
    EXPECT_NEAR(pts[0].y, 6, 1e-5f);
    EXPECT_NEAR(pts[1].y, 6, 1e-5f);
}

TEST(RayPolygon, Cases) {
    const std::vector<Vec2> sq = box(1, 1);
    Vec2 ne, nl;
    struct Case {
        const char* name;
        Vec2 pos;
        float angle;
        Vec2 from, to;
        bool hit;
        float enter, leave;
        Vec2 normal_enter, normal_leave;
    } cases[] = {
        {"straight through", {0, 0}, 0, {-4, 0}, {4, 0}, true, 0.375f, 0.625f, {-1, 0}, {1, 0}},
        {"downward through a moved box", {10, 10}, 0, {10, 0}, {10, 20}, true, 0.45f, 0.55f, {0, -1}, {0, 1}},
        {"stops short", {0, 0}, 0, {-4, 0}, {-2, 0}, false, 0, 0, {}, {}},
        {"misses above", {0, 0}, 0, {-4, 2}, {4, 2}, false, 0, 0, {}, {}},
        {"starts inside", {0, 0}, 0, {0, 0}, {4, 0}, true, 0, 0.25f, {}, {1, 0}},
        {"turned box",
         {0, 0},
         float(M_PI) / 4,
         {-4, 0.5f},
         {4, 0.5f},
         true,
         (4.5f - std::sqrt(2.0f)) / 8,
         (3.5f + std::sqrt(2.0f)) / 8,
         {-0.7071068f, 0.7071068f},
         {0.7071068f, 0.7071068f}},
    };
    for (const Case& c : cases) {
        float te = 0, tl = 1;
        ne = nl = Vec2();
        bool hit =
            ray_polygon(sq.data(), 4, c.pos, {}, Mat22::from_angle(c.angle), c.from, c.to, te, tl, ne, nl);
        ASSERT_EQ(hit, c.hit) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(te, c.enter, 1e-5f) << c.name;
        EXPECT_NEAR(tl, c.leave, 1e-5f) << c.name;
        EXPECT_NEAR(ne.x, c.normal_enter.x, 1e-5f) << c.name;
        EXPECT_NEAR(ne.y, c.normal_enter.y, 1e-5f) << c.name;
        EXPECT_NEAR(nl.x, c.normal_leave.x, 1e-5f) << c.name;
        EXPECT_NEAR(nl.y, c.normal_leave.y, 1e-5f) << c.name;
    }
    float te = 0, tl = 1;
    EXPECT_FALSE(ray_polygon(nullptr, 0, {}, {}, {}, Vec2(0, 0), Vec2(1, 0), te, tl, ne, nl));
}

namespace {

// The swept test one axis at a time, through test_axis and min_translation, as the game tested pairs
// before it measured four axes at once. The grouped test must give the same answers to the bit.
bool collide_one_axis_at_a_time(const Vec2* verts_a, int n_a, const Pose& pa, const Vec2* verts_b, int n_b,
                                const Pose& pb, Vec2& normal, float& time) {
    if (n_a < 1 || n_b < 1 || (n_a < 2 && n_b < 2)) return false;
    Mat22 rel_rot;
    mat22_relative(pa.rot, rel_rot, pb.rot);
    Vec2 rel_pos, rel_vel;
    mat22_mul_vec_t(pb.rot, pa.pos - pb.pos, rel_pos);
    mat22_mul_vec_t(pb.rot, pa.vel - pb.vel, rel_vel);
    const float t_max = time;
    std::vector<Vec2> axes;
    std::vector<float> times;
    auto try_axis = [&](const Vec2& axis) {
        if (axis.x * axis.x + axis.y * axis.y == 0) return true;
        float t;
        if (!test_axis(verts_a, n_a, verts_b, n_b, axis, rel_pos, rel_vel, rel_rot, t, t_max)) return false;
        axes.push_back(axis);
        times.push_back(t);
        return true;
    };
    auto inward = [](const Vec2& a, const Vec2& b) { return Vec2(-(b.y - a.y), b.x - a.x); };
    if (rel_vel.x * rel_vel.x + rel_vel.y * rel_vel.y >= 0.00001f && !try_axis(Vec2(-rel_vel.y, rel_vel.x)))
        return false;
    if (n_a > 1)
        for (int j = n_a - 1, i = 0; i < n_a; j = i++)
            if (!try_axis(rotated(rel_rot, inward(verts_a[j], verts_a[i])))) return false;
    if (n_b >= 2)
        for (int j = n_b - 1, i = 0; i < n_b; j = i++)
            if (!try_axis(inward(verts_b[j], verts_b[i]))) return false;
    if (n_b == 2 && !try_axis(verts_b[1] - verts_b[0])) return false;
    if (n_a == 2 && !try_axis(rotated(rel_rot, verts_a[1] - verts_a[0]))) return false;
    if (axes.empty()) return false;
    float t;
    Vec2 n;
    if (!min_translation(axes.data(), times.data(), int(axes.size()), n, t)) return false;
    if (n.x * rel_pos.x + n.y * rel_pos.y < 0) n = n * -1.0f;
    mat22_mul_vec(pb.rot, n, normal);
    time = t;
    return true;
}

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

// Random polygons (points, segments, boxes, hulls beyond the stack table, repeated vertices) in random
// poses, near enough to touch, overlap, close within the step or pass by: every answer is the one of the
// axis-by-axis test, bit for bit.
TEST(CollidePolygons, GroupedAxesGiveTheSameBitsAsOneAxisAtATime) {
    uint32_t seed = 7;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    auto shape = [&](int kind) {
        switch (kind) {
        case 0:
            return std::vector<Vec2>{Vec2()};
        case 1:
            return std::vector<Vec2>{Vec2(-rnd(1, 5), 0), Vec2(rnd(1, 5), rnd(-1, 1))};
        case 2:
            return box(rnd(1, 8), rnd(1, 8));
        case 3:
            return circle(int(rnd(3, 12)), rnd(2, 9));
        case 4:
            return circle(int(rnd(60, 90)), rnd(5, 20));
        default: {
            std::vector<Vec2> v = box(rnd(1, 6), rnd(1, 6));
            v.insert(v.begin() + 2, v[1]);
            return v;
        }
        }
    };
    int hits = 0, overlaps = 0, compared = 0;
    for (int k = 0; k < 4000; ++k) {
        std::vector<Vec2> a = shape(k % 6), b = shape((k / 6) % 6);
        Pose pa{
            {rnd(-12, 12), rnd(-12, 12)}, {rnd(-400, 400), rnd(-400, 400)}, Mat22::from_angle(rnd(-4, 4))};
        Pose pb{
            {rnd(-12, 12), rnd(-12, 12)}, {rnd(-400, 400), rnd(-400, 400)}, Mat22::from_angle(rnd(-4, 4))};
        if (k % 5 == 0) pa.vel = pb.vel;
        if (k % 7 == 0) pa.rot = pb.rot = Mat22::from_angle(0);
        Vec2 n_ref, n_new;
        float t_ref = 0.02f, t_new = 0.02f;
        bool ref = collide_one_axis_at_a_time(a.data(), int(a.size()), pa, b.data(), int(b.size()), pb, n_ref,
                                              t_ref);
        bool got = collide_polygons(a.data(), int(a.size()), pa.pos, pa.vel, pa.rot, b.data(), int(b.size()),
                                    pb.pos, pb.vel, pb.rot, n_new, t_new);
        ASSERT_EQ(ref, got) << "case " << k;
        ++compared;
        if (!ref) continue;
        ++hits;
        overlaps += t_ref < 0;
        EXPECT_EQ(bits(t_ref), bits(t_new)) << "case " << k;
        EXPECT_EQ(bits(n_ref.x), bits(n_new.x)) << "case " << k;
        EXPECT_EQ(bits(n_ref.y), bits(n_new.y)) << "case " << k;
    }
    // The cases cover both answers and both kinds of contact.
    EXPECT_GT(hits, 400);
    EXPECT_GT(overlaps, 100);
    EXPECT_GT(compared - hits, 400);
}

// Two polygons lying close without touching: the axis that parts them most and the gap along it.
TEST(PolygonGap, NearbyPolygonsGiveTheirGapAndParting) {
    const std::vector<Vec2> sq = box(1, 1);
    const Mat22 turned = Mat22::from_angle(float(M_PI) / 4);
    struct Case {
        const char* name;
        Vec2 pos_a;
        Mat22 rot_a;
        bool near;
        float gap;
        Vec2 normal; // from B towards A
    } cases[] = {
        {"above", {0.3f, -2.004f}, {}, true, 0.004f, {0, -1}},
        {"right", {2.25f, 0.5f}, {}, true, 0.25f, {1, 0}},
        {"corner on a face", {0, -1 - std::sqrt(2.0f) - 0.1f}, turned, true, 0.1f, {0, -1}},
        {"beyond the margin", {2.6f, 0}, {}, false, 0, {}},
        {"touching", {2, 0}, {}, false, 0, {}},
        {"overlapping", {1.5f, 0}, {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        Vec2 normal;
        float gap = -1;
        bool near =
            polygon_gap(sq.data(), 4, c.pos_a, c.rot_a, sq.data(), 4, Vec2(), Mat22(), 0.5f, normal, gap);
        ASSERT_EQ(near, c.near) << c.name;
        if (!near) continue;
        EXPECT_NEAR(gap, c.gap, 1e-4f) << c.name;
        EXPECT_NEAR(normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(normal.y, c.normal.y, 1e-4f) << c.name;
    }
    // Points and segments have no faces to part them.
    Vec2 normal;
    float gap;
    EXPECT_FALSE(
        polygon_gap(sq.data(), 2, Vec2(0, -2.1f), Mat22(), sq.data(), 4, Vec2(), Mat22(), 0.5f, normal, gap));
}

} // namespace collide_test
