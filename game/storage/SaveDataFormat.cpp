/*
 * Converts a saved match between SaveDataModel and the byte stream of .NET binary serialization.
 * On the way out, GraphWriter walks the model from the root through a queue, giving out object
 * numbers as it meets things and emitting records through NrbfWriter. On the way in, NrbfReader
 * parses the bytes under a class filter and size limits, GraphMapper copies the resulting graph
 * into a model, and the content rules are then applied. Rule checks report by text, where an empty
 * string means the rule holds; a graph of the wrong shape is reported by throwing MapError, which
 * Read turns into a failed Result. GraphWriter and GraphMapper carry numbering, caches and
 * counters for one match, so each run needs a new one.
 */
#include "game/storage/SaveDataFormat.h"

#include <array>
#include <set>
#include <unordered_map>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/core/MoneyMath.h"
#include "game/storage/ColorText.h"

namespace game {

namespace {

using namespace engine::serial;
using engine::platform::Result;

constexpr std::string_view MSCORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Shared by the names Definitions builds and by ListElement, which takes them apart again, so what
// is written is also recognised when read. The element type follows the two brackets and is closed
// by two more.
constexpr std::string_view LIST_PREFIX = "System.Collections.Generic.List`1[[";
constexpr std::int32_t ROOT_ID = 1;
constexpr std::int32_t LIBRARY_ID = 2;  // the serializer numbers the library right after the root

// Limits of the mapping from the graph to the model, against files whose objects and strings are shared
// many times over (each use becomes a copy).
constexpr std::size_t MAX_RECORDS = 200000;
// Counted per use, not per distinct string: a text of 1000 bytes that 500 snapshots refer to
// counts as 500000 bytes, because each snapshot gets its own copy.
constexpr std::size_t MAX_COPIED_STRING_BYTES = 64u << 20;

// The stream of the largest match the mapping takes, with a margin: each record and its two snapshots
// are objects, each snapshot has three strings; a handful of lists and arrays besides. The reader's
// memory stays within a fixed multiple of these, whatever the file holds.
NrbfLimits StreamLimits() {
    // With 200000 records this gives 601024 objects and 1201024 strings. Limits not set here keep
    // the defaults of NrbfLimits; CheckPlayer takes its text length from the same place.
    NrbfLimits limits;
    limits.maxObjects = 3 * MAX_RECORDS + 1024;
    limits.maxStrings = 6 * MAX_RECORDS + 1024;
    return limits;
}

// Accepted types run from 0 to 7.
constexpr int TRANSACTION_TYPES = 8;
const std::string MAGNITUDE_TEXT = "the limit of " + std::to_string(MoneyMath::MAX_MAGNITUDE);
// Accepted values of pinColorEnum run from 0 to 5.
constexpr int COLORS = 6;

// The class descriptions the writer uses, built once for LIBRARY_NAME.
struct Definitions {
    // Members are initialised in declaration order and each name is built from the ones above it,
    // so the strings have to stay in this order and ahead of the class definitions that use them.
    std::string library{SaveDataFormat::LIBRARY_NAME};
    std::string playerList = std::string(LIST_PREFIX) + "PlayerModel, " + library + "]]";
    std::string transactionList = std::string(LIST_PREFIX) + "TransactionModel, " + library + "]]";
    // The element type is itself a list, so its full name sits inside the outer brackets, followed
    // by the framework assembly: List[[List[[TransactionModel, L]], mscorlib...]]. AllowedClass
    // splits this form at the last closing pair.
    std::string ledgerList = std::string(LIST_PREFIX) + transactionList + ", " + std::string(MSCORLIB) + "]]";
    std::string transactionListArray = transactionList + "[]";

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, nullptr, 0}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, nullptr, 0}; }
    static MemberType Class(const char* name) { return {BinaryType::Class, PrimitiveType::None, name, LIBRARY_ID}; }
    // Passes on a pointer into the text of the name rather than a copy, so the name must be a
    // string that lives as long as the definitions, as the members above do, and not a temporary.
    static MemberType System(const std::string& name) {
        return {BinaryType::SystemClass, PrimitiveType::None, name.c_str(), 0};
    }

    // The order of the members is the order in which their values go out: GraphWriter::Run writes
    // players, transactions, playWithCards and date with no names attached. Change both together.
    NrbfClassDefinition root{"SaveDataModel",
                             std::array<NrbfMember, 4>{{{"players", System(playerList)},
                                                        {"transactions", System(ledgerList)},
                                                        {"playWithCards", Primitive(PrimitiveType::Boolean)},
                                                        {"date", Primitive(PrimitiveType::DateTime)}}},
                             LIBRARY_ID};
    // The three list classes share one layout, which WriteListMembers fills in. They belong to the
    // framework, so their library number is 0, while the game's own classes carry LIBRARY_ID.
    NrbfClassDefinition players{playerList,
                                std::array<NrbfMember, 3>{{{"_items", Class("PlayerModel[]")},
                                                           {"_size", Primitive(PrimitiveType::Int32)},
                                                           {"_version", Primitive(PrimitiveType::Int32)}}},
                                0};
    NrbfClassDefinition ledger{ledgerList,
                               std::array<NrbfMember, 3>{{{"_items", System(transactionListArray)},
                                                          {"_size", Primitive(PrimitiveType::Int32)},
                                                          {"_version", Primitive(PrimitiveType::Int32)}}},
                               0};
    NrbfClassDefinition transactions{transactionList,
                                     std::array<NrbfMember, 3>{{{"_items", Class("TransactionModel[]")},
                                                                {"_size", Primitive(PrimitiveType::Int32)},
                                                                {"_version", Primitive(PrimitiveType::Int32)}}},
                                     0};
    // WritePlayer must write its values in exactly this order and with these types.
    NrbfClassDefinition player{"PlayerModel",
                               std::array<NrbfMember, 6>{{{"id", Primitive(PrimitiveType::Int32)},
                                                          {"name", String()},
                                                          {"money", Primitive(PrimitiveType::Int64)},
                                                          {"pinColor", String()},
                                                          {"pinColorDisable", String()},
                                                          {"pinColorEnum", Primitive(PrimitiveType::Int32)}}},
                               LIBRARY_ID};
    // The Transaction case of WriteJob must write its values in this order. Both snapshots are
    // declared as PlayerModel, and either may be null.
    NrbfClassDefinition transaction{"TransactionModel",
                                    std::array<NrbfMember, 4>{{{"player", Class("PlayerModel")},
                                                               {"transactionType", Primitive(PrimitiveType::Int32)},
                                                               {"valuePrice", Primitive(PrimitiveType::Int64)},
                                                               {"playerDestiny", Class("PlayerModel")}}},
                                    LIBRARY_ID};
};

