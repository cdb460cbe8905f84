/*
 * Plays test scripts against the running app by feeding input events and stepping whole frames.
 * Run hands each line to Execute, which picks the command; AtSize and Probe come back to Execute
 * for a line of their own. Commands that name a control go through FindPressTarget, which turns
 * "Component.Member" into a node that would really take the touch. Gestures then push events into
 * the shared Input and call RunFrames, as an event is only seen once a frame runs. Nodes may
 * vanish in those frames, so positions are worked out beforehand.
 */
#include "engine/host/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>
#include <variant>

#include "engine/host/ButtonLayoutCheck.h"
#include "engine/host/FrameLoop.h"
#include "engine/input/HitTest.h"
#include "engine/input/Input.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

namespace engine::host {

using platform::Status;
using platform::Success;
using scene::Component;
using scene::Node;
using scene::Vector2;

namespace {

// A node counts as a descendant of itself, so a hit on the control's own node is accepted along
// with hits on its children.
bool IsDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->Parent())
        if (n == ancestor) return true;
    return false;
}

// Visible: active, not transparent, its centre on the screen (on the frame, unless it fills the screen).
bool IsVisible(const Node& node, scene::SceneTree& tree) {
    if (!node.ActiveInHierarchy() || node.IsDestroying() || input::HitTest::AccumulatedAlpha(node) <= 0.0f)
        return false;
    Vector2 centre = scene::WorldTransform(node).Apply({0.0f, 0.0f});
    if (!node.fillScreen) return tree.FrameContains(centre);
    // Layout coordinates start at the centre, so each axis reaches half the screen either way.
    Vector2 screen = tree.ScreenSize();
    return std::abs(centre.x) <= screen.x * 0.5f && std::abs(centre.y) <= screen.y * 0.5f;
}

// Every node of the app in draw order (scene first, persistent managers above it).
void VisitDrawOrder(scene::SceneTree& tree, const std::function<void(Node&)>& visit) {
    // Hidden and inactive nodes are not filtered here; each caller decides which ones it wants.
    auto walk = [&](Node& n) {
        visit(n);
        return true;
    };
    tree.SceneRoot().Visit(walk);
    tree.PersistentRoot().Visit(walk);
}

// Follows the chain of base types, so a script may name a base class and reach components of the
// derived ones. A component whose type is not registered matches nothing.
bool TypeMatches(const Component& component, const std::string& typeName) {
    for (auto* type = scene::TypeRegistry::Main().Find(component); type; type = type->base)
        if (type->name == typeName) return true;
    return false;
}

// Splits at the first dot: "Board.rows[2]" gives "Board", "rows" and 2, and "Board.rows" gives
// index -1, which callers read as no index. The outputs may be half written when it returns false.
bool SplitMember(const std::string& target, std::string& type, std::string& member, int& index) {
    auto dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) return false;
    type = target.substr(0, dot);
    member = target.substr(dot + 1);
    index = -1;
    if (auto open = member.find('['); open != std::string::npos) {
        if (member.back() != ']') return false;
        // The text between the brackets; the 2 takes off both of them. For "rows[2]" the size is 7
        // and the bracket is at 4, so one character is left. Empty brackets, a minus sign or other
        // text make the parse below fail.
        auto digits = member.substr(open + 1, member.size() - open - 2);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return false;
        member = member.substr(0, open);
    }
    return true;
}

// Far beyond any screen, well within a float.
constexpr double MAX_COORDINATE = 1e6;

