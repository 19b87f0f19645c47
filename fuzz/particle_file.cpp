// Feeds arbitrary bytes to the particle system as a ".psi" file, then fires it, runs it for a
// while and draws it headless. Whatever the numbers (huge counts, NaN, infinities), nothing may crash.
#include "engine/engine_backend.h"
#include "scene/particle_system.h"
#include "scene/sprite.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessEngineScope* engine = new HeadlessEngineScope(1);
    static std::string file = [] {
        char dir[] = "/tmp/zarvoleth_fuzz_psi_XXXXXX";
        return std::string(mkdtemp(dir) ? dir : "/tmp") + "/f.psi";
    }();
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    static Sprite* sprite = new Sprite(0, 0, 0, 8, 8);
    ParticleSystem ps(file.c_str(), sprite, size > 0 ? float(data[0]) : 0.0f);
    ps.track_bounding_box(true);
    ps.fire_at(100, 100);
    (*engine)->gfx_begin_scene(0);
    for (int i = 0; i < 8; ++i) {
        ps.update(0.02f);
        ps.move_to(100.0f + float(i) * 10, 100, i % 2 == 0);
        ps.render();
    }
    (*engine)->gfx_end_scene();
    return 0;
}
