/*
 * Keeps the folders' parts in one array sorted by folder, so reset and begin walk it lowest first
 * and skip null callbacks. The core enters its own part through add_core_level_part; its reset
 * renews or clears the stage, then restores g_core_level, the time factor and the frame's lists.
 */
#include "core/level_state.h"

#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/node.h"

#include <utility>

constinit LevelState g_level;

StageState g_stage;
CoreLevel g_core_level;

float& g_excitement = g_core_level.excitement;
float& g_crowd_excitement = g_core_level.excitement;

std::vector<PlayerRow>& g_players = g_core_level.players;

void LevelState::add(const LevelPart& part) {
    for (int i = 0; i < m_count; ++i)
        if (m_parts[i].folder == part.folder) {
            m_parts[i] = part;
            return;
        }
    if (m_count == MOST_PARTS) return; // one part per folder: there are fewer folders than places
    int at = m_count;
    // With core and actors held, adding scene moves actors to place 2 and puts scene in place 1.
    while (at > 0 && m_parts[at - 1].folder > part.folder) {
        m_parts[at] = m_parts[at - 1];
        --at;
    }
    m_parts[at] = part;
    ++m_count;
}

void LevelState::reset(LevelReset how) {
    for (int i = 0; i < m_count; ++i)
        if (m_parts[i].reset) m_parts[i].reset(how);
}

void LevelState::begin() {
    for (int i = 0; i < m_count; ++i)
        if (m_parts[i].begin) m_parts[i].begin();
}

Node* player_creature() {
    return g_players.empty() ? nullptr : g_players.front().m_creature.get();
}

void remove_player(int64_t creature_id) {
    for (size_t i = 0; i < g_players.size(); ++i)
        if (g_players[i].m_creature.id() == creature_id) {
            g_players.erase(g_players.begin() + long(i));
            return;
        }
}

namespace {
void reset_core_level(LevelReset how) {
    if (how == LevelReset::fresh)
        STAGE::renew();
    else
        STAGE::clear();
    // Assigned in place, so the references bound to its fields stay valid and show the start
    // values at once.
    g_core_level = CoreLevel{};
    CORE_TIMEWRAP = 1.0f;
    // The frame's lists name bodies of the old level; they are rebuilt on the next frame.
    g_bright_bodies.clear();
    // clear alone would keep the capacity.
    g_bright_bodies.shrink_to_fit();
    g_target_candidates.clear();
}
} // namespace

void add_core_level_part() {
    g_level.add(LevelPart{LevelFolder::core, reset_core_level, nullptr});
}
