// The files the engine reads for the game (resource scripts, particle files, pictures, sounds), as tests
// and benchmarks watch them: a sound or a particle file first used in play shows as a read in a frame.
#pragma once

#include <string>
#include <vector>

// Every file the engine reads from now on is added to `sink` by the name it was asked for, until the
// watch is set to null.
void engine_watch_file_reads(std::vector<std::string>* sink);
