/*
 * Builds the level's scene tree, reads level files into it and draws the bodies of a frame. Level
 * values are globals generated from the LEVEL_KEYS list, and the SG constructor binds them as
 * properties, so reading a level writes straight into variables the rest of the game uses. Reading
 * and loading are separate steps: sg_read_level fills the values and the tree, then SG::load
 * fetches sprites, starts the loops and copies derived values. Physics and joints are reached
 * through g_world_hooks, whose entries are tested before use. Within a frame, render must come
 * first, because it fills the lists that render_gui and render_superlay draw.
 */
#include "scene/sg.h"

#include "scene/hooks.h"

#include "core/factory.h"
#include "core/input_task.h"
#include "core/log.h"
#include "core/node.h"
#include "core/frame_buffers.h"
#include "core/property.h"
#include "core/game_file.h"
#include "scene/graphics.h"
#include "scene/level_limits.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/scene_level.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <cinttypes>

#define LEVEL_DEFINE(kind, key, name, value, when) Level##kind name = value;
LEVEL_KEYS(LEVEL_DEFINE)
#undef LEVEL_DEFINE

Sprite*& g_background1 = g_scene_level.background1;
Sprite*& g_background2 = g_scene_level.background2;
Sprite*& g_background3 = g_scene_level.background3;
Link& g_flee_point = g_scene_level.flee_point;
float (&g_arena_bounds)[4] = g_scene_level.arena_bounds;

SG* g_sg = nullptr;

// The generated names plus the hand-written "m_root" must come to 41: a longer list does not
// compile, while a shorter one would leave null entries at the end. The order matches the
// add_property calls in the constructor.
const char* const SG_LEVEL_KEYS[41] = {
#define LEVEL_KEY_NAME(kind, key, name, value, when) #key,
    LEVEL_KEYS(LEVEL_KEY_NAME)
#undef LEVEL_KEY_NAME
        "m_root",
};

namespace {
// The last column of the level keys: kept from the last level (Level) or set before every load (Omittable).
constexpr bool Level = false, Omittable = true;
} // namespace

// Two complementary passes over the same list: here the keys whose last column is false, then
// sg_reset_level_omissions for those where it is true. Together they set each key exactly once.
void sg_reset_level_defaults() {
#define LEVEL_RESET(kind, key, name, value, when)                                                            \
    if (!when) name = value;
    LEVEL_KEYS(LEVEL_RESET)
#undef LEVEL_RESET
    sg_reset_level_omissions();
}

void sg_reset_level_omissions() {
#define LEVEL_RESET_OMITTED(kind, key, name, value, when)                                                    \
    if (when) name = value;
    LEVEL_KEYS(LEVEL_RESET_OMITTED)
#undef LEVEL_RESET_OMITTED
}

namespace {

// The error line of a refused remove or kill, with the whole 64-bit id.
void log_refusal(const char* operation, const Node* node) {
    Log::write(0, 3, "ERROR: SG::%s failed, with %s, m_iId = %" PRId64 ".", operation,
               node->m_classname.c_str(), node->m_iId);
}

// A sound or sprite name from the level file may become a file name that the resource manager opens;
// one that leaves the game folder is refused with an error line.
bool safe_resource_name(const std::string& name) {
    // The resolved path is dropped; only whether the name resolves matters here.
    std::string path;
    return resolve_game_file(name, path);
}

// An empty or refused name, or no sound system, just means no loop, so a level without ambience
// still loads.
void play_loop(int category, const std::string& name, Node* source, float volume, float* slot) {
    if (name.empty() || !safe_resource_name(name)) return;
    SX* sx = SX::instance();
    if (!sx) return;
    sx->play_at(category, name.c_str(), source, volume, 1.0f, slot, nullptr, &g_effect_volume, true, false);
}

// An empty name gives null without an error line, since a level need not use all three
// backgrounds. A sprite that cannot be found is logged and also gives null, and SG::load goes on.
Sprite* load_background(int n, const std::string& name) {
    if (name.empty() || !safe_resource_name(name)) return nullptr;
    Sprite* sprite = g_resources ? g_resources->get_sprite(name.c_str()) : nullptr;
    if (!sprite) {
        Log::write(1, 2, "ERROR: SG::load, can't load m_backfilename%i = %s", n, name.c_str());
        Log::write(1, 1, "ERROR: SG::load, can't load m_backfilename%i = %s", n, name.c_str());
    }
    return sprite;
}

void clear_world() {
    if (g_world_hooks.clear_world) g_world_hooks.clear_world();
}

} // namespace

uint32_t g_sg_generation = 0;

