// Shared by the scene tests: the temporary game folder, the engine log's lines, the drawing calls of
// one screen scene, and the text of an object in .seria form.
#pragma once

#include "../support/frame_calls.h"
#include "../support/temp_game_dir.h"
#include "engine/engine_backend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace scene_test {

using test_support::draw_calls;
using test_support::draw_quads;
using test_support::from_text;
using test_support::only;
using test_support::strip_stamps;
using test_support::TempGameDir;
using test_support::to_text;

// Sends the engine's log to a file and reads its lines back.
struct EngineLog {
    Engine* engine;
    std::string file;
    EngineLog(Engine* e, const std::string& name) : engine(e), file(name) {
        engine->system_set_state(ENGINE_LOGFILE, file.c_str());
    }
    ~EngineLog() { engine->system_set_state(ENGINE_LOGFILE, ""); }
    // Every line, or only the script lines (the engine's own load failures left out).
    std::vector<std::string> lines(bool script_only = true) const {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (script_only && (line.rfind("resource_load:", 0) == 0 || line.rfind("texture_load:", 0) == 0 ||
                                line.rfind("effect_load:", 0) == 0))
                continue;
            out.push_back(line);
        }
        return out;
    }
};

// Occurrences of a piece of text.
inline int count_of(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

} // namespace scene_test