// A finite decimal number: "nan" and "inf" are refused.
std::optional<double> ParseNumber(const std::string& text) {
    auto value = platform::NumberText::ParseDouble(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// "WxH" with two positive whole numbers.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int width = 0, height = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [wEnd, wEc] = std::from_chars(begin, begin + x, width);
    auto [hEnd, hEc] = std::from_chars(begin + x + 1, end, height);
    // Both parses must stop exactly at their ends, so "1080x2340px" is refused.
    if (wEc != std::errc() || wEnd != begin + x || hEc != std::errc() || hEnd != end || width <= 0 || height <= 0)
        return std::nullopt;
    return std::pair{width, height};
}

std::optional<input::Key> KeyByName(const std::string& name) {
    // Built at the first call and kept. Names must match in case, and an unknown one gives an
    // empty optional.
    static const std::map<std::string, input::Key> keys = [] {
        std::map<std::string, input::Key> m{{"Escape", input::Key::Escape}, {"Back", input::Key::AcBack},
                                            {"Return", input::Key::Return}, {"Backspace", input::Key::Backspace},
                                            {"Left", input::Key::Left},     {"Right", input::Key::Right},
                                            {"Up", input::Key::Up},         {"Down", input::Key::Down}};
        // Works only while the Keypad0 to Keypad9 and the Digit0 to Digit9 values of input::Key
        // are consecutive: "Keypad3" is Keypad0 + 3.
        for (int i = 0; i <= 9; ++i) {
            m["Keypad" + std::to_string(i)] = static_cast<input::Key>(static_cast<int>(input::Key::Keypad0) + i);
            m["Digit" + std::to_string(i)] = static_cast<input::Key>(static_cast<int>(input::Key::Digit0) + i);
        }
        return m;
    }();
    auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

}  // namespace

// Each frame advances by the same FRAME_STEP whatever the real time, so a script meets the same
// timing on a slow machine as on a fast one.
void ScriptRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i) loop.Frame(FRAME_STEP);
}

// Stops at the first line that fails and puts the place in front of the reason, as in "demo:12:
// press Menu.Play: nothing is bound to Menu.Play".
Status ScriptRunner::Run(const std::vector<ScriptLine>& lines, const std::string& scriptName) {
    for (auto& line : lines) {
        if (Status done = Execute(line); !done)
            return Status::Failure(scriptName + ":" + std::to_string(line.number) + ": " + line.text + ": " +
                                   done.Error());
    }
    return Success();
}

// Arguments are checked by the branch or method of each command. A command that only asks
// something must also be listed in Probe before it can be used there.
Status ScriptRunner::Execute(const ScriptLine& line) {
    const auto& c = line.command;
    const auto& args = line.args;
    if (c == "press") return Press(args);
    if (c == "drag") return Drag(args);
    if (c == "tap-each") return TapEach(args);
    if (c == "expect-setting") return ExpectSetting(args);
    if (c == "expect-hidden") {
        if (args.size() != 1) return Status::Failure("expects one Component.Member");
        // Success here means the node can be tapped, so the expectation fails. The test below
        // reads the start of FindPressTarget's message, so its texts beginning with "nothing" must
        // keep that word. A covered node is still on show, and its error is passed on as the
        // failure.
        auto node = FindPressTarget(args[0]);
        if (node) return Status::Failure("a visible node is bound to " + args[0]);
        if (node.Error().rfind("nothing", 0) == 0) return Success();  // nothing bound, or nothing of it on show
        return node.As<platform::Done>();
    }
    if (c == "touch") return TouchCommand(args);
    if (c == "card") return CardCommand(args);
    if (c == "at-size") return AtSize(line);
    if (c == "key") return KeyCommand(args);
    if (c == "type") return TypeCommand(args);
    if (c == "expect") return Expect(args);
    if (c == "expect-balance") return ExpectBalance(args);
    if (c == "expect-saved") {
        if (!savedQuery) return Status::Failure("the app offers no saved-match check");
        return savedQuery(args);
    }
    if (c == "shot") return Shot(args);
    if (c == "wait" || c == "frames") {
        if (args.size() != 1) return Status::Failure("expects one number");
        auto value = ParseNumber(args[0]);
        // The limit is 3600 seconds for "wait" and 216000 for "frames", which also keeps the cast
        // to int within range.
        if (!value || *value < 0 || *value > 3600 * (c == "frames" ? 60 : 1))
            return Status::Failure("not a valid amount: " + args[0]);
        // A wait is rounded up to whole frames, while a fraction in a frame count is dropped. The
        // 1e-6 absorbs rounding noise: with a step of 1/60 s, a quotient of 6.0000000001 must give
        // 6 frames and not 7.
        RunFrames(c == "frames" ? static_cast<int>(*value) : static_cast<int>(std::ceil(*value / FRAME_STEP - 1e-6)));
        return Success();
    }
    if (c == "expect-buttons-fit") {
        if (!args.empty()) return Status::Failure("takes no arguments");
        auto problems = ButtonLayoutCheck::Problems(loop.Tree());
        if (problems.empty()) return Success();
        std::string reason;
        for (auto& problem : problems) reason += (reason.empty() ? "" : "; ") + problem;
        return Status::Failure(reason);
    }
    if (c == "expect-targets-mm") return ExpectTargets(args);
    if (c == "expect-scene") {
        if (args.size() != 1) return Status::Failure("expects a scene name");
        if (loop.Tree().SceneName() != args[0])
            return Status::Failure("the scene is \"" + loop.Tree().SceneName() + "\"");
        return Success();
    }
    if (c == "layers") {
        if (!args.empty()) return Status::Failure("takes no arguments");
        PrintLayers();
        return Success();
    }
    if (c == "log") {
        std::string text;
        for (auto& a : args) text += (text.empty() ? "" : " ") + a;
        std::printf("%s\n", text.c_str());
        // Flushed at once, so the text shows while the script is still running.
        std::fflush(stdout);
        return Success();
    }
    return Status::Failure("unknown command \"" + c + "\"");
}

