#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine::host {

// The app's command line:
//   maquininha [-h|--help] [--headless] [--script FILE] [--screenshots DIR] [--size WxH] [--dpi N]
//              [--data-dir DIR] [--assets DIR] [--seed N] [--scene NAME] [--frames N] [--card LIST] [WORDS...]
// Free words (e.g. "savefile show FILE") are left for subcommands.
struct CommandLine {
    bool help = false;
    bool headless = false;
    std::string script;
    std::string screenshots;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<float> dpi;
    std::string dataDir;
    std::string assets;  // the asset root (layouts/), when not found beside the executable
    std::optional<unsigned> seed;
    std::string scene;
    std::optional<int> frames;  // headless without a script: run this many frames, then exit
    std::string card;           // the only event card dealt (checked by the game; tests and scripts)
    std::vector<std::string> words;

    // Parses argv; a bad option is a failure that names it.
    static platform::Result<CommandLine> Parse(const std::vector<std::string>& args);
    // Every option and every subcommand.
    static const char* Usage();
};

}  // namespace engine::host
