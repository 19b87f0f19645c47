// Candidate pairs for the collision phase: padded boxes laid in rows and swept along each row, handing
// pairs to the narrow phase in exactly the order of the plain all-pairs loop (i < j over the body
// buffer), so that contacts, which are resolved one at a time, come out bit for bit the same.
//
// The pairs are kept from step to step. A body that stays within the margin of where its pairs were
// made keeps them; one that moved further, grew, woke or changed its collision layer has its pairs made
// again from where it is now, against the others' boxes. When many bodies moved, everything is made anew.
#pragma once

#include "core/maths.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Body;

class BroadPhase {
  public:
    // Room for drift: a body that moves less than this (along either axis) from where its pairs were
    // made keeps them. Small, because every unit of it widens each body's reach, and a pile then hands
    // the collision filter many pairs that can never touch; bodies that move further are paired again.
    static constexpr float MARGIN = 3.0f;
    // Boxes up to this size are laid in rows; larger ones are tested against every box.
    static constexpr float MAX_CELL = 256.0f;
    // What a pair's centres may lie apart beyond both radii, when its pairs are made, and still pass the
    // collision filter while neither body drifts past the margin: the filter's reach (5, or 10 to pick
    // an item up) and 2 * sqrt(2) margins, rounded up.
    static constexpr float slack(bool item) { return (item ? 10.0f : 5.0f) + 2.83f * MARGIN; }
    // Half of it for each box, an item's box taking the rest of the pickup reach.
    static constexpr float half_slack(bool item) { return (item ? 7.5f : 2.5f) + 1.415f * MARGIN; }

    // Brings the pairs up to date with bodies[0..count) before a collision phase: the bodies that moved
    // past the margin since are paired again; when many did, the pairs are built anew.
    void update(Body* const* bodies, int count);
    // Builds the candidate pairs of bodies[0..count) from scratch. Every pair that the collision filter
    // could let through (centre distance within both radii + 10) is among them, and stays among them
    // while neither body moves past the margin.
    void build(Body* const* bodies, int count);

    // Walks the pairs in all-pairs order. `row` is called for every i; `pair` for the candidates
    // j > i of row i, in increasing j. The count of the buffer is read afresh by the caller's loop.
    // Bodies at or above the built count (appended during the phase) are tested against everything.
    int built_count() const { return m_count; }

    // Marks a body as moved: call after anything may have moved, reshaped or woken bodies i and j.
    void check_moved(int index);
    bool is_loose(int index) const { return index >= m_count || m_loose[index]; }
    // For the row of a loose body: body j, still within the margin of where its pairs were made, lies
    // too far from body `a` as it stands now for the filter to let the pair through (told from j's box,
    // without reading body j).
    bool surely_apart(const Body* a, int j) const;
    // For a candidate of a row: body j, still within the margin of where its pairs were made and no
    // item, lies so far from a body standing at `at` with radius `radius` (no item either) that the
    // filter's distance test surely turns the pair down (the filter would do nothing else with it), told
    // from where j's pairs were made, without reading body j. The diagonal of one margin is taken for
    // j's drift, and a cushion against rounding.
    bool surely_far(int j, const Vec2& at, float radius) const {
        if (j >= m_count || !m_placed[j] || m_loose[j] || m_item[j]) return false;
        const Vec2& q = m_built_pos[j];
        const Vec2 d = at - q;
        const float cushion =
            0.5f + (std::fabs(at.x) + std::fabs(at.y) + std::fabs(q.x) + std::fabs(q.y)) * 1e-5f;
        const float reach = radius + m_built_radius[j] + slack(false) - 1.415f * MARGIN + cushion;
        return d.x * d.x + d.y * d.y > reach * reach;
    }

    // A guess, for fetching ahead only: whether the pair (i, j) of row i will be passed over by
    // surely_far, told from where both bodies' pairs were made.
    bool likely_far(int i, int j) const {
        if (j >= m_count || !m_placed[j] || m_item[j] || !m_placed[i]) return false;
        const Vec2 d = m_built_pos[i] - m_built_pos[j];
        const float reach = m_built_radius[i] + m_built_radius[j] + slack(false) + 0.5f;
        return d.x * d.x + d.y * d.y > reach * reach;
    }

    // The candidates of row i, sorted, and the loose bodies (sorted indices).
    const int* row_begin(int i) const { return m_pairs.data() + m_row_start[i]; }
    const int* row_end(int i) const { return m_pairs.data() + m_row_start[i + 1]; }
    const std::vector<int>& loose() const { return m_loose_list; }

    // Forgets every body and pair.
    void clear();

    // Pairs held now.
    size_t pair_count() const { return m_pairs.size(); }
    // Full builds and partial updates since the last clear (for benchmarks and tests).
    int builds() const { return m_builds; }
    int updates() const { return m_updates; }

  private:
    struct Entry {
        float lo, hi; // the sweep axis interval
        float lo2, hi2;
        int index;
    };
    static bool is_dormant(const Body* b);
    static bool is_item(const Body* b);
    // Whether body k, as it is now, is still covered by the pairs made for it.
    bool covered(int k, const Body* b) const;
    // Covered, and paired without what it no longer needs.
    bool fresh(int k, const Body* b) const;
    // Takes down where body k is now as the place its pairs are made for.
    void place(int k, const Body* b);
    bool pairable(int a, int b) const;
    void add_key(int a, int b);
    // The pairs of body k against every other placed body, into m_keys.
    void query(int k);
    bool overlap(const Entry& a, const Entry& b) const {
        return a.lo <= b.hi && b.lo <= a.hi && a.lo2 <= b.hi2 && b.lo2 <= a.hi2;
    }

    int m_count = 0;
    int m_builds = 0, m_updates = 0;
    bool m_built = false;
    Body* const* m_bodies = nullptr;
    bool m_sweep_x = true;
    float m_cell = 0, m_widest = 0, m_base = 0;
    std::vector<uint64_t> m_keys;
    std::vector<int> m_pairs;     // j of each pair, grouped by row
    std::vector<int> m_row_start; // m_count + 1 offsets into m_pairs
    std::vector<int> m_next_pairs, m_next_start;
    // Per body: where its pairs were made for, and how it stood then.
    std::vector<Vec2> m_built_pos;
    std::vector<float> m_built_radius;
    std::vector<Entry> m_box;
    std::vector<uint8_t> m_placed;    // has a box (a collision layer and a finite place)
    std::vector<uint8_t> m_dormant;   // asleep or static when placed
    std::vector<uint8_t> m_item;      // an item when placed
    std::vector<uint8_t> m_relocated; // placed again since the build: its entry in the rows is stale
    std::vector<uint8_t> m_moved;     // being placed again in this update
    std::vector<uint8_t> m_loose;
    std::vector<int> m_fill;
    std::vector<int> m_moved_list;
    std::vector<int> m_relocated_list;
    // The build's rows: the boxes that fit one, their rows, sorted row by row, and the larger boxes.
    std::vector<Entry> m_entries, m_narrow, m_sorted, m_wide;
    std::vector<size_t> m_row_of;
    std::vector<std::pair<size_t, size_t>> m_order;
    std::vector<int> m_cells;      // where each row starts in m_sorted
    std::vector<int64_t> m_row_id; // the row number of each row of m_cells
    std::vector<int> m_loose_list; // sorted
};
