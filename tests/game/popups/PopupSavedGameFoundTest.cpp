/*
 * Drives the popup that finds a saved match on disk, from the moment it opens to the tap on one of
 * its buttons. Each test first puts something at the saved-game path, because opening the popup is
 * what reads it and picks the offer or the damaged panel. A handler is then pressed by name and a
 * frame is run before the results are checked. Those results are the requested scenes, the match
 * held in the MyUtil statics, and the files left in the folder, where a match or file set aside is
 * recognised by its name prefix.
 */
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/platform/LocalDate.h"
#include "engine/platform/Log.h"
#include "game/popups/PopupSavedGameFound.h"
#include "game/storage/SaveDataFormat.h"
#include "tests/game/popups/ResultPopupsFixture.h"

using game::MyUtil;
using game::PopupSavedGameFound;

namespace {

class PopupSavedGameFoundTest : public ResultPopupsFixture {
protected:
    PopupSavedGameFound& OpenOffer() {
        return Open<PopupSavedGameFound>(game::ManagerPopup::Instance->TemplateSavedGame);
    }
    // A saved match of three players in card mode, then other state in memory.
    void SavedMatch() {
        // The amounts differ in digit count, so the display test covers both "$ 500" and the
        // grouped "$ 12.000".
        Roster({12000, 500, 30000});
        MyUtil::playWithCards = true;
        // ASSERT_TRUE can only be used in a function returning void. A failure leaves this helper,
        // not the test that called it.
        ASSERT_TRUE(Storage().SaveGame());
        // Memory is emptied after saving so that whatever a test later finds here must have been
        // read from the file.
        MyUtil::players.clear();
        MyUtil::transactions.clear();
        MyUtil::playWithCards = false;
    }
    // Binary mode keeps the bytes exact for whole-file comparisons. A path that cannot be opened
    // gives an empty string, not an error.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Only the prefix is compared because the rest of the name is chosen when the file is set
    // aside. Directory order is unspecified, so callers check the count before using an index.
    std::vector<std::string> DamagedFiles() const {
        std::vector<std::string> found;
        for (auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("savedGameData.bkk.damaged-"))
                found.push_back(entry.path().string());
        return found;
    }
};

TEST_F(PopupSavedGameFoundTest, ShowsTheDateAndThePlayersOfTheSave) {
    SavedMatch();
    PopupSavedGameFound& popup = OpenOffer();
    EXPECT_FALSE(popup.IsShowingDamaged());
    // The save was made moments ago, so the sentence must carry today's date.
    EXPECT_EQ(TextOf(popup.textDate), "Encontramos uma partida do dia " +
                                          engine::platform::LocalDate::Today().ToShortString() +
                                          " que não foi terminada.");
    // The popup has six fixed rows. Three saved players fill rows 0 to 2, and rows 3 to 5 show the
    // dashes with their colour marker hidden.
    const char* names[] = {"Ana", "Bruno", "Carla", "- - - - - ", "- - - - - ", "- - - - - "};
    const char* balances[] = {"$ 12.000", "$ 500", "$ 30.000", "- - - - - ", "- - - - - ", "- - - - - "};
    ASSERT_EQ(popup.playerColors.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(popup.names[i]), names[i]);
        EXPECT_EQ(TextOf(popup.balances[i]), balances[i]);
        EXPECT_EQ(popup.playerColors[i]->GetNode().ActiveInHierarchy(), i < 3);
    }
    EXPECT_EQ(popup.playerColors[1]->color, MyUtil::GetColorByEnum(Color::Green));
    EXPECT_TRUE(MyUtil::players.empty());  // only shown, not loaded
}

