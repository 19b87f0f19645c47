#include "physics/collide.h"

#include "core/log.h"

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Below this squared relative speed the velocity axis is not tried.
constexpr float VELOCITY_AXIS_MIN2 = 0.00001f;
// An axis along which the polygons move slower than this never closes.
constexpr float AXIS_PARALLEL = 0.0000001f;
// A segment query parallel to an edge within this is treated as parallel.
constexpr float RAY_PARALLEL = 0.00000001f;
// Vertices this close to the deepest one belong to the supporting face.
constexpr float SUPPORT_TOLERANCE = 0.001f;
// Axes held on the stack; more vertices than that take a heap table.
constexpr int STACK_AXES = 64;

// Inward normal of the edge from a to b for counter-clockwise vertices.
Vec2 inward_normal(const Vec2& a, const Vec2& b) {
    Vec2 e = b - a;
    return Vec2(-e.y, e.x);
}

// An axis too short to give a direction (its squared length is 0).
bool is_zero(const Vec2& v) {
    return dot(v, v) == 0;
}

// Axes are tested four at a time: the table has room for a last, partly filled group.
constexpr int AXIS_GROUP = 4;

// The candidate axes of one test with their times: fixed storage for ordinary polygons, a scratch
// table kept by the thread for the large hulls of level pieces and frames.
class AxisTable {
  public:
    explicit AxisTable(int capacity) {
        if (capacity > STACK_AXES) {
            thread_local std::vector<Vec2> heap_axes;
            thread_local std::vector<float> heap_times;
            if (heap_axes.size() < size_t(capacity + AXIS_GROUP)) {
                heap_axes.resize(size_t(capacity + AXIS_GROUP));
                heap_times.resize(size_t(capacity + AXIS_GROUP));
            }
            m_axes = heap_axes.data();
            m_times = heap_times.data();
        }
    }
    Vec2* m_axes = m_stack.v;
    float* m_times = m_stack_times;
    int m_count = 0;

  private:
    // Left uninitialised: only the entries written by the test are read.
    union Axes {
        Axes() {}
        Vec2 v[STACK_AXES + AXIS_GROUP];
    } m_stack;
    float m_stack_times[STACK_AXES + AXIS_GROUP];
};

// What one axis of the swept test gives from the two gaps along it (d0: A beyond B's far side, d1: B
// beyond A's; both <= 0 when the projections overlap) and the closing speed v along it.
inline bool axis_time(float d0, float d1, float v, float& time, float t_max) {
    if (d0 <= 0 && d1 <= 0) {
        time = d0 > d1 ? d0 : d1;
        return true;
    }
    if (std::fabs(v) < AXIS_PARALLEL) return false;
    float ta = -d0 / v;
    float tb = d1 / v;
    float t0 = ta < tb ? ta : tb;
    float t1 = ta < tb ? tb : ta;
    float t = t0 > 0 ? t0 : t1;
    time = t;
    return !(t < 0 || t > t_max);
}

#if defined(__SSE2__)
// The least and the greatest projection of a polygon on four axes at once. minps(d, lo) is
// d < lo ? d : lo and maxps(d, hi) is d > hi ? d : hi, as the scalar projection takes them.
inline void project4(const Vec2* v, int count, __m128 x, __m128 y, __m128& lo, __m128& hi) {
    __m128 d = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(v[0].x), x), _mm_mul_ps(_mm_set1_ps(v[0].y), y));
    lo = hi = d;
    for (int i = 1; i < count; ++i) {
        d = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(v[i].x), x), _mm_mul_ps(_mm_set1_ps(v[i].y), y));
        lo = _mm_min_ps(d, lo);
        hi = _mm_max_ps(d, hi);
    }
}
#endif