// Built on first use and then shared by every GraphWriter. The one static object never moves,
// which keeps the name pointers taken by System valid.
const Definitions& Defs() {
    static const Definitions definitions;
    return definitions;
}

// The array length of a list built by appending `count` items to an empty list.
std::uint32_t Capacity(std::size_t count) {
    // Follows a list that starts at 4 places and doubles when full: 0 items give 0, 1 to 4 give 4,
    // 5 give 8, and 9 give 16.
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return static_cast<std::uint32_t>(capacity);
}

// Writes the graph in the serializer's order: objects are numbered when first met and written from a
// queue, breadth first; strings are numbered when written.
class GraphWriter {
public:
    // Keeps a reference to the model, and later pointers and text views into it, so the model must
    // stay alive and unchanged until Run returns.
    GraphWriter(const SaveDataModel& model, std::vector<std::uint8_t>& out) : model(model), writer(out), defs(Defs()) {}

    void Run() {
        // Upper bound of the jobs: two outer lists with their arrays make 4, each player 1, each
        // ledger list 2 with its array, each record 3 with its snapshots. Two players, three lists
        // and five records give 4 + 2 + 6 + 15 = 27. As the bound holds, push_back never
        // reallocates, and the reference handed to WriteJob stays valid while that job schedules
        // more.
        std::size_t jobs = 4 + model.players.size() + 2 * model.transactions.size();
        for (const auto& list : model.transactions) jobs += 3 * list.size();
        queue.reserve(jobs);
        writer.Header(ROOT_ID);
        writer.Library(LIBRARY_ID, defs.library);
        // The root has number 1 and the library 2. After these two lines nextId is 3, so the
        // player list becomes object 3 and the ledger object 4.
        nextId = previousId = LIBRARY_ID;
        ++nextId;
        writer.Class(ROOT_ID, defs.root);
        writer.Reference(Schedule(Kind::PlayerList, &model.players));
        writer.Reference(Schedule(Kind::Ledger, &model.transactions));
        writer.Boolean(model.playWithCards);
        writer.DateTime(model.date.ToDateTimeLocalMidnight());
        // WriteJob appends to the queue while this loop runs, so the size is read again on each
        // pass. The loop ends when no written object has referred to a new one.
        for (std::size_t next = 0; next < queue.size(); ++next) WriteJob(queue[next]);
        writer.MessageEnd();
    }

private:
    enum class Kind : std::uint8_t {
        PlayerList,
        Ledger,
        PlayerArray,
        LedgerArray,
        TransactionList,
        TransactionArray,
        Player,
        Transaction
    };
    // The item points into the model without owning anything, and the kind alone says what type it
    // has. The casts in WriteJob must therefore match what each Schedule call passes.
    struct Job {
        Kind kind;
        std::int32_t id;
        const void* item;
    };

    // The serializer's object numbering: every lookup of an object uses up a number, except a lookup of
    // the object looked up just before; a new object gets the number of its lookup.
    std::int32_t NewId() {
        previousId = nextId;
        return nextId++;
    }

    // For example, with nextId 10 and previousId 9, a lookup of object 7 raises nextId to 11, so
    // number 10 is never given to an object. A second lookup of 7 straight after that changes
    // nothing.
    std::int32_t KnownId(std::int32_t id) {
        if (id != previousId) {
            ++nextId;
            previousId = id;
        }
        return id;
    }

