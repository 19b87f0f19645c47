// Geometry of convex polygons for the bodies: the swept separating-axis test of two moving polygons
// over one step, their contact points, a segment query, and polygon mass and inertia. It knows nothing
// of bodies: polygons are vertex arrays in their own frame with a position, velocity and rotation.
#pragma once

#include "core/maths.h"

// Rotation helpers over Mat22 (m0, m1, m2, m3) read as the rows (m0 m1 / m2 m3).
// M·v into out.
void mat22_mul_vec(const Mat22& m, const Vec2& v, Vec2& out);
void mat22_mul_vec_in_place(const Mat22& m, Vec2& v);
// Mᵀ·v into out: a world vector into the frame of M.
void mat22_mul_vec_t(const Mat22& m, const Vec2& v, Vec2& out);
void mat22_mul_vec_t_in_place(const Mat22& m, Vec2& v);
// out = rot_a·rot_bᵀ: the rotation of A relative to B.
void mat22_relative(const Mat22& rot_a, Mat22& out, const Mat22& rot_b);

// Swept test of polygon A against polygon B over one step. `time` holds the step length on entry; on
// a hit it holds either the time of impact in (0, step] or, for polygons that overlap already, minus
// the penetration depth. `normal` is the unit world normal pointing from B towards A.
// On a miss, `apart` (when given) tells whether one of the edge normals measured on the way shows
// the two, as they stand, further apart than `reach`: polygon_gap with a margin a little below reach
// finds them apart too (reach must cover its rounding).
bool collide_polygons(const Vec2* verts_a, int n_a, const Vec2& pos_a, const Vec2& vel_a, const Mat22& rot_a,
                      const Vec2* verts_b, int n_b, const Vec2& pos_b, const Vec2& vel_b, const Mat22& rot_b,
                      Vec2& normal, float& time, float reach = 0, bool* apart = nullptr);

// One candidate axis in B's frame; A is placed by rel_pos, rel_vel and rel_rot in that frame. Writes
// the time of closing on this axis (or the overlap, <= 0, scaled by the axis length); false when the
// axis separates the two within t_max.
bool test_axis(const Vec2* verts_a, int n_a, const Vec2* verts_b, int n_b, const Vec2& axis,
               const Vec2& rel_pos, const Vec2& rel_vel, const Mat22& rel_rot, float& time, float t_max);

// Picks the result of a test from its tested axes: the latest closing time, or else the shallowest
// overlap. Zero axes are passed over; false (with an error line) when no usable axis is given.
bool min_translation(const Vec2* axes, const float* times, int count, Vec2& normal, float& time);

// Least and greatest v·axis over the vertices.
void project_polygon(const Vec2* verts, int n, const Vec2& axis, float& min, float& max);

// Two polygons at rest that do not overlap but lie within `margin` of each other: the axis that
// separates them most (its unit world normal from B towards A) and how far apart they are along it.
// False when they overlap, lie further apart, or either has fewer than three vertices.
bool polygon_gap(const Vec2* verts_a, int n_a, const Vec2& pos_a, const Mat22& rot_a, const Vec2* verts_b,
                 int n_b, const Vec2& pos_b, const Mat22& rot_b, float margin, Vec2& normal, float& gap);

// Contact pairs (a point of A, a point of B, in the world) of a pair found by collide_polygons; up to 2.
bool find_contacts(const Vec2* verts_a, int n_a, const Vec2& pos_a, const Vec2& vel_a, const Mat22& rot_a,
                   const Vec2* verts_b, int n_b, const Vec2& pos_b, const Vec2& vel_b, const Mat22& rot_b,
                   const Vec2& normal, float t, Vec2* points_a, Vec2* points_b, int& count);

// The world points (0, 1 or 2, the extremes along the face) of the polygon that lie furthest against
// the world direction `normal`, advanced to time t when t > 0.
int support_points(const Vec2& normal, float t, const Vec2* verts, int n, const Vec2& pos, const Vec2& vel,
                   const Mat22& rot, Vec2* points);

// Pairs two sets of support points into contact pairs along the face.
bool to_contacts(const Vec2& normal, const Vec2* sup_a, int count_a, const Vec2* sup_b, int count_b,
                 Vec2* points_a, Vec2* points_b, int& count);

// Nearest point of segment a–b to p; `parameter` (when given) receives its place 0..1 on the segment.
bool point_on_segment(const Vec2& p, const Vec2& a, const Vec2& b, Vec2& point, float* parameter = nullptr);

// Clips the segment from–to against the polygon: narrows [t_enter, t_leave] (the caller's initial
// range, in units of the segment) and writes the world normals of the entering and leaving edges.
// False when the segment misses. `vel` is not used.
bool ray_polygon(const Vec2* verts, int n, const Vec2& pos, const Vec2& vel, const Mat22& rot,
                 const Vec2& from, const Vec2& to, float& t_enter, float& t_leave, Vec2& normal_enter,
                 Vec2& normal_leave);

// Mass of the polygon at the density (a point or segment weighs 5 × density).
float polygon_mass(const Vec2* verts, int n, float density);
// Moment of inertia of the polygon of that mass about its local origin.
float polygon_inertia(const Vec2* verts, int n, float mass);
