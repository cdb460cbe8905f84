// A long random play on the real game table: a seeded monkey taps the buttons a player can see, types
// amounts on the keypad, presses the back key, lays cards (good, of nobody, garbage) on the glass and
// catches the coin game's items, in both identification modes, with six players and with two, with the
// bonus game on and off. Every time the saved match changes on disk it is read back and checked against
// the match in memory and the bank's rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/input/HitTest.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Button.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MatchJournal.h"
#include "game/minigame/ItemMiniGame.h"
#include "game/popups/ManagerUnexpected.h"
#include "game/popups/PopupCard.h"
#include "game/services/ScreenInputValue.h"
#include "game/storage/MatchJournalFile.h"
#include "game/storage/SaveDataModel.h"
#include "game/table/ScreenGameOver.h"
#include "tests/game/monkey/PlayRig.h"

namespace monkey_test {
namespace {

using engine::input::InputEvent;
using engine::input::Key;
using engine::scene::Node;
using engine::scene::Vector2;
using game::ManagerGame;
using game::MyUtil;
using game::Transaction;
using TType = Transaction::TransactionType;

constexpr std::size_t ACTIONS_KEPT = 50;
constexpr std::int64_t INITIAL_MONEY = 1500;
constexpr float PI = 3.14159265f;

// ---- The bank's rules on a saved match ----

// The signed sum of a list of records.
std::int64_t LedgerSum(const std::vector<game::TransactionModel>& list) {
    std::int64_t sum = 0;
    for (const auto& record : list) {
        const auto type = static_cast<TType>(record.transactionType);
        sum += std::string(game::Ledger::Sign(type)) == "-" ? -record.valuePrice : record.valuePrice;
    }
    return sum;
}

// Empty when the saved match keeps the rules: one list per player id (list 0 empty), each record in its
// player's list, every balance equal to the signed sum of its records (the opening record included),
// and every payment to a player matched by that player's deposit of the same amount from the payer.
// A reset of life replaces a player's list, so payments to or from the players in `resetIds` may have
// lost their other half.
std::string CheckRules(const game::SaveDataModel& model, const std::set<std::int32_t>& resetIds = {}) {
    std::ostringstream out;
    if (model.transactions.size() != model.players.size() + 1)
        out << "ledger has " << model.transactions.size() << " lists for " << model.players.size() << " players; ";
    if (!model.transactions.empty() && !model.transactions[0].empty()) out << "list 0 is not empty; ";
    std::map<std::tuple<std::int32_t, std::int32_t, std::int64_t>, int> transfers;  // payer, receiver, value
    std::int64_t paid = 0, received = 0;
    for (const auto& player : model.players) {
        if (player.id < 1 || static_cast<std::size_t>(player.id) >= model.transactions.size()) {
            out << player.name << " has id " << player.id << " outside the ledger; ";
            continue;
        }
        const auto& list = model.transactions[static_cast<std::size_t>(player.id)];
        if (list.empty() || list.front().transactionType != static_cast<std::int32_t>(TType::InitialMoney))
            out << player.name << "'s list does not open with the initial money; ";
        const std::int64_t sum = LedgerSum(list);
        if (sum != player.money)
            out << player.name << " has " << player.money << " but the ledger says " << sum << "; ";
        for (const auto& record : list) {
            if (!record.player || record.player->id != player.id)
                out << "a record in " << player.name << "'s list belongs to someone else; ";
            const auto type = static_cast<TType>(record.transactionType);
            if (type != TType::PayPlayer && type != TType::ReceivePlayer) {
                if (record.playerDestiny) out << player.name << " has a bank record naming another player; ";
                continue;
            }
            if (!record.playerDestiny) {
                out << player.name << " has a transfer naming nobody; ";
                continue;
            }
            if (resetIds.count(player.id) || resetIds.count(record.playerDestiny->id)) continue;
            if (type == TType::PayPlayer) {
                paid += record.valuePrice;
                ++transfers[{player.id, record.playerDestiny->id, record.valuePrice}];
            } else {
                received += record.valuePrice;
                --transfers[{record.playerDestiny->id, player.id, record.valuePrice}];
            }
        }
    }
    if (paid != received) out << "players paid " << paid << " to players but received " << received << "; ";
    for (const auto& [key, count] : transfers)
        if (count != 0)
            out << "payment " << std::get<0>(key) << " -> " << std::get<1>(key) << " of " << std::get<2>(key)
                << " is unmatched (" << count << "); ";
    return out.str();
}

game::SaveDataModel MemorySnapshot() {
    game::SaveDataModel model;
    model.players = game::ManagerStorage::CastToListPlayerModel(MyUtil::players);
    model.transactions = game::ManagerStorage::CastToTransactionModel(MyUtil::transactions);
    model.playWithCards = MyUtil::playWithCards;
    return model;
}

// Empty when the file holds the match in memory: roster order, ids, names, balances, every record.
std::string CompareWithMemory(const game::SaveDataModel& file) {
    game::SaveDataModel memory = MemorySnapshot();
    std::ostringstream out;
    if (file.players != memory.players) {
        out << "roster differs: file";
        for (const auto& p : file.players) out << " " << p.name << "=" << p.money;
        out << ", memory";
        for (const auto& p : memory.players) out << " " << p.name << "=" << p.money;
        out << "; ";
    }
    if (file.transactions != memory.transactions) out << "ledger differs from memory; ";
    if (file.playWithCards != memory.playWithCards) out << "mode differs; ";
    return out.str();
}

TEST(MonkeyRulesTest, CheckRulesFindsMoneyOutOfBalance) {
    using game::PlayerModel;
    using game::TransactionModel;
    PlayerModel ana{1, "Ana", 900, "", "", 0}, beto{2, "Beto", 1100, "", "", 2};
    auto record = [](const PlayerModel& p, TType type, std::int64_t value, std::optional<PlayerModel> other = {}) {
        return TransactionModel{p, static_cast<std::int32_t>(type), value, other};
    };
    game::SaveDataModel model;
    model.players = {ana, beto};
    model.transactions = {{},
                          {record(ana, TType::InitialMoney, 1000), record(ana, TType::PayPlayer, 100, beto)},
                          {record(beto, TType::InitialMoney, 1000), record(beto, TType::ReceivePlayer, 100, ana)}};
    EXPECT_EQ(CheckRules(model), "");

    game::SaveDataModel charged = model;  // a payer charged without his record
    charged.transactions[1].pop_back();
    charged.transactions[2].pop_back();
    charged.players[1].money = 1000;
    EXPECT_NE(CheckRules(charged).find("Ana has 900 but the ledger says 1000"), std::string::npos);

    game::SaveDataModel oneSided = model;  // a deposit without its payment
    oneSided.transactions[1].pop_back();
    oneSided.players[0].money = 1000;
    EXPECT_NE(CheckRules(oneSided).find("paid 0 to players but received 100"), std::string::npos);
    // Ana's life reset: her half of the payment is gone with her old list.
    EXPECT_EQ(CheckRules(oneSided, {1}), "");
}

// The test's own bookkeeping of a match: the final balance's corrections (in memory only, outside the
// ledger by design) and the players whose lists a reset of life replaced.
struct Books {
    // The final balance's corrections by player id since the match began.
    std::map<std::int32_t, std::int64_t> corrections;
    // The records of each list at the last save.
    std::vector<std::size_t> seenRecords;
    std::set<std::int32_t> resetIds;

