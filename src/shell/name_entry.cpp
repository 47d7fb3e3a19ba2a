// Name entry (stub).
#include "highscores.h"
NameEntryState name_entry;
void enter_name(char *name, int32_t) { name[0] = '\0'; }
void read_name_keys(char *) {}
