// Loading Hourvane.ini: the example file, one table of line cases, how the
// file splits into lines, options whose value is no number, the fixtures.
#include <clocale>
#include <cmath>
#include <sstream>

#include "settings/number_forms.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_line.h"
#include "settings/settings_loader.h"
#include "test_support.h"
#include "tools/check/check.h"

using namespace hourvane;
using namespace hourvane::settings_internal;

namespace {

using Presets = std::vector<TimePreset>;

// Loads whole settings files and compares both results of a load: the Settings object and the
// exact bytes of time.log. Most tests go through Load, which writes the given bytes to
// Hourvane.ini and reads them into a fresh Settings; LineCases and FileSplitting build on it to
// run one table row per test. Other tests read a fixture and the shipped sample from their
// directories, or hold bytes from memory against the same bytes on disk. Log lines end in the
// simulated tick, 0 unless a test resets it. Since loads in one test share time.log, a test that
// compares the logs of two loads removes it in between.
class SettingsFile : public SimTest {
 protected:
  Settings Load(const std::string& bytes) {
    WriteFileBytes("Hourvane.ini", bytes);
    Settings settings;
    // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a function
    // that returns Settings.
    EXPECT_TRUE(LoadSettings("Hourvane.ini", settings).opened);
    return settings;
  }
};

TEST_F(SettingsFile, ExampleFileGivesItsResultAndLogLines) {
  // A tick other than 0 shows that the number at the end of a log line comes from the clock.
  Reset({.startTick = 777});
  const Settings s = Load(
      "Time1=6,0\n"
      "Time2= 12 , 30\n"
      "Time3=20,15 evening\n"
      "Time4=25,0\n"
      "Time5=dawn\n"
      "Time6=dusk,0\n"
      "CycleInterval=45\n"
      "TextX=0.25\n"
      "TextY=0.1\n"
      "DisplayDuration=2500\n"
      "; presets above, options below\n");
  // Starts from a default-made object and changes only what the file names, so a stray write to
  // another setting fails the comparison.
  Settings expected;
  // Presets keep the order of the file, and skipped Time lines leave no gap. "20,15 evening"
  // counts in spite of the text after it.
  expected.presets = {{6, 0}, {12, 30}, {20, 15}};
  // The file gives seconds and the settings hold milliseconds: 45 becomes 45000. DisplayDuration
  // is already in milliseconds and is taken as it is.
  expected.cycleIntervalMs = {45000};
  expected.textX = {0.25f};
  expected.textY = {0.1f};
  expected.displayDurationMs = {2500};
  EXPECT_EQ(s, expected) << "every other setting keeps its default";
  // Three Time lines are refused but only two are logged: Time5=dawn has no comma and is passed
  // over silently.
  EXPECT_EQ(ReadFileBytes("time.log"),
            "Invalid time skipped: Time4=25,0 (Hour: 25, Minute: 0) at 777\r\n"
            "Invalid time entry skipped: Time6=dusk,0 at 777\r\n");
}

TEST_F(SettingsFile, MissingFileLeavesEveryDefault) {
  Settings s;
  // The load reports that nothing was opened, yet it still fills in the default presets.
  EXPECT_FALSE(LoadSettings("Hourvane.ini", s).opened);
  // Written out here, so that a change to DefaultPresets does not pass unnoticed; the other tests
  // compare against that function.
  EXPECT_EQ(s.presets, (Presets{{0, 0}, {6, 0}, {12, 0}, {18, 0}}));
  Settings defaults;
  defaults.presets = DefaultPresets();
  EXPECT_EQ(s, defaults);
  EXPECT_FALSE(std::filesystem::exists("time.log"));
}

// Bytes handed over read as the same bytes in a file, for the loader (its
// log lines too) and for check: the fuzzer's inputs go through this.
TEST_F(SettingsFile, BytesHandedOverReadLikeAFile) {
  // The first input leaves a log line (TextX=left), the second is empty, and the third has byte 26
  // after its first line, so that only Time1 may count from either source.
  for (const std::string& bytes :
       {std::string("Time1=7,30\nCycleInterval=5\nTextX=left\n"), std::string(""),
        std::string("Time1=6,0\r\n\x1aTime2=7,0\r\nTime3=8,0")}) {
    SCOPED_TRACE(bytes);
    WriteFileBytes("Hourvane.ini", bytes);
    Settings fromFile, fromBytes;
    EXPECT_TRUE(LoadSettings("Hourvane.ini", fromFile).opened);
    // Read before the second load, which logs to the same file.
    const std::string fileLog = ReadFileBytes("time.log");
    // For an input that logged nothing there is no file to remove; remove then returns false and
    // raises no error.
    std::filesystem::remove("time.log");
    EXPECT_TRUE(LoadSettingsFromBytes(bytes, fromBytes).opened);
    EXPECT_EQ(fromBytes, fromFile);
    EXPECT_EQ(ReadFileBytes("time.log"), fileLog);
    std::filesystem::remove("time.log");
    std::ostringstream onFile, onBytes, err;
    // RunSettingsCheck is given no bytes, so this relies on the Hourvane.ini written above still
    // being there. The reports go to separate streams to be compared; the error text is shown only
    // if the return values differ.
    EXPECT_EQ(RunSettingsCheckOnBytes({}, bytes, onBytes, err), RunSettingsCheck({}, onFile, err))
        << err.str();
    EXPECT_EQ(onBytes.str(), onFile.str());
  }
}

// One file per case: what the lines leave in the settings and the log.
struct FileCase {
  // Also becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters, digits or underscores.
  const char* name;
  std::string file;
  Presets presets;  // empty: the defaults
  // These defaults repeat those of Settings, so a row can stop after the last value it changes.
  // The log comes last, which is why rows that expect log lines spell out 30000, 0.5f, 0.5f and
  // 3000 first.
  std::uint32_t cycleIntervalMs = 30000;
  float textX = 0.5f, textY = 0.5f;
  std::uint32_t displayDurationMs = 3000;
  std::string log;  // ticks are 0
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of FileCase. Without
// it a failure would print the struct's raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// SettingsFile is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LineCases : public SettingsFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LineCases, LoadGivesSettingsAndLog) {
  const FileCase& c = GetParam();
  const Settings s = Load(c.file);
  Settings expected;
  // When no Time line is accepted the loader falls back to the default presets, as in the
  // negativeHour row.
  expected.presets = c.presets.empty() ? DefaultPresets() : c.presets;
  expected.cycleIntervalMs = {c.cycleIntervalMs};
  expected.textX = {c.textX};
  expected.textY = {c.textY};
  expected.displayDurationMs = {c.displayDurationMs};
  EXPECT_EQ(s, expected) << "every other setting keeps its default";
  // An empty log in a row is a check too: lines such as Time1=6:30 or Timeout=5, with no comma,
  // must be passed over without a word.
  EXPECT_EQ(ReadFileBytes("time.log"), c.log);
}

// Logged when the hour or minute cannot be read as a 32-bit number. Numbers that can be read but
// are out of range get "Invalid time skipped" with both values instead: -2147483648 is still read,
// -2147483649 is not.
const char kEntry[] = "Invalid time entry skipped: ";
// A refused option keeps the value it had, which may come from an earlier line: after TextX=0.3,
// the lines TextX=nan and TextX=1e39 leave 0.3.
const char kSetting[] = "Invalid setting skipped: ";

// Intervals are multiplied by 1000 in 32 unsigned bits and wrap. -1 gives 4294967296 - 1000 =
// 4294966296, and 4294968 gives 4294968000 - 4294967296 = 704. 2147483647 wraps to 4294966296 as
// well. A negative duration wraps without the factor: -5 becomes 4294967291. Floats end where the
// number ends, so 0x10 and 0,5 both read as 0, and 3e as 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCases,
    ::testing::Values(
        // Time lines: bounds, negatives, number forms.
        FileCase{"timeBounds",
                 "Time1=23,59\nTime2=0,0\nTime3=24,0\nTime4=0,60\n",
                 {{23, 59}, {0, 0}},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 "Invalid time skipped: Time3=24,0 (Hour: 24, Minute: 0) at 0\r\n"
                 "Invalid time skipped: Time4=0,60 (Hour: 0, Minute: 60) at 0\r\n"},
        FileCase{"negativeHour",
                 "Time1=-1,30\n",
                 {},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 "Invalid time skipped: Time1=-1,30 (Hour: -1, Minute: 30) at 0\r\n"},
        FileCase{"negativeMinute",
                 "Time1=5,-0\nTime2=5,-1\n",
                 {{5, 0}},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 "Invalid time skipped: Time2=5,-1 (Hour: 5, Minute: -1) at 0\r\n"},
        FileCase{"digitsStopAtNonDigit",
                 "Time1=6.5,0\nTime2=6,30,45\nTime3=+7,\t+5x\n",
                 {{6, 0}, {6, 30}, {7, 5}}},
        FileCase{"blanksBeforeNumbers", "Time1=\v\f\r 8,\t9\n", {{8, 9}}},
        FileCase{"emptyNumbers",
                 "Time1=,30\nTime2=6,\nTime3=+ 6,0\nTime4=+-6,0\n",
                 {},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 std::string(kEntry) + "Time1=,30 at 0\r\n" + kEntry + "Time2=6, at 0\r\n" +
                     kEntry + "Time3=+ 6,0 at 0\r\n" + kEntry + "Time4=+-6,0 at 0\r\n"},
        FileCase{"elevenDigits",
                 "Time1=12345678901,0\nTime2=0,-2147483649\nTime3=2147483647,-2147483648\n",
                 {},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 std::string(kEntry) + "Time1=12345678901,0 at 0\r\n" + kEntry +
                     "Time2=0,-2147483649 at 0\r\n" +
                     "Invalid time skipped: Time3=2147483647,-2147483648 (Hour: 2147483647, "
                     "Minute: -2147483648) at 0\r\n"},
        FileCase{"noCommaOrNoEquals", "Time1=6:30\nTime2=6 30\nTimeout=5\nTime 6,0\n"},
        // Key matching.
        FileCase{"anythingUpToEquals",
                 "TimeMorning=6,15\nTime1 = 7,0\nCycleIntervalSeconds=45\n",
                 {{6, 15}, {7, 0}},
                 45000},
        FileCase{"keyMustStartTheLine",
                 " Time1=6,0\n\tTime2=7,0\ntime3=8,0\n\xEF\xBB\xBFTime4=9,0\ncycleinterval=5\n["
                 "Times]\n"},
        FileCase{"duplicatesKept", "Time1=6,0\nTime2=6,0\n", {{6, 0}, {6, 0}}},
        // Options.
        FileCase{"lastLineWins",
                 "TextY=0.2\nTextY=0.3\nCycleInterval=10\nCycleInterval=20\n",
                 {},
                 20000,
                 0.5f,
                 0.3f},
        FileCase{"intervalForms", "CycleInterval = 45\n", {}, 45000},
        FileCase{"intervalFraction", "CycleInterval=1.5\n", {}, 1000},
        FileCase{"intervalZero", "CycleInterval=0\n", {}, 0},
        FileCase{"intervalNegative", "CycleInterval=-1\n", {}, 4294966296u},
        FileCase{"intervalWrapsModulo", "CycleInterval=4294968\n", {}, 4294968u * 1000u},
        FileCase{"intervalMaxInt", "CycleInterval=2147483647\n", {}, 2147483647u * 1000u},
        FileCase{"durationUnscaled", "DisplayDuration=2500\n", {}, 30000, 0.5f, 0.5f, 2500},
        FileCase{"durationNegative", "DisplayDuration=-5\n", {}, 30000, 0.5f, 0.5f, 4294967291u},
        FileCase{"floatForms", "TextX=.25\nTextY=1e-1\n", {}, 30000, 0.25f, 0.1f},
        FileCase{"floatCommaEndsNumber", "TextX=0,5\nTextY=+2.5E+1x\n", {}, 30000, 0.0f, 25.0f},
        FileCase{"floatExponentWithoutDigits", "TextX=3e\nTextY=-4.e+\n", {}, 30000, 3.0f, -4.0f},
        // Options whose value is no number: kept, logged, loading goes on.
        FileCase{"invalidInterval",
                 "CycleInterval=abc\nTime1=6,0\n",
                 {{6, 0}},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 std::string(kSetting) + "CycleInterval=abc at 0\r\n"},
        FileCase{"hexReadsAsZero", "TextX=0x10\n", {}, 30000, 0.0f},
        FileCase{"invalidTextX",
                 "TextX=0.3\nTextX=nan\nTextX=1e39\n",
                 {},
                 30000,
                 0.3f,
                 0.5f,
                 3000,
                 std::string(kSetting) + "TextX=nan at 0\r\n" + kSetting + "TextX=1e39 at 0\r\n"},
        FileCase{"invalidTextY",
                 "TextY=inf\nTextY=-infinity\nTextY=.\n",
                 {},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 std::string(kSetting) + "TextY=inf at 0\r\n" + kSetting +
                     "TextY=-infinity at 0\r\n" + kSetting + "TextY=. at 0\r\n"},
        FileCase{"invalidDuration",
                 "DisplayDuration=99999999999\nDisplayDuration\n",
                 {},
                 30000,
                 0.5f,
                 0.5f,
                 3000,
                 std::string(kSetting) + "DisplayDuration=99999999999 at 0\r\n" + kSetting +
                     "DisplayDuration at 0\r\n"},
        FileCase{
            "optionWithoutEquals",
            "CycleInterval 45\nTextX 0.1\n",
            {},
            30000,
            0.5f,
            0.5f,
            3000,
            std::string(kSetting) + "CycleInterval 45 at 0\r\n" + kSetting + "TextX 0.1 at 0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// How the file splits into lines.
struct SplitCase {
  const char* name;
  std::string file;
  // Compared as it stands: unlike in FileCase, an empty list would not mean the defaults.
  Presets presets;
  std::string log;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class FileSplitting : public SettingsFile, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(FileSplitting, LinesAreWhatTheLoaderSees) {
  const SplitCase& c = GetParam();
  // Load must come first, as it writes the log that the next check reads.
  EXPECT_EQ(Load(c.file).presets, c.presets);
  EXPECT_EQ(ReadFileBytes("time.log"), c.log);
}

// Only one CR before the line feed belongs to the line end, so "\r\r\n" leaves a CR that shows up
// in the log. The nulInsideLine row needs its explicit length, as a plain literal would end at the
// first NUL; 27 bytes take in all but the final line feed. Text after a NUL reaches neither the
// presets nor the log.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FileSplitting,
    ::testing::Values(
        SplitCase{"crlf", "Time1=6,0\r\nTime2=7,0\r\n", {{6, 0}, {7, 0}}, ""},
        SplitCase{"lf", "Time1=6,0\nTime2=7,0\n", {{6, 0}, {7, 0}}, ""},
        SplitCase{"noFinalLineFeed", "Time1=6,0\nTime2=7,0", {{6, 0}, {7, 0}}, ""},
        // A lone CR stays in the line: it is blank to a number, text in the log.
        SplitCase{"loneCrInsideLines",
                  "Time1=\r6,0\nTime2=x\r,0\r\n",
                  {{6, 0}},
                  "Invalid time entry skipped: Time2=x\r,0 at 0\r\n"},
        SplitCase{"crOnlyBeforeLf",
                  "Time1=6,0\r\r\nTime2=25,0\r\r\n",
                  {{6, 0}},
                  "Invalid time skipped: Time2=25,0\r (Hour: 25, Minute: 0) at 0\r\n"},
        SplitCase{"ctrlZEndsTheFile",
                  std::string("Time1=6,0\nTime2=7,0\x1ATime3=8,0\nTime4=9,0\n"),
                  {{6, 0}, {7, 0}},
                  ""},
        SplitCase{"ctrlZAtLineStart", std::string("Time1=6,0\n\x1ATime2=25,0\n"), {{6, 0}}, ""},
        SplitCase{"bomHidesFirstKey", "\xEF\xBB\xBFTime1=6,0\nTime2=7,0\n", {{7, 0}}, ""},
        SplitCase{"nulInsideLine",
                  std::string("Time1=6,0\0junk\nTime2=25,0\0x\n", 27),
                  {{6, 0}},
                  "Invalid time skipped: Time2=25,0 (Hour: 25, Minute: 0) at 0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, LongLinesAndChunkBoundariesReadWhole) {
  // A 200 000-byte comment, then a CR LF that straddles the 64 KiB read size.
  std::string file(200000, ';');
  // The file now holds 200000 + 10 = 200010 bytes.
  file += "\nTime1=6,0";
  // Four reads of 65536 make 262144 bytes. Padding with 262144 - 200010 - 1 = 62133 blanks puts
  // the CR on the last byte of the fourth read and the line feed on the first byte of the fifth.
  file += std::string(std::size_t{65536} * 4 - file.size() - 1, ' ');
  file += "\r\nTime2=7,0\n";
  EXPECT_EQ(Load(file).presets, (Presets{{6, 0}, {7, 0}}));
}

TEST_F(SettingsFile, FloatsIgnoreTheProcessLocale) {
  const char* locale = nullptr;
  // Systems spell the same locale differently, hence both forms of each name.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // setlocale returns null for a locale that is not installed and leaves the current one in
    // place, so the loop can simply try the next.
    if (std::setlocale(LC_ALL, name) != nullptr) {
      locale = name;
      break;
    }
  }
  if (locale == nullptr) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  // Under a decimal comma, a reader that follows the locale would take 0.25 as 0 and 0,75 as 0.75,
  // the reverse of what is expected here.
  const Settings s = Load("TextX=0.25\nTextY=0,75\n");
  // The locale belongs to the whole process, so it is put back before the checks and for the tests
  // that run after this one.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(s.textX.value, 0.25f) << locale;
  EXPECT_EQ(s.textY.value, 0.0f) << locale;
}

}  // namespace

namespace {

// The file the Windows build reads under Wine: CR LF ends, a lone CR in a
// comment and in a Time line, and lines after a byte 26 that must not count.
TEST_F(SettingsFile, EndToEndFixtureReadsAsTheWindowsBuildReadsIt) {
  Settings s;
  ASSERT_TRUE(LoadSettings(HOURVANE_FIXTURES_DIR "/crlf_ctrlz_Hourvane.ini", s).opened);
  // A preset from a line after byte 26 would show up here as an extra entry, and a refused line
  // there as extra text in the log below.
  EXPECT_EQ(s.presets, (Presets{{6, 30}, {21, 45}}));
  EXPECT_EQ(s.cycleIntervalMs.value, 3000u);
  EXPECT_EQ(s.textX.value, 0.25f);
  EXPECT_EQ(s.textY.value, 0.8f);
  EXPECT_EQ(s.displayDurationMs.value, 700u);
  EXPECT_EQ(ReadFileBytes("time.log"),
            "Invalid time skipped: Time3=25,0 (Hour: 25, Minute: 0) at 0\r\n"
            "Invalid time entry skipped: Time6=x\r,0 at 0\r\n");
}

}  // namespace

namespace {

TEST_F(SettingsFile, ShippedSampleGivesExactlyTheDefaults) {
  Settings s;
  ASSERT_TRUE(LoadSettings(HOURVANE_PACKAGE_DIR "/Hourvane.ini", s).opened);
  // Relies on presets being what Settings takes first in its braces.
  const Settings defaults{DefaultPresets()};
  EXPECT_EQ(s.presets, defaults.presets);
  EXPECT_EQ(s.cycleIntervalMs, defaults.cycleIntervalMs);
  EXPECT_EQ(s.textX, defaults.textX);
  EXPECT_EQ(s.textY, defaults.textY);
  EXPECT_EQ(s.displayDurationMs, defaults.displayDurationMs);
  // Checked as true on its own and not against the defaults, which is why the fields above are
  // compared one by one and not as whole objects.
  EXPECT_TRUE(s.glideByMinutes) << "the release turns the glide along the dial on";
  EXPECT_FALSE(std::filesystem::exists("time.log")) << "the sample has no line the loader skips";
  // Every line is a setting or a comment the loader passes over.
  std::size_t settingLines = 0;
  // Opened in binary mode, so that line ends and any byte 26 reach the splitter unchanged on
  // Windows too.
  std::FILE* file = std::fopen(HOURVANE_PACKAGE_DIR "/Hourvane.ini", "rb");
  ASSERT_NE(file, nullptr);
  ForEachSettingsLine(FileBytes(file), [&](std::string_view line, std::size_t number) {
    const SettingsLine effect = ReadSettingsLine(line);
    if (effect.setting == SettingName::None) {
      // A blank line would fail here as well: the sample may hold only settings and lines that
      // start with a semicolon.
      EXPECT_TRUE(line.starts_with(";")) << "line " << number;
      // Leaves the callback for this line only; the splitter goes on with the next.
      return;
    }
    ++settingLines;
    EXPECT_TRUE(effect.outcome == LineOutcome::PresetAdded ||
                effect.outcome == LineOutcome::OptionSet)
        << line;
    // The loader accepts text after a value without logging it, so the empty log above would not
    // reveal it.
    EXPECT_FALSE(effect.trailingText) << line;
  });
  std::fclose(file);
  // Must be changed whenever the sample gains or loses a setting line. Without the count, a sample
  // made only of comments would pass the checks on each line.
  EXPECT_EQ(settingLines, 9u);
}

}  // namespace
