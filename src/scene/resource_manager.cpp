/*
 * Parses resource scripts into named entries and turns an entry into an engine handle or a game
 * object when it is first requested. parse_resource_script feeds tokens to parse_definition, which
 * fills an entry through read_parameter and lists it by kind with add. A later request finds the
 * entry and calls its get, which builds the handle and keeps it until free. Sprites, animations
 * and meshes ask the manager for their texture, and particle systems for their sprite, so one
 * request can build a chain. A handle of 0 means not made yet or failed.
 */
#include "scene/resource_manager.h"

#include "core/log.h"
#include "engine/texture_rows.h"
#include "scene/distortion_mesh.h"
#include "scene/font.h"
#include "scene/particle_system.h"
#include "scene/resource_path.h"
#include "scene/script_tokenizer.h"
#include "scene/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

ResourceManager* g_resources = nullptr;

namespace {
// Included scripts deeper than this are refused, so a chain of differently spelled names of
// one script cannot recurse without end.
constexpr int k_max_include_depth = 32;

// Entries whose fields are one plain struct; copying a base copies the struct.
template <class Fields> class FieldEntry : public ResourceEntry {
  public:
    Fields f;
    // The cast is unchecked, so the base must be an entry of the same kind; parse_definition looks
    // it up by the new entry's own kind. The handle is not copied, so a derived entry builds its
    // own object.
    void copy_fields(const ResourceEntry& base) override { f = static_cast<const FieldEntry&>(base).f; }
};

// Entries that own a game object made from their fields; the handle is the object's address.
template <class Object, class Fields> class ObjectEntry : public FieldEntry<Fields> {
  public:
    // Object must be the very type that get stored, as the handle is a bare number. Once it is
    // zeroed, a second free deletes null, which does nothing, and a later get builds the object
    // anew.
    void free() override {
        delete reinterpret_cast<Object*>(uintptr_t(this->handle));
        this->handle = 0;
    }
};

struct FileFields {
    std::string filename;
};

// Records that a script of this name was parsed. It never has a handle; its presence in the index
// is what makes a repeated include stop.
class ScriptMarker : public ResourceEntry {
  public:
    uint64_t get(ResourceManager&) override { return 0; }
    void free() override {}
    void copy_fields(const ResourceEntry&) override {}
};

class RawResource : public FieldEntry<FileFields> {
  public:
    // The handle is the address of the loaded bytes. A failed load leaves it 0, so the next
    // request tries again, unlike in EngineFileResource.
    uint64_t get(ResourceManager&) override {
        std::string path;
        if (!handle && resource_game_path(f.filename.c_str(), path))
            handle = uint64_t(uintptr_t(m_engine->resource_load(path.c_str(), nullptr)));
        return handle;
    }
    void free() override {
        if (handle) m_engine->resource_free(reinterpret_cast<void*>(uintptr_t(handle)));
        handle = 0;
    }
};

// The engine's load of a game file; 0 when it fails. A file that is there and still fails (cut, or of no
// format the engine reads) sets `broken` and is told once in the game's error log; the engine's own line
// in its log says why.
uint64_t load_game_file(Engine* engine, uint64_t (Engine::*load)(const char*, uint32_t),
                        const std::string& name, bool& broken) {
    broken = false;
    std::string path;
    // A name that gives no path returns with `broken` still false, so the caller may ask again
    // later.
    if (!engine || !resource_game_path(name.c_str(), path)) return 0;
    const uint64_t handle = (engine->*load)(path.c_str(), 0);
    std::error_code ec;
    // Existence is tested only after a failed load, to tell a missing file from an unreadable one.
    // The error_code form reports a file system error as false instead of throwing.
    if (!handle && std::filesystem::exists(path, ec)) {
        broken = true;
        Log::write(0, 3, "ERROR: the file %s could not be read (see engine.log); it is left out.",
                   path.c_str());
    }
    return handle;
}

// A file the engine loads into a handle of its own: a texture, a sound, music or a stream. A file that
// is there and failed is not tried again: a cut file would be read and decoded at every request.
template <uint64_t (Engine::*Load)(const char*, uint32_t), void (Engine::*Free)(uint64_t)>
class EngineFileResource : public FieldEntry<FileFields> {
  public:
    uint64_t get(ResourceManager&) override {
        if (!handle && !broken) handle = load_game_file(m_engine, Load, f.filename, broken);
        return handle;
    }
    // free resets the handle but not this flag, so a file that failed stays refused for as long as
    // the entry lives.
    bool broken = false;
    void free() override {
        if (handle) (m_engine->*Free)(handle);
        handle = 0;
    }
};

using TextureResource = EngineFileResource<&Engine::texture_load, &Engine::texture_free>;
using EffectResource = EngineFileResource<&Engine::effect_load, &Engine::effect_free>;
using MusicResource = EngineFileResource<&Engine::music_load, &Engine::music_free>;
using StreamResource = EngineFileResource<&Engine::stream_load, &Engine::stream_free>;

struct TargetFields {
    int width = 256, height = 256;
    bool zbuffer = false;
};

class TargetResource : public FieldEntry<TargetFields> {
  public:
    uint64_t get(ResourceManager&) override {
        if (!handle) handle = m_engine->target_create(f.width, f.height, f.zbuffer);
        return handle;
    }
    void free() override {
        if (handle) m_engine->target_free(handle);
        handle = 0;
    }
};

struct SpriteFields {
    std::string texture;
    float x = 0, y = 0, w = 0, h = 0;
    float hot_x = 0, hot_y = 0;
    int blend = BLEND_DEFAULT;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;
    bool flip_x = false, flip_y = false;
    // Animation only.
    int frames = 1;
    float fps = 12.0f;
    int mode = ANIM_LOOP;
};

// The rows of its page a sprite shows are made ready with it: a level's sprites are made at its load.
// An animation's frames run along the page and on down in rows of the frame's height.
void show_rows(Engine* engine, HTEXTURE tex, float x, float y, float w, float h, int frames = 1) {
    if (!tex) return;
    float rows = h;
    const float page_w = float(engine->texture_get_width(tex, false));
    // On a page 256 wide, 10 frames of 64 by 64 need 640 pixels, or 2.5 page widths, rounded up to
    // 3; with the added row that makes 64 * 4 = 256 rows. The added row leaves room for a strip
    // that starts partway across the page. The lower bound of 1 keeps a page width of 0 from
    // dividing by zero.
    if (frames > 1 && w > 0 && x + w * float(frames) > page_w)
        rows = h * (1 + std::ceil(w * float(frames) / std::max(page_w, 1.0f)));
    engine_texture_rows_needed(tex, int(std::ceil(y + rows)) + 1);
}

// Takes animations as well, which are passed as sprites; the play mode is set afterwards by
// AnimationResource::get.
void apply_sprite_fields(Sprite* s, const SpriteFields& f) {
    s->set_color(f.color, -1);
    s->set_z(f.z, -1);
    s->set_blend_mode(f.blend);
    s->set_hotspot(f.hot_x, f.hot_y);
    s->set_flip(f.flip_x, f.flip_y);
}

class SpriteResource : public ObjectEntry<Sprite, SpriteFields> {
  public:
    uint64_t get(ResourceManager& rm) override {
        if (!handle) {
            // A texture that cannot be had gives 0 and the sprite is still made with it, so a
            // handle from this entry does not prove that its texture loaded.
            const HTEXTURE tex = rm.get_texture(f.texture.c_str());
            show_rows(m_engine, tex, f.x, f.y, f.w, f.h);
            Sprite* s = new Sprite(tex, f.x, f.y, f.w, f.h);
            apply_sprite_fields(s, f);
            handle = uint64_t(uintptr_t(s));
        }
        return handle;
    }
};

class AnimationResource : public ObjectEntry<Animation, SpriteFields> {
  public:
    uint64_t get(ResourceManager& rm) override {
        if (!handle) {
            const HTEXTURE tex = rm.get_texture(f.texture.c_str());
            // The frame count is passed here so that the rows of frames wrapped further down the
            // page are asked for too.
            show_rows(m_engine, tex, f.x, f.y, f.w, f.h, f.frames);
            Animation* a = new Animation(tex, f.frames, f.fps, f.x, f.y, f.w, f.h);
            apply_sprite_fields(a, f);
            a->set_mode(f.mode);
            handle = uint64_t(uintptr_t(a));
        }
        return handle;
    }
};

struct FontFields {
    std::string filename;
    int blend = BLEND_DEFAULT;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f, scale = 1.0f, tracking = 0, rotation = 0;
};

class FontResource : public ObjectEntry<Font, FontFields> {
  public:
    uint64_t get(ResourceManager&) override {
        if (!handle) {
            // The file name goes to Font as the script wrote it, without the resource_game_path
            // step that raw and particle entries take.
            Font* font = new Font(f.filename.c_str());
            font->set_color(f.color);
            font->set_z(f.z);
            font->set_blend_mode(f.blend);
            font->set_scale(f.scale);
            font->set_tracking(f.tracking);
            font->set_rotation(f.rotation);
            handle = uint64_t(uintptr_t(font));
        }
        return handle;
    }
};

struct ParticleFields {
    std::string filename;
    std::string sprite;
    float fps = 50.0f;
};

class ParticleResource : public ObjectEntry<ParticleSystem, ParticleFields> {
  public:
    uint64_t get(ResourceManager& rm) override {
        std::string path;
        if (!handle && resource_game_path(f.filename.c_str(), path)) {
            ParticleSystem* ps = new ParticleSystem(path.c_str(), rm.get_sprite(f.sprite.c_str()), f.fps);
            // A system that did not load is deleted and the handle stays 0, so callers get null
            // instead of an emitter that never emits. The next request reads the file again.
            if (ps->loaded())
                handle = uint64_t(uintptr_t(ps));
            else
                delete ps;
        }
        return handle;
    }
};

struct DistortionFields {
    std::string texture;
    float x = 0, y = 0, w = 0, h = 0;
    int columns = 2, rows = 2;
    int blend = BLEND_DEFAULT;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;
};

class DistortionResource : public ObjectEntry<DistortionMesh, DistortionFields> {
  public:
    uint64_t get(ResourceManager& rm) override {
        if (!handle) {
            DistortionMesh* m = new DistortionMesh(f.columns, f.rows);
            const HTEXTURE tex = rm.get_texture(f.texture.c_str());
            show_rows(m_engine, tex, f.x, f.y, f.w, f.h);
            m->set_texture(tex);
            m->set_texture_rect(f.x, f.y, f.w, f.h);
            m->set_blend_mode(f.blend);
            m->clear(f.color, f.z);
            handle = uint64_t(uintptr_t(m));
        }
        return handle;
    }
};

// The class chosen for a kind must match the cast read_parameter makes for that kind, so the two
// switches change together. parse_definition uses the result without a null check: each kind it
// can pass needs a case here.
ResourceEntry* make_entry(int kind) {
    switch (kind) {
    case RES_SCRIPT:
        return new ScriptMarker;
    case RES_RESOURCE:
        return new RawResource;
    case RES_TEXTURE:
        return new TextureResource;
    case RES_EFFECT:
        return new EffectResource;
    case RES_MUSIC:
        return new MusicResource;
    case RES_STREAM:
        return new StreamResource;
    case RES_TARGET:
        return new TargetResource;
    case RES_SPRITE:
        return new SpriteResource;
    case RES_ANIMATION:
        return new AnimationResource;
    case RES_FONT:
        return new FontResource;
    case RES_PARTICLE:
        return new ParticleResource;
    case RES_DISTORTION:
        return new DistortionResource;
    }
    return nullptr;
}

// Reading of parameter values: each value follows one separating token, which is not checked.
ScriptTokenizer& next_value(ScriptTokenizer& tz) {
    // For "=256,128" the first read skips "=" and lands on 256, and the next skips "," and lands
    // on 128. That is why lists are read with one call for each value.
    tz.get_token();
    tz.get_token();
    return tz;
}

std::string read_text(ScriptTokenizer& tz) {
    return next_value(tz).tkn_string();
}

int read_int(ScriptTokenizer& tz) {
    return next_value(tz).tkn_int();
}

float read_float(ScriptTokenizer& tz) {
    return next_value(tz).tkn_float();
}

bool read_bool(ScriptTokenizer& tz) {
    return next_value(tz).tkn_bool();
}

uint32_t read_hex(ScriptTokenizer& tz) {
    return next_value(tz).tkn_hex();
}

// Flags: pairs of a separator ("=" or ",") and a flag value, on the current value.
int read_flags(ScriptTokenizer& tz, int value, bool blend) {
    // Each flag sets or clears one bit and leaves the others: starting from 2, TTCON_COLORADD
    // gives 3 and TTCON_ZWRITE then gives 7. The first token that is no separator ends the list
    // and is put back, as it belongs to the caller.
    for (;;) {
        int sep = tz.get_token();
        if (sep != TTEQUALS && sep != TTCOMMA) {
            tz.put_back();
            return value;
        }
        // The same three bits serve blend modes and animation modes, so `blend` decides which flag
        // names are accepted. An unsupported one is reported, changes nothing, and the list goes
        // on.
        int t = tz.get_token();
        if (blend && t == TTCON_COLORADD)
            value |= 1;
        else if (blend && t == TTCON_COLORMUL)
            value &= ~1;
        else if (blend && t == TTCON_ALPHABLND)
            value |= 2;
        else if (blend && t == TTCON_ALPHAADD)
            value &= ~2;
        else if (blend && t == TTCON_ZWRITE)
            value |= 4;
        else if (blend && t == TTCON_NOZWRITE)
            value &= ~4;
        else if (!blend && t == TTCON_REVERSE)
            value |= 1;
        else if (!blend && t == TTCON_FORWARD)
            value &= ~1;
        else if (!blend && t == TTCON_PINGPONG)
            value |= 2;
        else if (!blend && t == TTCON_NOPINGPONG)
            value &= ~2;
        else if (!blend && t == TTCON_LOOP)
            value |= 4;
        else if (!blend && t == TTCON_NOLOOP)
            value &= ~4;
        else
            tz.script_error("Unsupported value ", ".");
    }
}

// The blend mode, colour and z order that sprites, fonts and meshes all take; false for any
// other parameter.
template <class Fields> bool read_look(ScriptTokenizer& tz, int p, Fields& f) {
    switch (p) {
    case TTPAR_BLENDMODE:
        // Starting from the current mode lets a definition with a base change just the flags it
        // names.
        f.blend = read_flags(tz, f.blend, true);
        return true;
    case TTPAR_COLOR:
        f.color = read_hex(tz);
        return true;
    case TTPAR_ZORDER:
        f.z = read_float(tz);
        return true;
    }
    return false;
}

// The largest corner or size of a source rectangle: no texture is larger.
constexpr float MOST_RECT = 65536;

// The source rectangle of a texture: x, y, width, height. A rectangle with a value below 0 (or past any
// texture, or no number) is reported at that value and left out: the entry keeps the rectangle it had.
template <class Fields> void read_rect(ScriptTokenizer& tz, Fields& f) {
    float v[4];
    bool bad = false;
    for (float& value : v) {
        value = read_float(tz);
        // The negated test also catches a value that is no number, since comparisons with it are
        // false. Reading goes on after a bad value, so that all four are consumed and the
        // tokenizer stands at the next parameter; `bad` also limits the report to one.
        if (!bad && !(value >= 0 && value <= MOST_RECT)) {
            tz.script_error("Rectangle value ", " is negative or too large; the rectangle is left out.");
            bad = true;
        }
    }
    if (bad) return;
    f.x = v[0];
    f.y = v[1];
    f.w = v[2];
    f.h = v[3];
}

// Reads the value of one parameter keyword (the current token) into the entry of the kind;
// false when the kind has no such parameter.
bool read_parameter(ScriptTokenizer& tz, int kind, ResourceEntry* e) {
    // The keyword is kept because reading a value moves the tokenizer on. A return of false must
    // come before anything is read, so that the caller's error message still names the keyword.
    int p = tz.tokentype();
    if (p == TTPAR_RESGROUP && kind != RES_SCRIPT) {
        e->resgroup = read_int(tz);
        return true;
    }
    switch (kind) {
    case RES_RESOURCE:
    case RES_TEXTURE:
    case RES_EFFECT:
    case RES_MUSIC:
    case RES_STREAM:
        if (p != TTPAR_FILENAME) return false;
        // One cast serves all five kinds, as each of their classes derives from
        // FieldEntry<FileFields>.
        static_cast<FieldEntry<FileFields>*>(e)->f.filename = read_text(tz);
        return true;
    case RES_TARGET: {
        TargetFields& f = static_cast<TargetResource*>(e)->f;
        if (p == TTPAR_SIZE) {
            f.width = read_int(tz);
            f.height = read_int(tz);
        } else if (p == TTPAR_ZBUFFER) {
            f.zbuffer = read_bool(tz);
        } else {
            return false;
        }
        return true;
    }
    case RES_SPRITE:
    case RES_ANIMATION: {
        // Sprites and animations share these fields and this base class, so the common parameters
        // are read in one place.
        SpriteFields& f = static_cast<FieldEntry<SpriteFields>*>(e)->f;
        switch (p) {
        case TTPAR_TEXTURE:
            f.texture = read_text(tz);
            return true;
        case TTPAR_RECT:
            read_rect(tz, f);
            return true;
        case TTPAR_HOTSPOT:
            f.hot_x = read_float(tz);
            f.hot_y = read_float(tz);
            return true;
        case TTPAR_FLIP:
            f.flip_x = read_bool(tz);
            f.flip_y = read_bool(tz);
            return true;
        }
        if (read_look(tz, p, f)) return true;
        // Frames, speed and mode are tried only past this point, so a sprite that names one of
        // them is reported as having an unsupported parameter.
        if (kind != RES_ANIMATION) return false;
        switch (p) {
        case TTPAR_FRAMES:
            f.frames = read_int(tz);
            return true;
        case TTPAR_FPS:
            f.fps = read_float(tz);
            return true;
        case TTPAR_MODE:
            f.mode = read_flags(tz, f.mode, false);
            return true;
        }
        return false;
    }
    case RES_FONT: {
        FontFields& f = static_cast<FontResource*>(e)->f;
        switch (p) {
        case TTPAR_FILENAME:
            f.filename = read_text(tz);
            return true;
        case TTPAR_SCALE:
            f.scale = read_float(tz);
            return true;
        case TTPAR_ROTATION:
            f.rotation = read_float(tz);
            return true;
        case TTPAR_TRACKING:
            f.tracking = read_float(tz);
            return true;
        }
        return read_look(tz, p, f);
    }
    case RES_PARTICLE: {
        ParticleFields& f = static_cast<ParticleResource*>(e)->f;
        switch (p) {
        case TTPAR_FILENAME:
            f.filename = read_text(tz);
            return true;
        case TTPAR_SPRITE:
            f.sprite = read_text(tz);
            return true;
        case TTPAR_FPS:
            f.fps = read_float(tz);
            return true;
        }
        return false;
    }
    case RES_DISTORTION: {
        DistortionFields& f = static_cast<DistortionResource*>(e)->f;
        switch (p) {
        case TTPAR_TEXTURE:
            f.texture = read_text(tz);
            return true;
        case TTPAR_RECT:
            read_rect(tz, f);
            return true;
        case TTPAR_MESH:
            f.columns = read_int(tz);
            f.rows = read_int(tz);
            return true;
        }
        return read_look(tz, p, f);
    }
    }
    return false;
}

// Number of scripts being parsed inside one another. Both parse functions raise it before
// parse_tokens and lower it after, and it is shared by all managers.
int include_depth = 0;

// A declared entry's handle, else the game file of that name loaded by the engine and kept as a
// new entry; 0 when neither gives one.
template <class Entry>
uint64_t declared_or_file(ResourceManager& rm, Engine* engine, int kind, const char* name,
                          uint64_t (Engine::*load)(const char*, uint32_t)) {
    if (!name) return 0;
    // A declared entry decides the outcome even when its get gives 0; the name is not then tried
    // as a file.
    if (ResourceEntry* e = rm.find(kind, name)) return e->get(rm);
    std::string path;
    if (!resource_game_path(name, path)) return 0;
    // A broken file is kept as an entry too, so that it is not read again.
    bool broken = false;
    const uint64_t handle = load_game_file(engine, load, name, broken);
    // A missing file leaves no entry behind, so a later request looks for it again.
    if (!handle && !broken) return 0;
    Entry* e = new Entry;
    e->name = name;
    e->f.filename = name;
    // Storing the handle and the flag directly keeps the first get from loading the file a second
    // time. The manager owns the entry from add on.
    e->handle = handle;
    e->broken = broken;
    rm.add(kind, e);
    return handle;
}

// The object of a declared entry, made on first use; null when none is declared or it failed.
template <class Object> Object* declared_object(ResourceManager& rm, int kind, const char* name) {
    // Object must be the class that this kind's entry builds, because the number is cast back
    // without a check.
    ResourceEntry* e = rm.find(kind, name);
    return e ? reinterpret_cast<Object*>(uintptr_t(e->get(rm))) : nullptr;
}
} // namespace

