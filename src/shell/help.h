// The help pages.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;

// Help pages (open_help).
void tick_help(World &w, const Keys &keys);
void draw_help(const World &w, BITMAP *bb);
void read_help_keys(World &w, const Keys &keys);
void draw_help_page(const World &w, int page, BITMAP *bb);
