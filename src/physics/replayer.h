// Replayer: a body's motion recorder. Records the pose of every integration step and plays it back
// before the physics step, with the weapon events (flip, fire) of each frame; saved in its own block.
#pragma once

#include "core/class_codes.h"
#include "core/maths.h"
#include "core/serializable.h"

#include <vector>

class Body;

class Replayer : public ISerializable {
  public:
    static constexpr int CODE = REPLAYER_CODE;
    static constexpr int EVENT_FLIP = 4;
    static constexpr int EVENT_FIRE = 8;

    Replayer();
    // A recorder belongs to one body and plays for it alone: it is never copied.
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;
    ~Replayer() override;

    void declare_properties() override;
    bool Ser(std::ostream& out) override;
    bool Deser(std::istream& in) override;

    // Empties the frames (index and clocks stay).
    void clear();
    // Appends one frame at the current clock, then advances the clock by dt.
    void record(float dt, float x, float y, float angle);

    // The frame being played back; below 0 while the recorder does not play.
    int frame() const { return m_frame; }
    void set_frame(int frame);
    // Where the playing state lies, to be asked for ahead of a walk over many bodies.
    const void* state_line() const { return &m_frame; }

    bool m_record = false;
    float m_clock = 0;
    float m_start = 0;
    int m_count = 0;
    std::vector<float> m_times;
    std::vector<Vec2> m_positions;
    std::vector<float> m_angles;
    std::vector<int> m_events;
    std::vector<bool> m_done;

  private:
    // Changed only through set_frame, which keeps the world's count of playing recorders.
    int m_frame = -1;
};