SG::SG() {
    g_sg = this;
    ++g_sg_generation;
    m_classname = "SG";
    // The root exists with id 1 from the start, so find(1) and the refusals in remove and kill
    // work before a level is read.
    m_root = new Node();
    m_root->set_id(1);
// Each property holds the address of a global, not of a member. The values therefore outlive this
// SG, and a later SG starts with whatever they hold.
#define LEVEL_PROPERTY(kind, key, name, value, when) add_property(new kind##Property(#key, &name));
    LEVEL_KEYS(LEVEL_PROPERTY)
#undef LEVEL_PROPERTY
    add_property(new ObjectProperty<Node>("m_root", &m_root));
    Log::write(1, 2, "SG created successful.");
}

SG::~SG() {
    ++g_sg_generation;
    // The world names the bodies and joints of this tree: nothing may walk them once they are gone,
    // and what the world kept of them (contact memory, awake count) goes with them.
    clear_world();
    delete m_root;
    m_root = nullptr;
    // The second call drops whatever was entered in the world while the tree was being destroyed.
    clear_world();
    // If another SG was constructed after this one, g_sg already names that one and must stay.
    if (g_sg == this) g_sg = nullptr;
}

bool SG::post_load() {
    // Clamping comes before the root test, so the values are limited even when there is no tree.
    sg_clamp_level_keys();
    if (!m_root) return true;
    // Links to id 1 find the root whatever id it was given: the root takes id 1, and its children
    // with it, so that what is found by id is written back as the same id.
    if (m_root->m_iId != 1) {
        Log::write(0, 3, "ERROR: SG: the root node has m_iId = %" PRId64 "; 1 is used.", m_root->m_iId);
        m_root->set_id(1);
    }
    return m_root->relink();
}

bool SG::load() {
    // Raised before anything can fail, so knowledge of the old bodies is outdated even when the
    // load returns false.
    ++g_sg_generation;
    g_background1 = load_background(1, LEVEL_BACKFILENAME1);
    g_background2 = load_background(2, LEVEL_BACKFILENAME2);
    g_background3 = load_background(3, LEVEL_BACKFILENAME3);
    // A failure here leaves the new backgrounds in place, but the loops are not started, and the
    // arena bounds and flee point keep their earlier values.
    if (!m_root || !m_root->load()) return false;

    Node* layer = world();
    play_loop(17, AMBIENT_NAME_01, layer, 80, nullptr);
    play_loop(17, AMBIENT_NAME_02, layer, 50, nullptr);
    // The wind volume grows with the force up to 70: a force of 9000 gives about 10, and from
    // about 63000 on it stays at 70.
    if (WIND_FORCE != 0 && ENV_EXTERNAL)
        play_loop(17, "wind_01", layer, clamp(WIND_FORCE * 0.0011111f, 0, 70), nullptr);

    g_arena_bounds[0] = LEVEL_HIGHT_X;
    g_arena_bounds[1] = LEVEL_HIGHT_Y;
    g_arena_bounds[2] = LEVEL_LOW_X;
    g_arena_bounds[3] = LEVEL_LOW_Y;

    // Zeroed before its address is handed over as the level slot of the ring loop.
    g_ring_level = 0;
    play_loop(0, "post_explo", layer, 25, &g_ring_level);

    g_flee_point.set(m_root->find(100));
    Log::write(1, 2, "SG::load finished successful.");
    return true;
}

bool sg_read_level(const std::string& name) {
    if (!g_sg) return false;
    std::string path;
    // Up to here nothing has changed, so a refused name leaves the current level as it was. From
    // the next step on, defaults are set and the world is cleared even if the reading then fails.
    if (!resolve_game_file(std::string(LEVEL_FOLDER) + name, path)) return false;
    // Only the omittable keys are reset. Any other key that the file does not set keeps its value
    // from the previous level.
    sg_reset_level_omissions();
    // The old level's bodies go with the old tree.
    clear_world();
    bool ok = load_object(g_sg, path);
    // Clears again after the reading, on success and on failure, so that nothing entered in
    // between stays.
    clear_world();
    return ok;
}

// The world layer is known only by its place as first child, so a change in the order of the
// root's children changes where add, insert and take_owned work.
Node* SG::world() const {
    if (!m_root || m_root->m_children.empty()) return nullptr;
    return m_root->m_children.front();
}

bool SG::add(Node* object, int where) {
    Node* layer = world();
    if (!object || !layer) return false;
    return layer->add(object, where);
}

bool SG::insert(Node* object, Node* sibling, bool after) {
    Node* layer = world();
    if (!object || !layer) return false;
    // Without a sibling there is no side to choose, so `after` is ignored.
    if (!sibling) return layer->add(object, 0);
    return layer->add(object, sibling, after);
}

