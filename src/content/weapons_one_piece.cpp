// The one-piece weapons: hammers, axes and pole arms, blades and guns, each a single body that a machine
// holds by itself. Thirteen of them take their shape from a weapon file and are adjusted after it.
#include "actors/weapon.h"
#include "content/content_level.h"
#include "content/item_build.h"
#include "content/items.h"
#include "core/factory.h"
#include "core/log.h"

#include <string>
#include <vector>

namespace {

// The values a row writes besides the shape; a raised sharpness adds to what the weapon has (2.0 for a
// weapon built here, the file's value for a loaded one).
enum class Key {
    // The one key that adds instead of replacing, so its result depends on where the weapon came
    // from: 217's 1 makes 3.0 of the 2.0 of a built weapon, while 230's 1 goes on top of what its
    // file says.
    SHARPNESS_PLUS,
    // Replaces the value, whatever the file or the default was: 3.4 for 228 and 0 for the guns
    // 240, 243 and 244. No row has this key and the adding one together, where their order would
    // matter.
    SHARPNESS,
    SHARPNESS_U,
    SHARPNESS_D,
    BLADEABLE,
    // Written apart from the plain value. A row that gives only BLADEABLE, like 220, leaves this
    // one as the weapon had it.
    BLADEABLE_U,
    BLADEABLE_D,
    SPIKEABLE,
    SPIKEABLE_U,
    SPIKEABLE_D,
    // A 0 here is written like any number, as for 203; a row without the key, like 205, keeps the
    // weapon's own value.
    GLARE_EX,
    WHEELSIZE,
    EXTRA_SHOCK,
    // Replaces the whole meta number instead of adding flags to it. Only 200 and 201 use it.
    META,
    // Used by the two guns 241 and 242; the other three keep the weapon's own limit.
    MAX_AMMO,
    // Not written by write_values but picked out by jitter_of, which gives 5 for a row without it.
    JITTER,
};

// One setting of a row. The number is a float for each key, and the whole-number fields cut it
// with int(), so a fraction given to one of them would be lost.
struct Value {
    Key key;
    float value;
};

// A gun's fire settings.
struct Gun {
    // Also tells guns from other weapons: both builders test it against 0, so a gun row needs a
    // number other than 0 here or its gun settings are ignored.
    int arm = 0; // the fire kind
    int clip = 0;
    // Copied to m_stvolshift_x and m_stvolshift_y. The five guns shift along x only or not at all.
    float barrel_x = 0, barrel_y = 0;
};

// One weapon as a table row, filled by position: a field added in the middle shifts the values
// after it in each row. `file` decides which builder reads the row and with it which fields count.
struct OnePiece {
    int id;
    const char* sprite;
    const char* file; // the weapon file its shape comes from; null: built from the numbers here
    // Added to the build position in both builders. For a weapon from a file it is written after
    // the weapon has gone into the level, for a built one it goes into the shape.
    Vec2 offset;
    // Unread for a weapon with a file, as is `corners`; those rows have 0 in all four.
    float width, height, density;
    int corners; // -1: a box
    bool glare;  // a glare sprite named sprite + "_gl"
    // Off only for 232, 233, 234 and 237, which keep whatever effect type they have without it.
    bool effect; // the weapon effect 1
    // Applied from left to right over the weapon's own values, so a key left out means no change,
    // not zero.
    std::vector<Value> values;
    std::vector<SocketSpec> sockets;
    // It is 2 in each row here, as in the chained weapons that have a handle.
    int jtype;
    float jrad_x, jrad_y;
    // Last and with a default, so that the rows of weapons that do not shoot can leave it out and
    // get a fire kind of 0.
    Gun gun = {};
};

constexpr int S = ITEM_SMALL;
constexpr int M = ITEM_MEDIUM;
constexpr int L = ITEM_LARGE;
using K = Key;

// m_jrad_x follows the offset but for 229 and 237, whose holders hang them at their own length.
const std::vector<OnePiece>& one_piece_weapons() {
    // Made on the first call and never changed, so pointers to its rows stay good for the whole
    // run. The id alone finds a row; the grouping into hammers, axes, blades and guns has no
    // effect.
    static const std::vector<OnePiece> rows = {
        // Hammers.
        {200,
         "hammer_wood",
         nullptr,
         {0, 54},
         22,
         28,
         35,
         -1,
         true,
         true,
         {{K::META, 6}, {K::EXTRA_SHOCK, 4}, {K::GLARE_EX, 1.5f}, {K::WHEELSIZE, 19}},
         {{S, 0, 0}},
         2,
         56,
         0},
        {201,
         "hammer_kolotun",
         nullptr,
         {0, 60},
         17,
         35,
         35,
         -1,
         true,
         true,
         {{K::META, 6}, {K::GLARE_EX, 1.5f}, {K::WHEELSIZE, 20}},
         {{M, 0, 0}},
         2,
         60,
         0},
        {202,
         "hammer_iron",
         nullptr,
         {0, 60},
         17,
         29,
         60,
         -1,
         true,
         true,
         {{K::GLARE_EX, 3}},
         {{M, -1, 0}},
         2,
         60,
         0},
        {203,
         "hammer_klevec",
         nullptr,
         {0, 60},
         16,
         32,
         60,
         -1,
         true,
         true,
         {{K::SHARPNESS_PLUS, 1}, {K::GLARE_EX, 0}},
         {{M, 0, 0}},
         2,
         60,
         0},
        {204,
         "hammer_war",
         nullptr,
         {0, 60},
         16,
         40,
         60,
         -1,
         true,
         true,
         {{K::GLARE_EX, 2}},
         {{M, -1, 0}},
         2,
         60,
         0},
        {205,
         "hammer_vorgal",
         nullptr,
         {0, 60},
         17,
         34,
         64,
         -1,
         false,
         true,
         {{K::SHARPNESS_PLUS, 1}},
         {{M, 0, 0}},
         2,
         60,
         0},
        {206,
         "hammer_gold",
         nullptr,
         {0, 60},
         19,
         31,
         60,
         -1,
         true,
         true,
         {{K::SHARPNESS_PLUS, 1}, {K::GLARE_EX, 4}},
         {{L, 0, 0}},
         2,
         60,
         0},
        // Axes and pole arms.
        {217,
         "axe_iron",
         nullptr,
         {-6, 55},
         18,
         23,
         65,
         -1,
         true,
         true,
         {{K::SHARPNESS_PLUS, 1},
          {K::SHARPNESS_U, 0.5f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0},
          {K::GLARE_EX, 2}},
         {{M, 0, -4}},
         2,
         55,
         -3},
        {218,
         "axe_axis",
         nullptr,
         {0, 52},
         27,
         27,
         50,
         5,
         true,
         true,
         {{K::SHARPNESS_PLUS, 1.5f},
          {K::SHARPNESS_D, 0.75f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0},
          {K::SPIKEABLE, 0.3f},
          {K::SPIKEABLE_D, 0},
          {K::GLARE_EX, 2}},
         {{M, 0, 0}},
         2,
         52,
         0},
        {219,
         "axe_pike",
         nullptr,
         {0, 58},
         9,
         45,
         70,
         -1,
         true,
         true,
         {{K::SHARPNESS_PLUS, 1.5f},
          {K::BLADEABLE, 0},
          {K::SPIKEABLE, 1},
          {K::SPIKEABLE_U, 0.9f},
          {K::SPIKEABLE_D, 0.9f}},
         {{M, 2, 0}},
         2,
         58,
         0},
        {220,
         "axe_eclips",
         nullptr,
         {0, 51},
         30,
         32,
         35,
         8,
         true,
         true,
         {{K::GLARE_EX, 2}, {K::SHARPNESS_PLUS, 1.2f}, {K::BLADEABLE, 1}},
         {{M, 0, 0}},
         2,
         51,
         0},
        {221,
         "axe_bagor",
         "Objects/Weapons/axe_bagor.seria",
         {48, -1.5f},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::GLARE_EX, 0}, {K::BLADEABLE, 1}, {K::BLADEABLE_D, 0}},
         {{S, 5, -0.5f}},
         2,
         48,
         -1.5f},
        {222,
         "axe_posolski",
         nullptr,
         {0, 70},
         12,
         40,
         70,
         -1,
         true,
         true,
         {{K::SHARPNESS_PLUS, 1.1f},
          {K::BLADEABLE, 0.5f},
          {K::BLADEABLE_D, 0},
          {K::SPIKEABLE, 1},
          {K::SPIKEABLE_U, 0.3f},
          {K::SPIKEABLE_D, 1}},
         {{M, 0, 0}},
         2,
         70,
         0},
        {223,
         "axe_berdish",
         "Objects/Weapons/axe_berdish.seria",
         {60, -5},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::GLARE_EX, 2}, {K::SHARPNESS_U, 0.5f}, {K::BLADEABLE, 1}, {K::BLADEABLE_U, 0}},
         {{S, 1, -9}, {S, 1, 1}},
         2,
         60,
         -5},
        {224,
         "axe_mamba",
         nullptr,
         {0, 52},
         32,
         32,
         35,
         6,
         true,
         true,
         {{K::SHARPNESS_PLUS, 2}, {K::BLADEABLE, 1}, {K::GLARE_EX, 1}},
         {},
         2,
         52,
         0},
        {225,
         "axe_gold",
         nullptr,
         {-1, 58},
         19,
         35,
         55,
         -1,
         true,
         true,
         {{K::GLARE_EX, 4},
          {K::SHARPNESS_PLUS, 1},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0},
          {K::SPIKEABLE, 1},
          {K::SPIKEABLE_D, 0}},
         {{M, 0, 0}},
         2,
         58,
         -1},
        // Blades.
        {226,
         "claw_blade",
         "Objects/Weapons/blade_claw.seria",
         {3, 42},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::BLADEABLE, 1}, {K::BLADEABLE_U, 0.6f}, {K::GLARE_EX, 1}, {K::WHEELSIZE, 14}},
         {},
         2,
         42,
         3},
        {227,
         "kathib_blade",
         "Objects/Weapons/blade_kathib.seria",
         {2, 47},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::SHARPNESS_PLUS, 0.3f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0.6f},
          {K::GLARE_EX, 0.3f},
          {K::WHEELSIZE, 17}},
         {{M, -27, 3}},
         2,
         47,
         2},
        {228,
         "katar_blade",
         "Objects/Weapons/blade_katar.seria",
         {0, 38},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::SHARPNESS, 3.4f}, {K::BLADEABLE, 1}, {K::BLADEABLE_U, 0.6f}, {K::GLARE_EX, 0.3f}},
         {{M, -23, 2}},
         2,
         38,
         1},
        {229,
         "broad_blade",
         nullptr,
         {0, 39},
         44,
         17,
         42,
         -1,
         true,
         true,
         {{K::GLARE_EX, 0.5f}, {K::SHARPNESS_PLUS, 0.7f}, {K::BLADEABLE, 1}, {K::WHEELSIZE, 17}},
         {{M, -22, 0}},
         2,
         49,
         0},
        {230,
         "saian_blade",
         "Objects/Weapons/blade_saian.seria",
         {43, 2},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::SHARPNESS_PLUS, 1},
          {K::SHARPNESS_U, 0.5f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0.5f},
          {K::GLARE_EX, 1}},
         {{M, -19, 5}},
         2,
         43,
         2},
        // The one weapon that hangs with a jitter of 3.
        {231,
         "hisaian_blade",
         "Objects/Weapons/blade_hisaian.seria",
         {4, 69},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::SHARPNESS_PLUS, 0.1f},
          {K::SHARPNESS_U, 0.5f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0.5f},
          {K::GLARE_EX, 1.5f},
          {K::WHEELSIZE, 27},
          {K::JITTER, 3}},
         {{S, -12, 8}},
         2,
         69,
         4},
        {232,
         "severn_blade",
         "Objects/Weapons/blade_severn.seria",
         {0, 42},
         0,
         0,
         0,
         0,
         true,
         false,
         {{K::SHARPNESS_U, 0.3f}, {K::BLADEABLE, 1}, {K::BLADEABLE_U, 0}, {K::WHEELSIZE, 17}},
         {{M, -23, 0}, {S, -12, -1}},
         2,
         42,
         0},
        {233,
         "palash_blade",
         "Objects/Weapons/blade_palash.seria",
         {3, 40},
         0,
         0,
         0,
         0,
         true,
         false,
         {{K::GLARE_EX, 0.5f},
          {K::WHEELSIZE, 24},
          {K::SHARPNESS_U, 0.5f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0.5f}},
         {{S, -15.2f, 6.65f}, {S, -1, 4.75f}},
         2,
         40,
         3},
        {234,
         "silver_blade",
         "Objects/Weapons/blade_silver.seria",
         {3, 48},
         0,
         0,
         0,
         0,
         true,
         false,
         {{K::GLARE_EX, 1},
          {K::WHEELSIZE, 25},
          {K::SHARPNESS_U, 0.5f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0.5f}},
         {{S, -13, 4}, {S, -2, 1}, {S, 9, -4}},
         2,
         48,
         3},
        {235,
         "liberia_blade",
         nullptr,
         {0, 43},
         51,
         15,
         30,
         -1,
         true,
         true,
         {{K::GLARE_EX, 2}, {K::SHARPNESS_PLUS, 1.5f}, {K::BLADEABLE, 1}, {K::WHEELSIZE, 17}},
         {{M, -22, 0}, {S, -10, 0}},
         2,
         43,
         0},
        {236,
         "imperia_blade",
         nullptr,
         {0, 47},
         57,
         10,
         35,
         -1,
         true,
         true,
         {{K::SHARPNESS_PLUS, 2.2f},
          {K::SHARPNESS_U, 0.3f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0},
          {K::WHEELSIZE, 32}},
         {{S, -24, 0}, {S, -15, 0}, {S, -5, 0}},
         2,
         47,
         0},
        {237,
         "innata_blade",
         "Objects/Weapons/blade_innata.seria",
         {-1, 64},
         0,
         0,
         0,
         0,
         true,
         false,
         {{K::GLARE_EX, 3}, {K::BLADEABLE, 1}, {K::BLADEABLE_U, 0.7f}, {K::WHEELSIZE, 17}},
         {},
         2,
         46,
         0},
        {238,
         "gold_blade",
         nullptr,
         {0, 49},
         44,
         14,
         35,
         -1,
         true,
         true,
         {{K::GLARE_EX, 3}, {K::SHARPNESS_PLUS, 1.5f}, {K::BLADEABLE, 1}, {K::WHEELSIZE, 15}},
         {{M, -23, 0}, {S, -10, 0}, {S, 0, 0}},
         2,
         49,
         0},
        {239,
         "sun_blade",
         nullptr,
         {0, 51},
         48,
         20,
         30,
         -1,
         true,
         true,
         {{K::GLARE_EX, 3}, {K::SHARPNESS_PLUS, 1.5f}, {K::BLADEABLE, 1}, {K::WHEELSIZE, 17}},
         {{L, -36, 0}, {S, -17, 0}, {S, -5, 0}},
         2,
         51,
         0},
        // Guns.
        {240,
         "mortar",
         nullptr,
         {0, 18},
         22,
         10,
         25,
         -1,
         true,
         true,
         {{K::SHARPNESS, 0}, {K::GLARE_EX, 0}, {K::WHEELSIZE, 29}},
         {},
         2,
         18,
         0,
         {109, 3, 11, 0}},
        {241,
         "gun_blade",
         "Objects/Weapons/gun_blade.seria",
         {-3, 32},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::SHARPNESS_U, 0.3f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0},
          {K::GLARE_EX, 0},
          {K::MAX_AMMO, 1},
          {K::WHEELSIZE, 28}},
         {},
         2,
         34,
         0,
         {108, 20, 10, 0}},
        {242,
         "tribun",
         "Objects/Weapons/tribun.seria",
         {-3, 27},
         0,
         0,
         0,
         0,
         true,
         true,
         {{K::SHARPNESS_U, 0.3f},
          {K::BLADEABLE, 1},
          {K::BLADEABLE_U, 0},
          {K::GLARE_EX, 2},
          {K::MAX_AMMO, 1},
          {K::WHEELSIZE, 27}},
         {},
         2,
         30,
         0,
         {108, 40, 25, 0}},
        {243,
         "launcher",
         nullptr,
         {0, 17},
         44,
         13,
         25,
         -1,
         true,
         true,
         {{K::SHARPNESS, 0}, {K::WHEELSIZE, 16}},
         {},
         2,
         17,
         0,
         {101, 3, 0, 0}},
        {244,
         "mortar_heavy",
         nullptr,
         {0, 19},
         22,
         14,
         25,
         -1,
         true,
         true,
         {{K::SHARPNESS, 0}, {K::GLARE_EX, 0}, {K::WHEELSIZE, 16}},
         {},
         2,
         19,
         0,
         {100, 1, 11, 0}},
    };
    return rows;
}

