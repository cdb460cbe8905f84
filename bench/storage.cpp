// Save and load of the saved match: a typical match (6 players, 300 records), a longer one (600) and a
// very long one (20 000). "Save" is what SaveGame does before the file write (snapshots of MyUtil's
// match, then the MS-NRBF encoding into memory); "load" is what LoadGame does after reading the file
// (decoding, checks, new players and records for MyUtil). SaveGameToFile adds the atomic file write.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/FileSystem.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/SaveDataFormat.h"

using game::ManagerStorage;
using game::MyUtil;
using game::SaveDataFormat;
using Type = game::Transaction::TransactionType;

namespace {

void Match(int records) {
    MyUtil::Reset();
    const char* names[] = {"Ana Lúcia", "Bruno", "Carla", "Davi", "Zé 😀", "Fernanda"};
    for (int i = 0; i < 6; ++i) {
        auto c = static_cast<MyUtil::ColorPinType>(i);
        MyUtil::players.push_back(std::make_shared<game::Player>(i + 1, names[i], 10000, MyUtil::GetColorByEnum(c),
                                                                 MyUtil::GetDisabledColorByEnum(c), c));
    }
    game::Ledger::Open(10000);
    int made = 6;
    for (int k = 0; made < records; ++k) {
        auto& a = MyUtil::players[static_cast<std::size_t>(k % 6)];
        auto& b = MyUtil::players[static_cast<std::size_t>((k + 1) % 6)];
        if (k % 3 == 0) {
            game::Ledger::RecordTransfer(a, b, 1500);
            made += 2;
        } else {
            game::Ledger::Append(a, k % 3 == 1 ? Type::PayBank : Type::ReceiveSalary, 100 * k);
            ++made;
        }
    }
}

game::SaveDataModel Snapshot() {
    game::SaveDataModel model;
    model.players = ManagerStorage::CastToListPlayerModel(MyUtil::players);
    model.transactions = ManagerStorage::CastToTransactionModel(MyUtil::transactions);
    model.playWithCards = MyUtil::playWithCards;
    model.date = {2025, 6, 1};
    return model;
}

void BM_Save(benchmark::State& state) {
    Match(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        SaveDataFormat::Write(Snapshot(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_Load(benchmark::State& state) {
    Match(static_cast<int>(state.range(0)));
    auto bytes = SaveDataFormat::Write(Snapshot());
    for (auto _ : state) {
        auto model = SaveDataFormat::Read(bytes);
        if (!model) state.SkipWithError(model.Error().c_str());
        MyUtil::players = ManagerStorage::CastToListPlayer(model.Value().players);
        MyUtil::transactions = ManagerStorage::CastToTransaction(model.Value().transactions);
        benchmark::DoNotOptimize(MyUtil::transactions.data());
    }
}

// The two halves of the work apart: the MS-NRBF encoding of a ready snapshot, and the decoding with its
// checks into a model, without the conversions from and to MyUtil's players and records.
void BM_Encode(benchmark::State& state) {
    Match(static_cast<int>(state.range(0)));
    auto model = Snapshot();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        SaveDataFormat::Write(model, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_Decode(benchmark::State& state) {
    Match(static_cast<int>(state.range(0)));
    auto bytes = SaveDataFormat::Write(Snapshot());
    for (auto _ : state) {
        auto model = SaveDataFormat::Read(bytes);
        if (!model) state.SkipWithError(model.Error().c_str());
        benchmark::DoNotOptimize(&model);
    }
}

void BM_SaveGameToFile(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "maq-bench-XXXXXX").string();
    std::string folder = mkdtemp(pattern.data());
    engine::platform::FileSystem::SetDataFolder(folder);
    Match(static_cast<int>(state.range(0)));
    ManagerStorage storage;
    for (auto _ : state) {
        if (!storage.SaveGame()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_Save)->Arg(300)->Arg(600)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Arg(300)->Arg(600)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode)->Arg(300)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode)->Arg(300)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGameToFile)->Arg(300)->Arg(20000)->Unit(benchmark::kMicrosecond);
