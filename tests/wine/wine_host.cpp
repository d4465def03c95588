// The test host: plays the game process that the hook lives in.
extern "C" __declspec(dllimport) int StandInMain(int argc, char** argv);

int main(int argc, char** argv) { return StandInMain(argc, argv); }
