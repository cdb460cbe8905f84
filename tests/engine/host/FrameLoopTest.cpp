#include "engine/host/FrameLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Share.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Image.h"

using engine::platform::Share;

// Drawing only what changed (a window, the page): a picture asked for to share is the next frame, drawn
// and saved as a PNG even when nothing on the screen moved since the last frame; the frames after it are
// left undrawn again.
TEST(FrameLoopTest, APictureAskedForIsDrawnWhenNothingChanged) {
    engine::input::Input::Main().Reset();
    engine::scene::SceneTree tree;
    engine::scene::SceneTree::SetCurrent(&tree);
    tree.SetScreenSize({720.0f, 1280.0f});
    auto& background = tree.SceneRoot().CreateChild("Background");
    background.size = {720.0f, 1280.0f};
    background.AddComponent<engine::ui::Image>().color = {0.2f, 0.3f, 0.4f, 1.0f};
    auto renderer = engine::render::sdl::SdlRenderer::CreateSoftware(72, 128);
    engine::host::FrameLoop loop(tree);
    loop.SetRenderer(renderer.get());
    loop.SetDrawOnlyChanges(true);
    loop.Frame(1.0 / 60.0);
    const std::uint64_t drawn = loop.FramesPresented();
    loop.Frame(1.0 / 60.0);
    ASSERT_EQ(loop.FramesPresented(), drawn) << "nothing changed: nothing drawn";

    const std::string name = "frame-loop-test-" + std::to_string(::getpid()) + ".png";
    Share::ShareNextFrame(name, "title", "text");
    const std::filesystem::path picture = Share::PicturePath({name, "", ""});
    std::filesystem::remove(picture);
    loop.Frame(1.0 / 60.0);
    EXPECT_EQ(loop.FramesPresented(), drawn + 1);
    EXPECT_FALSE(Share::Pending());
    std::ifstream file(picture, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << picture;
    file.close();
    std::filesystem::remove(picture);
    loop.Frame(1.0 / 60.0);
    EXPECT_EQ(loop.FramesPresented(), drawn + 1);
    engine::scene::SceneTree::SetCurrent(nullptr);
}