void ScriptRunner::PrintLayers() {
    auto& input = input::Input::Main();
    // Pixel counts are shown as multiples of the screen's area: on 1080x2340 (2527200 pixels) a
    // layer that drew 5054400 reads 2.00. The cast makes the product a double, and the lower bound
    // of 1 avoids dividing by zero.
    const double screen = std::max(1.0, static_cast<double>(input.ScreenWidth()) * input.ScreenHeight());
    double drawn = 0.0, saved = 0.0, kept = 0.0;
    std::printf(
        "layers of the last frame (%s): copies drawn / left out, screens of pixels drawn / left out / "
        "kept from the frame before\n",
        loop.Tree().SceneName().c_str());
    for (const auto& layer : loop.Scene().Layers()) {
        if (layer.draws == 0 && layer.hidden == 0) continue;
        drawn += static_cast<double>(layer.pixels);
        saved += static_cast<double>(layer.saved);
        kept += static_cast<double>(layer.kept);
        std::printf("  %-32s %4d / %-4d %6.2f / %.2f / %.2f\n", layer.name.c_str(), layer.draws, layer.hidden,
                    static_cast<double>(layer.pixels) / screen, static_cast<double>(layer.saved) / screen,
                    static_cast<double>(layer.kept) / screen);
    }
    std::printf("  %-32s %16.2f / %.2f / %.2f\n", "all", drawn / screen, saved / screen, kept / screen);
    std::fflush(stdout);
}

