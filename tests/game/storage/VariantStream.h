/*
 * Turns a SaveDataModel into bytes whose layout is chosen by a Variant. Build writes the header
 * and the root object, then works through a queue of postponed objects, which may queue further
 * ones, and ends with the closing record. Unless objects are inlined, a reference goes out first
 * and its body later under the same id. The id counter and the tables of known classes and strings
 * are filled as bytes are written, so the order of the calls is part of the format.
 */
#pragma once

// Builds MS-NRBF streams of a saved match in the other legal forms a .NET serializer may use, for the
// reader's tests. Independent of the product's writer: records are assembled here byte by byte.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/storage/SaveDataModel.h"

namespace storage_test {

// Each field picks between encodings of the same match, so a reader should get equal models from
// them. The spare slots and the null run work together: the first says how many nulls follow a
// list's items, the second how they are written.
struct Variant {
    std::string library = "Some.Other.Assembly, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    bool decorated = false;           // "<name>k__BackingField"
    bool typed = true;                // class records with member types
    bool reuseClasses = true;         // ClassWithId after the first object of a class
    bool inlineObjects = false;       // objects written where they are referenced
    bool stringReferences = false;    // equal strings written once
    int nullRun = 13;                 // 10: one ObjectNull each, 13: ObjectNullMultiple256, 14: ObjectNullMultiple
    bool singleObjectArrays = false;  // ArraySingleObject instead of a typed BinaryArray
    int spareSlots = 3;               // unused array slots after a list's items
    bool libraryLate = false;         // the library record just before the first record that needs it
};

class VariantStream {
public:
    explicit VariantStream(Variant v) : v(std::move(v)) {}

    // Clears the bytes but not the ids, the known classes and strings or the library flag, so use
    // a new VariantStream for each stream. The model must live until this returns, because queued
    // jobs refer to its lists.
    std::vector<std::uint8_t> Build(const game::SaveDataModel& m) {
        out.clear();
        // The stream header: record type 0, root id 1, header id -1, then version 1 and 0.
        Byte(0);
        Int32(1);
        Int32(-1);
        Int32(1);
        Int32(0);
        if (!v.libraryLate) Library();
        WriteObject(1, [&] { Root(m); });
        // A job may append more jobs while it runs, so the queue is tested again after each one.
        // Bodies therefore come out in the order in which they were referenced.
        while (!later.empty()) {
            auto job = std::move(later.front());
            later.pop_front();
            job();
        }
        Byte(11);
        return out;
    }

private:
    enum Bt : std::uint8_t { PRIM = 0, STR = 1, SYS = 3, CLS = 4 };
    struct Member {
        std::string name;
        std::uint8_t type;
        std::uint8_t primitive = 0;  // PRIM
        std::string cls;             // SYS, CLS
    };

