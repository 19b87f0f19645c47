#include "core/input_task.h"

#include "core/config.h"
#include "core/log.h"
#include "core/profiler.h"
#include "engine/engine.h"

std::vector<InputDevice*> g_active_devices;
int g_system_mouse_speed = 10;

void InputDevice::deactivate() {
    m_is_active = false;
    for (auto it = g_active_devices.begin(); it != g_active_devices.end();)
        it = *it == this ? g_active_devices.erase(it) : it + 1;
}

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