// Pairs with the release in the destructor. The entry's own free uses this pointer, so free has to
// run before the entry is deleted.
ResourceEntry::ResourceEntry() {
    m_engine = engine_create(ENGINE_VERSION);
}

// Does not free the handle: a virtual call from here would no longer reach the derived class.
// Whoever deletes an entry that holds a handle calls free first.
ResourceEntry::~ResourceEntry() {
    if (m_engine) m_engine->release();
}

ResourceManager::ResourceManager(const char* script) {
    m_engine = engine_create(ENGINE_VERSION);
    if (script) {
        parse_resource_script(nullptr, script);
        // Markers only matter while the script and its includes are parsed. Without them the same
        // script can be parsed again, but its resources would then be reported as already defined.
        forget_scripts();
    }
}

ResourceManager::~ResourceManager() {
    for (int kind = 0; kind < RES_KINDS; ++kind) {
        for (ResourceEntry* e = m_lists[kind]; e;) {
            // The link is read before the entry that holds it is deleted.
            ResourceEntry* next = e->next;
            e->free();
            delete e;
            e = next;
        }
        m_lists[kind] = nullptr;
        m_index[kind].clear();
    }
    if (m_engine) m_engine->release();
}

// Markers hold no handle, so they are deleted without free. The index is emptied along with the
// list, or find would return deleted entries.
void ResourceManager::forget_scripts() {
    for (ResourceEntry* e = m_lists[RES_SCRIPT]; e;) {
        ResourceEntry* next = e->next;
        delete e;
        e = next;
    }
    m_lists[RES_SCRIPT] = nullptr;
    m_index[RES_SCRIPT].clear();
}

