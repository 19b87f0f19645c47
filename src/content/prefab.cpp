/*
 * Creates single bodies and joints for the builders and ties them to a parent. The attach
 * functions share one path: the anchor is worked out in the parent's frame and turned into a world
 * point, the part's centre is set off from it, make_part puts the body into the scene, and joints
 * are added if the part can move. The offset of the centre is also the main joint's length, so the
 * joint starts at rest. add_part is the exception, since it makes the part a child of the core and
 * needs no joint.
 */
#include "content/prefab.h"

#include "core/log.h"
#include "core/mesh.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "physics/scene_access.h"

#include <cmath>

// Joint creation is judged by its effect: the length of a's joint list is compared before and
// after, and the new joint is then taken from the end where append put it. The pointer refers to a
// joint in a's list.
Joint* prefab_joint(Body* a, Body* b, const PrefabJoint& j) {
    if (!a || !b) return nullptr;
    const size_t before = a->m_joints.size();
    a->create_joint(a, b, j.type, j.radius, j.fake, j.strength, j.shift_a.x, j.shift_a.y, j.shift_b.x,
                    j.shift_b.y, j.angle, j.constrain, j.renderable, j.necess, j.append, j.lifetime,
                    j.hand_over, j.overlay, j.softup);
    if (a->m_joints.size() == before) return nullptr;
    return j.append ? a->m_joints.back() : a->m_joints.front();
}

Body* add_part(Body* core, float dx, float dy, float width, float height, float scale, const char* sprite,
               const char* glare_sprite, float ambient, float wheeling, float fxwidth, float glare_ex) {
    if (!core) return nullptr;
    Body* part = new Body();
    // The shape is given in world coordinates from the core's present position, so the core must
    // already stand in its place.
    part->set_shape(core->position().x + dx, core->position().y + dy, width, height, 50, 0, -1);
    if (!core->add(part, 0)) {
        delete part;
        return nullptr;
    }
    part->m_meta = 12;
    part->m_owner.set(core);
    part->m_wheeling = wheeling;
    // The core's ambient is read once, here. Set it before adding parts; a later change does not
    // reach them through this sum.
    part->m_ambient = ambient + core->m_ambient;
    part->m_spritename = sprite ? sprite : "";
    part->m_glare_ex = glare_ex;
    part->m_spritename_glare = glare_sprite ? glare_sprite : "";
    part->load();
    if (fxwidth != 0) {
        part->m_fxwidth = fxwidth;
        part->m_fxwidth_opacity = 0.7f;
    }
    // The box was made at its unscaled size, so mesh and picture are both scaled here: a width of
    // 40 at scale 0.5 ends as 20.
    if (scale != 1) {
        if (part->m_mesh) part->m_mesh->scale(scale, scale);
        part->m_scale_x = part->m_scale_y = scale;
    }
    return part;
}

