#include "physics/broad_phase.h"

#include "physics/body.h"

#include <algorithm>
#include <cmath>

namespace {

float body_radius(const Body* b) {
    return b->m_mesh ? b->m_mesh->m_radius : 0.0f;
}

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

void BroadPhase::build(Body* const* bodies, int count) {
    m_bodies = bodies;
    m_count = count < 0 ? 0 : count;
    m_entries.clear();
    m_keys.clear();
    m_loose_list.clear();
    m_built_pos.assign(m_count, Vec2());
    m_built_radius.assign(m_count, 0.0f);
    m_loose.assign(m_count, 0);
    m_dormant.assign(m_count, 0);

    // The axis with the larger spread of centres sweeps; the other axis only rejects.
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    int n = 0;
    for (int k = 0; k < m_count; ++k) {
        Body* b = bodies[k];
        // A body without a collision layer meets nothing (and nothing in the collision phase gives it
        // one): it is neither swept nor tested.
        if (!b || b->m_layer == 0) continue;
        Vec2 p = b->position();
        float r = body_radius(b);
        m_built_pos[k] = p;
        m_built_radius[k] = r;
        if (!finite(p) || !std::isfinite(r)) {
            // A body without a finite place would pass every distance test: keep it out of the sweep
            // and test it against everything.
            m_loose[k] = 1;
            m_loose_list.push_back(k);
            continue;
        }
        sx += p.x;
        sy += p.y;
        sxx += double(p.x) * p.x;
        syy += double(p.y) * p.y;
        ++n;
    }
    bool sweep_x = true;
    if (n > 1) {
        double vx = sxx / n - (sx / n) * (sx / n);
        double vy = syy / n - (sy / n) * (sy / n);
        sweep_x = vx >= vy;
    }

    for (int k = 0; k < m_count; ++k) {
        Body* b = bodies[k];
        if (!b || m_loose[k] || b->m_layer == 0) continue;
        m_dormant[k] = is_dormant(b);
        const Vec2& p = m_built_pos[k];
        // The filter lets a pair through within both radii + 5 (and picks items up within the first
        // radius + 10); each box takes half of that slack plus the drift margin.
        float h = m_built_radius[k] + 5.0f + MARGIN;
        float a = sweep_x ? p.x : p.y;
        float c = sweep_x ? p.y : p.x;
        m_entries.push_back({a - h, a + h, c - h, c + h, k});
    }
    // The boxes are laid in rows across the sweep axis, each row as tall as the largest ordinary box,
    // so that a box meets only the boxes of its own row and the next; within a row they are swept
    // along the axis. Boxes larger than a row may be (floors, long walls) are tested against all.
    float cell = 0, widest = 0;
    for (const Entry& e : m_entries) {
        float w = std::max(e.hi - e.lo, e.hi2 - e.lo2);
        if (w <= MAX_CELL && w > cell) cell = w;
    }
    // A hair taller than the tallest box, so that rounding never puts two touching boxes two rows apart.
    cell = cell * 1.001f + 0.01f;
    m_wide.clear();
    m_narrow.clear();
    float base = 0;
    bool first = true;
    for (const Entry& e : m_entries) {
        if (!(std::max(e.hi - e.lo, e.hi2 - e.lo2) <= cell)) {
            m_wide.push_back(e);
            continue;
        }
        m_narrow.push_back(e);
        widest = std::max(widest, e.hi - e.lo);
        if (first || e.lo2 < base) base = e.lo2;
        first = false;
    }
    // Row numbers, counted into place when the rows are few enough, else sorted.
    size_t rows = 0;
    m_row_of.resize(m_narrow.size());
    for (size_t k = 0; k < m_narrow.size(); ++k) {
        double r = std::floor((double(m_narrow[k].lo2) - base) / double(cell));
        m_row_of[k] = r < 0 ? 0 : (r > 1e9 ? size_t(1e9) : size_t(r));
        rows = std::max(rows, m_row_of[k] + 1);
    }
    auto by_lo = [](const Entry& l, const Entry& r) {
        return l.lo < r.lo || (l.lo == r.lo && l.index < r.index);
    };
    m_cells.clear();
    if (rows <= 4 * m_narrow.size() + 64) {
        m_cells.assign(rows + 1, 0);
        for (size_t k = 0; k < m_narrow.size(); ++k) ++m_cells[m_row_of[k] + 1];
        for (size_t r = 0; r < rows; ++r) m_cells[r + 1] += m_cells[r];
        m_sorted.resize(m_narrow.size());
        m_fill.assign(m_cells.begin(), m_cells.end() - 1);
        for (size_t k = 0; k < m_narrow.size(); ++k) m_sorted[size_t(m_fill[m_row_of[k]]++)] = m_narrow[k];
    } else if (m_narrow.empty()) {
        m_cells.assign(1, 0);
        rows = 0;
    } else {
        // Rows far apart: sort by row, and mark where each row starts.
        m_order.resize(m_narrow.size());
        for (size_t k = 0; k < m_narrow.size(); ++k) m_order[k] = {m_row_of[k], k};
        std::sort(m_order.begin(), m_order.end());
        m_sorted.resize(m_narrow.size());
        m_cells.push_back(0);
        for (size_t k = 0; k < m_order.size(); ++k) {
            m_sorted[k] = m_narrow[m_order[k].second];
            if (k > 0 && m_order[k].first != m_order[k - 1].first) {
                // A gap of more than one row: an empty row between keeps neighbours apart.
                if (m_order[k].first != m_order[k - 1].first + 1) m_cells.push_back(int(k));
                m_cells.push_back(int(k));
            }
        }
        m_cells.push_back(int(m_order.size()));
        rows = m_cells.size() - 1;
    }
    for (size_t r = 0; r < rows; ++r)
        std::sort(m_sorted.begin() + m_cells[r], m_sorted.begin() + m_cells[r + 1], by_lo);

    m_row_start.assign(m_count + 1, 0);
    auto add = [this](const Entry& a, const Entry& b) {
        // Two sleeping or static bodies never collide: their pair is left out. One that wakes during
        // the phase is made loose by check_moved and so meets everything again.
        if (m_dormant[a.index] && m_dormant[b.index]) return;
        int i = std::min(a.index, b.index);
        int j = std::max(a.index, b.index);
        m_keys.push_back((uint64_t(uint32_t(i)) << 32) | uint32_t(j));
        ++m_row_start[i + 1];
    };
    auto overlap = [](const Entry& a, const Entry& b) {
        return a.lo <= b.hi && b.lo <= a.hi && a.lo2 <= b.hi2 && b.lo2 <= a.hi2;
    };
    for (size_t r = 0; r < rows; ++r) {
        const Entry* row = m_sorted.data() + m_cells[r];
        const Entry* row_end = m_sorted.data() + m_cells[r + 1];
        const Entry* next = row_end;
        const Entry* next_end = r + 1 < rows ? m_sorted.data() + m_cells[r + 2] : row_end;
        for (const Entry* e = row; e != row_end; ++e) {
            for (const Entry* f = e + 1; f != row_end && f->lo <= e->hi; ++f)
                if (f->lo2 <= e->hi2 && e->lo2 <= f->hi2) add(*e, *f);
            // The next row from the first box that can reach back to this one.
            while (next != next_end && next->lo < e->lo - 2 * widest - 1) ++next;
            for (const Entry* f = next; f != next_end && f->lo <= e->hi; ++f)
                if (overlap(*e, *f)) add(*e, *f);
        }
    }
    for (size_t w = 0; w < m_wide.size(); ++w) {
        for (const Entry& e : m_narrow)
            if (overlap(m_wide[w], e)) add(m_wide[w], e);
        for (size_t v = w + 1; v < m_wide.size(); ++v)
            if (overlap(m_wide[w], m_wide[v])) add(m_wide[w], m_wide[v]);
    }
    // The pairs counted into place by their first body, then each (short) list in order.
    for (int k = 0; k < m_count; ++k) m_row_start[k + 1] += m_row_start[k];
    m_pairs.resize(m_keys.size());
    m_fill.assign(m_row_start.begin(), m_row_start.end() - 1);
    for (uint64_t key : m_keys) m_pairs[m_fill[key >> 32]++] = int(key & 0xffffffffu);
    for (int k = 0; k < m_count; ++k) {
        int* first = m_pairs.data() + m_row_start[k];
        int* last = m_pairs.data() + m_row_start[k + 1];
        for (int* p = first + 1; p < last; ++p) {
            int v = *p;
            int* q = p;
            for (; q > first && q[-1] > v; --q) *q = q[-1];
            *q = v;
        }
    }
}

bool BroadPhase::is_dormant(const Body* b) {
    // Items are picked up whether static or not.
    return b->m_mass < STATIC_MASS && !(b->m_meta & META_ITEM);
}

void BroadPhase::check_moved(int index) {
    if (index < 0 || index >= m_count || m_loose[index]) return;
    Body* b = m_bodies[index];
    if (!b) return;
    Vec2 p = b->position();
    float r = body_radius(b);
    const Vec2& q = m_built_pos[index];
    bool moved = !finite(p) || !std::isfinite(r) || r > m_built_radius[index] ||
                 std::fabs(p.x - q.x) > MARGIN || std::fabs(p.y - q.y) > MARGIN ||
                 (m_dormant[index] && !is_dormant(b));
    if (!moved) return;
    m_loose[index] = 1;
    m_loose_list.insert(std::upper_bound(m_loose_list.begin(), m_loose_list.end(), index), index);
}

void BroadPhase::clear() {
    m_count = 0;
    m_bodies = nullptr;
    m_entries.clear();
    m_narrow.clear();
    m_wide.clear();
    m_sorted.clear();
    m_keys.clear();
    m_pairs.clear();
    m_row_start.clear();
    m_built_pos.clear();
    m_built_radius.clear();
    m_loose.clear();
    m_dormant.clear();
    m_loose_list.clear();
}
