// Part of tool_make_levels (included by make_levels.cpp): the editor's object files, one `Body` per rock
// (Objects/Rocks/) and one `Frame` of planks per construction (Objects/Construction/), in the order and
// under the names the ROCKS and CONSTR palettes read. Every piece is a convex polygon of a few corners
// and draws a sprite of its own (tools/make_media_palettes.h).
#pragma once

#include "palette_objects.h"

Body* make_plank(float x, float y, float w, float h, int variant) {
    const bool board = w >= h;
    Body* b = new Body();
    b->set_shape(x, y, w, h, 0, 30, -1);
    b->m_spritename = constr_plank_sprite(board, variant);
    b->m_scale_x = w / (board ? CONSTR_BOARD_W : CONSTR_POST_W);
    b->m_scale_y = h / (board ? CONSTR_BOARD_H : CONSTR_POST_H);
    b->m_meta = 0x2; // wood
    return b;
}

// The planks of one construction, around the frame's origin.
void add_construction(Frame& frame, const std::string& name, int index) {
    auto plank = [&](float x, float y, float w, float h) {
        frame.add(make_plank(x, y, w, h, int(frame.m_children.size()) + index), 0);
    };
    if (name.rfind("balka", 0) == 0) {
        // A beam of two or three lengths.
        const int n = 2 + index % 2;
        const float len = 70 + 10 * float(index);
        for (int i = 0; i < n; ++i) plank((float(i) - float(n - 1) / 2) * len, 0, len, 16);
    } else if (name.rfind("perecroy", 0) == 0) {
        // A floor: boards side by side on two joists.
        const int n = 4 + index % 3;
        for (int i = 0; i < n; ++i) plank((float(i) - float(n - 1) / 2) * 42, 0, 42, 12);
        plank(-float(n) * 14, 16, 14, 20);
        plank(float(n) * 14, 16, 14, 20);
    } else if (name == "perila1") {
        // A railing: a rail on three posts.
        plank(0, -30, 180, 8);
        for (int i = -1; i <= 1; ++i) plank(float(i) * 80, 0, 8, 52);
    } else if (name.rfind("roof", 0) == 0) {
        // A roof: a ridge board on rafters.
        plank(0, -40, 160 + 40 * float(index % 2), 12);
        plank(-60, -10, 14, 56);
        plank(60, -10, 14, 56);
    } else {
        // A wall: two courses of boards.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 3; ++i) plank((float(i) - 1) * 60 + (row ? 30 : 0), float(row) * 40, 60, 40);
    }
    frame.reframe();
}

bool write_editor_objects(const std::filesystem::path& folder) {
    bool ok = true;
    std::error_code ec;
    const std::filesystem::path rocks = folder / "Rocks", constr = folder / "Construction";
    std::filesystem::create_directories(rocks, ec);
    std::filesystem::create_directories(constr, ec);
    int index = 0;
    for (const char* name : ROCK_FILES) {
        const RockSpec s = rock_spec(name, index++);
        Body rock;
        rock.set_shape(0, 0, s.width, s.height, 0, s.density2, s.sides);
        rock.m_spritename = rock_sprite(name);
        const std::string path = (rocks / (std::string(name) + ".seria")).string();
        if (!save_object(&rock, path)) ok = false;
    }
    index = 0;
    for (const char* name : CONSTRUCTION_FILES) {
        Frame frame;
        add_construction(frame, name, index++);
        const std::string path = (constr / (std::string(name) + ".seria")).string();
        if (!save_object(&frame, path)) ok = false;
    }
    if (!ok)
        std::fprintf(stderr, "make_levels: can't write the editor's object files in %s\n",
                     folder.string().c_str());
    return ok;
}

const level_generator::FixtureWriter editor_objects_writer("--editor-objects", write_editor_objects);

