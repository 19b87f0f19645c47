// The plants, the garland, the walking figure and the copter saw.
#include "actors/human.h"
#include "actors/polypod.h"
#include "content/creatures.h"
#include "content/hooks.h"
#include "content/prefab.h"
#include "core/mesh.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scene/render_state.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Builds small scene objects out of jointed bodies and hands back the root, figure or core. A
// plant starts at a static root, and the next segment hangs on the one before through
// attach_segment_light. A garland walks from one body to another, making links and jointing them
// one by one. The figure is a single body, and the saw is a blade jointed to a core. A body gets
// its shape first and then enters the scene; one that is refused still belongs to the builder,
// which deletes it. Sprite or animation names are set before load().
constexpr int BOX = -1;

// The invisible static root every plant grows from, with the scales of its first part.
Body* plant_root(float x, float y, float s, float& scale_x, float& scale_y) {
    // The height scale leads and the width scale follows it, both held in 0.2 to 1. For s = 0.5
    // they are 0.5 and 0.555; for s = 0.95 the width would be 1.05 and is cut to 1.
    scale_y = std::clamp(s, 0.2f, 1.0f);
    scale_x = std::clamp(scale_y * 1.11f, 0.2f, 1.0f);
    Body* root = new Body();
    // Density 0 makes the root static, so it carries the plant without falling.
    root->set_shape(x, y, 20 * scale_x, 10 * scale_y, 0, 0, BOX);
    // A refused root was not taken by the scene, so it is deleted here and the plant builders
    // return null.
    if (!sg_add(root, 0)) {
        delete root;
        return nullptr;
    }
    root->m_meta = 1;
    root->m_layer = 0;
    root->set_max_health(1000000);
    root->m_scale_x = scale_x;
    root->m_scale_y = scale_y;
    root->m_spasmtype = 1;
    root->m_spritename = "";
    root->load();
    return root;
}

// Sizes before scaling. The tether is a factor on the distance between the centres of parent and
// part, not a length.
struct SegmentKind {
    float width, height, density;
    const char* sprite;
    int necess;
    float tether;
};

// Hangs the segment on the middle of the parent's right edge (anchor 1, 0) with 100 health times
// the mean scale. The tether comes as its own argument and k.tether is not read here, because the
// elfwood leaves work theirs out for the segment they hang on. A null parent gives null.
Body* grow(Body* parent, float sx, float sy, const SegmentKind& k, float tether, int layer) {
    Body* seg = attach_segment_light(parent, sx, sy, k.width, k.height, k.density, k.density, 100, 128, 1,
                                     k.sprite, 1, 0, k.necess, tether, 2, nullptr);
    if (seg) seg->m_layer = layer;
    return seg;
}

// A fern or green weed: n segments shrinking up to a top.
Body* make_weed(float x, float y, int n, float s, const SegmentKind& segment, const SegmentKind& top) {
    float sx = 0, sy = 0;
    Body* root = plant_root(x, y, s, sx, sy);
    if (!root) return nullptr;
    // The first segment is already smaller than the root: root scales of 1 and 1 give 0.9 x 0.8,
    // then 0.81 x 0.64. Height shrinks faster than width, so the plant thins toward its top.
    sx *= 0.9f;
    sy *= 0.8f;
    Body* parent = root;
    // A refused segment makes parent null, which ends the growth and also leaves out the top. The
    // root is still returned with what has grown so far.
    for (int i = 0; i < n && parent; ++i) {
        parent = grow(parent, sx, sy, segment, segment.tether, 0);
        sx *= 0.9f;
        sy *= 0.8f;
    }
    // With n of 0 or less the loop does not run and the top sits directly on the root.
    if (parent) grow(parent, sx, sy, top, top.tether, 8);
    return root;
}

} // namespace

// The root's scale grows with the segment count: one segment gives 0.57, two give 0.86, and from
// three on it is held at 1.
Body* make_weed_fern(float x, float y, int n) {
    return make_weed(x, y, n, float(n + 1) * (2.0f / 7.0f), {35, 10, 10, "weed_fern", 2, 1.0f},
                     {40, 5, 5, "weed_fern_top_02", 2, 1.0f});
}

