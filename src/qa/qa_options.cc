#include "qa/qa_options.h"

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#ifndef KORVADELIN_VERSION
#define KORVADELIN_VERSION "unknown"
#endif

namespace korvadelin::qa {
namespace {

// A fault of the command line, in the words the program has always used for it.
struct Refusal {
  std::string text;
};

// Any argument from "--" on that is not one of the options is taken as an unknown option; an
// argument with a single dash, "-" among them, is a file name.
bool looks_like_option(std::string_view argument) {
  return argument.size() > 1 && argument.starts_with("--");
}

// CLI11 hands back what it does not know, in the order given. The first of those that looks like
// an option came before the fault at hand, so it is the one refused.
[[noreturn]] void refuse(const CLI::App& app, std::string text) {
  for (const std::string& argument : app.remaining()) {
    if (looks_like_option(argument)) throw Refusal{"unknown option " + argument};
  }
  throw Refusal{std::move(text)};
}

struct ValueOption {
  const char* name;
  const char* missing;  // the refusal when the value is missing or empty
};

constexpr ValueOption kReport{"--report", "option --report needs a file name"};
constexpr ValueOption kAudit{"--audit", "option --audit needs a file name"};
constexpr ValueOption kRelease{"--release", "option --release needs a value"};
constexpr const char* kStation = "--station";
constexpr const char* kStationMissing = "option --station needs three values: lat lon ele";

// The arguments as CLI11 takes them, last first. "--report=" with nothing after the sign is the
// option without its value, as it is at the end of the line, rather than the option taking the
// next argument for its value.
std::vector<std::string> cli_arguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int k = argc - 1; k > 0; --k) {
    const std::string argument = argv[k];
    bool empty_value = false;
    for (const ValueOption& option : {kReport, kAudit, kRelease}) {
      empty_value = empty_value || argument == std::string(option.name) + "=";
    }
    if (empty_value) {
      arguments.emplace_back();
      arguments.push_back(argument.substr(0, argument.size() - 1));
    } else {
      arguments.push_back(argument);
    }
  }
  return arguments;
}

// Each option's value is checked as soon as it is read, so that a fault is refused in the order
// of the arguments; a repeated option starts afresh and keeps its last value.
CLI::Option* add_value(CLI::App& app, const ValueOption& option,
                       std::function<std::string(const std::string&)> fault) {
  const CLI::Validator check(
      [&app, option, fault = std::move(fault)](std::string& value) {
        if (value.empty()) refuse(app, option.missing);
        if (std::string text = fault(value); !text.empty()) refuse(app, std::move(text));
        return std::string();
      },
      "");
  return app.add_option(option.name)->check(check)->trigger_on_parse();
}

// The options as CLI11 holds them. They are asked by handle rather than by name: CLI11's look-up
// by name allocates inside a function that may not throw, where running out of memory would end
// the program without its report.
struct QaOptionHandles {
  CLI::Option* report;
  CLI::Option* audit;
  CLI::Option* release;
  CLI::Option* station;
  CLI::Option* audit_outside;
  CLI::Option* help;
  CLI::Option* version;
};

// A flag has no value: "--help=x" is no option of this program, as it never was.
CLI::Option* add_flag(CLI::App& app, const char* names, const char* name) {
  const CLI::Validator no_value(
      [&app, flag = std::string(name)](std::string& value) {
        if (value != "true") refuse(app, "unknown option " + flag + "=" + value);
        return std::string();
      },
      "");
  return app.add_flag(names)->check(no_value)->trigger_on_parse();
}

QaOptionHandles add_options(CLI::App& app) {
  const auto any_name = [](const std::string&) { return std::string(); };
  QaOptionHandles handles{};
  handles.report = add_value(app, kReport, any_name);
  handles.audit = add_value(app, kAudit, any_name);
  handles.release = add_value(app, kRelease, [](const std::string& value) {
    return aermet::parse_release(value)
               ? std::string()
               : "option --release takes 24142, 16216 or 11059, not '" + value + "'";
  });
  // The converter's three arguments exactly as typed, blanks, signs and all.
  handles.station = app.add_option(kStation)->type_size(3)->trigger_on_parse();
  handles.audit_outside = add_flag(app, "--audit-outside", "--audit-outside");
  handles.help = add_flag(app, "-h,--help", "--help");
  handles.version = add_flag(app, "--version", "--version");
  return handles;
}

// The refusal of an option at the end of the line that is short of its values.
std::string missing_values(const CLI::ArgumentMismatch& error) {
  const std::string_view what = error.what();
  for (const ValueOption& option : {kReport, kAudit, kRelease}) {
    if (what.starts_with(std::string(option.name) + ":")) return option.missing;
  }
  if (what.starts_with(std::string(kStation) + ":")) return kStationMissing;
  return std::string(what);
}

// The value an option was last given; empty when it was not given.
std::string last_value(const CLI::Option& option) {
  return option.count() == 0 ? std::string() : option.results().back();
}

QaOptions options_of(const QaOptionHandles& handles, const std::vector<std::string>& files) {
  QaOptions options;
  options.surface_path = files[0];
  options.upper_air_path = files[1];
  options.report_path = last_value(*handles.report);
  options.audit_path = last_value(*handles.audit);
  options.audit_outside = handles.audit_outside->count() > 0;
  if (const std::vector<std::string>& station = handles.station->results(); station.size() == 3) {
    options.station = {station[0], station[1], station[2]};
  }
  if (handles.release->count() > 0)
    options.release = *aermet::parse_release(last_value(*handles.release));
  return options;
}

// Parses the line; throws Refusal.
ParsedQaCommandLine parse_or_refuse(int argc, const char* const* argv) {
  CLI::App app("", "korvadelin-qa");
  // Options start with '-' on every system: a path such as /data/x.txt is never an option.
  app.allow_windows_style_options(false);
  app.set_help_flag();
  app.allow_extras();
  const QaOptionHandles handles = add_options(app);
  try {
    app.parse(cli_arguments(argc, argv));
  } catch (const CLI::ArgumentMismatch& error) {
    refuse(app, missing_values(error));
  } catch (const CLI::Error& error) {
    refuse(app, error.what());
  }
  const std::vector<std::string> files = app.remaining();
  for (const std::string& file : files) {
    if (looks_like_option(file)) refuse(app, "");
  }
  ParsedQaCommandLine parsed;
  if (handles.help->count() > 0) {
    parsed.out = kQaUsage;
  } else if (handles.version->count() > 0) {
    parsed.out = "korvadelin-qa " KORVADELIN_VERSION "\n";
  } else if (files.size() != 2) {
    throw Refusal{"expected two input files, got " + std::to_string(files.size())};
  } else {
    parsed.options = options_of(handles, files);
  }
  return parsed;
}

}  // namespace

ParsedQaCommandLine parse_qa_command_line(int argc, const char* const* argv) {
  try {
    return parse_or_refuse(argc, argv);
  } catch (const Refusal& refusal) {
    ParsedQaCommandLine parsed;
    parsed.status = kExitError;
    parsed.err = "korvadelin-qa: " + refusal.text + "\n" + std::string(kQaUsage);
    return parsed;
  }
}

}  // namespace korvadelin::qa