// Collects the nodes bound to the name in three ways: buttons with such a click handler, toggles
// with such a change handler, and nodes that a field of a matching component points to. With an
// index it returns exactly that visible node or an error. Without one, any candidate that takes
// the touch will do, and the last of them wins. No frame runs in here, so the node is valid until
// the caller steps.
platform::Result<Node*> ScriptRunner::FindPressTarget(const std::string& target) const {
    using Found = platform::Result<Node*>;
    std::string type, member;
    int index = -1;
    if (!SplitMember(target, type, member, index))
        return Found::Failure("expected Component.Member, got \"" + target + "\"");
    auto& tree = loop.Tree();
    std::vector<Node*> candidates;
    std::unordered_map<const Node*, std::size_t> drawIndex;
    VisitDrawOrder(tree, [&](Node& node) {
        // The size is read before the insertion, so nodes are numbered 0, 1, 2 in the order of the
        // walk.
        drawIndex.emplace(&node, drawIndex.size());
        for (auto& component : node.Components()) {
            if (node.IsDestroying()) continue;  // hidden ones count, to say so
            if (auto* button = dynamic_cast<ui::Button*>(component.get())) {
                for (auto& handler : button->onClick)
                    if (handler.typeName == type && handler.method == member) candidates.push_back(&node);
            }
            if (auto* toggle = dynamic_cast<ui::Toggle*>(component.get())) {
                for (auto& handler : toggle->onValueChanged)
                    if (handler.typeName == type && handler.method == member) candidates.push_back(&node);
            }
            if (TypeMatches(*component, type)) {
                if (auto* info = scene::TypeRegistry::Main().Find(*component)) {
                    if (auto* field = info->FindField(member)) {
                        auto nodes = field->TargetNodes(*component);
                        // These nodes may sit anywhere in the tree, not under this component, so
                        // the candidates need not be in draw order.
                        if (index >= 0) {
                            // Counted one by one: every element of a list field, in every component.
                            for (Node* n : nodes)
                                if (n) candidates.push_back(n);
                        } else if (!nodes.empty() && nodes[0]) {
                            candidates.push_back(nodes[0]);
                        }
                    }
                }
            }
        }
    });
    if (candidates.empty()) return Found::Failure("nothing is bound to " + target);
    auto coveredError = [&](Node* covered, Node* coveredBy) {
        return Found::Failure(covered->Path() + " is covered by " +
                              (coveredBy ? coveredBy->Path() : std::string("nothing that takes the touch")));
    };
    // Picks at the node's centre, the very point that the gestures use. `hit` is set even when the
    // answer is false, so that the error can name what lies on top.
    auto takesTheTouch = [&](Node* node, Node*& hit) {
        Vector2 centre = scene::WorldTransform(*node).Apply({0.0f, 0.0f});
        hit = input::HitTest::Pick(tree, centre);
        return hit && IsDescendantOf(hit, node);
    };
    if (index >= 0) {
        // The i-th of the visible ones in draw order (rows repeating their buttons say which row).
        auto order = [&](const Node* n) {
            auto it = drawIndex.find(n);
            return it == drawIndex.end() ? drawIndex.size() : it->second;
        };
        // Sorting brings repeated entries of a node side by side, and std::unique removes only
        // neighbours. Without both, a button with two matching handlers would be counted as two
        // rows.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const Node* a, const Node* b) { return order(a) < order(b); });
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        std::vector<Node*> visible;
        for (Node* node : candidates)
            if (IsVisible(*node, tree)) visible.push_back(node);
        // The index counts visible nodes, not slots of the field: if the second of four rows is
        // hidden, [1] means the third. With two visible rows, [2] gives "only 2 visible nodes are
        // bound to ...".
        if (static_cast<std::size_t>(index) >= visible.size()) {
            const std::string bound = type + "." + member;
            if (visible.empty()) return Found::Failure("nothing visible is bound to " + bound);
            if (visible.size() == 1) return Found::Failure("only 1 visible node is bound to " + bound);
            return Found::Failure("only " + std::to_string(visible.size()) + " visible nodes are bound to " + bound);
        }
        Node* node = visible[static_cast<std::size_t>(index)];
        Node* hit = nullptr;
        // A covered node is an error here; falling back to another row would press something the
        // script did not ask for.
        if (takesTheTouch(node, hit)) return node;
        return coveredError(node, hit);
    }
    Node* covered = nullptr;
    Node* coveredBy = nullptr;
    Node* chosen = nullptr;
    bool anyVisible = false;
    for (Node* node : candidates) {
        if (!IsVisible(*node, tree)) continue;
        anyVisible = true;
        Node* hit = nullptr;
        if (takesTheTouch(node, hit)) {
            chosen = node;  // later candidates are drawn above earlier ones
        } else {
            // Kept only for the message, which names the last covered candidate if none can be
            // tapped.
            covered = node;
            coveredBy = hit;
        }
    }
    if (chosen) return chosen;
    if (!anyVisible) return Found::Failure("nothing visible is bound to " + target);
    return coveredError(covered, coveredBy);
}

