// `hourvane check`: what it says of each trap, its summary, its statuses.
#include <sstream>

#include "settings/settings_line.h"
#include "test_support.h"
#include "tools/check/check.h"
#include "tools/command/command.h"

using namespace hourvane;

namespace {

// Drives the settings check on small settings files and compares its report and its status with
// what is expected. Each row of the table below is written out as Hourvane.ini, checked, and its
// diagnostic lines are matched one for one, in order, with the row's fragments. Further tests on
// the same fixture cover the summary, quiet output, an unreadable file, the limit on repeated
// warnings and the lists of settings. The check reads the file from disk, so a test writes it
// before the call. The last test needs no file: it maps argument lists to commands.
struct CheckCase {
  // Becomes the last part of the test's name through the lambda that ends the table, so it must be
  // unique there and hold only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // A std::string and not a char pointer, because some cases hold NUL bytes and pass their length:
  // the "utf16" case is 2 bytes of mark and 4 characters of 2 bytes, so 10. A new case with a NUL
  // needs the right length too, or it is cut at the first one. A hex escape takes in every hex
  // digit after it, which is why "\xC2\xAD" and "CycleInterval" are two literals: the C would join
  // the escape.
  std::string file;
  // The number of fragments must equal the number of diagnostic lines, so an empty list says that
  // the file draws none. A fragment may end in "\n" to pin the end of the message, which shows for
  // example that no "did you mean" follows an unknown name.
  std::vector<std::string> expected;  // fragments, each in one diagnostic line, in order
  // In the table, 1 goes with at least one warning or error; notes alone leave it at 0, as in
  // "theClockBesideTheNotices" with its four notes.
  int status;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// A file in which no line names a setting gives the defaults, and says so.
constexpr const char* kNothingRead =
    ":1: warning: no line of this file names a setting, so the plug-in reads nothing from it and "
    "uses the defaults\n";

// One fixture serves both kinds of test: TEST_P takes its case from the table through
// WithParamInterface, while the TEST_F tests below have no parameter and must not call GetParam,
// which fails outside a parameterised test.
class CheckTool : public SimTest, public ::testing::WithParamInterface<CheckCase> {};

// Runs once for each row of the table. The report is split into lines, the lines of the summary
// are left out, and the rest are compared by position with the row's fragments.
TEST_P(CheckTool, ReportsEachLineThatMatters) {
  const CheckCase& c = GetParam();
  // Has to come before the check, which finds the file by this name. The bytes go out as they
  // stand, since many cases turn on one odd byte or line end.
  WriteFileBytes("Hourvane.ini", c.file);
  std::ostringstream out;
  // The empty options leave the file name at its default, Hourvane.ini, as the diagnostics show.
  // Both output arguments are the same stream, so the order of lines within one text can be tested
  // whichever of the two a line is written to. EXPECT rather than ASSERT lets the lines be
  // compared even when the status is wrong.
  EXPECT_EQ(RunSettingsCheck({}, out, out), c.status);
  std::istringstream lines(out.str());
  std::vector<std::string> diagnostics;
  // Keeps only lines that begin with the file's name: "Hourvane.ini:3: warning: ..." is kept, and
  // an indented summary line such as "  presets: ..." is dropped. std::getline takes off the line
  // end, so it is put back for the fragments that end in "\n".
  for (std::string line; std::getline(lines, line);) {
    // With its line end, so that a case can say where a message ends.
    if (line.starts_with("Hourvane.ini")) diagnostics.push_back(line + "\n");
  }
  // Must be an ASSERT: with fewer diagnostics than fragments, the loop below would index past the
  // end of the vector. It also makes an unexpected extra line fail the case, and prints the whole
  // report to show which one it was.
  ASSERT_EQ(diagnostics.size(), c.expected.size()) << out.str();
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    // A fragment may match anywhere in its line. Those that start with a colon still pin the line
    // number: ":1:" is found in "Hourvane.ini:1:" but not in "Hourvane.ini:11:".
    EXPECT_NE(diagnostics[i].find(c.expected[i]), std::string::npos) << diagnostics[i];
  }
  // Many messages quote the line that time.log would get; this holds the check to quoting it and
  // not creating the file in the working directory.
  EXPECT_FALSE(std::filesystem::exists("time.log")) << "check never writes the log";
}

// Several cases rest on 32-bit arithmetic. 4294968 s is 4294968000 ms, and less 2^32 (4294967296)
// that leaves 704 ms; -2147483648 s in ms is a whole multiple of 2^32 and leaves 0. The night
// cases split 24 game hours into 14 of day and 10 of night: with DayLength 96 and NightLength 24
// the day part is 96*14/24 = 56 minutes and the night 24*10/24 = 10, together 66. With NightLength
// 96 alone they are 48*14/24 = 28 and 96*10/24 = 40, together 68.
INSTANTIATE_TEST_SUITE_P(
    Traps, CheckTool,
    ::testing::Values(
        CheckCase{
            "exampleFile",
            "Time1=6,0\nTime2= 12 , 30\nTime3=20,15 evening\nTime4=25,0\nTime5=dawn\nTime6=dusk,0\n"
            "CycleInterval=45\nTextX=0.25\nTextY=0.1\nDisplayDuration=2500\n; presets above, "
            "options below\n",
            {"Hourvane.ini:3: warning: text after a number is ignored: the line reads as 20:15",
             "Hourvane.ini:4: error: hour 25, minute 0 is not a time of day (hour 0-23, minute "
             "0-59); the line is "
             "skipped; time.log gets \"Invalid time skipped: Time4=25,0 (Hour: 25, Minute: 0) at "
             "<tick>\"",
             "Hourvane.ini:5: warning: Time line without ','",
             "Hourvane.ini:6: error: the hour or the minute is not a number (or too large); the "
             "line is skipped; "
             "time.log gets \"Invalid time entry skipped: Time6=dusk,0 at <tick>\""},
            1},
        CheckCase{
            "clean", "; morning and evening\nTime1=6,0\nTime2=18,30\nCycleInterval=60\n", {}, 0},
        CheckCase{
            "misspeltNames",
            "TextColour=255,0,0\nTextSize=0.4\nReload=1\nCycleBtn=RB+Up\nPauseKy=F6\nGlideByMinute="
            "1\n"
            "ActDuringMission=1\n",
            {":1: warning: 'TextColour' is not a setting the plug-in knows, so it ignores this "
             "line: did you mean "
             "'TextColor'?",
             ":2: warning: 'TextSize' is not a setting the plug-in knows, so it ignores this line: "
             "did you mean "
             "'TextScale'?",
             ":3: warning: 'Reload' is not a setting", ":4: warning: 'CycleBtn' is not a setting",
             ":5: warning: 'PauseKy' is not a setting",
             ":6: warning: 'GlideByMinute' is not a setting",
             ":7: warning: 'ActDuringMission' is not a setting", kNothingRead},
            1},
        // Names the plug-in passes over: near a setting or not, with a space
        // inside or white space in front; comments and headers are not names.
        // Everyday words are not taken for settings, nor is a name as near
        // to two of them.
        CheckCase{
            "unknownNames",
            "Text Color=1,2,3\n\tCycleBtn=RB\nFavouriteHour=6\n[Hourvane]\n; a=b\ncycle btn=RB\n"
            "Sunset=20,0\nTest=1\nTextZ=0.5\n  Enabled=1\n",
            {":1: warning: 'Text Color' is not a setting the plug-in knows, so it ignores this "
             "line: did you "
             "mean 'TextColor'?",
             ":2: warning: 'CycleBtn' is not a setting the plug-in knows, so it ignores this line: "
             "did you mean "
             "'CycleButton'? (it is also preceded by white space, and a setting's name must start "
             "the line)",
             ":3: warning: 'FavouriteHour' is not a setting the plug-in knows, so it ignores this "
             "line\n",
             ":6: warning: 'cycle btn' is not a setting the plug-in knows, so it ignores this "
             "line: did you "
             "mean 'CycleButton'?",
             ":7: warning: 'Sunset' is not a setting the plug-in knows, so it ignores this line\n",
             ":8: warning: 'Test' is not a setting the plug-in knows, so it ignores this line\n",
             ":9: warning: 'TextZ' is not a setting the plug-in knows, so it ignores this line\n",
             ":10: warning: 'Enabled' is not a setting the plug-in knows, so it ignores this "
             "line\n",
             kNothingRead},
            1},
        CheckCase{"formatCharacters",
                  "\xE2\x81\xA0Time1=6,0\n\xE2\x80\x8ETextX=0.2\n\xE3\x80\x80TextY=0.2\n\xC2\xAD"
                  "CycleInterval=9\n",
                  {":1: warning: setting 'Time' is preceded by a word joiner (U+2060)",
                   ":2: warning: setting 'TextX' is preceded by a left-to-right mark (U+200E)",
                   ":3: warning: setting 'TextY' is preceded by an ideographic space (U+3000)",
                   ":4: warning: setting 'CycleInterval' is preceded by a soft hyphen (U+00AD)",
                   kNothingRead},
                  1},
        CheckCase{"unreadableText",
                  "TextScale=0.1\nTextScale=0.35\n",
                  {":1: warning: TextScale 0.1 is below a readable size (0.3; mods draw lines of "
                   "text at 0.35 to 0.6)",
                   ":2: warning: TextScale is given again", ":1: note: earlier TextScale line"},
                  1},
        CheckCase{"hiddenKeys",
                  " Time1=6,0\n\tTextX=0.2\ntime1=6,0\ncycleinterval=5\n",
                  {":1: warning: setting 'Time' is preceded by white space",
                   ":2: warning: setting 'TextX' is preceded by white space",
                   ":3: warning: 'time' is not a setting: setting names are case-sensitive (write "
                   "'Time')",
                   ":4: warning: 'cycleinterval' is not a setting", kNothingRead},
                  1},
        CheckCase{"byteOrderMark",
                  "\xEF\xBB\xBFTime1=6,0\nTime2=7,0\n",
                  {":1: warning: setting 'Time' is preceded by a byte-order mark"},
                  1},
        CheckCase{"utf16",
                  std::string("\xFF\xFET\0i\0m\0e\0", 10),
                  {":1: warning: the file is saved as UTF-16"},
                  1},
        CheckCase{
            "timeWithoutCommaOrEquals",
            "Time1=6:30\nTimeout=5\nTime2 6,0\n",
            {":1: warning: Time line without ','", ":2: warning: 'Timeout' starts with 'Time'",
             ":3: warning: a line starting with 'Time' is a Time line, but it has no '='"},
            1},
        CheckCase{"trailingText",
                  "Time1=6.5,0\nCycleInterval=30s\nTextX=0.5 \n",
                  {":1: warning: text after a number is ignored: the line reads as 6:00",
                   ":2: warning: text after the number is ignored: CycleInterval reads as 30"},
                  1},
        CheckCase{"intervals",
                  "CycleInterval=0\n",
                  {":1: warning: the interval (0.000 s) is shorter than a glide (2.100 s)"},
                  1},
        CheckCase{"negativeInterval",
                  "CycleInterval=-1\n",
                  {":1: warning: CycleInterval is negative: it becomes 4294966296 ms, an interval "
                   "of about 49.7 days"},
                  1},
        CheckCase{"negativeIntervalRealLength",
                  "CycleInterval=-2000000\n",
                  {":1: warning: CycleInterval is negative: it becomes 2294967296 ms, an interval "
                   "of about 26.6 days"},
                  1},
        CheckCase{"intervalThatWraps",
                  "CycleInterval=4294968\n",
                  {":1: warning: CycleInterval 4294968 s is 4294968000 ms, past what the plug-in "
                   "holds (2^32 ms): it "
                   "wraps to 704 ms (0.704 s)",
                   ":1: warning: the interval (0.704 s) is shorter than a glide (2.100 s): cycling "
                   "runs glide after glide"},
                  1},
        CheckCase{"intervalShorterThanAGlide",
                  "CycleInterval=2\n",
                  {":1: warning: the interval (2.000 s) is shorter than a glide"},
                  1},
        CheckCase{"ctrlZEndsTheFile",
                  "Time1=6,0\n\x1aTime2=7,0\nTime3=8,0\n",
                  {":2: warning: a byte 26 (Ctrl-Z), byte 11 of the file (counting from 1), ends "
                   "the file "
                   "for the plug-in: "
                   "reading stops there, and "
                   "the 2 line(s) after it are not read"},
                  1},
        CheckCase{"crOnlyLineEnds",
                  "Time1=6,0\rTime2=7,0\r",
                  {":1: warning: this line has line ends of a carriage return alone (CR without "
                   "LF): the plug-in reads "
                   "everything up to the next line feed as one line (in a file without line feeds, "
                   "the whole file), "
                   "so 'Time2=7,0' after a CR is not a line of its own",
                   ":1: warning: text after a number is ignored: the line reads as 6:00"},
                  1},
        CheckCase{"utf16WithoutBom",
                  std::string("T\0i\0m\0e\0\x31\0=\0\x36\0,\0\x30\0\n\0", 18),
                  {":1: warning: the plug-in finds no line with a setting in this file: nothing in "
                   "it will be read"},
                  1},
        CheckCase{"loneCarriageReturnInAComment", "; a comment\rwith a CR\nTime1=6,0\n", {}, 0},
        CheckCase{"zeroDuration",
                  "DisplayDuration=0\n",
                  {":1: warning: DisplayDuration=0 turns notices off"},
                  1},
        CheckCase{"keysAndSounds",
                  "CycleKey = F5\nPauseKey=numpad3\nSoundSet=HUD_PLAYER_MENU\nCycleSound=\n",
                  {":1: note: F5 (virtual-key code 0x74) cycles time",
                   ":2: note: NumPad3 (virtual-key code 0x63) pauses the clock",
                   ":2: warning: NumPad3 is a letter, digit or number-pad key",
                   ":3: note: the sound set of every sound is HUD_PLAYER_MENU",
                   ":4: note: an empty CycleSound turns that sound off"},
                  1},
        CheckCase{"keyInTheWrongCase",
                  "cyclekey=F5\n",
                  {":1: warning: 'cyclekey' is not a setting: setting names are case-sensitive "
                   "(write 'CycleKey')",
                   kNothingRead},
                  1},
        CheckCase{"unknownKeyName",
                  "CycleKey=F25\n",
                  {":1: error: CycleKey value is not a key the plug-in knows (F1-F24, A-Z, 0-9, "
                   "NumPad0-NumPad9, Insert, Delete, "
                   "Home, End, PageUp, PageDown, or a code 1-254); the line is skipped and the "
                   "setting keeps its value; "
                   "time.log gets \"Invalid setting skipped: CycleKey=F25 at <tick>\""},
                  1},
        CheckCase{"bothActionsOnOneKey",
                  "CycleKey=F2\n",
                  {":1: note: F2 (virtual-key code 0x71) cycles time",
                   ":1: error: CycleKey and PauseKey name the same key: both go back to F1 and F2; "
                   "time.log gets "
                   "\"Invalid setting skipped: CycleKey=F2 at <tick>\""},
                  1},
        // The clock's key and combination are never an action's: skipped
        // as read, or taken from the clock after the file.
        CheckCase{"theClockOnTheActionsKeys",
                  "ShowClock=1\nClockKey=F1\nClockKey=F5\nClockButton=RB+Down\nPauseKey=F5\n"
                  "CycleButton=down+rb\nClock12Hour=1\n",
                  {":1: note: the clock shows the game's time of day on screen from the start",
                   ":2: error: ClockKey value F1 is the key that cycles time (CycleKey) when this "
                   "line is read: no key serves the clock and an action at once; the line is "
                   "skipped and the setting keeps its value; time.log gets \"Invalid setting "
                   "skipped: ClockKey=F1 at <tick>\"",
                   ":3: note: F5 (virtual-key code 0x74) shows and hides the clock",
                   ":4: note: RB+Down held together on a pad shows and hides the clock",
                   ":5: note: F5 (virtual-key code 0x74) pauses the clock",
                   ":6: note: Down+RB held together on a pad cycles time",
                   ":7: note: the clock shows the 12-hour time: \"2:05 PM\"",
                   ":3: error: after the file the clock's key is also the one that pauses the "
                   "clock (PauseKey): no key serves the clock and an action at once, so the clock "
                   "has none; time.log gets \"Invalid setting skipped: ClockKey=F5 at <tick>\"",
                   ":4: error: after the file the clock's combination is also the one that cycles "
                   "time (CycleButton)",
                   ":1: note: with neither ClockKey nor ClockButton nothing hides the clock"},
                  1},
        // Where the clock stands: said of its own lines, and warned of when
        // it covers the banner and the notices (a larger TextScale reaches
        // further); a clock that can never be shown is warned of instead.
        CheckCase{"theClockOverTheNotices",
                  "ClockKey=F3\nTextScale=0.7\nClockX=0.32\nClockY=0.49\n",
                  {":1: note: F3 (virtual-key code 0x72) shows and hides the clock: a toggle acts "
                   "whenever the script runs (during glides and missions, and within the half "
                   "second after an action), and plays no sound, shows no notice and writes no "
                   "time.log line\n",
                   ":3: note: ClockX 0.32: the clock's text starts this far across the screen",
                   ":4: note: ClockY 0.49: the clock's text starts this far down the screen",
                   ":4: warning: the clock at ClockX 0.32, ClockY 0.49 stands where the banner "
                   "and the notices are drawn (from TextX 0.5, TextY 0.5): at TextScale 0.7"},
                  1},
        CheckCase{
            "theClockBesideTheNotices",
            "ShowClock=1\nClockButton=LB+Up\nClockX=0.32\nClockY=0.5\n",
            {":1: note: the clock shows", ":2: note: LB+Up held together", ":3: note", ":4: note"},
            0},
        CheckCase{"theClockNeverShown",
                  "ClockX=0.6\nClock12Hour=0\nTextX=0.8\nTextY=0.03\n",
                  {":1: note: ClockX 0.6", ":2: note: Clock12Hour=0: the clock shows the 24-hour",
                   ":2: warning: the clock on screen can never be shown: ShowClock is off and it "
                   "has neither ClockKey nor ClockButton, so its lines do nothing"},
                  1},
        CheckCase{"noClockNoPlaceOfIt", "TextX=0.8\nTextY=0.03\n", {}, 0},
        CheckCase{"badSoundName",
                  "PauseSound=BAD-NAME\n",
                  {":1: error: PauseSound value is not a sound name (1 to 63 letters, digits or "
                   "'_'; empty turns it off)"},
                  1},
        CheckCase{"textStyle",
                  "TextScale=0.35\nTextColor= 255 , 200 , 0 , 0\nTextScale=0.6 big\n",
                  {":2: note: banner and notices are drawn in red, green, blue, alpha 255,200,0,0",
                   ":2: warning: alpha 0 is fully transparent",
                   ":3: warning: TextScale is given again", ":1: note: earlier TextScale line",
                   ":3: warning: text after the number is ignored: TextScale reads as 0.6"},
                  1},
        CheckCase{"badTextStyle",
                  "TextScale=3\nTextColor=256,0,0\n",
                  {":1: error: TextScale value is not a text size the plug-in can use (a number "
                   "above 0 and at most 2",
                   ":2: error: TextColor value is not a colour (R,G,B or R,G,B,A: whole numbers 0 "
                   "to 255"},
                  1},
        CheckCase{"soundsTheGameLacks",
                  "SoundSet=HUD_FRONTEND_DEFAULT_SOUNDSET\nPauseSound=TOGGLE_ON\n",
                  {":1: note: the sound set of every sound is HUD_FRONTEND_DEFAULT_SOUNDSET",
                   ":2: note: the sound of pause and resume is TOGGLE_ON",
                   ":1: warning: the game is not known to play SELECT of "
                   "HUD_FRONTEND_DEFAULT_SOUNDSET (the sound of "
                   "cycling): the player most likely hears nothing; the pairs it is known to play: "
                   "HUD_SHOP_SOUNDSET "
                   "(BACK INFO INFO_HIDE PURCHASE QUIT READ SELECT SELL), HUD_PLAYER_MENU (",
                   ":2: warning: the game is not known to play TOGGLE_ON of "
                   "HUD_FRONTEND_DEFAULT_SOUNDSET (the sound of "
                   "pause and resume): the player most likely hears nothing"},
                  1},
        CheckCase{"knownPairInAnyCase",
                  "SoundSet=hud_player_menu\nCycleSound=nav_right\n",
                  {":1: note: the sound set",
                   ":2: note: the sound of the cycle key and the auto-advance is nav_right"},
                  0},
        CheckCase{"padCombinations",
                  "CycleButton = rb + up\nPauseButton=A\nCycleButton=LB+RB\n",
                  {":1: note: RB+Up held together on a pad cycles time",
                   ":2: note: A pressed on a pad pauses the clock",
                   ":2: warning: A alone is a button the game uses in play all the time",
                   ":3: warning: CycleButton is given again", ":1: note: earlier CycleButton line",
                   ":3: note: LB+RB held together on a pad cycles time",
                   ":3: warning: other menus and trainers of this game open on LB+RB"},
                  1},
        CheckCase{
            "sameCombinationForBoth",
            "CycleButton=RB+Up\nPauseButton=up+rb\nPauseButton=RB+Up+X+Y\n",
            {":1: note: RB+Up", ":2: note: Up+RB",
             ":3: error: PauseButton value is not a pad combination (one to three of A, B, X, Y, "
             "LB, RB, LT, RT, "
             "Up, Down, Left, Right joined by '+', each once; empty turns it off)",
             ":2: error: CycleButton and PauseButton are the same combination: both are turned off "
             "(the keys "
             "still work); time.log gets \"Invalid setting skipped: PauseButton=up+rb at <tick>\""},
            1},
        // A combination it cannot take says what is wrong with it.
        CheckCase{
            "badCombinations",
            "CycleButton=RB+RB\nPauseButton= RB + Lft\nCycleButton=A+B+X+Y\nPauseButton=RB+\n",
            {"turns it off): 'RB' is named twice; the line is skipped",
             "turns it off): 'Lft' is no pad button; the line is skipped",
             "turns it off): more than 3 buttons; the line is skipped",
             "turns it off): a '+' without a button on one side; the line is skipped"},
            1},
        CheckCase{"reloadOnSave",
                  "ReloadOnSave=1\nReloadOnSave = yes\n",
                  {":1: note: the plug-in reads this file again about two seconds after each save",
                   ":2: error: ReloadOnSave value is not a number the plug-in can use; the line is "
                   "skipped and the "
                   "setting keeps its value; time.log gets \"Invalid setting skipped: ReloadOnSave "
                   "= yes at <tick>\""},
                  1},
        CheckCase{
            "nestedCombinations",
            "CycleButton=RB\nPauseButton=RB+Down\n",
            {":1: note: RB", ":1: warning: RB alone is a button the game uses", ":2: note: RB+Down",
             ":2: warning: CycleButton RB is part of PauseButton RB+Down: on a pad the smaller "
             "combination is "
             "held first on the way to the larger, so it acts first"},
            1},
        CheckCase{"switches",
                  "GlideByMinutes=1\nActDuringMissions=0\nGlideByMinutes = on\n",
                  {":1: note: the glide moves the time of day itself, minute by minute the shorter "
                   "way round the clock",
                   ":2: note: ActDuringMissions=0: while a mission runs the mission owns the "
                   "clock; a key shows \"Not "
                   "during a mission!\"",
                   ":3: error: GlideByMinutes value is not a number the plug-in can use; the line "
                   "is skipped and the "
                   "setting keeps its value; time.log gets \"Invalid setting skipped: "
                   "GlideByMinutes = on at <tick>\""},
                  1},
        CheckCase{"ctrlZInTheMiddleOfALine",
                  "Time1=6,0\x1aTime2=7,0\nTime3=8,0\n",
                  {":1: warning: a byte 26 (Ctrl-Z), byte 10 of the file (counting from 1), ends "
                   "the file "
                   "for the plug-in: "
                   "reading stops there, and "
                   "the rest of line 1 and the 1 line(s) after it are not read"},
                  1},
        CheckCase{"ctrlZAsTheLastByte", "Time1=6,0\n\x1a", {}, 0},
        CheckCase{"utf16WithBomAndLines",
                  std::string("\xFF\xFET\0=\0\r\0\n\0x\0\r\0\n\0", 16),
                  {":1: warning: the file is saved as UTF-16"},
                  1},
        CheckCase{
            "numbersPastTheirRange",
            "CycleInterval=-2147483648\nTextX=1e-50\n",
            {":1: warning: CycleInterval is negative: it becomes 0 ms, an interval of 0.000 s",
             ":1: warning: the interval (0.000 s) is shorter than a glide (2.100 s): cycling runs "
             "glide after "
             "glide, and the interval runs out within the 500 ms after each glide",
             ":2: error: TextX value is a number past what the plug-in holds (a 32-bit float"},
            1},
        CheckCase{"hiddenByInvisibleBytes",
                  "Time1=6,0\n\xEF\xBB\xBFTime2=7,0\n\xE2\x80\x8BTextX=0.1\n\xC2\xA0TextY=0.2\n",
                  {":2: warning: setting 'Time' is preceded by a byte-order mark",
                   ":3: warning: setting 'TextX' is preceded by a zero-width space",
                   ":4: warning: setting 'TextY' is preceded by a no-break space"},
                  1},
        CheckCase{
            "textBeforeEquals",
            "CycleIntervalMs=30000\nTimezone=5,0\nTime12=6,0\nCycleInterval = 45\n",
            {":1: warning: 'CycleIntervalMs' starts with 'CycleInterval', and the plug-in ignores "
             "what stands "
             "between a setting's name and '=': it sets CycleInterval to 30000 seconds",
             ":2: warning: 'Timezone' starts with 'Time', and the plug-in ignores what stands "
             "between a "
             "setting's name and '=': it adds the preset 5:00",
             ":4: warning: CycleInterval is given again", ":1: note: earlier CycleInterval line"},
            1},
        CheckCase{"mouseButtonCodes",
                  "CycleKey=01\nPauseKey=0x03\n",
                  {":1: note: Key 1", ":1: warning: code 0x01 is a mouse button", ":2: note: Key 3",
                   ":2: warning: code 0x03 is Ctrl-Break"},
                  1},
        CheckCase{"intervalLeavingAGap",
                  "CycleInterval=2\n",
                  {":1: warning: the interval (2.000 s) is shorter than a glide (2.100 s): cycling "
                   "runs glide after "
                   "glide; the cycle and pause keys act only when released in the 1.500 s between"},
                  1},
        CheckCase{"durations",
                  "DisplayDuration=3\n",
                  {":1: warning: DisplayDuration is in milliseconds: 3 ms"},
                  1},
        CheckCase{"negativeDuration",
                  "DisplayDuration=-1\n",
                  {":1: warning: DisplayDuration is negative"},
                  1},
        CheckCase{"offScreen",
                  "TextX=1.5\nTextY=-0.1\n",
                  {":1: warning: TextX 1.5 is outside 0 to 1",
                   ":2: warning: TextY -0.1 is outside 0 to 1"},
                  1},
        CheckCase{"givenTwice",
                  "TextY=0.2\nTextY=0.3\n",
                  {":2: warning: TextY is given again", ":1: note: earlier TextY line, overridden"},
                  1},
        CheckCase{
            "nulBytes",
            std::string(
                "Cycle\0Key=F5\nTextX=0.5\0\n; a \0 comment\n\0TextY=0.2\nSoundSet=HUD\0\0\n", 64),
            {":1: warning: a NUL byte (byte value 0), which editors show as nothing, a space or a "
             "box, is byte 6 "
             "of this line (counting from 1), in the name CycleKey: the plug-in does not see a "
             "CycleKey line "
             "there and ignores the line; delete it",
             ":2: warning: a NUL byte (byte value 0), which editors show as nothing, a space or a "
             "box, is byte 10 "
             "of this line (counting from 1), in the value of TextX, which the plug-in reads with "
             "the byte in it",
             ":2: warning: text after the number is ignored: TextX reads as 0.5",
             ":4: warning: a NUL byte (byte value 0), which editors show as nothing, a space or a "
             "box, is byte 1 "
             "of this line (counting from 1), in front of the name TextY",
             ":5: warning: a NUL byte (byte value 0), which editors show as nothing, a space or a "
             "box, is byte 13 "
             "of this line (counting from 1), in the value of SoundSet, which the plug-in reads "
             "with the byte in "
             "it; the line holds 1 more; delete it",
             ":5: error: SoundSet value is not a sound name"},
            1},
        CheckCase{
            "invalidOption",
            "TextX=left\n",
            {":1: error: TextX value is not a number the plug-in can use; the line is skipped and "
             "the setting "
             "keeps its value; time.log gets \"Invalid setting skipped: TextX=left at <tick>\""},
            1},
        CheckCase{
            "dayLength",
            "DayLength=96\nDayLength=3\nDayLength=0\nDayLength=2000\n",
            {":1: note: a game day lasts 96 real minutes (a pace of 4001 ms per game minute: one "
             "more than the game's own 4000, so that the plug-in never takes the game's pace for "
             "its own) in free roam; the game's own paces in camps, chores and missions are kept\n",
             ":2: warning: DayLength is given again", ":1: note: earlier DayLength line",
             ":2: note: a game day lasts 3 real minutes",
             ":2: warning: DayLength 3 makes a game day last 3 real minutes (a game hour in 7.500 "
             "s)",
             ":3: warning: DayLength is given again", ":2: note: earlier DayLength line",
             ":3: note: DayLength=0: the day runs at the game's own pace (a whole day of 48 real "
             "minutes without NightLength); with NightLength on, the plug-in sets the night's "
             "pace every dusk and the standard pace every dawn; without it, the plug-in leaves "
             "the pace alone (after a reload that turns DayLength off, it sets the standard pace "
             "back once)\n",
             ":4: error: DayLength value is not a day length the plug-in can use (0 off, or 1 to "
             "1440: the real "
             "minutes a game day lasts; the game's own day lasts 48); the line is skipped and the "
             "setting keeps "
             "its value; time.log gets \"Invalid setting skipped: DayLength=2000 at <tick>\""},
            1},
        // The night's pace with the day's: each part's length and the whole
        // day's; without DayLength the day is the game's own; at the day's
        // own length it changes nothing.
        CheckCase{"nightLength",
                  "DayLength=96\nNightLength=24\n",
                  {":1: note: a game day lasts 96 real minutes",
                   ":2: note: the night runs at the pace of a game day of 24 real minutes (a pace "
                   "of 1001 ms per game minute: one more than the game's own 1000",
                   ":2: note: days of 14 game hours last 56 real minutes, nights of 10 last 10: a "
                   "whole day of 66 minutes\n"},
                  0},
        CheckCase{"nightLengthAlone",
                  "NightLength=96\n",
                  {":1: note: the night runs at the pace of a game day of 96 real minutes",
                   ":1: note: days of 14 game hours last 28 real minutes (the game's own pace), "
                   "nights of 10 last 40: a whole day of 68 minutes\n"},
                  0},
        CheckCase{"nightLengthOfTheDay",
                  "NightLength=100\nDayLength=100\n",
                  {":1: note: the night runs at the pace of a game day of 100 real minutes",
                   ":2: note: a game day lasts 100 real minutes",
                   ":2: note: NightLength 100 is the day's own length: the night runs at the day's "
                   "pace, as without the line\n"},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// One file brings the three states together: a setting with no valid line, one that is set, and
// one that is read with a warning. The same file is then checked again with quiet on, so the two
// reports can be compared.
TEST_F(CheckTool, SummaryMarksDefaultsAndQuietPrintsOnlyErrors) {
  WriteFileBytes("Hourvane.ini", "Time1=25,0\nTextY=0.1\nTextX=0.7x\n");
  std::ostringstream out;
  EXPECT_EQ(RunSettingsCheck({}, out, out), 1);
  // The only Time line is rejected, so the list of presets is empty after reading and the four
  // default times take its place. The summary gives that reason in the brackets, where other
  // settings have just "(default)".
  EXPECT_NE(
      out.str().find("presets:         0:00, 6:00, 12:00, 18:00  (default: no valid Time line)"),
      std::string::npos);
  // The file has no CycleInterval line, so the value is the default and is marked so. The spaces
  // are part of the text looked for: the summary lines its values up in a column.
  EXPECT_NE(out.str().find("CycleInterval:   30.000 s  (default)"), std::string::npos);
  // The "\n" right after the value is the point here: a setting that the file gives must carry no
  // "(default)" mark.
  EXPECT_NE(out.str().find("TextY:           0.1\n"), std::string::npos);
  EXPECT_NE(out.str().find("DisplayDuration: 3000 ms  (default)"), std::string::npos);
  // Five lines in one string, so the test holds their order and that nothing stands between them,
  // not just that each is present. A setting added between CycleKey and PauseSound in the summary
  // has to be added here as well.
  EXPECT_NE(
      out.str().find("  CycleKey:        F1  (default)\n  PauseKey:        F2  (default)\n"
                     "  SoundSet:        HUD_SHOP_SOUNDSET  (default)\n"
                     "  CycleSound:      SELECT  (default)\n  PauseSound:      BACK  (default)\n"),
      std::string::npos)
      << out.str();
  // Off, DayLength is the game's own day; NightLength, the day's pace.
  EXPECT_NE(out.str().find("  DayLength:       off (the game's own day of 48 min)  (default)\n"
                           "  NightLength:     off (the night at the day's pace)  (default)\n"),
            std::string::npos)
      << out.str();

  // A stream of its own, because the first one already holds the warnings and presets that must be
  // absent here.
  std::ostringstream quiet;
  EXPECT_EQ(RunSettingsCheck({.quiet = true}, quiet, quiet), 1);
  EXPECT_EQ(quiet.str().find("warning"), std::string::npos);
  EXPECT_EQ(quiet.str().find("presets"), std::string::npos);
  // Keeps the two tests for absence above from passing on an empty output: quiet must still print
  // the error with its file and line.
  EXPECT_NE(quiet.str().find("Hourvane.ini:1: error:"), std::string::npos);
}

// Every setting the plug-in reads is in the sample settings file, in the
// player's guide and in check's summary, so none can be left out of them.
TEST_F(CheckTool, EverySettingIsDocumentedAndSummarised) {
  // The macro has to be a string literal, since the compiler joins it with the file name that
  // follows.
  const std::string sample = ReadFileBytes(HOURVANE_PACKAGE_DIR "/Hourvane.ini");
  const std::string guide = ReadFileBytes(HOURVANE_PACKAGE_DIR "/README.txt");
  // An empty file leaves each setting at its default, so the summary can be searched without any
  // value set by the test.
  WriteFileBytes("Hourvane.ini", "");
  std::ostringstream out;
  // An empty file is no trap and gives 0, whereas a file with lines of which none names a setting
  // is warned about and gives 1, as in the "misspeltNames" case.
  EXPECT_EQ(RunSettingsCheck({}, out, out), 0);
  // Goes through the plug-in's own list of names, so a setting added there is looked for in all
  // three texts without a change to this test. EXPECT inside the loop reports every missing name
  // in one run rather than stopping at the first.
  for (const SettingName setting : kSettingNames) {
    // A std::string of its own, because the name is joined with other text for the summary line
    // below.
    const std::string name(SettingNameText(setting));
    // A plain search for the name anywhere in the text, so a line that is commented out in the
    // sample, or a mention in a comment, counts as well.
    EXPECT_NE(sample.find(name), std::string::npos) << name << " is not in the sample Hourvane.ini";
    EXPECT_NE(guide.find(name), std::string::npos) << name << " is not in README.txt";
    // Presets are summarised by what they hold, every other setting by name.
    const std::string summaryLine =
        setting == SettingName::Time ? "  presets: " : "  " + name + ":";
    // The two spaces in front and the colon behind make this a search for the setting's own line:
    // "  TextX:" is not met by a longer name or by a mention within another line. Time is the
    // exception, listed as "presets".
    EXPECT_NE(out.str().find(summaryLine), std::string::npos)
        << name << " is not in check's summary";
  }
  // A switch is summed up in words, "off" and not 0, and carries the default mark like the other
  // settings.
  EXPECT_NE(out.str().find("  ReloadOnSave:    off  (default)\n"), std::string::npos) << out.str();
}

// Each value form's checks reach every setting of that form, worded with its
// name: a value that trips the form's first check, and one that is no value.
// A new setting of an existing form is held to them here without a new case.
TEST_F(CheckTool, EveryFormsChecksReachEverySettingOfIt) {
  struct Case {
    // Matched with the form of each row of kSettingRows, which is how one entry here reaches
    // several settings.
    ValueForm form;
    // May be empty: for a sound name the line is then "PauseSound=" with nothing after it, which
    // draws a note rather than a warning.
    const char* tripping;  // a value the form warns of
    const char* said;      // what is said of it ({} stands for the setting's name)
    const char* invalid;   // a value that is none
    const char* why;       // the start of why
  };
  // The numbers differ with the unit: -1 second is -1000 ms, which becomes 4294967296 - 1000 =
  // 4294966296, while -1 ms becomes 4294967295. Other invalid values sit just past a limit, such
  // as 1441 minutes where 1440 is the most. The loop below runs over this table and not over the
  // forms themselves, so a new form is tested only once it has a row here.
  const Case cases[] = {
      {ValueForm::Seconds, "-1", "warning: {} is negative: it becomes 4294966296 ms", "soon",
       "{} value is not a number"},
      {ValueForm::Milliseconds, "-1", "warning: {} is negative: it becomes 4294967295 ms", "x",
       "{} value is not a number"},
      {ValueForm::Position, "1.5", "warning: {} 1.5 is outside 0 to 1", "left",
       "{} value is not a number"},
      {ValueForm::Scale, "0.01", "warning: {} 0.01 is below a readable size", "3",
       "{} value is not a text size"},
      {ValueForm::Color, "1,2,3,0", "warning: alpha 0 is fully transparent", "red",
       "{} value is not a colour"},
      {ValueForm::Key, "A", "warning: A is a letter, digit or number-pad key", "F99",
       "{} value is not a key"},
      {ValueForm::Sound, "", "note: an empty", "a-b", "{} value is not a sound name"},
      {ValueForm::Combo, "RB", "warning: RB alone is a button the game uses", "RB+RB",
       "{} value is not a pad combination"},
      {ValueForm::Switch, "1 yes", "warning: text after the number is ignored: {} reads as 1",
       "yes", "{} value is not a number"},
      {ValueForm::DayMinutes, "5", "warning: {} 5 makes a game day last 5 real minutes", "1441",
       "{} value is not a day length"},
  };
  // Puts the setting's name in place of the first "{}" only: "{} value is not a key" with PauseKey
  // gives "PauseKey value is not a key". A text without the mark comes back unchanged, which the
  // rows for colour, key, sound and pad button rely on. The text is taken by value, so the table's
  // own literals are untouched.
  const auto named = [](std::string text, std::string_view name) {
    if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, name);
    return text;
  };
  // For each form, visits the settings that have it and runs the check once for each of them.
  for (const Case& k : cases) {
    // Counts the settings found for this form; the test after the inner loop depends on it.
    std::size_t rows = 0;
    for (const SettingRow& row : kSettingRows) {
      if (row.form != k.form) continue;
      ++rows;
      // Adds the setting's name to each failure within this pass of the loop. The assertions are
      // the same lines of code for each setting, so without it a failure could be hard to place.
      SCOPED_TRACE(std::string(row.name));
      WriteFileBytes("Hourvane.ini", std::string(row.name) + "=" + k.tripping + "\n" +
                                         std::string(row.name) + "=" + k.invalid + "\n");
      // Made inside the loop, so that a message about one setting cannot satisfy the search for
      // the next.
      std::ostringstream out;
      EXPECT_EQ(RunSettingsCheck({}, out, out), 1);
      // The line number and the text are searched for as one string, so the message must start
      // with the expected severity and words directly after "Hourvane.ini:1: ". What follows that
      // start is left open.
      EXPECT_NE(out.str().find("Hourvane.ini:1: " + named(k.said, row.name)), std::string::npos)
          << out.str();
      // Here "error: " is part of the prefix for each row: a value that is none must be an error,
      // never just a warning. The row's text then names the setting and the kind of value it
      // wants.
      EXPECT_NE(out.str().find("Hourvane.ini:2: error: " + named(k.why, row.name)),
                std::string::npos)
          << out.str();
    }
    // Without this a form that no setting uses any more would pass with nothing checked, since the
    // inner loop would skip every row. The form is printed as its number, as an enumerator has no
    // text of its own.
    EXPECT_GT(rows, 0u) << "no setting of form " << static_cast<int>(k.form);
  }
}

// Holds apart a file that has faults, status 1, and a file that could not be looked at, status 2,
// so that a script can tell them from each other.
TEST_F(CheckTool, UnreadableFileIsStatusTwo) {
  std::ostringstream out;
  // Names a file that this test does not write. Setting the file in the options takes the place of
  // the default name.
  EXPECT_EQ(RunSettingsCheck({.file = "missing.ini"}, out, out), 2);
  // The message has the name that was asked for and no line number, since no line was read.
  EXPECT_NE(out.str().find("missing.ini: error: cannot be read"), std::string::npos);
}

// Many names of another mod's file use up their own kind's share of shown
// warnings, not that of a setting hidden by white space or its case.
TEST_F(CheckTool, ForeignNamesDoNotHideTheTrapsOfSettings) {
  // The foreign lines come first, so that they have used up their share before the two lines that
  // matter are reached.
  std::string file;
  for (int i = 1; i <= 105; ++i) file += "Foo" + std::to_string(i) + "=1\n";
  WriteFileBytes("Hourvane.ini", file + " Time1=6,0\ncycleKey=F5\n");
  std::ostringstream out;
  EXPECT_EQ(RunSettingsCheck({}, out, out), 1);
  const std::string report = out.str();
  // Would fail if all warnings drew on one common limit, as 105 have come up before this line.
  EXPECT_NE(report.find(":106: warning: setting 'Time' is preceded by white space"),
            std::string::npos)
      << report;
  // The same for a name in the wrong case, the second kind of trap that must stay visible.
  EXPECT_NE(
      report.find(":107: warning: 'cycleKey' is not a setting: setting names are case-sensitive"),
      std::string::npos);
  EXPECT_NE(report.find("note: 5 more warning(s) like the one at line 1 not shown"),
            std::string::npos);
}

// Windows Explorer starts: a double-click checks the file beside the exe; a
// dropped file is checked; typed commands are left alone.
TEST(ExplorerStart, ChecksTheFileItIsGiven) {
  // Passed in as the second argument each time, but it shows up only in the result for an empty
  // argument list, the double-click.
  const std::string beside = "C:\\Games\\RDR2\\Hourvane.ini";
  using Args = std::vector<std::string>;
  // With no arguments the result is the check command and the file beside the program, without the
  // "--" that a dropped path gets. The brackets around Args are needed: the preprocessor would
  // otherwise take the comma inside the braces as one between macro arguments.
  EXPECT_EQ(ExplorerArguments({}, beside), (Args{"check", beside}));
  // The "--" goes in front of the path, by convention the end of the options, so that what follows
  // is taken as a file name. The space and the non-ASCII letter must come through unchanged, with
  // the path still one argument.
  EXPECT_EQ(ExplorerArguments({"D:\\My Mods\\é.ini"}, beside),
            (Args{"check", "--", "D:\\My Mods\\é.ini"}));
  // Of several dropped files only the first is checked; the others do not appear in the result.
  EXPECT_EQ(ExplorerArguments({"a.ini", "b.ini"}, beside), (Args{"check", "--", "a.ini"}));
  // A command line that starts with a command is returned word for word. Putting "check" in front
  // of it would turn a typed command into a file to check.
  EXPECT_EQ(ExplorerArguments({"simulate", "--keys", "F1@20s"}, beside),
            (Args{"simulate", "--keys", "F1@20s"}));
  // A single argument like the dropped path above, but an option: it must be passed on and not be
  // taken for the name of a file.
  EXPECT_EQ(ExplorerArguments({"--help"}, beside), (Args{"--help"}));
}

}  // namespace
