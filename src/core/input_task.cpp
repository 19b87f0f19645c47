#include "core/input_task.h"

#include "core/config.h"
#include "core/log.h"
#include "core/profiler.h"
#include "engine/engine.h"

std::vector<InputDevice*> g_active_devices;

InputTask::InputTask() {
    m_classname = "CInputTask";
    m_channel = Profiler::register_channel("InputTask");
    capture_mouse();
    Log::write(1, 2, "InputTask created successful.");
}

InputTask::~InputTask() {
    release_mouse();
}

bool InputTask::start() {
    if (g_engine) g_engine->input_set_mouse_pos(GFX_SCREEN_WIDTH * 0.5f, GFX_SCREEN_HEIGHT * 0.5f);
    return true;
}

void InputTask::update() {
    TaskUpdateScope scope(this, m_channel);
}

void InputTask::getRI() {}

void InputTask::capture_mouse() {}

void InputTask::release_mouse() {}
