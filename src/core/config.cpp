#include "core/config.h"

#include "core/factory.h"
#include "core/property.h"

#include <fstream>
#include <string_view>

std::string CORE_LOAD_LEVEL = "";
float CORE_FX = 1.0f;
float CORE_IRATE = 200.0f;
float CORE_DRATE = 0.5f;
float CORE_TIMEWRAP = 1.0f;
float CORE_SIM_TRASHHOLD = 100.0f;
bool CORE_USE_SLEEP = false;
bool CORE_INIT_RI = true;
int CORE_CONSTRUCT_TRASHHOLD = 5;
bool CORE_SHOW_FPS = false;
float CORE_SUBTEXT_TIMEOUT = 1.0f;
float CORE_MOUSE_OVERALL = 1.0f;
float CORE_MOUSE_WHEEL = 1.0f;
std::string CORE_MOUSE0 = "";
float CORE_MOUSE_SPEED0 = 2.6f;
std::string CORE_MOUSE1 = "";
float CORE_MOUSE_SPEED1 = 2.6f;
std::string CORE_MOUSE2 = "";
float CORE_MOUSE_SPEED2 = 2.6f;
std::string CORE_MOUSE3 = "";
float CORE_MOUSE_SPEED3 = 2.6f;
std::string CORE_MOUSE4 = "";
float CORE_MOUSE_SPEED4 = 2.6f;
int CORE_MOUSE_LAST = 0;
int GAME_MODE = 0;
bool GAME_SLOMO = true;
int GAME_HAMMER_SCORE = 4570;
float GAME_SPEEDCLIP_MOUSE = 350.0f;
float GAME_SPEEDCLIP_PAD = 200.0f;
float GAME_SENSITY_PAD = 15.0f;
bool GAME_JOKER = true;
int DBG_LOG_DEPTH = 1;
bool DBG_FRAMING = true;
float DBG_DENSITY_HAMMER = 10.0f;
float DBG_DENSITY_SWORD = 10.0f;
float DBG_DENSITY_CHAIN = 50.0f;
float DBG_DENSITY_MACE = 50.0f;
float DBG_LENGTH_HAMMER = 50.0f;
int DBG_ENEMY_NUM = 15;
float DBG_HEALTH = 5.0f;
bool DBG_DOGMODE = false;
bool DBG_RENDER_GRAPHICS = false;
bool DBG_RENDER_BODY = false;
bool DBG_RENDER_BODY_LIGHT = false;
bool DBG_RENDER_BODY_GLARE = false;
bool DBG_RENDER_BODY_ENERGY = false;
bool DBG_RENDER_BODY_GLOW = false;
bool DBG_RENDER_BODY_FX = false;
bool DBG_RENDER_SG = false;
bool DBG_RENDER_SG_GUI = false;
bool DBG_RENDER_EDITOR = false;
bool DBG_RENDER_FX = false;
bool DBG_RENDER_SKY = false;
bool DBG_RENDER_SKY_UPDATE = false;
bool DBG_SOUND = true;
bool DBG_DECOYES = true;
bool DBG_LABLES = true;
float AI_ESCAPE_RADIUS = 200.0f;
float AI_ATTACK_RADIUS = 200.0f;
float AI_AVOID_END = 2.0f;
float AI_AVOID_START = 4.0f;
float PH_G = 200.0f;
float PH_THRUST_PC = 400000.0f;
float PH_THRUST_NPC = 5000000.0f;
float PH_THRUST_HUMAN = 50000.0f;
float PH_RESIST_NPC = 200.0f;
float PH_RESIST_PC = 300.0f;
float PH_FAKEFORCE = 1000000.0f;
float PH_JOINT_TRASHHOLD = 2.0f;
int PH_JOINT_ITTERATIONS = 50;
float PH_JOINT_STRENGTH = 5.0f;
float SFX_VOLUME = 1.0f;
float SFX_VOLUME_MUSIC = 1.0f;
bool GFX_RENDER_SMOKE = true;
bool GFX_RENDER_BLUR = true;
bool GFX_RENDER_SHAKE = true;
bool GFX_RENDER_MOTION = true;
bool GFX_RENDER_PICTA = true;
bool GFX_APROXIMATION = true;
int GFX_MAXBURN = 25;
int GFX_MAXMOVABLE = 20;
int GFX_SCREENBPP = 32;
bool GFX_BACKGROUNDS = true;
int GFX_DSCREEN_WIDTH = 40;
int GFX_DSCREEN_HEIGHT = 30;
bool GFX_FULLSCREEN_FX = true;
bool GFX_BLOOM = true;
float GFX_BLOOM_OPACITY = 0.26f;
float GFX_FRAMERATE = 40.0f;
int GFX_SCREEN_WIDTH = 800;
int GFX_SCREEN_HEIGHT = 600;
bool GFX_WINDOWED = true;
const ConfigKey g_config_keys[] = {
    {"CORE_LOAD_LEVEL", ConfigKind::String, &CORE_LOAD_LEVEL},
    {"CORE_FX", ConfigKind::Float, &CORE_FX},
    {"CORE_IRATE", ConfigKind::Float, &CORE_IRATE},
    {"CORE_DRATE", ConfigKind::Float, &CORE_DRATE},
    {"CORE_TIMEWRAP", ConfigKind::Float, &CORE_TIMEWRAP},
    {"CORE_SIM_TRASHHOLD", ConfigKind::Float, &CORE_SIM_TRASHHOLD},
    {"CORE_USE_SLEEP", ConfigKind::Bool, &CORE_USE_SLEEP},
    {"CORE_INIT_RI", ConfigKind::Bool, &CORE_INIT_RI},
    {"CORE_CONSTRUCT_TRASHHOLD", ConfigKind::Int, &CORE_CONSTRUCT_TRASHHOLD},
    {"CORE_SHOW_FPS", ConfigKind::Bool, &CORE_SHOW_FPS},
    {"CORE_SUBTEXT_TIMEOUT", ConfigKind::Float, &CORE_SUBTEXT_TIMEOUT},
    {"CORE_MOUSE_OVERALL", ConfigKind::Float, &CORE_MOUSE_OVERALL},
    {"CORE_MOUSE_WHEEL", ConfigKind::Float, &CORE_MOUSE_WHEEL},
    {"CORE_MOUSE0", ConfigKind::String, &CORE_MOUSE0},
    {"CORE_MOUSE_SPEED0", ConfigKind::Float, &CORE_MOUSE_SPEED0},
    {"CORE_MOUSE1", ConfigKind::String, &CORE_MOUSE1},
    {"CORE_MOUSE_SPEED1", ConfigKind::Float, &CORE_MOUSE_SPEED1},
    {"CORE_MOUSE2", ConfigKind::String, &CORE_MOUSE2},
    {"CORE_MOUSE_SPEED2", ConfigKind::Float, &CORE_MOUSE_SPEED2},
    {"CORE_MOUSE3", ConfigKind::String, &CORE_MOUSE3},
    {"CORE_MOUSE_SPEED3", ConfigKind::Float, &CORE_MOUSE_SPEED3},
    {"CORE_MOUSE4", ConfigKind::String, &CORE_MOUSE4},
    {"CORE_MOUSE_SPEED4", ConfigKind::Float, &CORE_MOUSE_SPEED4},
    {"CORE_MOUSE_LAST", ConfigKind::Int, &CORE_MOUSE_LAST},
    {"GAME_MODE", ConfigKind::Int, &GAME_MODE},
    {"GAME_SLOMO", ConfigKind::Bool, &GAME_SLOMO},
    {"GAME_HAMMER_SCORE", ConfigKind::Int, &GAME_HAMMER_SCORE},
    {"GAME_SPEEDCLIP_MOUSE", ConfigKind::Float, &GAME_SPEEDCLIP_MOUSE},
    {"GAME_SPEEDCLIP_PAD", ConfigKind::Float, &GAME_SPEEDCLIP_PAD},
    {"GAME_SENSITY_PAD", ConfigKind::Float, &GAME_SENSITY_PAD},
    {"GAME_JOKER", ConfigKind::Bool, &GAME_JOKER},
    {"DBG_LOG_DEPTH", ConfigKind::Int, &DBG_LOG_DEPTH},
    {"DBG_FRAMING", ConfigKind::Bool, &DBG_FRAMING},
    {"DBG_DENSITY_HAMMER", ConfigKind::Float, &DBG_DENSITY_HAMMER},
    {"DBG_DENSITY_SWORD", ConfigKind::Float, &DBG_DENSITY_SWORD},
    {"DBG_DENSITY_CHAIN", ConfigKind::Float, &DBG_DENSITY_CHAIN},
    {"DBG_DENSITY_MACE", ConfigKind::Float, &DBG_DENSITY_MACE},
    {"DBG_LENGTH_HAMMER", ConfigKind::Float, &DBG_LENGTH_HAMMER},
    {"DBG_ENEMY_NUM", ConfigKind::Int, &DBG_ENEMY_NUM},
    {"DBG_HEALTH", ConfigKind::Float, &DBG_HEALTH},
    {"DBG_DOGMODE", ConfigKind::Bool, &DBG_DOGMODE},
    {"DBG_RENDER_GRAPHICS", ConfigKind::Bool, &DBG_RENDER_GRAPHICS},
    {"DBG_RENDER_BODY", ConfigKind::Bool, &DBG_RENDER_BODY},
    {"DBG_RENDER_BODY_LIGHT", ConfigKind::Bool, &DBG_RENDER_BODY_LIGHT},
    {"DBG_RENDER_BODY_GLARE", ConfigKind::Bool, &DBG_RENDER_BODY_GLARE},
    {"DBG_RENDER_BODY_ENERGY", ConfigKind::Bool, &DBG_RENDER_BODY_ENERGY},
    {"DBG_RENDER_BODY_GLOW", ConfigKind::Bool, &DBG_RENDER_BODY_GLOW},
    {"DBG_RENDER_BODY_FX", ConfigKind::Bool, &DBG_RENDER_BODY_FX},
    {"DBG_RENDER_SG", ConfigKind::Bool, &DBG_RENDER_SG},
    {"DBG_RENDER_SG_GUI", ConfigKind::Bool, &DBG_RENDER_SG_GUI},
    {"DBG_RENDER_EDITOR", ConfigKind::Bool, &DBG_RENDER_EDITOR},
    {"DBG_RENDER_FX", ConfigKind::Bool, &DBG_RENDER_FX},
    {"DBG_RENDER_SKY", ConfigKind::Bool, &DBG_RENDER_SKY},
    {"DBG_RENDER_SKY_UPDATE", ConfigKind::Bool, &DBG_RENDER_SKY_UPDATE},
    {"DBG_SOUND", ConfigKind::Bool, &DBG_SOUND},
    {"DBG_DECOYES", ConfigKind::Bool, &DBG_DECOYES},
    {"DBG_LABLES", ConfigKind::Bool, &DBG_LABLES},
    {"AI_ESCAPE_RADIUS", ConfigKind::Float, &AI_ESCAPE_RADIUS},
    {"AI_ATTACK_RADIUS", ConfigKind::Float, &AI_ATTACK_RADIUS},
    {"AI_AVOID_END", ConfigKind::Float, &AI_AVOID_END},
    {"AI_AVOID_START", ConfigKind::Float, &AI_AVOID_START},
    {"PH_G", ConfigKind::Float, &PH_G},
    {"PH_THRUST_PC", ConfigKind::Float, &PH_THRUST_PC},
    {"PH_THRUST_NPC", ConfigKind::Float, &PH_THRUST_NPC},
    {"PH_THRUST_HUMAN", ConfigKind::Float, &PH_THRUST_HUMAN},
    {"PH_RESIST_NPC", ConfigKind::Float, &PH_RESIST_NPC},
    {"PH_RESIST_PC", ConfigKind::Float, &PH_RESIST_PC},
    {"PH_FAKEFORCE", ConfigKind::Float, &PH_FAKEFORCE},
    {"PH_JOINT_TRASHHOLD", ConfigKind::Float, &PH_JOINT_TRASHHOLD},
    {"PH_JOINT_ITTERATIONS", ConfigKind::Int, &PH_JOINT_ITTERATIONS},
    {"PH_JOINT_STRENGTH", ConfigKind::Float, &PH_JOINT_STRENGTH},
    {"SFX_VOLUME", ConfigKind::Float, &SFX_VOLUME},
    {"SFX_VOLUME_MUSIC", ConfigKind::Float, &SFX_VOLUME_MUSIC},
    {"GFX_RENDER_SMOKE", ConfigKind::Bool, &GFX_RENDER_SMOKE},
    {"GFX_RENDER_BLUR", ConfigKind::Bool, &GFX_RENDER_BLUR},
    {"GFX_RENDER_SHAKE", ConfigKind::Bool, &GFX_RENDER_SHAKE},
    {"GFX_RENDER_MOTION", ConfigKind::Bool, &GFX_RENDER_MOTION},
    {"GFX_RENDER_PICTA", ConfigKind::Bool, &GFX_RENDER_PICTA},
    {"GFX_APROXIMATION", ConfigKind::Bool, &GFX_APROXIMATION},
    {"GFX_MAXBURN", ConfigKind::Int, &GFX_MAXBURN},
    {"GFX_MAXMOVABLE", ConfigKind::Int, &GFX_MAXMOVABLE},
    {"GFX_SCREENBPP", ConfigKind::Int, &GFX_SCREENBPP},
    {"GFX_BACKGROUNDS", ConfigKind::Bool, &GFX_BACKGROUNDS},
    {"GFX_DSCREEN_WIDTH", ConfigKind::Int, &GFX_DSCREEN_WIDTH},
    {"GFX_DSCREEN_HEIGHT", ConfigKind::Int, &GFX_DSCREEN_HEIGHT},
    {"GFX_FULLSCREEN_FX", ConfigKind::Bool, &GFX_FULLSCREEN_FX},
    {"GFX_BLOOM", ConfigKind::Bool, &GFX_BLOOM},
    {"GFX_BLOOM_OPACITY", ConfigKind::Float, &GFX_BLOOM_OPACITY},
    {"GFX_FRAMERATE", ConfigKind::Float, &GFX_FRAMERATE},
    {"GFX_SCREEN_WIDTH", ConfigKind::Int, &GFX_SCREEN_WIDTH},
    {"GFX_SCREEN_HEIGHT", ConfigKind::Int, &GFX_SCREEN_HEIGHT},
    {"GFX_WINDOWED", ConfigKind::Bool, &GFX_WINDOWED},
};
const int g_config_key_count = int(sizeof(g_config_keys) / sizeof(g_config_keys[0]));

