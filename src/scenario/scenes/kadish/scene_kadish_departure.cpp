#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's farewell: no machine and no fight. Five figures talk, the main speaker asks whether the player
// takes the main road to KELETE together with the companion; yes leads to KELETE's entrance with the
// sun blade unlocked and leaves the record at part 1, which KELETE's scenes read; no leads to its yard
// alone and leaves the record at part 0, so a later visit asks again.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST4: the speakers: 0 the main speaker (13), 1 the second, 2 the guide (8), 3 the fourth, 4 the
// companion (21).
std::vector<Link>& speakers = LIST4;
// EXTRA_VOLUME: the quiet music's level, swelling while the talk runs.
float& music_level = EXTRA_VOLUME;

constexpr int MAIN = 0, SECOND = 1, GUIDE = 2, FOURTH = 3, COMPANION = 4;
constexpr int TALK = dialog_lines::DEPARTURE_LONG_TALK.dialog,
              QUESTION = dialog_lines::DEPARTURE_QUESTION.dialog;
constexpr int ALONE = 96, TOGETHER = 97;
// The sun blade: weapon 239, bit 239 - 198 of the weapon lock.
constexpr uint64_t SUN_BLADE_BIT = uint64_t(1) << (239 - 198);

Node* speaker(int i) {
    return size_t(i) < speakers.size() ? speakers[size_t(i)].get() : nullptr;
}
bool say(int dialog, int who, int first, int last) {
    return play_dialog_on(dialog, speaker(who), first, last, true, 0, 0, 0);
}
Node* first_object() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    speakers.emplace_back(find_human_set_character(kadish_senehirim::MAIN_SPEAKER, 13));
    speakers.emplace_back(level_object(kadish_senehirim::SECOND_SPEAKER));
    speakers.emplace_back(find_human_set_character(kadish_senehirim::GUIDE, 8));
    speakers.emplace_back(level_object(kadish_senehirim::FOURTH_SPEAKER));
    speakers.emplace_back(find_human_set_character(kadish_senehirim::COMPANION, 21));
    g_camera_watch[0] = speakers[MAIN];
    DAY_TIME = 12;
    spawn_clouds();
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    LEVEL_INIT = true;
}

// The long talk, then the question; 2 yes, 4 no, anything else: not yet.
int talk_and_ask() {
    if (!(say(TALK, MAIN, 0, 7) && say(TALK, SECOND, 8, 10) && say(TALK, MAIN, 11, 35) &&
          say(TALK, GUIDE, 36, 37) && say(TALK, SECOND, 38, 40) && say(TALK, GUIDE, 41, 52) &&
          say(TALK, MAIN, 53, -1)))
        return 0;
    return ask_dialog_on(QUESTION, speaker(MAIN), 53, -1, true);
}

void leave(const char* level) {
    set_level_to_load(level);
    g_bloom_opacity = GFX_BLOOM_OPACITY;
}

} // namespace

void scene_kadish_departure(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (record.m_state != 0) return;
    switch (record.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::DEPARTURE_CAPTION, 0).c_str(), 3.0f, "black", true);
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (!shown) break;
        if (SX* sx = SX::instance())
            sx->play_at(15, "quiet_theme", first_object(), 100, 1.0f, &music_level, nullptr, &g_effect_volume,
                        true, true);
        g_bloom_opacity = 0.4f;
        record.m_step = 1;
        break;
    }
    case 1: {
        approach_up(music_level, 1, 0.15f, g_game_dt);
        const int answer = talk_and_ask();
        if (answer == 2) record.m_step = 2;
        if (answer == 4) record.m_step = 3;
        break;
    }
    case 2:
        if (say(TOGETHER, MAIN, 0, 18) && say(TOGETHER, COMPANION, 18, -1) &&
            overlay_fade_step(3.0f, "black")) {
            record.m_state = 1;
            if (Profile* p = first_profile()) {
                p->m_weapon_lock |= SUN_BLADE_BIT;
                p->add_biography(9, 1, dialog_text(dialog_lines::DEPARTURE_BIOGRAPHY, 0), "");
            }
            leave("KELETE_entrance.seria");
        }
        break;
    case 3:
        if (say(ALONE, MAIN, 0, 6) && say(ALONE, FOURTH, 7, 8) && say(ALONE, MAIN, 9, -1) &&
            overlay_fade_step(3.0f, "black"))
            leave("KELETE_yard.seria");
        break;
    default:
        break;
    }
}
