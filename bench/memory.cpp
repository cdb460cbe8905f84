// Peak resident memory of whole headless sessions, each run once: bench/session.script (from the
// launch: six players registered by colour, a payment, a transfer, a statement, the ranking) and
// tests/e2e/table_gallery_tall.script (from its saved match), at 1080x2340 (420 dpi) and 1440x3200
// (560 dpi), with their shots written. Target: peak_rss_mb at most 80 at 1080x2340.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* size;
    const char* dpi;
};
constexpr Screen SCREENS[] = {{"1080x2340", "420"}, {"1440x3200", "560"}};

struct Session {
    const char* script;   // from the source folder
    const char* scene;    // the first scene ("" for the launch)
    const char* fixture;  // a saved match to start from ("" for none)
};
constexpr Session SESSIONS[] = {
    {"bench/session.script", "", ""},
    {"tests/e2e/table_gallery_tall.script", "MainMenu", "tests/e2e/table_match_colours.json"},
};

// Runs the app with `args` (stdin from `input` when given); its peak resident memory in kB, or -1
// when it failed.
long RunApp(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> copy{MAQ_APP_PATH};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!input.empty()) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, copy[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_SessionPeakMemory(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Session& session = SESSIONS[state.range(0)];
    const Screen& screen = SCREENS[state.range(1)];
    const fs::path source = MAQ_SOURCE_DIR;
    const fs::path work = fs::temp_directory_path() / ("maquininha-bench-memory-" + std::to_string(getpid()));
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(work);
        fs::create_directories(work / "data");
        fs::create_directories(work / "shots");
        const std::string data = (work / "data").string();
        if (*session.fixture &&
            RunApp({"--data-dir", data, "savefile", "make", (work / "data" / "savedGameData.bkk").string()},
                   (source / session.fixture).string()) < 0) {
            state.SkipWithError("the saved match could not be made");
            break;
        }
        state.ResumeTiming();
        std::vector<std::string> args{"--headless",
                                      "--script",
                                      (source / session.script).string(),
                                      "--data-dir",
                                      data,
                                      "--screenshots",
                                      (work / "shots").string(),
                                      "--seed",
                                      "1",
                                      "--size",
                                      screen.size,
                                      "--dpi",
                                      screen.dpi};
        if (*session.scene) args.insert(args.end(), {"--scene", session.scene});
        long rss = RunApp(args);
        if (rss < 0) {
            state.SkipWithError("the app failed");
            break;
        }
        peak = std::max(peak, rss);
    }
    fs::remove_all(work);
    state.SetLabel(std::string(session.script) + " " + screen.size);
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_SessionPeakMemory)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
