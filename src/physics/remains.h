// The remains factory: the debris bodies that fly off a breaking body or a machine losing parts, by
// kind (3 to 37, with gaps): shaped, dressed, given their material, sized, launched with the source's
// motion and put into the world layer.
#pragma once

class Body;

// The new debris, already in the world layer; null for an unknown kind or without a world layer.
// Unless growth is allowed the debris is only ever scaled down to the area.
Body* make_remains(Body* source, int kind, float area, float kick, int layer, bool allow_growth);
