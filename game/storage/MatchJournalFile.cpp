/*
 * Turns a match journal into one line of JSON text and back, and moves that text to and from disk.
 * Writing builds a JSON tree entry by entry and dumps it. Reading is a single pass: JournalReader
 * receives the parser's events, hands those inside an entry to EntryReader and keeps the rest as a
 * small JSON tree that FromText checks once the text has ended. A failed check throws
 * JournalError, which passes through the parser up to FromText and becomes a failure Result there.
 * What the writer leaves out and what the reader requires must therefore change together.
 */
#include "game/storage/MatchJournalFile.h"

#include <array>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "game/core/MoneyMath.h"

namespace game {

namespace {

using engine::platform::FileSystem;
using engine::platform::Result;
using engine::platform::Status;
using nlohmann::json;
using nlohmann::ordered_json;
using Kind = MatchJournal::Kind;
using LedgerRecord = MatchJournal::LedgerRecord;

// Internal to the reading: thrown by Fail, caught in FromText, where the reason becomes the
// technical detail of the failure.
struct JournalError {
    std::string reason;
};

[[noreturn]] void Fail(std::string reason) { throw JournalError{std::move(reason)}; }

// The order of the six numbers is the file format: CloseList takes them back by position, and
// ItemNumber picks each one's range by the same position.
ordered_json RecordJson(const LedgerRecord& r) {
    return ordered_json::array(
        {r.list, r.position, static_cast<std::int32_t>(r.type), r.value, r.player, r.playerDestiny});
}

// Where a value sits in the file ("entry 5 records record 2, list"), worded only when a check fails: a
// link to the enclosing place, the label with its separator, and a number from 1 (0: none).
struct Where {
    // Points at a Where of the caller, usually a local or a temporary, so a Where must not outlive
    // the call it was built for.
    const Where* parent = nullptr;
    const char* label = "";
    std::size_t number = 0;

    std::string Text() const {
        std::string text = parent ? parent->Text() : "";
        text += label;
        if (number != 0) text += " " + std::to_string(number);
        return text;
    }
};

// Text() copies all the labels into one string before the throw, so the message does not depend on
// the stack objects that the Where chain points to.
[[noreturn]] void Fail(const Where& where, const char* problem) { Fail(where.Text() + problem); }

// A whole number of the text as the parser gives it: its value, or beyond every bound.
struct WholeNumber {
    // Means nothing when huge is set; Checked looks at huge first.
    std::int64_t value = 0;
    bool huge = false;  // above the largest int64
};

// A plain cast would turn 9223372036854775808 into a negative number that might pass a lower
// bound; here it becomes {0, true}, which Checked refuses whatever the bounds.
WholeNumber Unsigned(std::uint64_t v) {
    const bool huge = v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return {huge ? 0 : static_cast<std::int64_t>(v), huge};
}

// Both bounds are inclusive.
std::int64_t Checked(WholeNumber n, std::int64_t low, std::int64_t high, const Where& where) {
    if (n.huge || n.value < low || n.value > high) Fail(where, " is out of range");
    return n.value;
}

// For the values kept as JSON, outside the entries. The parser stores numbers without a minus sign
// as unsigned and negative ones as signed, hence the two ways of getting the value. Digits too
// long for 64 bits arrive as floating point and fail as "not a whole number".
std::int64_t Whole(const json& v, std::int64_t low, std::int64_t high, const Where& where) {
    if (!v.is_number_integer()) Fail(where, " is not a whole number");
    const WholeNumber n = v.is_number_unsigned() ? Unsigned(v.get<std::uint64_t>())
                                                 : WholeNumber{v.get<std::int64_t>()};
    return Checked(n, low, high, where);
}

std::int32_t Index(const json& v, const Where& where) {
    return static_cast<std::int32_t>(Whole(v, 0, MatchJournalFile::MAX_INDEX, where));
}

// The range is symmetric, so debts and negative balances are accepted.
std::int64_t Money(const json& v, const Where& where) {
    return Whole(v, -MoneyMath::MAX_MAGNITUDE, MoneyMath::MAX_MAGNITUDE, where);
}

const json& Array(const json& v, const Where& where) {
    if (!v.is_array()) Fail(where, " is not a list");
    return v;
}

// The list is [player, before, after] with withBefore and [player, after] without. The balance
// after is last in both, so v[size - 1] finds it: [2, 1500] gives player 2 and after 1500, with
// before left as a new Balance has it.
MatchJournal::Balance ReadBalance(const json& v, const Where& where, bool withBefore) {
    const std::size_t size = withBefore ? 3 : 2;
    if (!v.is_array() || v.size() != size) Fail(where, " is not a balance");
    MatchJournal::Balance b;
    b.player = Index(v[0], {&where, ", player"});
    if (withBefore) b.before = Money(v[1], {&where, ", before"});
    b.after = Money(v[size - 1], {&where, ", balance"});
    return b;
}

// One entry of "entries", its fields filled straight from the parser's events: no JSON value stands for it.
// Every value is checked as it arrives; what the entry's form does not allow (an unknown or repeated key, a
// value of another type, a list nested deeper than a record) fails at once.
class EntryReader {
public:
    // The order must match LABELS, because Key casts the index of the label it found to a Field.
    // The value is also the field's bit in seen, so there is room for 32 fields. None comes after
    // the last label and stands for no key yet.
    enum class Field : std::uint8_t {
        Number,
        Time,
        Kind,
        Player,
        OtherPlayer,
        Amount,
        Profession,
        BonusPlayed,
        BonusSalary,
        BonusCatch,
        Givers,
        ReplacedList,
        CardTitle,
        CardMovement,
        Records,
        Balances,
        Undone,
        None,
    };
    // The keys, each after a space: how the failures word them.
    static constexpr std::string_view LABELS[] = {" number",      " time",         " kind",       " player",
                                                  " otherPlayer", " amount",       " profession", " bonusPlayed",
                                                  " bonusSalary", " bonusCatch",   " givers",     " replacedList",
                                                  " cardTitle",   " cardMovement", " records",    " balances",
                                                  " undone"};
    // Records have no such limit per entry; they draw on the budget shared by the whole file.
    static constexpr std::size_t MAX_LIST = 64;  // givers, balances

