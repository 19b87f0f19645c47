#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's first competition, on the field before the crowd. The first visit opens with an interlude of
// four captions among flowers and falling roses under its own music. Then the throwing contest: a fresh
// machine with the star mace, which it throws at seven targets while the judge comments. It is won when
// at most one target is left standing while the mace is in hand, lost when the thrown mace is gone; the
// lost contest destroys the player's machine and the death sequence offers this field again.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's post.
std::vector<Link>& post = LIST9;
// LIST5: the judge (character 19).
std::vector<Link>& judges = LIST5;
// LIST10: the targets still standing.
std::vector<Link>& targets = LIST10;
// LIST8: the mace, the last weapon of the player's machine when it was built.
std::vector<Link>& mace = LIST8;
// INT1: the number of targets at the last count.
int& counted = INT1;
// FLOAT1: the level of the interlude's music.
float& music = FLOAT1;
// LINK7, LINK6, LINK10: the interlude's three flower decors.
Link& first_decor = LINK7;
Link& second_decor = LINK6;
Link& third_decor = LINK10;

constexpr int MACE = 212;
constexpr int HINT = 177, RULES = 64, JUDGE_TALK = 65;
constexpr int RULES_PORTRAIT = 13, RULES_BACKGROUND = 3;
constexpr const char* OWN_LEVEL = "KADISH_comp2.seria";
// The highest the machine may rise: the line y = 27.
constexpr float CEILING = 27;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Floater* player_machine() {
    return as_floater(first_player().get());
}
Node* judge() {
    return entry(judges, 0).get();
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}
void sound(const char* name, Node* source, float volume) {
    if (SX* sx = SX::instance())
        sx->play_at(5, name, source, volume, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
}
// Targets that are gone, or dying, leave the list.
void drop_fallen_targets() {
    std::erase_if(targets, [](const Link& l) {
        const Body* b = as_body(l.get());
        return !l.get() || (b && b->m_fx_host_state != 0);
    });
}

void build(const Script_ID& r) {
    using namespace throwing_field;
    post.clear();
    post.emplace_back(level_object(POST));
    judges.assign(1, Link(find_human_set_character(JUDGE, JUDGE_CHARACTER)));
    targets.clear();
    for (int64_t id : TARGETS)
        if (Node* target = level_object(id)) targets.emplace_back(target);
    mace.clear();
    if (PC* player = Create_player(link_position(post[0]), first_profile(), MACE, 0, 0, nullptr, 1, 1, 1)) {
        g_players.push_back(PlayerRow{Link(player)});
        if (!player->m_weapons.empty()) mace.push_back(player->m_weapons.back());
    }
    if (Profile* p = first_profile()) p->m_episode = dialog_text(dialog_lines::KADISH_EPISODE, 0);
    counted = int(targets.size());
    if (r.m_state == 0) {
        if (SX* sx = SX::instance())
            sx->play_at(17, "interlude", scene_root_first(), 75, 1.0f, &music, nullptr, &g_effect_volume2,
                        true, false);
        music = 0.01f;
    }
    SUPPLY_STAGE = true;
    start_crowd(0);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Profile* p = first_profile()) p->start_stage();
    DAY_TIME = 19;
    NEXT_LEVEL = OWN_LEVEL;
    LEVEL_INIT = true;
}

// ---- the interlude ----

