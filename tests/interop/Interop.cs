// Writes and reads the saved-match classes with the .NET BinaryFormatter, so that the C++ reader and
// writer can be checked against the real serializer.
//
//   mono X.exe write FILE.bkk FILE.json CULTURE SIZE [interned]
//                                                    builds the fixture (SIZE small or large), serializes it,
//                                                    dumps it as JSON; "interned" makes equal strings one object
//   mono X.exe read FILE.bkk FILE.json                 deserializes a file and dumps it as JSON
//   mono X.exe bench FILE.bkk ROUNDS                   times deserialize and serialize of a file
//
// Compiled twice: with plain public fields, and with -define:DECORATED (auto-properties, whose
// backing fields are stored as "<name>k__BackingField"). The assembly name follows the output file.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Text.RegularExpressions;

[Serializable]
public class SaveDataModel
{
#if DECORATED
    public List<PlayerModel> players { get; set; }
    public List<List<TransactionModel>> transactions { get; set; }
    public bool playWithCards { get; set; }
    public DateTime date { get; set; }
#else
    public List<PlayerModel> players;
    public List<List<TransactionModel>> transactions;
    public bool playWithCards;
    public DateTime date;
#endif
}

[Serializable]
public class PlayerModel
{
#if DECORATED
    public int id { get; set; }
    public string name { get; set; }
    public long money { get; set; }
    public string pinColor { get; set; }
    public string pinColorDisable { get; set; }
    public int pinColorEnum { get; set; }
#else
    public int id;
    public string name;
    public long money;
    public string pinColor;
    public string pinColorDisable;
    public int pinColorEnum;
#endif
}

[Serializable]
public class TransactionModel
{
#if DECORATED
    public PlayerModel player { get; set; }
    public int transactionType { get; set; }
    public long valuePrice { get; set; }
    public PlayerModel playerDestiny { get; set; }
#else
    public PlayerModel player;
    public int transactionType;
    public long valuePrice;
    public PlayerModel playerDestiny;
#endif
}

// Maps the saved classes of any assembly onto the classes of this program.
sealed class AnyAssemblyBinder : SerializationBinder
{
    static readonly Regex OurClass = new Regex(@"\b(SaveDataModel|PlayerModel|TransactionModel), [^\]]+");

    public override Type BindToType(string assemblyName, string typeName)
    {
        string here = typeof(SaveDataModel).Assembly.FullName;
        if (typeName == "SaveDataModel") return typeof(SaveDataModel);
        if (typeName == "PlayerModel") return typeof(PlayerModel);
        if (typeName == "TransactionModel") return typeof(TransactionModel);
        string local = OurClass.Replace(typeName, m => m.Groups[1].Value + ", " + here);
        Type t = Type.GetType(local + ", " + assemblyName);
        if (t == null) throw new SerializationException("unknown type " + typeName + " in " + assemblyName);
        return t;
    }
}

static class Program
{
    static readonly float[,] Colors = {
        {0.8863f, 0.3412f, 0.2588f, 1f}, {0.0862f, 0.4902f, 0.2745f, 1f}, {0.1176f, 0.4706f, 0.5765f, 1f},
        {0.5451f, 0.4039f, 0.6431f, 1f}, {0.5725f, 0.4902f, 0.1255f, 1f}, {0.4584f, 0.4627f, 0.4588f, 1f},
    };
    static readonly float[,] ColorsOff = {
        {0.4627f, 0.1647f, 0.1216f, 1f}, {0.0431f, 0.247f, 0.1372f, 1f}, {0.0549f, 0.2314f, 0.2902f, 1f},
        {0.298f, 0.2235f, 0.3569f, 1f}, {0.3059f, 0.2588f, 0.0627f, 1f}, {0.2588f, 0.2431f, 0.2392f, 1f},
    };
    static readonly string[] Names = { "João", "Zé 😀", "Ana Lúcia", "Márcia \"Tia\"", "Bob", "Çãõ 🎲🏦" };

    static bool interned;

