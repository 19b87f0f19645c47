// Candidate pairs for the collision phase: padded boxes laid in rows and swept along each row, handing
// pairs to the narrow phase in exactly the order of the plain all-pairs loop (i < j over the body
// buffer), so that contacts, which are resolved one at a time, come out bit for bit the same.
#pragma once

#include "core/maths.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Body;

class BroadPhase {
  public:
    // Room for drift: a body that moves less than this from where it was when the pairs were built keeps
    // its pairs; one that moves further, or grows, is tested against every later body from then on.
    static constexpr float MARGIN = 8.0f;
    // Boxes up to this size are laid in rows; larger ones are tested against every box.
    static constexpr float MAX_CELL = 256.0f;

    // Builds the candidate pairs of bodies[0..count). Every pair that the collision filter could let
    // through (centre distance within both radii + 10) is among them.
    void build(Body* const* bodies, int count);

    // Walks the pairs in all-pairs order. `row` is called for every i; `pair` for the candidates
    // j > i of row i, in increasing j. The count of the buffer is read afresh by the caller's loop.
    // Bodies at or above the built count (appended during the phase) are tested against everything.
    int built_count() const { return m_count; }

    // Marks a body as moved: call after anything may have moved, reshaped or woken bodies i and j.
    void check_moved(int index);
    bool is_loose(int index) const { return index >= m_count || m_loose[index]; }

    // The candidates of row i, sorted, and the loose bodies (sorted indices).
    const int* row_begin(int i) const { return m_pairs.data() + m_row_start[i]; }
    const int* row_end(int i) const { return m_pairs.data() + m_row_start[i + 1]; }
    const std::vector<int>& loose() const { return m_loose_list; }

    // Forgets every body and pair.
    void clear();

    // Pairs produced by the last build.
    size_t pair_count() const { return m_pairs.size(); }

  private:
    static bool is_dormant(const Body* b);
    struct Entry {
        float lo, hi; // the sweep axis interval
        float lo2, hi2;
        int index;
    };
    int m_count = 0;
    Body* const* m_bodies = nullptr;
    std::vector<Entry> m_entries;
    std::vector<uint64_t> m_keys;
    std::vector<int> m_pairs;     // j of each pair, grouped by row
    std::vector<int> m_row_start; // m_count + 1 offsets into m_pairs
    std::vector<Vec2> m_built_pos;
    std::vector<float> m_built_radius;
    std::vector<uint8_t> m_loose;
    std::vector<uint8_t> m_dormant; // asleep or static when built
    std::vector<int> m_fill;
    // The build's rows: the boxes that fit one, their rows, sorted row by row, and the larger boxes.
    std::vector<Entry> m_narrow, m_sorted, m_wide;
    std::vector<size_t> m_row_of;
    std::vector<std::pair<size_t, size_t>> m_order;
    std::vector<int> m_cells;      // where each row starts in m_sorted
    std::vector<int> m_loose_list; // sorted
};
