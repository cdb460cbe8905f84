#include "engine/host/CommandLine.h"

#include <charconv>

namespace engine::host {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 8192 && h <= 8192;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: maquininha [--headless] [--script FILE] [--screenshots DIR] [--size WxH] [--dpi N]\n"
           "                  [--data-dir DIR] [--seed N] [--scene NAME] [--frames N]\n"
           "                  [--card N|payValue|reciveAll[,...]]\n"
           "       maquininha [--data-dir DIR] savefile show FILE | savefile make FILE\n"
           "       maquininha [--data-dir DIR] settings show | settings set KEY VALUE\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = "missing value after " + arg;
                return nullptr;
            }
            return &args[++i];
        };
        if (!line.words.empty() || arg.rfind("--", 0) != 0) {
            line.words.push_back(arg);
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--script") {
            if (auto v = value()) line.script = *v; else return std::nullopt;
        } else if (arg == "--screenshots") {
            if (auto v = value()) line.screenshots = *v; else return std::nullopt;
        } else if (arg == "--data-dir") {
            if (auto v = value()) line.dataDir = *v; else return std::nullopt;
        } else if (arg == "--scene") {
            if (auto v = value()) line.scene = *v; else return std::nullopt;
        } else if (arg == "--size") {
            auto v = value();
            int w = 0, h = 0;
            if (!v) return std::nullopt;
            if (!ParseSize(*v, w, h)) {
                error = "bad --size \"" + *v + "\" (expected WxH, e.g. 1080x2340)";
                return std::nullopt;
            }
            line.width = w;
            line.height = h;
        } else if (arg == "--dpi") {
            auto v = value();
            float dpi = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, dpi) || dpi <= 0) {
                error = "bad --dpi \"" + *v + "\"";
                return std::nullopt;
            }
            line.dpi = dpi;
        } else if (arg == "--seed") {
            auto v = value();
            unsigned seed = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, seed)) {
                error = "bad --seed \"" + *v + "\"";
                return std::nullopt;
            }
            line.seed = seed;
        } else if (arg == "--frames") {
            auto v = value();
            int frames = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, frames) || frames < 0) {
                error = "bad --frames \"" + *v + "\"";
                return std::nullopt;
            }
            line.frames = frames;
        } else if (arg == "--card") {
            auto v = value();
            if (!v) return std::nullopt;
            line.card = *v;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace engine::host