// The editor's workbench: a floor to build on and the editor's panel down the left of the screen. The
// panel's widgets exist only in level data, so without this level only the LEVEL palette is reachable.
bool write_editor_workbench(const std::filesystem::path& file) {
    SG sg;
    level_generator::start_fixture(sg);
    Body* floor = new Body();
    floor->set_shape(0, 300, 2000, 40, 0, 0, -1);
    floor->m_spritename = "stone_white_01";
    floor->m_scale_x = 2000.0f / 22; // the stone sprite is 22 x 12
    floor->m_scale_y = 40.0f / 12;
    floor->m_layer = 3;
    floor->set_id(101);
    sg.add(floor);
    // Screen coordinates about the screen's centre: the panel runs down the left edge.
    float y = -270;
    auto widget = [&](const std::string& name, const std::string& text, float x, float w) {
        Button* b = new Button();
        b->setup(x, y, w, 26, "button1_free", "button1_focus", "button1_click", 0, 0.5f, name.c_str(),
                 text.c_str());
        // The button sprite is 192 x 48: drawn at the widget's own size, so the rows do not overlap.
        b->m_scale_x = w / 192;
        b->m_scale_y = 26.0f / 48;
        b->m_gui = true;
        b->m_ambient = 1;
        sg.add(b);
    };
    for (const char* category : PALLET_CATEGORIES) {
        widget(std::string("PALLET_") + category, category, -295, 120);
        y += 30;
    }
    widget("EDITOR_MASTER", "MASTER", -295, 120);
    y += 30;
    widget("FILE_SAVEOBJECT", "SAVE", -295, 120);
    // The layer bits in a second column beside the palettes.
    y = -270;
    for (int i = 1; i <= 5; ++i, y += 30)
        widget("EDITOR_L_" + std::to_string(i), "LAYER " + std::to_string(i), -95, 120);
    // Below the layers, the last selected object's id, container flag and shading states; each shows
    // its own text once drawn.
    for (const char* name : {"EDITOR_ID", "EDITOR_CX", "EDITOR_CONTAINER", "EDITOR_SHD", "EDITOR_SHDA",
                             "EDITOR_SHD2", "EDITOR_APROX"}) {
        widget(name, name + 7, -95, 120);
        y += 30;
    }
    // The value widgets down the right edge, their labels to their left: a new value goes to every
    // selected object, and each shows the last selected object's.
    struct Value {
        const char* name;
        const char* label;
        float min, max;
    };
    const Value values[] = {
        {"EDITOR_AMBIENT", "AMBIENT", 0, 1},
        {"EDITOR_SHADING", "SHADING", 0, 1},
        {"EDITOR_FXWIDTH", "FX WIDTH", 0, 30},
        {"EDITOR_FXALPHA", "FX ALPHA", 0, 1},
        {"EDITOR_Z", "Z", 0, 1},
        {"EDITOR_HEALTH", "HEALTH", 0, 1000},
        {"EDITOR_IRATE", "IRATE", 0, 1},
        {"EDITOR_PRIORITY", "PRIORITY", 0, 10},
        {"EDITOR_BRIGHTNESS", "BRIGHTNESS", 0, 10000},
    };
    y = -270;
    for (const Value& v : values) {
        Slider* s = new Slider();
        s->setup(300, y, 96, 15, "slider1_free", "slider1_focus", "slider1_click", 0, 0.5f, v.name, v.label);
        s->m_spritename_slider = "slider1_slider";
        s->m_min = v.min;
        s->m_max = v.max;
        s->m_overmax = v.max;
        s->m_gui = true;
        s->m_ambient = 1;
        sg.add(s);
        y += 30;
    }
    LEVEL_ID = 93;
    DAY_TIME = 15;
    RENDER_SKY = true;
    ENV_EXTERNAL = false;
    LEVEL_HIGHT_X = 1000;
    LEVEL_HIGHT_Y = 300;
    LEVEL_LOW_X = -1000;
    LEVEL_LOW_Y = -600;
    AMBIENT_LIGHT = 0.8f;
    return level_generator::save_fixture(sg, file);
}

const level_generator::FixtureWriter editor_workbench_writer("--editor-workbench", write_editor_workbench);
