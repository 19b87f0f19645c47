// Makes the game's particle files ("Media/Particles/*.psi"): the 128-byte emitter info of each
// effect the game names, from a few kinds of motion (smoke, flame, sparks, drops, bursts, debris,
// snow, swarms) tinted by the words in the effect's name.
//
//   tool_make_particles [data folder, default data]
//
// Speeds are in pixels per update step and gravity in pixels per step per second, as the particle
// system reads them; the effect channels set the emission and lifetime when they start an effect.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr float k_pi = 3.14159265f;

// The defaults are the base for the presets below, each of which writes just the fields that make
// its motion differ. A field a preset leaves alone therefore reaches the file with the value given
// here, so changing a default changes several effects at once.
struct Info {
    // No preset touches emission or lifetime, so the files all carry 50 and 0.5 here.
    int emission = 50;
    float lifetime = 0.5f;
    float life_min = 1, life_max = 2;
    // Angles are in radians. The rising presets pair direction 0 with negative gravity and
    // snowfall pairs k_pi with positive gravity, so 0 points up. The default spread is a full
    // turn, which is why presets that set neither field throw particles all round.
    float direction = 0, spread = 2 * k_pi;
    bool relative = false;
    float speed_min = 1, speed_max = 2;
    float gravity_min = 0, gravity_max = 0;
    float radial_min = 0, radial_max = 0;
    float tangential_min = 0, tangential_max = 0;
    float size_start = 1, size_end = 1, size_var = 0.3f;
    float spin_start = 0, spin_end = 0, spin_var = 0.5f;
    // Red, green, blue, alpha. The end alpha is 0 here and in the calls to set_colors, so
    // particles fade out instead of vanishing at full strength.
    float color_start[4] = {1, 1, 1, 1}, color_end[4] = {1, 1, 1, 0};
    float color_var = 0.1f, alpha_var = 0.1f;
};

// Takes the start colour, then the end colour, and replaces both whole. The arguments are passed
// by value, so a caller may hand in i.color_start[3] to keep the alpha the preset chose.
void set_colors(Info& i, float r0, float g0, float b0, float a0, float r1, float g1, float b1, float a1) {
    const float s[4] = {r0, g0, b0, a0}, e[4] = {r1, g1, b1, a1};
    std::memcpy(i.color_start, s, sizeof s);
    std::memcpy(i.color_end, e, sizeof e);
}

// A fairly narrow upward cone whose particles grow fourfold, 0.5 to 2.0, while fading from a start
// alpha of 0.6.
Info smoke() {
    Info i;
    i.life_min = 1.5f, i.life_max = 3;
    i.direction = 0, i.spread = 0.8f;
    i.speed_min = 0.3f, i.speed_max = 1.0f;
    i.gravity_min = -2, i.gravity_max = -1;
    i.size_start = 0.5f, i.size_end = 2.0f;
    i.spin_start = 0.5f, i.spin_end = 0;
    set_colors(i, 0.55f, 0.55f, 0.55f, 0.6f, 0.35f, 0.35f, 0.35f, 0);
    return i;
}

// Stronger lift and a shorter life than smoke, and the size shrinks to a fifth, so the flame
// tapers as it rises.
Info flame() {
    Info i;
    i.life_min = 0.4f, i.life_max = 0.9f;
    i.direction = 0, i.spread = 0.6f;
    i.speed_min = 0.5f, i.speed_max = 1.5f;
    i.gravity_min = -5, i.gravity_max = -3;
    i.size_start = 1.0f, i.size_end = 0.2f;
    set_colors(i, 1, 0.8f, 0.3f, 1, 1, 0.2f, 0, 0);
    return i;
}

// Also the fallback for names that match no motion word, such as "rifle_post_effect", and the base
// that swirl() modifies.
Info sparks() {
    Info i;
    i.life_min = 0.3f, i.life_max = 0.8f;
    i.speed_min = 2, i.speed_max = 5;
    i.gravity_min = 5, i.gravity_max = 10;
    i.size_start = 0.6f, i.size_end = 0.1f;
    set_colors(i, 1, 0.9f, 0.6f, 1, 1, 0.4f, 0.1f, 0);
    return i;
}

Info drops() {
    Info i;
    i.life_min = 0.5f, i.life_max = 1.0f;
    i.speed_min = 1, i.speed_max = 4;
    i.gravity_min = 8, i.gravity_max = 12;
    i.size_start = 0.8f, i.size_end = 0.4f;
    set_colors(i, 0.7f, 0, 0, 1, 0.4f, 0, 0, 0);
    return i;
}

