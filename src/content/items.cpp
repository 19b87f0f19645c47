// The equipment catalogue: the dispatch over the ids, the steps every item shares, and the items that
// are no weapons proper (the bow, banners and ribbons, the basket bundle, armour plates).
#include "content/items.h"

#include "actors/bonus.h"
#include "actors/flag.h"
#include "actors/item_hooks.h"
#include "actors/weapon.h"
#include "content/item_build.h"
#include "core/cp1251.h"
#include "core/dialog_lines.h"
#include "core/log.h"
#include "physics/joint.h"
#include "scene/sg.h"

#include <algorithm>
#include <string>

// ---- one build ----

ItemBuild::~ItemBuild() {
    // A builder that returns without reaching finish() or fail() still has its parts taken back
    // here, when create_item()'s local build goes out of scope. After either call m_done is set
    // and nothing more happens.
    if (!m_done) fail();
}

// Undoes nothing by itself: on false the builder must return fail(), which also deletes the
// refused part. A missing level and a refusal by the level give the same false and the same line
// in the log.
bool ItemBuild::insert(Body* part, Node* before) {
    SG* sg = SG::instance();
    if (sg && sg->insert(part, before, false)) return true;
    Log::write(0, 3, "ERROR: create_item failed, id = %i: a part could not be put into the level.", id);
    return false;
}

// The text index is counted from 184, so plate 198 reads entry 14; pass weapon_name as true for
// ids from 184 up, since a lower id would give a negative index. With false the name is left to
// the caller. Plates get a lock bit of 0, because the bits begin at id 199.
void ItemBuild::identity(Bonus* item, bool weapon_name) const {
    item->m_itemcode = id;
    item->m_lockbit = weapon_lock_bit(id);
    // Text table 129 names the plates and weapons from id 184 on.
    if (weapon_name) item->m_name = dialog_text(dialog_lines::WEAPON_NAMES, id - 184);
}

void ItemBuild::sockets(Body* item, const std::vector<SocketSpec>& list) const {
    // The result is dropped: a socket that cannot be made is left out, and the item is still
    // built.
    for (const SocketSpec& s : list) make_socket(item, s.size, s.x, s.y);
}

void ItemBuild::join(Body* a, Body* b, int type, float radius, Vec2 shift_a, Vec2 shift_b, int necess) {
    // The joint is made through a, so a must not be null. The remaining arguments are fixed here,
    // and the builders vary just the type, the radius, the two shifts and necess.
    a->create_joint(a, b, type, radius, 0, 1.0f, shift_a.x, shift_a.y, shift_b.x, shift_b.y, 0, 0, 0, necess,
                    true, Joint::FOREVER, false, "", false);
}

// The last step of a builder that succeeded. Setting m_done keeps the destructor from deleting the
// item that is being returned. The sprite name must be set before this call, since the icon name
// is derived from it: "bow1" gives "bow1_icon". The item is loaded again here, after that name has
// been filled in.
Bonus* ItemBuild::finish(Bonus* item) {
    item->auto_shadensity();
    item->m_ambient = 0.2f;
    item->m_spritename_icon = item->m_spritename + "_icon";
    item->load();
    m_done = true;
    return item;
}

// Takes back everything the build has kept and returns null, so that a builder can leave with
// "return b.fail()".
Bonus* ItemBuild::fail() {
    // Last made first: a part leaves the level's list before it is deleted, and its joints go with it.
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it) {
        Body* part = *it;
        // A part that never got into the level has no holder and is simply deleted.
        if (Node* holder = part->holder()) holder->remove(part);
        delete part;
    }
    // Emptied so that a second call finds no pointer that has already been deleted.
    m_parts.clear();
    m_done = true;
    return nullptr;
}

// One bit per weapon, starting at bit 1: id 199 gives 1 << 1 = 2 and id 245 gives 1 << 47. Other
// ids give 0. The shift has to be done in 64 bits, since from id 230 on it is 32 or more.
uint64_t weapon_lock_bit(int id) {
    return id >= 199 && id <= LAST_EQUIPMENT_ID ? uint64_t(1) << (id - 198) : 0;
}

