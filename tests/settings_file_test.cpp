// The file splitter, held against the plainest reading of its rules (a byte
// at a time) on random files that cross the 64 KiB read boundaries: line
// feeds, CR LF, lone CRs, bytes 26 and 0 at random places.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "test_support.h"

using namespace hourvane;

namespace {

std::vector<std::string> ReferenceSplit(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (const char c : bytes) {
    if (c == kEndOfFileByte) break;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  return lines;
}

std::string RandomFile(std::mt19937& random) {
  const std::size_t size = random() % 200000;
  std::string bytes(size, 'a');
  const char specials[] = {'\n', '\r', '\n', ' ', '=', '\0'};
  for (char& c : bytes) {
    const bool special = random() % 100 < 6;
    c = special ? specials[random() % 6] : static_cast<char>('A' + random() % 26);
  }
  if (random() % 3 == 0) bytes += std::string(70000, 'x');  // a line longer than a read
  if (random() % 3 == 0 && !bytes.empty()) bytes[random() % bytes.size()] = kEndOfFileByte;
  return bytes;
}

using SettingsFileSplit = SimTest;

TEST_F(SettingsFileSplit, MatchesAByteAtATimeReading) {
  std::mt19937 random(2026);
  for (int round = 0; round < 60; ++round) {
    const std::string bytes = RandomFile(random);
    WriteFileBytes("split.ini", bytes);
    std::FILE* file = std::fopen("split.ini", "rb");
    ASSERT_NE(file, nullptr);
    std::vector<std::string> lines;
    const SplitStop stop = ForEachSettingsLine(file, [&](std::string_view line, std::size_t number) {
      EXPECT_EQ(number, lines.size() + 1);
      lines.emplace_back(line);
    });
    std::fclose(file);
    const std::vector<std::string> expected = ReferenceSplit(bytes);
    ASSERT_EQ(lines, expected) << "round " << round << ", " << bytes.size() << " bytes";
    EXPECT_EQ(stop.lines, expected.size());
    EXPECT_EQ(stop.atEndOfFileByte, bytes.find(kEndOfFileByte) != std::string::npos);
  }
}

}  // namespace