ResourceEntry* ResourceManager::find(int kind, const char* name) const {
    // Bad kinds and null names end here, so the lookups built on find can pass on a caller's name
    // unchecked.
    if (kind < 0 || kind >= RES_KINDS || !name) return nullptr;
    const auto it = m_index[kind].find(std::string_view(name));
    return it == m_index[kind].end() ? nullptr : it->second;
}

// Takes ownership of the entry, whose name must already be set, as it is the index key. A second
// entry of the same name would replace the first in the index while both stay in the list, so the
// callers here use find first.
void ResourceManager::add(int kind, ResourceEntry* entry) {
    entry->next = m_lists[kind];
    m_lists[kind] = entry;
    m_index[kind][entry->name] = entry;
}

// Group 0 means every entry. The first handle of 0 ends the work and gives false, and what was
// made before it is kept. A script marker returns 0 too, so markers should be dropped with
// forget_scripts beforehand.
bool ResourceManager::precache(int group) {
    bool ok = true;
    for (int kind = 0; kind < RES_KINDS && ok; ++kind)
        for (ResourceEntry* e = m_lists[kind]; e && ok; e = e->next)
            if (group == 0 || e->resgroup == group) ok = e->get(*this) != 0;
    return ok;
}

HTEXTURE ResourceManager::get_texture(const char* name) {
    return declared_or_file<TextureResource>(*this, m_engine, RES_TEXTURE, name, &Engine::texture_load);
}