bool SG::add_to_root(Node* object) {
    if (!object || !m_root) return false;
    return m_root->add(object, 0);
}

int SG::take_owned(int64_t owner_id, std::vector<Node*>& out) {
    Node* layer = world();
    if (!layer) return 0;
    // The list may already hold nodes, and only the new ones are counted: with 3 before and 5
    // after, the result is 2.
    const size_t before = out.size();
    layer->take_owned(owner_id, out);
    return int(out.size() - before);
}

Node* SG::find(int64_t id) {
    if (!m_root) return nullptr;
    if (id == 1) return m_root;
    return m_root->find(id);
}

Node* SG::pick(const Vec2& point, bool from_screen, bool only_with_help) {
    return m_root ? m_root->hit_test(point, from_screen, only_with_help) : nullptr;
}

void SG::select_in_rect(const Vec2& corner_a, const Vec2& corner_b, std::vector<Node*>& out) {
    if (m_root) m_root->query(corner_a, corner_b, out);
}

bool SG::remove(Node* node, bool deactivate) {
    if (!node) return false;
    Node* master = node->m_master.get();
    if (node == m_root || node->m_iId == 1 || !master) {
        log_refusal("remove", node);
        return false;
    }
    Node* removed = master->remove(node);
    // Confirms by id and code that the parent took out the node that was asked for. The parent has
    // already acted by now, so false from here does not promise an unchanged tree.
    if (!removed || removed->m_iId != node->m_iId || removed->m_code != node->m_code) {
        log_refusal("remove", node);
        return false;
    }
    // The node has left its parent but still exists; nothing is destroyed here.
    if (deactivate) node->take_active();
    return true;
}

bool SG::kill(Node* node) {
    if (!node) return false;
    if (node == m_root || node->m_iId == 1 || node->m_master.is_null()) {
        log_refusal("kill", node);
        return false;
    }
    // The node stays in the tree and can still be found until it is purged, so callers may kill
    // while walking the children.
    node->disable();
    return true;
}

bool SG::update_joints(int pass) {
    if (g_world_hooks.joint_pass) g_world_hooks.joint_pass(pass);
    return true;
}

bool SG::remove_joints(int64_t id_a, int64_t id_b) {
    return g_world_hooks.remove_joints && g_world_hooks.remove_joints(id_a, id_b);
}

bool SG::render() {
    // The lists name this frame's bodies only; a pass that stopped early must not leave last frame's
    // entries, which the next purge may have destroyed.
    m_gui.clear();
    m_superlay.clear();
    if (!g_world_hooks.body_count || !g_world_hooks.body) return true;
    for (int i = 0; i < g_world_hooks.body_count(); ++i) {
        bool superlay = false;
        Graphics* body = g_world_hooks.body(i, superlay);
        if (!body) continue;
        // Superlay is tested before the GUI flag, so a body with both goes to the superlay list
        // only.
        if (superlay) {
            m_superlay.push_back(body);
            continue;
        }
        if (body->m_gui) {
            m_gui.push_back(body);
            continue;
        }
        // A container draws its children first and itself over them; other bodies are drawn
        // beneath their children. Decoys come in two passes, 0 before and 1 after, and the first
        // step that returns false ends the whole frame's drawing.
        bool ok;
        if (body->m_container)
            ok = body->render_decoys(0) && body->render_children() && body->render() &&
                 body->render_decoys(1) && body->render_effects();
        else
            ok = body->render_decoys(0) && body->render() && body->render_children() &&
                 body->render_decoys(1) && body->render_effects();
        if (!ok) return false;
    }
    return true;
}

bool SG::render_gui() {
    for (Node* n : m_gui)
        if (!(n->render() && n->render_children() && n->render_effects())) return false;
    // Reached only when every node was drawn. After a failure the list keeps its entries until the
    // next render clears it.
    m_gui.clear();
    return true;
}

bool SG::render_superlay() {
    for (Node* n : m_superlay) {
        bool ok = n->m_container ? n->render_children() && n->render()
                                 : n->render() && n->render_children() && n->render_effects();
        if (!ok) return false;
    }
    m_superlay.clear();
    // Cursors come last so that they lie above the superlay; the editor shows none of them.
    if (!g_editor_on) {
        for (InputDevice* device : g_active_devices) {
            Node* cursor = device ? device->m_cursor.get() : nullptr;
            if (cursor && !(cursor->render() && cursor->render_children() && cursor->render_effects()))
                return false;
        }
    }
    return true;
}
