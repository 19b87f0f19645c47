// The headless video driver: no window and no pixels. The engine records the drawing calls.
#include "engine/engine_impl.h"

namespace {
class HeadlessVideo final : public VideoDriver {
  public:
    explicit HeadlessVideo(EngineImpl&) {}
    bool init() override { return true; }
    void shutdown() override {}
    bool begin_scene(HTARGET) override { return true; }
    void end_scene() override {}
    void clear(uint32_t) override {}
    void line(float, float, float, float, uint32_t, float) override {}
    void triple(const Engine::Triple&) override {}
    void triples(const Engine::Vertex*, int, HTEXTURE, int) override {}
    void quad(const Engine::Quad&) override {}
};
} // namespace

std::unique_ptr<VideoDriver> make_headless_video(EngineImpl& e) {
    return std::make_unique<HeadlessVideo>(e);
}