// Null for an id without a row, which build_one_piece_weapon passes on. Were an id listed twice,
// the first row would win.
const OnePiece* find_row(int id) {
    for (const OnePiece& row : one_piece_weapons())
        if (row.id == id) return &row;
    return nullptr;
}

void write_values(Weapon* w, const std::vector<Value>& values) {
    // Goes through the row's list once. In build_from_file this has to run after the file is read,
    // or the file's values would replace the row's and the added sharpness would be lost.
    for (const Value& v : values) switch (v.key) {
        case Key::SHARPNESS_PLUS:
            w->m_sharpness += v.value;
            break;
        case Key::SHARPNESS:
            w->m_sharpness = v.value;
            break;
        case Key::SHARPNESS_U:
            w->m_sharpness_u = v.value;
            break;
        case Key::SHARPNESS_D:
            w->m_sharpness_d = v.value;
            break;
        case Key::BLADEABLE:
            w->m_bladeable = v.value;
            break;
        case Key::BLADEABLE_U:
            w->m_bladeable_u = v.value;
            break;
        case Key::BLADEABLE_D:
            w->m_bladeable_d = v.value;
            break;
        case Key::SPIKEABLE:
            w->m_spikeable = v.value;
            break;
        case Key::SPIKEABLE_U:
            w->m_spikeable_u = v.value;
            break;
        case Key::SPIKEABLE_D:
            w->m_spikeable_d = v.value;
            break;
        case Key::GLARE_EX:
            w->m_glare_ex = v.value;
            break;
        case Key::WHEELSIZE:
            // The field is a whole number, so the float from the row is cut here; the table has
            // only whole sizes.
            w->m_wheelsize = int(v.value);
            break;
        case Key::EXTRA_SHOCK:
            w->m_extra_shock = v.value;
            break;
        case Key::META:
            // Runs after b.identity in both builders, so the row's number is the one that stays.
            w->m_meta = int(v.value);
            break;
        case Key::MAX_AMMO:
            w->m_max_ammo = int(v.value);
            break;
        case Key::JITTER:
            break; // written with the joint fields
        }
}

