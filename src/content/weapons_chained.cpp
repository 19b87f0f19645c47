// Maces and flails whose head swings on a chain (199, 207-216) and the cyclon blade on its arm (245):
// a head, which is the item, and the bodies a machine holds it by, joined to it and to each other.
#include "actors/weapon.h"
#include "content/item_build.h"
#include "content/items.h"

#include <string>
#include <vector>

namespace {

// The two pictures of a link kind alternate along a chain, so that links seen face on and edge on
// follow each other.
struct LinkKind {
    // Links 0, 2 and 4 of a chain take the first picture and links 1, 3 and 5 the second.
    // make_chain tells which is due by comparing the name on the link before, so the two names of
    // a kind must differ.
    const char* first;
    const char* second;
};
const LinkKind SMALL_LINKS = {"chain_small", "chain_small2"};
// Links of this kind also take the row's link_scale, 0.66 or 0.7 in the table; small links are
// never scaled.
const LinkKind LARGE_LINKS = {"chain_large", "chain_large2"};

// A handle the chain starts from; the machine holds the weapon by it.
struct Handle {
    const char* sprite;
    const char* glare; // null: none
    // The handle is put dy below the build position. Its x axis, along the width, is the one the
    // anchor is measured on.
    float dy, width, height;
    int meta;
    int layer;
    float glare_axis; // -1: the body's own
    float anchor;     // where the chain hangs on it, along its x axis
};

// Says which bodies come between the last link and the head, and who puts the head into the level.
// DIRECT adds none and CLAW one; for both the builder inserts the head before the chain is made.
// ORB and HOLD add a connector, BLADE_SEGMENTS three segments and a connector, and their functions
// insert the head themselves. A new kind has to do one or the other, exactly once.
enum class End { ORB, HOLD, DIRECT, CLAW, BLADE_SEGMENTS };

// One weapon as a table row. Rows are filled by position, so a field added or moved here shifts
// the values after it in each row. Rows that do not end with DIRECT stop at `end`, which leaves
// the three fields after it zero and unread.
struct Chained {
    int id;
    const char* sprite;
    bool glare; // sprite + "_gl"
    // The head starts dy below the build position; for the claw weapon this is only provisional,
    // since claw() moves it under the claw. The one density is passed for both density arguments
    // of set_shape.
    float dy, width, height, density;
    int corners; // -1: a box
    int meta;
    // Added to the sharpness a new Weapon already has, so 0 changes nothing and 211's -0.5 lowers
    // it.
    float sharpness_plus;
    // The head's own values; -1 leaves the default.
    float glare_axis, glare_ex, bladeable, bladeable_u, bladeable_d, sharpness_u, spikeable, spikeable_u,
        spikeable_d, desowning_time;
    std::vector<SocketSpec> sockets;
    // Copied to the head with jrad_x and wheelsize. The rows with a handle have 2 here, those held
    // by their first link 3.
    int jtype;
    float jrad_x;
    int wheelsize;
    // The chain.
    const Handle* handle; // null: it starts at the holder
    // At least 1 for a row without a handle: with no link and no handle make_chain has nothing to
    // return, and the build counts as failed.
    int links;
    bool large;
    // Read only when `large` is set; the rows with small links carry a plain 1.
    float link_scale;
    // Unused when the row has a handle, where the first link takes later_size like the rest; those
    // rows leave it empty and first_dy at 0.
    Vec2 first_size; // the first link's size without a handle
    float first_dy;
    Vec2 later_size;
    // Radius of the joints between one link and the next. The joints from a handle to the first
    // link use a fixed 5 instead.
    float link_radius;
    End end;
    // A direct end: the joint from the last link to the head.
    int end_type;
    // Passed to the joint as it stands, with end_shift as the point on the head's side. 212 has a
    // zero shift, so its joint sits at the head's own position, with a radius of 10.
    float end_radius;
    Vec2 end_shift;
};

const Handle MACE_HAND = {"mace_hand", nullptr, 13, 30, 8, META_METAL, 0, -1, 12};
const Handle CLAW_HAND = {"mace_claw_hand", "mace_claw_hand_gl", 20, 48, 8, META_METAL, 0, -1, 21};
// The flail 212's handle clanks and collides with what it strikes.
const Handle MACE_HAND_HARD = {"mace_hand", nullptr, 13, 30, 8, META_METAL | META_CLANK, 8, -1, 12};
// The one handle that sets a glare axis. It clanks like 212's handle but stays on layer 0.
const Handle SILVER_HAND = {
    "mace_hand_silver", "mace_hand_silver_gl", 17, 22, 9, META_METAL | META_CLANK, 0, 1, 14};

constexpr int S = ITEM_SMALL;
constexpr int M = ITEM_MEDIUM;
constexpr int L = ITEM_LARGE;
// Marks a value the row does not set. Zero is a real value and is written, as with 207's glare
// axis, so none of these fields can be set to -1 through the table.
constexpr float NO = -1;

const std::vector<Chained>& chained_weapons() {
    // Built on the first call and kept until the program ends, so the row pointers find_row gives
    // out stay valid.
    static const std::vector<Chained> rows = {
        {199, "mace_stone", true,    60, 26,    26, 50,      8,  META_STONE, 0,           NO,
         NO,  NO,           NO,      NO, NO,    NO, NO,      NO, NO,         {{S, 0, 0}}, 3,
         10,  20,           nullptr, 6,  false, 1,  {10, 6}, 10, {10, 6},    7,           End::ORB},
        {207, "mace_orb", false,   80, 25,    25, 70,      8,  META_METAL, 0,           0,
         NO,  NO,         NO,      NO, NO,    NO, NO,      NO, NO,         {{M, 0, 0}}, 3,
         10,  20,         nullptr, 10, false, 1,  {10, 6}, 10, {10, 6},    7,           End::ORB},
        {208,        "suriken_large",
         false,      60,
         26,         26,
         20,         8,
         META_METAL, 1.5f,
         1,          NO,
         0.65f,      NO,
         NO,         NO,
         NO,         NO,
         NO,         NO,
         {},         3,
         10,         10,
         nullptr,    6,
         true,       0.66f,
         {12, 6.6f}, 10,
         {10, 6},    9,
         End::ORB},
        {209, "mace_stix2", true, 50,      35, 9,           70,         -1, META_METAL,
         1,   NO,           NO,   NO,      NO, NO,          NO,         NO, NO,
         NO,  NO,           {},   2,       13, 10,          &MACE_HAND, 5,  false,
         1,   {},           0,    {10, 6}, 7,  End::DIRECT, 5,          1,  {-26, 0}},
        {210,         "mace_blade",
         true,        90,
         39,          20,
         50,          6,
         META_METAL,  0,
         0,           3,
         1,           0,
         0.9f,        1,
         NO,          NO,
         NO,          NO,
         {{M, 0, 0}}, 3,
         10,          20,
         nullptr,     8,
         true,        0.66f,
         {12, 6.6f},  10,
         {12, 6.6f},  9,
         End::DIRECT, 5,
         7,           {0, -16}},
        {211,         "mace_claw_02",
         true,        97,
         20,          30,
         60,          -1,
         META_METAL,  -0.5f,
         NO,          3,
         NO,          NO,
         NO,          NO,
         1,           0.6f,
         0.6f,        NO,
         {{M, 0, 0}}, 2,
         20,          10,
         &CLAW_HAND,  3,
         false,       1,
         {},          0,
         {10, 6},     7,
         End::CLAW},
        {212,         "mace_star", false,       50,         25,
         25,          70,          8,           META_METAL, 1.9f,
         NO,          0,           NO,          NO,         NO,
         NO,          1,           NO,          NO,         1.0f,
         {{M, 0, 0}}, 2,           13,          10,         &MACE_HAND_HARD,
         6,           false,       1,           {},         0,
         {10, 6},     7,           End::DIRECT, 5,          10,
         {0, 0}},
        {213,          "mace_bich", true,  50, 22, 26, 80,      6,    META_METAL,  1, 0,  2,
         NO,           NO,          NO,    NO, NO, NO, NO,      1.0f, {{M, 0, 0}}, 2, 16, 10,
         &SILVER_HAND, 4,           false, 1,  {}, 0,  {10, 6}, 7,    End::DIRECT, 5, 7,  {0, -15}},
        {214,         "mace_silver",
         true,        80,
         21,          32,
         70,          -1,
         META_METAL,  1,
         0,           3,
         NO,          NO,
         NO,          NO,
         NO,          NO,
         NO,          NO,
         {{L, 0, 0}}, 3,
         10,          20,
         nullptr,     7,
         true,        0.66f,
         {12, 6.6f},  10,
         {12, 6.6f},  9,
         End::DIRECT, 5,
         7,           {0, -17}},
        {215,         "mace_vorgal",
         false,       80,
         34,          34,
         70,          8,
         META_METAL,  0,
         0,           3,
         NO,          NO,
         NO,          NO,
         NO,          NO,
         NO,          NO,
         {{M, 0, 0}}, 3,
         10,          20,
         nullptr,     6,
         true,        0.7f,
         {14, 8.4f},  14,
         {10, 6},     9,
         End::HOLD},
        {216,
         "mace_sharp",
         true,
         80,
         30,
         30,
         30,
         8,
         META_METAL,
         1.5f,
         0,
         NO,
         1,
         NO,
         NO,
         NO,
         NO,
         NO,
         NO,
         NO,
         {{M, 0, 0}},
         3,
         10,
         20,
         nullptr,
         4,
         true,
         0.66f,
         {12, 6.6f},
         10,
         {10, 6},
         9,
         End::BLADE_SEGMENTS},
    };
    return rows;
}

// The first row with the id, or null. The cyclon blade has no row here; build_cyclon_blade makes
// it without the table.
const Chained* find_row(int id) {
    for (const Chained& row : chained_weapons())
        if (row.id == id) return &row;
    return nullptr;
}

void set_if(float& field, float value) {
    // An exact comparison is enough, because an unset field holds the very constant it is compared
    // with.
    if (value != NO) field = value;
}

// A plain extra body of the weapon, owned by its head.
Body* piece(ItemBuild& b, Weapon* head, const char* sprite, bool glare, Vec2 at, float width, float height,
            float density) {
    // The body is only made and dressed here. The caller still gives it its meta, loads it, puts
    // it into the level and joins it.
    Body* p = b.make<Body>();
    p->set_shape(at.x, at.y, width, height, density, density, -1);
    p->m_shading = b.shading;
    p->m_spritename = sprite;
    if (glare) p->m_spritename_glare = std::string(sprite) + "_gl";
    p->m_owner.set(head);
    return p;
}

// The chain: n links hanging one below the other from the start piece (a handle) or, with none, from the
// holder. Returns the last link, or null when the build failed.
Body* make_chain(ItemBuild& b, Weapon* head, const Chained& row, Body* handle) {
    const LinkKind& kind = row.large ? LARGE_LINKS : SMALL_LINKS;
    Body* previous = handle;
    for (int i = 0; i < row.links; ++i) {
        Body* link = b.make<Body>();
        // The first link is metal without the clank flag; the links after it have both.
        link->m_meta = i == 0 ? META_METAL : META_METAL | META_CLANK;
        if (previous) {
            // Each link starts 10 below the body before it. With first_dy 10 and six links, as in
            // 199, they start at 10, 20, 30, 40, 50 and 60 below the build position.
            const Vec2 at = previous->position().plus(Vec2(0, 10));
            link->set_shape(at.x, at.y, row.later_size.x, row.later_size.y, 20, 20, -1);
        } else {
            const Vec2 at = b.pos.plus(Vec2(0, row.first_dy));
            link->set_shape(at.x, at.y, row.first_size.x, row.first_size.y, 20, 20, -1);
        }
        link->m_shading = b.shading;
        link->m_spritename = link->m_spritename_glare = kind.first;
        if (row.large) link->m_scale_x = link->m_scale_y = row.link_scale;
        // Every link with the first picture is drawn just beneath the link before it.
        Node* before = b.sibling;
        // A handle's picture is neither of the two, so the first link after one takes the first
        // picture and goes before the handle. Four links without a handle go in as 0; 0, 1; 0, 2,
        // 1; 0, 2, 1, 3, all of them before the sibling.
        if (previous && previous->m_spritename == kind.first)
            link->m_spritename = link->m_spritename_glare = kind.second;
        else if (previous)
            before = previous;
        // The link has to be in the level by the next round, because the link after it may be
        // inserted before it. Null makes the builder fail the whole weapon.
        if (!b.insert(link, before)) return nullptr;
        link->load();
        link->m_layer = 0;
        link->m_owner.set(head);
        // Both are null for the first link of a chain without a handle, hence the second test;
        // that link falls through to the last branch.
        if (previous == handle && handle) {
            const Vec2 anchor(row.handle->anchor, 0);
            // Two joints of different types share one anchor on the handle, where links among
            // themselves have a single joint of type 3.
            ItemBuild::join(handle, link, 5, 5, anchor);
            ItemBuild::join(handle, link, 3, 5, anchor);
        } else if (previous) {
            ItemBuild::join(previous, link, 3, row.link_radius);
        } else {
            // Without a handle the machine holds the weapon by its first link. With one,
            // make_handle has already set this field and it must not be overwritten.
            head->m_joineer1.set(link);
        }
        previous = link;
    }
    return previous;
}

// The connector between the last piece and a head that hangs after its chain: the head and then the
// connector are put before `before`.
bool orb_connector(ItemBuild& b, Weapon* head, Body* last, Node* before, Vec2 shift_last,
                   Vec2 shift_connector) {
    Body* connector = piece(b, head, "mace_orb_hand", false, last->position().plus(Vec2(0, 15)), 31, 9, 30);
    connector->m_meta = META_METAL;
    // The head is not in the level before this call. Both bodies must be in before they are
    // joined, and a failure here leaves the clearing up to the builder's b.fail().
    if (!b.insert(head, before) || !b.insert(connector, before)) return false;
    connector->m_layer = 0;
    connector->load();
    // The two joints take the connector at different points of its x axis: for the plain orb at
    // -12 towards the chain and at 8 towards the head, 20 apart.
    ItemBuild::join(last, connector, 5, 2, shift_last, shift_connector);
    ItemBuild::join(connector, head, 5, 3, Vec2(8, 0));
    return true;
}

// Works like orb_connector with a longer piece that starts 20 below the last link. Its joint
// points lie at -17 and 10, 27 apart, and head and connector go in without a given place.
bool hold_connector(ItemBuild& b, Weapon* head, Body* last) {
    Body* connector =
        piece(b, head, "mace_vorgal_hold", false, last->position().plus(Vec2(0, 20)), 38, 10, 30);
    connector->m_meta = META_METAL;
    if (!b.insert(head) || !b.insert(connector)) return false;
    connector->m_layer = 0;
    connector->load();
    ItemBuild::join(last, connector, 5, 2, Vec2(), Vec2(-17, 0));
    ItemBuild::join(connector, head, 5, 5, Vec2(10, 0));
    return true;
}

// Three sharp segments below the chain, the largest last, then the orb connector and the head.
bool blade_segments(ItemBuild& b, Weapon* head, Body* last) {
    // The joint values describe how a segment hangs from the body before it: shift_a lies on that
    // body, shift_b on the segment itself.
    struct Segment {
        const char* sprite;
        float width, height;
        int type;
        float radius;
        Vec2 shift_a, shift_b;
    };
    // The first entry hangs from the middle of the last link, so its shift_a is zero; the others
    // hang from a point 5 or 6 along the segment before. The order is the order down the chain.
    static const Segment SEGMENTS[] = {{"mace_sharp_chain_3", 15, 20, 5, 5, {0, 0}, {-5, 0}},
                                       {"mace_sharp_chain_2", 16, 21, 5, 1, {5, 0}, {-6, 0}},
                                       {"mace_sharp_chain_1", 17, 22, 5, 1, {6, 0}, {-7, 0}}};
    Body* previous = last;
    for (const Segment& s : SEGMENTS) {
        Body* seg =
            piece(b, head, s.sprite, true, previous->position().plus(Vec2(0, 15)), s.width, s.height, 20);
        seg->m_meta = META_METAL;
        seg->m_sharpness += 2;
        seg->m_bladeable = 1;
        seg->m_glare_axis = 1;
        seg->load();
        // Each segment goes before the one above it, the reverse of the hanging order. The level
        // then has head, connector, third, second and first segment, last link.
        if (!b.insert(seg, previous)) return false;
        ItemBuild::join(previous, seg, s.type, s.radius, s.shift_a, s.shift_b);
        previous = seg;
    }
    // The last segment is both the body the connector hangs from and the place the head and
    // connector are put before.
    return orb_connector(b, head, previous, previous, Vec2(7, 0), Vec2(-8, 0));
}

// The claw hangs from the last link and the head from the claw, 14 below it.
bool claw(ItemBuild& b, Weapon* head, Body* last) {
    Body* c = piece(b, head, "mace_claw_01", true, last->position().plus(Vec2(0, 10)), 10, 30, 57);
    c->m_meta = META_METAL;
    c->m_sharpness -= 0.5f;
    c->m_glare_ex = 3;
    c->load();
    // Needs the head in the level already, which build_chained_weapon sees to for this end.
    if (!b.insert(c, head)) return false;
    c->m_freeze_resist = 1.0f;
    ItemBuild::join(last, c, 5, 1, Vec2(), Vec2(-20, 0));
    // Overrides the place make_head gave from the row's dy. The old position moves along, so that
    // the jump is not taken for motion.
    head->position() = head->old_position() = c->position().plus(Vec2(0, 14));
    ItemBuild::join(c, head, 2, 15);
    return true;
}

// Comes first in the build because the other bodies take the head as their owner. It is made,
// shaped and loaded here but not put into the level.
Weapon* make_head(ItemBuild& b, const Chained& row) {
    Weapon* head = b.make<Weapon>();
    head->m_meta = row.meta;
    b.identity(head, true);
    head->m_effect_type = 1;
    head->m_shading = b.shading;
    const Vec2 at = b.pos.plus(Vec2(0, row.dy));
    head->set_shape(at.x, at.y, row.width, row.height, row.density, row.density, row.corners);
    // Added before the optional values, which have no key for the plain sharpness and so cannot
    // undo it.
    head->m_sharpness += row.sharpness_plus;
    set_if(head->m_glare_axis, row.glare_axis);
    set_if(head->m_glare_ex, row.glare_ex);
    set_if(head->m_bladeable, row.bladeable);
    set_if(head->m_bladeable_u, row.bladeable_u);
    set_if(head->m_bladeable_d, row.bladeable_d);
    set_if(head->m_sharpness_u, row.sharpness_u);
    set_if(head->m_spikeable, row.spikeable);
    set_if(head->m_spikeable_u, row.spikeable_u);
    set_if(head->m_spikeable_d, row.spikeable_d);
    set_if(head->m_desowning_time, row.desowning_time);
    head->m_spritename = row.sprite;
    if (row.glare) head->m_spritename_glare = std::string(row.sprite) + "_gl";
    head->load();
    return head;
}

Body* make_handle(ItemBuild& b, Weapon* head, const Handle& h) {
    Body* handle = b.make<Body>();
    const Vec2 at = b.pos.plus(Vec2(0, h.dy));
    handle->set_shape(at.x, at.y, h.width, h.height, 20, 20, -1);
    // Null is returned only when the level does not take the handle.
    if (!b.insert(handle)) return nullptr;
    handle->m_shading = b.shading;
    handle->m_spritename = h.sprite;
    if (h.glare) handle->m_spritename_glare = h.glare;
    if (h.glare_axis >= 0) handle->m_glare_axis = h.glare_axis;
    handle->load();
    handle->m_owner.set(head);
    // Marks the handle as what the machine holds; make_chain relies on this and leaves the field
    // alone when it gets a handle.
    head->m_joineer1.set(handle);
    handle->m_meta = h.meta;
    handle->m_layer = h.layer;
    return handle;
}

} // namespace

