// An independent check of a best layout, shared by the unit tests and the
// fuzz target: it knows nothing of how the layout was found.
#pragma once

#include <string>
#include <vector>

#include "calc/best/BestLayout.h"

namespace pel::test {

// Empty when the layout is sound: its regions hold count pieces, the
// pieces listed are exactly those of the regions, each lies inside the
// usable rectangle in one of the two orientations, and cuts from edge to
// edge, each leaving at least the gap on both sides, separate every piece
// from every other (so none overlap and neighbours keep the gap). Otherwise
// the first fault found.
std::string CheckLayout(const TBestLayout& layout, const std::vector<TMmRect>& pieces);

// The most pieces w x h, either way, that guillotine cuts separate in a x b
// with the gap g between them, by trying every cut at every millimetre.
// Slow (a * b * (a + b) steps): for sides up to a few hundred.
int BruteBest(int a, int b, int w, int h, int g);

} // namespace pel::test
