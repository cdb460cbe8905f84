/*
 * Turns the program's arguments into a CommandLine and holds the help text. Parse goes through the
 * arguments once from left to right: options fill their fields, and the first free word ends the
 * options, so that word and all that follow are kept for a subcommand. Numbers go through the
 * small parsers above it, which accept a text only if the whole of it is a number. The first bad
 * option ends the parse with a message that names it.
 */
#include "engine/host/CommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/platform/NumberText.h"

namespace engine::host {

namespace {

constexpr float MAX_DPI = 10000.0f;

// Whole numbers only. The end check refuses trailing characters such as "12a", and from_chars
// itself refuses an empty text, a leading space or plus sign, and a value too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Overload resolution prefers this plain function to the template for a float, so densities go
// through NumberText. On failure `out` keeps its value.
bool ParseNumber(const std::string& text, float& out) {
    auto value = platform::NumberText::ParseFloat(text);
    if (value) out = *value;
    return value.has_value();
}

// Splits at the first x. "1080x2340" gives 1080 and 2340, while "1080x2340x3" fails because the
// second part is no whole number. `w` may already be written when the result is false, so callers
// must check it first.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 8192 &&
           h <= 8192;
}

}  // namespace

// The limits in this text (8192, 10000) are written out by hand and must change together with
// ParseSize and MAX_DPI.
const char* CommandLine::Usage() {
    return "usage: maquininha [OPTIONS]                      the app in a window\n"
           "       maquininha --headless [OPTIONS]           the app without a window (scripts, screenshots)\n"
           "       maquininha [--data-dir DIR] COMMAND ...   a tool, then exit\n"
           "\n"
           "options:\n"
           "  -h, --help          this text\n"
           "  --headless          run without a window or sound\n"
           "  --script FILE       headless: play the script FILE (commands: see README.md)\n"
           "  --screenshots DIR   headless: save the script's shots (and the last frame) in DIR\n"
           "  --size WxH          screen size in pixels, 1 to 8192 each (e.g. 1080x2340)\n"
           "  --dpi N             screen density, above 0 and up to 10000 (e.g. 420)\n"
           "  --data-dir DIR      keep the settings and the saved match in DIR (created if missing)\n"
           "  --assets DIR        the layouts folder (default: found beside the executable or above it)\n"
           "  --seed N            repeatable random numbers\n"
           "  --scene NAME        start on the scene NAME instead of the intro\n"
           "  --frames N          headless without a script: run N frames, then exit\n"
           "  --card LIST         the event cards' deck for tests: card numbers of the deck, payValue or\n"
           "                      reciveAll, comma-separated (e.g. --card 3,payValue)\n"
           "\n"
           "commands:\n"
           "  sounds export DIR         write the synthesised sounds as WAV files into DIR (created if missing)\n"
           "  savefile show [FILE]      the saved match as JSON (FILE: the data folder's saved match)\n"
           "  savefile check [FILE]     one line: the match's summary, or why it cannot be resumed\n"
           "  savefile make FILE        write FILE from the JSON of `savefile show` on standard input\n"
           "  savefile history [FILE] [--json]  the match's movements in order, from its journal (\"(desfeito)\":\n"
           "                            undone); --json as JSON\n"
           "  settings show             every stored setting with its type, as JSON\n"
           "  matches show              the finished matches, newest first (date, length, ranking)\n"
           "  matches clear [--yes]     empty the list of finished matches (asks on a terminal; else --yes)\n"
           "  settings set KEY VALUE    store one setting: MusicVolume and SoundVolume 0 to 1, Mute,\n"
           "                            BonusGame, UnexpectedGame and HidePayPlayerHelp 0 or 1,\n"
           "                            InitialValue 0 to 99999999\n";
}

// `args` must start after the program's name: a name in front would be taken as a free word, and
// every option after it as well. An option given twice keeps its last value.
platform::Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    using Parsed = platform::Result<CommandLine>;
    CommandLine line;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again as an
        // option. The text is taken as it is, even if it starts with dashes. At the end of the
        // list it fills `error` and returns null.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = "missing value after " + arg;
                return nullptr;
            }
            return &args[++i];
        };
        // In "--data-dir D savefile history --json" the folder is read here, but --json comes
        // after a free word and goes to the subcommand. "-h" is the only option with a single
        // dash; another such text counts as a word.
        if (!line.words.empty() || (arg.rfind("--", 0) != 0 && arg != "-h")) {
            line.words.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad option after --help is still a failure.
            line.help = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--script") {
            if (auto v = value())
                line.script = *v;
            else
                return Parsed::Failure(error);
        } else if (arg == "--screenshots") {
            if (auto v = value())
                line.screenshots = *v;
            else
                return Parsed::Failure(error);
        } else if (arg == "--data-dir") {
            if (auto v = value())
                line.dataDir = *v;
            else
                return Parsed::Failure(error);
        } else if (arg == "--assets") {
            if (auto v = value())
                line.assets = *v;
            else
                return Parsed::Failure(error);
        } else if (arg == "--scene") {
            if (auto v = value())
                line.scene = *v;
            else
                return Parsed::Failure(error);
        } else if (arg == "--size") {
            auto v = value();
            int w = 0, h = 0;
            if (!v) return Parsed::Failure(error);
            if (!ParseSize(*v, w, h)) {
                error = "bad --size \"" + *v + "\" (expected WxH, e.g. 1080x2340)";
                return Parsed::Failure(error);
            }
            // Width and height are set together and only after both passed, so one is never
            // present without the other.
            line.width = w;
            line.height = h;
        } else if (arg == "--dpi") {
            auto v = value();
            float dpi = 0;
            if (!v) return Parsed::Failure(error);
            // The isfinite test is needed for NaN, which would pass both comparisons because each
            // of them is false for it.
            if (!ParseNumber(*v, dpi) || !std::isfinite(dpi) || dpi <= 0 || dpi > MAX_DPI) {
                error = "bad --dpi \"" + *v + "\"";
                return Parsed::Failure(error);
            }
            line.dpi = dpi;
        } else if (arg == "--seed") {
            auto v = value();
            unsigned seed = 0;
            if (!v) return Parsed::Failure(error);
            // For an unsigned target from_chars takes no minus sign, so "-1" is refused rather
            // than wrapped round. Seed 0 is valid and, being in an optional, differs from no seed.
            if (!ParseNumber(*v, seed)) {
                error = "bad --seed \"" + *v + "\"";
                return Parsed::Failure(error);
            }
            line.seed = seed;
        } else if (arg == "--frames") {
            auto v = value();
            int frames = 0;
            if (!v) return Parsed::Failure(error);
            // Zero is allowed and kept apart from an option that was not given.
            if (!ParseNumber(*v, frames) || frames < 0) {
                error = "bad --frames \"" + *v + "\"";
                return Parsed::Failure(error);
            }
            line.frames = frames;
        } else if (arg == "--card") {
            auto v = value();
            if (!v) return Parsed::Failure(error);
            line.card = *v;
        } else {
            error = "unknown option " + arg;
            return Parsed::Failure(error);
        }
    }
    return line;
}

}  // namespace engine::host