// Makes the head, then the handle if the row has one, the chain and last the end, each step
// hanging on the body the step before returned. An id without a row gives null with nothing made;
// any later failure goes through b.fail().
Bonus* build_chained_weapon(ItemBuild& b) {
    const Chained* row = find_row(b.id);
    if (!row) return nullptr;
    Weapon* head = make_head(b, *row);
    // A head on a direct end or a claw is drawn before its chain; the others after it.
    const bool head_first = row->end == End::DIRECT || row->end == End::CLAW;
    // The connector functions insert the other heads, so doing it here for every row would insert
    // those twice.
    if (head_first && !b.insert(head)) return b.fail();
    b.sockets(head, row->sockets);
    head->m_jtype = row->jtype;
    head->m_jrad_x = row->jrad_x;
    head->m_wheelsize = row->wheelsize;
    head->m_motionblured = 1.0f;
    Body* handle = nullptr;
    // The assignment is part of the test: make_handle runs only for a row with a handle, and null
    // from it then means failure.
    if (row->handle && !(handle = make_handle(b, head, *row->handle))) return b.fail();
    Body* last = make_chain(b, head, *row, handle);
    if (!last) return b.fail();
    bool ok = true;
    switch (row->end) {
    case End::ORB:
        // Passing the builder's sibling puts the head and connector after the links already placed
        // before it.
        ok = orb_connector(b, head, last, b.sibling, Vec2(), Vec2(-12, 0));
        break;
    case End::HOLD:
        ok = hold_connector(b, head, last);
        break;
    case End::DIRECT:
        // The head is in the level since before the chain was made, so the joint is all that is
        // left to do.
        ItemBuild::join(last, head, row->end_type, row->end_radius, Vec2(), row->end_shift);
        break;
    case End::CLAW:
        ok = claw(b, head, last);
        break;
    case End::BLADE_SEGMENTS:
        ok = blade_segments(b, head, last);
        break;
    }
    if (!ok) return b.fail();
    return b.finish(head);
}