    // The number is fixed here, when the reference is written, while the object itself follows
    // when the queue reaches it. Each call makes a separate object, so equal snapshots of a player
    // are not merged.
    std::int32_t Schedule(Kind kind, const void* item) {
        std::int32_t id = NewId();
        queue.push_back({kind, id, item});
        return id;
    }

    // `slot` picks the entry of the recent-text cache: the same player's snapshots repeat the same texts,
    // so most lookups end with one comparison there instead of a hash of the text.
    void WriteString(const std::string& text, std::size_t slot) {
        // An id of 0 marks an unused entry, as no string ever gets that number. A hit here still
        // goes through KnownId, just like a hit in the map, so the cache changes the speed but not
        // the numbering.
        Recent& recent = recentStrings[slot % recentStrings.size()];
        if (recent.id != 0 && recent.text == text) {
            writer.Reference(KnownId(recent.id));
            return;
        }
        // The key is a view of the model's own text, not a copy. nextId is stored before it is
        // taken; this is right only because nothing between here and the NewId call below changes
        // it for a new text.
        auto [it, fresh] = strings.try_emplace(text, nextId);
        recent = {it->first, it->second};
        if (!fresh) {
            writer.Reference(KnownId(it->second));
            return;
        }
        writer.String(NewId(), text);
    }

    // The first object of a class carries the full member description, and later ones only name
    // that first object's number. metadataId is the caller's counter for the class: 0 until the
    // first object is written, then that object's number.
    void WriteClass(std::int32_t id, std::int32_t& metadataId, const NrbfClassDefinition& definition) {
        if (metadataId == 0) {
            metadataId = id;
            writer.Class(id, definition);
        } else {
            writer.ClassWithId(id, metadataId);
        }
    }

    // Writes the three values every list class declares: the array reference, the number of items
    // and the change count. The size is the true item count, which may be less than the array's
    // length.
    void WriteListMembers(std::int32_t itemsId, std::size_t size) {
        writer.Reference(itemsId);
        writer.Int32(static_cast<std::int32_t>(size));
        writer.Int32(static_cast<std::int32_t>(size));  // one change per appended item
    }

    template <class T>
    void WriteArrayElements(const std::vector<T>& items, Kind kind) {
        // The stream must hold as many elements as the array's declared length, so the unused
        // capacity is filled with nulls. Five items give five references and three nulls. The
        // scheduled pointers lead to the vector's own elements.
        for (const T& item : items) writer.Reference(Schedule(kind, &item));
        writer.Nulls(Capacity(items.size()) - static_cast<std::uint32_t>(items.size()));
    }

    void WritePlayer(const PlayerModel& p) {
        // Sixteen rows of three entries, for name, colour and disabled colour, fill the 48 places
        // of the cache. The unsigned cast keeps the index valid for a negative id. Ids 1 and 17
        // share row 1; they push each other's texts out, which costs a map lookup but never gives
        // a wrong reference.
        std::size_t slot = 3 * (static_cast<std::uint32_t>(p.id) % 16);
        writer.Int32(p.id);
        WriteString(p.name, slot);
        writer.Int64(p.money);
        WriteString(p.pinColor, slot + 1);
        WriteString(p.pinColorDisable, slot + 2);
        writer.Int32(p.pinColorEnum);
    }

    void WriteCounterpart(const std::optional<PlayerModel>& p) {
        if (p)
            writer.Reference(Schedule(Kind::Player, &*p));
        else
            writer.Nulls(1);
    }

