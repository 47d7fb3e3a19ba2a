// Readers of our own for the archives' samples and bitmaps, registered with Allegro for
// the same object types: they give the same data as the stock readers, read in whole
// blocks instead of one word at a time.
#pragma once

// Registers both readers; every load_datafile after it uses them.
void register_block_readers();

// Puts Allegro's own readers back (the tests compare the two).
void register_stock_readers();

// The readers themselves, for an object's bytes already checked by the archive reader.
struct PACKFILE;
void *read_sample_block(PACKFILE *f, long size);
void *read_bitmap_block(PACKFILE *f, long size);
