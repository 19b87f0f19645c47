// The video task: draws each frame. It tracks the camera, runs the sky, draws the scene into one of
// two 800 x 600 render targets, post-processes it (stun and flash overlays, bloom, motion blur,
// superlay) and shows it on the screen through the flip mesh that the screen effects bend.
#pragma once

#include "core/task.h"
#include "engine/engine.h"
#include "scene/sky.h"

#include <cstdint>
#include <vector>

class Sprite;
class Animation;
class DistortionMesh;

// The two frame targets (the picture is drawn into the current one, the other keeps the previous
// frame) and the 80 x 60 bloom target; 0 when one could not be made.
extern HTARGET FRAME_TARGET[2];
extern HTARGET BLOOM_TARGET;
// The frame target drawn into this frame (0 or 1); toggles after every post-processed frame.
extern int g_frame_index;
// The bloom's opacity now: GFX_BLOOM_OPACITY at every level load; scenes change it.
extern float& g_bloom_opacity;
// The flash of the whiteout overlay: raised by explosions and shots, shown at most at 0.8 and run
// down by 4 per second.
extern float& g_flash;
// The rotation of the stun overlay.
extern float g_blackout_angle;

// Pictures shared by the drawing of bodies and the HUD, fetched by name when the task is made
// (null when the data set lacks one).
struct RenderSprites {
    Sprite* face = nullptr;
    Sprite* face2 = nullptr;
    Sprite* face3 = nullptr;
    Sprite* face4 = nullptr;
    Sprite* face_back = nullptr;
    Sprite* korona = nullptr;
    Sprite* glare = nullptr;
    Sprite* marker_red = nullptr;
    Sprite* marker_yellow = nullptr;
    Sprite* marker_blue = nullptr;
    Sprite* blackout = nullptr;
    Sprite* whiteout = nullptr;
    Sprite* rope = nullptr; // "rope_01"
    Sprite* spark = nullptr;
    Sprite* blade_wheel = nullptr;
    Sprite* monometer_glare = nullptr;
    Sprite* yellow_frame = nullptr;
    Animation* back = nullptr;
};
extern RenderSprites g_render_sprites;

// The frost sprite table: "ice_fx", "ice_fx_gl", "ice_fx_gl2".
extern std::vector<Sprite*> g_frost_sprites;

// The logical picture's size and the mesh that stretches it to the screen.
constexpr int FRAME_WIDTH = 800;
constexpr int FRAME_HEIGHT = 600;

class VideoTask : public Task {
  public:
    VideoTask();
    ~VideoTask() override;
    int size() override { return int(sizeof(VideoTask)); }
    // Puts the camera at (2000, 0).
    bool start() override;
    // One frame of the pipeline.
    void update() override;
    // Hands the render targets' textures to their sprites again (the engine may have made new ones
    // while the window had no focus).
    void refresh_targets();

    bool setup_sky();
    void track_camera();
    void update_sky();
    void render_sky();

    // The flip mesh (for tests and the screen effects).
    DistortionMesh* flip_mesh() const { return m_flip_mesh; }
    Sprite* frame_sprite(int index) const {
        return index == 0 || index == 1 ? m_frame_sprite[index] : nullptr;
    }
    Sprite* bloom_sprite() const { return m_bloom_sprite; }

  private:
    void post_process();
    void flip();

    Engine* m_engine = nullptr;
    int m_channel = -1;
    Sprite* m_frame_sprite[2] = {};
    Sprite* m_bloom_sprite = nullptr;
    DistortionMesh* m_flip_mesh = nullptr;
    float m_blackout_scale = 0;
    float m_whiteout_scale = 0;
};

// The one video task while it exists.
extern VideoTask* g_video_task;
