#include "scenario/scene_interface.h"
#include "scenario/campaign/modes.h"

// The supply stop the score screen sends the player to now and then between stages: the shop opens at
// once, in silence, and when the player closes it the campaign goes on where the profile stands (or, with
// no level kept, at the main menu).
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST5: 0 the shop spot, where the camera and the player's machine stand.
std::vector<Link>& spots = LIST5;

void build() {
    // Effects and engines are silent in the shop.
    g_effect_volume = 0;
    g_engine_sound_level = 0;
    spots.emplace_back(level_object(supply_stop::SHOP_SPOT));
    g_camera = link_position(spots[0]);
    if (Node* player = g_fighter_hooks.load_player
                           ? g_fighter_hooks.load_player(g_camera, first_profile(), nullptr, false, true, 1)
                           : nullptr)
        g_players.push_back(PlayerRow{Link(player)});
    LEVEL_INIT = true;
}

} // namespace

void scene_supply(Script_ID& record) {
    if (!LEVEL_INIT) build();
    switch (record.m_step) {
    case 0:
        if (overlay_text_step("", 1.0f, "black", false)) record.m_step = 1;
        break;
    case 1:
        if (!shop_screen(true)) break;
        {
            const Profile* p = first_profile();
            CORE_LOAD_LEVEL = p && !p->m_level_file.empty() ? p->m_level_file : std::string("MENUE.seria");
        }
        // The level is asked once; the frames until it loads do nothing.
        record.m_step = 2;
        break;
    default:
        break;
    }
}