    // The match with its balances as the ledger knows them: the corrections are outside it by design,
    // kept in memory and written only by a later operation's save.
    // Records carry their players as they are, so their copies are put back as well.
    game::SaveDataModel WithoutCorrections(game::SaveDataModel model) const {
        auto undo = [this](game::PlayerModel& player) {
            if (auto c = corrections.find(player.id); c != corrections.end()) player.money -= c->second;
        };
        for (auto& player : model.players) undo(player);
        for (auto& list : model.transactions)
            for (auto& record : list) {
                if (record.player) undo(*record.player);
                if (record.playerDestiny) undo(*record.playerDestiny);
            }
        return model;
    }

    // A list shorter than at the last save was replaced by a reset of life; a ledger of opening records
    // only is a new match, in which nobody has been reset yet (nobody's transfers can have lost a half).
    void NoteResets(const game::SaveDataModel& model) {
        bool fresh = true;
        for (std::size_t id = 1; id < model.transactions.size(); ++id)
            fresh = fresh && model.transactions[id].size() == 1;
        if (fresh) {
            resetIds.clear();
        } else {
            for (std::size_t id = 1; id < model.transactions.size() && id < seenRecords.size(); ++id)
                if (model.transactions[id].size() < seenRecords[id]) resetIds.insert(static_cast<std::int32_t>(id));
        }
        // A reset also ends the final balance's corrections of that player, in a fresh match as well: his
        // balance is the opening again.
        for (const auto& player : model.players) {
            if (player.id < 1 || static_cast<std::size_t>(player.id) >= model.transactions.size()) continue;
            const auto& list = model.transactions[static_cast<std::size_t>(player.id)];
            if (list.size() == 1 && list.front().transactionType == static_cast<std::int32_t>(TType::InitialMoney) &&
                list.front().valuePrice == player.money)
                corrections.erase(player.id);
        }
    }
};

// The final balance corrects Ana (+500) and Beto (+200) in a match that holds only its opening records;
// then Ana's life is reset, whose save writes her new opening balance and Beto's corrected one. The
// bookkeeping drops Ana's correction (her balance is the opening again) and keeps Beto's; so also in a
// match that had records before.
TEST(MonkeyRulesTest, AResetOfLifeEndsThatPlayersCorrections) {
    using game::PlayerModel;
    using game::TransactionModel;
    auto record = [](const PlayerModel& p, TType type, std::int64_t value, std::optional<PlayerModel> other = {}) {
        return TransactionModel{p, static_cast<std::int32_t>(type), value, other};
    };
    struct Case {
        const char* name;
        bool betoHasRecords;  // Beto received 300 from the bank before the final balance
    } cases[] = {{"only opening records", false}, {"with records", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t betoLedger = c.betoHasRecords ? 1300 : 1000;
        PlayerModel ana{1, "Ana", 1000, "", "", 0}, beto{2, "Beto", betoLedger + 200, "", "", 2};
        game::SaveDataModel model;
        model.players = {ana, beto};
        model.transactions = {{}, {record(ana, TType::InitialMoney, 1000)}, {record(beto, TType::InitialMoney, 1000)}};
        if (c.betoHasRecords) model.transactions[2].push_back(record(beto, TType::ReceiveBank, 300));

        Books books;
        books.seenRecords = {0, 1, c.betoHasRecords ? 2u : 1u};
        books.corrections = {{1, 500}, {2, 200}};
        books.NoteResets(model);
        EXPECT_EQ(books.corrections, (std::map<std::int32_t, std::int64_t>{{2, 200}}));
        EXPECT_EQ(CheckRules(books.WithoutCorrections(model), books.resetIds), "");
    }
}

// ---- The monkey ----

struct Tappable {
    engine::ui::Button* button;
    Vector2 pixels;
    std::string label;
    int weight;
};

class Monkey {
public:
    Monkey(PlayRig& rig, std::uint64_t seed, const std::vector<Seat>& seats) : rig(rig), random(seed), seed(seed) {
        for (const Seat& seat : seats) roster.push_back(seat.colour);
        for (int c = 0; c < static_cast<int>(Colour::TOTAL); ++c)
            if (std::find(roster.begin(), roster.end(), static_cast<Colour>(c)) == roster.end())
                strangers.push_back(static_cast<Colour>(c));
        fileStamp = Stamp();
    }

    // Plays until `frames` frames have passed or a rule breaks; returns the fault, empty when none.
    std::string Play(int frames) {
        while (frame < frames && fault.empty()) {
            try {
                Act();
            } catch (const std::exception& e) {
                fault = std::string("exception: ") + e.what();
            }
        }
        return fault;
    }

    std::string Report() const {
        std::ostringstream out;
        out << "seed " << seed << ", frame " << frame << ", mode " << (MyUtil::playWithCards ? "cards" : "colours")
            << ", " << roster.size() << " players\nlast actions:\n";
        for (const auto& action : actions) out << "  " << action << "\n";
        return out.str();
    }

    std::string Summary() const {
        std::ostringstream out;
        out << saves << " saves, " << restarts << " table restarts, " << newMatches << " new matches, "
            << correctionsMade << " final-balance corrections, " << cardsDealt << " event cards (" << dealerChecks
            << " dealer checks), " << undone << " undone; recorded:";
        static const char* const NAMES[] = {"initial",       "payBank", "receiveBank", "payPlayer",
                                            "receivePlayer", "payGift", "receiveGift", "salary"};
        for (const auto& [type, count] : recorded)
            out << " " << (type >= 0 && type < 8 ? NAMES[type] : "other") << "=" << count;
        return out.str();
    }

    int saves = 0;
    int restarts = 0;
    int newMatches = 0;
    int correctionsMade = 0;
    int cardsDealt = 0;
    // The dealer's checks (a due wait on the idle table with no popup open: each draws a card 80 times in 100).
    int dealerChecks = 0;

private:
    // ---- Frames and the checks after each ----

    void Step(int count = 1) {
        for (int i = 0; i < count && fault.empty(); ++i) {
            const ManagerGame* before = ManagerGame::Instance;
            const bool correcting = FinalBalanceOpen();
            const std::map<std::int32_t, std::int64_t> moneyBefore = Balances();
            engine::scene::Handle<game::ManagerUnexpected> dealer(Dealer());
            const float counted = dealer ? dealer->counter : 0.0f;
            rig.Frame();
            if (const game::ManagerUnexpected* d = dealer.Get(); d && d->counter < counted) ++dealerChecks;
            ++frame;
            if (ManagerGame::Instance != before && before) ++restarts;
            // While the final balance is open, money moves only by its corrections.
            if (correcting)
                for (const auto& [id, money] : Balances())
                    if (auto was = moneyBefore.find(id); was != moneyBefore.end() && money != was->second) {
                        books.corrections[id] += money - was->second;
                        ++correctionsMade;
                    }
            if (LedgerReopened()) books.corrections.clear();
            CheckAfterFrame();
        }
    }

    // ---- The final balance's corrections ----

    static bool FinalBalanceOpen() {
        const ManagerGame* table = ManagerGame::Instance;
        Node* screen = table ? table->popupStep2.Get() : nullptr;
        return screen && screen->GetComponentInChildren<game::ScreenGameOver>() != nullptr;
    }
    static std::map<std::int32_t, std::int64_t> Balances() {
        std::map<std::int32_t, std::int64_t> money;
        for (const auto& player : MyUtil::players)
            if (player) money[player->id] = player->money;
        return money;
    }
    // A match opened again (a restart): every list holds only its initial money, every balance equal to it.
    static bool LedgerReopened() {
        for (const auto& player : MyUtil::players) {
            if (!player || player->id < 1 || static_cast<std::size_t>(player->id) >= MyUtil::transactions.size())
                return false;
            const auto& list = MyUtil::transactions[static_cast<std::size_t>(player->id)];
            if (list.size() != 1 || list.front().transactionType != TType::InitialMoney ||
                list.front().valuePrice != player->money)
                return false;
        }
        return true;
    }
    void CheckAfterFrame() {
        if (game::ManagerScene::Instance &&
            game::ManagerScene::Instance->actualScene != game::ManagerScene::SceneType::Game) {
            // The match was ended from the settings: the same family starts a new one.
            Log("the match ended; a new one starts");
            ++newMatches;
            rig.NewMatch();
            books.corrections.clear();
        }
        if (const auto stamp = Stamp(); stamp != fileStamp) {
            fileStamp = stamp;
            // Ending the match erases the file; the new match writes it again.
            if (trace)
                std::printf("f%d the saved match changed (%lld bytes)\n", frame,
                            static_cast<long long>(std::get<1>(stamp)));
            if (std::get<1>(stamp) >= 0) {
                ++saves;
                CheckSavedMatch();
                if (!fault.empty()) return;
            }
        }
        const game::PopupCard* card = OpenCard();
        if (card && card != lastCard) {
            ++cardsDealt;
            Log("an event card: " + card->cardUnexpected.title);
        }
        lastCard = card;
        // Back on the menu with no transfer and no event card under way, the memory keeps the rules as
        // well, and holds nothing the saved match lacks (the roster's order aside: the ranking sorts it
        // unsaved).
        const ManagerGame* table = ManagerGame::Instance;
        if (table && table->step == 1 && !table->isPayingPlayer && !card) {
            game::SaveDataModel memory = books.WithoutCorrections(MemorySnapshot());
            if (std::string broken = CheckRules(memory, books.resetIds); !broken.empty()) {
                fault = "in memory on the menu: " + broken;
                return;
            }
            if (lastSaved && !SameMatch(memory, *lastSaved))
                fault = "on the menu the match in memory differs from the saved one: " +
                        CompareWithMemory(ById(*lastSaved));
        }
    }

    game::ManagerUnexpected* Dealer() {
        Node* node = rig.Tree().SceneRoot().Find("Unexpected");
        return node && !node->IsDestroying() ? node->GetComponent<game::ManagerUnexpected>() : nullptr;
    }

    const game::PopupCard* OpenCard() {
        const Node* layer = rig.Tree().SceneRoot().Find("CanvasPopup");
        if (!layer) return nullptr;
        for (const auto& child : layer->Children())
            if (!child->IsDestroying())
                if (const auto* card = child->GetComponent<game::PopupCard>()) return card;
        return nullptr;
    }

    static game::SaveDataModel ById(game::SaveDataModel model) {
        std::sort(model.players.begin(), model.players.end(),
                  [](const game::PlayerModel& a, const game::PlayerModel& b) { return a.id < b.id; });
        return model;
    }
    static bool SameMatch(const game::SaveDataModel& a, const game::SaveDataModel& b) {
        const game::SaveDataModel x = ById(a), y = ById(b);
        return x.players == y.players && x.transactions == y.transactions && x.playWithCards == y.playWithCards;
    }

    void CheckSavedMatch() {
        auto saved = game::ManagerStorage::ReadSaveFile(game::ManagerStorage::SavedGamePath());
        if (!saved) {
            fault = "the saved match does not read back: " + saved.Error();
            return;
        }
        const game::SaveDataModel& model = saved.Value();
        books.NoteResets(model);
        std::string broken = CompareWithMemory(model) + CheckRules(books.WithoutCorrections(model), books.resetIds);
        if (!broken.empty()) {
            fault = "at a save: " + broken;
            return;
        }
        lastSaved = books.WithoutCorrections(model);
        const std::size_t undoneBefore = undone;
        CheckJournal(model);
        if (!fault.empty()) return;
        // A save after an undo takes records away (or gives a reset list back): nothing was added.
        if (undone != undoneBefore) {
            books.seenRecords.assign(model.transactions.size(), 0);
            for (std::size_t id = 0; id < model.transactions.size(); ++id)
                books.seenRecords[id] = model.transactions[id].size();
            return;
        }
        // What the save added, for the run's summary; a gift among what it added moves money between the
        // players only (what the receiver got, the givers paid).
        if (books.seenRecords.size() != model.transactions.size())
            books.seenRecords.assign(model.transactions.size(), 0);
        std::int64_t giftsReceived = 0, giftsPaid = 0;
        for (std::size_t id = 0; id < model.transactions.size(); ++id) {
            const auto& list = model.transactions[id];
            if (list.size() < books.seenRecords[id]) books.seenRecords[id] = 0;
            for (std::size_t k = books.seenRecords[id]; k < list.size(); ++k) {
                ++recorded[list[k].transactionType];
                if (list[k].transactionType == static_cast<std::int32_t>(TType::ReceiveGift))
                    giftsReceived += list[k].valuePrice;
                if (list[k].transactionType == static_cast<std::int32_t>(TType::PayGift))
                    giftsPaid += list[k].valuePrice;
            }
            books.seenRecords[id] = list.size();
        }
        if (giftsReceived != giftsPaid)
            fault = "a gift did not conserve the players' money: received " + std::to_string(giftsReceived) +
                    ", paid " + std::to_string(giftsPaid);
    }

    // The journal beside the save is the one in memory, belongs to this save (its link is the save's ledger
    // lengths and balances) and covers every saved record; undo stays possible only over journaled movements.
    void CheckJournal(const game::SaveDataModel& model) {
        auto journal = game::MatchJournalFile::Read(game::MatchJournalFile::Path());
        if (!journal) {
            fault = "the journal does not read back: " + journal.Error();
            return;
        }
        if (!(journal.Value() == game::MatchJournal::journal)) {
            fault = "the journal on disk differs from the one in memory";
            return;
        }
        const auto& link = journal.Value().link;
        bool belongs = link.lengths.size() == model.transactions.size();
        for (std::size_t k = 0; belongs && k < model.transactions.size(); ++k)
            belongs = link.lengths[k] == static_cast<std::int64_t>(model.transactions[k].size());
        for (const auto& player : model.players) {
            bool found = false;
            for (const auto& b : link.balances) found = found || (b.player == player.id && b.after == player.money);
            belongs = belongs && found;
        }
        if (!belongs) {
            fault = "the journal does not belong to the save it was written with";
            return;
        }
        if (game::MatchJournal::Reconcile() != game::MatchJournal::Reconciliation::Matched)
            fault = "the journal does not cover the saved records";
        undone = 0;
        for (const auto& entry : journal.Value().entries) undone += entry.undone ? 1 : 0;
    }

    // What identifies one write of the file: the atomic write puts a new file in place each time.
    using FileStamp = std::tuple<std::uint64_t, std::int64_t, std::int64_t, std::int64_t>;
    static FileStamp Stamp() {
        struct stat info {};
        if (::stat(game::ManagerStorage::SavedGamePath().c_str(), &info) != 0) return {0, -1, 0, 0};
        return {static_cast<std::uint64_t>(info.st_ino), static_cast<std::int64_t>(info.st_size),
                static_cast<std::int64_t>(info.st_mtim.tv_sec), static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
    }

    void Log(const std::string& what) {
        const ManagerGame* table = ManagerGame::Instance;
        actions.push_back("f" + std::to_string(frame) + " s" + std::to_string(table ? table->step : 0) +
                          (table && table->isPayingPlayer ? "t " : " ") + what);
        if (trace) std::printf("%s\n", actions.back().c_str());
        if (actions.size() > ACTIONS_KEPT) actions.pop_front();
    }

    // ---- Choosing what to do ----

    bool Chance(int percent) { return random.Below(100) < percent; }

    // The strip is still on its way to the step on show.
    static bool Sliding() {
        const ManagerGame* table = ManagerGame::Instance;
        if (!table || !table->tweenMain) return false;
        const engine::scene::Vector3 targets[] = {ManagerGame::POS_MAIN_1, ManagerGame::POS_MAIN_2,
                                                  ManagerGame::POS_MAIN_3, ManagerGame::POS_MAIN_4};
        if (table->step < 1 || table->step > 4) return false;
        return !(table->tweenMain->GetNode().position == targets[table->step - 1]);
    }

    // Stretches of play alternate: a player who finishes what he started (waits for the slides, uses
    // the screen on show, lays his own cards) and a child who hits anything at any moment.
    void Act() {
        if (stretch <= 0) {
            focused = Chance(70);
            stretch = focused ? random.Range(15, 40) : random.Range(4, 15);
            std::string balances;
            for (const auto& player : MyUtil::players)
                balances += " " + player->name + "=" + std::to_string(player->money);
            Log((focused ? "-- a player plays;" : "-- a child plays;") + balances);
        }
        --stretch;
        if (focused)
            ActFocused();
        else
            ActWildly();
    }

    void ActFocused() {
        if (Sliding()) {
            Wait(random.Range(5, 30));
            return;
        }
        const bool cards = MyUtil::playWithCards;
        game::ScreenInputValue* keypad = KeypadOnShow();
        const ManagerGame* table = ManagerGame::Instance;
        if (table && table->step >= 2 && Chance(6)) {
            // Done looking (a statement), a wrong operation, a payer without the money: one step back.
            if (Node* back = table->buttonBack.Get())
                if (auto* button = back->GetComponent<engine::ui::Button>())
                    if (auto point = TapPoint(*button)) {
                        Tap(*point, LabelOf(*button));
                        return;
                    }
        }
        if (CatchItem(Chance(85))) {
            Step(random.Below(6));
            return;
        }
        if (cards && AnyReaderArmed() && Chance(70)) {
            LayCard(/*ownCard=*/true);
        } else if (keypad && Chance(80)) {
            TypeAmount(*keypad, true);
        } else {
            TapButton(/*focus=*/true);
        }
        Step(Chance(50) ? random.Below(4) : random.Range(10, 40));
    }

    void ActWildly() {
        const bool cards = MyUtil::playWithCards;
        const bool readerArmed = cards && AnyReaderArmed();
        game::ScreenInputValue* keypad = KeypadOnShow();
        const int roll = random.Below(100);
        if (readerArmed && roll < 40) {
            LayCard(false);
        } else if (keypad && roll < 35) {
            TypeAmount(*keypad, false);
        } else if (roll < 62) {
            TapButton(false);
        } else if (roll < 67) {
            DoubleTap();
        } else if (roll < 72) {
            TwoHands();
        } else if (roll < 84) {
            Wait(random.Range(10, 90));
        } else if (roll < 91) {
            PressKey(Chance(70) ? Key::Escape : (Chance(50) ? Key::AcBack : Key::Keypad0));
        } else if (roll < 96) {
            if (cards)
                LayCard(false);
            else
                TapAnywhere();
        } else if (cards && Chance(50)) {
            static constexpr Key SHORTCUTS[] = {Key::Keypad1, Key::Keypad2, Key::Keypad3,
                                                Key::Keypad4, Key::Keypad5, Key::Keypad6};
            PressKey(SHORTCUTS[random.Below(6)]);
        } else {
            TapAnywhere();
        }
        // Mostly a quick next move, now and then a pause long enough for a slide to end.
        Step(Chance(70) ? random.Below(4) : random.Range(10, 70));
    }

    void Wait(int frames) {
        Log("wait " + std::to_string(frames));
        Step(frames);
    }

    // ---- Buttons ----

    static std::string LabelOf(const engine::ui::Button& button) {
        if (!button.onClick.empty()) return button.onClick.front().FullName();
        return button.GetNode().Path();
    }

    // Where a tap reaches the button: its centre, when that is on screen, drawn and not covered.
    std::optional<Vector2> TapPoint(engine::ui::Button& button) {
        Node& node = button.GetNode();
        if (!button.IsLive() || !button.interactable || node.IsDestroying()) return std::nullopt;
        if (engine::input::HitTest::AccumulatedAlpha(node) <= 0.0f) return std::nullopt;
        const Vector2 centre = engine::scene::WorldTransform(node).Apply({0.0f, 0.0f});
        const Vector2 screen = rig.Tree().ScreenSize();
        if (std::abs(centre.x) > screen.x * 0.5f || std::abs(centre.y) > screen.y * 0.5f) return std::nullopt;
        Node* hit = engine::input::HitTest::Pick(rig.Tree(), centre);
        if (!hit || engine::input::PointerDispatch::HandlerFor(hit) != &button) return std::nullopt;
        return engine::input::Input::Main().LayoutToPixels(centre);
    }

    static bool IsInside(const Node* node, const Node* ancestor) {
        for (; node; node = node->Parent())
            if (node == ancestor) return true;
        return false;
    }

    // Restart, finish and the yes of their question: a player who is playing seldom takes them.
    static bool EndsTheMatch(const engine::ui::Button& button) {
        for (const auto& handler : button.onClick)
            if (handler.method == "OnClickRestartGame" || handler.method == "OnClickFinishGame" ||
                handler.FullName() == "PopupMessageTitle.OnClickYes")
                return true;
        return false;
    }

    static bool IsSeeAll(const engine::ui::Button& button) {
        for (const auto& handler : button.onClick)
            if (handler.FullName() == "ScreenBalance.OnClickSeeAll") return true;
        return false;
    }

    // The menu's Desfazer and Histórico, tapped now and then like any menu button of a family's match.
    static bool IsHistoryOrUndo(const engine::ui::Button& button) {
        for (const auto& handler : button.onClick)
            if (handler.FullName() == "ManagerGame.OnClickUndo" || handler.FullName() == "ManagerGame.OnClickHistory")
                return true;
        return false;
    }

    static bool ClosesAPopup(const engine::ui::Button& button) {
        for (const auto& handler : button.onClick)
            if (handler.method == "OnClickClose" || handler.method == "OnClickOk" || handler.method == "OnClickNo" ||
                handler.method == "OnClickStart")
                return true;
        return false;
    }

    // The buttons a tap reaches now. A focused player uses the screen on show and closes the popups, and
    // the menu when no operation is open; a child taps anything, the corner buttons as well.
    std::vector<Tappable> Tappables(bool focus) {
        std::vector<Tappable> found, corner;
        int others = 0;  // what is found besides VER TUDO
        const ManagerGame* table = ManagerGame::Instance;
        const Node* current = nullptr;
        if (table && table->step >= 2 && table->step <= 4) {
            const Node* screens[] = {table->popupStep2.Get(), table->popupStep3.Get(), table->popupStep4.Get()};
            current = screens[table->step - 2];
        }
        const Node* popups = rig.Tree().SceneRoot().Find("CanvasPopup");
        const Node* hud = rig.Tree().SceneRoot().Find("CanvasPopup/Hud");
        auto visit = [&](Node& node) {
            if (!node.ActiveInHierarchy() || node.IsDestroying()) return false;
            for (auto& component : node.Components()) {
                auto* button = dynamic_cast<engine::ui::Button*>(component.get());
                if (!button) continue;
                auto point = TapPoint(*button);
                if (!point) continue;
                int weight = 2;
                if (current && IsInside(&node, current))
                    weight = focus ? 10 : 4;
                else if (IsInside(&node, hud))
                    weight = focus ? 0 : 1;
                else if (IsInside(&node, popups))
                    weight = focus ? 12 : 4;
                else if (focus && current)
                    weight = 0;  // the menu sliding away
                if (focus && weight > 1 && EndsTheMatch(*button)) weight = 1;
                if (focus && weight == 12 && !ClosesAPopup(*button)) weight = 3;
                // The statement's VER TUDO now and then: the statement is still left by the corner buttons.
                const bool seeAll = IsSeeAll(*button);
                if (seeAll || (weight > 1 && IsHistoryOrUndo(*button))) weight = 1;
                if (weight > 0 && !seeAll) ++others;
                if (weight > 0)
                    found.push_back({button, *point, LabelOf(*button), weight});
                else if (IsInside(&node, hud))
                    corner.push_back({button, *point, LabelOf(*button), 1});
            }
            return true;
        };
        rig.Tree().SceneRoot().Visit(visit);
        rig.Tree().PersistentRoot().Visit(visit);
        // A screen without buttons of its own (the statement, but for VER TUDO) is left by the corner buttons.
        if (others == 0) found.insert(found.end(), corner.begin(), corner.end());
        return found;
    }

    void Tap(Vector2 pixels, const std::string& what) {
        std::ostringstream text;
        text << "tap " << what << " at " << static_cast<int>(pixels.x) << "," << static_cast<int>(pixels.y);
        Log(text.str());
        const std::int64_t finger = nextFinger++;
        rig.Push({InputEvent::Type::FingerDown, finger, pixels});
        Step(1 + (Chance(20) ? random.Below(4) : 0));
        rig.Push({InputEvent::Type::FingerUp, finger, pixels});
        Step();
    }

    void TapButton(bool focus) {
        std::vector<Tappable> found = Tappables(focus);
        if (found.empty()) {
            Wait(random.Range(1, 20));
            return;
        }
        if (const Tappable* t = Pick(found))
            Tap(t->pixels, trace ? t->label + " [" + t->button->GetNode().Path() + "]" : t->label);
    }

    const Tappable* Pick(const std::vector<Tappable>& found) {
        int total = 0;
        for (const auto& t : found) total += t.weight;
        int pick = random.Below(total);
        for (const auto& t : found)
            if ((pick -= t.weight) < 0) return &t;
        return nullptr;
    }

    // The same button twice in quick succession.
    void DoubleTap() {
        std::vector<Tappable> found = Tappables(false);
        const Tappable* t = found.empty() ? nullptr : Pick(found);
        if (!t) return;
        const Vector2 at = t->pixels;
        const std::string label = t->label;
        Tap(at, label + " (double)");
        Tap(at, label + " (again)");
    }

    // Two fingers on two buttons in the same frame (two players at once), lifted together.
    void TwoHands() {
        std::vector<Tappable> found = Tappables(false);
        if (found.size() < 2) return;
        const Tappable* a = Pick(found);
        const Tappable* b = Pick(found);
        if (!a || !b) return;
        std::ostringstream text;
        text << "two hands: " << a->label << " at " << static_cast<int>(a->pixels.x) << ","
             << static_cast<int>(a->pixels.y) << " and " << b->label << " at " << static_cast<int>(b->pixels.x) << ","
             << static_cast<int>(b->pixels.y);
        Log(text.str());
        const Vector2 pa = a->pixels, pb = b->pixels;
        const std::int64_t fa = nextFinger++, fb = nextFinger++;
        rig.Push({InputEvent::Type::FingerDown, fa, pa});
        rig.Push({InputEvent::Type::FingerDown, fb, pb});
        Step();
        rig.Push({InputEvent::Type::FingerUp, fa, pa});
        rig.Push({InputEvent::Type::FingerUp, fb, pb});
        Step();
    }

    void TapAnywhere() {
        const Vector2 screen = rig.ScreenPixels();
        Tap({random.Range(0.0f, screen.x - 1.0f), random.Range(0.0f, screen.y - 1.0f)}, "anywhere");
    }

    static std::string KeyName(Key key) {
        switch (key) {
            case Key::Escape: return "Escape";
            case Key::AcBack: return "Back";
            default: return "Keypad" + std::to_string(static_cast<int>(key) - static_cast<int>(Key::Keypad0));
        }
    }

    void PressKey(Key key) {
        Log("key " + KeyName(key));
        InputEvent down{InputEvent::Type::KeyDown};
        down.key = key;
        rig.Push(down);
        Step();
        InputEvent up{InputEvent::Type::KeyUp};
        up.key = key;
        rig.Push(up);
        Step();
    }

    // ---- The keypad ----

    static game::ScreenInputValue* KeypadOnShow() {
        const ManagerGame* table = ManagerGame::Instance;
        if (!table || table->step != 2) return nullptr;
        Node* screen = table->popupStep2.Get();
        return screen ? screen->GetComponentInChildren<game::ScreenInputValue>() : nullptr;
    }

    engine::ui::Button* KeypadButton(game::ScreenInputValue& keypad, const std::string& method) {
        std::vector<engine::ui::Button*> buttons;
        keypad.GetNode().GetComponentsInChildren(buttons);
        for (auto* button : buttons)
            for (const auto& handler : button->onClick)
                if (handler.typeName == "ScreenInputValue" && handler.method == method) return button;
        return nullptr;
    }

    std::string ChooseAmount() {
        const int roll = random.Below(100);
        const auto& someone =
            MyUtil::players[static_cast<std::size_t>(random.Below(static_cast<int>(MyUtil::players.size())))];
        if (roll < 25) return std::to_string(someone->money);      // exactly a balance
        if (roll < 35) return std::to_string(someone->money + 1);  // one unit more
        if (roll < 42) return "0";
        if (roll < 46) return "000";
        if (roll < 50) return std::string(static_cast<std::size_t>(random.Range(9, 13)), '9');  // past the display
        const int digits = random.Range(1, 6);
        std::string text;
        for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + random.Below(10));
        return text;
    }

    // Taps the digits of an amount on the keypad's own buttons (now and then a backspace), then OK most
    // times. A player who means it first erases what the keypad still shows (back from the machine).
    void TypeAmount(game::ScreenInputValue& keypad, bool erase) {
        const std::string amount = ChooseAmount();
        Log("type " + amount + (keypad.value.empty() ? "" : " after \"" + keypad.value + "\""));
        engine::scene::Handle<game::ScreenInputValue> handle(&keypad);
        auto press = [&](const std::string& method) {
            game::ScreenInputValue* live = handle.Get();
            engine::ui::Button* button = live ? KeypadButton(*live, method) : nullptr;
            auto point = button ? TapPoint(*button) : std::nullopt;
            if (!point) return false;
            Tap(*point, method == "OnClickOk" ? method + " with \"" + live->value + "\"" : method);
            return fault.empty();
        };
        for (int guard = 0; erase && guard < 16 && handle && !handle->value.empty(); ++guard)
            if (!press("OnClickBackspace")) return;
        std::size_t i = 0;
        while (i < amount.size()) {
            if (amount.compare(i, 3, "000") == 0 && Chance(50)) {
                if (!press("OnClick000")) return;
                i += 3;
                continue;
            }
            if (Chance(5) && !press("OnClickBackspace")) return;
            if (!press(std::string("OnClick") + amount[i])) return;
            ++i;
        }
        if (Chance(90)) press("OnClickOk");
    }

    // ---- The coin game ----

    // Taps one of the coin game's live items on screen (a coin, most times, when `preferCoins`).
    bool CatchItem(bool preferCoins) {
        std::vector<game::ItemMiniGame*> items;
        rig.Tree().SceneRoot().GetComponentsInChildren(items);
        std::vector<game::ItemMiniGame*> live;
        for (auto* item : items)
            if (item->IsLive() && item->GetNode().ActiveInHierarchy() && !item->GetNode().IsDestroying() &&
                (!preferCoins || item->coins > 0))
                live.push_back(item);
        if (live.empty()) return false;
        game::ItemMiniGame* item = live[static_cast<std::size_t>(random.Below(static_cast<int>(live.size())))];
        const Vector2 centre = engine::scene::WorldTransform(item->GetNode()).Apply({0.0f, 0.0f});
        Tap(engine::input::Input::Main().LayoutToPixels(centre), item->coins > 0 ? "a coin" : "a bad item");
        return true;
    }

    // ---- Cards ----

    bool AnyReaderArmed() {
        std::vector<game::CardPosition*> readers;
        rig.Tree().SceneRoot().GetComponentsInChildren(readers);
        for (auto* reader : readers)
            if (reader->IsLive() && reader->isEnableCardReader) return true;
        return false;
    }

    // Two fingers on a line through `centre` at `degrees` (0 to 180, from the lower finger to the
    // upper one), kept on the glass.
    std::vector<Vector2> Line(Vector2 centre, float degrees) {
        const Vector2 screen = rig.ScreenPixels();
        const float radians = degrees * PI / 180.0f;
        const float dx = std::cos(radians), dy = std::sin(radians);
        float half = random.Range(60.0f, 260.0f) * screen.x / 720.0f;
        if (std::abs(dx) > 0.01f)
            half = std::min(half, (std::min(centre.x, screen.x - centre.x) - 2.0f) / std::abs(dx));
        if (std::abs(dy) > 0.01f)
            half = std::min(half, (std::min(centre.y, screen.y - centre.y) - 2.0f) / std::abs(dy));
        half = std::max(half, 4.0f);
        return {{centre.x - half * dx, centre.y - half * dy}, {centre.x + half * dx, centre.y + half * dy}};
    }

    // The way each colour's card lies: its line's direction and the half of the screen it is on.
    std::vector<Vector2> CardOf(Colour colour) {
        const Vector2 screen = rig.ScreenPixels();
        bool left = true;
        float degrees = 0.0f;
        switch (colour) {
            case Colour::Red: left = false; [[fallthrough]];
            case Colour::Blue: degrees = Chance(50) ? random.Range(0.0f, 15.0f) : random.Range(165.0f, 179.5f); break;
            case Colour::Yellow: degrees = random.Range(30.0f, 60.0f); break;
            case Colour::Purple: left = false; [[fallthrough]];
            case Colour::Green: degrees = random.Range(75.0f, 105.0f); break;
            case Colour::Grey:
                left = false;
                degrees = random.Range(120.0f, 150.0f);
                break;
            default: break;
        }
        const float x = left ? random.Range(0.12f, 0.42f) : random.Range(0.58f, 0.88f);
        return Line({x * screen.x, random.Range(0.15f, 0.85f) * screen.y}, degrees);
    }

    // Shapes that are no card: one finger, three, a line that points nowhere on its half, anything.
    std::vector<Vector2> Garbage(std::string& what) {
        const Vector2 screen = rig.ScreenPixels();
        auto anywhere = [&] {
            return Vector2{random.Range(0.0f, screen.x - 1.0f), random.Range(0.0f, screen.y - 1.0f)};
        };
        switch (random.Below(5)) {
            case 0: what = "one finger"; return {anywhere()};
            case 1: what = "three fingers"; return {anywhere(), anywhere(), anywhere()};
            case 2:
                what = "rising right on the right";
                return Line({random.Range(0.6f, 0.85f) * screen.x, 0.5f * screen.y}, random.Range(30.0f, 60.0f));
            case 3:
                what = "rising left on the left";
                return Line({random.Range(0.15f, 0.4f) * screen.x, 0.5f * screen.y}, random.Range(120.0f, 150.0f));
            default: what = "two anywhere"; return {anywhere(), anywhere()};
        }
    }

    void LayCard(bool ownCard) {
        std::vector<Vector2> fingers;
        std::string what;
        const int roll = ownCard ? (Chance(90) ? 0 : 80) : random.Below(100);
        if (roll < 75 || (roll < 88 && strangers.empty())) {
            const Colour colour = roster[static_cast<std::size_t>(random.Below(static_cast<int>(roster.size())))];
            what = "card of colour " + std::to_string(static_cast<int>(colour));
            fingers = CardOf(colour);
        } else if (roll < 88) {
            const Colour colour = strangers[static_cast<std::size_t>(random.Below(static_cast<int>(strangers.size())))];
            what = "card of nobody, colour " + std::to_string(static_cast<int>(colour));
            fingers = CardOf(colour);
        } else {
            fingers = Garbage(what);
        }
        std::ostringstream text;
        text << "lay " << what << ":";
        for (auto p : fingers) text << " " << static_cast<int>(p.x) << "," << static_cast<int>(p.y);
        Log(text.str());

        std::vector<std::int64_t> ids;
        for (auto p : fingers) {
            ids.push_back(nextFinger++);
            rig.Push({InputEvent::Type::FingerDown, ids.back(), p});
        }
        const int hold = random.Range(1, 7);
        for (int f = 0; f < hold && fault.empty(); ++f) {
            if (Chance(30))  // a hand is never quite still
                for (std::size_t i = 0; i < fingers.size(); ++i) {
                    fingers[i].x += random.Range(-2.0f, 2.0f);
                    fingers[i].y += random.Range(-2.0f, 2.0f);
                    rig.Push({InputEvent::Type::FingerMove, ids[i], fingers[i]});
                }
            Step();
        }
        for (std::size_t i = 0; i < fingers.size(); ++i) rig.Push({InputEvent::Type::FingerUp, ids[i], fingers[i]});
        Step();
    }

    PlayRig& rig;
    engine::platform::Random random;
    std::uint64_t seed;
    std::vector<Colour> roster;
    std::vector<Colour> strangers;
    std::deque<std::string> actions;
    std::string fault;
    int frame = 0;
    int stretch = 0;
    // MAQ_MONKEY_TRACE prints every action as it is made.
    bool trace = std::getenv("MAQ_MONKEY_TRACE") != nullptr;
    bool focused = false;
    std::int64_t nextFinger = 1;
    // The last save, its balances without the corrections.
    std::optional<game::SaveDataModel> lastSaved;
    Books books;
    const game::PopupCard* lastCard = nullptr;
    std::map<std::int32_t, int> recorded;
    // Entries marked undone in the journal at the last save (undo is one of the buttons the monkey taps).
    std::size_t undone = 0;
    FileStamp fileStamp;
};

// ---- The runs ----

struct Table {
    const char* name;
    std::vector<Seat> seats;
    int pixelWidth, pixelHeight;
};

const Table SIX{"Six",
                {{"Ana", Colour::Red},
                 {"Beto", Colour::Green},
                 {"Cláudia", Colour::Blue},
                 {"Davi", Colour::Purple},
                 {"Érica", Colour::Yellow},
                 {"Fábio", Colour::Grey}},
                720,
                1280};
const Table TWO{"Two", {{"Gabi", Colour::Green}, {"Zé", Colour::Grey}}, 1080, 2340};

void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }

// The most seeds one range plays.
constexpr std::uint64_t MAX_SEEDS = 100000;

// "7" is seed 7, "1-200" the seeds 1 to 200; anything else (a reversed or too long range, a sign,
// trailing text) is nothing.
std::optional<std::vector<std::uint64_t>> ParseSeeds(const std::string& text) {
    auto whole = [](std::string_view digits) -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    };
    std::string_view view(text);
    auto dash = view.find('-');
    auto first = whole(view.substr(0, dash));
    auto last = dash == std::string_view::npos ? first : whole(view.substr(dash + 1));
    if (!first || !last || *last < *first || *last - *first >= MAX_SEEDS) return std::nullopt;
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = *first;; ++seed) {
        seeds.push_back(seed);
        if (seed == *last) break;
    }
    return seeds;
}

