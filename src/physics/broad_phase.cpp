#include "physics/broad_phase.h"

#include "physics/body.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

float body_radius(const Body* b) {
    return b->m_mesh ? b->m_mesh->m_radius : 0.0f;
}

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

void BroadPhase::place(int k, const Body* b) {
    Vec2 p = b->position();
    float r = body_radius(b);
    m_built_pos[k] = p;
    m_built_radius[k] = r;
    m_dormant[k] = is_dormant(b);
    m_item[k] = is_item(b);
    // Each box takes half of its pairs' slack (see pairable) and half of the drift they may close; an
    // item's box takes the rest of the pickup reach, so that an item and a body meet at theirs.
    float h = r + half_slack(m_item[k] != 0);
    float a = m_sweep_x ? p.x : p.y;
    float c = m_sweep_x ? p.y : p.x;
    m_box[k] = {a - h, a + h, c - h, c + h, k};
    m_placed[k] = 1;
}

bool BroadPhase::pairable(int a, int b) const {
    // Two sleeping or static bodies never collide: their pair is left out. One that wakes is paired
    // again (check_moved makes it loose within a phase; the next update places it again).
    if (m_dormant[a] && m_dormant[b]) return false;
    // Boxes meet along the axes; the centres must be near too. The filter lets a pair through within
    // both radii + 5, and picks an item up within the other body's radius + 10. Each body may drift a
    // margin along each axis, so the distance may shrink by up to 2 * sqrt(2) margins before the pairs
    // are made again (a hair more is taken against rounding).
    Vec2 d = m_built_pos[a] - m_built_pos[b];
    float reach = m_built_radius[a] + m_built_radius[b] + slack(m_item[a] || m_item[b]);
    return d.x * d.x + d.y * d.y <= reach * reach;
}

void BroadPhase::add_key(int a, int b) {
    if (!pairable(a, b)) return;
    int i = std::min(a, b);
    int j = std::max(a, b);
    m_keys.push_back((uint64_t(uint32_t(i)) << 32) | uint32_t(j));
}