void hint() {
    play_dialog_at(HINT, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
}
// The interlude's captions: the opening one, then the three titles.
bool title(int n) {
    const std::string text = n == 0 ? dialog_text(dialog_lines::KADISH_OPENING, 0)
                                    : dialog_text(dialog_lines::KADISH_TITLES, n - 1);
    return overlay_text_step(text.c_str(), 3.0f, "black", false);
}
void music_up() {
    if (music < 1) music = std::min(1.0f, music + g_real_dt * 0.2f);
}
// While a title shows: roses on the first decor, and the step's own decor grown once.
void flowers(Link& decor, int kind) {
    if (!first_decor.is_null()) rose_shower(first_decor);
    if (decor.is_null()) make_caption_decor(decor, kind);
}

void interlude(Script_ID& r) {
    hint();
    switch (r.m_step) {
    case 0:
        if (title(0)) {
            rewind(HINT);
            r.m_step = 1;
        }
        return;
    case 1:
        if (title(1)) {
            rewind(HINT);
            r.m_step = 2;
        } else if (first_decor.is_null()) {
            make_caption_decor(first_decor, 3);
        } else {
            rose_shower(first_decor);
        }
        break;
    case 2:
        flowers(second_decor, 2);
        if (title(2)) {
            rewind(HINT);
            r.m_step = 3;
        }
        break;
    case 3:
        flowers(third_decor, 1);
        if (title(3)) {
            rewind(HINT);
            for (Link* decor : {&first_decor, &second_decor, &third_decor}) {
                if (Node* d = decor->get()) sg_kill(d);
                decor->set(nullptr);
            }
            r.m_state = 1;
            r.m_step = 0;
        }
        break;
    default:
        break;
    }
    music_up();
}

// ---- the contest ----

void music_down() {
    if (music > 0) music = std::max(0.0f, music - 2 * g_real_dt);
}
bool judge_says(int first, int last) {
    return play_dialog_on(JUDGE_TALK, judge(), first, last, true, 0, 0, 0);
}
bool holds_mace() {
    Floater* machine = player_machine();
    return machine && !machine->m_weapons.empty();
}
bool mace_gone() {
    return entry(mace, 0).get() == nullptr;
}

void contest(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::THROWING_CAPTION, 0).c_str(), 3.0f, "black", true);
        play_dialog_at(RULES, Vec2(0, -60), 0, 3, 0, RULES_PORTRAIT, RULES_BACKGROUND, 0);
        if (shown) r.m_step = 1;
        music_down();
        return;
    }
    case 1:
        if (judge_says(0, 2) && judge_says(2, 3)) {
            if (SX* sx = SX::instance())
                sx->play_at(5, "aplause_02", judge(), 40, 1.0f, nullptr, nullptr, &g_effect_volume, false,
                            false);
            release_players(true);
            r.m_step = 2;
        }
        music_down();
        return;
    case 2:
        // Aiming: the mace is in hand; the win is counted only here.
        if (player_machine() && !holds_mace()) r.m_step = 3;
        if (targets.size() < 2) {
            freeze_players(0.6f, true);
            r.m_step = 5;
        }
        return;
    case 3: {
        // The mace in flight: back in hand, gone, or falling after its rise.
        if (holds_mace()) r.m_step = 2;
        if (mace_gone()) {
            r.m_step = 6;
            return;
        }
        Body* thrown = as_body(entry(mace, 0).get());
        if (!(thrown->velocity().y > 0)) return;
        if (int(targets.size()) < counted) {
            counted = int(targets.size());
            sound("aplause_01", judge(), 60);
        } else {
            sound("crowd_medium_loose", judge(), 60);
        }
        r.m_step = 4;
        return;
    }
    case 4:
        // The mace down: taken up again, or lost where it lies.
        if (holds_mace()) {
            if (SX* sx = SX::instance()) {
                const std::string cheer = sx->pick_variant("crowd_medium_win_01");
                sx->play_at(5, cheer.c_str(), judge(), 30, 1.0f, nullptr, nullptr, &g_effect_volume, false,
                            false);
            }
            r.m_step = 2;
        }
        if (mace_gone()) {
            freeze_players(0.6f, true);
            sound("crowd_arena_loose", judge(), 100);
            r.m_step = 6;
        }
        return;
    case 5:
        // Won: the letters and the jingle run, the judge's last word, then the score screen.
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        if (judge_says(4, 5)) score_it(OWN_LEVEL, 5.0f);
        return;
    case 6:
        // Lost: the judge says so and the machine is destroyed; the death sequence follows.
        if (judge_says(3, 4))
            if (Creature* machine = as_creature(first_player().get())) machine->destroy();
        return;
    default:
        return;
    }
}

} // namespace

void scene_throwing(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    confine_fighter(first_player().get(), true);
    order_approach(first_player(), entry(post, 0), 30, 5, nullptr);
    crowd_rhythm(g_excitement);
    drop_fallen_targets();
    if (Body* machine = as_body(first_player().get()); machine && machine->position().y < CEILING)
        machine->position().y = CEILING;
    switch (record.m_state) {
    case 0:
        interlude(record);
        break;
    case 1:
        contest(record);
        break;
    default:
        break;
    }
}
