#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

// The burned town: the town picture slides slowly past, smoking and burning, while the pilot talks with a
// survivor under a guard's eye; then the screen goes black and the bazaar loads.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the town picture, then the spots of the pilot, the survivor and the guard.
std::vector<Link>& places = LIST9;
// LIST6: the pilot, the survivor and the guard, as they come.
std::vector<Link>& speakers = LIST6;

constexpr int PILOT_CHARACTER = 9, SURVIVOR_CHARACTER = 18;
constexpr float SLIDE_SPEED = 7;
// Where the smoke rises over the town picture, in its frame.
const Vec2 SMOKE_SPOTS[] = {{50, 91}, {25, 50}, {96, 74}, {77, 102}, {82.5f, 90.5f}, {50, 55}, {122.5f, 17}};

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

void build() {
    g_camera = Vec2(0, 0);
    for (int64_t id :
         {burned_town::TOWN, burned_town::PILOT_SPOT, burned_town::SURVIVOR_SPOT, burned_town::GUARD_SPOT})
        places.emplace_back(level_object(id));
    if (Body* town = as_body(places[0].get())) {
        town->m_notaproximate = true;
        town->m_scale_x = town->m_scale_y = 1.7f;
        for (const Vec2& at : SMOKE_SPOTS) {
            BodyFx fx;
            fx.path = "Media/Particles/smoke_slow.psi";
            fx.sprite = "smoke";
            fx.position = at;
            fx.count = 60;
            fx.lifetime = 9999;
            town->add_fx(fx);
        }
        if (SX* sx = SX::instance())
            sx->play_at(9, "fire_04", town, 100, 1.0f, nullptr, nullptr, &g_effect_volume, true, false);
    }
    Profile* profile = first_profile();
    if (NPC* pilot = spawn_character(link_position(places[1]),
                                     profile ? profile->find_character(PILOT_CHARACTER) : nullptr, true,
                                     nullptr, true))
        speakers.emplace_back(pilot);
    DAY_TIME = 17;
    spawn_clouds();
    spawn_rays(float(GFX_SCREEN_WIDTH) / 2 + 70, float(GFX_SCREEN_HEIGHT) / 2, 150, 0.5f);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    LEVEL_INIT = true;
}

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

// The pilot and the survivor, line by line: each call waits for the one before it.
bool conversation() {
    struct Turn {
        size_t speaker;
        int first, last;
    };
    constexpr Turn TURNS[] = {{0, 0, 3}, {1, 3, 4}, {0, 4, 5}, {1, 5, 6}, {0, 6, 8}};
    for (const Turn& t : TURNS)
        if (!play_dialog_on(48, entry(speakers, t.speaker).get(), t.first, t.last, false, 0, 0, 0))
            return false;
    return true;
}

} // namespace

void scene_burned(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (Body* town = as_body(entry(places, 0).get())) {
        town->position().x -= SLIDE_SPEED * g_game_dt;
        town->old_position().x -= SLIDE_SPEED * g_game_dt;
    }
    order_approach(entry(speakers, 0), entry(places, 1), 20, 5, nullptr);
    switch (record.m_step) {
    case 0: {
        play_dialog_at(177, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
        if (!overlay_text_step(dialog_text(dialog_lines::BURNED_TITLE, 0).c_str(), 3.0f, "black", false))
            break;
        rewind(177);
        PM* pm = PM::instance();
        if (NPC* survivor =
                spawn_character(link_position(entry(places, 2)),
                                pm ? pm->find_character(SURVIVOR_CHARACTER) : nullptr, true, nullptr, true))
            speakers.emplace_back(survivor);
        // The guard: a level-3 grunt of faction 3.
        if (NPC* guard = spawn_grunt(link_position(entry(places, 3)), 3, 3, nullptr, true))
            speakers.emplace_back(guard);
        if (SX* sx = SX::instance()) sx->play_music(burned_town::MUSIC, 100, 0);
        record.m_step = 1;
        break;
    }
    case 1:
        CORE_TIMEWRAP = 0.99f;
        g_slowmo_timer = 0.65f;
        order_approach(entry(speakers, 1), entry(places, 2), 20, 5, nullptr);
        order_approach(entry(speakers, 2), entry(places, 3), 20, 5, nullptr);
        if (conversation()) record.m_step = 2;
        break;
    case 2:
        if (overlay_fade_step(3.0f, "black")) set_level_to_load("MELKA_bazaar.seria");
        break;
    default:
        break;
    }
}
