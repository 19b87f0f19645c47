// Feeds arbitrary bytes to the rich text: as markup compiled by a text box and then drawn (plain and as
// a scaled glare copy), and as a control string such as a crafted level could hold, drawn directly and
// read back through the box's saved keys. Nothing may crash or read past a string or a sprite list; a
// compiled string always begins with a line header and never holds a tilde that is not a code.
#include "app/registration.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "ui/replica.h"
#include "ui/richtext.h"

#include <stb_image_write.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct World {
    HeadlessEngineScope engine;
    Font* fonts[2] = {};
    ResourceManager* resources = nullptr;
    World() {
        register_game();
        char pattern[] = "/tmp/zarvoleth_fuzz_text_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        const std::filesystem::path dir(pattern);
        std::vector<unsigned char> px(256 * 256 * 4, 255);
        stbi_write_png((dir / "f.png").c_str(), 256, 256, 4, px.data(), 256 * 4);
        // Glyphs 8 wide for codes 32..126 except "#", which has none.
        std::string d = "f.png 16 -32";
        for (int c = 32; c < 127; ++c) d += c == '#' ? " -1" : " 8";
        std::ofstream(dir / "f.fnt") << d;
        std::ofstream(dir / "r.script")
            << "Texture \"f\" { filename = \"" << (dir / "f.png").string() << "\" }\n"
            << "Sprite \"gem\" { texture = \"f\" rect = 0, 0, 12, 20 hotspot = 6, 4 }\n"
            << "Animation \"spin\" { texture = \"f\" rect = 0, 0, 8, 8 frames = 4 fps = 10 }\n"
            << "Distortion \"dialog\" { texture = \"f\" rect = 0, 0, 48, 48 mesh = 4, 4 }\n";
        fonts[0] = new Font((dir / "f.fnt").c_str());
        fonts[1] = new Font((dir / "f.fnt").c_str());
        CORE_FONTS = {fonts[0], fonts[1]};
        resources = new ResourceManager((dir / "r.script").c_str());
        g_resources = resources;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void check_compiled(const Button& box) {
    const std::string& s = box.m_str;
    if (s.empty()) return;
    if (s.size() < RT_HEADER_SIZE || s[0] != RT_ESCAPE || s[1] != char(RT_LINE)) std::abort();
    if (box.m_text_width < 0 || box.m_text_height < 0) std::abort();
}

void draw_all(Replica& box) {
    g_engine->gfx_begin_scene(0);
    draw_text(&box, Vec2(400, 300), 1.0f);
    draw_text(&box, Vec2(400, 300), 1.1f, false);
    g_engine->gfx_end_scene();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    (void)world;
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Replica box;
    box.m_fontid = 0;
    switch (data[0] % 3) {
    case 0: // markup, with the limit from the first byte
        box.m_maxlength = data[0];
        box.compile_text(bytes);
        check_compiled(box);
        draw_all(box);
        break;
    case 1: // a control string as a file could give it
        box.m_str = bytes;
        box.m_text_sprites = {nullptr, g_resources->get_sprite("gem")};
        box.m_text_width = 100;
        box.m_text_height = 50;
        draw_all(box);
        break;
    default: { // the box's saved keys read back: the control string is made again from the text
        std::string text = bytes;
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        std::stringstream in("{\nm_classname=Replica\nm_code=393247\nm_text=" + text + "\nm_str=" + text +
                             "\n}\n");
        Replica loaded;
        if (loaded.Deser(in)) {
            if (!loaded.m_str.empty()) std::abort();
            loaded.load();
            check_compiled(loaded);
            draw_all(loaded);
        }
        break;
    }
    }
    return 0;
}