namespace {

// ---- the bow ----

Bonus* build_bow(ItemBuild& b) {
    // The bow is a single body: shape and sprite come first, then load(), then the level, and the
    // values for its joint once the level has taken it.
    Weapon* bow = b.make<Weapon>();
    bow->m_type = ITEM_BOW;
    bow->m_itemcode = b.id;
    bow->m_meta = META_WOOD;
    bow->m_effect_type = 1;
    bow->m_shading = b.shading;
    // y grows downward, so the bow starts 20 below the requested point.
    bow->set_shape(b.pos.x, b.pos.y + 20, 66, 9, 20, 20, -1);
    bow->m_sharpness = 0;
    bow->m_spritename = "bow1";
    bow->load();
    if (!b.insert(bow)) return b.fail();
    bow->m_jtype = 2;
    bow->m_jrad_x = 25;
    bow->m_jitter = 5;
    // m_joineer1 names the body by which a machine holds the item. The bow is held by itself; the
    // basket bundle names its first chain link instead.
    bow->m_joineer1.set(bow);
    bow->m_motionblured = 1.0f;
    return b.finish(bow);
}

// ---- banners and ribbons ----

struct BannerSpec {
    int id;
    const char* name; // UTF-8
    const char* cloth;
    const char* pole;
    float width, height;
    // Handed to Flag::build() for the cloth's grid; build_banner() afterwards reads the grid's
    // size back from the flag.
    int columns, rows;
    float jrad_x;
};

// Three ranks' strips share one name, as the shop shows them.
const BannerSpec BANNERS[] = {
    {126, "Стяг охотника", "flag_bone_01", "flag_pole_bone_01", 32, 50, 5, 5, 17},
    {127, "Стяг охотника", "flag_bone_02", "flag_pole_bone_01", 32, 50, 5, 5, 17},
    {128, "Лента нукера", "flag_nuker", "flag_pole_01", 45, 38, 5, 3, 17},
    {129, "Лента гауша", "flag_gaush", "flag_pole_01", 45, 38, 5, 3, 17},
    {130, "Лента обер-гауша", "flag_obergaush", "flag_pole_01", 45, 38, 5, 3, 17},
    {131, "Лента гаяджава", "flag_gaiadjava", "flag_pole_01", 45, 51, 5, 5, 17},
    {132, "Лента лейтенанта", "flag_leit", "flag_pole_01", 47, 63, 5, 5, 17},
    {133, "Лента обер-лейтенанта", "flag_oberleit", "flag_pole_01", 47, 63, 5, 5, 17},
    {134, "Лента нойона", "flag_noion", "flag_pole_01", 47, 63, 5, 5, 17},
    {135, "Лента сенешаля", "flag_seheshal", "flag_pole_01", 47, 63, 5, 5, 17},
    {136, "Лента лейтенанта", "flag_immortal", "flag_pole_01", 46, 64, 7, 5, 17},
    {143, "Лента Келете", "flag_gaiar2_yell", "flag_pole_bone_01", 28, 162, 5, 10, 4},
    {144, "Стяг Келете", "flag_skull_yell", "flag_pole_bone_01", 39, 92, 5, 10, 4},
    {145, "Стяг работорговцев", "flag_skull", "flag_pole_bone_01", 39, 92, 5, 10, 4},
    {148, "Флаг легиона", "flag_gold", "flag_pole_01", 38, 53, 5, 5, 17},
    {149, "Флаг легиона", "flag_legio", "flag_pole_02", 26, 38, 5, 4, 15},
    {150, "Стяг убившего софита", "flag_sophit_01", "flag_pole_01", 32, 73, 5, 5, 17},
    {151, "Стяг убившего софита", "flag_gaiar2", "flag_pole_bone_01", 28, 137, 5, 10, 4},
    {152, "Стяг Мелки", "flag_melka_01", "flag_pole_01", 32, 73, 5, 5, 17},
    {153, "Стяг Гаяджава Мелки", "flag_melka_02", "flag_pole_02", 32, 73, 5, 5, 17},
    {154, "Стяг Келете", "flag_kelete_01", "flag_pole_01", 32, 63, 5, 5, 17},
    {156, "Лента охотника", "flag_lenta_bone", "flag_pole_03", 16, 150, 3, 10, 4},
    {157, "Лента охотника", "flag_lenta_yellow", "flag_pole_03", 16, 150, 3, 13, 4},
    {158, "Лента Мелка", "flag_lenta_green", "flag_pole_03", 13, 176, 3, 12, 4},
    {160, "Лента джаганната", "flag_lenta_dblue", "flag_pole_03", 13, 203, 3, 16, 4},
    {161, "Лента джаганната", "flag_lenta_red", "flag_pole_03", 13, 203, 3, 16, 4},
    {162, "Черная лента", "flag_lenta_black", "flag_pole_03", 13, 176, 3, 12, 4},
    {163, "Лента сенешаля", "flag_lenta_white", "flag_pole_03", 13, 238, 3, 18, 4},
    {164, "Лента бессмертного", "flag_lenta_gold", "flag_pole_03", 13, 238, 3, 18, 4},
    {167, "Лента охотника", "flag_lenta_gaiar", "flag_pole_03", 15, 336, 3, 20, 4},
    {169, "Синие полосы", "flag_red_strip", "flag_pole_01", 58, 22, 5, 3, 15},
    {170, "Синие полосы", "flag_green_strip", "flag_pole_01", 58, 22, 5, 3, 15},
    {171, "Синие полосы", "flag_purple_strip", "flag_pole_01", 58, 22, 5, 3, 15},
    // The crest's ribbon, hung at the point itself.
    {173, "", "flag_lenta_redish", "flag_pole_03", 15, 138, 3, 8, 4},
};

// Also serves family_of() as the test for a banner, so a new row is enough to make its id
// buildable. The ids have gaps, such as 137 to 142 and 155, and those give null. Ids must stay
// unique, as the first match wins.
const BannerSpec* banner_spec(int id) {
    for (const BannerSpec& s : BANNERS)
        if (s.id == id) return &s;
    return nullptr;
}

// The pole is the item that is returned; the cloth is a grid of separate bodies. The order
// matters: build() makes the knots, the loop records them, and the pole is put into the level
// after that, so a refusal at this point can still take back both.
Bonus* build_banner(ItemBuild& b) {
    const BannerSpec* spec = banner_spec(b.id);
    if (!spec) return nullptr;
    Flag* flag = b.make<Flag>();
    flag->m_type = ITEM_FLAG;
    flag->m_itemcode = b.id;
    // The table holds UTF-8, while m_name takes CP1251.
    flag->m_name = utf8_to_cp1251(spec->name);
    // The cloth's knots go into the level as the pole builds them; the build keeps them too, so that a
    // refused banner takes its cloth back.
    flag->build(b.pos.x, b.id == 173 ? b.pos.y : b.pos.y + 20, spec->width, spec->height, spec->columns,
                spec->rows, spec->cloth, spec->pole, b.sibling);
    // Walks the flag's own grid size, not the columns and rows of the table, so the knots recorded
    // are those the flag has; an empty place in the grid is skipped.
    for (int r = 0; r < flag->m_resy; ++r)
        for (int c = 0; c < flag->m_resx; ++c)
            if (Body* knot = flag->knot(c, r)) b.keep(knot);
    flag->load();
    if (!b.insert(flag)) return b.fail();
    flag->m_jrad_x = spec->jrad_x;
    return b.finish(flag);
}

// ---- the basket bundle ----

Bonus* build_baskets(ItemBuild& b) {
    // The basket is the item that carries the id. The links are plain bodies owned by it, and the
    // build takes them back too if a later step fails.
    Weapon* basket = b.make<Weapon>();
    basket->m_type = ITEM_WEAPON;
    basket->m_name = utf8_to_cp1251("Связка корзин");
    basket->m_itemcode = b.id;
    basket->m_effect_type = 1;
    basket->set_shape(b.pos.x, b.pos.y + 40, 27, 51, 20, 20, -1);
    basket->m_spritename = "basket_load_01";
    basket->m_meta = 0x20002; // wood that bursts into baskets
    basket->m_layer = 1;
    basket->set_max_health(20);
    basket->load();
    basket->m_sharpness = 0.5f;
    if (!b.insert(basket)) return b.fail();
    basket->m_jtype = 3;
    basket->m_jrad_x = 10;
    // Four links, each 10 below the one before; a machine holds the first.
    Body* previous = nullptr;
    // With b.pos.y = 100 the links start at 110, 120, 130 and 140, and the basket's centre is at
    // 140 as well.
    for (int i = 0; i < 4; ++i) {
        Body* link = b.make<Body>();
        link->m_meta = META_METAL;
        const Vec2 at = previous ? previous->position().plus(Vec2(0, 10)) : b.pos.plus(Vec2(0, 10));
        link->set_shape(at.x, at.y, 10, 6, 20, 20, -1);
        // A refusal halfway down the chain removes the links made so far and the basket with them.
        if (!b.insert(link)) return b.fail();
        link->m_spritename = "chain_small";
        link->m_layer = 0;
        link->load();
        link->m_owner.set(basket);
        // The first link has nothing above it to be joined to, so it becomes the holding point;
        // each later link is joined to the one before it.
        if (previous)
            ItemBuild::join(previous, link, 3, 10);
        else
            basket->m_joineer1.set(link);
        previous = link;
    }
    // Closes the chain. The basket is 51 high, so a shift of -15 puts the joint in its upper half
    // rather than at its centre.
    ItemBuild::join(previous, basket, 5, 10, Vec2(), Vec2(0, -15));
    return b.finish(basket);
}

// ---- armour plates ----

struct PlateSpec {
    int id;
    const char* sprite;
    // Null leaves the weapon's glare name untouched, while an empty string, as in row 189,
    // overwrites it.
    const char* glare; // null: none
    // Zero is a real setting here, as in row 194; a negative value is what leaves the field alone.
    float glare_axis;  // -1: the weapon's own
    float glare_ex;    // -1: the weapon's own
    int meta;
    // dy is how far below the requested point the plate starts. The density is handed to
    // set_shape() twice.
    float dy, width, height, density;
    float overkill;
    // Equal to dy in each row except 195, which has 19 against 23, so the two cannot be merged.
    float jrad_x;
    int jitter;
};

const PlateSpec PLATES[] = {
    {184, "plate_wood_light", nullptr, -1, -1, 2, 21, 12, 28, 15, 0.3f, 21, 5},
    {186, "plate_wood_heavy", nullptr, -1, -1, 6, 23, 15, 27, 20, 0.4f, 23, 5},
    {189, "plate_rusty", "", -1, -1, 4, 21, 13, 31, 30, 0.6f, 21, 5},
    {190, "plate_iron", "plate_iron_gl", -1, -1, 4, 21, 16, 31, 30, 0.6f, 21, 10},
    {193, "plate_heavy", "plate_heavy_gl", 0.5f, -1, 4, 25, 15, 38, 30, 0.8f, 25, 5},
    {194, "plate_silver", "plate_silver_gl", 0, 1, 4, 23, 15, 27, 30, 0.7f, 23, 5},
    {195, "plate_imperia", "plate_imperia_gl", 0, 1, 4, 23, 15, 31, 35, 0.7f, 19, 5},
    {198, "plate_armor", "plate_armor_gl", 0, -1, 4, 36, 16, 33, 40, 0.7f, 36, 5},
};

// Null for an id without a row, such as 185; family_of() relies on that to tell plates from the
// rest.
const PlateSpec* plate_spec(int id) {
    for (const PlateSpec& s : PLATES)
        if (s.id == id) return &s;
    return nullptr;
}

// One body described wholly by its row. The optional glare values are applied between set_shape()
// and load(), and the joint's values once the level has accepted the plate.
Bonus* build_plate(ItemBuild& b) {
    const PlateSpec* spec = plate_spec(b.id);
    if (!spec) return nullptr;
    Weapon* plate = b.make<Weapon>();
    plate->m_type = ITEM_ARMOUR;
    plate->m_meta = spec->meta;
    b.identity(plate, true);
    plate->set_shape(b.pos.x, b.pos.y + spec->dy, spec->width, spec->height, spec->density, spec->density,
                     -1);
    plate->m_spritename = spec->sprite;
    if (spec->glare) plate->m_spritename_glare = spec->glare;
    if (spec->glare_axis >= 0) plate->m_glare_axis = spec->glare_axis;
    if (spec->glare_ex >= 0) plate->m_glare_ex = spec->glare_ex;
    plate->load();
    plate->m_sharpness = 0.5f;
    plate->m_action = ACTION_BRAKE;
    plate->m_overkill = spec->overkill;
    if (!b.insert(plate)) return b.fail();
    plate->m_jtype = 2;
    plate->m_jrad_x = spec->jrad_x;
    plate->m_jitter = spec->jitter;
    plate->m_joineer1.set(plate);
    return b.finish(plate);
}

// ---- the dispatch ----

enum class Family { NONE, BOW, BANNER, BASKETS, PLATE, ONE_PIECE, CHAINED, CYCLON };

// Sorts an id into the builder that makes it. The two tables decide for banners and plates, the
// ranges for the weapons: 199 and 207 to 216 are chained, 200 to 206 and 217 to 244 are one piece,
// 245 stands alone. Ids inside the catalogue's limits may still name nothing, such as 181, and
// give NONE.
Family family_of(int id) {
    if (id == 99) return Family::BOW;
    if (banner_spec(id)) return Family::BANNER;
    if (id == 180) return Family::BASKETS;
    if (plate_spec(id)) return Family::PLATE;
    if (id == 199 || (id >= 207 && id <= 216)) return Family::CHAINED;
    if ((id >= 200 && id <= 206) || (id >= 217 && id <= 244)) return Family::ONE_PIECE;
    if (id == 245) return Family::CYCLON;
    return Family::NONE;
}

// The world layer takes the parts only before one of its own children.
bool sibling_in_world(Node* sibling) {
    // A null sibling is accepted, but a level with a world layer is needed in either case.
    SG* sg = SG::instance();
    Node* world = sg ? sg->world() : nullptr;
    if (!world) return false;
    return !sibling || sibling->holder() == world;
}

} // namespace