// Seeds and frames per run; MAQ_MONKEY_SEED replays one seed or a range of them for long runs ("1-200"),
// MAQ_MONKEY_FRAMES plays longer.
std::optional<std::vector<std::uint64_t>> Seeds() {
    if (const char* chosen = std::getenv("MAQ_MONKEY_SEED")) return ParseSeeds(chosen);
    return std::vector<std::uint64_t>{1, 7, 2024};
}
int Frames() {
    if (const char* frames = std::getenv("MAQ_MONKEY_FRAMES")) return std::max(1, std::atoi(frames));
    return 12000;
}

class MonkeyTest : public ::testing::TestWithParam<std::tuple<Table, bool>> {
protected:
    // Plays every seed; with `eventCards` the table deals its event cards, and some must come up. The deck
    // is the real one with the two effects it never uses added, so that random play meets them too.
    void PlaySeeds(bool eventCards) {
        if (eventCards) {
            std::vector<game::CardUnexpected> deck = MyUtil::CARDS;
            deck.push_back(game::ManagerUnexpected::TestCardPayValue());
            deck.push_back(game::ManagerUnexpected::TestCardReciveAll());
            game::ManagerUnexpected::UseDeck(std::move(deck));
        }
        const Table& table = std::get<0>(GetParam());
        const bool cards = std::get<1>(GetParam());
        auto seeds = Seeds();
        ASSERT_TRUE(seeds) << "MAQ_MONKEY_SEED is a seed or a range FIRST-LAST (e.g. 7 or 1-200), got \""
                           << std::getenv("MAQ_MONKEY_SEED") << "\"";
        for (std::uint64_t seed : *seeds) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            std::string fault, report, summary;
            int saves = 0, dealt = 0, checks = 0;
            try {
                // The bonus game on for every seed but 1.
                PlayRig rig(cards, table.seats, INITIAL_MONEY, table.pixelWidth, table.pixelHeight, seed,
                            /*bonusGame=*/seed != 1, eventCards);
                Monkey monkey(rig, seed, table.seats);
                fault = monkey.Play(Frames());
                report = monkey.Report();
                saves = monkey.saves;
                dealt = monkey.cardsDealt;
                checks = monkey.dealerChecks;
                summary = monkey.Summary();
            } catch (const std::exception& e) {
                fault = std::string("exception outside play: ") + e.what();
            }
            EXPECT_EQ(fault, "") << report;
            // A run that never reached a save checked nothing.
            EXPECT_GT(saves, 0) << report;
            if (eventCards)
                // The dealer waits for an idle table without popups, which random play may rarely leave:
                // a run with enough checks must have drawn a card (8 checks all without one: 0.2^8).
                EXPECT_TRUE(dealt > 0 || checks < 8) << checks << " checks\n" << report;
            else
                EXPECT_EQ(dealt, 0) << report;
            std::printf("[ monkey   ] %s %s%s seed %llu, %d frames: %s\n", table.name, cards ? "cards" : "colours",
                        eventCards ? " with event cards" : "", static_cast<unsigned long long>(seed), Frames(),
                        summary.c_str());
        }
        game::ManagerUnexpected::UseDeck({});
    }
};

