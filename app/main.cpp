// Maquininha: the app's entry point. Parses the command line, runs a storage subcommand or boots the
// app in a window or headless.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/sdl/SdlMixerAudioDevice.h"
#include "engine/host/CommandLine.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/SdlHost.h"
#ifdef __EMSCRIPTEN__
#include "engine/host/ScriptRunner.h"
#include "engine/host/WebPage.h"
#endif
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/Assets.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneTree.h"
#include "game/GameTypes.h"
#include "game/cardreader/CardGesture.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/popups/ManagerUnexpected.h"
#include "game/services/ManagerTime.h"
#include "game/services/SoundBank.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/StorageCommands.h"

namespace {

constexpr const char* FIRST_SCENE = "Intro";
constexpr const char* MANAGERS_TEMPLATE = "Managers";

// The managers live on one persistent node tree made from a template, before the first scene.
void Boot(engine::scene::SceneTree& tree, const std::string& scene) {
    // Every scene starts with time running.
    tree.SetSceneLoader([](engine::scene::SceneTree& t, const std::string& name) {
        game::ManagerTime::ResetForNewScene();
        engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
    });
    engine::anim::TweenService::Install(tree);
    tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate(MANAGERS_TEMPLATE));
    tree.LoadSceneNow(scene.empty() ? FIRST_SCENE : scene);
    // A start on another scene than the intro (--scene) is that scene from the first frame on.
    if (!scene.empty() && game::ManagerScene::Instance)
        game::ManagerScene::Instance->actualScene = game::ManagerScene::SceneTypeByName(scene);
}

engine::platform::Result<std::int64_t> BalanceOf(const std::string& colour) {
    using Balance = engine::platform::Result<std::int64_t>;
    static constexpr const char* COLOURS[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};
    for (int i = 0; i < static_cast<int>(game::MyUtil::ColorPinType::TOTAL); ++i) {
        if (colour != COLOURS[i]) continue;
        for (auto& player : game::MyUtil::players)
            if (player && player->pinColorEnum == static_cast<game::MyUtil::ColorPinType>(i)) return player->money;
        return Balance::Failure("no player has the colour " + colour);
    }
    return Balance::Failure("not a colour: " + colour + " (Red, Green, Blue, Purple, Yellow, Grey)");
}

// `sounds export DIR`: writes the synthesised clips as WAV files.
int ExportSounds(const std::vector<std::string>& words) {
    if (words.size() != 3 || words[1] != "export") {
        std::fprintf(stderr, "usage: maquininha sounds export DIR\n");
        return 2;
    }
    if (auto exported = game::SoundBank::ExportWav(words[2]); !exported) {
        std::fprintf(stderr, "%s\n", exported.Error().c_str());
        return 1;
    }
    std::printf("sounds written to %s\n", words[2].c_str());
    return 0;
}

// Opens the speaker with the sound libraries' own complaints (a dozen lines from ALSA on a machine
// without a sound card) kept off the terminal; the reason goes to the log.
bool OpenQuietly(engine::audio::sdl::SdlMixerAudioDevice& speaker) {
    std::fflush(stderr);
    int saved = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    engine::platform::Status open = speaker.Open();
    std::fflush(stderr);
    if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
    if (null >= 0) ::close(null);
    if (saved >= 0) ::close(saved);
    if (!open) {
        engine::platform::Log::SetEcho(false);
        engine::platform::Log::Write("no sound: " + open.Error());
        engine::platform::Log::SetEcho(true);
    }
    return open.Ok();
}

// Without its data folder the app cannot start: the players read why on stderr and, when the app would
// have opened a window, in a message box.
void ReportUnusableDataFolder(const engine::host::CommandLine& commandLine, const std::string& detail) {
    const std::string& asked = commandLine.dataDir;
    std::string message = game::UnusableDataFolderMessage(
        asked.empty() ? engine::platform::FileSystem::DefaultDataFolder() : asked);
    std::fprintf(stderr, "%s\n(%s)\n", message.c_str(), detail.c_str());
    bool window = commandLine.words.empty() && !commandLine.help && !commandLine.headless &&
                  engine::host::SdlHost::DisplayAvailable();
    if (window) engine::host::SdlHost::ShowError("Maquininha", message);
}