TEST_F(PopupSavedGameFoundTest, YesResumesTheMatchOnTheTable) {
    SavedMatch();
    PopupSavedGameFound& popup = OpenOffer();
    ASSERT_TRUE(Press(popup.GetNode(), "PopupSavedGameFound.OnClickYes"));
    Frame();
    // Comparing the whole list also proves that the scene was requested once and no other was.
    EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
    ASSERT_EQ(MyUtil::players.size(), 3u);
    EXPECT_EQ(MyUtil::players[2]->name, "Carla");
    EXPECT_EQ(MyUtil::players[2]->money, 30000);
    // There is one list per player plus the one at index 0, so three players give four.
    EXPECT_EQ(MyUtil::transactions.size(), 4u);
    EXPECT_TRUE(MyUtil::playWithCards);
    // Resuming does not use up the file: the match stays saved while it is played.
    EXPECT_TRUE(Storage().HasSavedGame());
}

TEST_F(PopupSavedGameFoundTest, NoKeepsTheMatchAsideAndStartsANewOne) {
    SavedMatch();
    // The content is taken before the tap, since No moves the file away from this path.
    const std::string saved = Read(game::ManagerStorage::SavedGamePath());
    PopupSavedGameFound& popup = OpenOffer();
    ASSERT_TRUE(Press(popup.GetNode(), "PopupSavedGameFound.OnClickNo"));
    Frame();
    EXPECT_EQ(scenes, std::vector<std::string>{"ChooseGameMode"});
    EXPECT_FALSE(Storage().HasSavedGame());
    EXPECT_TRUE(MyUtil::players.empty());
    // A wrong tap loses nothing: the unfinished match is kept whole beside the new one.
    std::vector<std::string> kept;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("savedGameData.bkk.previous-"))
            kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Read(kept[0]), saved);
}

TEST_F(PopupSavedGameFoundTest, TheDamagedPanelSaysNothingTechnical) {
    SavedMatch();
    // The bytes must be in memory before the next statement, which empties the file as it opens
    // it. The temporary stream there closes at the end of its statement, so the cut file is
    // complete when the popup reads it.
    std::string bytes = Read(game::ManagerStorage::SavedGamePath());
    // Cut inside a string: the reader's reason has parentheses of its own ("(at byte N)").
    std::ofstream(game::ManagerStorage::SavedGamePath(), std::ios::binary | std::ios::trunc) << bytes.substr(0, 123);
    PopupSavedGameFound& popup = OpenOffer();
    ASSERT_TRUE(popup.IsShowingDamaged());
    std::string message = TextOf(popup.textDamaged);
    // A search with rfind from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(message.rfind("O arquivo da partida salva está danificado. O arquivo foi guardado à parte", 0), 0u)
        << message;
    EXPECT_EQ(message.find('('), std::string::npos) << message;
    EXPECT_EQ(message.find("byte"), std::string::npos) << message;
    // Both fragments must stand in the same log line; finding them in two separate lines would not
    // count.
    bool logged = false;
    for (const std::string& line : engine::platform::Log::Lines())
        logged = logged || (line.find("danificado. (") != std::string::npos && line.find("byte") != std::string::npos);
    EXPECT_TRUE(logged) << "the technical reason goes to the log";
}

TEST_F(PopupSavedGameFoundTest, AnUnreadableFileIsKeptAsideAndANewMatchOffered) {
    const std::string damaged = "not a saved match";
    {
        // The inner scope closes the stream, so the text is on disk before the popup opens.
        std::ofstream out(game::ManagerStorage::SavedGamePath(), std::ios::binary);
        out << damaged;
    }
    PopupSavedGameFound& popup = OpenOffer();
    EXPECT_TRUE(popup.IsShowingDamaged());
    EXPECT_FALSE(popup.panelOffer->ActiveSelf());
    EXPECT_TRUE(popup.panelDamaged->ActiveInHierarchy());

    // The file has been moved merely by opening the popup, before any button is pressed.
    auto aside = DamagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(aside[0]), damaged);
    EXPECT_FALSE(Storage().HasSavedGame());
    std::string message = TextOf(popup.textDamaged);
    EXPECT_NE(message.find("danificado"), std::string::npos);
    // The player is told the bare file name, without its folder.
    EXPECT_NE(message.find(std::filesystem::path(aside[0]).filename().string()), std::string::npos);
    EXPECT_NE(message.find("Comece uma nova partida."), std::string::npos);

    ASSERT_TRUE(Press(popup.GetNode(), "PopupSavedGameFound.OnClickNewMatch"));
    Frame();
    EXPECT_EQ(scenes, std::vector<std::string>{"ChooseGameMode"});
    // Starting a new match neither deletes the file set aside nor adds a second one.
    EXPECT_EQ(DamagedFiles().size(), 1u);
}

