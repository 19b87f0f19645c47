/*
 * A video driver whose init() always reports failure and whose drawing calls do nothing. Whoever
 * calls make_gl_video() gets a valid object that it owns, and learns from init() that this driver
 * cannot be used.
 */
#include "engine/engine_impl.h"

namespace {
class GlVideo final : public VideoDriver {
  public:
    explicit GlVideo(EngineImpl& e) : m_engine(e) {}
    bool init() override { return false; }
    void shutdown() override {}
    bool begin_scene(HTARGET) override { return false; }
    void end_scene() override {}
    void clear(uint32_t) override {}
    void line(float, float, float, float, uint32_t, float) override {}
    void triple(const Engine::Triple&) override {}
    void quad(const Engine::Quad&) override {}

  private:
    EngineImpl& m_engine;
};
} // namespace

std::unique_ptr<VideoDriver> make_gl_video(EngineImpl& e) {
    return std::make_unique<GlVideo>(e);
}
