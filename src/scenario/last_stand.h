// The last stand's enemy cap: how many of each kind may be up at once as the level's day runs on.
#pragma once

// Enemies of one kind the stand may hold: three for each hour of the level's time of day, plus three, and
// never more than the body table has room for at BODIES_PER_ENEMY bodies each (a level whose day runs fast
// would otherwise ask for more than the world can hold).
constexpr int BODIES_PER_ENEMY = 100;
int last_stand_cap(float day_time);
// Whether the body table still has room for one more enemy beside the bodies in use (by default the
// bodies of the game's world).
bool room_for_enemy(int bodies_in_use);
bool room_for_enemy();