    void Byte(std::uint8_t b) { out.push_back(b); }
    void Int32(std::int32_t x) {
        // Low byte first. The cast to unsigned makes the shift plain for negative numbers: -1
        // becomes FF FF FF FF.
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i)));
    }
    void Int64(std::int64_t x) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(x) >> (8 * i)));
    }
    // The length goes first, seven bits at a time from the low end, with the high bit set while
    // more follow: 300 becomes AC 02. It counts bytes, not characters, and the do loop makes an
    // empty string still write its single 0.
    void Text(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            Byte(n ? (b | 0x80) : b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }

    // Repeated calls do nothing, so a caller can ask for it before any record that names LIB. It
    // must run before that record's first byte, or it would land in the middle of it.
    void Library() {
        if (libraryWritten) return;
        libraryWritten = true;
        Byte(12);
        Int32(LIB);
        Text(v.library);
    }

    // With decorated set, id becomes <id>k__BackingField, the name C# gives the field behind an
    // automatic property. The fields of List itself do not pass through here.
    std::string Name(const std::string& n, bool model) const {
        return model && v.decorated ? "<" + n + ">k__BackingField" : n;
    }

    std::string ListName(const std::string& element) const {
        return "System.Collections.Generic.List`1[[" + element + "]]";
    }
    std::string PlayerList() const { return ListName("PlayerModel, " + v.library); }
    std::string TransactionList() const { return ListName("TransactionModel, " + v.library); }
    // The element is itself a List, which belongs to mscorlib, so that assembly follows the inner
    // type name where the other lists name the library.
    std::string Ledger() const {
        return ListName(TransactionList() +
                        ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
    }

    // A class record (full or by ClassWithId); the member values follow.
    void ClassRecord(std::int32_t id, const std::string& cls, bool system, const std::vector<Member>& members) {
        // The short form gives the id of an earlier object of the class, and the reader takes the
        // member names and types from there. This holds only if that full record is already in the
        // stream, so metadata is filled while the record is being written.
        auto known = metadata.find(cls);
        if (v.reuseClasses && known != metadata.end()) {
            Byte(1);
            Int32(id);
            Int32(known->second);
            return;
        }
        if (!system) Library();
        metadata[cls] = id;
        // Types 4 and 5 carry member types, 2 and 3 leave them out. The odd ones belong to a
        // library and end with its id.
        Byte(system ? (v.typed ? 4 : 2) : (v.typed ? 5 : 3));
        Int32(id);
        Text(cls);
        Int32(static_cast<std::int32_t>(members.size()));
        for (const Member& m : members) Text(m.name);
        if (v.typed) {
            // The type bytes of the members come first as one block, and the extra details follow
            // in the same order. A string member has no details.
            for (const Member& m : members) Byte(m.type);
            for (const Member& m : members) {
                if (m.type == PRIM) Byte(m.primitive);
                if (m.type == SYS) Text(m.cls);
                if (m.type == CLS) {
                    Text(m.cls);
                    Int32(LIB);
                }
            }
        }
        if (!system) Int32(LIB);
    }

    // A primitive member value: raw when typed, a MemberPrimitiveTyped record otherwise.
    void Prim(std::uint8_t type, std::int64_t value, int bytes) {
        if (!v.typed) {
            Byte(8);
            Byte(type);
        }
        // The width must fit the type code, since no length is written: 1 byte for code 1, 4 for
        // code 8, and 8 for codes 9 and 13.
        for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }

    // Repeated text gets a new id and a full record unless stringReferences is set, when it
    // becomes a reference to the id it was first written under.
    void String(const std::string& s) {
        auto known = strings.find(s);
        if (v.stringReferences && known != strings.end()) {
            Byte(9);
            Int32(known->second);
            return;
        }
        std::int32_t id = nextId++;
        strings[s] = id;
        Byte(6);
        Int32(id);
        Text(s);
    }

    // Three nulls become 0A 0A 0A, 0D 03 or 0E 03 00 00 00 for the values 10, 13 and 14. The count
    // after 13 is a single byte, so runs of 256 or more use the 32-bit form.
    void Null(int count) {
        if (count <= 0) return;
        if (v.nullRun == 10) {
            for (int i = 0; i < count; ++i) Byte(10);
        } else if (v.nullRun == 13 && count < 256) {
            Byte(13);
            Byte(static_cast<std::uint8_t>(count));
        } else if (count == 1) {
            Byte(10);
        } else {
            Byte(14);
            Int32(count);
        }
    }

    // Writes an object here (inline) or a reference to it and the object later at the top level.
    void WriteObject(std::int32_t id, std::function<void()> body) {
        // The root is written in place in both modes, because no other record refers to it.
        if (id == 1 || v.inlineObjects) {
            body();
            return;
        }
        Byte(9);
        Int32(id);
        later.push_back(std::move(body));
    }
    // Takes the id when the object is referenced, not when its body is written, so that the
    // reference and the later body agree.
    void Object(std::function<void(std::int32_t)> body) {
        std::int32_t id = nextId++;
        WriteObject(id, [id, body = std::move(body)] { body(id); });
    }

    // The length must count the null slots too. The single-object form says nothing of the element
    // type, while the typed form gives one dimension, the element type and, for library classes,
    // the library id.
    void ArrayHeader(std::int32_t id, std::size_t length, std::uint8_t type, const std::string& cls) {
        if (v.singleObjectArrays) {
            Byte(16);
            Int32(id);
            Int32(static_cast<std::int32_t>(length));
            return;
        }
        if (type == CLS) Library();
        Byte(7);
        Int32(id);
        Byte(0);
        Int32(1);
        Int32(static_cast<std::int32_t>(length));
        Byte(type);
        Text(cls);
        if (type == CLS) Int32(LIB);
    }

    // The strings and the element function are copied into the jobs, since the caller's
    // temporaries are gone when a queued job runs. The items are held by reference and must stay
    // inside the model passed to Build.
    template <class T>
    void List(const std::string& listClass, const std::string& itemsClass, std::uint8_t itemsType,
              const std::string& elementClass, std::uint8_t elementType, const std::vector<T>& items,
              std::function<void(const T&)> element) {
        Object([=, this, &items](std::int32_t id) {
            ClassRecord(id, listClass, true,
                        {{"_items", itemsType, 0, itemsClass}, {"_size", PRIM, 8, ""}, {"_version", PRIM, 8, ""}});
            Object([=, this, &items](std::int32_t arrayId) {
                // Two players and three spare slots give an array of five, while _size below stays
                // 2, so a reader has to go by _size rather than by the array length.
                ArrayHeader(arrayId, items.size() + static_cast<std::size_t>(v.spareSlots), elementType, elementClass);
                for (const T& item : items) element(item);
                Null(v.spareSlots);
            });
            Prim(8, static_cast<std::int64_t>(items.size()), 4);
            Prim(8, 7, 4);
        });
    }

    void Player(const std::optional<game::PlayerModel>& p) {
        if (!p) {
            Byte(10);
            return;
        }
        // The argument may be a temporary optional made from a PlayerModel, so the queued job
        // keeps its own copy. Each appearance of a player is written as a separate object with a
        // new id.
        game::PlayerModel copy = *p;
        Object([this, copy](std::int32_t id) {
            ClassRecord(id, "PlayerModel", false,
                        {{Name("id", true), PRIM, 8, ""},
                         {Name("name", true), STR, 0, ""},
                         {Name("money", true), PRIM, 9, ""},
                         {Name("pinColor", true), STR, 0, ""},
                         {Name("pinColorDisable", true), STR, 0, ""},
                         {Name("pinColorEnum", true), PRIM, 8, ""}});
            Prim(8, copy.id, 4);
            String(copy.name);
            Prim(9, copy.money, 8);
            String(copy.pinColor);
            String(copy.pinColorDisable);
            Prim(8, copy.pinColorEnum, 4);
        });
    }

    void Transaction(const game::TransactionModel& t) {
        Object([this, t](std::int32_t id) {
            ClassRecord(id, "TransactionModel", false,
                        {{Name("player", true), CLS, 0, "PlayerModel"},
                         {Name("transactionType", true), PRIM, 8, ""},
                         {Name("valuePrice", true), PRIM, 9, ""},
                         {Name("playerDestiny", true), CLS, 0, "PlayerModel"}});
            Player(t.player);
            Prim(8, t.transactionType, 4);
            Prim(9, t.valuePrice, 8);
            Player(t.playerDestiny);
        });
    }

    // Values carry no names of their own, so they must be written in the order in which the member
    // list above them declares the fields.
    void Root(const game::SaveDataModel& m) {
        ClassRecord(1, "SaveDataModel", false,
                    {{Name("players", true), SYS, 0, PlayerList()},
                     {Name("transactions", true), SYS, 0, Ledger()},
                     {Name("playWithCards", true), PRIM, 1, ""},
                     {Name("date", true), PRIM, 13, ""}});
        List<game::PlayerModel>(PlayerList(), "PlayerModel[]", CLS, "PlayerModel", CLS, m.players,
                                [this](const game::PlayerModel& p) { Player(p); });
        // The elements are Lists, a system class, so the array is typed with SYS and a class name
        // but without a library id.
        List<std::vector<game::TransactionModel>>(
            Ledger(), TransactionList() + "[]", SYS, TransactionList(), SYS, m.transactions,
            [this](const std::vector<game::TransactionModel>& list) {
                List<game::TransactionModel>(TransactionList(), "TransactionModel[]", CLS, "TransactionModel", CLS,
                                             list, [this](const game::TransactionModel& t) { Transaction(t); });
            });
        Prim(1, m.playWithCards ? 1 : 0, 1);
        Prim(13, static_cast<std::int64_t>(m.date.ToDateTimeLocalMidnight()), 8);
    }

    // Kept apart from the object ids, which count up from 2 after the root's 1.
    static constexpr std::int32_t LIB = 1000;

    Variant v;
    std::vector<std::uint8_t> out;
    std::int32_t nextId = 2;
    bool libraryWritten = false;
    std::map<std::string, std::int32_t> metadata;
    std::map<std::string, std::int32_t> strings;
    std::deque<std::function<void()>> later;
};

}  // namespace storage_test
