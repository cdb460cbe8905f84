#pragma once

#include <optional>
#include <string>

namespace engine::platform {

// Sharing a picture of the screen through the system's share sheet: the browser's `navigator.share` with
// files, where the page has it. Natively nothing can be shared (screenshots come from `--screenshots`).
class Share {
public:
    struct Request {
        std::string fileName;  // "partida.png"
        std::string title;
        std::string text;
    };

    // Whether the page can share PNG files (false natively and in browsers without file sharing).
    static bool CanShareFiles();
    // Asks for the next frame drawn to be shared as a PNG; a later request before that frame replaces it.
    static void ShareNextFrame(std::string fileName, std::string title, std::string text);
    // The frame loop: whether a request waits, and the pending request, once.
    static bool Pending();
    static std::optional<Request> TakeRequest();
    // Hands the PNG file at `path` to the page's share sheet (nothing natively). The page reports a
    // refusal or a cancel to its console only: the players just see the sheet close.
    static void SharePng(const std::string& path, const Request& request);
    // A scratch path for the picture (outside the data folder).
    static std::string PicturePath(const Request& request);
};

}  // namespace engine::platform