HEFFECT ResourceManager::get_effect(const char* name) {
    return declared_or_file<EffectResource>(*this, m_engine, RES_EFFECT, name, &Engine::effect_load);
}

Sprite* ResourceManager::get_sprite(const char* name) {
    return declared_object<Sprite>(*this, RES_SPRITE, name);
}

Animation* ResourceManager::get_animation(const char* name) {
    return declared_object<Animation>(*this, RES_ANIMATION, name);
}

Font* ResourceManager::get_font(const char* name) {
    return declared_object<Font>(*this, RES_FONT, name);
}

DistortionMesh* ResourceManager::get_distortion_mesh(const char* name) {
    return declared_object<DistortionMesh>(*this, RES_DISTORTION, name);
}

ParticleSystem* ResourceManager::get_particle_system(const char* name) {
    return declared_object<ParticleSystem>(*this, RES_PARTICLE, name);
}

HTARGET ResourceManager::get_target(const char* name) {
    ResourceEntry* e = find(RES_TARGET, name);
    return e ? e->get(*this) : 0;
}

void ResourceManager::parse_resource_script(ScriptTokenizer* includer, const char* script) {
    if (!script) return;
    // A script already parsed is not read twice, which also ends scripts that include each other.
    // The message goes through the including script when there is one, else to the engine's log.
    if (find(RES_SCRIPT, script)) {
        if (includer)
            includer->script_error("Script ", " already has been parsed.", false);
        else
            m_engine->system_log("Script '%s' already has been parsed.", script);
        return;
    }
    // The count covers the scripts now open, so 32 can be nested and the 33rd is refused.
    if (include_depth >= k_max_include_depth) {
        if (includer) includer->script_error("Script ", " is included too deeply; not read.");
        return;
    }

    std::string path;
    uint32_t size = 0;
    void* data = nullptr;
    if (resource_game_path(script, path)) data = m_engine->resource_load(path.c_str(), &size);
    if (!data) {
        if (includer)
            includer->script_error("Script ", " not found.");
        else
            m_engine->system_log("Script '%s' not found.", script);
        return;
    }
    // The buffer is freed on the next line, before any token is read, so this relies on the
    // tokenizer holding its own text by then.
    ScriptTokenizer tz(script, static_cast<const char*>(data), size);
    m_engine->resource_free(data);

    // The marker goes in before parsing, so a script that includes itself finds it and stops. A
    // script that was not found gets none and may be asked for again.
    ResourceEntry* marker = make_entry(RES_SCRIPT);
    marker->name = script;
    add(RES_SCRIPT, marker);

    ++include_depth;
    parse_tokens(tz);
    --include_depth;
}

