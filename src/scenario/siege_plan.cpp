/*
 * Moves two pairs of opposed streams across the ground and supplies the steps the assaults share.
 * On each call siege_streams may add a figure to a stream, then orders every stream toward the
 * anchor where its opposite starts. The lists belong to the caller, and anchors and machines are
 * read by index through siege_entry, so a short list gives an empty link instead of a read past
 * its end.
 */
#include "scenario/siege_plan.h"

#include "scenario/scene_interface.h"

#include "actors/human.h"
#include "actors/npc.h"
#include "content/creatures.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "scenario/arena.h"
#include "scenario/campaign/melka.h"
#include "scenario/enemy_spawners.h"
#include "scenario/orders.h"

namespace {

Link entry(const std::vector<Link>& list, size_t i) {
    return siege_entry(list, i);
}

// Now and then a figure at a stream's start, while the machine can afford it.
void grow(std::vector<Link>& stream, const Link& start, int tier) {
    // The size is tested first, so a full stream draws no random number. With a factor of 1 growth
    // stops at 5 figures, with 0.5 at 3, since 2 is still below 2.5. Below the limit, about one
    // call in fifty adds a figure.
    if (float(stream.size()) >= 5 * g_perf_factor || random_float(0, 1) <= 0.98f) return;
    siege_figure(stream, start, tier);
}

} // namespace

void siege_figure(std::vector<Link>& stream, const Link& start, int tier) {
    if (Human* figure = make_human_figure(link_position(start), 0, tier)) {
        figure->m_arm = 111;
        figure->m_priority = 30.0f;
        stream.emplace_back(figure);
    }
}

void siege_streams(const std::vector<Link>& anchors, std::vector<Link>& a, std::vector<Link>& b,
                   std::vector<Link>& c, std::vector<Link>& d) {
    using melka_siege::SOLDIERS;
    using melka_siege::TOWNSFOLK;
    grow(a, entry(anchors, SIEGE_A5), TOWNSFOLK);
    grow(b, entry(anchors, SIEGE_A7), TOWNSFOLK);
    grow(c, entry(anchors, SIEGE_A6), SOLDIERS);
    grow(d, entry(anchors, SIEGE_A8), SOLDIERS);
    // Pairs cross on the same two anchors: a walks from A5 to A6 while c walks from A6 to A5, and
    // b and d do the same between A7 and A8. Growing comes first, so a new figure gets its order
    // in the same frame.
    group_approach(a, entry(anchors, SIEGE_A6), 30, 5, nullptr);
    group_approach(c, entry(anchors, SIEGE_A5), 30, 5, nullptr);
    group_approach(b, entry(anchors, SIEGE_A8), 30, 5, nullptr);
    group_approach(d, entry(anchors, SIEGE_A7), 30, 5, nullptr);
}

void siege_second_wave(const std::vector<Link>& anchors, std::vector<Link>& machines, Node* neighbour) {
    const Vec2 entry_point = link_position(entry(anchors, SIEGE_A1));
    // Each emplace_back adds an entry whatever the spawn returned, so the two grunts take two
    // consecutive indexes that siege_machine_arrived can be asked about.
    machines.emplace_back(spawn_grunt(entry_point - Vec2(0, 300), 3, 3, neighbour, true));
    machines.emplace_back(spawn_grunt(entry_point, 2, 3, neighbour, true));
}

bool siege_machine_arrived(const std::vector<Link>& machines, size_t i) {
    Node* n = entry(machines, i).get();
    Body* b = as_body(n);
    // The null test must come first, because the holder is read through the same node. An index
    // past the end also gives a null body and so counts as arrived.
    return !b || !n->holder() || is_in_arena(b, true);
}

Link siege_entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

Link siege_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

void siege_load_player(const Vec2& at, Node* neighbour) {
    Node* player = g_fighter_hooks.load_player
                       ? g_fighter_hooks.load_player(at, first_profile(), neighbour, true, true, 1)
                       : nullptr;
    // The row is appended, while siege_player reads the front one, so it finds this machine only
    // if the list was empty before.
    if (player) g_players.push_back(PlayerRow{Link(player)});
}

void siege_open_stage(int stage_count) {
    if (Profile* p = first_profile()) {
        p->start_stage();
        // Taking the larger count keeps an earlier assault from lowering progress: 7 stays 7 when
        // 4 is passed.
        p->m_stage_count = std::max(p->m_stage_count, stage_count);
    }
}

bool siege_veil(int line) {
    return veiled_caption(dialog_text(dialog_lines::SIEGE_CAPTIONS, line));
}

bool siege_title(int line) {
    return veiled_title(dialog_text(dialog_lines::SIEGE_TITLES, line));
}

bool siege_victory(const Link& post) {
    order_approach(siege_player(), post, 50, 1000, nullptr);
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    return victory_step();
}
