// `hourvane check`: the lint's findings in the form compilers use, FILE:LINE:
// level: message, then the settings that result.
#include "tools/check/check.h"

#include <fmt/format.h>

#include "tools/common/lint_parts.h"
#include "tools/common/settings_lint.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

// One line of the summary: "  Name:" padded to a column, the value, and
// whether it is the default.
void PrintSummaryLine(std::ostream& out, std::string_view label, const std::string& value,
                      std::string_view origin) {
  constexpr std::size_t kValueColumn = 19;    // where values start; past it, one space
  const std::size_t used = label.size() + 3;  // "  " and ":"
  out << fmt::format("  {}:{:{}}{}{}\n", label, "", used < kValueColumn ? kValueColumn - used : 1,
                     value, origin);
}

// Every setting of the table, in its order; presets are shown by what they
// hold.
void PrintSummary(std::ostream& out, const SettingsFileLint& lint) {
  out << "Settings the plug-in will use:\n";
  for (const SettingRow& row : kSettingRows) {
    const std::string value = SummaryText(lint.settings, row.setting);
    if (row.form == ValueForm::Preset) {
      PrintSummaryLine(out, "presets", value,
                       lint.presetsFromFile ? "" : "  (default: no valid Time line)");
    } else {
      PrintSummaryLine(out, row.name, value, lint.seen[row.setting] ? "" : "  (default)");
    }
  }
}

void PrintFindings(const CheckOptions& options, const LintReport& report, std::ostream& out) {
  const auto shown = [&](FindingLevel level) {
    return !options.quiet || level == FindingLevel::Error;
  };
  for (const Finding& f : report.findings) {
    if (shown(f.level)) {
      out << fmt::format("{}:{}: {}: {}\n", options.file, f.line, LevelText(f.level), f.message);
    }
  }
  for (const FindingsNotKept& more : report.NotKept()) {
    if (!shown(more.level)) continue;
    out << fmt::format(
        "{}: note: {} more {}(s) like the one at line {} not shown (the first {} are above)\n",
        options.file, more.count, LevelText(more.level), more.firstLine, kShownPerKind);
  }
}

int Report(const CheckOptions& options, const SettingsFileLint& lint, std::ostream& out,
           std::ostream& err) {
  if (!lint.opened) {
    err << fmt::format(
        "{}: error: cannot be read: {} (the plug-in would use the default "
        "settings)\n",
        options.file, SystemReason(lint.openError));
    return 2;
  }
  const LintReport& report = lint.report;
  PrintFindings(options, report, out);
  if (!options.quiet) {
    if (report.errors + report.warnings > 0) out << '\n';
    PrintSummary(out, lint);
    out << fmt::format("{} error(s), {} warning(s)\n", report.errors, report.warnings);
  }
  return report.errors + report.warnings > 0 ? 1 : 0;
}

}  // namespace

int RunSettingsCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  if (auto why = NotASettingsFile(options.file)) {
    err << options.file << ": error: " << *why << '\n';
    return 2;
  }
  return Report(options, LintSettingsFile(options.file), out, err);
}

int RunSettingsCheckOnBytes(const CheckOptions& options, std::string_view bytes, std::ostream& out,
                            std::ostream& err) {
  return Report(options, LintSettingsFile(options.file, bytes), out, err);
}

}  // namespace hourvane
