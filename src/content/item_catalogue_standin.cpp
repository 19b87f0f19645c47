// Stand-in until the equipment catalogue lands (its create_item(position, id, sibling, shading) replaces
// this file): the rank banners, the ribbons and the crest's strip as banners on their poles, every other
// id through the catalogue's own stand-in.
#include "content/items.h"
#include "content/rewards.h"

#include "actors/flag.h"
#include "core/cp1251.h"
#include "physics/scene_access.h"

namespace {

// One banner item, found by its id; no id occurs twice, so the first match is the only one. The
// name and jrad_x are set on the flag directly, the other values go to Flag::build.
struct BannerRow {
    int id;
    const char* name; // UTF-8
    const char* cloth;
    const char* pole;
    float width, height;
    int columns, rows;
    float jrad_x;
};

// clang-format off
constexpr BannerRow BANNERS[] = {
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
    {156, "Лента охотника", "flag_lenta_bone", "flag_pole_03", 16, 150, 3, 10, 4},
    {157, "Лента охотника", "flag_lenta_yellow", "flag_pole_03", 16, 150, 3, 13, 4},
    {158, "Лента Мелка", "flag_lenta_green", "flag_pole_03", 13, 176, 3, 12, 4},
    {160, "Лента джаганната", "flag_lenta_dblue", "flag_pole_03", 13, 203, 3, 16, 4},
    {161, "Лента джаганната", "flag_lenta_red", "flag_pole_03", 13, 203, 3, 16, 4},
    {162, "Черная лента", "flag_lenta_black", "flag_pole_03", 13, 176, 3, 12, 4},
    {163, "Лента сенешаля", "flag_lenta_white", "flag_pole_03", 13, 238, 3, 18, 4},
    {164, "Лента бессмертного", "flag_lenta_gold", "flag_pole_03", 13, 238, 3, 18, 4},
    {173, "", "flag_lenta_redish", "flag_pole_03", 15, 138, 3, 8, 4},
};
// clang-format on

} // namespace

// A listed id ends in its flag or in null and does not fall through to the other overload. The
// shading is not used for banners.
Bonus* create_item(const Vec2& position, int id, Node* sibling, float shading) {
    for (const BannerRow& row : BANNERS) {
        if (row.id != id) continue;
        Flag* flag = new Flag();
        flag->m_itemcode = id;
        flag->m_name = utf8_to_cp1251(row.name);
        // The start is 20 further along y except for id 173: with y = 100, id 126 is built at 120
        // and 173 at 100.
        flag->build(position.x, position.y + (id == 173 ? 0 : 20), row.width, row.height, row.columns,
                    row.rows, row.cloth, row.pole, sibling);
        flag->load();
        if (!sg_insert(flag, sibling, false)) {
            // Comes before the delete, because the connected bodies are reached through the flag.
            flag->kill_connected(false);
            delete flag;
            return nullptr;
        }
        // Either 17 for the broad banners or 4 for the narrow ribbons, set once the scene has
        // taken the flag.
        flag->m_jrad_x = row.jrad_x;
        return flag;
    }
    // The fifth argument selects the other overload; without it this function would call itself
    // forever.
    return create_item(position, id, sibling, shading, 0);
}