    // Writes one whole object and schedules those it refers to. The objects it schedules are not
    // written inside it but after everything already queued, which makes the order breadth first
    // and keeps the call depth constant.
    void WriteJob(const Job& job) {
        switch (job.kind) {
            case Kind::PlayerList: {
                const auto& list = *static_cast<const std::vector<PlayerModel>*>(job.item);
                writer.Class(job.id, defs.players);
                WriteListMembers(Schedule(Kind::PlayerArray, &list), list.size());
                break;
            }
            case Kind::Ledger: {
                const auto& list = *static_cast<const std::vector<std::vector<TransactionModel>>*>(job.item);
                writer.Class(job.id, defs.ledger);
                WriteListMembers(Schedule(Kind::LedgerArray, &list), list.size());
                break;
            }
            case Kind::PlayerArray: {
                const auto& list = *static_cast<const std::vector<PlayerModel>*>(job.item);
                writer.ClassArray(job.id, Capacity(list.size()), BinaryType::Class, "PlayerModel", LIBRARY_ID);
                WriteArrayElements(list, Kind::Player);
                break;
            }
            case Kind::LedgerArray: {
                const auto& list = *static_cast<const std::vector<std::vector<TransactionModel>>*>(job.item);
                // The array is stored under its element type, the transaction list, which is a
                // framework class and so has no library number. The member type in the definitions
                // names the array itself, with the brackets at the end.
                writer.ClassArray(job.id, Capacity(list.size()), BinaryType::SystemClass, defs.transactionList, 0);
                WriteArrayElements(list, Kind::TransactionList);
                break;
            }
            case Kind::TransactionList: {
                const auto& list = *static_cast<const std::vector<TransactionModel>*>(job.item);
                WriteClass(job.id, transactionListClass, defs.transactions);
                std::int32_t itemsId;
                if (!list.empty()) {
                    itemsId = Schedule(Kind::TransactionArray, &list);
                } else {
                    // Empty lists share the list class's one empty array.
                    if (emptyTransactionArray == 0) {
                        emptyTransactionArray = Schedule(Kind::TransactionArray, &list);
                        itemsId = emptyTransactionArray;
                    } else {
                        // A shared array counts as a lookup like any other. An empty list straight
                        // after another uses no number, since previousId still holds the array; a
                        // non-empty list between them schedules its own array, so the next empty
                        // list uses one up.
                        itemsId = KnownId(emptyTransactionArray);
                    }
                }
                WriteListMembers(itemsId, list.size());
                break;
            }
            case Kind::TransactionArray: {
                const auto& list = *static_cast<const std::vector<TransactionModel>*>(job.item);
                writer.ClassArray(job.id, Capacity(list.size()), BinaryType::Class, "TransactionModel", LIBRARY_ID);
                WriteArrayElements(list, Kind::Transaction);
                break;
            }
            case Kind::Player:
                WriteClass(job.id, playerClass, defs.player);
                WritePlayer(*static_cast<const PlayerModel*>(job.item));
                break;
            case Kind::Transaction: {
                // Only references to the snapshots are written here, around the type and the
                // amount. The snapshots follow later as objects of their own.
                const auto& t = *static_cast<const TransactionModel*>(job.item);
                WriteClass(job.id, transactionClass, defs.transaction);
                WriteCounterpart(t.player);
                writer.Int32(t.transactionType);
                writer.Int64(t.valuePrice);
                WriteCounterpart(t.playerDestiny);
                break;
            }
        }
    }

    const SaveDataModel& model;
    NrbfWriter writer;
    const Definitions& defs;
    // nextId is the number the next new object gets, and previousId the object looked up last.
    // Change them through NewId and KnownId once Run has set them, or the references stop matching
    // the objects.
    std::int32_t nextId = 1;
    std::int32_t previousId = 0;
    std::vector<Job> queue;
    std::unordered_map<std::string_view, std::int32_t> strings;
    struct Recent {
        std::string_view text;
        std::int32_t id = 0;
    };
    std::array<Recent, 48> recentStrings{};
    // The first three hold the number of the first object written of each class, the last the
    // shared empty array. 0 means not written yet, which works because the root already has number
    // 1.
    std::int32_t playerClass = 0, transactionClass = 0, transactionListClass = 0, emptyTransactionArray = 0;
};

// ---- reading ----

// "X, Assembly" where X is one of `names` and the assembly text holds no brackets.
bool IsQualified(std::string_view text, std::initializer_list<std::string_view> names) {
    // The assembly is not compared, so a match written under another assembly name is still
    // accepted. "PlayerModel, A" passes for the name PlayerModel, while "PlayerModel, A[B]" does
    // not.
    auto comma = text.find(", ");
    if (comma == std::string_view::npos || text.find_first_of("[]", comma) != std::string_view::npos) return false;
    std::string_view name = text.substr(0, comma);
    for (std::string_view n : names)
        if (name == n) return true;
    return false;
}

// The element type text of "System.Collections.Generic.List`1[[T]]", or empty.
std::string_view ListElement(std::string_view name) {
    // The extra 2 in the length test keeps the closing brackets from overlapping the prefix. A
    // list with nothing between its brackets gives an empty text and so counts as no list.
    if (name.substr(0, LIST_PREFIX.size()) != LIST_PREFIX || name.size() < LIST_PREFIX.size() + 2 ||
        name.substr(name.size() - 2) != "]]")
        return {};
    return name.substr(LIST_PREFIX.size(), name.size() - LIST_PREFIX.size() - 2);
}

bool IsTransactionList(std::string_view name) { return IsQualified(ListElement(name), {"TransactionModel"}); }

// The classes a saved match consists of, and the names under which the stream may declare them.
bool AllowedClass(std::string_view name, bool system) {
    // Classes of the game's library must match by exact name. Framework classes are accepted only
    // as lists of these types, lists of transaction lists, or arrays of either.
    if (!system) {
        return name == "SaveDataModel" || name == "PlayerModel" || name == "TransactionModel" ||
               name == "PlayerModel[]" || name == "TransactionModel[]";
    }
    // An array of lists is judged by its element, so the ending is cut off and the rest goes
    // through the same test as a plain list.
    if (name.size() > 2 && name.substr(name.size() - 2) == "[]") name.remove_suffix(2);
    std::string_view element = ListElement(name);
    if (element.empty()) return false;
    if (IsQualified(element, {"PlayerModel", "TransactionModel"})) return true;
    // List`1[[System.Collections.Generic.List`1[[TransactionModel, A]], mscorlib...]]
    auto split = element.rfind("]], ");
    if (split == std::string_view::npos) return false;
    // For "List[[TransactionModel, A]], mscorlib" the split falls on the closing brackets. The
    // inner part keeps them, since ListElement needs them, and the assembly starts four characters
    // on, after the comma and space.
    std::string_view inner = element.substr(0, split + 2);
    std::string_view assembly = element.substr(split + 4);
    return IsTransactionList(inner) && assembly.find_first_of("[]") == std::string_view::npos;
}