// Gravity stays at the default 0, so the fast, short-lived particles spread evenly while doubling
// in size.
Info burst() {
    Info i;
    i.life_min = 0.2f, i.life_max = 0.5f;
    i.speed_min = 3, i.speed_max = 7;
    i.size_start = 1.5f, i.size_end = 3;
    set_colors(i, 1, 0.9f, 0.6f, 1, 1, 0.3f, 0, 0);
    return i;
}

Info debris() {
    Info i;
    i.life_min = 0.8f, i.life_max = 1.6f;
    i.speed_min = 1.5f, i.speed_max = 4;
    i.gravity_min = 10, i.gravity_max = 14;
    i.size_start = 0.8f, i.size_end = 0.6f;
    i.spin_start = 8, i.spin_end = 4, i.spin_var = 1;
    set_colors(i, 1, 1, 1, 1, 1, 1, 1, 0);
    return i;
}

// The tangential range straddles 0, so flakes drift to either side. Names with "snow" or "roses"
// get their colours replaced by a tint later; "floats" keeps the ones set here.
Info snowfall() {
    Info i;
    i.life_min = 4, i.life_max = 6;
    i.direction = k_pi, i.spread = 0.5f;
    i.speed_min = 0.5f, i.speed_max = 1;
    i.gravity_min = 0.5f, i.gravity_max = 1;
    i.tangential_min = -0.5f, i.tangential_max = 0.5f;
    i.size_start = 0.5f, i.size_end = 0.5f;
    i.spin_start = 1, i.spin_end = 1;
    set_colors(i, 1, 1, 1, 0.9f, 0.9f, 0.95f, 1, 0);
    return i;
}

// Negative radial and positive tangential values together keep the particles circling instead of
// flying straight out.
Info swarm() {
    Info i;
    i.life_min = 2, i.life_max = 4;
    i.speed_min = 0.5f, i.speed_max = 1.5f;
    i.radial_min = -2, i.radial_max = -1;
    i.tangential_min = 2, i.tangential_max = 4;
    i.size_start = 0.6f, i.size_end = 0.6f;
    set_colors(i, 0.2f, 0.2f, 0.2f, 1, 0.2f, 0.2f, 0.2f, 0);
    return i;
}

Info rising() {
    Info i;
    i.life_min = 1, i.life_max = 2;
    i.direction = 0, i.spread = 0.3f;
    i.speed_min = 0.5f, i.speed_max = 1;
    i.gravity_min = -1, i.gravity_max = -0.5f;
    i.size_start = 1, i.size_end = 1.2f;
    set_colors(i, 1, 1, 1, 1, 1, 1, 1, 0);
    return i;
}

// Keeps the shrinking size and full-turn spread of sparks(). Gravity must be cleared explicitly,
// as sparks() sets 5 to 10 and the motion would otherwise sag downwards.
Info swirl() {
    Info i = sparks();
    i.gravity_min = i.gravity_max = 0;
    i.speed_min = 0.5f, i.speed_max = 1.5f;
    i.radial_min = -3, i.radial_max = -1;
    i.tangential_min = 3, i.tangential_max = 6;
    i.life_min = 0.6f, i.life_max = 1.2f;
    set_colors(i, 0.6f, 0.8f, 1, 1, 0.2f, 0.4f, 1, 0);
    return i;
}

