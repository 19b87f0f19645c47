// The game's settings: one global per "Config.ini" key, with its built-in value.
// APP declares each of them as a property, so the file is APP in .seria text.
#pragma once

#include <string>

extern std::string CORE_LOAD_LEVEL;
extern float CORE_FX;
extern float CORE_IRATE;
extern float CORE_DRATE;
extern float CORE_TIMEWRAP;
extern float CORE_SIM_TRASHHOLD;
extern bool CORE_USE_SLEEP;
extern bool CORE_INIT_RI;
extern int CORE_CONSTRUCT_TRASHHOLD;
extern bool CORE_SHOW_FPS;
extern float CORE_SUBTEXT_TIMEOUT;
extern float CORE_MOUSE_OVERALL;
extern float CORE_MOUSE_WHEEL;
extern std::string CORE_MOUSE0;
extern float CORE_MOUSE_SPEED0;
extern std::string CORE_MOUSE1;
extern float CORE_MOUSE_SPEED1;
extern std::string CORE_MOUSE2;
extern float CORE_MOUSE_SPEED2;
extern std::string CORE_MOUSE3;
extern float CORE_MOUSE_SPEED3;
extern std::string CORE_MOUSE4;
extern float CORE_MOUSE_SPEED4;
extern int CORE_MOUSE_LAST;
extern int GAME_MODE;
extern bool GAME_SLOMO;
extern int GAME_HAMMER_SCORE;
extern float GAME_SPEEDCLIP_MOUSE;
extern float GAME_SPEEDCLIP_PAD;
extern float GAME_SENSITY_PAD;
extern bool GAME_JOKER;
extern int DBG_LOG_DEPTH;
extern bool DBG_FRAMING;
extern float DBG_DENSITY_HAMMER;
extern float DBG_DENSITY_SWORD;
extern float DBG_DENSITY_CHAIN;
extern float DBG_DENSITY_MACE;
extern float DBG_LENGTH_HAMMER;
extern int DBG_ENEMY_NUM;
extern float DBG_HEALTH;
extern bool DBG_DOGMODE;
extern bool DBG_RENDER_GRAPHICS;
extern bool DBG_RENDER_BODY;
extern bool DBG_RENDER_BODY_LIGHT;
extern bool DBG_RENDER_BODY_GLARE;
extern bool DBG_RENDER_BODY_ENERGY;
extern bool DBG_RENDER_BODY_GLOW;
extern bool DBG_RENDER_BODY_FX;
extern bool DBG_RENDER_SG;
extern bool DBG_RENDER_SG_GUI;
extern bool DBG_RENDER_EDITOR;
extern bool DBG_RENDER_FX;
extern bool DBG_RENDER_SKY;
extern bool DBG_RENDER_SKY_UPDATE;
extern bool DBG_SOUND;
extern bool DBG_DECOYES;
extern bool DBG_LABLES;
extern float AI_ESCAPE_RADIUS;
extern float AI_ATTACK_RADIUS;
extern float AI_AVOID_END;
extern float AI_AVOID_START;
extern float PH_G;
extern float PH_THRUST_PC;
extern float PH_THRUST_NPC;
extern float PH_THRUST_HUMAN;
extern float PH_RESIST_NPC;
extern float PH_RESIST_PC;
extern float PH_FAKEFORCE;
extern float PH_JOINT_TRASHHOLD;
extern int PH_JOINT_ITTERATIONS;
extern float PH_JOINT_STRENGTH;
extern float SFX_VOLUME;
extern float SFX_VOLUME_MUSIC;
extern bool GFX_RENDER_SMOKE;
extern bool GFX_RENDER_BLUR;
extern bool GFX_RENDER_SHAKE;
extern bool GFX_RENDER_MOTION;
extern bool GFX_RENDER_PICTA;
extern bool GFX_APROXIMATION;
extern int GFX_MAXBURN;
extern int GFX_MAXMOVABLE;
extern int GFX_SCREENBPP;
extern bool GFX_BACKGROUNDS;
extern int GFX_DSCREEN_WIDTH;
extern int GFX_DSCREEN_HEIGHT;
extern bool GFX_FULLSCREEN_FX;
extern bool GFX_BLOOM;
extern float GFX_BLOOM_OPACITY;
extern float GFX_FRAMERATE;
extern int GFX_SCREEN_WIDTH;
extern int GFX_SCREEN_HEIGHT;
extern bool GFX_WINDOWED;
enum class ConfigKind { Int, Float, Bool, String };

// One configuration key in declaration order, bound to its global.
struct ConfigKey {
    const char* key;
    ConfigKind kind;
    void* value;
};

// The 92 keys in the order they are declared and written.
extern const ConfigKey g_config_keys[];
extern const int g_config_key_count;

// Puts every key back to its built-in value.
void config_reset_defaults();
// Switches on what the shipped "Config.ini" switches on: every DBG_RENDER_ key and DBG_SOUND.
void config_set_shipped_switches();

class ISerializable;

// Declares the 92 keys, in table order, as properties of the owner bound to their globals. APP calls
// it from its declare_properties; the owner then writes and reads "Config.ini" in .seria text.
void declare_config_properties(ISerializable& owner);

// Reads the configuration file into the owner. False only when the file cannot be opened; a broken
// file logs its "ERROR: " line and leaves the keys read before the fault set, the others unchanged.
bool config_read(ISerializable& owner, const char* path);
// Writes the owner's configuration to the file through a temporary file renamed over the old one.
bool config_write(ISerializable& owner, const char* path);