// Checks the id first, so an unknown one returns null without a line in the log; the sibling and
// the level are checked before any part is made.
Bonus* create_item(const Vec2& position, int id, Node* sibling, float shading) {
    const Family family = family_of(id);
    if (family == Family::NONE) return nullptr;
    if (!sibling_in_world(sibling)) {
        Log::write(0, 3, "ERROR: create_item failed, id = %i: %s.", id,
                   SG::instance() && SG::instance()->world() ? "the sibling is not in the world layer"
                                                             : "no level to put it in");
        return nullptr;
    }
    // Lives until the return, so its destructor runs after the builder has produced its result and
    // clears up if the builder did not finish.
    ItemBuild build(position, id, sibling, shading);
    switch (family) {
    case Family::BOW:
        return build_bow(build);
    case Family::BANNER:
        return build_banner(build);
    case Family::BASKETS:
        return build_baskets(build);
    case Family::PLATE:
        return build_plate(build);
    case Family::ONE_PIECE:
        return build_one_piece_weapon(build);
    case Family::CHAINED:
        return build_chained_weapon(build);
    case Family::CYCLON:
        return build_cyclon_blade(build);
    // Already refused above; listed so that the switch names each family.
    case Family::NONE:
        break;
    }
    return nullptr;
}

// ---- sockets ----