// A case-sensitive match anywhere in the name, not on whole words: "fly" is found in "flyes" and
// "fire" in "firework".
bool has(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

// The kind of motion first, from the main word of the name; then the tint from its colour words.
Info info_for(const std::string& n) {
    Info i;
    // The first match wins, so the order of the branches decides names with two motion words:
    // "smoke_blast" is smoke because that test precedes "blast", while "fire_blast" is a burst
    // because "blast" precedes "fire". Each preset overwrites i whole, so tints and scaling have
    // to come afterwards.
    if (has(n, "snow") || has(n, "roses") || has(n, "floats"))
        i = snowfall();
    else if (has(n, "fly") || has(n, "worms"))
        i = swarm();
    else if (has(n, "vortex") || has(n, "warp") || has(n, "magic") || has(n, "energy") || has(n, "vertigo") ||
             has(n, "soul") || has(n, "fury") || has(n, "rage") || has(n, "goldy") || has(n, "combo"))
        i = swirl();
    else if (has(n, "smoke") || has(n, "cloud") || has(n, "dust") || has(n, "steam") || has(n, "smog"))
        i = smoke();
    else if (has(n, "blast") || has(n, "explo") || has(n, "flash") || has(n, "shock") || has(n, "blow") ||
             has(n, "firework") || has(n, "iceworks"))
        i = burst();
    else if (has(n, "fire") || has(n, "flare") || has(n, "wic") || has(n, "boil"))
        i = flame();
    else if (has(n, "blood") || has(n, "lequid") || has(n, "breath"))
        i = drops();
    else if (has(n, "shepka") || has(n, "skol") || has(n, "oskolki") || has(n, "plancs") || has(n, "parts") ||
             has(n, "shepa") || has(n, "impact"))
        i = debris();
    else if (has(n, "text") || has(n, "lable") || has(n, "lifeup") || has(n, "console"))
        i = rising();
    else
        i = sparks();

    // Tints.
    if (has(n, "green") || has(n, "poison") || has(n, "console"))
        set_colors(i, 0.5f, 1, 0.3f, i.color_start[3], 0.1f, 0.6f, 0.1f, 0);
    else if (has(n, "yellow") || has(n, "goldy") || has(n, "halo"))
        set_colors(i, 1, 0.95f, 0.4f, i.color_start[3], 1, 0.7f, 0.1f, 0);
    else if (has(n, "ice") || has(n, "frost") || has(n, "snow"))
        set_colors(i, 0.85f, 0.95f, 1, i.color_start[3], 0.5f, 0.8f, 1, 0);
    else if (has(n, "black") || has(n, "smog"))
        set_colors(i, 0.15f, 0.15f, 0.15f, 0.7f, 0.05f, 0.05f, 0.05f, 0);
    else if (has(n, "orange"))
        set_colors(i, 1, 0.6f, 0.2f, 0.6f, 0.5f, 0.3f, 0.2f, 0);
    else if (has(n, "red") && !has(n, "blood"))
        set_colors(i, 1, 0.3f, 0.2f, 0.8f, 0.5f, 0.1f, 0.1f, 0);
    else if (has(n, "fury") || has(n, "rage"))
        set_colors(i, 1, 0.4f, 1, 1, 0.6f, 0.1f, 0.6f, 0);
    else if (has(n, "roses"))
        set_colors(i, 1, 0.3f, 0.4f, 1, 0.8f, 0.1f, 0.2f, 0);

    // Finer differences.
    if (has(n, "fast") || has(n, "gun") || has(n, "rocket") || has(n, "bullet"))
        i.life_min *= 0.5f, i.life_max *= 0.5f, i.speed_max *= 1.5f;
    // Unlike the motion and tint chains, these tests are independent and add up. "cloud_rocket"
    // starts as smoke, has its life halved to 0.75..1.5 and its top speed raised to 1.5 by
    // "rocket", then its size scaled to 0.9..3.6 by "cloud".
    if (has(n, "large") || has(n, "heavy") || has(n, "cloud")) i.size_start *= 1.8f, i.size_end *= 1.8f;
    // The minimum life is left alone: "smoke_slow" goes from 1.5..3 to 1.5..4.5, with speeds of
    // 0.15..0.5.
    if (has(n, "slow") || has(n, "back")) i.speed_min *= 0.5f, i.speed_max *= 0.5f, i.life_max *= 1.5f;
    if (has(n, "stream") || has(n, "shleif")) i.spread = 0.2f, i.relative = true;
    // Spread is assigned, not scaled, so this would override the 0.2 above for a name holding both
    // words.
    if (has(n, "spray")) i.spread = 0.5f, i.speed_max *= 1.5f;
    return i;
}

// Shifts make the lowest byte come first whatever the host's byte order: 0x12345678 is stored as
// 78 56 34 12.
void put32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

// Copies the bit pattern instead of converting the value, so 1.0f becomes 0x3F800000, stored as 00
// 00 80 3F.
void putf(unsigned char* p, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(p, bits);
}

// The 128-byte little-endian layout the particle system reads.
void encode(const Info& i, unsigned char* p) {
    // Bytes 0 to 3 and 29 to 31 are not written below, and the caller's buffer is uninitialised,
    // so this keeps them zero and the output repeatable.
    std::memset(p, 0, 128);
    put32(p + 4, uint32_t(i.emission));
    putf(p + 8, i.lifetime);
    putf(p + 12, i.life_min);
    putf(p + 16, i.life_max);
    putf(p + 20, i.direction);
    putf(p + 24, i.spread);
    p[28] = i.relative ? 1 : 0;
    // The order here is the file layout, not just a list: the fourteen floats fill offsets 32 to
    // 87, for example size_start at index 8 lands at 64. Adding or moving an entry would run into
    // the colours at 88.
    const float rest[] = {i.speed_min,  i.speed_max,      i.gravity_min,    i.gravity_max, i.radial_min,
                          i.radial_max, i.tangential_min, i.tangential_max, i.size_start,  i.size_end,
                          i.size_var,   i.spin_start,     i.spin_end,       i.spin_var};
    for (size_t k = 0; k < sizeof rest / sizeof rest[0]; ++k) putf(p + 32 + 4 * k, rest[k]);
    for (int k = 0; k < 4; ++k) {
        // The start colour takes 88 to 103 and the end colour 104 to 119, leaving the last eight
        // bytes for the two variations.
        putf(p + 88 + 4 * k, i.color_start[k]);
        putf(p + 104 + 4 * k, i.color_end[k]);
    }
    putf(p + 120, i.color_var);
    putf(p + 124, i.alpha_var);
}

// Every particle file the game names.
const char* const k_files[] = {
    "blast",
    "blast_mortar",
    "blast_pishal",
    "blood",
    "blood_green",
    "blood_red",
    "blood_spray_red",
    "blood_yellow",
    "cloud_black",
    "cloud_blast",
    "cloud_pishal",
    "cloud_rocket",
    "cloud_shleif",
    "cloud_shleif_black",
    "combo",
    "console",
    "dust",
    "energy",
    "fire",
    "fire2",
    "fire_blast",
    "fire_explo",
    "fire_fast",
    "fire_fast2",
    "fire_gun",
    "fire_heavy",
    "fire_large",
    "fire_rocket",
    "firework",
    "flare",
    "flare_sparcles",
    "flash",
    "floats",
    "flyes",
    "frost_blast",
    "fury",
    "fury_blast",
    "goldy",
    "green_blast",
    "ice",
    "ice_blow",
    "ice_blow2",
    "ice_breath",
    "ice_sparcles",
    "iceworks",
    "impact_dust",
    "lable_smoke",
    "lequid_red",
    "lifeup_01",
    "lifeup_02",
    "magic",
    "magic_blast",
    "oskolki",
    "plancs",
    "poison_boil",
    "rage",
    "rifle_post_effect",
    "roses_dance",
    "shepa",
    "shepka",
    "shock",
    "skol",
    "small_worms",
    "smoke",
    "smoke_back",
    "smoke_blast",
    "smoke_bullet",
    "smoke_explo",
    "smoke_green",
    "smoke_gun",
    "smoke_orange",
    "smoke_poison",
    "smoke_red",
    "smoke_slow",
    "smoke_smog",
    "smoke_yani",
    "snowfall",
    "sophit_parts",
    "soul2",
    "sparcles",
    "sparcles2",
    "sparcles3",
    "sparcles4",
    "sparcles_blast",
    "sparcles_green",
    "sparcles_halo",
    "sparcles_smog",
    "steam",
    "steam_stream",
    "text",
    "vertigo",
    "vertigo_fast",
    "vortex",
    "vortex_mini",
    "warp",
    "wic",
};
} // namespace

int main(int argc, char** argv) {
    std::string folder = std::string(argc > 1 ? argv[1] : "data") + "/Media/Particles";
    // An existing folder is fine; a failure to create one throws, as no error code is passed.
    std::filesystem::create_directories(folder);
    int written = 0;
    for (const char* name : k_files) {
        unsigned char bytes[128];
        encode(info_for(name), bytes);
        std::string path = folder + "/" + name + ".psi";
        // Binary mode matters: text mode on Windows would expand any 0x0A byte and break the
        // 128-byte size.
        FILE* f = std::fopen(path.c_str(), "wb");
        // A failed open is tested first, so fwrite never gets a null file. Either failure ends the
        // run with status 1, and files written earlier stay on disk.
        if (!f || std::fwrite(bytes, 1, 128, f) != 128) {
            std::fprintf(stderr, "make_particles: cannot write %s\n", path.c_str());
            if (f) std::fclose(f);
            return 1;
        }
        std::fclose(f);
        ++written;
    }
    std::printf("Media/Particles: %d particle files\n", written);
    return 0;
}