// Puts a finger on the control's centre, moves it in even steps and lifts it at the end. It takes
// N + 3 frames: one for the press, N for the moves, one at rest and one for the release.
Status ScriptRunner::Drag(const std::vector<std::string>& args) {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "frames"))
        return Status::Failure("expects Component.Member DX,DY [frames N]");
    int frames = DEFAULT_DRAG_FRAMES;
    if (args.size() == 4) {
        auto value = ParseNumber(args[3]);
        if (!value || *value < 1 || *value > 100000) return Status::Failure("not a frame count: " + args[3]);
        frames = static_cast<int>(*value);
    }
    auto comma = args[1].find(',');
    auto dx = comma == std::string::npos ? std::nullopt : ParseNumber(args[1].substr(0, comma));
    auto dy = comma == std::string::npos ? std::nullopt : ParseNumber(args[1].substr(comma + 1));
    if (!dx || !dy || std::fabs(*dx) > MAX_COORDINATE || std::fabs(*dy) > MAX_COORDINATE)
        return Status::Failure("not an offset DX,DY: " + args[1]);
    auto node = FindPressTarget(args[0]);
    if (!node) return node.As<platform::Done>();
    auto& input = input::Input::Main();
    // The whole path is fixed before the first frame, because the control may move or be removed
    // while it is dragged.
    const Vector2 centre = scene::WorldTransform(**node).Apply({0.0f, 0.0f});
    // Offsets are written in content units: at a scale of 0.5, "0,300" moves the finger by 150
    // screen units.
    const float scale = loop.Tree().ContentScale();
    const Vector2 end{centre.x + static_cast<float>(*dx) * scale, centre.y + static_cast<float>(*dy) * scale};
    // A new id for each gesture keeps its events apart from those of earlier fingers.
    const std::int64_t finger = nextFingerId++;
    input.Push({input::InputEvent::Type::FingerDown, finger, input.LayoutToPixels(centre)});
    // The press gets a frame of its own, so it is handled before the first move arrives.
    RunFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the finger stands at 25, 50, 75 and 100 percent of the way. Counting from
        // 1 makes the last move land on `end`, where the release follows.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        const Vector2 at{centre.x + (end.x - centre.x) * t, centre.y + (end.y - centre.y) * t};
        input.Push({input::InputEvent::Type::FingerMove, finger, input.LayoutToPixels(at)});
        RunFrames(1);
    }
    // One frame without a move, so that the finger is at rest when it is lifted.
    RunFrames(1);
    input.Push({input::InputEvent::Type::FingerUp, finger, input.LayoutToPixels(end)});
    RunFrames(1);
    return Success();
}

// The type of the stored value decides the comparison: a float may differ by SETTING_TOLERANCE,
// while a whole number or text must match as written, so a stored 1 equals "1" but not "1.0".
Status ScriptRunner::ExpectSetting(const std::vector<std::string>& args) {
    if (args.size() != 2) return Status::Failure("expects a key and a value");
    const platform::Settings& store = platform::Settings::Default();
    const platform::Settings::Value* value = store.Find(args[0]);
    if (!value) return Status::Failure("no setting " + args[0] + " is stored");
    if (const float* f = std::get_if<float>(value)) {
        auto expected = ParseNumber(args[1]);
        if (!expected) return Status::Failure("not a number: " + args[1]);
        if (std::fabs(static_cast<double>(*f) - *expected) > SETTING_TOLERANCE)
            return Status::Failure(args[0] + " is " + platform::NumberText::Float(*f));
        return Success();
    }
    // Anything that is neither a float nor an int32 is taken as a string. A further type in the
    // variant needs its own branch, since std::get throws on the wrong one.
    const std::string shown = std::holds_alternative<std::int32_t>(*value)
                                  ? std::to_string(std::get<std::int32_t>(*value))
                                  : std::get<std::string>(*value);
    if (shown != args[1]) return Status::Failure(args[0] + " is " + shown);
    return Success();
}

// Press and release fall into two separate frames, so the app sees the finger down for one whole
// frame. Takes pixels, not layout units.
void ScriptRunner::Tap(Vector2 pixels) {
    auto& input = input::Input::Main();
    std::int64_t finger = nextFingerId++;
    input.Push({input::InputEvent::Type::FingerDown, finger, pixels});
    RunFrames(1);
    input.Push({input::InputEvent::Type::FingerUp, finger, pixels});
    RunFrames(1);
}