void config_reset_defaults() {
    CORE_LOAD_LEVEL = "";
    CORE_FX = 1.0f;
    CORE_IRATE = 200.0f;
    CORE_DRATE = 0.5f;
    CORE_TIMEWRAP = 1.0f;
    CORE_SIM_TRASHHOLD = 100.0f;
    CORE_USE_SLEEP = false;
    CORE_INIT_RI = true;
    CORE_CONSTRUCT_TRASHHOLD = 5;
    CORE_SHOW_FPS = false;
    CORE_SUBTEXT_TIMEOUT = 1.0f;
    CORE_MOUSE_OVERALL = 1.0f;
    CORE_MOUSE_WHEEL = 1.0f;
    CORE_MOUSE0 = "";
    CORE_MOUSE_SPEED0 = 2.6f;
    CORE_MOUSE1 = "";
    CORE_MOUSE_SPEED1 = 2.6f;
    CORE_MOUSE2 = "";
    CORE_MOUSE_SPEED2 = 2.6f;
    CORE_MOUSE3 = "";
    CORE_MOUSE_SPEED3 = 2.6f;
    CORE_MOUSE4 = "";
    CORE_MOUSE_SPEED4 = 2.6f;
    CORE_MOUSE_LAST = 0;
    GAME_MODE = 0;
    GAME_SLOMO = true;
    GAME_HAMMER_SCORE = 4570;
    GAME_SPEEDCLIP_MOUSE = 350.0f;
    GAME_SPEEDCLIP_PAD = 200.0f;
    GAME_SENSITY_PAD = 15.0f;
    GAME_JOKER = true;
    DBG_LOG_DEPTH = 1;
    DBG_FRAMING = true;
    DBG_DENSITY_HAMMER = 10.0f;
    DBG_DENSITY_SWORD = 10.0f;
    DBG_DENSITY_CHAIN = 50.0f;
    DBG_DENSITY_MACE = 50.0f;
    DBG_LENGTH_HAMMER = 50.0f;
    DBG_ENEMY_NUM = 15;
    DBG_HEALTH = 5.0f;
    DBG_DOGMODE = false;
    DBG_RENDER_GRAPHICS = false;
    DBG_RENDER_BODY = false;
    DBG_RENDER_BODY_LIGHT = false;
    DBG_RENDER_BODY_GLARE = false;
    DBG_RENDER_BODY_ENERGY = false;
    DBG_RENDER_BODY_GLOW = false;
    DBG_RENDER_BODY_FX = false;
    DBG_RENDER_SG = false;
    DBG_RENDER_SG_GUI = false;
    DBG_RENDER_EDITOR = false;
    DBG_RENDER_FX = false;
    DBG_RENDER_SKY = false;
    DBG_RENDER_SKY_UPDATE = false;
    DBG_SOUND = true;
    DBG_DECOYES = true;
    DBG_LABLES = true;
    AI_ESCAPE_RADIUS = 200.0f;
    AI_ATTACK_RADIUS = 200.0f;
    AI_AVOID_END = 2.0f;
    AI_AVOID_START = 4.0f;
    PH_G = 200.0f;
    PH_THRUST_PC = 400000.0f;
    PH_THRUST_NPC = 5000000.0f;
    PH_THRUST_HUMAN = 50000.0f;
    PH_RESIST_NPC = 200.0f;
    PH_RESIST_PC = 300.0f;
    PH_FAKEFORCE = 1000000.0f;
    PH_JOINT_TRASHHOLD = 2.0f;
    PH_JOINT_ITTERATIONS = 50;
    PH_JOINT_STRENGTH = 5.0f;
    SFX_VOLUME = 1.0f;
    SFX_VOLUME_MUSIC = 1.0f;
    GFX_RENDER_SMOKE = true;
    GFX_RENDER_BLUR = true;
    GFX_RENDER_SHAKE = true;
    GFX_RENDER_MOTION = true;
    GFX_RENDER_PICTA = true;
    GFX_APROXIMATION = true;
    GFX_MAXBURN = 25;
    GFX_MAXMOVABLE = 20;
    GFX_SCREENBPP = 32;
    GFX_BACKGROUNDS = true;
    GFX_DSCREEN_WIDTH = 40;
    GFX_DSCREEN_HEIGHT = 30;
    GFX_FULLSCREEN_FX = true;
    GFX_BLOOM = true;
    GFX_BLOOM_OPACITY = 0.26f;
    GFX_FRAMERATE = 40.0f;
    GFX_SCREEN_WIDTH = 800;
    GFX_SCREEN_HEIGHT = 600;
    GFX_WINDOWED = true;
}

void config_set_shipped_switches() {
    for (int i = 0; i < g_config_key_count; ++i) {
        const ConfigKey& k = g_config_keys[i];
        if (k.kind == ConfigKind::Bool && std::string_view(k.key).starts_with("DBG_RENDER_"))
            *static_cast<bool*>(k.value) = true;
    }
    DBG_SOUND = true;
}

void declare_config_properties(ISerializable& owner) {
    for (int i = 0; i < g_config_key_count; ++i) {
        const ConfigKey& k = g_config_keys[i];
        switch (k.kind) {
        case ConfigKind::Int:
            owner.add_property(new IntProperty(k.key, static_cast<int*>(k.value)));
            break;
        case ConfigKind::Float:
            owner.add_property(new FloatProperty(k.key, static_cast<float*>(k.value)));
            break;
        case ConfigKind::Bool:
            owner.add_property(new BoolProperty(k.key, static_cast<bool*>(k.value)));
            break;
        case ConfigKind::String:
            owner.add_property(new StringProperty(k.key, static_cast<std::string*>(k.value)));
            break;
        }
    }
}

bool config_read(ISerializable& owner, const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    owner.Deser(in);
    return true;
}

bool config_write(ISerializable& owner, const char* path) {
    return save_object(&owner, path);
}
