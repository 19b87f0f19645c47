// scripts/check-layers on small trees of its own: an upward include, a method defined outside its class's
// folder, a hook table the start-up check does not walk, a loose upward function pointer and a scene that
// reaches past the scene interface are each refused with a line that names the file; a tree without them
// passes.
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace check_layers_test {

namespace {

namespace fs = std::filesystem;

struct ScriptRun {
    int status = -1;
    std::string output;
};

ScriptRun check_layers(const fs::path& root) {
    const std::string command =
        std::string("bash '") + ZARVOLETH_SOURCE_DIR + "/scripts/check-layers' '" + root.string() + "' 2>&1";
    ScriptRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A tree whose core declares a class and a hook table that the start-up check walks.
void sound_tree(const fs::path& root) {
    write(root / "src/core/thing.h", "#pragma once\nclass Thing {\n  public:\n    void turn();\n};\n"
                                     "struct ThingHooks {\n    void (*spin)() = nullptr;\n};\n"
                                     "extern ThingHooks g_thing_hooks;\n");
    write(root / "src/core/thing.cpp", "#include \"core/thing.h\"\nvoid Thing::turn() {}\n");
    write(root / "src/app/hook_check.h", "#define HOOK_TABLES(X) X(g_thing_hooks, THING_HOOK_ENTRIES)\n");
    // A scene on the scene interface, with its chapter's ids and the standard library.
    write(root / "src/scenario/scene_interface.h", "#pragma once\n#include \"core/thing.h\"\n");
    write(root / "src/scenario/scenes/gaiar/scene_town.cpp",
          "#include \"scenario/scene_interface.h\"\n#include \"scenario/campaign/gaiar.h\"\n\n#include "
          "<vector>\n");
}

TEST(CheckLayers, RefusesUpwardIncludesMisplacedMethodsUnseenTablesAndLoosePointers) {
    test_support::TempGameDir dir(test_support::TempGameDir::without_game_log);
    const fs::path root = fs::current_path();
    sound_tree(root);
    ScriptRun run = check_layers(root);
    EXPECT_EQ(run.status, 0) << run.output;

    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"a core file including the interface", "src/core/uses_ui.cpp", "#include \"ui/widget.h\"\n",
         "src/core/uses_ui.cpp:1: core reaches up into ui"},
        {"a core method defined in the ui", "src/ui/thing_input.cpp",
         "#include \"ui/widget.h\"\nint Thing::turn(int a) {\n    return a;\n}\n",
         "src/ui/thing_input.cpp:2: Thing::turn is defined in ui, but Thing is declared in core"},
        {"a table the check does not walk", "src/scene/view.h",
         "#pragma once\nstruct ViewHooks {\n    int (*count)() = nullptr;\n};\nextern ViewHooks "
         "g_view_hooks;\n",
         "src/scene/view.h:5: hook table g_view_hooks is missing from HOOK_TABLES"},
        {"a loose upward pointer", "src/physics/arena.h",
         "#pragma once\nextern bool (*g_in_ring)(int body);\n",
         "src/physics/arena.h:2: g_in_ring is a loose function pointer"},
        {"a scene including the engine", "src/scenario/scenes/modes/scene_ring.cpp",
         "#include \"scenario/scene_interface.h\"\n#include \"engine/engine.h\"\n",
         "src/scenario/scenes/modes/scene_ring.cpp:2: a scene includes only scenario/scene_interface.h"},
        {"a scene including a service past the interface", "src/scenario/scenes/gaiar/scene_camp.cpp",
         "#include <string>\n#include \"scenario/orders.h\"\n",
         "src/scenario/scenes/gaiar/scene_camp.cpp:2: a scene includes only"},
        {"a scene reaching the engine in angle brackets", "src/scenario/scenes/menus/scene_gate.cpp",
         "#include <engine/engine.h>\n", "src/scenario/scenes/menus/scene_gate.cpp:1: a scene includes only"},
        {"a scene including the table's own rows", "src/scenario/scenes/gaiar/scene_road.cpp",
         "#include \"scenario/campaign/chapters.h\"\n",
         "src/scenario/scenes/gaiar/scene_road.cpp:1: a scene includes only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(root / c.file, c.text);
        run = check_layers(root);
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        fs::remove(root / c.file);
    }
    // A call of a lower class's static method inside a function body is no definition.
    write(root / "src/ui/caller.cpp", "void use() {\n    Thing::turn();\n}\n");
    run = check_layers(root);
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace

} // namespace check_layers_test