    // A new entry, the `number`-th of the file (from 1).
    void Begin(std::size_t number) {
        // Finish moves the entry out, so it must be made new here; this also puts back the
        // defaults for the keys the next entry leaves out.
        entry = {};
        where = {nullptr, "entry", number};
        seen = 0;
        field = Field::None;
        depth = 0;
    }

    // Selects the field that the next value or list belongs to. The labels start with a space for
    // the messages, so the comparison skips that character.
    void Key(const std::string& name) {
        std::size_t k = 0;
        while (k < std::size(LABELS) && LABELS[k].substr(1) != name) ++k;
        if (k == std::size(LABELS)) Fail(where.Text() + ": unknown key \"" + name + "\"");
        // JSON itself allows a repeated key. Without this check a second "records" list would be
        // appended to the first, and a second single value would replace the earlier one.
        if (seen & (1u << k)) Fail(where.Text() + ": \"" + name + "\" appears twice");
        seen |= 1u << k;
        field = static_cast<Field>(k);
    }

    // The depth decides what a number is: part of a record or balance at 2, a giver at 1, the
    // field's own value at 0.
    void Whole(WholeNumber n) {
        if (depth == 2) {
            ItemNumber(n);
            return;
        }
        if (depth == 1) {
            // In the other list fields the items are lists themselves, so a bare number there is
            // an error.
            if (field != Field::Givers) NotAnItem();
            // Checked before adding: the 64th giver is accepted, the 65th fails.
            if (entry.givers.size() == MAX_LIST) Fail(where, " has too many givers");
            entry.givers.push_back(
                static_cast<std::int32_t>(Checked(n, 0, MatchJournalFile::MAX_INDEX, {&where, " giver"})));
            return;
        }
        const Where at{&where, Label()};
        switch (field) {
            case Field::Number: entry.number = Checked(n, 0, std::numeric_limits<std::int64_t>::max(), at); break;
            case Field::Player: entry.player = Index(n, at); break;
            case Field::OtherPlayer: entry.otherPlayer = Index(n, at); break;
            case Field::Amount: entry.amount = Money(n, at); break;
            case Field::BonusSalary: entry.bonusSalary = Money(n, at); break;
            case Field::BonusCatch: entry.bonusCatch = Index(n, at); break;
            default: WrongType();
        }
    }