// Thrown by GraphMapper::Fail to leave the mapping from any depth, and caught in
// SaveDataFormat::Read.
struct MapError {
    std::string reason;
};

// What is wrong with a snapshot, without saying where; empty if nothing.
std::string CheckPlayer(const PlayerModel& p, bool colourTexts) {
    // Taken from the limits given to the reader, so the check and the reader keep the same text
    // length if it is changed.
    static const std::size_t MAX_TEXT = StreamLimits().maxStringBytes;
    for (const std::string* text : {&p.name, &p.pinColor, &p.pinColorDisable})
        if (text->size() > MAX_TEXT)
            return " has a text of " + std::to_string(text->size()) + " bytes, longer than the " +
                   std::to_string(MAX_TEXT) + " a saved match holds";
    if (p.pinColorEnum < 0 || p.pinColorEnum >= COLORS)
        return " has an unknown colour " + std::to_string(p.pinColorEnum);
    if (!MoneyMath::InRange(p.money))
        return " has a balance of " + std::to_string(p.money) + ", beyond " + MAGNITUDE_TEXT;
    // False when the caller already knows the state of the colour texts, as GraphMapper does,
    // which saves parsing them again for each snapshot. The messages start with a space because
    // the caller puts the place in front.
    if (!colourTexts) return {};
    if (!ColorText::Parse(p.pinColor)) return " has an unreadable colour \"" + p.pinColor + "\"";
    if (!ColorText::Parse(p.pinColorDisable)) return " has an unreadable colour \"" + p.pinColorDisable + "\"";
    return {};
}

// What is wrong with a record of ledger list `list`, without saying where; empty if nothing. The list
// a record sits in is the player it belongs to (list 0 belongs to nobody, so it holds none): its own
// player snapshot may be missing or name someone else, as nothing reads it but the next save.
std::string CheckRecord(const TransactionModel& t, std::size_t list, bool colourTexts) {
    if (list == 0) return " is in list 0, which belongs to no player";
    if (t.transactionType < 0 || t.transactionType >= TRANSACTION_TYPES)
        return " has an unknown type " + std::to_string(t.transactionType);
    if (!MoneyMath::InRange(t.valuePrice))
        return " has an amount of " + std::to_string(t.valuePrice) + ", beyond " + MAGNITUDE_TEXT;
    for (const auto* snapshot : {&t.player, &t.playerDestiny})
        if (*snapshot)
            if (auto problem = CheckPlayer(**snapshot, colourTexts); !problem.empty()) return problem;
    return {};
}

std::string RecordPlace(std::size_t list, std::size_t index) {
    // Records are counted from 1 and lists from 0, as list 0 has a meaning of its own: the first
    // record of transactions[2] is "record 1 of ledger list 2".
    return "record " + std::to_string(index + 1) + " of ledger list " + std::to_string(list);
}

// The rules of the roster and of the number of ledger lists; empty if they hold.
std::string CheckRoster(const SaveDataModel& model, bool colourTexts) {
    std::size_t n = model.players.size();
    if (n > SaveDataFormat::MAX_PLAYERS)
        return std::to_string(n) + " players, more than " + std::to_string(SaveDataFormat::MAX_PLAYERS);
    // Without players there must still be one list, list 0. For three players there must be four,
    // so that every id from 1 to 3 can be used as a list index.
    if (model.transactions.size() != n + 1)
        return std::to_string(model.transactions.size()) + " ledger lists for " + std::to_string(n) +
               " players (one per player plus list 0 expected)";
    std::set<std::int32_t> ids;
    for (std::size_t i = 0; i < n; ++i) {
        const PlayerModel& p = model.players[i];
        std::string where = "player " + std::to_string(i + 1);
        // With n players, ids within 1 to n and no repeats, each number occurs exactly once. The
        // order is free: 2, 3, 1 is accepted for three players.
        if (p.id < 1 || static_cast<std::size_t>(p.id) > n)
            return where + " has the id " + std::to_string(p.id) + ", outside 1 to " + std::to_string(n);
        if (!ids.insert(p.id).second) return where + " repeats the id " + std::to_string(p.id);
        if (auto problem = CheckPlayer(p, colourTexts); !problem.empty()) return where + problem;
    }
    return {};
}

// The classes the mapping tells apart by name.
enum class ClassKind : std::uint8_t { Player, Transaction, Other };

// Copies a parsed graph into a model in one pass. A wrong structure ends the pass by an exception,
// while a broken content rule is only noted in recordProblem and coloursValid for Read to judge.
// The graph is held by reference and must outlive the mapper.
class GraphMapper {
public:
    explicit GraphMapper(const NrbfGraph& graph) : graph(graph), slots(graph.classes.size()) {
        // Names are compared once per class here, so that KindOf needs only an index for each of
        // the many records and snapshots.
        classKinds.reserve(graph.classes.size());
        for (const NrbfClass& cls : graph.classes)
            classKinds.push_back(cls.name == "PlayerModel"        ? ClassKind::Player
                                 : cls.name == "TransactionModel" ? ClassKind::Transaction
                                                                  : ClassKind::Other);
    }