// The gaps and the closing speed of four axes at once (in B's frame; A placed by rel_pos, rel_vel and
// rel_rot), each lane computed with the same operations in the same order as test_axis, so that the
// results are the same to the bit. The four axes must be readable; extra lanes are ignored.
void axis_gaps4(const Vec2* verts_a, int n_a, const Vec2* verts_b, int n_b, const Vec2* axes,
                const Vec2& rel_pos, const Vec2& rel_vel, const Mat22& rel_rot, float* d0, float* d1,
                float* v) {
#if defined(__SSE2__)
    __m128 lo = _mm_loadu_ps(&axes[0].x);
    __m128 hi = _mm_loadu_ps(&axes[2].x);
    __m128 ax = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    __m128 ay = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
    // The axes in A's frame: rel_rot transposed times the axis.
    __m128 aax = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(rel_rot.m0), ax), _mm_mul_ps(_mm_set1_ps(rel_rot.m2), ay));
    __m128 aay = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(rel_rot.m1), ax), _mm_mul_ps(_mm_set1_ps(rel_rot.m3), ay));
    __m128 min_a, max_a, min_b, max_b;
    project4(verts_a, n_a, aax, aay, min_a, max_a);
    project4(verts_b, n_b, ax, ay, min_b, max_b);
    __m128 off = _mm_add_ps(_mm_mul_ps(ax, _mm_set1_ps(rel_pos.x)), _mm_mul_ps(ay, _mm_set1_ps(rel_pos.y)));
    _mm_storeu_ps(d0, _mm_sub_ps(_mm_add_ps(min_a, off), max_b));
    _mm_storeu_ps(d1, _mm_sub_ps(min_b, _mm_add_ps(max_a, off)));
    _mm_storeu_ps(v,
                  _mm_add_ps(_mm_mul_ps(ax, _mm_set1_ps(rel_vel.x)), _mm_mul_ps(ay, _mm_set1_ps(rel_vel.y))));
#else
    for (int k = 0; k < AXIS_GROUP; ++k) {
        const Vec2& axis = axes[k];
        Vec2 axis_a;
        mat22_mul_vec_t(rel_rot, axis, axis_a);
        float min_a, max_a, min_b, max_b;
        project_polygon(verts_a, n_a, axis_a, min_a, max_a);
        project_polygon(verts_b, n_b, axis, min_b, max_b);
        float off = dot(axis, rel_pos);
        d0[k] = min_a + off - max_b;
        d1[k] = min_b - (max_a + off);
        v[k] = dot(axis, rel_vel);
    }
#endif
}

// Four axes made unit length as Vec2::normalize_exact makes them, with their lengths and the times
// scaled by them: depth = time / length. An axis of length 0 is left out by the caller, so its unit
// value does not matter.
void unit_depths4(const Vec2* axes, const float* times, Vec2* unit, float* len, float* depth) {
#if defined(__SSE2__)
    __m128 lo = _mm_loadu_ps(&axes[0].x);
    __m128 hi = _mm_loadu_ps(&axes[2].x);
    __m128 x = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    __m128 y = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
    __m128 l2 = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)));
    __m128 k = _mm_div_ps(_mm_set1_ps(1.0f), l2);
    __m128 ux = _mm_mul_ps(x, k);
    __m128 uy = _mm_mul_ps(y, k);
    _mm_storeu_ps(len, l2);
    _mm_storeu_ps(depth, _mm_div_ps(_mm_loadu_ps(times), l2));
    _mm_storeu_ps(&unit[0].x, _mm_unpacklo_ps(ux, uy));
    _mm_storeu_ps(&unit[2].x, _mm_unpackhi_ps(ux, uy));
#else
    for (int l = 0; l < AXIS_GROUP; ++l) {
        unit[l] = axes[l];
        len[l] = unit[l].normalize_exact();
        depth[l] = len[l] != 0 ? times[l] / len[l] : 0.0f;
    }
#endif
}

// Whether one of the lanes [from, to) of a measured group has the polygons, as they stand, more than
// `reach` apart along its axis (the larger gap over the axis length, compared squared).
bool apart_along(const Vec2* axes, const float* d0, const float* d1, int from, int to, float reach) {
    for (int l = from; l < to; ++l) {
        float gap = d0[l] > d1[l] ? d0[l] : d1[l];
        if (gap > 0 && gap * gap > reach * reach * dot(axes[l], axes[l])) return true;
    }
    return false;
}