namespace {

// What differs between the four primitives, once their arguments are read.
struct Segment {
    Node* sibling = nullptr;
    float scale_x = 1, scale_y = 1;
    float width = 0, height = 0;
    // density2 is given by attach_segment_light; the other primitives leave it at 0.
    float density = 0, density2 = 0;
    // Health of the part: the factor times the mean scale, squared or not.
    float health = 0;
    bool squared_scale = false;
    int meta = 0;
    int spasm_type = 0;
    // When false, make_part leaves the body's own spasm values alone instead of overwriting them
    // with the zeros below.
    bool spasm_values = false;
    float spasm_vitality = 0, spasm_dump = 0, spasm_shock = 0;
    const char* sprite = nullptr;
    // Null leaves the body's animation name as it is, while an empty string is assigned.
    const char* animation = nullptr;
};

// The anchor on the parent in its frame, from units of its half mesh size.
Vec2 local_anchor(Body* parent, float anchor_x, float anchor_y) {
    // An anchor of (1, 0) on a mesh 40 wide gives (20, 0), the middle of the right edge. A parent
    // without a mesh gives (0, 0), its centre, whatever the anchor.
    const float w = parent->m_mesh ? parent->m_mesh->m_width : 0.0f;
    const float h = parent->m_mesh ? parent->m_mesh->m_height : 0.0f;
    return Vec2(w * 0.5f * anchor_x, h * 0.5f * anchor_y);
}

// Makes the part centred at `centre` at `angle` and puts it into the world layer; null, with nothing
// left behind, when the scene refuses it.
Body* make_part(Body* parent, const Segment& s, const Vec2& centre, float angle) {
    Body* part = new Body();
    part->set_shape(centre.x, centre.y, s.width * s.scale_x, s.height * s.scale_y, s.density, s.density2, -1);
    // On refusal the part is still owned here and nothing else has been made, so one delete undoes
    // it all.
    if (!sg_insert(part, s.sibling, false)) {
        delete part;
        return nullptr;
    }
    part->set_angle(angle);
    // The previous angle is set along with the current one, so the part does not start with a
    // difference between them.
    part->old_angle() = angle;
    // Scales of 0.5 and 0.7 have a mean of 0.6, so a health of 100 becomes 60, or 36 when squared.
    const float mean = (s.scale_x + s.scale_y) * 0.5f;
    part->set_max_health(s.health * (s.squared_scale ? mean * mean : mean));
    part->m_meta = s.meta;
    // Faction and owner are copied at this moment, so the parent needs its own before parts are
    // hung on it.
    part->m_belongs = parent->m_belongs;
    part->m_owner = parent->m_owner;
    part->m_spasmtype = s.spasm_type;
    part->m_spritename = s.sprite ? s.sprite : "";
    if (s.animation) part->m_animationname = s.animation;
    if (s.spasm_values) {
        part->m_spasm_vitality = s.spasm_vitality;
        part->m_spasm_dump = s.spasm_dump;
        part->m_spasm_shock = s.spasm_shock;
    }
    part->m_scale_x = s.scale_x;
    part->m_scale_y = s.scale_y;
    part->load();
    return part;
}

// The variants' angle for a parent that may be static.
float parent_angle(Body* parent, bool static_rule) {
    const float a = parent->angle();
    // A static parent at 0.4 gives the part -0.2, a moving one gives 0.4. The angled and upright
    // variants read the parent's angle directly and skip this rule.
    return static_rule && parent->is_static() ? -0.5f * a : a;
}

// A segment with its own spasm values, as all but the light variant make.
Segment spasm_segment(Node* sibling, float scale_x, float scale_y, float width, float height, float density,
                      float health, int meta, int spasm_type, float spasm_vitality, float spasm_dump,
                      float spasm_shock, const char* sprite) {
    // The second density, the squared scale and the animation keep their defaults; attach_segment
    // changes the last two afterwards.
    return Segment{.sibling = sibling,
                   .scale_x = scale_x,
                   .scale_y = scale_y,
                   .width = width,
                   .height = height,
                   .density = density,
                   .health = health,
                   .meta = meta,
                   .spasm_type = spasm_type,
                   .spasm_values = true,
                   .spasm_vitality = spasm_vitality,
                   .spasm_dump = spasm_dump,
                   .spasm_shock = spasm_shock,
                   .sprite = sprite};
}

// A point of the parent's frame in the world.
Vec2 world_point(Body* parent, Vec2 local) {
    // The point is taken by value because local_to_world overwrites it, and callers still need the
    // local anchor for the joint.
    parent->local_to_world(local);
    return local;
}

// The variants' joints: the tether between the centres first, then the main joint at the anchor.
void hold_variant(Body* parent, Body* part, float h, const Vec2& anchor, float tether, int joint_type,
                  float fake, int necess) {
    // A static part stays where it was put, so it gets neither tether nor main joint.
    if (part->is_static()) return;
    if (tether != 0) {
        // With the anchor on the parent's right edge and the part in line, this sum is the
        // distance between the centres. A parent 40 wide and h = 15 give 35; a tether of 0.92
        // makes it 32.2 and draws the part closer.
        const float half_parent = parent->m_mesh ? parent->m_mesh->m_width * 0.5f : 0.0f;
        prefab_joint(parent, part, {.type = 0, .radius = (h + half_parent) * tether, .necess = 1});
    }
    // Runs from the anchor to the part's centre. It is appended after the tether, so it ends up
    // last in the parent's joint list.
    prefab_joint(parent, part,
                 {.type = joint_type, .radius = h, .fake = fake, .shift_a = anchor, .necess = necess});
}

} // namespace

// The one primitive with a reach, a joint strength and a constraint. It uses a single joint and no
// tether, so those settings alone govern how the part hangs.
Body* attach_segment(Body* parent, Node* sibling, float scale_x, float scale_y, float width, float height,
                     float density, float health, int meta, int spasm_type, float spasm_vitality,
                     float spasm_dump, float spasm_shock, const char* sprite, const char* animation,
                     float anchor_x, float anchor_y, float reach, int necess, float constrain, float strength,
                     float fake) {
    if (!parent) return nullptr;
    Segment s = spasm_segment(sibling, scale_x, scale_y, width, height, density, health, meta, spasm_type,
                              spasm_vitality, spasm_dump, spasm_shock, sprite);
    s.squared_scale = true;
    // A null animation becomes an empty name, which make_part assigns; the variants leave the name
    // untouched.
    s.animation = animation ? animation : "";
    const Vec2 anchor = local_anchor(parent, anchor_x, anchor_y);
    const Vec2 at = world_point(parent, anchor);
    // A width of 30 at scale 0.8 with reach 1 gives 12, which puts the part's left end on the
    // anchor when it lies level. Reach 1.5 gives 18 and leaves a gap of 6.
    const float h = width * scale_x * reach * 0.5f;
    Body* part = make_part(parent, s, Vec2(at.x + h, at.y), parent_angle(parent, true));
    // Static parts are finished here, without a joint.
    if (!part || part->is_static()) return part;
    prefab_joint(parent, part,
                 {.type = 2,
                  .radius = h,
                  .fake = fake,
                  .strength = strength,
                  .shift_a = anchor,
                  .constrain = constrain,
                  .necess = necess});
    return part;
}

