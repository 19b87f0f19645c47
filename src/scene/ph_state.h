// phState: the physics state record of a drawable object (pose, previous pose, velocities and the
// ring of recent poses for motion blur), with its own keyless text block of nine numbers.
#pragma once

#include "core/class_codes.h"
#include "core/maths.h"
#include "core/serializable.h"

#include <cstdint>

constexpr int PH_HISTORY_SIZE = 30;

class phState : public ISerializable {
  public:
    phState();
    phState(float x, float y, float vx, float vy, float angle, float angular_velocity);

    // Writes "{", "m_classname=phState", the nine values and "}". The live state is never changed:
    // the written position is folded into the round world, and the previous position is moved by the
    // same shift, so the velocity implied by the pair survives a save at the world seam.
    bool Ser(std::ostream& out) override;
    // Reads the block written by Ser; a position farther than two world radii from the origin is
    // folded back, the previous position following it.
    bool Deser(std::istream& in) override;
    void declare_properties() override;

    Vec2 m_pos;
    Vec2 m_prev_pos;
    // Sum of the shifts by which the body was carried across the world seam; not saved.
    Vec2 m_spare;
    Vec2 m_vel;
    float m_angle = 0;
    float m_prev_angle = 0;
    float m_ang_vel = 0;

    // The last poses, the next to write at m_history_index, read by the motion blur of bodies; each
    // pose is one record, so that the step writes one place of it for each body.
    int m_history_index = 0;
    float m_history_extra = 0;
    struct Trace {
        float weight = 0; // the blur shown at that pose
        Vec2 pos;
        float angle = 0;
        float glare1 = 0, glare2 = 0;
    };
    Trace m_history[PH_HISTORY_SIZE];
};

// The position to write or keep for a point of the round world of half width `radius`: the point
// folded into [-radius, radius], and the previous point moved by the same whole periods.
void wrap_pose(Vec2& pos, Vec2& prev, float radius);
