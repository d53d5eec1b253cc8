/*
 * Turns the program's arguments into Options, or into a status when the run should end there. The
 * words pass through splitEmptyValues, CLI11, describeExtras and refuseEmptyValues, and finish
 * then reads the numbers and checks the files. Stray words, empty values, bad numbers and file
 * problems gather in one vector and are printed together, while an error that CLI11 throws ends
 * the parse with its own line. An empty optional means go on, 0 follows help or version, and 2 is
 * a usage error.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <limits>
#include <utility>
#include <vector>

#include "app/CommandLineFiles.h"
#include "app/NearestName.h"
#include "app/Options.h"
#include "app/TerminalText.h"
#include "app/values/OptionValues.h"

namespace app {

namespace {

// Everything typed as text first, read after the parse: one error line for each bad value.
struct TypedValues {
  std::string frames, seconds, seed, step, traceEvery, screen, window, renderScale, vibration;
};

std::string defaultNote(const std::string& text) { return " (default: " + text + ")"; }

// Streams the number in the default format, at most six significant digits and no trailing zeros:
// 0.5 gives "0.5", where std::to_string would give "0.500000".
std::string fixed(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// CLI11's own messages, in the words of the others.
std::string describe(const CLI::ParseError& e) {
  // CLI11 puts the option's name before the first ": ", so "--seed: 1 required N missing" becomes
  // "--seed: needs a value". A message without that separator has an empty name and is returned
  // unchanged.
  std::string what = e.what();
  const auto colon = what.find(": ");
  const std::string name = colon == std::string::npos ? std::string() : what.substr(0, colon);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && !name.empty()) {
    // 8 is the length of " missing". The size test comes first because the unsigned subtraction
    // would wrap round for a shorter message.
    if (what.size() >= 8 && what.compare(what.size() - 8, 8, " missing") == 0) return name + ": needs a value";
    return name + ": given more than once";
  }
  return what;
}

// Unknown options and stray words CLI11 left over, one line each, with the nearest option name.
std::vector<std::string> describeExtras(const std::vector<std::string>& extras, const std::vector<std::string>& names) {
  std::vector<std::string> errors;
  // True just after an unknown option written without '=', whose next word is probably its value.
  // For "--sed 5 6" the 5 is passed over and 6 is reported; for "--sed=5 6" the value is already
  // inside the word, so 6 is reported as well.
  bool afterUnknownOption = false;
  bool afterOptions = false;  // after "--" every word is an argument, and the game takes none
  for (const std::string& word : extras) {
    // The first "--" is a separator and gives no error. A second one falls through to the
    // unexpected arguments, as does any word after the first.
    if (word == "--" && !afterOptions) {
      afterOptions = true;
    } else if (word.size() > 1 && word[0] == '-' && !afterOptions) {
      // Cut at '=' so that the message and the name search see "--sed" and not "--sed=5". With no
      // '=', find returns npos and substr keeps the whole word.
      const std::string option = word.substr(0, word.find('='));
      std::string line = "unknown option '" + option + "'";
      if (const std::string near = nearestName(option, names); !near.empty()) line += " (did you mean " + near + "?)";
      errors.push_back(line);
      afterUnknownOption = word.find('=') == std::string::npos;
    } else if (!afterUnknownOption || afterOptions) {
      errors.push_back("unexpected argument '" + word + "'");
    } else {
      // Cleared after one word, so an unknown option hides a single value at most.
      afterUnknownOption = false;  // the unknown option's value
    }
  }
  return errors;
}

int usageError(const std::vector<std::string>& errors) {
  // The messages quote words as typed, so each goes through printable before it reaches the
  // terminal.
  for (const std::string& e : errors) std::cerr << "bumper-rush: " << printable(e) << "\n";
  std::cerr << "bumper-rush: see 'bumper-rush --help' for the options\n";
  return 2;
}

// Turns the typed texts into numbers in options. A field is written from whole or real only when
// its text is present and was read without error, so otherwise it keeps the value it came with.
void readValues(const TypedValues& typed, Options& options, std::vector<std::string>& errors) {
  // Records an error under the option's name and returns true when there was none, which lets the
  // conditions below chain the read and the assignment with &&.
  const auto note = [&errors](const char* name, const std::string& error) {
    if (!error.empty()) errors.push_back(std::string(name) + ": " + error);
    return error.empty();
  };
  // The count is read as unsigned but stored as signed; this upper limit keeps the cast below from
  // changing the value.
  constexpr std::uint64_t kMaxFrames = std::numeric_limits<std::int64_t>::max();
  // Scratch values shared by the options below. Each is copied out directly after its own
  // successful read, so no option picks up the number of another.
  std::uint64_t whole = 0;
  double real = 0.0;
  if (!typed.step.empty() && note("--step", readNumber(typed.step, kMinStep, kMaxStep, real)))
    options.step = static_cast<float>(real);
  if (!typed.frames.empty() && note("--frames", readWholeNumber(typed.frames, 1, kMaxFrames, whole)))
    options.frames = static_cast<std::int64_t>(whole);
  if (!typed.seconds.empty() && note("--seconds", readNumber(typed.seconds, 0.0, kMaxSeconds, real, true)))
    options.seconds = real;
  if (!typed.seed.empty() && note("--seed", readWholeNumber(typed.seed, 0, std::numeric_limits<std::uint64_t>::max(), whole)))
    options.seed = whole;
  // The limit is the largest int, so the cast to int cannot overflow.
  if (!typed.traceEvery.empty() &&
      note("--trace-every",
           readWholeNumber(typed.traceEvery, 1, static_cast<std::uint64_t>(std::numeric_limits<int>::max()), whole)))
    options.traceEvery = static_cast<int>(whole);
  if (!typed.renderScale.empty() && note("--render-scale", readNumber(typed.renderScale, kMinRenderScale, 1.0, real)))
    options.renderScale = static_cast<float>(real);
  // readSize is handed the two fields of options directly, so nothing is left to assign and the
  // result of note is not needed.
  if (!typed.screen.empty()) note("--screen", readSize(typed.screen, kMaxScreenSide, options.screenWidth, options.screenHeight));
  if (!typed.window.empty()) note("--window", readSize(typed.window, kMaxScreenSide, options.windowWidth, options.windowHeight));
  // The check on --vibration lets through just "on" and "off", so any text other than "on" means
  // off here. Empty text means the option was not given and leaves the field alone.
  if (!typed.vibration.empty()) options.vibration = typed.vibration == "on";
  // Looks at the parsed field, so it must come after --frames has been read. --seconds does not
  // satisfy it.
  if (!options.screenshot.empty() && !options.frames) errors.push_back("--screenshot: needs --frames N");
  checkFiles(options, errors);
}

// An option given with nothing ("--trace ''", "--seed=") names no value: it is refused, not
// taken as absent.
void refuseEmptyValues(const CLI::App& cli, std::vector<std::string>& errors) {
  // Needed because readValues takes an empty text for an option that was not given. CLI11's stored
  // results still tell the two apart: "--seed=" yields "--seed: needs N, got ''".
  for (const CLI::Option* option : cli.get_options())
    for (const std::string& value : option->results())
      if (value.empty()) errors.push_back(option->get_name() + ": needs " + option->get_type_name() + ", got ''");
}

// "--seed=" becomes "--seed" and an empty word, so the next word is never taken as its value.
std::vector<std::string> splitEmptyValues(int argc, char** argv) {
  std::vector<std::string> words{argv, argv + argc};
  // Starts after the program's name and stops at "--", since the words behind it are arguments and
  // must stay as typed.
  for (std::size_t i = 1; i < words.size() && words[i] != "--"; ++i) {
    // The first '=' has to be the last character, so "--trace=a=" stays whole. The length test
    // leaves "--=" alone, as it has no name to split off.
    if (words[i].size() > 3 && words[i].rfind("--", 0) == 0 && words[i].find('=') == words[i].size() - 1) {
      words[i].pop_back();
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::string());
      // Steps over the empty word just inserted: "--seed=" and "--mute" become "--seed", "" and
      // "--mute", and the scan goes on at "--mute".
      ++i;
    }
  }
  return words;
}

// The values read, the files checked: nothing more to say, or the usage error.
std::optional<int> finish(const TypedValues& typed, Options& options, std::vector<std::string> errors) {
  // Errors found during the parse are already in the vector, so they are printed ahead of those
  // added here.
  readValues(typed, options, errors);
  if (!errors.empty()) return usageError(errors);
  return std::nullopt;
}

}  // namespace

// Flags and path options are bound to fields of options and written by the parse itself, so
// options may be partly filled when a status comes back.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
  // With no words to parse (a player's page, a plain start) the option table is not built: on
  // the page, its code is compiled on first use, a good share of the start-up's.
  if (argc <= 1) return finish(TypedValues{}, options, {});
  CLI::App cli{"Bumper Rush: knock traffic off the road before the countdown runs out.", "bumper-rush"};
  // Without this CLI11 would throw on the first word it does not know. Leftover words stay in
  // cli.remaining() instead, where describeExtras can name them all.
  cli.allow_extras();
  cli.get_formatter()->column_width(24);
  cli.set_help_flag("-h,--help", "Print this help and exit");
  cli.set_version_flag("--version", "Bumper Rush 0.1", "Print the version and exit");
  // CLI11 keeps references to these strings and fills them during parse, so they must live as long
  // as cli is in use.
  TypedValues typed;
  // The help text takes its defaults from a fresh Options, not from the caller's, which may hold
  // other values.
  const Options defaults;
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed frame step");
  cli.add_flag("--demo", options.demo, "Headless demo drive: the autopilot plays the tutorial and one attempt, then a summary");
  auto* frames =
      cli.add_option("--frames", typed.frames,
                     "Frames to run, then exit (default: a replay's length, else 600 headless, until closed in a window)")
          ->type_name("N");
  auto* seconds =
      cli.add_option("--seconds", typed.seconds, "Seconds of game time to run, then exit (default: as --frames)")->type_name("S");
  // Giving both makes CLI11 throw during the parse, so the values of neither are read.
  frames->excludes(seconds);
  cli.add_option("--seed", typed.seed, "Seed of the random source" + defaultNote(std::to_string(defaults.seed)))->type_name("N");
  cli.add_option(
         "--step", typed.step,
         "Fixed frame step of headless runs, in seconds, " + fixed(kMinStep) + " to " + fixed(kMaxStep) + defaultNote("1/60"))
      ->type_name("S");
  cli.add_option("--screen", typed.screen, "Screen size of headless runs" + defaultNote("1080x1920"))->type_name("WxH");
  cli.add_option("--window", typed.window, "Size of the desktop window" + defaultNote("540x960"))->type_name("WxH");
  cli.add_option("--content", options.contentDir,
                 "Content directory: project.json, scenes/, templates/" + defaultNote(BR_DEFAULT_CONTENT_DIR))
      ->type_name("DIR");
  cli.add_option("--platform", options.platform,
                 "Device family to behave as: android, iphone, desktop or web (default: this build's)")
      ->type_name("NAME")
      ->check([](const std::string& v) {
        // For a CLI11 check an empty string means accepted, and any other text is the error. It
        // runs inside parse, so a bad name ends there and is not gathered with the later errors.
        return v == "android" || v == "iphone" || v == "desktop" || v == "web"
                   ? std::string()
                   : "expected android, iphone, desktop or web, got '" + v + "'";
      });
  addInputOptions(cli, options.input);
  cli.add_option("--trace", options.traceFile, "Write a JSON-lines trace of the run to FILE (default: none)")->type_name("FILE");
  cli.add_option("--trace-every", typed.traceEvery,
                 "Frames between state snapshots in the trace" + defaultNote(std::to_string(defaults.traceEvery)))
      ->type_name("K");
  cli.add_option("--audio", options.audioFile, "Write the run's sound, mixed frame by frame, to FILE as WAV (default: none)")
      ->type_name("FILE");
  cli.add_option("--screenshot", options.screenshot,
                 "Render --frames N frames at the fixed step and write the last as a PNG (default: none)")
      ->type_name("FILE");
  cli.add_option("--render-scale", typed.renderScale,
                 "Draw the 3D scene at this share of the screen's pixels per side, " + fixed(kMinRenderScale) +
                     " to 1 (default: lower while frames come late, up again when they keep up)")
      ->type_name("S");
  cli.add_flag("--stats", options.stats, "Print the draw calls and time of each rendered frame, and a summary");
  cli.add_flag("--verbose", options.verbose, "Print every log line; without it only warnings and errors");
  cli.add_flag("--mute", options.mute, "Start without sound (M toggles it in the window)");
  cli.add_option("--best", options.bestFile,
                 "Keep the best attempt and the settings in FILE (default: the player's own file in "
                 "$XDG_DATA_HOME/bumper-rush when playing in a window by hand; none otherwise)")
      ->type_name("FILE");
  // Kept as text and not bound to a bool, because not given must differ from off: without the
  // option the field in options is not touched.
  cli.add_option("--vibration", typed.vibration,
                 "Show vibrations as a glow and a jolt: on or off, kept with the best (default: as kept, on)")
      ->type_name("on|off")
      ->check(
          [](const std::string& v) { return v == "on" || v == "off" ? std::string() : "expected on or off, got '" + v + "'"; });
  cli.add_flag("--reduce-motion", options.reduceMotion, "Leave out the jolt of the picture with a vibration");
  cli.footer(
      "Controls: hold the left mouse button (a finger on a touch screen) to speed up and slide it left or right to steer.\n"
      "Keys in the window: Esc pauses, and quits from the pause; P or Space pauses and goes on; M mutes and unmutes;\n"
      "V switches the vibration's glow and jolt; F1 or I shows the input readout. Losing the window's focus pauses.");

  std::vector<std::string> words = splitEmptyValues(argc, argv);
  try {
    // CLI11 takes a vector of words last one first. {"bumper-rush", "--seed", "7"} becomes {"7",
    // "--seed", "bumper-rush"}, which puts the program's name at the back, where pop_back removes
    // it.
    std::reverse(words.begin(), words.end());
    words.pop_back();  // the program's name
    cli.parse(std::move(words));
  } catch (const CLI::CallForHelp&) {
    // The help and version exceptions derive from CLI::ParseError, so their handlers must stand
    // before the general one; otherwise both would be reported as usage errors.
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << cli.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    return usageError({describe(e)});
  }
  // get_lnames returns the names without dashes. They are put back so that describeExtras compares
  // like with like, "--sed" with "--seed".
  std::vector<std::string> names;
  for (const CLI::Option* option : cli.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  std::vector<std::string> errors = describeExtras(cli.remaining(), names);
  refuseEmptyValues(cli, errors);
  return finish(typed, options, std::move(errors));
}

}  // namespace app
