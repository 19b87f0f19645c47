// The barks: a creature's cry in its own voice and, for pilots and walking figures, now and then a line
// of the bark dialogs (friendly or not by the player's relation to the creature's faction).
#pragma once

class Body;

// Plays bark `kind` (BarkKind, actors/barks.h); the volume factor is read by the "oh" bark only.
void bark_creature(Body* creature, int kind, float volume);
