// Actor movement and drawing (stub).
#include "actors.h"
void step_actors() {}