TEST(MonkeySeedsTest, OneSeedOrAnInclusiveRange) {
    using Seeds = std::vector<std::uint64_t>;
    EXPECT_EQ(ParseSeeds("7"), Seeds{7});
    EXPECT_EQ(ParseSeeds("3-5"), (Seeds{3, 4, 5}));
    EXPECT_EQ(ParseSeeds("9-9"), Seeds{9});
    EXPECT_EQ(ParseSeeds("1-200")->size(), 200u);
    EXPECT_EQ(ParseSeeds("18446744073709551614-18446744073709551615"),
              (Seeds{18446744073709551614ull, 18446744073709551615ull}));
    for (const char* bad : {"", "-", "5-", "-5", "5-3", "x", "7x", "1-2-3", " 7", "+7", "0-100000"})
        EXPECT_EQ(ParseSeeds(bad), std::nullopt) << '"' << bad << '"';
}

TEST_P(MonkeyTest, RandomPlayKeepsTheBanksRules) { PlaySeeds(false); }

// Event cards come up on the idle table and move money through machines of their own: every save
// still keeps the rules (each balance the initial money plus the signed sum of its ledger).
TEST_P(MonkeyTest, RandomPlayWithEventCardsKeepsTheBanksRules) { PlaySeeds(true); }

INSTANTIATE_TEST_SUITE_P(Tables, MonkeyTest, ::testing::Combine(::testing::Values(SIX, TWO), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<MonkeyTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Cards" : "Colours");
                         });

}  // namespace
}  // namespace monkey_test