int jitter_of(const OnePiece& row) {
    // Only 231 has the key, with 3. The value goes into write_hold beside the other joint fields.
    for (const Value& v : row.values)
        if (v.key == Key::JITTER) return int(v.value);
    // The usual jitter, the same number the cyclon blade gets.
    return 5;
}

// A gun's clip is empty when it is made and fills when the timer has run down: it cannot fire in its
// first five seconds.
void write_gun(Weapon* w, const Gun& gun) {
    // Called only for a row with a fire kind, after write_values. The two do not touch the same
    // fields: the clip size is set here, the ammunition limit by its key.
    w->m_arm = gun.arm;
    w->m_ammoclip_size = gun.clip;
    w->m_stvolshift_x = gun.barrel_x;
    w->m_stvolshift_y = gun.barrel_y;
    // The timer starts at the full recoil time, as if a shot had just been fired. For 241 that
    // means five seconds with 0 of its 20 shots ready.
    w->m_shot_timer = 5;
    w->m_recoil_time = 5;
    w->m_shots_left = 0;
    w->m_action = ACTION_DEFAULT;
}

void write_sprites(Weapon* w, const OnePiece& row) {
    w->m_spritename = row.sprite;
    // Without the flag the glare name is left alone, not cleared. 205 is the one row without it,
    // and it is built from numbers.
    if (row.glare) w->m_spritename_glare = std::string(row.sprite) + "_gl";
}