// One segment gives a root scale of 0.5 and three give 1. The top has the same shape and picture
// as the segments and differs in its layer.
Body* make_weed_green(float x, float y, int n) {
    return make_weed(x, y, n, float(n + 1) * 0.25f, {50, 10, 10, "weed_green", 2, 1.0f},
                     {50, 10, 10, "weed_green", 2, 1.0f});
}

// Stem segments form the chain, while leaves hang on a stem and carry nothing further. Scale is n
// / 4 before clamping, so four segments reach full size.
Body* make_weed_elfwood(float x, float y, int n) {
    float sx = 0, sy = 0;
    Body* root = plant_root(x, y, float(n) * 0.25f, sx, sy);
    if (!root || n <= 0) return root;
    // tether_step is how much shorter the tether of this leaf is on the first stem segment. The
    // tether inside kind is not used for leaves.
    struct Leaf {
        SegmentKind kind;
        float tether_step;
        int layer;
    };
    static const Leaf leaves[4] = {{{32, 5, 5, "weed_elfwood_1", 1, 1}, 0.05f, 0},
                                   {{45, 5, 5, "weed_elfwood_2", 1, 1}, 0.04f, 0},
                                   {{60, 5, 5, "weed_elfwood_3", 1, 1}, 0.08f, 4},
                                   {{50, 5, 5, "weed_elfwood_4", 1, 1}, 0.06f, 0}};
    const SegmentKind stem = {40, 10, 10, "weed_elfwood_root", 1, 1.1f};
    Body* parent = root;
    // Counts down so that the first segment has i equal to n, which the division below relies on.
    for (int i = n; i >= 1 && parent; --i) {
        // Unlike the other weeds, the first stem has the root's full scale. The shrinking comes at
        // the end of the pass, so leaves share the scale of the stem they hang on.
        Body* seg = grow(parent, sx, sy, stem, stem.tether, 0);
        if (!seg) break;
        seg->m_ambient = 0.2f;
        parent = seg;
        // Only the first segment's leaves are held short: i / n is 1 there and 0 after.
        const int q = i / n;
        const int count = random_int(0, 2);
        for (int l = 0; l < count; ++l) {
            const Leaf& leaf = leaves[random_int(0, 3)];
            // The third leaf gets a tether of 1 - 0.08 = 0.92 on the first stem and 1 further up.
            // A refused leaf is left out and the stem grows on.
            if (Body* b = grow(seg, sx, sy, leaf.kind, 1 - float(q) * leaf.tether_step, leaf.layer))
                b->m_ambient = 0.3f;
        }
        sx *= 0.8f;
        sy *= 0.8f;
    }
    return root;
}

namespace {

// One row of settings per garland kind. Lengths are in world units, and the row is read together
// with the checks on the kind number in make_garland.
struct GarlandKind {
    float width, height, density;
    float count_length; // the length that counts the links
    // Distance between link centres when they are made. It may be less than count_length: at 130
    // units, kind 1 makes ten links at 0, 7 and so on up to 63 from the first anchor, and the
    // joints have to take up the rest.
    float spacing;
    const char* sprite; // the plain one; chains alternate it with the one ending in 2
    const char* sprite2;
    int meta; // 0: the body's own
    int joint_type;
    float joint_radius;
    float renderable;
    int necess;
    // The point in a link's own frame where its joints hold, used for the joint before it and the
    // one after.
    Vec2 anchor;
    int end_type;
};

// The index is the kind, so the row count must match the range check in make_garland. Row 4 has no
// sprite because its picture is drawn from PENNANTS. Rows 5 and 6 differ in the counting length;
// their drawing order and first joint differ in code.
const GarlandKind GARLANDS[7] = {
    {10, 6, 30, 7, 7, "chain_small", "chain_small2", 4, 3, 7, 0, 99, {0, 0}, 5},
    {10, 10, 5, 13, 7, "", nullptr, 0x80, 1, 13, 0.75f, 1, {0, 0}, 1},
    {10, 10, 5, 13, 7, "lamp", nullptr, 2, 1, 13, 0.2f, 1, {0, -7}, 1},
    {10, 10, 5, 13, 7, "lamp", nullptr, 0, 1, 13, 0.2f, 1, {0, 0}, 1},
    {10, 10, 5, 13, 7, nullptr, nullptr, 2, 1, 13, 0.2f, 1, {0, -7}, 1},
    {18, 10, 20, 13, 13, "chain_large", "chain_large2", 4, 3, 13, 0, 1, {0, 0}, 5},
    {18, 10, 20, 14, 13, "chain_large", "chain_large2", 4, 3, 13, 0, 1, {0, 0}, 5},
};

// Picked at random for kind 3; kind 2 has one fixed colour instead.
const uint32_t LAMP_COLOURS[6] = {0x96D80C0Cu, 0x96B81C1Cu, 0x96A2441Bu,
                                  0x96944235u, 0x96F1E8A8u, 0x96E66C58u};
const char* const PENNANTS[4] = {"flagok_red", "flagok_yellow", "flagok_green", "flagok_blue"};

} // namespace