void BroadPhase::build(Body* const* bodies, int count) {
    ++m_builds;
    m_built = true;
    m_bodies = bodies;
    m_count = count < 0 ? 0 : count;
    m_entries.clear();
    m_keys.clear();
    m_loose_list.clear();
    m_relocated_list.clear();
    m_built_pos.assign(m_count, Vec2());
    m_built_radius.assign(m_count, 0.0f);
    m_box.resize(m_count);
    m_placed.assign(m_count, 0);
    m_loose.assign(m_count, 0);
    m_dormant.assign(m_count, 0);
    m_item.assign(m_count, 0);
    m_relocated.assign(m_count, 0);
    m_moved.assign(m_count, 0);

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
    m_sweep_x = true;
    if (n > 1) {
        double vx = sxx / n - (sx / n) * (sx / n);
        double vy = syy / n - (sy / n) * (sy / n);
        m_sweep_x = vx >= vy;
    }

    for (int k = 0; k < m_count; ++k) {
        Body* b = bodies[k];
        if (!b || m_loose[k] || b->m_layer == 0) continue;
        place(k, b);
        m_entries.push_back(m_box[k]);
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
    m_cell = cell;
    m_widest = widest;
    m_base = base;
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
    m_row_id.clear();
    if (rows <= 4 * m_narrow.size() + 64) {
        m_cells.assign(rows + 1, 0);
        for (size_t k = 0; k < m_narrow.size(); ++k) ++m_cells[m_row_of[k] + 1];
        for (size_t r = 0; r < rows; ++r) m_cells[r + 1] += m_cells[r];
        m_sorted.resize(m_narrow.size());
        m_fill.assign(m_cells.begin(), m_cells.end() - 1);
        for (size_t k = 0; k < m_narrow.size(); ++k) m_sorted[size_t(m_fill[m_row_of[k]]++)] = m_narrow[k];
        for (size_t r = 0; r < rows; ++r) m_row_id.push_back(int64_t(r));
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
        m_row_id.push_back(int64_t(m_order[0].first));
        for (size_t k = 0; k < m_order.size(); ++k) {
            m_sorted[k] = m_narrow[m_order[k].second];
            if (k > 0 && m_order[k].first != m_order[k - 1].first) {
                // A gap of more than one row: an empty row between keeps neighbours apart.
                if (m_order[k].first != m_order[k - 1].first + 1) {
                    m_cells.push_back(int(k));
                    m_row_id.push_back(int64_t(m_order[k - 1].first) + 1);
                }
                m_cells.push_back(int(k));
                m_row_id.push_back(int64_t(m_order[k].first));
            }
        }
        m_cells.push_back(int(m_order.size()));
        rows = m_cells.size() - 1;
    }
    for (size_t r = 0; r < rows; ++r)
        std::sort(m_sorted.begin() + m_cells[r], m_sorted.begin() + m_cells[r + 1], by_lo);

    for (size_t r = 0; r < rows; ++r) {
        const Entry* row = m_sorted.data() + m_cells[r];
        const Entry* row_end = m_sorted.data() + m_cells[r + 1];
        const Entry* next = row_end;
        const Entry* next_end = r + 1 < rows ? m_sorted.data() + m_cells[r + 2] : row_end;
        for (const Entry* e = row; e != row_end; ++e) {
            for (const Entry* f = e + 1; f != row_end && f->lo <= e->hi; ++f)
                if (f->lo2 <= e->hi2 && e->lo2 <= f->hi2) add_key(e->index, f->index);
            // The next row from the first box that can reach back to this one.
            while (next != next_end && next->lo < e->lo - 2 * widest - 1) ++next;
            for (const Entry* f = next; f != next_end && f->lo <= e->hi; ++f)
                if (overlap(*e, *f)) add_key(e->index, f->index);
        }
    }
    for (size_t w = 0; w < m_wide.size(); ++w) {
        for (const Entry& e : m_narrow)
            if (overlap(m_wide[w], e)) add_key(m_wide[w].index, e.index);
        for (size_t v = w + 1; v < m_wide.size(); ++v)
            if (overlap(m_wide[w], m_wide[v])) add_key(m_wide[w].index, m_wide[v].index);
    }
    // The pairs counted into place by their first body, then each (short) list in order.
    m_row_start.assign(m_count + 1, 0);
    for (uint64_t key : m_keys) ++m_row_start[(key >> 32) + 1];
    for (int k = 0; k < m_count; ++k) m_row_start[k + 1] += m_row_start[k];
    m_pairs.resize(m_keys.size());
    m_fill.assign(m_row_start.begin(), m_row_start.end() - 1);
    for (uint64_t key : m_keys) m_pairs[m_fill[key >> 32]++] = int(key & 0xffffffffu);
    for (int k = 0; k < m_count; ++k) {
        // A body with fewer than two pairs has nothing to sort (and with no pairs at all there is no
        // list to point into).
        if (m_row_start[k + 1] - m_row_start[k] < 2) continue;
        int* first_pair = m_pairs.data() + m_row_start[k];
        int* last = m_pairs.data() + m_row_start[k + 1];
        for (int* p = first_pair + 1; p < last; ++p) {
            int v = *p;
            int* q = p;
            for (; q > first_pair && q[-1] > v; --q) *q = q[-1];
            *q = v;
        }
    }
    m_keys.clear();
}

bool BroadPhase::covered(int k, const Body* b) const {
    Vec2 p = b->position();
    float r = body_radius(b);
    const Vec2& q = m_built_pos[k];
    return finite(p) && std::isfinite(r) && r <= m_built_radius[k] && std::fabs(p.x - q.x) <= MARGIN &&
           std::fabs(p.y - q.y) <= MARGIN && !(m_dormant[k] && !is_dormant(b)) &&
           bool(m_item[k]) == is_item(b);
}

bool BroadPhase::fresh(int k, const Body* b) const {
    // A body fallen asleep keeps its pairs with the sleeping bodies around it, which are of no use any
    // more: it is paired again, without them.
    return covered(k, b) && !(!m_dormant[k] && is_dormant(b));
}

void BroadPhase::query(int k) {
    const Entry& q = m_box[k];
    auto test = [this, k, &q](int t) {
        if (t != k && m_placed[t] && !m_moved[t] && overlap(q, m_box[t])) add_key(k, t);
    };
    // The row of the box's top; no number when the box or the rows lie past any real place.
    double rq = std::floor((double(q.lo2) - m_base) / double(m_cell));
    if (!(std::max(q.hi - q.lo, q.hi2 - q.lo2) <= m_cell) || std::isnan(rq)) {
        // Larger than a row, or in no row: against every body.
        for (int t = 0; t < m_count; ++t) test(t);
    } else {
        // The rows that can hold a box meeting this one (a row's boxes start within it and are at most
        // a row tall), a row more on each side against rounding.
        // Rows are counted from 0 and stop at 1e9, where the build puts every box beyond it.
        const double row = std::clamp(rq, -4.0, 1e9);
        int64_t lo_row = int64_t(row) - 2, hi_row = int64_t(row) + 2;
        size_t r = size_t(std::lower_bound(m_row_id.begin(), m_row_id.end(), lo_row) - m_row_id.begin());
        auto before = [](const Entry& e, float v) { return e.lo < v; };
        for (; r < m_row_id.size() && m_row_id[r] <= hi_row; ++r) {
            const Entry* row = m_sorted.data() + m_cells[r];
            const Entry* row_end = m_sorted.data() + m_cells[r + 1];
            for (const Entry* e = std::lower_bound(row, row_end, q.lo - m_widest - 1, before);
                 e != row_end && e->lo <= q.hi; ++e)
                if (!m_relocated[e->index]) test(e->index);
        }
        for (const Entry& e : m_wide)
            if (!m_relocated[e.index]) test(e.index);
        for (int t : m_relocated_list) test(t);
    }
    // Bodies placed again in this update are paired with each other after they all stand where they are
    // now; each such pair once, from its first body.
    for (int t : m_moved_list)
        if (t > k && m_placed[t] && overlap(q, m_box[t])) add_key(k, t);
}

void BroadPhase::update(Body* const* bodies, int count) {
    count = count < 0 ? 0 : count;
    if (!m_built || m_count == 0) {
        build(bodies, count);
        return;
    }
    m_bodies = bodies;
    for (int k : m_loose_list)
        if (k < m_count) m_loose[k] = 0;
    m_loose_list.clear();
    const int old = m_count;
    // Bodies appended since are new places; bodies dropped off the end take their pairs with them.
    m_built_pos.resize(count);
    m_built_radius.resize(count, 0.0f);
    m_box.resize(count);
    m_placed.resize(count, 0);
    m_loose.resize(count, 0);
    m_dormant.resize(count, 0);
    m_item.resize(count, 0);
    m_relocated.resize(count, 0);
    m_moved.assign(count, 0);
    m_count = count;
    m_moved_list.clear();
    for (int k = 0; k < count; ++k) {
        Body* b = bodies[k];
        bool has = b && b->m_layer != 0;
        if (has && (!finite(b->position()) || !std::isfinite(body_radius(b)))) {
            m_loose[k] = 1;
            m_loose_list.push_back(k);
            has = false;
        }
        if (!has) {
            if (k < old && m_placed[k]) m_moved_list.push_back(k);
            continue;
        }
        if (k >= old || !m_placed[k] || !fresh(k, b)) m_moved_list.push_back(k);
    }
    if (m_moved_list.empty() && count == old) return;
    // Many moved: the rows are made anew rather than searched for each of them.
    size_t limit = std::max<size_t>(64, size_t(count) / 16);
    size_t relocated = m_relocated_list.size();
    for (int k : m_moved_list) relocated += m_relocated[k] ? 0 : 1;
    if (relocated > limit) {
        build(bodies, count);
        return;
    }
    ++m_updates;
    for (int k : m_moved_list) m_moved[k] = 1;
    for (int k : m_moved_list) {
        Body* b = bodies[k];
        m_placed[k] = 0;
        if (b && b->m_layer != 0 && !m_loose[k]) place(k, b);
        if (!m_relocated[k]) {
            m_relocated[k] = 1;
            m_relocated_list.push_back(k);
        }
    }
    m_keys.clear();
    for (int k : m_moved_list)
        if (m_placed[k]) query(k);
    std::sort(m_keys.begin(), m_keys.end());
    // The kept pairs (neither body placed again, both still in the buffer) merged with the new ones.
    m_next_start.assign(size_t(count) + 1, 0);
    m_next_pairs.clear();
    size_t key = 0;
    for (int i = 0; i < count; ++i) {
        const int* p = nullptr;
        const int* pe = nullptr;
        if (i < old && !m_moved[i]) {
            p = m_pairs.data() + m_row_start[i];
            pe = m_pairs.data() + m_row_start[i + 1];
        }
        for (;;) {
            while (p != pe && (*p >= count || m_moved[*p])) ++p;
            bool has_key = key < m_keys.size() && int(m_keys[key] >> 32) == i;
            if (p == pe && !has_key) break;
            int kj = has_key ? int(m_keys[key] & 0xffffffffu) : INT32_MAX;
            if (p != pe && *p < kj) {
                m_next_pairs.push_back(*p++);
            } else {
                m_next_pairs.push_back(kj);
                ++key;
            }
        }
        m_next_start[size_t(i) + 1] = int(m_next_pairs.size());
    }
    m_pairs.swap(m_next_pairs);
    m_row_start.swap(m_next_start);
    for (int k : m_moved_list) m_moved[k] = 0;
    m_keys.clear();
}

bool BroadPhase::is_item(const Body* b) {
    return (b->m_meta & META_ITEM) != 0;
}

bool BroadPhase::is_dormant(const Body* b) {
    // Items are picked up whether static or not.
    return b->m_mass < STATIC_MASS && !(b->m_meta & META_ITEM);
}

void BroadPhase::check_moved(int index) {
    if (index < 0 || index >= m_count || m_loose[index]) return;
    Body* b = m_bodies[index];
    if (!b || (m_placed[index] && covered(index, b))) return;
    m_loose[index] = 1;
    m_loose_list.insert(std::upper_bound(m_loose_list.begin(), m_loose_list.end(), index), index);
}

bool BroadPhase::surely_apart(const Body* a, int j) const {
    if (j >= m_count || !m_placed[j] || m_loose[j]) return false;
    const Vec2 p = a->position();
    const float r = body_radius(a);
    if (!finite(p) || !std::isfinite(r)) return false;
    // Body a's box as place() would make it now; j's box already holds j's drift within the margin.
    const float h = r + half_slack(is_item(a));
    const float x = m_sweep_x ? p.x : p.y, y = m_sweep_x ? p.y : p.x;
    const Entry& e = m_box[j];
    return x + h < e.lo || x - h > e.hi || y + h < e.lo2 || y - h > e.hi2;
}

void BroadPhase::clear() {
    m_count = 0;
    m_built = false;
    m_builds = m_updates = 0;
    m_bodies = nullptr;
    m_entries.clear();
    m_narrow.clear();
    m_wide.clear();
    m_sorted.clear();
    m_cells.clear();
    m_row_id.clear();
    m_keys.clear();
    m_pairs.clear();
    m_row_start.clear();
    m_built_pos.clear();
    m_built_radius.clear();
    m_box.clear();
    m_placed.clear();
    m_loose.clear();
    m_dormant.clear();
    m_item.clear();
    m_relocated.clear();
    m_moved.clear();
    m_moved_list.clear();
    m_relocated_list.clear();
    m_loose_list.clear();
}