// min_translation over arrays that may be read in whole groups of four past `count` when `padded`.
bool pick_translation(const Vec2* axes, const float* times, int count, bool padded, Vec2& normal,
                      float& time) {
    time = 0;
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (times[i] > 0 && !is_zero(axes[i]) && (best < 0 || times[i] > time)) {
            best = i;
            time = times[i];
        }
    }
    if (best >= 0) {
        normal = axes[best].unit();
        return true;
    }
    // Everything overlaps already: the shallowest overlap, measured along unit axes, wins.
    float depth = 0;
    for (int k = 0; k < count; k += AXIS_GROUP) {
        int lanes = count - k < AXIS_GROUP ? count - k : AXIS_GROUP;
        const Vec2* group_axes = axes + k;
        const float* group_times = times + k;
        Vec2 part_axes[AXIS_GROUP];
        float part_times[AXIS_GROUP];
        if (lanes < AXIS_GROUP && !padded) {
            for (int l = 0; l < AXIS_GROUP; ++l) {
                part_axes[l] = l < lanes ? axes[k + l] : Vec2();
                part_times[l] = l < lanes ? times[k + l] : 0.0f;
            }
            group_axes = part_axes;
            group_times = part_times;
        }
        Vec2 n[AXIS_GROUP];
        float len[AXIS_GROUP], d[AXIS_GROUP];
        unit_depths4(group_axes, group_times, n, len, d);
        for (int l = 0; l < lanes; ++l) {
            if (len[l] == 0) continue;
            if (best < 0 || d[l] > depth) {
                best = k + l;
                depth = d[l];
                normal = n[l];
            }
        }
    }
    if (best < 0) {
        Log::write(0, 3, "ERROR: min_translation failed, no usable axis among %i.", count);
        return false;
    }
    time = depth;
    return true;
}

} // namespace

void mat22_mul_vec(const Mat22& m, const Vec2& v, Vec2& out) {
    out = Vec2(m.m0 * v.x + m.m1 * v.y, m.m2 * v.x + m.m3 * v.y);
}

void mat22_mul_vec_in_place(const Mat22& m, Vec2& v) {
    Vec2 r;
    mat22_mul_vec(m, v, r);
    v = r;
}

void mat22_mul_vec_t(const Mat22& m, const Vec2& v, Vec2& out) {
    out = Vec2(m.m0 * v.x + m.m2 * v.y, m.m1 * v.x + m.m3 * v.y);
}

void mat22_mul_vec_t_in_place(const Mat22& m, Vec2& v) {
    Vec2 r;
    mat22_mul_vec_t(m, v, r);
    v = r;
}

void mat22_relative(const Mat22& a, Mat22& out, const Mat22& b) {
    Mat22 r;
    r.m0 = a.m0 * b.m0 + a.m1 * b.m1;
    r.m1 = a.m0 * b.m2 + a.m1 * b.m3;
    r.m2 = a.m2 * b.m0 + a.m3 * b.m1;
    r.m3 = a.m2 * b.m2 + a.m3 * b.m3;
    out = r;
}

void project_polygon(const Vec2* verts, int n, const Vec2& axis, float& min, float& max) {
    // Both bounds are taken as selects, not branches: which vertex is lowest along an axis is a coin
    // toss the branch predictor loses half the time. A value below the least cannot be above the
    // greatest, so testing both for every vertex keeps the same bounds, ties and NaNs included.
    float lo = dot(verts[0], axis), hi = lo;
    for (int i = 1; i < n; ++i) {
        float d = dot(verts[i], axis);
        lo = d < lo ? d : lo;
        hi = d > hi ? d : hi;
    }
    min = lo;
    max = hi;
}

bool test_axis(const Vec2* verts_a, int n_a, const Vec2* verts_b, int n_b, const Vec2& axis,
               const Vec2& rel_pos, const Vec2& rel_vel, const Mat22& rel_rot, float& time, float t_max) {
    Vec2 axis_a;
    mat22_mul_vec_t(rel_rot, axis, axis_a);
    float min_a, max_a, min_b, max_b;
    project_polygon(verts_a, n_a, axis_a, min_a, max_a);
    project_polygon(verts_b, n_b, axis, min_b, max_b);
    float off = dot(axis, rel_pos);
    float d0 = min_a + off - max_b;
    float d1 = min_b - (max_a + off);
    return axis_time(d0, d1, dot(axis, rel_vel), time, t_max);
}

