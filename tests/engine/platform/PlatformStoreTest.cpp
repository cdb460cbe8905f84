/*
 * Checks what the app keeps on disk and how it encodes dates. The fixture gives each of its tests
 * a temporary folder, where settings are written and read again, damaged files are loaded, and
 * whole files are replaced and deleted. Most settings stores here are opened from a path; the test
 * on kept copies goes through the default store and so moves the data folder before each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/FileSystem.h"
#include "engine/platform/LocalDate.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

using engine::platform::FileSystem;
using engine::platform::LocalDate;
using engine::platform::Settings;

namespace {

class PlatformStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-platform-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

TEST_F(PlatformStoreTest, SettingsKeepTypedValuesAcrossInstances) {
    std::string path = folder + "/settings.json";
    {
        // The block ends the first store before the second one opens, so what is read below comes
        // from the file. Loading a path that does not exist yet succeeds and gives an empty store.
        Settings store(path);
        ASSERT_TRUE(store.Load());
        EXPECT_TRUE(store.Entries().empty());
        store.SetInt("Mute", 1);
        store.SetFloat("MusicVolume", 0.7f);
        store.SetString("InitialValue", "-9223372036854775808");
        store.SetString("Nome", "Zé 😀");
        ASSERT_TRUE(store.Flush());
    }
    Settings again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(again.HasKey("Mute"));
    EXPECT_FALSE(again.HasKey("mute"));
    EXPECT_EQ(again.GetInt("Mute"), 1);
    EXPECT_EQ(again.GetFloat("MusicVolume"), 0.7f);
    EXPECT_EQ(again.GetString("InitialValue"), "-9223372036854775808");
    EXPECT_EQ(again.GetString("Nome"), "Zé 😀");
    // A key read as another type gives the fallback.
    EXPECT_EQ(again.GetInt("MusicVolume", -1), -1);
    EXPECT_EQ(again.GetFloat("Mute", 2.0f), 2.0f);
    std::ifstream text(path);
    std::string content((std::istreambuf_iterator<char>(text)), {});
    // The number is written in its short form, 0.7, not as the nearest float spelled out
    // (0.699999988), and still reads back to the same float.
    EXPECT_NE(content.find("\"float\": 0.7"), std::string::npos) << content;
}

TEST_F(PlatformStoreTest, DamagedSettingsFilesReadAsEmptyOrSkipTheBadEntries) {
    std::string path = folder + "/settings.json";
    // The first three are no complete JSON object, so the load fails. The last is well formed and
    // loads, but its four entries go: an integer beyond 32 bits, a float beyond its range, a
    // number under "string" and a bare value.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"[1, 2]", false},
        {"{\"Mute\": {\"int\": 1}", false},
        {"{\"Mute\": {\"int\": 99999999999}, \"A\": {\"float\": 1e300}, \"B\": {\"string\": 3}, \"C\": 5}", true},
    };
    for (auto [content, loads] : cases) {
        SCOPED_TRACE(content);
        std::ofstream(path, std::ios::trunc) << content;
        Settings store(path);
        EXPECT_EQ(store.Load().Ok(), loads);
        EXPECT_TRUE(store.Entries().empty());
    }
    std::filesystem::remove(path);
    // A folder in the file's place can be neither read nor replaced; both calls must report it.
    std::filesystem::create_directory(path);
    Settings store(path);
    EXPECT_FALSE(store.Load());
    EXPECT_FALSE(store.Flush());
}

// Entries that do not parse, or hold another type than the one declared for their key, are dropped from
// the store; the file stays as it was with a copy beside it, which later flushes leave alone, and the
// dropped keys are logged.
TEST_F(PlatformStoreTest, DroppedSettingsEntriesAreKeptInACopy) {
    // Outro has no declared type, so its entries are dropped only when they do not parse or are
    // out of range.
    Settings::ExpectType("Nivel", Settings::Type::Int);
    Settings::ExpectType("Apelido", Settings::Type::String);
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> dropped;
    };
    // Dropped keys are expected in alphabetical order, not file order: Nivel comes before Outro
    // although the file names Outro first. 4294967296 is 2^32, and -2147483649 is one below the
    // lowest 32-bit integer.
    const Case cases[] = {
        {"an integer where a string belongs", R"({"Apelido": {"int": 50000}, "Outro": {"int": 1}})", {"Apelido"}},
        {"a float where an integer belongs", R"({"Nivel": {"float": 1}})", {"Nivel"}},
        {"an integer beyond 32 bits",
         R"({"Outro": {"int": 4294967296}, "Nivel": {"int": -2147483649}})",
         {"Nivel", "Outro"}},
        {"a float beyond its range", R"({"Outro": {"float": 1e39}})", {"Outro"}},
        {"an unknown type, a bare value, two types",
         R"({"A": {"bool": true}, "B": 5, "C": {"int": 1, "float": 1}})",
         {"A", "B", "C"}},
        {"nothing wrong", R"({"Nivel": {"int": 1}, "Apelido": {"string": "x"}, "Outro": {"float": 0.5}})", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = folder + "/" + std::to_string(++n);
        std::filesystem::create_directory(data);
        std::ofstream(data + "/settings.json") << c.content;
        // The default store follows the data folder, so changing it makes Default read this case's
        // file. The log is cleared to keep messages of the previous case out of the checks.
        ASSERT_TRUE(FileSystem::SetDataFolder(data));
        engine::platform::Log::Clear();
        Settings& store = Settings::Default();
        EXPECT_EQ(store.Dropped(), c.dropped);
        for (const std::string& key : c.dropped) EXPECT_FALSE(store.HasKey(key)) << key;
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            if (entry.path().filename().string().starts_with("settings.json.damaged-"))
                copies.push_back(entry.path().string());
        auto text = [](const std::string& path) {
            std::ifstream in(path);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(text(data + "/settings.json"), c.content);
        if (c.dropped.empty()) {
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(store.KeptCopy(), "");
            EXPECT_TRUE(engine::platform::Log::Lines().empty());
            continue;
        }
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(store.KeptCopy(), copies[0]);
        EXPECT_EQ(text(copies[0]), c.content);
        std::string keys;
        for (const std::string& key : c.dropped) keys += (keys.empty() ? "" : ", ") + key;
        EXPECT_TRUE(engine::platform::Log::Contains("settings: entries of a wrong type or out of range dropped (" +
                                                    keys + "); the file is kept as \"" + copies[0] + "\""));
        // Flush rewrites settings.json without the dropped entries, so from here on the copy is
        // what still holds them.
        store.SetInt("Nivel", 2);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(text(copies[0]), c.content);
        EXPECT_TRUE(store.Damage().empty());
    }
}

TEST_F(PlatformStoreTest, AtomicWriteReplacesWholeFilesOnly) {
    std::string path = folder + "/data.bin";
    std::vector<std::uint8_t> first(1000, 1), second(10, 2);
    auto written = FileSystem::WriteFileAtomic(path, first);
    ASSERT_TRUE(written) << written.Error();
    written = FileSystem::WriteFileAtomic(path, second);
    ASSERT_TRUE(written) << written.Error();
    // The limit is inclusive: 10 bytes pass with 10 and fail with 9. Getting exactly the second
    // content also shows that nothing of the longer first file remains.
    auto read = FileSystem::ReadFile(path, 10);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), second);
    read = FileSystem::ReadFile(path, 9);
    EXPECT_FALSE(read);
    EXPECT_NE(read.Error().find("larger than 9 bytes"), std::string::npos) << read.Error();
    EXPECT_EQ(FileSystem::LastErrorCode(), EFBIG);

    EXPECT_FALSE(FileSystem::WriteFileAtomic(folder + "/missing/data.bin", second));
    EXPECT_EQ(FileSystem::LastErrorCode(), ENOENT);
    // A folder that is not empty cannot be replaced by a file, so this write must fail, and the
    // count below shows that it leaves no temporary file behind.
    std::filesystem::create_directories(folder + "/busy/x");
    EXPECT_FALSE(FileSystem::WriteFileAtomic(folder + "/busy", second));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);  // data.bin and busy

    EXPECT_TRUE(FileSystem::DeleteFile(path));
    EXPECT_TRUE(FileSystem::DeleteFile(path));
    EXPECT_FALSE(FileSystem::Exists(path));
}

TEST(LocalDate, DateTimeOfLocalMidnight) {
    // Values as the .NET serializer writes DateTime(y, m, d, 0, 0, 0, DateTimeKind.Local).
    const std::pair<LocalDate, std::uint64_t> cases[] = {
        {{2024, 3, 15}, 0x88DC4482DB924000ULL},
        {{1, 1, 1}, 0x8000000000000000ULL},
        {{2000, 2, 29}, (std::uint64_t{2} << 62) | 630873792000000000ULL},
        {{9999, 12, 31}, (std::uint64_t{2} << 62) | 3155378112000000000ULL},
    };
    for (auto [date, raw] : cases) {
        // The top two bits hold the kind, 2 for local, and the low 62 the ticks of 100 ns since 1
        // January of year 1. A day is 864000000000 ticks: 2000-02-29 comes 730178 days after the
        // start, which gives 630873792000000000.
        EXPECT_EQ(date.ToDateTimeLocalMidnight(), raw) << date.ToIsoString();
        EXPECT_EQ(LocalDate::FromDateTime(raw), date);
        EXPECT_EQ(LocalDate::FromDateTime(raw + 863999999999ULL), date);  // the last tick of the day
    }
    // The first tick after 9999-12-31, 3652059 whole days from the start, is beyond the calendar.
    EXPECT_EQ(LocalDate::FromDateTime(3155378976000000000ULL), std::nullopt);
    EXPECT_EQ((LocalDate{2024, 3, 5}).ToShortString(), "05/03/2024");
    // 2024 is a leap year, yet February has no 30th: the day is checked against its month. A month
    // of one digit is refused as well.
    EXPECT_EQ(LocalDate::FromIsoString("2024-02-30"), std::nullopt);
    EXPECT_EQ(LocalDate::FromIsoString("2023-12-31"), (LocalDate{2023, 12, 31}));
    EXPECT_EQ(LocalDate::FromIsoString("2023-1-31"), std::nullopt);
}

}  // namespace
