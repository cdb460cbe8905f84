#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/host/Script.h"
#include "engine/platform/Result.h"
#include "engine/scene/Node.h"

namespace engine::host {

class FrameLoop;

// Replays a test script through the real input pipeline, one fixed 1/60 s frame at a time.
// Commands: press T.M | press T.M[i] | touch X,Y [X,Y...] [frames N] | key NAME | type "text" | wait S | frames N |
//           shot NAME | expect T.F[i] "text" | expect-scene NAME | expect-balance COLOUR AMOUNT |
//           expect-saved WORDS... | log "text" | card COLOUR | at-size WxH COMMAND... |
//           expect-buttons-fit (ButtonLayoutCheck: what can be tapped lies on the screen, nothing overlaps) |
//           drag T.M DX,DY [frames N] | expect-setting KEY VALUE | expect-hidden T.M (nothing on show is
//           bound to it: the opposite of what `press` needs) | expect-targets-mm MIN (every hit area it
//           can reach is at least MIN mm on both axes at the screen's density, and none overlap) |
//           tap-each NAME (taps, one after the other in draw order, every visible node of that name that a
//           tap on its centre reaches and that is still there when its turn comes; none on show is no fault).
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
    // Frames a `drag` takes to move its finger when no `frames N` is given.
    static constexpr int DEFAULT_DRAG_FRAMES = 20;
    // How far a stored float may be from the value `expect-setting` names.
    static constexpr double SETTING_TOLERANCE = 0.02;

    // The balance of the player of a colour name (the game provides it), or the reason there is none.
    using BalanceQuery = std::function<platform::Result<std::int64_t>(const std::string& colour)>;
    // Checks the saved file against the words after `expect-saved` (the game says what they mean);
    // a failure names the first difference.
    using SavedQuery = std::function<platform::Status(const std::vector<std::string>& words)>;
    // The two touches, in screen pixels, that lay the card of a colour name on a screen of that many
    // pixels (the game knows the card's geometry), or the reason there are none.
    using CardQuery = std::function<platform::Result<std::array<scene::Vector2, 2>>(const std::string& colour,
                                                                                    int width, int height)>;
    // Saves the current frame as a PNG.
    using ShotWriter = std::function<platform::Status(const std::string& path)>;

    explicit ScriptRunner(FrameLoop& loop) : loop(loop) {}

    void SetBalanceQuery(BalanceQuery query) { balanceQuery = std::move(query); }
    void SetSavedQuery(SavedQuery query) { savedQuery = std::move(query); }
    void SetCardQuery(CardQuery query) { cardQuery = std::move(query); }
    void SetShotWriter(ShotWriter writer, std::string directory) {
        shotWriter = std::move(writer);
        shotDirectory = std::move(directory);
    }

    platform::Status Run(const std::vector<ScriptLine>& lines, const std::string& scriptName);

    // The node the script would tap for `press T.M`, or the reason there is none (tests, gallery).
    platform::Result<scene::Node*> FindPressTarget(const std::string& target) const;

    // One line that only looks, for a host whose frames run elsewhere (a browser test drives real touches):
    // `locate T.M[i]` gives where `press` would tap, as "X Y" fractions of the screen from its top-left
    // corner; `screen` the screen's pixel size as "WxH"; the expect commands give "" when they hold. A
    // failure with the reason otherwise.
    platform::Result<std::string> Probe(const std::string& line);

    // Runs frames; also used by the host between commands.
    void RunFrames(int count);

private:
    platform::Status Execute(const ScriptLine& line);
    platform::Status Press(const std::vector<std::string>& args);
    // drag T.M DX,DY [frames N]: a finger down on the node as `press` finds it, moved by (DX, DY) frame
    // units in N frames (default 20), held one frame there, then lifted.
    platform::Status Drag(const std::vector<std::string>& args);
    platform::Status TapEach(const std::vector<std::string>& args);
    // expect-setting KEY VALUE: the stored setting (a float within 0.02, or exactly an integer or text).
    platform::Status ExpectSetting(const std::vector<std::string>& args);
    platform::Status TouchCommand(const std::vector<std::string>& args);
    platform::Status CardCommand(const std::vector<std::string>& args);
    platform::Status AtSize(const ScriptLine& line);
    // Holds one finger on each point for `frames` frames, then lifts them all and runs one more frame.
    void Hold(const std::vector<scene::Vector2>& points, int frames);
    platform::Status KeyCommand(const std::vector<std::string>& args);
    platform::Status TypeCommand(const std::vector<std::string>& args);
    platform::Status Expect(const std::vector<std::string>& args);
    platform::Status ExpectBalance(const std::vector<std::string>& args);
    platform::Status ExpectTargets(const std::vector<std::string>& args);
    platform::Status Shot(const std::vector<std::string>& args);
    void Tap(scene::Vector2 pixels);

    // `layers`: where the last frame's pixels went, per top-level node (SceneRenderer::Layers).
    void PrintLayers();

    FrameLoop& loop;
    BalanceQuery balanceQuery;
    SavedQuery savedQuery;
    CardQuery cardQuery;
    ShotWriter shotWriter;
    std::string shotDirectory;
    std::int64_t nextFingerId = 1;
};

}  // namespace engine::host