bool min_translation(const Vec2* axes, const float* times, int count, Vec2& normal, float& time) {
    return pick_translation(axes, times, count, false, normal, time);
}

bool collide_polygons(const Vec2* verts_a, int n_a, const Vec2& pos_a, const Vec2& vel_a, const Mat22& rot_a,
                      const Vec2* verts_b, int n_b, const Vec2& pos_b, const Vec2& vel_b, const Mat22& rot_b,
                      Vec2& normal, float& time, float reach, bool* apart) {
    if (apart) *apart = false;
    if (!verts_a || !verts_b || n_a < 1 || n_b < 1 || (n_a < 2 && n_b < 2)) return false;

    Mat22 rel_rot;
    mat22_relative(rot_a, rel_rot, rot_b);
    Vec2 rel_pos, rel_vel;
    mat22_mul_vec_t(rot_b, pos_a - pos_b, rel_pos);
    mat22_mul_vec_t(rot_b, vel_a - vel_b, rel_vel);
    const float t_max = time;

    // The candidate axes in the order they are tried. Degenerate axes (from repeated vertices) say
    // nothing about separation and are passed over.
    AxisTable table(n_a + n_b + 3);
    Vec2* axes = table.m_axes;
    int count = 0;
    auto add = [&](const Vec2& axis) {
        if (!is_zero(axis)) axes[count++] = axis;
    };
    if (dot(rel_vel, rel_vel) >= VELOCITY_AXIS_MIN2) add(Vec2(-rel_vel.y, rel_vel.x));
    // The axes from here on are edge normals (the segment axes below come only with a polygon of two
    // vertices, which no gap is measured for).
    const int first_edge = count;
    if (n_a > 1) {
        for (int j = n_a - 1, i = 0; i < n_a; j = i++) {
            Vec2 axis;
            mat22_mul_vec(rel_rot, inward_normal(verts_a[j], verts_a[i]), axis);
            add(axis);
        }
    }
    if (n_b >= 2) {
        for (int j = n_b - 1, i = 0; i < n_b; j = i++) add(inward_normal(verts_b[j], verts_b[i]));
    }
    if (n_b == 2) add(verts_b[1] - verts_b[0]);
    if (n_a == 2) {
        Vec2 axis;
        mat22_mul_vec(rel_rot, verts_a[1] - verts_a[0], axis);
        add(axis);
    }
    for (int k = count; k % AXIS_GROUP != 0; ++k) {
        axes[k] = Vec2();
        table.m_times[k] = 0;
    }

    // Four axes are measured at once; the first that separates the polygons ends the test, as it
    // would one axis at a time (measuring the others too changes nothing).
    float d0[AXIS_GROUP], d1[AXIS_GROUP], v[AXIS_GROUP];
    int parted = -1; // the group whose axis parts the two
    for (int k = 0; k < count && parted < 0; k += AXIS_GROUP) {
        axis_gaps4(verts_a, n_a, verts_b, n_b, axes + k, rel_pos, rel_vel, rel_rot, d0, d1, v);
        for (int l = 0; l < AXIS_GROUP && k + l < count; ++l)
            if (!axis_time(d0[l], d1[l], v[l], table.m_times[k + l], t_max)) {
                parted = k;
                break;
            }
    }
    if (parted >= 0) {
        if (apart)
            *apart = apart_along(axes + parted, d0, d1, parted < first_edge ? first_edge - parted : 0,
                                 count - parted < AXIS_GROUP ? count - parted : AXIS_GROUP, reach);
        return false;
    }
    table.m_count = count;

    // Polygons whose vertices all coincide have no direction to be tested along: no contact.
    if (table.m_count == 0) return false;
    float t;
    Vec2 n;
    if (!pick_translation(table.m_axes, table.m_times, table.m_count, true, n, t)) return false;
    if (dot(n, rel_pos) < 0) n = n * -1.0f;
    mat22_mul_vec(rot_b, n, normal);
    time = t;
    return true;
}