Body* attach_segment_light(Body* parent, float scale_x, float scale_y, float width, float height,
                           float density, float density2, float health, int meta, int spasm_type,
                           const char* sprite, float anchor_x, float anchor_y, int necess, float tether,
                           int joint_type, Node* sibling) {
    if (!parent) return nullptr;
    // The spasm values stay switched off, so the part keeps those a new Body has.
    const Segment s{.sibling = sibling,
                    .scale_x = scale_x,
                    .scale_y = scale_y,
                    .width = width,
                    .height = height,
                    .density = density,
                    .density2 = density2,
                    .health = health,
                    .meta = meta,
                    .spasm_type = spasm_type,
                    .sprite = sprite};
    const Vec2 anchor = local_anchor(parent, anchor_x, anchor_y);
    const Vec2 at = world_point(parent, anchor);
    const float h = width * scale_x * 0.5f;
    // The offset is along world x even when the parent is turned; the part's own angle is set
    // separately.
    Body* part = make_part(parent, s, Vec2(at.x + h, at.y), parent_angle(parent, true));
    if (part) hold_variant(parent, part, h, anchor, tether, joint_type, 0, necess);
    return part;
}

Body* attach_segment_angled(Body* parent, Node* sibling, float scale_x, float scale_y, float width,
                            float height, float density, float health, int meta, int spasm_type,
                            float spasm_vitality, float spasm_dump, float spasm_shock, const char* sprite,
                            float anchor_x, float anchor_y, float relative_angle, int necess, float tether,
                            int joint_type, float joint_fake) {
    if (!parent) return nullptr;
    const Segment s = spasm_segment(sibling, scale_x, scale_y, width, height, density, health, meta,
                                    spasm_type, spasm_vitality, spasm_dump, spasm_shock, sprite);
    const Vec2 anchor = local_anchor(parent, anchor_x, anchor_y);
    const Vec2 at = world_point(parent, anchor);
    const float h = width * scale_x * 0.5f;
    // The parent's angle is taken as it is, also for a static parent.
    const float phi = parent->angle() + relative_angle;
    // Minus on y because world y grows downward: h = 10 at pi / 2 puts the centre 10 straight
    // above the anchor.
    Body* part = make_part(parent, s, Vec2(at.x + h * std::cos(phi), at.y - h * std::sin(phi)), phi);
    if (part) hold_variant(parent, part, h, anchor, tether, joint_type, joint_fake, necess);
    return part;
}

Body* attach_segment_upright(Body* parent, Node* sibling, float scale_x, float scale_y, float width,
                             float height, float density, float health, int meta, int spasm_type,
                             float spasm_vitality, float spasm_dump, float spasm_shock, const char* sprite,
                             float anchor_x, float anchor_y, int necess, float tether, int joint_type) {
    if (!parent) return nullptr;
    const Segment s = spasm_segment(sibling, scale_x, scale_y, width, height, density, health, meta,
                                    spasm_type, spasm_vitality, spasm_dump, spasm_shock, sprite);
    const Vec2 anchor = local_anchor(parent, anchor_x, anchor_y);
    const Vec2 at = world_point(parent, anchor);
    const float h = width * scale_x * 0.5f;
    // The position alone goes upward. The part keeps the parent's angle, so it is not turned to
    // point up.
    Body* part = make_part(parent, s, Vec2(at.x, at.y - h), parent->angle());
    if (part) hold_variant(parent, part, h, anchor, tether, joint_type, 0, necess);
    return part;
}

// On false the body is gone and the caller's pointer must not be used again. The log line reads
// the sprite name, so it comes before the delete, and a name set before this call makes the
// message more telling.
bool place_or_drop(Body* body, Node* sibling, const char* builder) {
    if (sg_insert(body, sibling, false)) return true;
    Log::write(0, 3, "ERROR: %s failed: a %s could not be put into the level.", builder,
               body->m_spritename.empty() ? "body" : body->m_spritename.c_str());
    delete body;
    return false;
}
