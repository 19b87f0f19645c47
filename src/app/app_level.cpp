// Changing the level, placing a player's machine into it, and the quit menu.
#include "app/app.h"

#include "actors/bonus.h"
#include "actors/pc.h"
#include "content/banner.h"
#include "content/bonus_catalogue.h"
#include "content/items.h"
#include "content/rewards.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/factory.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/game_file.h"
#include "core/pm.h"
#include "core/quit_request.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/body_sounds.h"
#include "physics/physics_world.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "scenario/scene_table.h"
#include "scenario/stage.h"
#include "scene/fx.h"
#include "scene/level_keys.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sx.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menus.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

std::string g_current_level;

namespace {
// The title screens, where no fight is ever fought.
bool is_title_level(const std::string& name) {
    return name == "LANGSELECT.seria" || name == "PRESCREEN.seria" || name == "MENUE.seria";
}

// What a fight sounds like beyond the blows on the level's own bodies, by the names' stems: the machines
// and pilots a scene lines up or spawns (their engines, steam, voices, the rings they arrive in, the cries
// of the creatures it sends in, the hum of a saw, a glitch or a heavy engine), what is destroyed
// (explosions, chains, armour and boxes breaking, splinters of any material), what burns, what is shot,
// what flies through the air or hisses through water, sparks and magic stones going off, the clock of a
// timed fight, the cheers of a crowd watching a fight won and the tunes of a score or a victory.
const char* const FIGHT_SOUNDS[] = {
    "war_",       "haha_",        "manhit_",  "explo_",          "chain_",          "floater_",
    "prop_",      "steam",        "swiff_",   "telering",        "metall_",         "wood_",
    "stone_",     "gold_",        "organic_", "fire_0",          "bladaway",        "ricochet",
    "shoot_",     "box_break",    "burn_out", "met_armor_break", "wod_armor_break", "crowd_",
    "worm_",      "saw",          "robot_",   "vorgal_",         "sophit_",         "bee_",
    "zzz_",       "heavy_engine", "sss",      "spark_",          "magicstone_",     "tic_tac",
    "win_screen", "victory_harp"};

// The sounds the level names, decoded while it loads instead of on their first play in a frame: its
// ambience, its crowd's loop, drum and music, what a blow on each of its bodies may sound like, what its
// scene plays of itself, and, in a level that is no title screen, what a fight sounds like. Only sounds the
// resource script declares: the rest are not the level's to ready.
void decode_level_sounds(const std::string& level) {
    if (!g_resources || !g_sg || !DBG_SOUND) return;
    std::set<std::string> names;
    for (const std::string* key : {&AMBIENT_NAME_01, &CROWD_SOUND})
        if (!key->empty()) names.insert(*key);
    if (!CROWD_SOUND.empty()) names.insert("drum_01");
    // The crowd's music comes in two stems, by the crowd's mood.
    if (!CROWD_MUSIC.empty())
        for (const char* stem : {"_01", "_02"}) names.insert(CROWD_MUSIC + stem);
    std::vector<Node*> open = {g_sg->root()};
    while (!open.empty()) {
        Node* n = open.back();
        open.pop_back();
        if (!n) continue;
        if (is_a(n, BODY_CODE))
            for (std::string& name : impact_sounds(static_cast<Body*>(n))) names.insert(std::move(name));
        open.insert(open.end(), n->m_children.begin(), n->m_children.end());
        open.insert(open.end(), n->m_decoyes.begin(), n->m_decoyes.end());
    }
    // The sounds the level's scene plays of itself.
    if (const SceneEntry* scene = find_scene(LEVEL_ID))
        for (const char* name : scene->sounds) names.insert(name);
    for (const std::string& name : names)
        if (g_resources->find(RES_EFFECT, name.c_str())) g_resources->get_effect(name.c_str());
    if (is_title_level(level)) return;
    for (ResourceEntry* e = g_resources->first(RES_EFFECT); e; e = e->next)
        for (const char* stem : FIGHT_SOUNDS)
            if (e->name.rfind(stem, 0) == 0) {
                e->get(*g_resources);
                break;
            }
}
} // namespace

