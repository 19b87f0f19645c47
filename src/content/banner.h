// The pilot banner: the emblem over a pilot's machine (its rank or player number, or a computer pilot's
// faction), and for experienced pilots an eagle with chains of medals hanging from the machine.
#pragma once

class Body;
class Node;
class Profile;

// Makes the machine's banner: the emblem picture becomes its smile body (replacing one it had), and a
// machine that earned the eagle gets it with its medals, put into the level before its first part (the
// sibling when it has none). The player's grade is its rank (profile given), a computer pilot's its level
// (0..9). False, with nothing made, without a machine, with pictures or effects switched down, or when
// the emblem comes out empty.
bool make_banner(Body* machine, Profile* profile, int level, Node* sibling);
