// Export loop of the DWG/DXF exchange.
#pragma once

// Writes the piece into the transfer's drawing: 0 written, 1 a writer failed, 2 interrupted.
int ProcessOutput(void);