namespace {
// A level that could not be loaded ends the game.
bool level_failed(const std::string& name, const std::string& path) {
    Log::write(0, 3, "ERROR: reload_sg failed, for %s", path.empty() ? name.c_str() : path.c_str());
    APP::report_failure("the level \"" + name + "\" could not be loaded");
    CORE_LOAD_LEVEL.clear();
    APP::exit_game();
    return false;
}
} // namespace

bool APP::reload_sg(const std::string& name) {
    Log::write(1, 2, "@");
    Log::write(1, 2, "APP::reload_sg initiated with %s.", name.c_str());
    PM* pm = PM::instance();
    // Only a plain file name in the level folder: the name comes from the configuration, a profile or
    // a script, and must not lead anywhere else. A level that is not there is found before the profiles
    // are saved, so none is written pointing at it.
    std::string path;
    if (!is_bare_level_name(name) || !resolve_game_file("Data/Levels/" + name, path)) {
        if (pm) pm->forget_level(name);
        return level_failed(name, path);
    }
    // A stage begun and never scored counts as lost.
    if (STAGE_RESULT == 1 && pm)
        if (Profile* current = pm->get_profile(0)) current->STAGES_LOST += 1;
    if (pm && !pm->save()) {
        report_unsaved();
        return false;
    }

    // No effect or sound outlives its level. They go before the level state is put back: a sound let
    // go marks the level slot it played into, and that slot belongs to the new level once reset.
    if (FX* fx = FX::instance()) fx->unlock_all();
    if (SX* sx = SX::instance()) sx->unlock_all();
    // The old level's bodies go with the old tree: nothing may walk them any more, and what the world
    // kept of them goes too.
    g_physics_world.clear();
    // Every folder's per-level state, the stage first; the level keys a file may leave out get their
    // defaults, so the file's own values win.
    g_level.reset();

    bool ok = g_sg && load_object(g_sg, path);
    g_physics_world.clear();
    if (!ok) {
        if (pm) pm->forget_level(name);
        return level_failed(name, path);
    }
    Log::write(1, 2, "SG reload successful with %s.", path.c_str());
    g_sg->load();
    decode_level_sounds(name);
    keep_scene_files();
    // An effect first started in play finds its particle file read.
    if (FX* fx = FX::instance()) fx->read_particle_files();
    // The level's first bursts (a fire, an explosion's pieces, a wave of letters) find their memory
    // mapped: pages first touched in play fault in one by one, inside the frame.
    heap_warm(HEAP_WARM_BYTES);
    // What the new level starts from its own values (its clouds). The profiles come after the stage was
    // cleared: their load fills the stage's mode unlocks and stage record again.
    g_level.begin();

    if (pm && !pm->load()) return false;
    if (DM* dm = DM::instance(); dm && !dm->load()) return false;
    g_current_level = name;
    if (g_engine) g_engine->random_seed(int(clock_millis() / 1000));
    Log::write(1, 2, "APP::reload_sg finished successfull with %s.", name.c_str());
    Log::write(1, 2, "@");
    return true;
}

namespace {
// Energy and brightness of a part and of its body children start at 0.
void quench(Body* body) {
    body->m_energy = 0;
    body->m_brightness = 0;
    for (Node* child : body->m_children)
        if (is_a(child, BODY_CODE)) {
            static_cast<Body*>(child)->m_energy = 0;
            static_cast<Body*>(child)->m_brightness = 0;
        }
}

void show_sorted(Body* item) {
    item->m_layer = 11;
    item->m_opacity = 1.0f;
    item->m_ambient = 0.2f;
}

const uint32_t LAMP_COLORS[4] = {0x960090ffu, 0x96ff6779u, 0x96209720u, 0x96ffcc00u};
} // namespace