// True means that the bodies and the kind were usable, not that the garland is complete: it is
// also returned when no link fits or the scene refuses one.
bool make_garland(Body* a, const Vec2& anchor_a, Body* b, const Vec2& anchor_b, int kind) {
    if (!a || !b || kind < 0 || kind > 6) return false;
    const GarlandKind& k = GARLANDS[kind];
    // local_to_world overwrites its argument, so copies are converted. The anchors in body frames
    // are needed again for the first and last joints.
    Vec2 pa = anchor_a, pb = anchor_b;
    a->local_to_world(pa);
    b->local_to_world(pb);
    const Vec2 d = pb - pa;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two anchors at the same point would divide by zero; any direction will do then, as no link
    // is made.
    const Vec2 u = length > 0 ? d * (1.0f / length) : Vec2(1, 0);
    // World y grows downward while angles turn upward, hence the minus. A second anchor straight
    // below the first gives -pi / 2.
    const float angle = std::atan2(-d.y, d.x);
    // Rounds down: 50 units make 7 links of kind 0 but 3 of kind 6.
    const int n = int(length / k.count_length);

    Body* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        const Vec2 at = pa + u * (float(i) * k.spacing);
        Body* link = new Body();
        link->set_shape(at.x, at.y, k.width, k.height, k.density, k.density, BOX);
        link->m_layer = 0;
        if (kind != 4) link->m_gui = a->m_gui;
        if (k.meta) link->m_meta = k.meta;
        // Chains alternate their two links, starting with the plain one.
        const bool second = k.sprite2 && prev && prev->m_spritename == k.sprite;
        if (kind == 4) {
            link->m_spritename = PENNANTS[random_int(0, 3)];
            link->m_ambient = 0.4f;
        } else {
            link->m_spritename = second ? k.sprite2 : k.sprite;
            if (k.sprite2) link->m_spritename_glare = link->m_spritename;
        }
        if (kind == 1) link->set_max_health(50);
        if (kind == 2 || kind == 3) {
            link->m_ambient = 1;
            link->m_glowdensity = 3;
            link->m_glowcounter = 999999;
            // With ten links the first glows at 40 to 60 and the last at 76 to 96.
            if (kind == 2) {
                // Brighter toward the far end.
                link->m_glow = random_float(0, 1) * 20 + (float(i) / float(n) + 1) * 40;
                // The limits derive from the glow just drawn, so it must be set before them: 60
                // gives 45 to 75.
                link->m_glow_min = 0.75f * link->m_glow;
                link->m_glow_max = 1.25f * link->m_glow;
                link->m_glowcolor = int(0x96FF4925u);
            } else {
                link->m_glow = 80;
                link->m_glowcolor = int(LAMP_COLOURS[random_int(0, 5)]);
            }
        }
        link->set_angle(angle);
        link->load();

        // Large chains draw their plain links beneath the ones before.
        bool placed;
        // In kind 5 the first link and the second-sprite links go before body a; in kind 6 they
        // are added to the scene without a sibling. The other plain links go before the previous
        // link in both.
        if (kind == 5)
            placed = second || !prev ? sg_insert(link, a, false) : sg_insert(link, prev, false);
        else if (kind == 6)
            placed = second || !prev ? sg_add(link, 0) : sg_insert(link, prev, false);
        else
            placed = sg_add(link, 0);
        // Nothing is jointed to this link yet, so deleting it leaves no dangling joint. The
        // garland stops at the previous link, which then gets the end joint.
        if (!placed) {
            delete link;
            break;
        }
        // The first joint is kept by body a and uses the caller's anchor on it; later ones are
        // kept by the previous link and use the kind's anchor at both ends.
        if (!prev)
            prefab_joint(a, link,
                         {.type = k.joint_type,
                          .radius = k.joint_radius,
                          .fake = kind == 6 ? 1.0f : 0.0f,
                          .shift_a = anchor_a,
                          .shift_b = k.anchor,
                          .renderable = k.renderable,
                          .necess = k.necess});
        else
            prefab_joint(prev, link,
                         {.type = k.joint_type,
                          .radius = k.joint_radius,
                          .shift_a = k.anchor,
                          .shift_b = k.anchor,
                          .renderable = k.renderable,
                          .necess = k.necess});
        prev = link;
    }
    // Anchors closer than one link make no link and so no end joint either.
    // The end joint runs from the second body to the last link, which keeps it.
    if (prev)
        prev->create_joint(b, prev, k.end_type, k.joint_radius, 0, 1, anchor_b.x, anchor_b.y, k.anchor.x,
                           k.anchor.y, 0, 0, k.renderable, k.necess, true, 1000000, false, "", false);
    return true;
}

