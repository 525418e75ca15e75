// Element display services that the programming interface calls before the display cache is
// written; interim bodies, declared here until the display's own header exists.
#pragma once

// Rebuilds the display-cache entry of element n after a change; 0.
int traitebdddra(int n);