int support_points(const Vec2& normal, float t, const Vec2* verts, int n, const Vec2& pos, const Vec2& vel,
                   const Mat22& rot, Vec2* points) {
    if (!verts || n < 1) return 0;
    Vec2 local;
    mat22_mul_vec_t(rot, normal, local);
    float dmin = dot(local, verts[0]);
    for (int i = 1; i < n; ++i) {
        float d = dot(local, verts[i]);
        if (d < dmin) dmin = d;
    }
    // Overlapping bodies touch at every vertex that lies past the other body's face, that is within the
    // overlap depth of the deepest one: a box sunk into the floor and turned a hair rests on both
    // corners, not only on the one rounding left lowest, which would rock it from corner to corner,
    // one step each.
    float tolerance = t < 0 ? std::max(SUPPORT_TOLERANCE, -t) : SUPPORT_TOLERANCE;
    // The face runs across the normal; its extremes are taken along it in the polygon's own frame,
    // where the normal and the vertices both are (the same order as along the world tangent).
    const Vec2 tangent(-local.y, local.x);
    int count = 0;
    float s_lo = 0, s_hi = 0; // tangent coordinates of the stored points
    int lo = 0, hi = 0;       // which stored point is the low and the high one
    for (int i = 0; i < n; ++i) {
        if (!(dot(local, verts[i]) < dmin + tolerance)) continue;
        Vec2 w;
        mat22_mul_vec(rot, verts[i], w);
        w += pos;
        if (t > 0) w += vel * t;
        float s = dot(verts[i], tangent);
        if (count == 0) {
            points[0] = w;
            s_lo = s_hi = s;
            count = 1;
        } else if (count == 1) {
            points[1] = w;
            if (s > s_lo) {
                hi = 1;
                s_hi = s;
            } else {
                lo = 1;
                s_lo = s;
            }
            count = 2;
        } else if (s < s_lo) {
            points[lo] = w;
            s_lo = s;
        } else if (s > s_hi) {
            points[hi] = w;
            s_hi = s;
        }
    }
    return count;
}

bool point_on_segment(const Vec2& p, const Vec2& a, const Vec2& b, Vec2& point, float* parameter) {
    Vec2 e = b - a;
    float len2 = dot(e, e);
    // A segment of zero length is its one point.
    float t = len2 > 0 ? dot(p - a, e) / len2 : 0.0f;
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    if (parameter) *parameter = t;
    point = a + e * t;
    return true;
}

bool to_contacts(const Vec2& normal, const Vec2* sup_a, int count_a, const Vec2* sup_b, int count_b,
                 Vec2* points_a, Vec2* points_b, int& count) {
    count = 0;
    if (count_a <= 0 || count_b <= 0) return false;
    if (count_a == 1 && count_b == 1) {
        points_a[0] = sup_a[0];
        points_b[0] = sup_b[0];
        count = 1;
        return true;
    }
    const Vec2 tangent(-normal.y, normal.x);
    // Each side as its low and high point along the tangent.
    auto order = [&](const Vec2* sup, int n, Vec2& p_lo, Vec2& p_hi, float& lo, float& hi) {
        p_lo = p_hi = sup[0];
        lo = hi = dot(sup[0], tangent);
        if (n < 2) return;
        float s = dot(sup[1], tangent);
        if (s < lo) {
            p_lo = sup[1];
            lo = s;
        } else {
            p_hi = sup[1];
            hi = s;
        }
    };
    Vec2 a_lo_p, a_hi_p, b_lo_p, b_hi_p;
    float a_lo, a_hi, b_lo, b_hi;
    order(sup_a, count_a, a_lo_p, a_hi_p, a_lo, a_hi);
    order(sup_b, count_b, b_lo_p, b_hi_p, b_lo, b_hi);
    if (a_lo > b_hi || b_lo > a_hi) return false;

    if (a_lo <= b_lo) {
        point_on_segment(b_lo_p, a_lo_p, a_hi_p, points_a[0]);
        points_b[0] = b_lo_p;
    } else {
        points_a[0] = a_lo_p;
        point_on_segment(a_lo_p, b_lo_p, b_hi_p, points_b[0]);
    }
    count = 1;
    if (a_lo == a_hi || b_lo == b_hi) return true;

    if (a_hi >= b_hi) {
        point_on_segment(b_hi_p, a_lo_p, a_hi_p, points_a[1]);
        points_b[1] = b_hi_p;
    } else {
        points_a[1] = a_hi_p;
        point_on_segment(a_hi_p, b_lo_p, b_hi_p, points_b[1]);
    }
    count = 2;
    return true;
}