    // Takes the parser's own string and moves it into the entry, so the caller must not use the
    // text afterwards.
    void Text(std::string& text) {
        NotInAList();
        const Where at{&where, Label()};
        switch (field) {
            case Field::Time: entry.time = ShortText(std::move(text), at); break;
            case Field::Profession: entry.profession = ShortText(std::move(text), at); break;
            case Field::CardTitle: entry.cardTitle = ShortText(std::move(text), at); break;
            // The length is checked before the name is looked up.
            case Field::Kind: entry.kind = KindOf(ShortText(std::move(text), at), at); break;
            case Field::CardMovement: entry.cardMovement = KindOf(ShortText(std::move(text), at), at); break;
            default: WrongType();
        }
    }

    void Boolean(bool value) {
        NotInAList();
        if (field == Field::BonusPlayed)
            entry.bonusPlayed = value;
        else if (field == Field::Undone)
            entry.undone = value;
        else
            WrongType();
    }

    // null, a fraction, binary data: never a value of an entry.
    void Other() {
        NotInAList();
        WrongType();
    }

    void OpenObject() {
        NotInAList();
        WrongType();
    }

    // Called for each "[" inside an entry: the first opens the field's list, the next a record or
    // balance in it, and a third level fails. The budget belongs to JournalReader and is not reset
    // between entries.
    void OpenList(std::size_t& budget) {
        if (depth == 2) NotAWhole();
        if (depth == 1) {
            if (field == Field::Givers) NotAnItem();
            if (field == Field::Balances) {
                if (entry.balances.size() == MAX_LIST) Fail(where, " has too many balances");
            } else {
                // Records and replacedList spend the same budget. It is charged when the record
                // opens, before its numbers are read, so an oversized file stops early.
                if (budget == 0) Fail("too many records");
                --budget;
            }
            // Numbers of the previous record may still be in item; only the count says which are
            // valid.
            itemCount = 0;
            depth = 2;
            return;
        }
        if (field != Field::Givers && field != Field::ReplacedList && field != Field::Records &&
            field != Field::Balances)
            WrongType();
        depth = 1;
    }

    // Steps back one level. Leaving depth 2 is where the collected numbers become a record or a
    // balance.
    void CloseList() {
        if (depth == 1) {
            depth = 0;
            return;
        }
        // depth 2: a record or a balance, whole.
        if (itemCount != ItemSize()) NotAnItem();
        if (field == Field::Balances) {
            entry.balances.push_back({static_cast<std::int32_t>(item[0]), item[1], item[2]});
        } else {
            // The casts rely on ItemNumber having checked each number against the range of its
            // position.
            LedgerRecord r{static_cast<std::int32_t>(item[0]),
                           static_cast<std::int32_t>(item[1]),
                           static_cast<Transaction::TransactionType>(item[2]),
                           item[3],
                           static_cast<std::int32_t>(item[4]),
                           static_cast<std::int32_t>(item[5])};
            (field == Field::Records ? entry.records : entry.replacedList).push_back(r);
        }
        depth = 1;
    }

    // The entry's object closed: the entry, once its required fields are checked.
    MatchJournal::Entry Finish() {
        // These are the five keys EntryJson writes for every entry, even with empty lists. The
        // others may be absent and then keep the value of a new entry.
        for (Field required : {Field::Number, Field::Time, Field::Kind, Field::Records, Field::Balances})
            if (!(seen & (1u << static_cast<unsigned>(required))))
                Fail(where.Text() + ": \"" + std::string(LABELS[static_cast<std::size_t>(required)].substr(1)) +
                     "\" is missing");
        return std::move(entry);
    }

private:
    MatchJournal::Entry entry;
    Where where;
    std::uint32_t seen = 0;  // a bit per Field
    Field field = Field::None;
    int depth = 0;  // 0: the entry's object; 1: in the field's list; 2: in one of its records or balances
    std::array<std::int64_t, 6> item{};
    std::size_t itemCount = 0;

