// Interim command dispatcher until the command tables are written: no command runs; a test may
// stand in for the commands with agu_exec_essai.
int (*agu_exec_essai)(int code, int element) = nullptr;

int agu_exec_fonction(int code, int element) { return agu_exec_essai ? agu_exec_essai(code, element) : 0; }