    SaveDataModel Map() {
        const NrbfObject& root = graph.Root();
        if (graph.ClassName(root) != "SaveDataModel")
            Fail("the root object is not a SaveDataModel but \"" + graph.ClassName(root) + "\"");
        SaveDataModel model;
        const NrbfObject& players = ObjectMember(root, "players");
        auto [playerItems, playerCount] = ListItems(players, "players");
        if (playerCount > SaveDataFormat::MAX_PLAYERS)
            Fail(std::to_string(playerCount) + " players, more than " + std::to_string(SaveDataFormat::MAX_PLAYERS));
        model.players.reserve(playerCount);
        for (std::uint32_t i = 0; i < playerCount; ++i) {
            // A new optional for each entry, because Player leaves it untouched on a null; one
            // kept across entries would repeat the player before.
            std::optional<PlayerModel> p;
            Player(graph.Element(*playerItems, i), "players", p);
            if (!p) Fail("a null entry in the players list");
            model.players.push_back(std::move(*p));
        }

        const NrbfObject& ledger = ObjectMember(root, "transactions");
        auto [lists, listCount] = ListItems(ledger, "transactions");
        // One more than the players, for list 0. This only bounds the work; CheckRoster later
        // demands the exact number for the players found.
        if (listCount > SaveDataFormat::MAX_PLAYERS + 1)
            Fail(std::to_string(listCount) + " ledger lists, more than " +
                 std::to_string(SaveDataFormat::MAX_PLAYERS + 1));
        model.transactions.resize(listCount);
        for (std::uint32_t k = 0; k < listCount; ++k) {
            const NrbfValue& v = graph.Element(*lists, k);
            if (v.kind != NrbfValue::Kind::Object) Fail("ledger list " + std::to_string(k) + " is missing");
            const NrbfObject& list = graph.Object(v);
            if (!IsTransactionList(graph.ClassName(list)))
                Fail("ledger list " + std::to_string(k) + " is a \"" + graph.ClassName(list) + "\"");
            auto [records, recordCount] = ListItems(list, "ledger list");
            // Runs over all lists and is tested before anything is reserved. Lists that share one
            // array count it each time: two lists over the same 150000 records make 300000 and are
            // refused.
            records_ += recordCount;
            if (records_ > MAX_RECORDS) Fail("more than " + std::to_string(MAX_RECORDS) + " ledger records");
            auto& out = model.transactions[k];
            out.reserve(recordCount);
            // Copies of an empty record: value-initialising would first zero each record in full.
            const TransactionModel empty;
            for (std::uint32_t i = 0; i < recordCount; ++i) {
                TransactionModel& t = out.emplace_back(empty);
                Transaction(graph.Element(*records, i), t);
                // Only the first problem is kept, and mapping goes on, because a fault in the
                // structure or the roster is to be reported ahead of it. Colours are left out
                // here, as Colour keeps track of them.
                if (recordProblem.empty())
                    if (std::string problem = CheckRecord(t, k, false); !problem.empty())
                        recordProblem = RecordPlace(k, i) + problem;
            }
        }

        model.playWithCards = Primitive(root, "playWithCards", PrimitiveType::Boolean) != 0;
        auto date = engine::platform::LocalDate::FromDateTime(Primitive(root, "date", PrimitiveType::DateTime));
        if (!date) Fail("the date is out of range");
        model.date = *date;
        return model;
    }

private:
    [[noreturn]] static void Fail(std::string reason) { throw MapError{std::move(reason)}; }

    // Never returns without a value: a missing member ends the mapping. The reference leads into
    // the graph.
    const NrbfValue& Member(const NrbfObject& object, std::string_view name) {
        const NrbfValue* v = graph.Member(object, name);
        if (!v) Fail("\"" + graph.ClassName(object) + "\" has no member \"" + std::string(name) + "\"");
        return *v;
    }

    const NrbfObject& ObjectMember(const NrbfObject& object, std::string_view name) {
        const NrbfValue& v = Member(object, name);
        if (v.kind != NrbfValue::Kind::Object)
            Fail("member \"" + std::string(name) + "\" of \"" + graph.ClassName(object) + "\" is not an object");
        return graph.Object(v);
    }

    // The values of the named members of an object; the member positions are found once per class.
    template <std::size_t N>
    std::array<const NrbfValue*, N> Members(const NrbfObject& object, const std::array<std::string_view, N>& names) {
        // Positions are offsets from the object's first value, found with the first object of a
        // class and reused for the rest. They belong to the names of that first call, so a class
        // must always be asked for the same names in the same order. Callers test KindOf first,
        // which ensures this and keeps arrays, which have no entry here, out.
        std::vector<std::uint32_t>& positions = slots[static_cast<std::size_t>(object.classIndex)];
        if (positions.empty())
            for (std::string_view name : names)
                positions.push_back(
                    static_cast<std::uint32_t>(&Member(object, name) - &graph.values[object.firstValue]));
        std::array<const NrbfValue*, N> values;
        for (std::size_t i = 0; i < N; ++i) values[i] = &graph.values[object.firstValue + positions[i]];
        return values;
    }