    // The labels come from string literals, so data() ends in a null character and can serve as a
    // C string.
    const char* Label() const { return field == Field::None ? "" : LABELS[static_cast<std::size_t>(field)].data(); }
    // A value that is not a list, where a giver, a record or a balance (depth 1) or one of their numbers
    // (depth 2) belongs.
    void NotInAList() const {
        if (depth == 2) NotAWhole();
        if (depth == 1) NotAnItem();
    }
    std::size_t ItemSize() const { return field == Field::Balances ? 3 : 6; }
    // This and Money hide the functions of the same name outside the class: those take a JSON
    // value, these a number straight from the parser.
    static std::int32_t Index(WholeNumber n, const Where& at) {
        return static_cast<std::int32_t>(Checked(n, 0, MatchJournalFile::MAX_INDEX, at));
    }
    static std::int64_t Money(WholeNumber n, const Where& at) {
        return Checked(n, -MoneyMath::MAX_MAGNITUDE, MoneyMath::MAX_MAGNITUDE, at);
    }
    static std::string ShortText(std::string&& text, const Where& at) {
        if (text.size() > MatchJournalFile::MAX_TEXT) Fail(at, " is too long");
        return std::move(text);
    }
    // TOTAL is the mark for a name that is no kind, so the text "TOTAL" could not stand for a
    // movement either.
    static Kind KindOf(const std::string& name, const Where& at) {
        Kind kind = MatchJournal::KindFromName(name);
        if (kind == Kind::TOTAL) Fail(at, " is not a kind of movement");
        return kind;
    }
    // The field's own value has another type than the field's.
    [[noreturn]] void WrongType() const {
        const Where at{&where, Label()};
        switch (field) {
            case Field::Time:
            case Field::Kind:
            case Field::Profession:
            case Field::CardTitle:
            case Field::CardMovement: Fail(at, " is not a text");
            case Field::BonusPlayed:
            case Field::Undone: Fail(where, (std::string(Label()) + " is not true or false").c_str());
            case Field::Givers:
            case Field::ReplacedList:
            case Field::Records:
            case Field::Balances: Fail(at, " is not a list");
            default: Fail(at, " is not a whole number");
        }
    }
    // What was not a giver, a record or a balance in the field's list (its next one).
    [[noreturn]] void NotAnItem() const {
        if (field == Field::Givers) Fail(Where{&where, " giver"}, " is not a whole number");
        if (field == Field::Balances) Fail(Where{&where, " balance"}, " is not a balance");
        const Where list{&where, Label()};
        // The faulty record has not been added yet, so its number is the size plus one: after two
        // good ones the message reads "entry 5 records record 3 is not a record of six numbers".
        const std::size_t number = (field == Field::Records ? entry.records : entry.replacedList).size() + 1;
        Fail(Where{&list, " record", number}, " is not a record of six numbers");
    }
    // A value inside a record or a balance that is not a whole number, or one too many.
    [[noreturn]] void NotAWhole() const {
        // Must come first: past the last number ItemLabel would read outside its table.
        if (itemCount >= ItemSize()) NotAnItem();
        const Where list{&where, Label()};
        const Where place = ItemWhere(list);
        const Where at{&place, ItemLabel()};
        Fail(at, " is not a whole number");
    }
    // The result may point to list, so the caller keeps list in a local variable for as long as it
    // uses the place.
    Where ItemWhere(const Where& list) const {
        if (field == Field::Balances) return {&where, " balance"};
        const std::size_t number = (field == Field::Records ? entry.records : entry.replacedList).size() + 1;
        return {&list, " record", number};
    }
    // Requires itemCount to be below ItemSize(). The labels follow the order in which RecordJson
    // and EntryJson write the numbers.
    const char* ItemLabel() const {
        static constexpr const char* RECORD[] = {", list",  ", position", ", type",
                                                 ", value", ", player",   ", playerDestiny"};
        static constexpr const char* BALANCE[] = {", player", ", before", ", balance"};
        return field == Field::Balances ? BALANCE[itemCount] : RECORD[itemCount];
    }
    void ItemNumber(WholeNumber n) {
        // Keeps the writes inside item and the label lookup inside its table; a fourth number in a
        // balance or a seventh in a record stops here.
        if (itemCount >= ItemSize()) NotAnItem();
        const Where list{&where, Label()};
        const Where place = ItemWhere(list);
        const Where at{&place, ItemLabel()};
        std::int64_t v;
        // In the balance [2, 1500, 1300] the 2 is checked as an index and the other two as money.
        // In a record, position 2 is the transaction type, position 3 the value, and the rest are
        // indexes.
        if (field == Field::Balances) {
            v = itemCount == 0 ? Index(n, at) : Money(n, at);
        } else if (itemCount == 2) {
            // TOTAL is the count of types and not a type, so the highest accepted number is one
            // below it.
            v = Checked(n, 0, static_cast<std::int64_t>(Transaction::TransactionType::TOTAL) - 1, at);
        } else if (itemCount == 3) {
            v = Money(n, at);
        } else {
            v = Index(n, at);
        }
        item[itemCount++] = v;
    }
};

// Reads the file in one pass: each entry is filled and checked as the parser reaches it (EntryReader), so
// that no entry ever stands as a JSON value; the rest of the file ("format", "link", and "entries" left
// empty) is built as JSON values and checked after.
class JournalReader final : public nlohmann::json_sax<json> {
public:
    // Adds the entries to the caller's contents as they are read; after a failure the contents may
    // hold part of them.
    explicit JournalReader(MatchJournal::Contents& contents) : contents(contents) {}

