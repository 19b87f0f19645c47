// Shared helpers of the scene tests: a temporary game folder the test runs in, small PNG files,
// the engine log's lines and the quads of the last drawn frame.
#pragma once

#include "engine/engine_backend.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scene_test {

// A fresh folder made the working folder (the game folder) for the life of the object.
struct GameDir {
    std::filesystem::path path, previous;
    GameDir() {
        char tmpl[] = "/tmp/zarvoleth_scene_XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~GameDir() {
        std::error_code ec;
        std::filesystem::current_path(previous, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
    }
    // A white RGBA PNG of the given size.
    void png(const std::string& name, int w, int h) const {
        std::filesystem::create_directories((path / name).parent_path());
        std::vector<unsigned char> px(size_t(w) * size_t(h) * 4, 255);
        stbi_write_png(file(name).c_str(), w, h, 4, px.data(), w * 4);
    }
};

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

// The quads drawn between begin and end of one screen scene.
template <class F> std::vector<EngineCall> draw_quads(Engine* e, F&& draw) {
    e->gfx_begin_scene(0);
    draw();
    e->gfx_end_scene();
    std::vector<EngineCall> quads;
    for (const EngineCall& c : engine_last_frame_calls())
        if (c.kind == EngineCall::Quad) quads.push_back(c);
    return quads;
}

} // namespace scene_test
