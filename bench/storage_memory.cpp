// Peak heap of reading a saved match: the longest match the reader takes (200 000 records) against
// 64 MB files flooded with records that nothing references. The program counts every allocation, so
// "peak_MB" is the most memory the read held at once, beyond the file's bytes themselves.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/storage/SaveDataFormat.h"
#include "tests/game/storage/FloodStream.h"

namespace {

// Bytes in the blocks held now. Atomic, because operator new can be called from more than one
// thread.
std::atomic<std::size_t> live{0};
// Highest value of live since Measure last reset it.
std::atomic<std::size_t> peak{0};

// Books a fresh block under its usable size, which may exceed the size asked for; Uncount takes
// off the same figure, so the two balance. A null block becomes bad_alloc, as operator new must
// not return null.
void* Counted(void* p) {
    if (!p) throw std::bad_alloc();
    // fetch_add gives the total before the addition, so the block's size is added again to get the
    // total with it.
    std::size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    // Raises the peak without a lock: a failed exchange reloads seen, and the loop ends once this
    // total is stored or another thread has stored one at least as high.
    for (std::size_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {}
    return p;
}

// Deleting null is legal and counts nothing. The size has to be read before free, while the block
// is still valid.
void Uncount(void* p) {
    if (!p) return;
    live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

// malloc(0) may return null, which Counted would take for a failed allocation, so at least one
// byte is asked for.
void* operator new(std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t a) {
    // Rounds the size up to a multiple of the alignment, a power of two: 20 bytes at 16 become (20
    // + 15) & ~15 = 32.
    return Counted(std::aligned_alloc(static_cast<std::size_t>(a),
                                      (n + static_cast<std::size_t>(a) - 1) & ~(static_cast<std::size_t>(a) - 1)));
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { Uncount(p); }
void operator delete[](void* p) noexcept { Uncount(p); }
void operator delete(void* p, std::size_t) noexcept { Uncount(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncount(p); }
void operator delete(void* p, std::align_val_t) noexcept { Uncount(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Uncount(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Uncount(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Uncount(p); }

namespace {

using game::SaveDataFormat;
using storage_test::Flood;

game::SaveDataModel LongMatch(int records) {
    game::SaveDataModel m;
    for (int i = 0; i < 6; ++i)
        m.players.push_back(
            {i + 1, "Jogador " + std::to_string(i + 1), 10000, "0,8863#0,3412#0,2588#1", "0,4627#0,1647#0,1216#1", i});
    // Lists are indexed by player id. Ids run from 1 to 6, so seven are needed and list 0 stays
    // empty.
    m.transactions.resize(7);
    for (int k = 0; k < records; ++k) {
        const game::PlayerModel& p = m.players[static_cast<std::size_t>(k % 6)];
        std::optional<game::PlayerModel> other;
        // Every third record names a second player: k = 9 gives player 4 a record of type 3 and
        // value 900 with player 5 as the other.
        if (k % 3 == 0) other = m.players[static_cast<std::size_t>((k + 1) % 6)];
        m.transactions[static_cast<std::size_t>(p.id)].push_back({p, 1 + k % 7, 100 * k, other});
    }
    m.date = {2025, 12, 31};
    return m;
}

void Measure(benchmark::State& state, const std::vector<std::uint8_t>& bytes, bool accepted) {
    std::size_t most = 0;
    for (auto _ : state) {
        std::size_t before = live.load();
        // Starting the peak at the current level leaves out what is already held, the file's bytes
        // included. It also keeps the subtraction below from wrapping under zero.
        peak.store(before);
        auto read = SaveDataFormat::Read(bytes);
        if (read.Ok() != accepted) state.SkipWithError(accepted ? read.Error().c_str() : "the flood was read");
        most = std::max(most, peak.load() - before);
        benchmark::DoNotOptimize(&read);
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak_MB"] = static_cast<double>(most) / (1 << 20);
}

void BM_ReadLongestMatch(benchmark::State& state) { Measure(state, SaveDataFormat::Write(LongMatch(200000)), true); }

void BM_ReadFlood(benchmark::State& state) {
    auto kind = static_cast<Flood>(state.range(0));
    static const char* NAMES[] = {"records without members", "records with members", "strings", "libraries"};
    // The argument serves both as the Flood value and as the index here, so the names must follow
    // the enum's order.
    state.SetLabel(NAMES[state.range(0)]);
    // The stream is built from a match of 60 records with the reader's size limit as its target;
    // the benchmark reports an error if it is accepted.
    Measure(state, storage_test::FloodStream(LongMatch(60), kind, SaveDataFormat::MAX_FILE_BYTES), false);
}

}  // namespace

BENCHMARK(BM_ReadLongestMatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadFlood)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