    json root;
    std::string problem;  // the parser's, when the text is not JSON

    // Returning true tells the parser to go on. Failed checks do not return false but throw; false
    // is left for text that is not JSON.
    bool null() override { return inEntry ? (entry.Other(), true) : Value(nullptr); }
    bool boolean(bool v) override { return inEntry ? (entry.Boolean(v), true) : Value(v); }
    bool number_integer(number_integer_t v) override { return inEntry ? (entry.Whole({v, false}), true) : Value(v); }
    bool number_unsigned(number_unsigned_t v) override {
        if (!inEntry) return Value(v);
        // Numbers without a minus sign come here, which is the only place where one can exceed
        // int64.
        entry.Whole(Unsigned(v));
        return true;
    }
    bool number_float(number_float_t v, const string_t&) override { return inEntry ? (entry.Other(), true) : Value(v); }
    bool string(string_t& v) override { return inEntry ? (entry.Text(v), true) : Value(std::move(v)); }
    bool binary(binary_t& v) override { return inEntry ? (entry.Other(), true) : Value(json::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        if (inEntry) {
            entry.OpenObject();
        } else if (inEntries) {
            // Counts the entry before checking, so exactly MAX_ENTRIES are accepted and entryCount
            // is the number, from 1, used in the messages.
            if (++entryCount > MatchJournalFile::MAX_ENTRIES) Fail("too many entries");
            entry.Begin(entryCount);
            inEntry = true;
        } else {
            Open(json::object());
        }
        return true;
    }
    bool end_object() override {
        // An object nested in an entry fails in OpenObject, so a "}" seen while inEntry is set is
        // the entry's own.
        if (!inEntry) return Close();
        MatchJournal::Entry e = entry.Finish();
        // The numbers must strictly increase, which also refuses duplicates; gaps are allowed: 3,
        // 4, 7 passes, 3, 3 does not.
        if (!contents.entries.empty() && e.number <= contents.entries.back().number)
            Fail("entry " + std::to_string(entryCount) + " is out of order");
        contents.entries.push_back(std::move(e));
        inEntry = false;
        return true;
    }
    bool start_array(std::size_t) override {
        if (inEntry)
            entry.OpenList(budget);
        else
            Open(json::array());
        return true;
    }
    bool end_array() override {
        if (inEntry) {
            entry.CloseList();
            return true;
        }
        // While inEntries is set no other list can be open outside an entry, because Open refuses
        // it. So this "]" either closes "entries" or finds the flag already false.
        inEntries = false;
        return Close();
    }
    // One pending key is enough even with nesting: Place makes the slot of a container when it
    // opens, before the keys inside it replace pendingKey.
    bool key(string_t& k) override {
        if (inEntry)
            entry.Key(k);
        else
            pendingKey = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        problem = e.what();
        return false;
    }

private:
    MatchJournal::Contents& contents;
    // The pointers stay valid because a container gains values only while it is the innermost one;
    // its list can reallocate only when no child of it is open.
    std::vector<json*> open;  // the containers being built, outermost first
    std::string pendingKey;
    bool entriesSeen = false;
    bool inEntries = false;  // root["entries"] is the innermost open container: its values are entries
    bool inEntry = false;    // an entry's object is open
    EntryReader entry;
    std::size_t entryCount = 0;
    std::size_t budget = MatchJournalFile::MAX_RECORDS;

    // Where a new value goes: the slot made for it in the innermost open container.
    json* Place(json&& v) {
        if (open.empty()) {
            root = std::move(v);
            return &root;
        }
        json* parent = open.back();
        if (parent->is_object()) {
            // A key repeated outside the entries replaces the earlier value.
            json& slot = (*parent)[pendingKey];
            slot = std::move(v);
            return &slot;
        }
        parent->push_back(std::move(v));
        return &parent->back();
    }
    bool Value(json&& v) {
        if (inEntries) Fail("entry " + std::to_string(entryCount + 1) + " is not an object");
        Place(std::move(v));
        return true;
    }
    void Open(json&& v) {
        if (inEntries) Fail("entry " + std::to_string(entryCount + 1) + " is not an object");
        // Only a list under the key "entries" directly in the root object is treated as the
        // entries. The same key deeper down is plain JSON, and an "entries" that is not a list is
        // left for FromText to refuse.
        const bool isEntries = open.size() == 1 && open.back() == &root && root.is_object() &&
                               pendingKey == "entries" && v.is_array();
        // Both lists would add to the same contents.entries, while root would show only the last.
        if (isEntries && entriesSeen) Fail("\"entries\" appears twice");
        open.push_back(Place(std::move(v)));
        if (isEntries) entriesSeen = inEntries = true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }
};

}  // namespace

std::string MatchJournalFile::Path() { return FileSystem::DataPath(FILE_NAME); }

// Only "/" counts as a separator. "data/match.bkk" gives "data/" followed by FILE_NAME; a path
// without a slash gives FILE_NAME alone.
std::string MatchJournalFile::PathBeside(const std::string& savePath) {
    auto slash = savePath.find_last_of('/');
    return slash == std::string::npos ? FILE_NAME : savePath.substr(0, slash + 1) + FILE_NAME;
}

// Leaves out zeros, empty values and false flags to keep the text short; the reader then leaves
// those fields as a new entry has them. Each key written here needs a label in EntryReader, which
// refuses unknown ones.
ordered_json MatchJournalFile::EntryJson(const MatchJournal::Entry& e) {
    ordered_json j = {{"number", e.number}, {"time", e.time}, {"kind", MatchJournal::KindName(e.kind)}};
    if (e.player != 0) j["player"] = e.player;
    if (e.otherPlayer != 0) j["otherPlayer"] = e.otherPlayer;
    if (e.amount != 0) j["amount"] = e.amount;
    if (!e.profession.empty()) j["profession"] = e.profession;
    // The bonus fields go together: once the bonus was played, a salary or catch of zero is
    // written too.
    if (e.bonusPlayed) {
        j["bonusPlayed"] = true;
        j["bonusSalary"] = e.bonusSalary;
        j["bonusCatch"] = e.bonusCatch;
    }
    if (!e.givers.empty()) j["givers"] = e.givers;
    if (!e.replacedList.empty()) {
        ordered_json list = ordered_json::array();
        for (const LedgerRecord& r : e.replacedList) list.push_back(RecordJson(r));
        j["replacedList"] = std::move(list);
    }
    // Decided by the kind and not by the content, so an event card has both keys even when the
    // title is empty.
    if (e.kind == Kind::EventCard) {
        j["cardTitle"] = e.cardTitle;
        j["cardMovement"] = MatchJournal::KindName(e.cardMovement);
    }
    ordered_json records = ordered_json::array();
    for (const LedgerRecord& r : e.records) records.push_back(RecordJson(r));
    // Written even when empty, because Finish requires the key; the same holds for the balances.
    j["records"] = std::move(records);
    ordered_json balances = ordered_json::array();
    for (const MatchJournal::Balance& b : e.balances)
        balances.push_back(ordered_json::array({b.player, b.before, b.after}));
    j["balances"] = std::move(balances);
    if (e.undone) j["undone"] = true;
    return j;
}

// The link's balances have two numbers, player and balance after, unlike the three of an entry.
// The texts must be valid UTF-8, or dump() throws.
std::string MatchJournalFile::ToText(const MatchJournal::Contents& contents) {
    ordered_json balances = ordered_json::array();
    for (const MatchJournal::Balance& b : contents.link.balances)
        balances.push_back(ordered_json::array({b.player, b.after}));
    ordered_json entries = ordered_json::array();
    for (const MatchJournal::Entry& e : contents.entries) entries.push_back(EntryJson(e));
    ordered_json j = {{"format", FORMAT},
                      {"link", {{"lengths", contents.link.lengths}, {"balances", std::move(balances)}}},
                      {"entries", std::move(entries)}};
    return j.dump();
}

// Text that is not JSON makes sax_parse return false, while a broken rule arrives as an exception.
// In both cases the contents read so far are dropped and only the failure is returned.
Result<MatchJournal::Contents> MatchJournalFile::FromText(std::string_view text) {
    using R = Result<MatchJournal::Contents>;
    MatchJournal::Contents contents;
    try {
        JournalReader reader(contents);
        if (!json::sax_parse(text.begin(), text.end(), &reader))
            return R::Failure("O histórico da partida está danificado.", "not JSON");
        const json& j = reader.root;
        if (!j.is_object()) Fail("the journal is not an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "format" && it.key() != "link" && it.key() != "entries")
                Fail("unknown key \"" + it.key() + "\"");
        // The presence test must come first, since [] on a const JSON object requires the key to
        // exist. The entries are already read by now, so a file of another format may fail on an
        // entry before its format is looked at.
        if (!j.contains("format") || Whole(j["format"], 0, 1000, {nullptr, "format"}) != FORMAT) Fail("not format 1");
        if (!j.contains("link") || !j["link"].is_object()) Fail("\"link\" is missing");
        const json& link = j["link"];
        if (!link.contains("lengths") || !link.contains("balances")) Fail("the link is not complete");
        const json& lengths = Array(link["lengths"], {nullptr, "link lengths"});
        if (lengths.size() > 64) Fail("the link has too many lists");
        // The lengths keep their order and may be zero; an empty list of lengths is accepted too.
        for (const json& n : lengths) contents.link.lengths.push_back(Whole(n, 0, MAX_INDEX, {nullptr, "link length"}));
        const json& balances = Array(link["balances"], {nullptr, "link balances"});
        if (balances.size() > 64) Fail("the link has too many balances");
        for (const json& b : balances)
            contents.link.balances.push_back(ReadBalance(b, {nullptr, "link balance"}, false));
        // The entries were read with the text; what is left of them is an empty list.
        if (!j.contains("entries")) Fail("\"entries\" is missing");
        // Only the type is tested, which refuses for example "entries": 5; the result is not
        // needed.
        Array(j["entries"], {nullptr, "entries"});
        return contents;
    } catch (const JournalError& e) {
        // The first text is the sentence for the players, the second the exact place and reason
        // for the log.
        return R::Failure("O histórico da partida está danificado.", e.reason);
    } catch (const json::exception& e) {
        return R::Failure("O histórico da partida está danificado.", e.what());
    }
}

Status MatchJournalFile::Write(const std::string& path, const MatchJournal::Contents& contents) {
    const std::string text = ToText(contents);
    // A view of the text's bytes without a copy, so text must live until the write has returned.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (Status written = FileSystem::WriteFileAtomic(path, bytes); !written)
        return Status::Failure("Não foi possível salvar o histórico da partida.", written.Error());
    return engine::platform::Success();
}

Result<MatchJournal::Contents> MatchJournalFile::Read(const std::string& path) {
    // The size limit goes to the file read, so it applies before any parsing.
    auto bytes = FileSystem::ReadFile(path, MAX_FILE_BYTES);
    if (!bytes)
        return Result<MatchJournal::Contents>::Failure("Não foi possível ler o histórico da partida.", bytes.Error());
    const auto& b = bytes.Value();
    // The view is valid only while bytes lives; the contents returned hold their own strings and
    // do not refer to it.
    return FromText(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

}  // namespace game