    std::uint64_t Primitive(const NrbfObject& object, std::string_view name, PrimitiveType type) {
        return Primitive(object, Member(object, name), name, type);
    }

    // Takes a value already found and uses the name only for the message. The result is the raw
    // bits; the caller turns them into the type it asked for.
    std::uint64_t Primitive(const NrbfObject& object, const NrbfValue& v, std::string_view name, PrimitiveType type) {
        if (v.kind != NrbfValue::Kind::Primitive || v.primitive != type)
            Fail("member \"" + std::string(name) + "\" of \"" + graph.ClassName(object) + "\" has the wrong type");
        return v.bits;
    }

    std::int32_t Int32(const NrbfObject& object, std::string_view name) {
        return Int32(object, Member(object, name), name);
    }

    std::int32_t Int32(const NrbfObject& object, const NrbfValue& v, std::string_view name) {
        // Keeps the low 32 bits and reads them as signed, so bits of FFFFFFFF give -1 whatever the
        // upper half holds.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Primitive(object, v, name, PrimitiveType::Int32)));
    }

    std::int64_t Int64(const NrbfObject& object, const NrbfValue& v, std::string_view name) {
        return static_cast<std::int64_t>(Primitive(object, v, name, PrimitiveType::Int64));
    }

    // A null string reads as empty.
    void String(const NrbfObject& object, const NrbfValue& v, std::string_view name, std::string& out) {
        if (v.IsNull()) {
            out.clear();
            return;
        }
        if (v.kind != NrbfValue::Kind::String)
            Fail("member \"" + std::string(name) + "\" of \"" + graph.ClassName(object) + "\" is not a string");
        const std::string& s = graph.String(v);
        // Added before the copy is made, so the limit stops the mapping before the memory is used.
        copiedBytes += s.size();
        if (copiedBytes > MAX_COPIED_STRING_BYTES) Fail("the strings of the file add up to too much text");
        out = s;
    }

    // A colour text, checked once per distinct string of the stream.
    void Colour(const NrbfObject& object, const NrbfValue& v, std::string_view name, std::string& out) {
        if (v.kind == NrbfValue::Kind::String) {
            if (colourState.size() < graph.strings.size()) colourState.resize(graph.strings.size(), 0);
            // Strings are told apart by their index in the graph, so a colour shared by thousands
            // of snapshots is parsed once. An unreadable one does not fail here: it clears
            // coloursValid, and Read then runs the full check, which can say where it is.
            std::uint8_t& state = colourState[v.index];
            if (state == 0) state = ColorText::Parse(graph.String(v)) ? 1 : 2;
            if (state == 2) coloursValid = false;
        } else {
            // There is no string index to remember a result under. A null is left to the full
            // check in Read, and any other kind makes String fail below.
            coloursValid = false;
        }
        String(object, v, name, out);
    }

    ClassKind KindOf(const NrbfObject& object) const {
        // The array test comes first because only objects of a class have a usable class index.
        return object.IsArray() ? ClassKind::Other : classKinds[static_cast<std::size_t>(object.classIndex)];
    }

    // A generic list: its item array and its size.
    std::pair<const NrbfObject*, std::uint32_t> ListItems(const NrbfObject& list, const std::string& what) {
        if (ListElement(graph.ClassName(list)).empty())
            Fail("\"" + what + "\" is not a list but \"" + graph.ClassName(list) + "\"");
        const NrbfObject& items = ObjectMember(list, "_items");
        if (!items.IsArray()) Fail("the items of \"" + what + "\" are not an array");
        std::int32_t size = Int32(list, "_size");
        // A size below the array's length is normal, since lists keep spare places: 5 of 8 is
        // accepted and 9 of 8 refused. The negative case is tested first, as the cast would turn
        // it into a huge number. Callers read only the first size elements.
        if (size < 0 || static_cast<std::uint32_t>(size) > items.valueCount)
            Fail("\"" + what + "\" has a size of " + std::to_string(size) + " for " + std::to_string(items.valueCount) +
                 " items");
        return {&items, static_cast<std::uint32_t>(size)};
    }