namespace {

struct FigureTint {
    uint32_t tint;
    int faction;
};

// Four rows per faction, from 2 to 6 in order. make_human_figure computes row numbers from this
// layout, so rows cannot be moved or added freely.
const FigureTint FIGURE_TINTS[20] = {
    {0xFFB27760u, 2}, {0xFFC4623Cu, 2}, {0xFF844C43u, 2}, {0xFF9E2814u, 2}, {0xFF435F33u, 3},
    {0xFF84AF6Cu, 3}, {0xFFB0E693u, 3}, {0xFF85BC94u, 3}, {0xFF7B9CDFu, 4}, {0xFF8379C0u, 4},
    {0xFF5C3680u, 4}, {0xFF565F93u, 4}, {0xFF80744Eu, 5}, {0xFF6F593Bu, 5}, {0xFFD6AE74u, 5},
    {0xFFFDEF92u, 5}, {0xFFFFFFFFu, 6}, {0xFFE8EFFCu, 6}, {0xFFFFFFFFu, 6}, {0xFFE8EFFCu, 6},
};

const char* const FIGURE_ANIMATIONS[5] = {"human_idle1", "plush_idle1", "master_idle1", "soldier_idle1",
                                          "slave_idle1"};

} // namespace

Human* make_human_figure(const Vec2& position, int type, int tier) {
    // Tier 0 draws from the whole table. Tier 2 draws rows 0 to 3 and tier 6 rows 16 to 19. Tier 1
    // gives negative numbers and tier 7 starts at 20, so such tiers get the plain tint and the
    // tier itself as faction.
    const int r = tier == 0 ? random_int(0, 19) : random_int(4 * tier - 8, 4 * tier - 5);
    const bool listed = r >= 0 && r < 20;
    const uint32_t tint = listed ? FIGURE_TINTS[r].tint : 0xFFFFFBEBu;
    const int faction = listed ? FIGURE_TINTS[r].faction : tier;

    Human* figure = new Human();
    figure->set_shape(position.x, position.y, 15, 30, 30, 0, 8);
    figure->m_resp_x = position.x;
    figure->m_resp_y = position.y;
    figure->m_scale_x = random_float(0.9f, 1.0f);
    figure->m_scale_y = random_float(0.9f, 1.0f);
    // The mesh is scaled by the same random factors as the picture, which keeps the two in step.
    if (figure->m_mesh) figure->m_mesh->scale(figure->m_scale_x, figure->m_scale_y);
    figure->m_belongs = faction;
    figure->m_fCoR = 0.1f;
    figure->m_coloring = int(tint);
    figure->m_fCoF = 4;
    figure->m_tembr = random_float(0.8f, 1.05f);
    figure->m_volume = 0.5f;
    figure->m_arm = 0;

    // In the editor what is placed goes under its master node.
    Node* master =
        g_editor_on && g_placement_hooks.editor_master ? g_placement_hooks.editor_master() : nullptr;
    // Without the editor, its hook or a master node, the figure goes straight into the scene.
    const bool placed = master ? master->add(figure, 0) : sg_add(figure, 0);
    if (!placed) {
        delete figure;
        return nullptr;
    }
    // Another type leaves the animation name and genre that the figure already has. The name has
    // to be in place before load().
    if (type >= 0 && type < 5) {
        figure->m_animationname = FIGURE_ANIMATIONS[type];
        figure->m_genre = type == 1 ? 1 : 0;
    }
    figure->load();
    return figure;
}