bool find_contacts(const Vec2* verts_a, int n_a, const Vec2& pos_a, const Vec2& vel_a, const Mat22& rot_a,
                   const Vec2* verts_b, int n_b, const Vec2& pos_b, const Vec2& vel_b, const Mat22& rot_b,
                   const Vec2& normal, float t, Vec2* points_a, Vec2* points_b, int& count) {
    Vec2 sup_a[2], sup_b[2];
    int count_a = support_points(normal, t, verts_a, n_a, pos_a, vel_a, rot_a, sup_a);
    int count_b = support_points(normal * -1.0f, t, verts_b, n_b, pos_b, vel_b, rot_b, sup_b);
    return to_contacts(normal, sup_a, count_a, sup_b, count_b, points_a, points_b, count);
}

bool ray_polygon(const Vec2* verts, int n, const Vec2& pos, const Vec2& vel, const Mat22& rot,
                 const Vec2& from, const Vec2& to, float& t_enter, float& t_leave, Vec2& normal_enter,
                 Vec2& normal_leave) {
    if (!verts) return false;
    Vec2 s, d;
    mat22_mul_vec_t(rot, from - pos, s);
    mat22_mul_vec_t(rot, to - from, d);
    if (n < 1) return true;
    for (int j = n - 1, i = 0; i < n; j = i++) {
        Vec2 e = verts[i] - verts[j];
        Vec2 ne(e.y, -e.x);
        float num = dot(ne, verts[j] - s);
        float den = dot(ne, d);
        if (std::fabs(den) < RAY_PARALLEL) {
            if (num < 0) return false;
            continue;
        }
        float t = num / den;
        if (den < 0) {
            if (t > t_leave) return false;
            if (t > t_enter) {
                t_enter = t;
                mat22_mul_vec(rot, ne.unit(), normal_enter);
            }
        } else {
            if (t < t_enter) return false;
            if (t < t_leave) {
                t_leave = t;
                mat22_mul_vec(rot, ne.unit(), normal_leave);
            }
        }
    }
    return true;
}

float polygon_mass(const Vec2* verts, int n, float density) {
    if (!verts || n <= 1) return 5 * density;
    float area2 = 0;
    for (int j = n - 1, i = 0; i < n; j = i++)
        area2 += std::fabs(verts[j].x * verts[i].y - verts[j].y * verts[i].x);
    if (n < 3) area2 = 10;
    return 0.5f * area2 * density;
}

float polygon_inertia(const Vec2* verts, int n, float mass) {
    if (!verts || n <= 1) return 0;
    float num = 0, den = 0;
    for (int j = n - 1, i = 0; i < n; j = i++) {
        const Vec2& p = verts[j];
        const Vec2& q = verts[i];
        float c = std::fabs(p.x * q.y - p.y * q.x);
        num += c * (dot(p, p) + dot(p, q) + dot(q, q));
        den += c;
    }
    // All edges through the origin (a segment on it, a flat polygon): no spread, no inertia.
    if (den == 0) return 0;
    return mass * (1.0f / 6.0f) * num / den;
}

