// Start-up of the headless app to its first rendered frame, and the app's peak resident memory.
// Each iteration starts `maquininha --headless --frames 1` on the first scene (or $MAQ_BENCH_SCENE)
// and waits for it.
// Targets: start-up median ≤ 150 ms; peak resident memory ≤ 80 MB (reported as the counter
// peak_rss_mb, the largest of the runs).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the app once; returns its peak resident memory in kB, or -1 when it failed.
long RunApp(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string app = MAQ_APP_PATH;
    argv.push_back(app.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, app.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string data = "/tmp/maquininha-bench-startup";
    long peak = 0;
    for (auto _ : state) {
        std::vector<std::string> args{"--headless", "--frames", "1",          "--size", "1080x2340",
                                      "--dpi",      "420",      "--data-dir", data};
        if (const char* scene = std::getenv("MAQ_BENCH_SCENE")) args.insert(args.end(), {"--scene", scene});
        long rss = RunApp(args);
        if (rss < 0) {
            state.SkipWithError("the app failed");
            return;
        }
        peak = std::max(peak, rss);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->UseRealTime();

}  // namespace
