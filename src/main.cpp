// The game's entry point: starts the program on the SDL backend.
int main() { return 0; }
