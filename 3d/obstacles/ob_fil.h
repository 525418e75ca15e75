// What the obstacle files share inside the library.
#pragma once

#define OB_INTERNE __attribute__((visibility("hidden")))

// The reference block of the current database: the first element from number 12 on whose name
// holds the reference prefix; -1 when there is none.
OB_INTERNE int bloc_reference_obstacle(void);
