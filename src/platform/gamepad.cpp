/*
 * Follows one game controller through SDL and reports its state in the game's own ranges. open
 * must succeed before update does anything; update then refreshes SDL's state and finds or drops
 * the controller, and read samples the one held. Calling update before read each frame keeps the
 * values fresh.
 */
#include "platform/gamepad.h"

#include <SDL2/SDL.h>

int pad_axis_value(int raw) {
    // Each side has its own divisor, so both ends reach the full range: -32768 gives -1000 and
    // 32767 gives 1000. Division cuts toward zero: 327 becomes 9 and falls in the dead zone, while
    // 328 becomes 10 and is kept.
    int v = raw * PAD_AXIS_RANGE / (raw < 0 ? 32768 : 32767);
    return (v > -PAD_DEAD_ZONE && v < PAD_DEAD_ZONE) ? 0 : v;
}

bool Gamepad::open(std::string& reason) {
    if (m_started) return true;
    // The game reads the pad once a frame itself, with or without a window that has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Starting SDL's events here must not take SIGINT and SIGTERM from the program: without a window
    // nothing would turn them into the end of the game.
    const bool events_before = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    if (!events_before) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const bool ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // The hint matters only while the events start; it is put back whether or not that worked, so
    // it does not linger for later SDL starts.
    if (!events_before) SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    if (!ok) {
        reason = SDL_GetError();
        return false;
    }
    m_started = true;
    return true;
}

void Gamepad::close() {
    // The controller goes first, while the subsystem it belongs to still runs. Clearing both
    // fields makes a second close harmless.
    if (m_pad) SDL_GameControllerClose(static_cast<SDL_GameController*>(m_pad));
    m_pad = nullptr;
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_started = false;
}

bool Gamepad::update() {
    if (!m_started) return false;
    SDL_GameControllerUpdate();
    auto* pad = static_cast<SDL_GameController*>(m_pad);
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        m_pad = nullptr;
    }
    if (!m_pad) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // A controller that cannot be opened is passed over and the next one tried; with none,
            // the search repeats at the next update.
            if ((m_pad = SDL_GameControllerOpen(i))) break;
        }
    }
    return m_pad != nullptr;
}

std::string Gamepad::name() const {
    const char* n = m_pad ? SDL_GameControllerName(static_cast<SDL_GameController*>(m_pad)) : nullptr;
    return n ? n : "";
}

PadState Gamepad::read() const {
    PadState s;
    auto* pad = static_cast<SDL_GameController*>(m_pad);
    if (!pad) return s;
    static const SDL_GameControllerAxis axes[6] = {
        SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
        SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    static const SDL_GameControllerButton buttons[4] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                        SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
    for (int i = 0; i < 6; ++i) s.axis[i] = pad_axis_value(SDL_GameControllerGetAxis(pad, axes[i]));
    for (int i = 0; i < 4; ++i) s.button[i] = SDL_GameControllerGetButton(pad, buttons[i]) != 0;
    return s;
}
