// Forced failures for the tests of the start-up's failure paths.
#pragma once

// 1 when the system variable ZV_ECHEC (names separated by commas) names the service, which then
// fails as it would when memory is short; 0 otherwise.
int echec_force(const char* service);