// Answers one question about the current state without stepping the app. "locate" and "screen"
// return text; the listed expectations return an empty string when they hold and their reason as a
// failure when they do not.
platform::Result<std::string> ScriptRunner::Probe(const std::string& text) {
    using Answer = platform::Result<std::string>;
    auto lines = ParseScript(text);
    if (!lines) return lines.As<std::string>();
    if (lines->size() != 1) return Answer::Failure("expects one line");
    const ScriptLine& line = lines->front();
    if (line.command == "locate") {
        if (line.args.size() != 1) return Answer::Failure("expects one Component.Member");
        auto node = FindPressTarget(line.args[0]);
        if (!node) return node.As<std::string>();
        auto& input = input::Input::Main();
        Vector2 pixels = input.LayoutToPixels(scene::WorldTransform(**node).Apply({0.0f, 0.0f}));
        float width = static_cast<float>(std::max(1, input.ScreenWidth()));
        float height = static_cast<float>(std::max(1, input.ScreenHeight()));
        // Gives the place as fractions of the screen with y turned over: in a height of 2000, a
        // pixel y of 500 becomes 0.75. The lower bound of 1 on both sizes prevents a division by
        // zero.
        return platform::NumberText::Float(pixels.x / width) + " " +
               platform::NumberText::Float(1.0f - pixels.y / height);
    }
    if (line.command == "screen") {
        if (!line.args.empty()) return Answer::Failure("expects nothing after it");
        auto& input = input::Input::Main();
        return std::to_string(input.ScreenWidth()) + "x" + std::to_string(input.ScreenHeight());
    }
    // Only commands that neither push input nor run frames belong here. "at-size" is left out
    // because the command inside it could be a press.
    static const char* const QUERIES[] = {"expect",        "expect-scene",       "expect-balance",
                                          "expect-saved",  "expect-buttons-fit", "expect-setting",
                                          "expect-hidden", "expect-targets-mm"};
    if (std::find(std::begin(QUERIES), std::end(QUERIES), line.command) == std::end(QUERIES))
        return Answer::Failure("not a query: " + line.command);
    if (Status held = Execute(line); !held) return held.As<std::string>();
    return std::string();
}

// Success means that the tap was delivered to a reachable node; what the app did with it has to be
// checked by a later line.
Status ScriptRunner::Press(const std::vector<std::string>& args) {
    if (args.size() != 1) return Status::Failure("expects one Component.Member");
    auto node = FindPressTarget(args[0]);
    if (!node) return node.As<platform::Done>();
    Vector2 centre = scene::WorldTransform(**node).Apply({0.0f, 0.0f});
    Tap(input::Input::Main().LayoutToPixels(centre));
    return Success();
}

// Taps every node of that name that is visible and on top when its turn comes. The others are
// passed over without an error, so a name that matches nothing also succeeds. Nodes that appear
// during the taps are not included.
Status ScriptRunner::TapEach(const std::vector<std::string>& args) {
    if (args.size() != 1) return Status::Failure("expects a node name");
    auto& tree = loop.Tree();
    // Weak handles: a tap may remove the others (and each takes frames in which nodes come and go).
    std::vector<scene::Handle<Node>> named;
    VisitDrawOrder(tree, [&](Node& node) {
        if (node.name == args[0] && !node.IsDestroying()) named.emplace_back(&node);
    });
    for (const auto& handle : named) {
        Node* node = handle.Get();
        // Asked again before each tap, since the earlier ones may have removed, hidden or moved
        // this node.
        if (!node || !IsVisible(*node, tree)) continue;
        const Vector2 centre = scene::WorldTransform(*node).Apply({0.0f, 0.0f});
        Node* hit = input::HitTest::Pick(tree, centre);
        if (hit && IsDescendantOf(hit, node)) Tap(input::Input::Main().LayoutToPixels(centre));
    }
    return Success();
}

// Points are screen pixels and go to Hold unconverted. "100,200 300,400 frames 30" puts two
// fingers down together for 30 frames.
Status ScriptRunner::TouchCommand(const std::vector<std::string>& args) {
    std::vector<Vector2> points;
    int frames = DEFAULT_TOUCH_FRAMES;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "frames") {
            auto value = i + 1 < args.size() ? ParseNumber(args[i + 1]) : std::nullopt;
            // The count must be the last argument: with "frames" at position 2, there must be
            // exactly 4 arguments.
            if (!value || *value < 1 || *value > 100000 || i + 2 != args.size())
                return Status::Failure("\"frames\" expects a count at the end");
            frames = static_cast<int>(*value);
            break;
        }
        auto comma = args[i].find(',');
        // The test for a missing comma matters: npos + 1 wraps to 0, so without it "5" would be
        // read whole for both x and y and pass as the point 5,5.
        auto x = comma == std::string::npos ? std::nullopt : ParseNumber(args[i].substr(0, comma));
        auto y = comma == std::string::npos ? std::nullopt : ParseNumber(args[i].substr(comma + 1));
        if (!x || !y || std::fabs(*x) > MAX_COORDINATE || std::fabs(*y) > MAX_COORDINATE)
            return Status::Failure("not a point X,Y: " + args[i]);
        points.push_back({static_cast<float>(*x), static_cast<float>(*y)});
    }
    if (points.empty()) return Status::Failure("expects at least one point");
    Hold(points, frames);
    return Success();
}

