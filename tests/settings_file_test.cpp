// The file splitter, held against the plainest reading of its rules (a byte
// at a time) on random files that cross the 64 KiB read boundaries: line
// feeds, CR LF, lone CRs, bytes 26 and 0 at random places, lines past the
// 64 KiB line limit.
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
      if (line.size() > kMaxLineBytes) line.resize(kMaxLineBytes);
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(line.substr(0, kMaxLineBytes));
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
  if (random() % 3 == 0)
    bytes += std::string(70000, 'x');  // a line longer than a read and the limit
  if (random() % 4 == 0)
    bytes.insert(random() % (bytes.size() + 1), "\n" + std::string(kMaxLineBytes, 'y') + "\r\n");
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
    const SplitStop stop =
        ForEachSettingsLine(FileBytes(file), [&](std::string_view line, std::size_t number) {
          EXPECT_EQ(number, lines.size() + 1);
          lines.emplace_back(line);
        });
    std::fclose(file);
    const std::vector<std::string> expected = ReferenceSplit(bytes);
    ASSERT_EQ(lines, expected) << "round " << round << ", " << bytes.size() << " bytes";
    // The same bytes handed over from memory split alike.
    std::vector<std::string> fromMemory;
    MemoryBytesLeft left{bytes};
    const SplitStop memoryStop = ForEachSettingsLine(
        MemoryBytes(left),
        [&](std::string_view line, std::size_t) { fromMemory.emplace_back(line); });
    EXPECT_EQ(fromMemory, expected);
    EXPECT_EQ(memoryStop.offset, stop.offset);
    EXPECT_EQ(stop.lines, expected.size());
    EXPECT_EQ(stop.atEndOfFileByte, bytes.find(kEndOfFileByte) != std::string::npos);
  }
}

// Lines at the limit: read whole up to it (a CR LF line end aside), cut past
// it, and the lines after a cut one read as usual. A line of 20 MB keeps
// the splitter's memory at the limit.
TEST_F(SettingsFileSplit, LinesPastTheLimitAreCutAndTheRestPassedOver) {
  // Each line as written: `length` bytes of `fill`, then `end` (its line
  // end, and what stands before it). Made in the loop: a table of strings
  // made by + takes g++ 12 at -O2 to see reads past the table's end.
  struct Case {
    const char* name;
    char fill;
    std::size_t length;
    const char* end;
    std::size_t read;  // bytes of it handed over
    bool cut;
  };
  const Case cases[] = {
      {"atTheLimit", 'a', kMaxLineBytes, "\n", kMaxLineBytes, false},
      {"atTheLimitWithCrLf", 'a', kMaxLineBytes, "\r\n", kMaxLineBytes, false},
      {"oneByteOver", 'a', kMaxLineBytes, "b\n", kMaxLineBytes, true},
      {"oneByteOverWithCrLf", 'a', kMaxLineBytes, "b\r\n", kMaxLineBytes, true},
      {"twentyMegabytes", 'c', 20 << 20, "\n", kMaxLineBytes, true},
      {"lastLineWithoutLineFeed", 'd', 3 * kMaxLineBytes, "", kMaxLineBytes,
       true},  // takes Time2 in
  };
  for (const Case& c : cases) {
    const std::string line = std::string(c.length, c.fill) + c.end;
    // After a short line, so that the long one spans reads.
    WriteFileBytes("long.ini", "Time1=6,0\n" + line + "Time2=7,0\n");
    std::FILE* file = std::fopen("long.ini", "rb");
    ASSERT_NE(file, nullptr);
    std::vector<std::pair<std::string, bool>> lines;
    const SplitStop stop = ForEachSettingsLine(FileBytes(file), [&](std::string_view text,
                                                                    std::size_t, bool cut) {
      lines.emplace_back(std::string(text.substr(0, 16)) + "/" + std::to_string(text.size()), cut);
    });
    std::fclose(file);
    const std::string expected = line.substr(0, 16) + "/" + std::to_string(c.read);
    const bool endsTheFile = line.back() != '\n';
    ASSERT_EQ(lines.size(), endsTheFile ? 2u : 3u) << c.name;
    EXPECT_EQ(lines[0], (std::pair<std::string, bool>{"Time1=6,0/9", false})) << c.name;
    EXPECT_EQ(lines[1], (std::pair{expected, c.cut})) << c.name;
    if (!endsTheFile) {
      EXPECT_EQ(lines[2], (std::pair<std::string, bool>{"Time2=7,0/9", false})) << c.name;
    }
    EXPECT_EQ(stop.cutLines, c.cut ? 1u : 0u) << c.name;
  }
}

}  // namespace
