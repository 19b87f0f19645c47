// Writes the shipped level files with the game's own classes: each level is SG in .seria text, a
// root (id 1) whose first child is the world layer (id 2) holding the level's bodies: fixed slabs for
// floors and walls, and crates and cans that fall onto them. Also writes the weapon files that the item
// catalogue loads, and the armoury, the level on whose racks the tests hang every catalogue item.
// Usage: tool_make_levels [output folder]   (default: data/Data/Levels)
//        tool_make_levels --weapons FOLDER  (the weapon files: data/Objects/Weapons)
//        tool_make_levels --armoury FILE    (the armoury: tests/fixtures/ARMOURY.seria)
//        tool_make_levels --menagerie FILE  (the menagerie: tests/fixtures/MENAGERIE.seria)
//        tool_make_levels --line-up FILE    (the line-up arena: tests/fixtures/LINEUP.seria)

#include "actors/pc.h"
#include "actors/weapon.h"
#include "app/registration.h"
#include "core/factory.h"
#include "core/log.h"
#include "core/node.h"
#include "physics/body.h"
#include "scene/sg.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One body of a level: id, centre, size, density (0: fixed in place) and the sprite stretched over it.
struct BodySpec {
    int64_t id;
    float x, y;
    float width, height;
    float density;
    const char* sprite;
    float sprite_w, sprite_h; // the sprite's own size, to scale it to the body
    int meta = 1;             // material: 1 stone, 2 wood, 4 metal (the sounds of its blows)
    float health = 1e8f;      // what it takes to break it
    float explosive = 0;      // blast power
    float fuse = 0;           // seconds until an explosive goes off by itself
    int explosive_type = 0;   // 96: incendiary, scattering burning fragments
};

// A pilot's machine of a level and the blade that hangs below it on its holder joint.
struct PilotSpec {
    int code;   // the machine's class: the player's or a computer pilot's
    int64_t id; // the machine's id; its blade has id + 1
    float x, y;
    int belongs;        // faction
    float blade_length; // the holder joint's length
};

// One level: its file, id and environment, and its bodies.
struct LevelSpec {
    const char* file;
    int level_id;
    float day_time;
    bool render_sky;
    bool external;
    float arena[4]; // hight_x, hight_y, low_x, low_y
    std::vector<BodySpec> bodies;
    const char* ambient = "";     // AMBIENT_NAME_01: the level's ambience or theme loop
    const char* crowd_sound = ""; // CROWD_SOUND and CROWD_MUSIC: the arena crowd's loop and music stem
    const char* crowd_music = "";
    float ambient_light = 0; // AMBIENT_LIGHT: the share of the sky's colour that lights every body
    std::vector<PilotSpec> pilots = {};
};

// Level pieces: a metal slab for floors and walls, crates and cans that fall onto them.
BodySpec slab(int64_t id, float x, float y, float w, float h) {
    return {id, x, y, w, h, 0, "rem_metall_03", 40, 18};
}
// Heavy enough that a fall onto the floor raises dust and sparks and is heard.
BodySpec crate(int64_t id, float x, float y) {
    return {id, x, y, 30, 30, 20, "wood_gross_01", 30, 30, 2};
}
BodySpec can(int64_t id, float x, float y) {
    return {id, x, y, 20, 28, 40, "oilcan_01", 20, 28, 4};
}
// Breakable pieces of the arena: a wooden box that bursts into baskets, a plank that blows apart in
// splinters, and an oil can whose fuse is lit when the arena opens and that bursts into flames.
BodySpec box(int64_t id, float x, float y) {
    return {id, x, y, 30, 30, 20, "wood_gross_01", 30, 30, 0x20002, 20};
}
BodySpec plank(int64_t id, float x, float y) {
    return {id, x, y, 90, 10, 20, "wood_gross_03", 35, 10, 0x42, 15};
}
BodySpec explosive_can(int64_t id, float x, float y) {
    return {id, x, y, 20, 28, 40, "oilcan_01", 20, 28, 4, 10, 2000, 1.0f, 96};
}

