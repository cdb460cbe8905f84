/*
 * Carries calls between the browser page and the app, and compiles to nothing outside Emscripten
 * builds. Text and keys from the page are pushed into the shared Input queue, while probes and
 * text field queries are answered at once. The runner and the host are pointers handed over
 * through WebPage; while they are null, probes return an error and resizes are dropped. Calls
 * towards the page first test that the hook exists on Module.
 */
#include "engine/host/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include "engine/host/ScriptRunner.h"
#include "engine/host/SdlHost.h"

#include "engine/input/Input.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/TextInput.h"

namespace {

// Borrowed, like the host below: nothing here deletes them, so each must outlive the page's calls
// or be set back to null.
engine::host::ScriptRunner* probeRunner = nullptr;
engine::host::SdlHost* resizedHost = nullptr;

engine::scene::Vector2 ScreenPixels(float x, float y) {
    auto& screen = engine::platform::ScreenMetrics::Main();
    // The page measures y downwards and the engine upwards, hence 1 - y: on a 720 x 1280 screen
    // (0.25, 0.25) becomes (180, 960).
    return {x * static_cast<float>(screen.PixelWidth()), (1.0f - y) * static_cast<float>(screen.PixelHeight())};
}

// Queues both edges of a keystroke, because maq_key reports a press without a later release;
// without the up event the key would stay held.
void PressKey(engine::input::Key key) {
    using Type = engine::input::InputEvent::Type;
    auto& input = engine::input::Input::Main();
    engine::input::InputEvent down{Type::KeyDown};
    down.key = key;
    input.Push(down);
    engine::input::InputEvent up{Type::KeyUp};
    up.key = key;
    input.Push(up);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int maq_text_field_at(float x, float y) {
    auto* tree = engine::scene::SceneTree::Current();
    return tree && engine::ui::TextInput::At(*tree, ScreenPixels(x, y)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void maq_type(const char* utf8) {
    if (!utf8 || !*utf8) return;
    engine::input::InputEvent e{engine::input::InputEvent::Type::Text};
    e.text = utf8;
    engine::input::Input::Main().Push(e);
}

EMSCRIPTEN_KEEPALIVE void maq_key(int key) {
    using engine::input::Key;
    // Any other code is ignored.
    if (key == 0)
        PressKey(Key::Return);
    else if (key == 1)
        PressKey(Key::Backspace);
    else if (key == 2)
        PressKey(Key::Escape);
}

EMSCRIPTEN_KEEPALIVE const char* maq_probe(const char* line) {
    // Static because the page reads the returned pointer after this function has ended; the text
    // lasts until the next call overwrites it.
    static std::string answer;
    if (!probeRunner) {
        answer = "error the app is not running";
    } else if (auto result = probeRunner->Probe(line ? line : ""); result) {
        answer = "ok " + *result;
    } else {
        answer = "error " + result.Error();
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void maq_resize(int width, int height) {
    if (resizedHost) resizedHost->Resize(width, height);
}

}  // extern "C"

namespace engine::host {

void WebPage::SetProbe(ScriptRunner* runner) { probeRunner = runner; }

void WebPage::ShowKeyboard(bool on) {
    // The block is JavaScript, which the formatter would break.
    // clang-format off
    EM_ASM({ if (Module.maqShowKeyboard) Module.maqShowKeyboard($0 !== 0); }, on ? 1 : 0);
    // clang-format on
}

void WebPage::Quit() {
    // The block is JavaScript, which the formatter would break.
    // clang-format off
    EM_ASM({ if (Module.maqQuit) Module.maqQuit(); });
    // clang-format on
}

void WebPage::SetHost(SdlHost* host) { resizedHost = host; }

// Without the maqBox hook the box is the window's inner size, rounded and kept at 1 or more.
void WebPage::CanvasBox(int& width, int& height, double& pixelRatio) {
    // The blocks are JavaScript, which the formatter would break.
    // clang-format off
    width = EM_ASM_INT({ return Module.maqBox ? Module.maqBox().width : Math.max(1, Math.round(window.innerWidth)); });
    height = EM_ASM_INT({ return Module.maqBox ? Module.maqBox().height : Math.max(1, Math.round(window.innerHeight)); });
    pixelRatio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    // clang-format on
}

// The count crosses as a double, which JavaScript numbers are; whole counts stay exact up to 2^53.
void WebPage::FramesPresented(std::uint64_t count) {
    // clang-format off
    EM_ASM({ if (Module.maqPresented) Module.maqPresented($0); }, static_cast<double>(count));
    // clang-format on
}

}  // namespace engine::host

#endif
