// A fuzz target's harness built with the default compiler: every file below the folders named
// on the command line (seeds, inputs of earlier findings) goes through it once. A folder that
// is missing holds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path>& Folders() {
  static std::vector<fs::path> folders;
  return folders;
}

std::vector<fs::path> InputsBelow(const std::vector<fs::path>& folders) {
  std::vector<fs::path> inputs;
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
      if (entry.is_regular_file())
        inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

TEST(FuzzReplay, EveryInputGoesThrough) {
  const std::vector<fs::path> inputs = InputsBelow(Folders());
  ASSERT_FALSE(inputs.empty()) << "no seeds found";
  for (const fs::path& input : inputs) {
    std::cerr << "replaying " << input.string() << '\n';  // named before a crash
    // Its own allocation of the exact size: a read past the end shows under the sanitizers.
    const std::vector<std::uint8_t> bytes = ReadBytes(input);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i)
    Folders().emplace_back(argv[i]);
  return RUN_ALL_TESTS();
}
