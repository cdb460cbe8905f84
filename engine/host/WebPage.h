#pragma once

#include <cstdint>

// The C side of the web page's own script (tools/web/page): the functions it calls, exported from the
// WebAssembly module, and the page hooks the host calls. Only the web build has them.
//
// Points are fractions of the canvas from its top-left corner (0 to 1), as the page measures touches.
extern "C" {
// 1 when a tap at the point would focus a text field: the page then opens its keyboard at once,
// inside the touch handler, as mobile browsers require.
int maq_text_field_at(float x, float y);
// Text typed on the page's keyboard, in UTF-8, for the focused field.
void maq_type(const char* utf8);
// A key from the page: 0 Return, 1 Backspace, 2 the back button (Escape).
void maq_key(int key);
// One looking line of a test script (ScriptRunner::Probe): "ok RESULT" or "error REASON". The page's
// browser test finds what to touch with it and checks what the app shows.
const char* maq_probe(const char* line);
// The page's canvas box changed (a turn of the phone, the URL bar, another density): its size in CSS
// pixels, chosen so that times the device pixel ratio it is whole device pixels.
void maq_resize(int width, int height);
}

namespace engine::host {

class ScriptRunner;
class SdlHost;

class WebPage {
public:
    // The runner maq_probe asks (it lives as long as the page).
    static void SetProbe(ScriptRunner* runner);
    // Tells the page whether a text field has the focus (its keyboard opens or closes).
    static void ShowKeyboard(bool on);
    // Tells the page the app has ended (the quit question's "Sim"): it leaves through the history.
    static void Quit();
    // The host maq_resize resizes.
    static void SetHost(SdlHost* host);
    // The page's canvas box in CSS pixels (maqPage.box) and the device pixel ratio.
    static void CanvasBox(int& width, int& height, double& pixelRatio);
    // Tells the page how many frames the app has presented (maqPage.framesPresented).
    static void FramesPresented(std::uint64_t count);
};

}  // namespace engine::host
