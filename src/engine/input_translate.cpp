#include "engine/input_translate.h"

#include "engine/input_keys.h"

#include <SDL2/SDL.h>

static_assert(SDL_NUM_SCANCODES <= 512, "the typed-character table holds every scancode");

int InputTranslator::flags(int m, bool repeat) const {
    int f = 0;
    if (m & KMOD_SHIFT) f |= INPUT_FLAG_SHIFT;
    if (m & KMOD_CTRL) f |= INPUT_FLAG_CTRL;
    if (m & KMOD_ALT) f |= INPUT_FLAG_ALT;
    if (m & KMOD_CAPS) f |= INPUT_FLAG_CAPSLOCK;
    if (m & KMOD_NUM) f |= INPUT_FLAG_NUMLOCK;
    if (m & KMOD_SCROLL) f |= INPUT_FLAG_SCROLLLOCK;
    if (repeat) f |= INPUT_FLAG_REPEAT;
    return f;
}

void InputTranslator::translate(const SDL_Event& ev, std::deque<InputEvent>& queue) {
    InputEvent e;
    e.x = m_mouse_x;
    e.y = m_mouse_y;
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int sc = int(ev.key.keysym.scancode);
        m_mods = ev.key.keysym.mod;
        e.key = vk_from_scancode(sc);
        if (!e.key || sc < 0 || sc >= int(m_typed.size())) return;
        e.flags = flags(m_mods, ev.key.repeat != 0);
        if (ev.type == SDL_KEYDOWN) {
            e.type = INPUT_KEYDOWN;
            // Keys that type a control character carry it, as Windows does; printable characters
            // arrive as text right after the key and are joined to it then.
            const bool control = e.key == 0x08 || e.key == 0x09 || e.key == 0x0D || e.key == 0x1B;
            e.chr = control ? e.key : 0;
            m_typed[size_t(sc)] = e.chr;
            m_last_down = sc;
        } else {
            e.type = INPUT_KEYUP;
            e.chr = m_typed[size_t(sc)];
            m_typed[size_t(sc)] = 0;
            if (m_last_down == sc) m_last_down = -1;
        }
        queue.push_back(e);
        return;
    }
    case SDL_TEXTINPUT: {
        for (char b : utf8_to_cp1251(ev.text.text)) {
            const int chr = static_cast<unsigned char>(b);
            if (!queue.empty() && queue.back().type == INPUT_KEYDOWN && queue.back().chr == 0) {
                queue.back().chr = chr;
                if (m_last_down >= 0) m_typed[size_t(m_last_down)] = chr;
                continue;
            }
            // Text without a key of its own (an input method): a press that nothing releases.
            e.type = INPUT_KEYDOWN;
            e.key = 0;
            e.chr = chr;
            e.flags = flags(m_mods, false);
            queue.push_back(e);
        }
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The game knows the left (1) and the right (2) button only.
        if (ev.button.button == SDL_BUTTON_LEFT)
            e.key = 1;
        else if (ev.button.button == SDL_BUTTON_RIGHT)
            e.key = 2;
        else
            return;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP;
        e.flags = flags(m_mods, false);
        queue.push_back(e);
        return;
    case SDL_MOUSEMOTION:
        // The pointer is virtual: it moves by the relative motion from where the game last put it.
        m_mouse_x += float(ev.motion.xrel);
        m_mouse_y += float(ev.motion.yrel);
        e.type = INPUT_MOUSEMOVE;
        e.flags = flags(m_mods, false);
        e.x = m_mouse_x;
        e.y = m_mouse_y;
        queue.push_back(e);
        return;
    case SDL_MOUSEWHEEL:
        e.type = INPUT_MOUSEWHEEL;
        e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        if (!e.wheel) return;
        e.flags = flags(m_mods, false);
        queue.push_back(e);
        return;
    default:
        return;
    }
}

int scancode_from_vk(int vk) {
    if (vk <= 0) return 0;
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc)
        if (vk_from_scancode(sc) == vk) return sc;
    return 0;
}