PC* APP::load_player(const Vec2& position, Profile* profile, Node* sibling, bool insignia, bool stage_factor,
                     int lamp_color) {
    if (!profile) return nullptr;
    const char* name = profile->m_name.c_str();
    Log::write(1, 2, "APP::load_player initiated successful for %s.", name);
    // The machine's file belongs to the profile's slot; the profile's own text is never a path.
    PM* pm = PM::instance();
    int slot = pm ? pm->slot_of(profile) : -1;
    if (profile->m_player_file.empty() || slot < 0) {
        // A new profile has no machine yet and the caller builds one: no error, a line of the client log.
        Log::write(0, 2, "APP::load_player %s failed (no player_file).", name);
        return nullptr;
    }
    const std::string file = PM::player_path(slot + 1);
    if (!std::filesystem::exists(file)) {
        // The profile was saved without its machine (or the file was removed): the caller gives the
        // player a fresh machine.
        Log::write(0, 3,
                   "ERROR: APP::load_player: the machine file %s of %s is missing, a fresh machine is made.",
                   file.c_str(), name);
        return nullptr;
    }
    std::vector<Node*> parts;
    load_creature(file, &parts, sibling);
    if (parts.empty()) {
        Log::write(0, 3, "APP::load_player failed for %s.", name);
        return nullptr;
    }

    PC* creature = nullptr;
    for (Node* part : parts) {
        if (is_a(part, PC::CODE)) creature = static_cast<PC*>(part);
        if (!is_a(part, BODY_CODE)) continue;
        Body* body = static_cast<Body*>(part);
        if (body->m_mass < 0.0001f) body->wake(false);
        body->position() = body->position().plus(position);
        Vec2 jitter = g_engine ? Vec2(g_engine->random_float(-5, 5), g_engine->random_float(-5, 5)) : Vec2();
        body->old_position() = body->old_position().plus(position).plus(jitter);
        quench(body);
    }
    if (!creature) {
        Log::write(0, 3, "ERROR: APP::load_player found no pilot in the machine of %s.", name);
        return nullptr;
    }

    profile->m_pilot.set(creature);
    creature->m_profile = profile;
    creature->set_active(2);
    creature->m_ai = true;
    creature->m_owner.set(creature);
    creature->m_layer = 11;
    creature->m_opacity = 1.0f;
    creature->m_energy = 0;
    creature->m_level = 4.0f;
    creature->m_shock_value = 0.02f;
    creature->m_belongs = 7;
    creature->set_max_health(100);
    creature->m_thrust_factor = 1.0f;
    if (stage_factor)
        creature->m_thrust_factor = std::clamp(1.2f - 0.025f * float(profile->m_stage_count), 1.0f, 1.2f);
    creature->m_ambient = 0.2f;
    creature->m_shading = 1.0f;
    creature->m_invulnerable = false;
    creature->m_stuck = false;
    creature->set_density(DBG_DENSITY_HAMMER);
    creature->m_fDensity2 = DBG_DENSITY_HAMMER;

    if (insignia) dress_by_rank(profile, sibling);

    for (Node* part : parts) {
        if (!is_a(part, Bonus::CODE)) continue;
        Bonus* item = static_cast<Bonus*>(part);
        if (item->m_type == 32) {
            creature->m_armour.emplace_back(item);
            show_sorted(item);
        } else if (item->m_type == 64 || item->m_type == 128) {
            creature->m_weapons.emplace_back(item);
            show_sorted(item);
        }
    }
    for (Node* child : creature->m_children) {
        if (!is_a(child, Bonus::CODE)) continue;
        Bonus* item = static_cast<Bonus*>(child);
        int kind = item->m_type & 0x3ffff;
        if (kind == 2 || kind == 16) {
            creature->m_items.emplace_back(item);
            show_sorted(item);
        }
    }

    make_banner(creature, profile, 0, sibling);
    creature->relink();
    creature->set_grip(false, false, false);

    if (creature->m_weapons.empty())
        if (Bonus* weapon = create_item(creature->position(), 199, sibling, 1.0f))
            creature->pickup(weapon, false);

    if (lamp_color != 0)
        if (Body* lamp = create_bonus(creature->position().plus(Vec2(0, 20)), 67)) {
            if (lamp_color >= 1 && lamp_color <= 4) {
                uint32_t argb = LAMP_COLORS[lamp_color - 1];
                lamp->m_glowcolor = int(argb);
                lamp->m_lightcolor = Color4::from_argb(argb);
            }
            lamp->m_layer = 0;
            SG* sg = SG::instance();
            if (!sg || !sg->insert(lamp, creature, true)) {
                delete lamp;
            } else {
                lamp->m_owner.set(creature);
                creature->create_joint(creature, lamp, 5, 5.0f, 1.0f, 1.0f, 0, 18.0f, 0, -14.0f, 0, 0, 0.5f,
                                       10, true, 1000000, false, "", false);
            }
        }

    Node* twin_sibling = !creature->m_armour.empty()    ? creature->m_armour.back().get()
                         : !creature->m_weapons.empty() ? creature->m_weapons.back().get()
                                                        : nullptr;
    if (twin_sibling) creature->get_twin(twin_sibling, true);

    Log::write(1, 2, "APP::load_player finished successful for %s.", name);
    return creature;
}