// Parses text already in memory under a script name. A name parsed before is passed over without a
// message, and the marker stays until forget_scripts. The depth is raised here as well, so
// includes in the text count as nested.
void ResourceManager::parse_resource_text(const char* script, const char* text, size_t size) {
    if (!script || find(RES_SCRIPT, script)) return;
    ResourceEntry* marker = make_entry(RES_SCRIPT);
    marker->name = script;
    add(RES_SCRIPT, marker);
    ScriptTokenizer tz(script, text, size);
    ++include_depth;
    parse_tokens(tz);
    --include_depth;
}

void ResourceManager::parse_tokens(ScriptTokenizer& tz) {
    while (tz.get_token() != TTEND) {
        int t = tz.tokentype();
        if (t == TTRES_INCLUDE) {
            tz.get_token();
            std::string name = tz.tkn_string();
            parse_resource_script(&tz, name.c_str());
        } else if (t >= TTRES_RESOURCE && t <= TTRES_DISTORTION) {
            // Turns the keyword into a kind by its distance from TTRES_RESOURCE: that keyword
            // gives RES_RESOURCE, the one two places on gives the kind two places on. The keywords
            // and the kinds must therefore keep the same order without gaps.
            parse_definition(tz, t - TTRES_RESOURCE + RES_RESOURCE);
        } else {
            tz.script_error("Unrecognized resource specificator ", ".");
            skip_definition(tz);
        }
    }
}