    // Fills `out` (empty) with the player, or leaves it empty for a null.
    void Player(const NrbfValue& v, const char* where, std::optional<PlayerModel>& out) {
        if (v.IsNull()) return;
        if (v.kind != NrbfValue::Kind::Object) Fail(std::string("a player in ") + where + " is not an object");
        const NrbfObject& object = graph.Object(v);
        // Must come before Members, whose cached positions would otherwise be filled for a class
        // with other members.
        if (KindOf(object) != ClassKind::Player)
            Fail(std::string("a player in ") + where + " is a \"" + graph.ClassName(object) + "\"");
        // The indices of m below follow this order, not the order in the stream; Members finds
        // each value by name, so a stream that declares its members in another order reads the
        // same.
        static constexpr std::array<std::string_view, 6> NAMES = {
            "id", "name", "money", "pinColor", "pinColorDisable", "pinColorEnum"};
        auto m = Members(object, NAMES);
        static const PlayerModel empty;  // copied: value-initialising would first zero the snapshot in full
        PlayerModel& p = out.emplace(empty);
        p.id = Int32(object, *m[0], NAMES[0]);
        String(object, *m[1], NAMES[1], p.name);
        p.money = Int64(object, *m[2], NAMES[2]);
        Colour(object, *m[3], NAMES[3], p.pinColor);
        Colour(object, *m[4], NAMES[4], p.pinColorDisable);
        p.pinColorEnum = Int32(object, *m[5], NAMES[5]);
    }

    // Fills `t`, a default record.
    void Transaction(const NrbfValue& v, TransactionModel& t) {
        // Unlike a snapshot, a record may not be null: Player accepts a null and leaves the
        // optional empty.
        if (v.kind != NrbfValue::Kind::Object) Fail("a null or invalid ledger record");
        const NrbfObject& object = graph.Object(v);
        if (KindOf(object) != ClassKind::Transaction) Fail("a ledger record is a \"" + graph.ClassName(object) + "\"");
        static constexpr std::array<std::string_view, 4> NAMES = {"player", "transactionType", "valuePrice",
                                                                  "playerDestiny"};
        auto m = Members(object, NAMES);
        Player(*m[0], "a ledger record", t.player);
        t.transactionType = Int32(object, *m[1], NAMES[1]);
        t.valuePrice = Int64(object, *m[2], NAMES[2]);
        Player(*m[3], "a ledger record", t.playerDestiny);
    }

    const NrbfGraph& graph;
    std::vector<ClassKind> classKinds;              // per class
    std::vector<std::vector<std::uint32_t>> slots;  // per class: positions of the members asked for
    std::vector<std::uint8_t> colourState;          // per string: 0 not seen as a colour, 1 readable, 2 not

public:
    bool coloursValid = true;   // every colour text met was readable
    std::string recordProblem;  // the first record that breaks the content rules, colour texts aside

private:
    std::size_t records_ = 0;
    std::size_t copiedBytes = 0;
};

}  // namespace

std::vector<std::uint8_t> SaveDataFormat::Write(const SaveDataModel& model) {
    std::vector<std::uint8_t> out;
    Write(model, out);
    return out;
}

void SaveDataFormat::Write(const SaveDataModel& model, std::vector<std::uint8_t>& out) {
    // Earlier content is dropped but the buffer's memory is kept, so a caller that saves
    // repeatedly can pass the same vector. The model is written as it stands; its rules are tested
    // by Check, not here.
    out.clear();
    std::size_t records = 0;
    for (const auto& list : model.transactions) records += list.size();
    // Only a first estimate to avoid repeated growth: 2 players and 10 records reserve 1024 + 192
    // + 1280 = 2496 bytes, and the vector grows if the texts need more.
    out.reserve(1024 + 96 * model.players.size() + 128 * records);
    GraphWriter(model, out).Run();
}

engine::platform::Result<SaveDataModel> SaveDataFormat::Read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MAX_FILE_BYTES)
        return Result<SaveDataModel>::Failure("the file is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    // Built on the first call and shared by later ones. AllowedClass decides which class names the
    // stream may declare.
    static const NrbfReader reader(AllowedClass, StreamLimits());
    auto graph = reader.Read(bytes);
    if (!graph) return Result<SaveDataModel>::Failure(graph.Error());
    try {
        GraphMapper mapper(graph.Value());
        SaveDataModel model = mapper.Map();
        // With readable colour texts the records were checked as they were mapped.
        std::string problem;
        // Both ways report the roster before the records. With an unreadable colour the noted
        // recordProblem is not used, since a colour in an earlier record may come first; the full
        // check goes through the model again and finds the first problem in order.
        if (mapper.coloursValid) {
            problem = CheckRoster(model, false);
            if (problem.empty()) problem = mapper.recordProblem;
        } else {
            problem = CheckModel(model, true);
        }
        if (!problem.empty()) return Result<SaveDataModel>::Failure(problem);
        return model;
    } catch (const MapError& e) {
        return Result<SaveDataModel>::Failure(e.reason);
    }
}

std::string SaveDataFormat::Check(const SaveDataModel& model) { return CheckModel(model, true); }

// Returns the first problem only. The roster comes first because the record check takes the list
// index as the player, which means something only when the number of lists fits the players.
std::string SaveDataFormat::CheckModel(const SaveDataModel& model, bool colourTexts) {
    if (std::string problem = CheckRoster(model, colourTexts); !problem.empty()) return problem;
    for (std::size_t k = 0; k < model.transactions.size(); ++k)
        for (std::size_t i = 0; i < model.transactions[k].size(); ++i)
            if (std::string problem = CheckRecord(model.transactions[k][i], k, colourTexts); !problem.empty())
                return RecordPlace(k, i) + problem;
    return {};
}

}  // namespace game