// The joint fields and how the machine holds it: by the weapon itself.
void write_hold(Weapon* w, const OnePiece& row) {
    // Comes last in both builders, once the weapon is in the level and has its sockets.
    w->m_jtype = row.jtype;
    w->m_jrad_x = row.jrad_x;
    w->m_jrad_y = row.jrad_y;
    w->m_jitter = jitter_of(row);
    // The weapon names itself as the body the machine holds it by, where a chained weapon names
    // its handle or first link.
    w->m_joineer1.set(w);
    w->m_motionblured = 1.0f;
}

Bonus* build_from_numbers(ItemBuild& b, const OnePiece& row) {
    // Shapes the weapon from the row's numbers, dresses and loads it, and only then puts it into
    // the level. The file builder has to work the other way round: there the shape exists first
    // and the place is written after the insert.
    Weapon* w = b.make<Weapon>();
    // Set before b.identity is called. A weapon that is no gun keeps the type a new Weapon starts
    // with.
    if (row.gun.arm) w->m_type = ITEM_GUN;
    b.identity(w, true);
    if (row.effect) w->m_effect_type = 1;
    w->m_shading = b.shading;
    // For 217, with offset -6, 55, the shape is placed 6 to the side of the build position and 55
    // below it.
    const Vec2 at = b.pos.plus(row.offset);
    w->set_shape(at.x, at.y, row.width, row.height, row.density, row.density, row.corners);
    // Follows set_shape and goes before load(), as the values of a file weapon do.
    write_values(w, row.values);
    if (row.gun.arm) write_gun(w, row.gun);
    write_sprites(w, row);
    w->load();
    // From here on the weapon is in the level. On failure b.fail() gives the result, and sockets
    // and joint fields are never written.
    if (!b.insert(w)) return b.fail();
    b.sockets(w, row.sockets);
    write_hold(w, row);
    return b.finish(w);
}

