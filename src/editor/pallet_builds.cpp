// The BUILDS palette: pieces of buildings and scenery, nearly all static and colliding with nothing.
#include "editor/pallet_tables.h"
#include "editor/pallets.h"

#include "physics/body.h"

namespace {

// Names the body fields a family may set beyond shape, layer and meta. apply needs a case for each
// key, or the value in the row has no effect.
enum class Key { none, m_opacity, m_scale_x, m_scale_y, m_fxwidth, m_fxwidth_opacity, m_ambient, m_z };

// Key::none is the default, so the slots a row leaves out of other[] come out as none and apply
// passes over them.
struct KeyValue {
    Key key = Key::none;
    float value = 0;
};

// What a row of entries shares.
struct BuildsFamily {
    int sides; // -1 a box
    float density;
    float density2;
    int layer;
    int meta;
    // Room for three settings; family 1 fills it with m_opacity and both scales, and a fourth in a
    // row would not compile until the array grows.
    KeyValue other[3];
};

// clang-format off
constexpr BuildsFamily BUILDS_FAMILIES[] = {
    {-1, 0, 0, 0, 0x1, {}}, // 0-1
    {-1, 0, 0, 0, 0x2, {{Key::m_opacity, 0.47}, {Key::m_scale_x, 2.35}, {Key::m_scale_y, 2.35}}}, // 2
    {-1, 0, 0, 0, 0x2, {}}, // 3-4
    {-1, 0, 0, 0, 0x2, {{Key::m_opacity, 0.75}}}, // 5
    {-1, 0, 0, 0, 0x2, {{Key::m_scale_x, 2}, {Key::m_scale_y, 2}}}, // 6
    {-1, 0, 0, 0, 0x2, {}}, // 7-10
    {-1, 0, 0, 3, 0x2, {}}, // 11-12
    {-1, 40, 0, 3, 0x4, {}}, // 13-15
    {-1, 0, 0, 3, 0xa, {}}, // 16
    {-1, 30, 0, 3, 0x44, {}}, // 17-19
    {-1, 30, 0, 3, 0x4, {}}, // 20-21
    {8, 40, 0, 3, 0x4, {{Key::m_fxwidth, 9}, {Key::m_fxwidth_opacity, 0.4}}}, // 22
    {8, 30, 0, 3, 0x4, {{Key::m_fxwidth, 15}, {Key::m_fxwidth_opacity, 0.4}}}, // 23
    {-1, 0, 0, 0, 0x1, {{Key::m_ambient, 1}}}, // 24-32
    {-1, 0, 0, 0, 0x1, {}}, // 33-38
    {-1, 0, 0, 0, 0x1, {{Key::m_fxwidth, 18}, {Key::m_fxwidth_opacity, 0.45}}}, // 39
    {-1, 0, 0, 0, 0x1, {}}, // 40
    {-1, 0, 50, 2, 0x1, {}}, // 41
    {-1, 0, 0, 0, 0x1, {}}, // 42-44
    {-1, 0, 0, 0, 0x1, {}}, // 45-50
    {-1, 0, 0, 0, 0x1, {}}, // 51-58
    {-1, 0, 50, 0, 0x1, {}}, // 59-64
    {-1, 0, 0, 0, 0x1, {{Key::m_ambient, 1}}}, // 65-66
    {-1, 0, 0, 0, 0x1, {{Key::m_z, 0.5}}}, // 67
    {-1, 0, 0, 0, 0x1, {}}, // 68-72
    {-1, 0, 0, 0, 0x1, {}}, // 73-74
    {-1, 0, 0, 0, 0x1, {}}, // 75-79
    {-1, 0, 0, 0, 0x1, {}}, // 80-94
    {-1, 0, 0, 0, 0x1, {}}, // 95-103
    {-1, 0, 0, 0, 0x1, {}}, // 104-108
    {-1, 0, 0, 0, 0x1, {}}, // 109-115
    {-1, 0, 0, 0, 0x1, {}}, // 116-131
    {-1, 0, 0, 0, 0x1, {}}, // 132-136
};

// clang-format on

void apply(Body* b, const KeyValue& kv) {
    switch (kv.key) {
    case Key::none:
        break;
    case Key::m_opacity:
        b->m_opacity = kv.value;
        break;
    case Key::m_scale_x:
        b->m_scale_x = kv.value;
        break;
    case Key::m_scale_y:
        b->m_scale_y = kv.value;
        break;
    case Key::m_fxwidth:
        b->m_fxwidth = kv.value;
        break;
    case Key::m_fxwidth_opacity:
        b->m_fxwidth_opacity = kv.value;
        break;
    case Key::m_ambient:
        b->m_ambient = kv.value;
        break;
    case Key::m_z:
        b->m_z = kv.value;
        break;
    }
}

} // namespace

// Walks the entries in table order, so an entry's index is also its place among the prototypes
// added here.
void build_pallet_builds(Node& pallet) {
    for (const BuildsEntry& e : BUILDS_ENTRIES) {
        // The family number is the row's position in BUILDS_FAMILIES, while the remarks beside the
        // rows count entries: freeza is entry 22 but names family 11. A row put in the middle
        // shifts the later families, and the entries must follow.
        const BuildsFamily& fam = BUILDS_FAMILIES[e.family];
        Body* b = new Body();
        b->set_shape(0, 0, float(e.width), float(e.height), fam.density, fam.density2, fam.sides);
        b->m_layer = fam.layer;
        b->m_meta = fam.meta;
        // After the shape, which empties the name and resets the scale.
        if (e.animation)
            b->m_animationname = e.animation;
        else
            b->m_spritename = e.sprite;
        // Runs late so that a scale from the row is the one that stays: hall_shadow is shaped at
        // 554 by 392, then gets 2.35 in m_scale_x and m_scale_y.
        for (const KeyValue& kv : fam.other) apply(b, kv);
        pallet.add(b, 0);
    }
}
