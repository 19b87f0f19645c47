// The prefabs' part of the level state: the last tail segment of the worm boss built last, and the
// weapon files read at the level load. The global name refers into the one instance; a level load puts it
// back.
#pragma once

#include "core/link.h"

#include <map>
#include <string>

struct ContentLevel {
    Link last_worm_tail;
    // The weapon files' text by path, read once the level's file is: a weapon made in play (a wave of a
    // spawner, a fighter's arms) is read from memory rather than from its file inside a frame. A file
    // that could not be read is not here, and is tried again when a weapon is made from it.
    std::map<std::string, std::string> weapon_files;
};

extern ContentLevel g_content_level;

// Adds the prefabs' part of the level state.
void add_content_level_part();

// Reads the text of every weapon file a one-piece weapon is made from into the map.
void read_one_piece_weapon_files(std::map<std::string, std::string>& into);
