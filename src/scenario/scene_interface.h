// Everything a scene may use: a scene file (src/scenario/scenes/<region>/) includes this header and the
// object ids of its chapter (scenario/campaign/<region>.h), nothing else; scripts/check-layers holds it.
// What is here is what the scenes of the scenario script work with; a scene that needs something new
// adds it here, where everyone sees it, rather than reaching past it.
#pragma once

// The scene table: the scenes' entries, which each scene file defines.
#include "scenario/scene_table.h"

// The stage: the stage variables and lists (core), the scenario's per-level values, the level keys, the
// players of the level and the records the scenes read and set (the profiles, their scenario records and
// characters, the configuration).
#include "core/character.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/language.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/profiler.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/players.h"
#include "scenario/stage.h"
#include "scene/level_keys.h"

// The level's objects: found by role (one lookup, a miss is told), added, killed, built and joined.
#include "core/class_codes.h"
#include "core/mesh.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "physics/spa_decor.h"
#include "scenario/level_objects.h"
#include "scene/sg.h"

// The fighters: machines, pilots, figures, creatures and their weapons and items.
#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/floater.h"
#include "actors/human.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "actors/weapon.h"

// Spawners and prefabs: enemies by kind and tier, named characters, bosses, creatures, items, rewards,
// and the players' machines.
#include "content/bonus_catalogue.h"
#include "content/bosses.h"
#include "content/creatures.h"
#include "content/items.h"
#include "content/machines.h"
#include "content/prefab.h"
#include "content/rewards.h"
#include "content/spawners.h"
#include "scenario/create_player.h"
#include "scenario/enemy_spawners.h"
#include "scenario/fighter_hooks.h"
#include "scenario/line_up.h"

// Orders, fighter groups and the fight's bookkeeping; the arena, its bounds and the crowd.
#include "scenario/arena.h"
#include "scenario/coins.h"
#include "scenario/crowd.h"
#include "scenario/fight_steps.h"
#include "scenario/gauntlet.h"
#include "scenario/siege_plan.h"
#include "scenario/last_stand.h"
#include "scenario/orders.h"

// Dialogs and questions, the announcer and the text of the dialog file.
#include "core/dialog_lines.h"
#include "scenario/announcer.h"
#include "scenario/crossroad.h"
#include "scenario/script_dialogs.h"
#include "ui/dm.h"

// Cut-scenes, screen transitions, the victory, the score screen, the game task's slow motion and the
// way back to the menu.
#include "scenario/cutscenes.h"
#include "scenario/end_titles.h"
#include "scenario/exit_to_menu.h"
#include "scenario/game_task.h"
#include "scenario/score_screen.h"
#include "scenario/shop.h"
#include "scenario/transition_steps.h"

// Camera, sky, effects and sound levels.
#include "scene/camera.h"
#include "scene/fx.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/screen_effects.h"
#include "scene/sky.h"
#include "scene/sky_math.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "scene/video_task.h"

// The interface pieces a scene shows: the HUD, the dialog panel, overlays, the commentator's booth, the
// barometer, text boxes, buttons and sliders, the menus and the fight reactions.
#include "ui/barometer.h"
#include "ui/button.h"
#include "ui/commentator.h"
#include "ui/dialog_panel.h"
#include "ui/hud.h"
#include "ui/menu_actions.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "ui/reactions.h"
#include "ui/replica.h"
#include "ui/slider.h"

// The player's hand as the menus read it: the input task, the pointing devices and the frame's lists.
#include "core/frame_buffers.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "scenario/profile_slots.h"
#include "scenario/scenario_input.h"

// The bazaar's pieces: the cast, the shelves, the weapon of the day and its panel, the signs, the hint
// stand and the shop screen.
#include "scenario/ask_sign.h"
#include "scenario/bazaar.h"
#include "scenario/hint_stand.h"
#include "scenario/shop.h"
#include "scenario/weapon_of_the_day.h"
#include "ui/popups.h"

// The modes' own pieces: the booth fights' standings, the hammer-ball games and the hunt.
#include "scenario/booth.h"
#include "scenario/hammerball.h"
#include "scenario/hammerball_team.h"
#include "scenario/hunt.h"

// The first profile: the campaign's player, whose records and purse the scenes read and set.
inline Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}
