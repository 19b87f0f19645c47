// The level generator: writes the shipped level files of the campaign table (src/scenario/campaign_table.h)
// with the game's own classes (tools/level_generator.h). Also writes the weapon files that the item
// catalogue loads, and the test levels: the armoury, on whose racks the tests hang every catalogue item,
// and the menagerie.
// Usage: tool_make_levels [output folder]   (default: data/Data/Levels)
//        tool_make_levels --weapons FOLDER  (the weapon files: data/Objects/Weapons)
//        tool_make_levels --armoury FILE    (the armoury: tests/fixtures/ARMOURY.seria)
//        tool_make_levels --menagerie FILE  (the menagerie: tests/fixtures/MENAGERIE.seria)
//        tool_make_levels --<option> FILE   (a fixture level of a tools/levels_<name>.cpp file)
//        tool_make_levels --line-up FILE    (the line-up arena: tests/fixtures/LINEUP.seria)

#include "level_generator.h"

#include "actors/weapon.h"
#include "app/registration.h"
#include "core/factory.h"
#include "core/node.h"
#include "editor/editor.h"
#include "editor/pallets.h"
#include "physics/body.h"
#include "physics/frame.h"
#include "scene/sg.h"
#include "ui/button.h"
#include "ui/slider.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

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
    SG sg;
    level_generator::start_fixture(sg);
    auto fixed = [&](int64_t id, float x, float y, float w, float h, const char* sprite, float sw, float sh,
                     int layer) {
        return level_generator::add_fixed(sg, id, x, y, w, h, sprite, sw, sh, layer);
    };
    const float half_width = ARMOURY_SLOTS * ARMOURY_SLOT_SPACING * 0.5f;
    const float floor_y = ARMOURY_FIRST_ROW_Y + ARMOURY_ROWS * ARMOURY_ROW_SPACING + 120;
    level_generator::add_walled_slab(sg, half_width, floor_y, floor_y / 2 - 200, floor_y + 600);
    for (int row = 0; row < ARMOURY_ROWS; ++row) {
        const float y = ARMOURY_FIRST_ROW_Y + float(row) * ARMOURY_ROW_SPACING;
        // The beam is drawn only: nothing that hangs on the rack strikes it.
        fixed(900 + row, 0, y - 8, half_width * 2 + 40, 8, "wood_gross_03", 35, 10, 0);
        for (int slot = 0; slot < ARMOURY_SLOTS; ++slot) {
            const float x = -half_width + (float(slot) + 0.5f) * ARMOURY_SLOT_SPACING;
            fixed(1000 + row * 100 + slot, x, y, 6, 6, "rem_metall_04", 19, 16, 0);
        }
    }
    level_generator::set_fixture_keys(90, 14, half_width + 60, ARMOURY_FIRST_ROW_Y - 300, floor_y);
    return level_generator::save_fixture(sg, file);
}

// ---- the menagerie ----

// A slab between two walls on which the tests build one of every creature, robot and plant prefab beside
// the player's machine, and seven pairs of posts to string a garland of each kind between. Post ids are
// 2000 + kind x 2 (left) and + 1 (right).
constexpr float MENAGERIE_HALF_WIDTH = 700;
constexpr float MENAGERIE_FLOOR_Y = 200;
constexpr float MENAGERIE_POST_Y = -120;

bool write_menagerie(const std::filesystem::path& file) {
    SG sg;
    level_generator::start_fixture(sg);
    auto fixed = [&](int64_t id, float x, float y, float w, float h, const char* sprite, float sw, float sh,
                     int layer) {
        return level_generator::add_fixed(sg, id, x, y, w, h, sprite, sw, sh, layer);
    };
    level_generator::add_walled_slab(sg, MENAGERIE_HALF_WIDTH, MENAGERIE_FLOOR_Y, MENAGERIE_FLOOR_Y - 400,
                                     840);
    // The posts stand in a row above the slab, a pair for each garland kind, 80 apart within a pair.
    for (int kind = 0; kind < 7; ++kind) {
        const float x = -MENAGERIE_HALF_WIDTH + 60 + float(kind) * 200;
        fixed(2000 + kind * 2, x, MENAGERIE_POST_Y, 8, 30, "rem_metall_04", 19, 16, 0);
        fixed(2000 + kind * 2 + 1, x + 80, MENAGERIE_POST_Y, 8, 30, "rem_metall_04", 19, 16, 0);
    }
    level_generator::set_fixture_keys(91, 14, MENAGERIE_HALF_WIDTH + 60, MENAGERIE_POST_Y - 500,
                                      MENAGERIE_FLOOR_Y);
    return level_generator::save_fixture(sg, file);
}

#include "levels_palettes.h"

} // namespace

int main(int argc, char** argv) {
    register_game();
    if (argc > 2 && std::strcmp(argv[1], "--weapons") == 0) return write_weapons(argv[2]) ? 0 : 1;
    if (argc > 2 && std::strcmp(argv[1], "--armoury") == 0) return write_armoury(argv[2]) ? 0 : 1;
    if (argc > 2 && std::strcmp(argv[1], "--menagerie") == 0) return write_menagerie(argv[2]) ? 0 : 1;
    if (argc > 2)
        if (const level_generator::FixtureWriter* writer = level_generator::FixtureWriter::find(argv[1]))
            return writer->write(argv[2]) ? 0 : 1;
    const std::filesystem::path folder = argc > 1 ? argv[1] : "data/Data/Levels";
    return level_generator::write_shipped_levels(folder, true) ? 0 : 1;
}