// The title scenes have ids below 10; arenas start at 10. The object with id 100 is the flee point of
// computer pilots in a fight.
const LevelSpec LEVELS[] = {
    {"LANGSELECT.seria",
     1,
     12.0f,
     true,
     false,
     {0, 0, 0, 0},
     {slab(101, 0, 260, 900, 40), crate(102, -220, 150), crate(103, 220, 150)}},
    {"PRESCREEN.seria",
     2,
     18.5f,
     true,
     true,
     {0, 0, 0, 0},
     {slab(101, 0, 280, 1000, 40), crate(102, -260, 100), can(103, 240, 120)},
     "intro"},
    {"MENUE.seria",
     3,
     20.0f,
     true,
     true,
     {0, 0, 0, 0},
     {slab(101, 0, 290, 1100, 40), crate(102, -320, 120), crate(103, -290, 60), can(104, 310, 150)},
     "menue"},
    {"ARIA.seria",
     10,
     14.0f,
     true,
     true,
     // The floor lies in view of the camera's start at (0, 0) until the scenes steer the camera.
     {1200, 300, -1200, -900},
     {slab(101, 0, 260, 2400, 60), slab(102, -1180, -100, 40, 700), slab(103, 1180, -100, 40, 700),
      crate(100, 0, 80), box(104, -420, 120), box(105, 420, 120), can(106, -160, 0),
      explosive_can(107, 160, 190), box(108, 205, 190), box(109, 240, 190), plank(110, 230, 150),
      plank(111, -420, 80), box(112, -300, 190)},
     "",
     "crowd_battle",
     "crowd_music",
     // Lit by the sky, so that what breaks off is seen.
     0.6f},
    // The duel: a closed room where the player's machine (id 200, its blade 201) meets the computer
    // pilots (ids from 300 on, their blades id + 1).
    {"DUEL.seria",
     11,
     14.0f,
     true,
     false,
     {700, 250, -700, -450},
     {slab(101, 0, 280, 1500, 60), slab(102, -730, -100, 40, 800), slab(103, 730, -100, 40, 800),
      slab(104, 0, -480, 1500, 40), crate(100, 0, 230)},
     "",
     "crowd_battle",
     "crowd_music",
     0.6f,
     {{PC_CODE, 200, -350, -50, 7, 60}, {NPC_CODE, 300, 250, -80, 1, 60}, {NPC_CODE, 310, 450, 0, 1, 60}}},
};

// The machine with its blade hung below it on the blade's holder joint.
bool add_pilot(SG& sg, const PilotSpec& spec) {
    Body* machine = dynamic_cast<Body*>(create_object(spec.code));
    if (!machine) return false;
    machine->set_shape(spec.x, spec.y, 44, 28, 10, 0, -1);
    machine->m_spritename = "rem_metall_02";
    machine->m_scale_x = 44.0f / 28;
    machine->m_scale_y = 28.0f / 18;
    machine->m_ambient = 0.8f;
    machine->m_meta = META_METAL;
    machine->health = 100;
    machine->m_belongs = spec.belongs;
    machine->set_id(spec.id);
    sg.add(machine);

    Weapon* blade = new Weapon();
    blade->set_shape(spec.x, spec.y + spec.blade_length + 17, 13, 39, 30, 0, -1);
    blade->m_spritename = "rem_robot_08";
    blade->m_ambient = 0.8f;
    blade->m_name = "Blade";
    blade->m_type = ITEM_WEAPON;
    blade->m_meta = META_METAL;
    blade->m_bladeable = 1;
    blade->m_sharpness = 3;
    blade->set_id(spec.id + 1);
    sg.add(blade);
    blade->m_owner.set(machine);
    blade->m_joineer1.set(blade);
    blade->m_jrad_x = spec.blade_length;
    blade->m_jrad_y = -17;
    blade->join_holder(machine, blade, spec.blade_length);
    return true;
}

