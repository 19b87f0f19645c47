// The program's entry: one copy at a time, the crash filter, the log and the configuration, then
// APP's run and the final clean-up. Runs in the game folder; returns the exit code: 0 when the game
// ran and ended (or another copy runs), 1 when it could not start or ended on a failure, after one
// line on stderr.
#pragma once

int zarvoleth_main();
