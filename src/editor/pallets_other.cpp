// The ROCKS, CONSTR, ITEMS and BONUSES palettes: rocks from sprites and object files, constructions
// (frames) from object files, two hammers from the item catalogue, coin signs and gems.
#include "editor/pallet_tables.h"
#include "editor/pallets.h"

#include "actors/bonus.h"
#include "actors/improvement.h"
#include "content/bonus_catalogue.h"
#include "content/items.h"
#include "core/factory.h"
#include "core/log.h"
#include "physics/body.h"
#include "physics/frame.h"

#include <cstdint>

namespace {

struct Gem {
    const char* sprite;
    const char* name; // Windows-1251
    int width;
    int height;
    float density2;
    int type;
    float scale; // 0 keeps the 1 that set_shape leaves
    float glow;
    int glowdensity;
    uint32_t glowcolor;
    int improvement_type; // -1 none
    float improvement_value;
};

constexpr Gem GEMS[] = {
    // "Дешевый рубин"
    {"stone_mid_red", "\xc4\xe5\xf8\xe5\xe2\xfb\xe9 \xf0\xf3\xe1\xe8\xed", 6, 6, 80, 0x880010, 0.5f, 100, 3,
     0x96ff4925, -1, 0},
    // "Великолепный сапфир"
    {"stone_mid_blue", "\xc2\xe5\xeb\xe8\xea\xee\xeb\xe5\xef\xed\xfb\xe9 \xf1\xe0\xef\xf4\xe8\xf0", 12, 15,
     80, 0xa00010, 0, 100, 3, 0x9690c7ff, 2, 1},
    // "Великолепный опал"
    {"stone_mid_orange", "\xc2\xe5\xeb\xe8\xea\xee\xeb\xe5\xef\xed\xfb\xe9 \xee\xef\xe0\xeb", 13, 13, 50,
     0xa00010, 0, 100, 3, 0x96ffeb10, 0, 3},
    // "Хороший опал"
    {"stone_mid_orange", "\xd5\xee\xf0\xee\xf8\xe8\xe9 \xee\xef\xe0\xeb", 10, 10, 50, 0x900010, 0.7f, 70, 1,
     0x96ffeb10, 0, 2},
    // "Дешевый опал"
    {"stone_mid_orange", "\xc4\xe5\xf8\xe5\xe2\xfb\xe9 \xee\xef\xe0\xeb", 8, 8, 50, 0x880010, 0.5f, 50, 1,
     0x96ffeb10, 0, 1},
};

// An entry read from its object file keeps its place even when the file cannot be read, so the
// entries after it keep their indices; the failure is logged instead of leaving a silent blank.
void add_from_file(Node& pallet, Body* object, const std::string& path) {
    if (!load_object(object, path))
        Log::write(0, 3, "ERROR: Editor: the object file %s cannot be read.", path.c_str());
    pallet.add(object, 0);
}

} // namespace

void build_pallet_rocks(Node& pallet) {
    for (const SpriteRock& r : SPRITE_ROCKS) {
        Body* b = new Body();
        b->set_shape(0, 0, float(r.width), float(r.height), 0, 0, -1);
        b->m_layer = r.layer;
        b->m_spritename = r.sprite;
        pallet.add(b, 0);
    }
    for (const char* name : ROCK_FILES)
        add_from_file(pallet, new Body(), std::string(ROCK_FOLDER) + name + ".seria");
}

void build_pallet_constr(Node& pallet) {
    for (const char* name : CONSTRUCTION_FILES)
        add_from_file(pallet, new Frame(), std::string(CONSTRUCTION_FOLDER) + name + ".seria");
}

void build_pallet_items(Node& pallet) {
    // The catalogue puts each item into the world layer; the palette takes it out again.
    for (int id : {202, 203}) pallet.add(create_item(Vec2(0, 0), id, nullptr, 1.0f), 0);
}

void build_pallet_bonuses(Node& pallet) {
    // The gold, silver and copper coin signs.
    for (int id : {118, 121, 124}) pallet.add(create_bonus(Vec2(0, 0), id), 0);
    for (const Gem& g : GEMS) {
        Bonus* b = new Bonus();
        b->set_shape(0, 0, float(g.width), float(g.height), 0, g.density2, -1);
        b->m_meta = 0x1;
        b->m_type = g.type;
        b->m_action = 3;
        if (g.improvement_type >= 0)
            b->m_improvements.push_back(new Improvement(g.improvement_type, g.improvement_value));
        b->m_name = g.name;
        b->m_spritename = g.sprite;
        if (g.scale > 0) b->m_scale_x = b->m_scale_y = g.scale;
        b->m_ambient = 1;
        b->m_glow = g.glow;
        b->m_glowdensity = g.glowdensity;
        b->m_glowcolor = int(g.glowcolor);
        b->m_glowcounter = 999999;
        b->m_scores = 50;
        pallet.add(b, 0);
    }
}