Polypod* make_copter_saw(const Vec2& at, int faction, float s, float spasm_dump, float smoke, float health,
                         Node* sibling) {
    Body* blade = new Body();
    // The blade's centre lies 19 * s below the core, the same offset as the joint's anchor further
    // down. Change both together, or the joint starts out stretched.
    blade->set_shape(at.x, at.y + 19 * s, 34 * s, 34 * s, 30, 0, 6);
    if (!sg_insert(blade, sibling, false)) {
        delete blade;
        return nullptr;
    }
    blade->m_spasmtype = 16;
    blade->m_meta = 4;
    blade->auto_shadensity();
    blade->m_spritename = "copter_saw_blade";
    blade->m_spritename_glare = "copter_saw_blade_gl";
    blade->m_scale_x = blade->m_scale_y = s;
    blade->load();
    blade->m_sharpness = 2;
    blade->m_layer = 1;

    Polypod* core = new Polypod();
    core->set_shape(at.x, at.y, 19 * s, 24 * s, 70, 70, BOX);
    // The blade is already in the scene by now, so it is removed through sg_kill, while the
    // refused core is simply deleted.
    if (!sg_insert(core, sibling, false)) {
        delete core;
        sg_kill(blade);
        return nullptr;
    }
    core->m_meta = 0x44;
    core->m_type = 0x120;
    core->m_spasmtype = 10;
    core->m_tactics = 0x400;
    core->m_belongs = faction;
    core->auto_shadensity();
    core->m_animationname = "copter_saw";
    core->m_spritename_glare = "copter_saw_gl";
    core->m_scale_x = core->m_scale_y = s;
    core->m_animation_speed = 60;
    core->m_glare_axis = 1;
    core->load();
    // Health grows with size and the given factor, the score with size alone: s = 1.5 and health =
    // 2 give 60 health and a score of 30.
    core->set_max_health(20 * s * health);
    core->m_voice = "saw";
    core->m_marker_scale = 0.4f;
    core->m_tembr = random_float(0.8f, 1.2f);
    core->m_volume = 0.5f;
    core->m_spasm_vitality = 1;
    core->m_spasm_dump = spasm_dump;
    core->m_scores = int(20 * s);
    core->m_level = 1;
    // The core owns itself, so blade and core report the same owner.
    core->m_owner.set(core);
    blade->m_owner.set(core);
    prefab_joint(core, blade, {.type = 0, .radius = 1, .shift_a = {0, 19 * s}, .necess = 5});

    // The saw's sparks and smoke ride a twin drawn right after the core.
    Body* twin = core->get_twin(core, true);
    // The pitch value m_tembr must be drawn before this, since the sound is started with it.
    // Without a sound system the saw is built silently.
    if (SX* sx = SX::instance())
        core->m_sound_level = sx->play_at(15, "saw", core, 80 * s, core->m_tembr, &core->m_sound_level,
                                          nullptr, &g_effect_volume, true, false);
    if (twin) {
        // s = 1 and smoke = 0.5 give a count of 75; zero or less adds no smoke at all.
        if (smoke > 0)
            twin->add_fx({.path = "Media/Particles/smoke.psi",
                          .sprite = "smoke",
                          .position = {5, -10},
                          .count = int(s * smoke * 150),
                          .lifetime = 999});
        twin->add_fx({.path = "Media/Particles/sparcles.psi",
                      .sprite = "sparcle",
                      .position = {0, 0},
                      .count = int(s * 7),
                      .lifetime = 999});
    }
    return core;
}
