// Actor table and spawning (stub).
#include "actors.h"
ActorTable actors;
const SpawnPoint spawn_points[6] = {
    {-32, -16, 1, 1}, {-16, 116, 1, 0}, {320, 116, -1, 0}, {320, 224, -1, 0}, {-16, 222, 5, 0}, {320, 200, -5, 0},
};
int allocate_actor() { return -1; }
void update_spawns() {}
void empty_spawn_queue() {}
void clear_actor_table() {}