    static string ColorText(float[,] table, int row, CultureInfo culture)
    {
        var parts = new string[4];
        for (int i = 0; i < 4; i++) parts[i] = table[row, i].ToString(culture);
        string text = string.Join("#", parts);
        return interned ? string.Intern(text) : text;
    }

    static PlayerModel Snapshot(int index, long money, CultureInfo culture)
    {
        var p = new PlayerModel();
        p.id = index + 1;
        p.name = Names[index];
        p.money = money;
        p.pinColor = ColorText(Colors, index, culture);
        p.pinColorDisable = ColorText(ColorsOff, index, culture);
        p.pinColorEnum = index;
        return p;
    }

    static TransactionModel Record(int owner, int type, long value, int destiny, CultureInfo culture)
    {
        var t = new TransactionModel();
        t.player = Snapshot(owner, 10000 + owner, culture);
        t.transactionType = type;
        t.valuePrice = value;
        t.playerDestiny = destiny < 0 ? null : Snapshot(destiny, 20000 - destiny, culture);
        return t;
    }

    // Six players; list 0 empty, player 6's list empty (a reset in progress is not possible, but the
    // file format allows it), the others with opening records, transfers with and without counterparts,
    // records without a player or with another's and, for "large", enough records to make long runs of
    // trailing nulls in the list arrays.
    static SaveDataModel Fixture(CultureInfo culture, string size)
    {
        var root = new SaveDataModel();
        root.players = new List<PlayerModel>();
        for (int i = 0; i < 6; i++) root.players.Add(Snapshot(i, 10000 - 1500 * i + (i == 3 ? -30000 : 0), culture));
        root.transactions = new List<List<TransactionModel>>();
        root.transactions.Add(new List<TransactionModel>());
        for (int i = 0; i < 6; i++)
        {
            var list = new List<TransactionModel>();
            if (i != 5) list.Add(Record(i, 0, 10000, -1, culture));
            root.transactions.Add(list);
        }
        root.transactions[1].Add(Record(0, 3, 1500, 1, culture));
        root.transactions[2].Add(Record(1, 4, 1500, 0, culture));
        root.transactions[3].Add(Record(2, 7, 2000, -1, culture));
        root.transactions[4].Add(Record(3, 1, 1000000000000000L, -1, culture));
        root.transactions[4].Add(Record(3, 2, 0, -1, culture));
        // Records the format allows and the game never writes: a record without its player, one holding
        // another player's snapshot, transfers without their counterpart.
        var noPlayer = Record(0, 2, 700, -1, culture);
        noPlayer.player = null;
        root.transactions[1].Add(noPlayer);
        root.transactions[1].Add(Record(0, 3, 300, -1, culture));
        root.transactions[2].Add(Record(2, 4, 250, -1, culture));
        var noPlayerWithCounterpart = Record(1, 3, 125, 0, culture);
        noPlayerWithCounterpart.player = null;
        root.transactions[2].Add(noPlayerWithCounterpart);
        int extra = size == "large" ? 600 : 5;
        for (int k = 0; k < extra; k++) root.transactions[3].Add(Record(2, 1 + k % 7, k * 10, k % 3 == 0 ? k % 6 : -1, culture));
        root.playWithCards = true;
        root.date = new DateTime(2024, 3, 15, 0, 0, 0, DateTimeKind.Local);
        return root;
    }

    static void Str(StringBuilder sb, string s)
    {
        sb.Append('"');
        foreach (char c in s)
        {
            if (c == '"') sb.Append("\\\"");
            else if (c == '\\') sb.Append("\\\\");
            else if (c < 0x20) sb.Append("\\u").Append(((int)c).ToString("x4"));
            else sb.Append(c);
        }
        sb.Append('"');
    }

