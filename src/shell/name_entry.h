// Name entry: the lost game's score gets a name, then the score screen follows.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;

// Name entry for the lost game's score (w.name_entry.entry), then the score screen.
void tick_name_entry(World &w, const Keys &keys);
void draw_name_entry(const World &w, BITMAP *bb);
void read_name_keys(World &w, const Keys &keys);