// All fingers go down in the same frame and are lifted in the same later frame, as a touch with
// several fingers needs. Each is released under its own id at the point where it was pressed.
void ScriptRunner::Hold(const std::vector<Vector2>& points, int frames) {
    auto& input = input::Input::Main();
    std::vector<std::int64_t> fingers;
    for (auto p : points) {
        fingers.push_back(nextFingerId++);
        input.Push({input::InputEvent::Type::FingerDown, fingers.back(), p});
    }
    RunFrames(frames);
    for (std::size_t i = 0; i < points.size(); ++i)
        input.Push({input::InputEvent::Type::FingerUp, fingers[i], points[i]});
    RunFrames(1);
}

Status ScriptRunner::CardCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return Status::Failure("expects one colour");
    if (!cardQuery) return Status::Failure("the app lays no cards");
    const auto& input = input::Input::Main();
    auto touches = cardQuery(args[0], input.ScreenWidth(), input.ScreenHeight());
    if (!touches) return touches.As<platform::Done>();
    // The query returns its touch points in pixels for the current screen size, and the first two
    // are held down together as two fingers.
    Hold({(*touches)[0], (*touches)[1]}, DEFAULT_TOUCH_FRAMES);
    return Success();
}

Status ScriptRunner::AtSize(const ScriptLine& line) {
    const auto& args = line.args;
    // The line is checked at every size, so that a bad one fails on each screen.
    auto size = args.empty() ? std::nullopt : ParseScreenSize(args[0]);
    if (!size || args.size() < 2) return Status::Failure("expects WxH and a command");
    if (args[1] == "at-size") return Status::Failure("at-size does not nest");
    const auto& input = input::Input::Main();
    // On another screen size the line counts as done, so one script can serve several sizes:
    // "at-size 1080x2340 shot tall" takes its picture on that screen alone.
    if (input.ScreenWidth() != size->first || input.ScreenHeight() != size->second) return Success();
    ScriptLine inner = line;
    inner.command = args[1];
    // Skips the size and the command word. At least two arguments were required above, so the
    // range is valid, and empty for a command without arguments.
    inner.args.assign(args.begin() + 2, args.end());
    return Execute(inner);
}

// Press and release get a frame each, as in Tap, so the key is held for one whole frame.
Status ScriptRunner::KeyCommand(const std::vector<std::string>& args) {
    auto key = args.size() == 1 ? KeyByName(args[0]) : std::nullopt;
    if (!key)
        return Status::Failure(
            "expects one key name (Escape, Back, Keypad0..Keypad9, Digit0..Digit9, Return, Backspace)");
    auto& input = input::Input::Main();
    input::InputEvent down{input::InputEvent::Type::KeyDown};
    down.key = *key;
    input.Push(down);
    RunFrames(1);
    input::InputEvent up{input::InputEvent::Type::KeyUp};
    up.key = *key;
    input.Push(up);
    RunFrames(1);
    return Success();
}

Status ScriptRunner::TypeCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return Status::Failure("expects one quoted text");
    // Checked first so that a script which forgot to open the field fails on this line and not at
    // a later expectation.
    if (!ui::TextInput::Focused()) return Status::Failure("no text input has the focus");
    input::InputEvent text{input::InputEvent::Type::Text};
    // The whole text arrives as one event in a single frame, not letter by letter.
    text.text = args[0];
    input::Input::Main().Push(text);
    RunFrames(1);
    return Success();
}