// Built without a table row from two bodies, the blade 30 below the build position and the arm 12
// below it.
Bonus* build_cyclon_blade(ItemBuild& b) {
    Weapon* head = b.make<Weapon>();
    head->m_meta = META_METAL;
    b.identity(head, true);
    head->m_effect_type = 7; // the cyclon's own effect
    head->m_effect_value = 0.75f;
    head->m_shading = b.shading;
    head->set_shape(b.pos.x, b.pos.y + 30, 29, 29, 20, 20, 10);
    head->m_sharpness += 1;
    head->m_spritename = "cyclon_blade";
    head->load();
    // The arm collides and belongs to no one: the machine holds it, the blade turns on its end.
    Body* arm = b.make<Body>();
    // The arm goes in first because the blade is then put before it, which draws the blade beneath
    // the arm.
    if (!b.insert(arm) || !b.insert(head, arm)) return b.fail();
    arm->m_meta = META_METAL;
    arm->m_layer = 11;
    arm->m_shading = b.shading;
    arm->set_shape(b.pos.x, b.pos.y + 12, 50, 10, 20, 20, -1);
    arm->m_spritename = "cyclon_arm";
    arm->load();
    head->m_jtype = 2;
    head->m_jrad_x = 12;
    head->m_jitter = 5;
    // The arm stands where a handle or first link does in the chained weapons, though unlike them
    // it is given no owner.
    head->m_joineer1.set(arm);
    head->m_motionblured = 1.0f;
    // Joins a point 22 along the arm to the middle of the blade, so the blade turns about its own
    // centre.
    ItemBuild::join(arm, head, 0, 5, Vec2(22, 0), Vec2(), 30);
    return b.finish(head);
}