// Whatever stands in the saved match's place (damaged bytes, a folder, a FIFO, a file beyond the size
// limit), the sentence after the reason names what was kept aside: the reason may speak of the match
// ("a partida"), so nothing may refer back to a masculine word.
TEST_F(PopupSavedGameFoundTest, TheKeptAsideSentenceAgreesWithEveryReason) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*make)(const std::string& path);
    } cases[] = {
        {"damaged", [](const std::string& path) { std::ofstream(path, std::ios::binary) << "not a saved match"; }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"oversized",
         [](const std::string& path) {
             // One byte is written and the file is then stretched to one byte past the limit,
             // which avoids producing all that content.
             std::ofstream(path, std::ios::binary) << "x";
             std::filesystem::resize_file(path, game::SaveDataFormat::MAX_FILE_BYTES + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = game::ManagerStorage::SavedGamePath();
        // The path must be free before each case, since making a folder or a FIFO fails on an
        // existing name. Removing a missing path is no error.
        std::filesystem::remove_all(path);
        c.make(path);
        PopupSavedGameFound& popup = OpenOffer();
        ASSERT_TRUE(popup.IsShowingDamaged());
        const std::string message = TextOf(popup.textDamaged);
        EXPECT_NE(message.find(". O arquivo foi guardado à parte, sem ser apagado, com o nome \""), std::string::npos)
            << message;
        EXPECT_EQ(message.find("Ele "), std::string::npos) << message;
        EXPECT_FALSE(std::filesystem::exists(path));
        // The popup is removed and a frame run so that the next case opens its own.
        popup.GetNode().Destroy();
        Frame();
    }
    // None of the cases makes the move fail, so this text is checked as a constant. Its "ele" is
    // right because "o arquivo" stands in the same sentence.
    EXPECT_EQ(PopupSavedGameFound::TEXT_DAMAGED_NOT_KEPT,
              " Também não foi possível guardar o arquivo à parte; ele será substituído quando uma nova partida for "
              "salva.");
}

TEST_F(PopupSavedGameFoundTest, AFileDamagedAfterTheOfferIsKeptAsideOnYes) {
    SavedMatch();
    PopupSavedGameFound& popup = OpenOffer();
    {
        // The offer was built from a good file, which is now replaced by one byte. Yes must
        // therefore read the file again and not rely on what the popup already showed.
        std::ofstream out(game::ManagerStorage::SavedGamePath(), std::ios::binary | std::ios::trunc);
        out << "x";
    }
    ASSERT_TRUE(Press(popup.GetNode(), "PopupSavedGameFound.OnClickYes"));
    Frame();
    // The failed load requests no scene and leaves no players behind; the same popup switches to
    // its damaged panel.
    EXPECT_TRUE(scenes.empty());
    EXPECT_TRUE(popup.IsShowingDamaged());
    EXPECT_TRUE(MyUtil::players.empty());
    EXPECT_EQ(DamagedFiles().size(), 1u);

    ASSERT_TRUE(Press(popup.GetNode(), "PopupSavedGameFound.OnClickClose"));
    Frame();
    EXPECT_EQ(Shown<PopupSavedGameFound>(), nullptr);
    EXPECT_FALSE(Storage().HasSavedGame());
}

}  // namespace
