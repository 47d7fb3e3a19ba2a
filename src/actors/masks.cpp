// Collision masks (stub).
#include "masks.h"
// The overlap tests answer 0 for any placement, so resolve_contacts finds no touch; clearing,
// loading and building leave masks unchanged.
MaskSet masks;
void clear_masks() {}
int load_masks(int) { return 0; }
int boxes_overlap(int, int, int, int, int, int, int, int) { return 0; }
int box_overlaps_mask(int, int, int, int, int, int, int) { return 0; }
int mask_bounds_overlap(int, int, int, int, int, int) { return 0; }
int masks_overlap(int, int, int, int, int, int) { return 0; }
void build_mask(BITMAP *, int) {}
