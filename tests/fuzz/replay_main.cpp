// Runs a fuzz target once on each file named, or on each file of each folder
// named: the seed corpus in builds without libFuzzer, a crash input saved by
// a fuzzing run, or (after --if-there, for a folder that may not exist yet)
// the inputs a fuzzing run kept. Exit status: 0 every check held; 1 no
// inputs; 2 a name that is no file or folder. A failed check aborts.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const bool ifThere = std::strcmp(argv[i], "--if-there") == 0 && i + 1 < argc;
    if (ifThere) ++i;
    std::error_code error;
    const std::filesystem::path named = std::filesystem::absolute(argv[i], error);
    if (ifThere && (error || !std::filesystem::exists(named, error))) {
      std::printf("%s: not there (no fuzzing run yet), passed over\n", argv[i]);
      continue;
    }
    if (std::filesystem::is_directory(named, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(named)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      }
    } else if (std::filesystem::is_regular_file(named, error)) {
      inputs.push_back(named);
    } else {
      // A mistyped name must not pass as an empty input that held.
      std::fprintf(stderr, "'%s': no such file or folder\n", argv[i]);
      return 2;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs: name seed files or folders\n");
    return 1;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("inputs replayed: %zu; every check held\n", inputs.size());
  return 0;
}