namespace {
struct QuitButton {
    const char* name;
    float y;
};
const QuitButton QUIT_BUTTONS[4] = {
    {"QUIT_CANCEL", -75}, {"QUIT_RESTART", -25}, {"QUIT_MENUE", 25}, {"QUIT_WINDOWS", 75}};
} // namespace

bool open_quit_menu() {
    if (is_title_level(g_current_level)) {
        APP::exit_game();
        return true;
    }
    if (g_quit_menu[0].is_null() && g_game_dt == 0) {
        STATE = 999;
        return true;
    }
    g_quit_requested = true;
    if (!g_quit_menu[0].is_null()) return false;
    SG* sg = SG::instance();
    for (int k = 1; k <= 4; ++k) {
        if (!g_quit_menu[k - 1].is_null()) return false;
        const std::string text = dialog_text(dialog_lines::QUIT_MENU, k - 1);
        Button* button = new Button();
        button->setup(0, QUIT_BUTTONS[k - 1].y, 45, 44, "button1_free", "button1_focus", "button1_click", 2,
                      1.0f, QUIT_BUTTONS[k - 1].name, text.c_str());
        button->m_action = 0;
        button->load();
        if (!sg || !sg->add(button, 0)) {
            delete button;
            continue;
        }
        g_quit_menu[k - 1].set(button);
    }
    set_cursor(0, 1.0f, false, "cursor_editor", "QUIT");
    enter_menu("QUIT");
    g_quit_menu_up = true;
    return true;
}

void close_quit_menu() {
    SG* sg = SG::instance();
    for (Link& l : g_quit_menu) {
        if (sg && !l.is_null()) sg->kill(l.get());
        l.set(nullptr);
    }
    clear_cursor("QUIT");
    leave_menu("QUIT");
    close_help();
    g_quit_menu_up = false;
    g_quit_requested = false;
}

namespace {
template <class Drop> void prune_links(std::vector<Link>& links, Drop drop) {
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const Link& l) {
                                   Node* target = l.get();
                                   if (!target) return true;
                                   return is_a(target, BODY_CODE) && drop(static_cast<Body*>(target));
                               }),
                links.end());
}
} // namespace

void prune_links_zero(std::vector<Link>& links) {
    prune_links(links, [](Body* b) { return b->health == 0; });
}

void prune_links_nonzero(std::vector<Link>& links) {
    prune_links(links, [](Body* b) { return b->m_fx_host_state != 0; });
}