    static void Player(StringBuilder sb, PlayerModel p)
    {
        if (p == null) { sb.Append("null"); return; }
        sb.Append("{\"id\":").Append(p.id).Append(",\"name\":");
        Str(sb, p.name);
        sb.Append(",\"money\":").Append(p.money).Append(",\"pinColor\":");
        Str(sb, p.pinColor);
        sb.Append(",\"pinColorDisable\":");
        Str(sb, p.pinColorDisable);
        sb.Append(",\"pinColorEnum\":").Append(p.pinColorEnum).Append('}');
    }

    static string Json(SaveDataModel root)
    {
        var sb = new StringBuilder();
        sb.Append("{\"players\":[");
        for (int i = 0; i < root.players.Count; i++) { if (i > 0) sb.Append(','); Player(sb, root.players[i]); }
        sb.Append("],\"transactions\":[");
        for (int i = 0; i < root.transactions.Count; i++)
        {
            if (i > 0) sb.Append(',');
            sb.Append('[');
            var list = root.transactions[i];
            for (int j = 0; j < list.Count; j++)
            {
                if (j > 0) sb.Append(',');
                var t = list[j];
                sb.Append("{\"player\":");
                Player(sb, t.player);
                sb.Append(",\"transactionType\":").Append(t.transactionType).Append(",\"valuePrice\":").Append(t.valuePrice);
                sb.Append(",\"playerDestiny\":");
                Player(sb, t.playerDestiny);
                sb.Append('}');
            }
            sb.Append(']');
        }
        sb.Append("],\"playWithCards\":").Append(root.playWithCards ? "true" : "false");
        sb.Append(",\"date\":\"").Append(root.date.ToString("yyyy-MM-dd", CultureInfo.InvariantCulture)).Append("\"");
        sb.Append(",\"dateKind\":\"").Append(root.date.Kind.ToString()).Append("\"}");
        return sb.ToString();
    }

    static SaveDataModel Read(string path)
    {
        var formatter = new BinaryFormatter();
        formatter.Binder = new AnyAssemblyBinder();
        using (var stream = File.OpenRead(path)) return (SaveDataModel)formatter.Deserialize(stream);
    }

    static int Main(string[] args)
    {
        var utf8 = new UTF8Encoding(false);
        if ((args.Length == 5 || (args.Length == 6 && args[5] == "interned")) && args[0] == "write")
        {
            interned = args.Length == 6;
            var root = Fixture(CultureInfo.GetCultureInfo(args[3]), args[4]);
            using (var stream = File.Create(args[1])) new BinaryFormatter().Serialize(stream, root);
            File.WriteAllText(args[2], Json(root), utf8);
            return 0;
        }
        if (args.Length == 3 && args[0] == "read")
        {
            File.WriteAllText(args[2], Json(Read(args[1])), utf8);
            return 0;
        }
        if (args.Length == 3 && args[0] == "bench")
        {
            int rounds = int.Parse(args[2], CultureInfo.InvariantCulture);
            byte[] bytes = File.ReadAllBytes(args[1]);
            var formatter = new BinaryFormatter();
            formatter.Binder = new AnyAssemblyBinder();
            SaveDataModel root = null;
            for (int i = 0; i < 3; i++) root = (SaveDataModel)formatter.Deserialize(new MemoryStream(bytes));
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < rounds; i++) root = (SaveDataModel)formatter.Deserialize(new MemoryStream(bytes));
            double load = watch.Elapsed.TotalMilliseconds / rounds;
            for (int i = 0; i < 3; i++) formatter.Serialize(new MemoryStream(), root);
            watch = Stopwatch.StartNew();
            for (int i = 0; i < rounds; i++) formatter.Serialize(new MemoryStream(), root);
            double save = watch.Elapsed.TotalMilliseconds / rounds;
            Console.WriteLine("load_ms={0} save_ms={1} bytes={2}", load.ToString("F4", CultureInfo.InvariantCulture),
                save.ToString("F4", CultureInfo.InvariantCulture), bytes.Length);
            return 0;
        }
        Console.Error.WriteLine("usage: write FILE.bkk FILE.json CULTURE small|large | read FILE.bkk FILE.json | bench FILE.bkk ROUNDS");
        return 2;
    }
}