// The weapon's file, from its text read at the level load when there is one.
bool load_weapon_file(Weapon* w, const char* path) {
    // Keyed by the path exactly as the row spells it, the same string read_one_piece_weapon_files
    // stores the text under.
    const auto& read = g_content_level.weapon_files;
    const auto it = read.find(path);
    // A path that is not in the map is no error: the weapon is then read from its file at this
    // moment, and only if that fails too does the builder give up.
    return it != read.end() ? load_object_from_text(w, it->second, path) : load_object(w, path);
}

Bonus* build_from_file(ItemBuild& b, const OnePiece& row) {
    // The file gives the mesh and the starting values; the row is written over them afterwards.
    // Reading comes first because whatever is set on the weapon before it could be replaced by the
    // file's content.
    Weapon* w = b.make<Weapon>();
    // A weapon without its file would have no shape to strike with.
    if (!load_weapon_file(w, row.file) || !w->m_mesh || w->m_mesh->m_vertices.empty()) {
        // Reached for an unreadable file and also for one that loads but brings no mesh or a mesh
        // without vertices. The message names the item id and the path, so the row can be found.
        Log::write(0, 3, "ERROR: create_item failed, id = %i: can't load %s.", b.id, row.file);
        return b.fail();
    }
    // Every weapon made from the file is an object of its own in the level.
    if (w->m_iId != 0) w->set_id(0);
    // The id has been reset by now. Inserting with the id stored in the file would give two
    // weapons of one kind the same id.
    if (!b.insert(w)) return b.fail();
    // It stands still on its first frame.
    w->position() = w->old_position() = b.pos.plus(row.offset);
    // Shrinks this one blade to 95 percent in both directions: a part 40 long becomes 38. The mesh
    // can be used without a test because the check after loading has already ruled out null.
    if (row.id == 233) w->m_mesh->scale(0.95f, 0.95f);
    w->init_effects();
    // Written in both cases, so a type that came with the file does not stay. build_from_numbers
    // needs to write only the gun's.
    w->m_type = row.gun.arm ? ITEM_GUN : ITEM_WEAPON;
    w->m_layer = 11;
    // Identity, effect, shading and sprites are set after loading so that they win over what the
    // file holds.
    b.identity(w, true);
    if (row.effect) w->m_effect_type = 1;
    w->m_shading = b.shading;
    write_sprites(w, row);
    // A raised sharpness counts from the file's value here: 231's 0.1 is added to whatever its
    // file set.
    write_values(w, row.values);
    if (row.gun.arm) write_gun(w, row.gun);
    // Called once the sprite names are the row's, not the file's, in the same order as for a built
    // weapon.
    w->load();
    // A gun has had this from write_gun already; the line is needed for the blades and pole arms,
    // whose action may have come from the file.
    w->m_action = ACTION_DEFAULT;
    b.sockets(w, row.sockets);
    write_hold(w, row);
    return b.finish(w);
}

} // namespace

// Reads the text of each weapon file ahead of time, so that making such an item later need not
// open it. Running it again on the same map reads only what is still absent.
void read_one_piece_weapon_files(std::map<std::string, std::string>& into) {
    for (const OnePiece& row : one_piece_weapons()) {
        // Passes over rows built from numbers and paths already in the map, so two rows sharing a
        // file would read it once.
        if (!row.file || into.count(row.file)) continue;
        std::string text;
        // A file that cannot be read is left out without a message. load_weapon_file then tries
        // the path again when the item is made, and a second failure is logged there.
        if (read_file_text(row.file, text)) into.emplace(row.file, std::move(text));
    }
}

// The way in for the ids of this table. An id without a row gives null with nothing made, so the
// caller can tell it from a row whose build went wrong only by looking the id up itself.
Bonus* build_one_piece_weapon(ItemBuild& build) {
    const OnePiece* row = find_row(build.id);
    if (!row) return nullptr;
    // The file name alone makes the choice, so giving a row a path turns its width, height,
    // density and corners into unread numbers.
    return row->file ? build_from_file(build, *row) : build_from_numbers(build, *row);
}
