// Writes the shipped default profile, "Saves/default_profile.seria", the profile every empty slot starts
// from: its faction relations and one scenario record for each shipped level, found by reading the
// level files for their LEVEL_ID.
// Usage: tool_make_profile [levels folder] [output file]
//        (default: data/Data/Levels data/Saves/default_profile.seria)

#include "app/registration.h"
#include "core/factory.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "scene/sg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The factions: 7 is the players', 0 the arena's own people; 1..6 the clans the fights are against.
// Every faction stands by itself; the clans are hostile to the players and the players to them; the
// arena's people are neutral to all and the clans are wary of one another.
float relation(int a, int b) {
    if (a == b) return 100;
    if (a == 0 || b == 0) return 0;
    if (a == 7 || b == 7) return -100;
    return -20;
}

struct LevelRecord {
    int level_id;
    std::string name;
};

bool read_level_ids(const std::filesystem::path& folder, std::vector<LevelRecord>& out) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".seria") files.push_back(entry.path());
    if (ec || files.empty()) return false;
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        sg_reset_level_defaults();
        SG sg;
        if (!load_object(&sg, file.string())) {
            std::fprintf(stderr, "make_profile: can't read %s\n", file.string().c_str());
            return false;
        }
        out.push_back({LEVEL_ID, file.stem().string()});
    }
    std::sort(out.begin(), out.end(),
              [](const LevelRecord& a, const LevelRecord& b) { return a.level_id < b.level_id; });
    return true;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    const std::filesystem::path levels = argc > 1 ? argv[1] : "data/Data/Levels";
    const std::filesystem::path path = argc > 2 ? argv[2] : "data/Saves/default_profile.seria";
    std::vector<LevelRecord> records;
    if (!read_level_ids(levels, records)) {
        std::fprintf(stderr, "make_profile: no levels in %s\n", levels.string().c_str());
        return 1;
    }
    Profile profile;
    for (int a = 0; a < Profile::FACTIONS; ++a)
        for (int b = 0; b < Profile::FACTIONS; ++b) profile.m_relations[a][b] = relation(a, b);
    // One record per level: the scene of the scenario script runs while its level is loaded.
    for (const LevelRecord& level : records) {
        Script_ID* record = new Script_ID();
        record->ID = level.level_id;
        record->NAME = level.name;
        record->m_level_id = level.level_id;
        profile.m_scripts.push_back(record);
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!save_object(&profile, path.string())) {
        std::fprintf(stderr, "make_profile: can't write %s\n", path.string().c_str());
        return 1;
    }
    std::printf("%s\n", path.string().c_str());
    return 0;
}
