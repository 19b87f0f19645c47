// The resource manager: owns the named textures, sounds, music, streams, render targets,
// sprites, animations, fonts, particle systems and distortion meshes declared by the resource
// script, makes each ready on first use or when its group is precached, and frees them all.
#pragma once

#include "engine/engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class ResourceManager;
class ScriptTokenizer;
class Sprite;
class Animation;
class Font;
class ParticleSystem;
class DistortionMesh;

// Kinds, which are also the indices of the manager's lists.
enum : int {
    RES_SCRIPT = 0,
    RES_RESOURCE = 1,
    RES_TEXTURE = 2,
    RES_EFFECT = 3,
    RES_MUSIC = 4,
    RES_STREAM = 5,
    RES_TARGET = 6,
    RES_SPRITE = 7,
    RES_ANIMATION = 8,
    RES_FONT = 9,
    RES_PARTICLE = 10,
    RES_DISTORTION = 11,
    RES_KINDS = 12,
};

// One named resource. `get` makes it ready on first use and gives the object or handle as a
// number (0 when it could not be made); `free` frees it and forgets it.
class ResourceEntry {
  public:
    ResourceEntry();
    virtual ~ResourceEntry();
    ResourceEntry(const ResourceEntry&) = delete;
    ResourceEntry& operator=(const ResourceEntry&) = delete;

    virtual uint64_t get(ResourceManager& manager) = 0;
    virtual void free() = 0;
    // Takes every field of an entry of the same kind but its name and handle.
    virtual void copy_fields(const ResourceEntry& base) = 0;

    std::string name; // at most 127 characters
    int resgroup = 0;
    uint64_t handle = 0;
    ResourceEntry* next = nullptr;

  protected:
    Engine* m_engine = nullptr;
};

class ResourceManager {
  public:
    // Parses the script when a name is given; the names of parsed scripts are forgotten after.
    explicit ResourceManager(const char* script = nullptr);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Makes every entry of the group ready (all entries for group 0); false from the first
    // entry that could not be made, after which the rest are left.
    bool precache(int group);

    // A declared Texture, else the file of that name (kept as a new entry).
    HTEXTURE get_texture(const char* name);
    // A declared Sound, else the file of that name (kept as a new entry).
    HEFFECT get_effect(const char* name);
    Sprite* get_sprite(const char* name);
    Animation* get_animation(const char* name);
    Font* get_font(const char* name);
    DistortionMesh* get_distortion_mesh(const char* name);
    ParticleSystem* get_particle_system(const char* name);
    HTARGET get_target(const char* name);

    // Parses a script file (includes read through `includer`, null at the top) into this manager.
    void parse_resource_script(ScriptTokenizer* includer, const char* script);
    // Parses script text held in memory under the given script name.
    void parse_resource_text(const char* script, const char* text, size_t size);

    // First entry of a kind with that name (exact, case-sensitive), or null.
    ResourceEntry* find(int kind, const char* name) const;
    // Puts an entry at the head of its kind's list.
    void add(int kind, ResourceEntry* entry);
    ResourceEntry* first(int kind) const { return kind >= 0 && kind < RES_KINDS ? m_lists[kind] : nullptr; }
    // Deletes the script markers, so the same scripts can be parsed again.
    void forget_scripts();

  private:
    void parse_tokens(ScriptTokenizer& tz);
    // Reads one definition after its kind keyword; the kind keyword is the current token.
    void parse_definition(ScriptTokenizer& tz, int kind);
    // Skips tokens up to the next kind keyword or the end, which is put back.
    void skip_definition(ScriptTokenizer& tz);

    // Names looked up without a string made for each look-up.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Engine* m_engine = nullptr;
    ResourceEntry* m_lists[RES_KINDS] = {};
    // Each kind's entries by name, the last one added for a name (the one its list holds first): objects
    // spawned in play look up their sprites and animations among some thousand, many times a frame.
    std::unordered_map<std::string, ResourceEntry*, NameHash, std::equal_to<>> m_index[RES_KINDS];
};

// The game's resource manager on "media.script" (kept by APP).
extern ResourceManager* g_resources;