void ResourceManager::skip_definition(ScriptTokenizer& tz) {
    for (;;) {
        int t = tz.get_token();
        // The keyword or end mark is put back, so that parse_tokens reads it as the start of the
        // next definition or as its own end. Parameters and braces on the way are dropped.
        if (t == TTEND || tz.token_is_keyword()) {
            tz.put_back();
            return;
        }
    }
}

void ResourceManager::parse_definition(ScriptTokenizer& tz, int kind) {
    tz.get_token();
    std::string name = tz.tkn_string();
    // The first definition of a name within a kind wins; the later one is reported and skipped
    // whole.
    if (find(kind, name.c_str())) {
        tz.script_error("Resource ", " of the same type already has been defined.");
        skip_definition(tz);
        return;
    }
    ResourceEntry* base = nullptr;
    int t = tz.get_token();
    if (t == TTSEPARATOR) {
        tz.get_token();
        // The base must have been added before this point. An unknown one is reported, and the
        // entry then goes on from the default fields.
        base = find(kind, tz.tkn_string());
        if (!base) tz.script_error("Base resource ", " is not defined.");
        t = tz.get_token();
    }
    if (t != TTOPENBLOCK) {
        tz.script_error("Illegal resource syntax, ", " found; '{' expected.");
        // A keyword found in place of the brace already starts the next definition, so it is put
        // back rather than skipped.
        if (t == TTEND || tz.token_is_keyword())
            tz.put_back();
        else
            skip_definition(tz);
        return;
    }

    ResourceEntry* e = make_entry(kind);
    // The base is copied before the block is read, so the block overrides just the values it
    // names. The group is copied separately, as it lies outside the fields.
    if (base) e->copy_fields(*base), e->resgroup = base->resgroup;
    e->name = name;

    for (;;) {
        t = tz.get_token();
        if (t == TTCLOSEBLOCK) break;
        // With the brace missing, the entry is still added with the parameters read so far, and
        // the token found is left for parse_tokens.
        if (t == TTEND || tz.token_is_keyword()) {
            tz.script_error("'}' missed, ", " encountered.");
            tz.put_back();
            break;
        }
        if (tz.token_is_param() && read_parameter(tz, kind, e)) continue;
        tz.script_error("Unsupported resource parameter ", ".");
        // Skips the rest of the unsupported parameter up to something the outer loop understands,
        // so one bad line does not cost the parameters after it.
        for (;;) {
            t = tz.get_token();
            if (t == TTEND || t == TTCLOSEBLOCK || tz.token_is_keyword() || tz.token_is_param()) {
                tz.put_back();
                break;
            }
        }
    }
    // Added only after its block is read, so a definition cannot name itself as its base.
    add(kind, e);
}