bool write_level(const LevelSpec& spec, const std::filesystem::path& folder) {
    sg_reset_level_defaults();
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    for (const BodySpec& b : spec.bodies) {
        Body* body = new Body();
        body->set_shape(b.x, b.y, b.width, b.height, b.density, 0, -1);
        body->m_spritename = b.sprite;
        body->m_scale_x = b.width / b.sprite_w;
        body->m_scale_y = b.height / b.sprite_h;
        // Lit by themselves until the scenes set the light of the day.
        body->m_ambient = 0.8f;
        body->m_meta = b.meta;
        body->health = b.health;
        body->m_explosive = b.explosive;
        body->m_explosive_timer = b.fuse;
        body->m_explosive_type = b.explosive_type;
        body->set_id(b.id);
        sg.add(body);
    }
    for (const PilotSpec& pilot : spec.pilots)
        if (!add_pilot(sg, pilot)) {
            std::fprintf(stderr, "make_levels: no class %x for pilot %lld\n", unsigned(pilot.code),
                         (long long)pilot.id);
            return false;
        }
    LEVEL_ID = spec.level_id;
    DAY_TIME = spec.day_time;
    RENDER_SKY = spec.render_sky;
    ENV_EXTERNAL = spec.external;
    LEVEL_HIGHT_X = spec.arena[0];
    LEVEL_HIGHT_Y = spec.arena[1];
    LEVEL_LOW_X = spec.arena[2];
    LEVEL_LOW_Y = spec.arena[3];
    AMBIENT_NAME_01 = spec.ambient;
    CROWD_SOUND = spec.crowd_sound;
    CROWD_MUSIC = spec.crowd_music;
    AMBIENT_LIGHT = spec.ambient_light;
    const std::string path = (folder / spec.file).string();
    if (!save_object(&sg, path)) {
        std::fprintf(stderr, "make_levels: can't write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// ---- the weapon files ----

// A weapon whose shape the catalogue takes from its file: the outline (an n-gon on the ellipse of the
// size; -1 a box), the densities, the base sharpness and where its effect plays. The catalogue writes the
// rest over what is loaded.
struct WeaponFileSpec {
    const char* file;
    float width, height, density;
    int corners;
    float sharpness;
};

const WeaponFileSpec WEAPON_FILES[] = {
    {"axe_bagor.seria", 30, 20, 50, 6, 2.5f},     {"axe_berdish.seria", 22, 34, 55, 6, 2.8f},
    {"blade_claw.seria", 40, 12, 40, 6, 2.6f},    {"blade_kathib.seria", 60, 12, 35, 6, 2.4f},
    {"blade_katar.seria", 50, 12, 40, 6, 2.2f},   {"blade_saian.seria", 46, 14, 38, 6, 2.3f},
    {"blade_hisaian.seria", 36, 20, 36, 6, 2.5f}, {"blade_severn.seria", 52, 12, 38, 6, 3.1f},
    {"blade_palash.seria", 50, 16, 40, 6, 3.0f},  {"blade_silver.seria", 44, 14, 34, 6, 3.2f},
    {"blade_innata.seria", 48, 14, 36, 6, 3.3f},  {"gun_blade.seria", 40, 12, 30, -1, 2.4f},
    {"tribun.seria", 54, 14, 30, -1, 2.2f},
};

bool write_weapons(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (const WeaponFileSpec& spec : WEAPON_FILES) {
        Weapon weapon;
        weapon.set_shape(0, 0, spec.width, spec.height, spec.density, spec.density, spec.corners);
        weapon.m_sharpness = spec.sharpness;
        // Sparks and blood leave from the tip.
        weapon.m_effect_x = spec.width * 0.4f;
        weapon.m_effect_y = 0;
        weapon.m_effect_value = 1;
        const std::string path = (folder / spec.file).string();
        if (!save_object(&weapon, path)) {
            std::fprintf(stderr, "make_levels: can't write %s\n", path.c_str());
            ok = false;
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    return ok;
}

// ---- the armoury ----

// Rows of racks: a beam with a peg at each slot, from which the tests hang the catalogue's items, over
// a floor, between two walls. Peg ids are 1000 + row x 100 + slot.
constexpr int ARMOURY_ROWS = 7;
constexpr int ARMOURY_SLOTS = 16;
constexpr float ARMOURY_SLOT_SPACING = 48;
constexpr float ARMOURY_FIRST_ROW_Y = -260;
constexpr float ARMOURY_ROW_SPACING = 190;

bool write_armoury(const std::filesystem::path& file) {
    sg_reset_level_defaults();
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    auto fixed = [&](int64_t id, float x, float y, float w, float h, const char* sprite, float sw, float sh,
                     int layer) {
        Body* body = new Body();
        body->set_shape(x, y, w, h, 0, 0, -1);
        body->m_spritename = sprite;
        body->m_scale_x = w / sw;
        body->m_scale_y = h / sh;
        body->m_ambient = 0.8f;
        body->m_meta = META_METAL;
        body->m_layer = layer;
        body->set_id(id);
        sg.add(body);
    };
    const float half_width = ARMOURY_SLOTS * ARMOURY_SLOT_SPACING * 0.5f;
    const float floor_y = ARMOURY_FIRST_ROW_Y + ARMOURY_ROWS * ARMOURY_ROW_SPACING + 120;
    fixed(101, 0, floor_y, half_width * 2 + 200, 40, "rem_metall_03", 40, 18, 11);
    fixed(102, -half_width - 80, floor_y / 2 - 200, 40, floor_y + 600, "rem_metall_03", 40, 18, 11);
    fixed(103, half_width + 80, floor_y / 2 - 200, 40, floor_y + 600, "rem_metall_03", 40, 18, 11);
    for (int row = 0; row < ARMOURY_ROWS; ++row) {
        const float y = ARMOURY_FIRST_ROW_Y + float(row) * ARMOURY_ROW_SPACING;
        // The beam is drawn only: nothing that hangs on the rack strikes it.
        fixed(900 + row, 0, y - 8, half_width * 2 + 40, 8, "wood_gross_03", 35, 10, 0);
        for (int slot = 0; slot < ARMOURY_SLOTS; ++slot) {
            const float x = -half_width + (float(slot) + 0.5f) * ARMOURY_SLOT_SPACING;
            fixed(1000 + row * 100 + slot, x, y, 6, 6, "rem_metall_04", 19, 16, 0);
        }
    }
    LEVEL_ID = 90;
    DAY_TIME = 14;
    RENDER_SKY = true;
    ENV_EXTERNAL = false;
    LEVEL_HIGHT_X = half_width + 60;
    LEVEL_HIGHT_Y = floor_y;
    LEVEL_LOW_X = -half_width - 60;
    LEVEL_LOW_Y = ARMOURY_FIRST_ROW_Y - 300;
    AMBIENT_LIGHT = 0.6f;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = save_object(&sg, file.string());
    if (!ok) std::fprintf(stderr, "make_levels: can't write %s\n", file.string().c_str());
    sg_reset_level_defaults();
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

// ---- the menagerie ----

// A slab between two walls on which the tests build one of every creature, robot and plant prefab beside
// the player's machine, and seven pairs of posts to string a garland of each kind between. Post ids are
// 2000 + kind x 2 (left) and + 1 (right).
constexpr float MENAGERIE_HALF_WIDTH = 700;
constexpr float MENAGERIE_FLOOR_Y = 200;
constexpr float MENAGERIE_POST_Y = -120;

bool write_menagerie(const std::filesystem::path& file) {
    sg_reset_level_defaults();
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    auto fixed = [&](int64_t id, float x, float y, float w, float h, const char* sprite, float sw, float sh,
                     int layer) {
        Body* body = new Body();
        body->set_shape(x, y, w, h, 0, 0, -1);
        body->m_spritename = sprite;
        body->m_scale_x = w / sw;
        body->m_scale_y = h / sh;
        body->m_ambient = 0.8f;
        body->m_meta = META_METAL;
        body->m_layer = layer;
        body->set_id(id);
        sg.add(body);
    };
    fixed(101, 0, MENAGERIE_FLOOR_Y, MENAGERIE_HALF_WIDTH * 2 + 200, 40, "rem_metall_03", 40, 18, 11);
    fixed(102, -MENAGERIE_HALF_WIDTH - 80, MENAGERIE_FLOOR_Y - 400, 40, 840, "rem_metall_03", 40, 18, 11);
    fixed(103, MENAGERIE_HALF_WIDTH + 80, MENAGERIE_FLOOR_Y - 400, 40, 840, "rem_metall_03", 40, 18, 11);
    // The posts stand in a row above the slab, a pair for each garland kind, 80 apart within a pair.
    for (int kind = 0; kind < 7; ++kind) {
        const float x = -MENAGERIE_HALF_WIDTH + 60 + float(kind) * 200;
        fixed(2000 + kind * 2, x, MENAGERIE_POST_Y, 8, 30, "rem_metall_04", 19, 16, 0);
        fixed(2000 + kind * 2 + 1, x + 80, MENAGERIE_POST_Y, 8, 30, "rem_metall_04", 19, 16, 0);
    }
    LEVEL_ID = 91;
    DAY_TIME = 14;
    RENDER_SKY = true;
    ENV_EXTERNAL = false;
    LEVEL_HIGHT_X = MENAGERIE_HALF_WIDTH + 60;
    LEVEL_HIGHT_Y = MENAGERIE_FLOOR_Y;
    LEVEL_LOW_X = -MENAGERIE_HALF_WIDTH - 60;
    LEVEL_LOW_Y = MENAGERIE_POST_Y - 500;
    AMBIENT_LIGHT = 0.6f;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = save_object(&sg, file.string());
    if (!ok) std::fprintf(stderr, "make_levels: can't write %s\n", file.string().c_str());
    sg_reset_level_defaults();
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

#include "levels_spawners.h"

} // namespace

int main(int argc, char** argv) {
    register_game();
    if (argc > 2 && std::strcmp(argv[1], "--weapons") == 0) return write_weapons(argv[2]) ? 0 : 1;
    if (argc > 2 && std::strcmp(argv[1], "--armoury") == 0) return write_armoury(argv[2]) ? 0 : 1;
    if (argc > 2 && std::strcmp(argv[1], "--menagerie") == 0) return write_menagerie(argv[2]) ? 0 : 1;
    if (argc > 2 && std::strcmp(argv[1], "--line-up") == 0) return write_line_up_arena(argv[2]) ? 0 : 1;
    const std::filesystem::path folder = argc > 1 ? argv[1] : "data/Data/Levels";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (const LevelSpec& spec : LEVELS) ok = write_level(spec, folder) && ok;
    return ok ? 0 : 1;
}
