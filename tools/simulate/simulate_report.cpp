// `hourvane simulate`'s output: the timeline on standard output, warnings on
// standard error, and the picture if asked for.
#include <cerrno>

#include <fmt/format.h>
#include <filesystem>
#include <optional>

#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate.h"

namespace hourvane {

namespace {

std::string NothingWritten(const std::string& name, const std::string& why) {
  return fmt::format("cannot write {}: {} (nothing written)", name, why);
}

// Why the picture must not be written to where --svg points: it is the
// settings file or a file a save copies, by whatever path. Nothing when it
// may.
std::optional<std::string> OutputIsAnInput(const SimulateOptions& options) {
  if (!options.svg) return std::nullopt;
  const auto same = [&](const std::string& input) {
    std::error_code error;
    return std::filesystem::equivalent(PathFromUtf8(*options.svg), PathFromUtf8(input), error);
  };
  if (options.ini && same(*options.ini)) {
    return fmt::format(
        "--svg {} is the settings file {}: refused, so that the picture cannot "
        "overwrite it (nothing written)",
        *options.svg, *options.ini);
  }
  for (const SimulateSave& save : options.saves) {
    if (same(save.file)) {
      return fmt::format(
          "--svg {} is {}, a file of --save: refused, so that the picture cannot "
          "overwrite it (nothing written)",
          *options.svg, save.file);
    }
  }
  if (auto why = NotAPictureTarget(*options.svg)) return NothingWritten(*options.svg, *why);
  return std::nullopt;
}

// Writes the picture to a new file of an unforeseeable name beside its place
// (made exclusively, so no link planted there can aim it elsewhere) and moves
// it there whole, so a failure leaves an older picture as it was. The
// system's reason on failure.
std::optional<std::string> WritePicture(const std::string& name, const std::string& svg) {
  const std::filesystem::path target = PathFromUtf8(name);
  const std::filesystem::path temporary = WorkFileBeside(target, ".hourvane-partial");
  if (const int error = WriteNewFile(temporary, svg)) {
    return fmt::format("cannot write {}: {}", name, SystemReason(error));
  }
  // The name was looked at before the session, which may have run for
  // minutes: a pipe or a link made there since is refused all the same.
  std::optional<std::string> failed;
  std::error_code error;
  if (auto why = NotAPictureTarget(name)) {
    failed = NothingWritten(name, *why);
  } else {
    std::filesystem::rename(temporary, target, error);
    if (error) {
      failed = fmt::format("cannot write {}: {}", name,
                           SystemReason(error.default_error_condition().value()));
    }
  }
  if (failed) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
  return failed;
}

}  // namespace

int RunSimulateCommand(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
  if (auto refused = OutputIsAnInput(options)) {
    err << "hourvane simulate: " << *refused << '\n';
    return 2;
  }
  std::string error;
  const auto result = Simulate(options, error);
  if (!result) {
    err << "hourvane simulate: " << error << '\n';
    return 2;
  }
  for (const std::string& warning : result->warnings)
    err << "hourvane simulate: warning: " << warning << '\n';
  PrintTimeline(options, *result, out);
  if (options.svg) {
    if (auto failed = WritePicture(*options.svg, SimulateSvg(options, *result))) {
      err << "hourvane simulate: " << *failed << '\n';
      return 2;
    }
    out << "Picture written to " << *options.svg << '\n';
  }
  return 0;
}

}  // namespace hourvane