bool polygon_gap(const Vec2* verts_a, int n_a, const Vec2& pos_a, const Mat22& rot_a, const Vec2* verts_b,
                 int n_b, const Vec2& pos_b, const Mat22& rot_b, float margin, Vec2& normal, float& gap) {
    if (!verts_a || !verts_b || n_a < 3 || n_b < 3 || n_a > STACK_AXES || n_b > STACK_AXES) return false;
    // Left uninitialised (a Vec2 array would be zeroed whole on every call): only the first n_a and
    // n_b entries are written and read.
    union Corners {
        Corners() {}
        Vec2 v[STACK_AXES];
    } corners_a, corners_b;
    Vec2* wa = corners_a.v;
    Vec2* wb = corners_b.v;
    for (int i = 0; i < n_a; ++i) {
        mat22_mul_vec(rot_a, verts_a[i], wa[i]);
        wa[i] += pos_a;
    }
    for (int i = 0; i < n_b; ++i) {
        mat22_mul_vec(rot_b, verts_b[i], wb[i]);
        wb[i] += pos_b;
    }
    float best = -1;
    Vec2 best_axis;
    // Every edge direction of both: the largest gap over them is the separation of two convex shapes
    // whose nearest features are a face and a vertex, and a lower bound otherwise. The edges are
    // measured four at a time, each lane with the operations of one edge alone (the vector square root
    // and division round as the scalar ones), then taken in order, so the first edge that parts the
    // shapes by more than the margin still ends the test and the same edge wins a tie.
    auto try_edges = [&](const Vec2* w, int n) {
        for (int k = 0; k < n; k += AXIS_GROUP) {
            const int lanes = n - k < AXIS_GROUP ? n - k : AXIS_GROUP;
            alignas(16) float ex[AXIS_GROUP] = {}, ey[AXIS_GROUP] = {};
            for (int l = 0; l < lanes; ++l) {
                int i = k + l, j = i == 0 ? n - 1 : i - 1;
                Vec2 axis = inward_normal(w[j], w[i]);
                ex[l] = axis.x;
                ey[l] = axis.y;
            }
            alignas(16) float len2[AXIS_GROUP], ux[AXIS_GROUP], uy[AXIS_GROUP];
            alignas(16) float above[AXIS_GROUP], below[AXIS_GROUP];
#if defined(__SSE2__)
            __m128 x = _mm_load_ps(ex), y = _mm_load_ps(ey);
            __m128 l2 = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
            __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(l2));
            x = _mm_mul_ps(inv, x);
            y = _mm_mul_ps(inv, y);
            __m128 lo_a, hi_a, lo_b, hi_b;
            project4(wa, n_a, x, y, lo_a, hi_a);
            project4(wb, n_b, x, y, lo_b, hi_b);
            _mm_store_ps(len2, l2);
            _mm_store_ps(ux, x);
            _mm_store_ps(uy, y);
            _mm_store_ps(above, _mm_sub_ps(lo_a, hi_b));
            _mm_store_ps(below, _mm_sub_ps(lo_b, hi_a));
#else
            for (int l = 0; l < AXIS_GROUP; ++l) {
                Vec2 axis(ex[l], ey[l]);
                len2[l] = dot(axis, axis);
                axis = axis * (1.0f / std::sqrt(len2[l]));
                ux[l] = axis.x;
                uy[l] = axis.y;
                float lo_a, hi_a, lo_b, hi_b;
                project_polygon(wa, n_a, axis, lo_a, hi_a);
                project_polygon(wb, n_b, axis, lo_b, hi_b);
                above[l] = lo_a - hi_b;
                below[l] = lo_b - hi_a;
            }
#endif
            for (int l = 0; l < lanes; ++l) {
                if (len2[l] == 0) continue;
                float sep = above[l] > below[l] ? above[l] : below[l];
                if (sep > margin) return false;
                if (sep > best) {
                    best = sep;
                    Vec2 axis(ux[l], uy[l]);
                    best_axis = above[l] > below[l] ? axis : axis * -1.0f;
                }
            }
        }
        return true;
    };
    if (!try_edges(wa, n_a) || !try_edges(wb, n_b)) return false;
    if (!(best > 0)) return false;
    normal = best_axis;
    gap = best;
    return true;
}
