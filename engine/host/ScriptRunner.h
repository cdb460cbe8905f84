#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/Script.h"
#include "engine/scene/Node.h"

namespace engine::host {

class FrameLoop;

// Replays a test script through the real input pipeline, one fixed 1/60 s frame at a time.
// Commands: press T.M | press T.M[i] | touch X,Y [X,Y...] [frames N] | key NAME | type "text" | wait S | frames N |
//           shot NAME | expect T.F[i] "text" | expect-scene NAME | expect-balance COLOUR AMOUNT |
//           expect-saved WORDS... | log "text" | card COLOUR | at-size WxH COMMAND... |
//           expect-buttons-fit (ButtonLayoutCheck: what can be tapped lies on the screen, nothing overlaps).
// `card COLOUR` lays the card of that colour as two touches held for DEFAULT_TOUCH_FRAMES frames (the game
// says where). `at-size WxH COMMAND...` runs the command only on a screen of W x H pixels (a script played
// at several sizes states what differs with the size).
// `press T.M` taps the topmost visible node bound to handler (or field) M of T; `press T.M[i]` the i-th
// (from 0) of the visible ones in draw order, so that rows repeating a button can be told apart.
// The first failing line stops the run with "FILE:LINE: <line>: <reason>".
class ScriptRunner {
public:
    static constexpr double FRAME_STEP = 1.0 / 60.0;
    // Frames a `touch` holds its touches when no `frames N` is given.
    static constexpr int DEFAULT_TOUCH_FRAMES = 3;

    // The balance of the player of a colour name (the game provides it), or an error text.
    using BalanceQuery = std::function<std::optional<std::int64_t>(const std::string& colour, std::string& error)>;
    // Checks the saved file against the words after `expect-saved` (the game says what they mean);
    // false with an error text.
    using SavedQuery = std::function<bool(const std::vector<std::string>& words, std::string& error)>;
    // The two touches, in screen pixels, that lay the card of a colour name on a screen of that many
    // pixels (the game knows the card's geometry), or nothing with an error text.
    using CardQuery = std::function<std::optional<std::array<scene::Vector2, 2>>(
        const std::string& colour, int width, int height, std::string& error)>;
    // Saves the current frame as a PNG; returns false with an error text.
    using ShotWriter = std::function<bool(const std::string& path, std::string& error)>;

    explicit ScriptRunner(FrameLoop& loop) : loop(loop) {}

    void SetBalanceQuery(BalanceQuery query) { balanceQuery = std::move(query); }
    void SetSavedQuery(SavedQuery query) { savedQuery = std::move(query); }
    void SetCardQuery(CardQuery query) { cardQuery = std::move(query); }
    void SetShotWriter(ShotWriter writer, std::string directory) {
        shotWriter = std::move(writer);
        shotDirectory = std::move(directory);
    }

    bool Run(const std::vector<ScriptLine>& lines, const std::string& scriptName, std::string& error);

    // The node the script would tap for `press T.M`, with the reason when there is none (tests, gallery).
    scene::Node* FindPressTarget(const std::string& target, std::string& error) const;

    // One line that only looks, for a host whose frames run elsewhere (a browser test drives real touches):
    // `locate T.M[i]` gives where `press` would tap, as "X Y" fractions of the screen from its top-left
    // corner; the expect commands give "" when they hold. False with the reason otherwise.
    bool Probe(const std::string& line, std::string& result);

    // Runs frames; also used by the host between commands.
    void RunFrames(int count);

private:
    bool Execute(const ScriptLine& line, std::string& reason);
    bool Press(const std::vector<std::string>& args, std::string& reason);
    bool TouchCommand(const std::vector<std::string>& args, std::string& reason);
    bool CardCommand(const std::vector<std::string>& args, std::string& reason);
    bool AtSize(const ScriptLine& line, std::string& reason);
    // Holds one finger on each point for `frames` frames, then lifts them all and runs one more frame.
    void Hold(const std::vector<scene::Vector2>& points, int frames);
    bool KeyCommand(const std::vector<std::string>& args, std::string& reason);
    bool TypeCommand(const std::vector<std::string>& args, std::string& reason);
    bool Expect(const std::vector<std::string>& args, std::string& reason);
    bool ExpectBalance(const std::vector<std::string>& args, std::string& reason);
    bool Shot(const std::vector<std::string>& args, std::string& reason);
    void Tap(scene::Vector2 pixels);

    FrameLoop& loop;
    BalanceQuery balanceQuery;
    SavedQuery savedQuery;
    CardQuery cardQuery;
    ShotWriter shotWriter;
    std::string shotDirectory;
    std::int64_t nextFingerId = 1;
};

}  // namespace engine::host
