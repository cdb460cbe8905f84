/*
 * Keeps one share request until a frame is drawn, then passes that frame's PNG to the browser.
 * ShareNextFrame fills the slot that Pending looks at and TakeRequest empties. PicturePath turns
 * the request into a file path, and SharePng reads the file at its path, so the picture has to be
 * written in between.
 */
#include "engine/platform/Share.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

namespace {

std::optional<Share::Request> pending;

}  // namespace

bool Share::CanShareFiles() {
#ifdef __EMSCRIPTEN__
    // The block is JavaScript, which the formatter would break.
    // clang-format off
    // Wrapped in parentheses: the block holds commas.
    return EM_ASM_INT(({
        try {
            if (typeof navigator === 'undefined' || !navigator.share || !navigator.canShare) return 0;
            // The answer of canShare depends on the files it is given, so a tiny probe of the PNG
            // type is put to it; no sheet opens.
            const probe = new File([new Uint8Array([137, 80, 78, 71])], 'probe.png', {type: 'image/png'});
            return navigator.canShare({files: [probe]}) ? 1 : 0;
        } catch (e) {
            return 0;
        }
    })) != 0;
    // clang-format on
#else
    return false;
#endif
}

void Share::ShareNextFrame(std::string fileName, std::string title, std::string text) {
    pending = Request{std::move(fileName), std::move(title), std::move(text)};
}

bool Share::Pending() { return pending.has_value(); }

// The slot is empty once this returns, so one request is not shared for two frames.
std::optional<Share::Request> Share::TakeRequest() { return std::exchange(pending, std::nullopt); }

std::string Share::PicturePath(const Request& request) {
    // Only a plain file name is kept: the picture stays in the scratch folder.
    std::string name;
    for (char c : request.fileName)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.')
            name += c;
    // "../a b.png" is filtered to "..ab.png", whose leading dot selects the default name.
    if (name.empty() || name[0] == '.') name = "partida.png";
    return "/tmp/" + name;
}

void Share::SharePng(const std::string& path, const Request& request) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM(({
        const path = UTF8ToString($0), title = UTF8ToString($1), text = UTF8ToString($2), name = UTF8ToString($3);
        try {
            const data = FS.readFile(path);
            const file = new File([data], name, {type: 'image/png'});
            // The promise is rejected after this block has ended, out of reach of the try, hence
            // its own handler.
            navigator.share({files: [file], title: title, text: text}).catch((e) => console.log('share: ' + e));
        } catch (e) {
            console.log('share: ' + e);
        }
    }), path.c_str(), request.title.c_str(), request.text.c_str(), request.fileName.c_str());
    // clang-format on
#else
    (void)path;
    (void)request;
#endif
}

}  // namespace engine::platform
