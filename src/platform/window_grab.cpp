/*
 * Looks up an SDL window by id and switches its grab, refusing while SDL video is not running.
 */
#include "platform/window_grab.h"

#include <SDL2/SDL.h>

bool window_grab(int window_id, bool on) {
    if (window_id == 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Window* window = SDL_GetWindowFromID(Uint32(window_id));
    if (!window) return false;
    SDL_SetWindowGrab(window, on ? SDL_TRUE : SDL_FALSE);
    return true;
}
