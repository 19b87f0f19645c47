// The voice barks of the creatures: a battle cry in the creature's own voice.
#pragma once

class Body;

// Plays a variant of the creature's voice + "_attack_01" at its volume and pitch; nothing for a
// creature without a voice. Stand-in for the lines: the bark line comes with the dialog store.
void bark_attack(Body* creature);