#ifdef __EMSCRIPTEN__
// The app in the page: the browser steps the host from its animation frames after main has returned, so
// what the frames use lives as long as the page and is never torn down.
struct PageApp {
    explicit PageApp(engine::host::CommandLine line) : commandLine(std::move(line)) {}
    engine::host::CommandLine commandLine;
    // The speaker outlives the scene tree: the audio manager stops its sources when it goes.
    engine::audio::sdl::SdlMixerAudioDevice speaker;
    engine::scene::SceneTree tree;
    engine::host::FrameLoop loop{tree};
    engine::host::SdlHost host{loop, commandLine};
    engine::host::ScriptRunner probe{loop};
};

int RunInPage(engine::host::CommandLine commandLine) {
    auto* app = new PageApp(std::move(commandLine));
    engine::audio::AudioDevice::SetMain(&app->speaker);
    if (!OpenQuietly(app->speaker)) std::fprintf(stderr, "no sound device: the app runs silent\n");
    engine::scene::SceneTree::SetCurrent(&app->tree);
    app->probe.SetBalanceQuery(BalanceOf);
    app->probe.SetSavedQuery(game::CheckSavedPlayer);
    engine::host::WebPage::SetProbe(&app->probe);
    // Returns once the browser's main loop is set up (or with the code of a failed start).
    return app->host.Run([app] { Boot(app->tree, app->commandLine.scene); });
}
#endif

int Main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which the save reports, instead of killing the app.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    auto commandLine = engine::host::CommandLine::Parse(args);
    if (!commandLine) {
        std::fprintf(stderr, "%s\n%s", commandLine.Error().c_str(), engine::host::CommandLine::Usage());
        return 2;
    }
    if (commandLine->help) {
        std::fputs(engine::host::CommandLine::Usage(), stdout);
        return 0;
    }
    if (!commandLine->assets.empty()) engine::platform::Assets::SetRoot(commandLine->assets);
    if (auto folder = engine::platform::FileSystem::SetDataFolder(commandLine->dataDir); !folder) {
        ReportUnusableDataFolder(*commandLine, folder.Error());
        return 1;
    }
    if (!commandLine->words.empty()) {
        if (commandLine->words[0] == "sounds") return ExportSounds(commandLine->words);
        return game::RunStorageCommand(commandLine->words, commandLine->dataDir);
    }
    if (commandLine->seed) engine::platform::Random::Main().Seed(*commandLine->seed);
    if (!commandLine->card.empty()) {
        auto deck = game::ManagerUnexpected::DeckForOption(commandLine->card);
        if (!deck) {
            std::fprintf(stderr,
                         "bad --card \"%s\" (deck indexes 0 to %zu, payValue or reciveAll, separated by commas)\n",
                         commandLine->card.c_str(), game::MyUtil::CARDS.size() - 1);
            return 2;
        }
        game::ManagerUnexpected::UseDeck(std::move(*deck));
    }

    game::RegisterGameTypes();

    if (!commandLine->headless && !engine::host::SdlHost::DisplayAvailable()) {
        std::fprintf(stderr, "no display; use --headless\n");
        return 1;
    }

#ifdef __EMSCRIPTEN__
    if (!commandLine->headless) return RunInPage(std::move(*commandLine));
#endif
    // The speaker outlives the scene tree: the audio manager stops its sources when it goes.
    engine::audio::sdl::SdlMixerAudioDevice speaker;
    if (!commandLine->headless) {
        engine::audio::AudioDevice::SetMain(&speaker);
        if (!OpenQuietly(speaker)) std::fprintf(stderr, "no sound device: the app runs silent\n");
    }
    engine::scene::SceneTree tree;
    engine::scene::SceneTree::SetCurrent(&tree);
    engine::host::FrameLoop loop(tree);
    auto boot = [&] { Boot(tree, commandLine->scene); };
    int code = 0;
    if (commandLine->headless) {
        engine::host::HeadlessHost host(loop, *commandLine);
        host.Runner().SetBalanceQuery(BalanceOf);
        host.Runner().SetSavedQuery(game::CheckSavedPlayer);
        host.Runner().SetCardQuery([&tree](const std::string& colour, int width, int height) {
            return game::CardGesture::ForScript(tree, colour, width, height);
        });
        code = host.Run(boot);
    } else {
        engine::host::SdlHost host(loop, *commandLine);
        code = host.Run(boot);
    }
    engine::scene::SceneTree::SetCurrent(nullptr);
    engine::audio::AudioDevice::SetMain(nullptr);
    SDL_Quit();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // The hosts report what goes wrong while they run; this catches what escapes before or after them.
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "maquininha: %s\n", e.what());
        return 1;
    }
}