// Finds the label that a component's field points to and compares its text exactly. The index is
// the slot in the field, hidden rows included, unlike the index of a press, which counts visible
// nodes.
Status ScriptRunner::Expect(const std::vector<std::string>& args) {
    std::string type, member;
    int index = -1;
    if (args.size() != 2 || !SplitMember(args[0], type, member, index))
        return Status::Failure("expects Component.Field[i] \"text\"");
    auto& tree = loop.Tree();
    ui::Text* shown = nullptr;
    ui::Text* hidden = nullptr;
    bool bound = false;
    VisitDrawOrder(tree, [&](Node& node) {
        for (auto& component : node.Components()) {
            if (!component->IsLive() || !TypeMatches(*component, type)) continue;
            auto* info = scene::TypeRegistry::Main().Find(*component);
            auto* field = info ? info->FindField(member) : nullptr;
            if (!field) continue;
            auto nodes = field->TargetNodes(*component);
            // Without an index the first slot is used. A slot that is empty or past the end is
            // passed over, as another component of the type may still have it.
            std::size_t i = index < 0 ? 0 : static_cast<std::size_t>(index);
            if (i >= nodes.size() || !nodes[i]) continue;
            // The field may point to the label itself or to a node that holds it, such as a button
            // with its caption.
            auto* text = nodes[i]->GetComponent<ui::Text>();
            if (!text) text = nodes[i]->GetComponentInChildren<ui::Text>();
            if (!text) continue;
            bound = true;
            // A visible label wins over a hidden one. Among several, the last visible one is used,
            // or else the first hidden one, so a text can be checked while its panel is closed.
            if (IsVisible(*nodes[i], tree))
                shown = text;
            else if (!hidden)
                hidden = text;
        }
    });
    ui::Text* text = shown ? shown : hidden;
    if (!bound || !text) return Status::Failure("no live label is bound to " + args[0]);
    if (text->GetText() != args[1]) return Status::Failure("shows \"" + text->GetText() + "\"");
    return Success();
}

Status ScriptRunner::ExpectBalance(const std::vector<std::string>& args) {
    if (args.size() != 2) return Status::Failure("expects COLOUR AMOUNT");
    std::int64_t expected = 0;
    // The whole argument must be a plain integer: "1.500" or "1500 " is refused, not cut short.
    auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), expected);
    if (ec != std::errc() || end != args[1].data() + args[1].size())
        return Status::Failure("not a whole amount: " + args[1]);
    if (!balanceQuery) return Status::Failure("the app offers no balances");
    auto balance = balanceQuery(args[0]);
    if (!balance) return balance.As<platform::Done>();
    if (*balance != expected) return Status::Failure("the balance is " + std::to_string(*balance));
    return Success();
}

Status ScriptRunner::ExpectTargets(const std::vector<std::string>& args) {
    if (args.size() != 1) return Status::Failure("expects MIN (millimetres)");
    auto minimum = ParseNumber(args[0]);
    if (!minimum || *minimum <= 0 || *minimum > 100) return Status::Failure("not a valid size: " + args[0]);
    float dpi = platform::ScreenMetrics::Main().Dpi();
    // Written as a negation so that NaN is refused as well as zero and negative densities.
    if (!(dpi > 0)) return Status::Failure("the screen's density is unknown (give --dpi)");
    auto& input = input::Input::Main();
    // The layout is 720 units wide on every screen, so 1080 pixels give 1.5 per unit. An inch has
    // 25.4 mm, so 420 dpi gives about 16.5 pixels per millimetre, and a minimum of 9 mm needs
    // about 99 units.
    float pixelsPerUnit = static_cast<float>(std::max(1, input.ScreenWidth())) / 720.0f;
    auto problems = ButtonLayoutCheck::SmallTargets(loop.Tree(), static_cast<float>(*minimum), pixelsPerUnit,
                                                    dpi / 25.4f);
    if (problems.empty()) return Success();
    std::string reason;
    for (auto& problem : problems) reason += (reason.empty() ? "" : "; ") + problem;
    return Status::Failure(reason);
}

Status ScriptRunner::Shot(const std::vector<std::string>& args) {
    // The name becomes part of a path, and a slash or two dots could lead out of shotDirectory.
    // The check comes before the test for a directory, so a bad name fails even when no pictures
    // are taken.
    if (args.size() != 1 || args[0].empty() || args[0].find('/') != std::string::npos ||
        args[0].find("..") != std::string::npos)
        return Status::Failure("expects a plain file name");
    if (shotDirectory.empty() || !shotWriter) return Success();  // screenshots not asked for
    // Draws the current state without stepping, so the picture shows what the last command left
    // and the script's timing does not change.
    loop.Render();
    return shotWriter(shotDirectory + "/" + args[0] + ".png");
}

}  // namespace engine::host