Bonus* make_socket(Body* item, int size_class, float x, float y) {
    if (!item) return nullptr;
    struct SocketClass {
        int size_class;
        float size;
        int type;
        const char* sprite;
    };
    // A larger socket takes every smaller gem; the great one only items of its own size.
    static const SocketClass CLASSES[] = {
        {ITEM_SMALL, 10, ITEM_SOCKET | ITEM_SMALL, "socket_s"},
        {ITEM_MEDIUM, 14, ITEM_SOCKET | ITEM_SMALL | ITEM_MEDIUM, "socket_m"},
        {ITEM_LARGE, 18, ITEM_SOCKET | ITEM_SMALL | ITEM_MEDIUM | ITEM_LARGE, "socket_l"},
        {SOCKET_GREAT, 23, ITEM_SOCKET | SOCKET_GREAT, "socket_g"},
    };
    // The class must match a row exactly; a value found in no row leaves this null, and nothing is
    // made.
    const SocketClass* cls = nullptr;
    for (const SocketClass& c : CLASSES)
        if (c.size_class == size_class) cls = &c;
    if (!cls) return nullptr;
    Bonus* socket = new Bonus();
    socket->m_layer = 0;
    socket->set_shape(0, 0, cls->size, cls->size, 0, 30, 6);
    socket->m_type = cls->type;
    // If the item refuses the child, the socket still belongs to this function and is deleted
    // here.
    if (!item->add(socket, 0)) {
        delete socket;
        return nullptr;
    }
    // Taking the child marked it active; a socket is free until a gem sits in it.
    socket->take_active();
    // Set after the socket has become a child, as x and y are in the item's frame. Writing the
    // same point to the old position leaves no difference between the two that could count as
    // movement.
    socket->position() = socket->old_position() = Vec2(x, y);
    socket->m_spritename = cls->sprite;
    socket->m_ambient = 0.2f;
    socket->load();
    return socket;
}
