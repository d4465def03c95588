// The lint of a whole file: the plug-in's own loader loop reads it, each
// line is told as it is read, then the file as a whole and the rules that
// tie its settings together.
#include "tools/common/settings_lint.h"

#include <fmt/format.h>

#include <cstring>

#include "settings/internal/settings_load_loop.h"
#include "settings/number_forms.h"
#include "tools/common/lint_parts.h"
#include "tools/common/tool_text.h"

namespace hourvane {

// The lint reads as the loader does: its loop.
using namespace settings_internal;

namespace {

// The bytes the loader read last, and the one before them, so that what
// follows a byte 26 is read on from the same source (the file is not
// opened again).
struct ReadBehind {
  ByteSource inner;
  std::string last;
  char before = '\n';  // the byte before `last`; a line feed at the file's start
};

ByteSource Through(ReadBehind& behind) {
  return {[](void* from, char* into, std::size_t most) {
            auto& b = *static_cast<ReadBehind*>(from);
            if (!b.last.empty()) b.before = b.last.back();
            const std::size_t size = b.inner.read(b.inner.from, into, most);
            b.last.assign(into, size);
            return size;
          },
          &behind};
}

// The rest of the last read after `from`, then what the source still holds.
struct ReadOn {
  std::string_view rest;
  ByteSource inner;
};

ByteSource Through(ReadOn& on) {
  return {[](void* from, char* into, std::size_t most) {
            auto& o = *static_cast<ReadOn*>(from);
            if (o.rest.empty()) return o.inner.read(o.inner.from, into, most);
            const std::size_t size = std::min(most, o.rest.size());
            std::memcpy(into, o.rest.data(), size);
            o.rest.remove_prefix(size);
            return size;
          },
          &on};
}

struct LostToEndOfFileByte {
  bool atLineStart = true;     // it starts a line (or the file)
  bool restOfLine = false;     // mid-line: text after it on its line
  std::size_t linesAfter = 0;  // lines after its own
  bool anything = false;       // any text at all after it
};

// What follows a byte 26: `rest` reads from the byte after it.
LostToEndOfFileByte LostAfter(ByteSource rest, bool atLineStart) {
  LostToEndOfFileByte lost;
  lost.atLineStart = atLineStart;
  std::size_t segment = 0;      // 0: the byte 26's own line; then the lines after it
  bool segmentHasText = false;  // bytes other than a line end's CR
  bool pending = false;
  const auto endSegment = [&] {
    if (segment++ == 0) {
      lost.restOfLine = segmentHasText;
    } else {
      ++lost.linesAfter;
    }
    lost.anything = lost.anything || segmentHasText;
    segmentHasText = pending = false;
  };
  char chunk[1 << 16];
  for (std::size_t n; (n = rest.read(rest.from, chunk, sizeof chunk)) > 0;) {
    for (std::size_t i = 0; i < n; ++i) {
      if (chunk[i] == '\n') {
        endSegment();
      } else {
        pending = true;
        segmentHasText = segmentHasText || chunk[i] != '\r';
      }
    }
  }
  if (pending) endSegment();
  return lost;
}

// A byte 26 ends the file for the plug-in. Told with the line it stands on
// and what is really lost; one at the very end loses nothing.
void CheckEndOfFileByte(LintReport& report, ReadBehind& behind, const SettingsLoad& load) {
  if (!load.stop.atEndOfFileByte) return;
  const std::size_t at = behind.last.find(kEndOfFileByte);
  if (at == std::string::npos) return;
  const char before = at == 0 ? behind.before : behind.last[at - 1];
  ReadOn on{std::string_view(behind.last).substr(at + 1), behind.inner};
  const LostToEndOfFileByte lost = LostAfter(Through(on), before == '\n');
  if (!lost.anything) return;
  const std::string stops = fmt::format(
      "a byte 26 (Ctrl-Z), byte {} of the file (counting from 1), ends the file for the plug-in: "
      "reading stops there, and ",
      load.stop.offset + 1);
  if (lost.atLineStart) {
    // Its own line and those after it are lines the plug-in never reads.
    report.Warning(load.stop.lines + 1, fmt::format("{}the {} line(s) after it are not read", stops,
                                                    lost.linesAfter + 1));
  } else {
    const std::size_t line = load.stop.lines;
    report.Warning(line, fmt::format("{}{}the {} line(s) after it are not read", stops,
                                     lost.restOfLine ? fmt::format("the rest of line {} and ", line)
                                                     : std::string(),
                                     lost.linesAfter));
  }
}

bool IsUtf16WithBom(std::string_view firstLine) {
  return firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF");
}

// What the lines held, for what is said of the file as a whole.
struct FileShape {
  bool utf16WithBom = false;
  bool namedASetting = false;
  bool nul = false;   // a byte 0 somewhere
  bool text = false;  // a line held more than white space
};

// A file of which the plug-in reads nothing: saved as UTF-16 (told at its
// first line as it is read), holding bytes 0, or text with no line that
// names a setting (all comments, say). A file of blank lines is none.
void CheckNothingRead(LintReport& report, const FileShape& shape) {
  if (shape.utf16WithBom || shape.namedASetting || !shape.text) return;
  if (shape.nul) {
    report.Warning(1,
                   "the plug-in finds no line with a setting in this file: nothing in it will "
                   "be read (it holds bytes 0, as a file saved as UTF-16 without a byte-order "
                   "mark, or one that is not text, does)");
  } else {
    report.Warning(1,
                   "no line of this file names a setting, so the plug-in reads nothing from it "
                   "and uses the defaults");
  }
}

void LintEachLine(LintReport& report, SettingsSeen& seen, FileShape& shape,
                  const Settings& settings, std::string_view line, std::size_t number,
                  const SettingsLine& effect, bool cut) {
  if (number == 1 && IsUtf16WithBom(line)) {
    shape.utf16WithBom = true;
    report.Warning(1,
                   "the file is saved as UTF-16 (\"Unicode\"): the plug-in reads single bytes "
                   "and finds no setting in it; save it as ANSI or UTF-8 without BOM");
  }
  shape.namedASetting = shape.namedASetting || effect.setting != SettingName::None;
  shape.nul = shape.nul || line.find('\0') != std::string_view::npos;
  shape.text = shape.text || !TrimBlanks(line).empty();
  if (cut) {
    report.Warning(number, fmt::format("this line is longer than {} bytes: the plug-in reads its "
                                       "first {} bytes and passes over the rest",
                                       kMaxLineBytes, kMaxLineBytes));
  }
  LintLine(report, seen, settings, line, number, effect);
}

}  // namespace

SettingsFileLint LintSettingsFile(const std::string& name, std::optional<std::string_view> bytes) {
  SettingsFileLint lint;
  FileShape shape;
  const auto onLine = [&](std::string_view line, std::size_t number, const SettingsLine& effect,
                          bool cut) {
    LintEachLine(lint.report, lint.seen, shape, lint.settings, line, number, effect, cut);
  };
  const OwnedFile file{bytes ? nullptr : OpenFileForReading(name.c_str())};
  if (!bytes && !file) {
    lint.openError = errno;
    return lint;
  }
  lint.opened = true;
  MemoryBytesLeft handed{bytes.value_or(std::string_view())};
  ReadBehind behind{bytes ? MemoryBytes(handed) : FileBytes(file.get()), {}};
  const SettingsLoad load = LoadSettingsFrom(Through(behind), lint.settings, onLine);
  LintReport& report = lint.report;
  if (file && std::ferror(file.get()) != 0) {
    report.Error(0, "reading stopped at a read error; the lines before it count");
  }
  CheckEndOfFileByte(report, behind, load);
  CheckNothingRead(report, shape);
  LintInteractionsAfterFile(report, {lint.settings, lint.seen, &load, 0, nullptr});
  lint.presetsFromFile = load.presetsFromFile;
  return lint;
}

void LintReport::Say(std::size_t line, FindingLevel level, std::string message, Site where) {
  Kind* kind = nullptr;
  for (Kind& k : kinds) {
    if (k.site.line == where.line && k.level == level &&
        std::strcmp(k.site.file, where.file) == 0) {
      kind = &k;
    }
  }
  if (kind == nullptr) kind = &kinds.emplace_back(Kind{where, level, line, 0});
  if (++kind->said > kShownPerKind) return;
  findings.push_back({line, level, std::move(message)});
}

std::vector<FindingsNotKept> LintReport::NotKept() const {
  std::vector<FindingsNotKept> notKept;
  for (const Kind& k : kinds) {
    if (k.said > kShownPerKind) notKept.push_back({k.level, k.firstLine, k.said - kShownPerKind});
  }
  return notKept;
}

std::string LogQuote(std::string_view message) {
  return fmt::format("time.log gets \"{} at <tick>\"", Printable(message));
}

}  // namespace hourvane
