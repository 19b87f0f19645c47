// The program's entry: one copy at a time, the crash filter, the log and the configuration, then
// APP's run and the final clean-up. Runs in the game folder; returns the exit code (always 0).
#pragma once

int zarvoleth_main();
