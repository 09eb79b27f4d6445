// The save format's peer in tests: the standard BinaryFormatter reading and writing the game's saved state.
//   mono SavePeer.exe read FILE            prints every field, one "part.field=value" line each ("part=null" if absent)
//   mono SavePeer.exe write FILE [k=v...]  writes a state whose parts are all present and zero, then applied k=v:
//                                          "part.field=value" sets a field, "part=null" leaves a part out
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

namespace Client
{
    [Serializable]
    public class SaveService
    {
        public MoneyService moneyService = new MoneyService();
        public UpgradeSaves upgradeSaves = new UpgradeSaves();
        public LevelSaves levelSaves = new LevelSaves();
        public PlayerSaves playerSaves = new PlayerSaves();
        public NetServiceSaves netServiceSaves = new NetServiceSaves();
    }

    [Serializable]
    public class MoneyService
    {
        public bool isDirty;
        private int _amount;
        public int Amount { get { return _amount; } set { _amount = value; } }
    }

    [Serializable]
    public class UpgradeSaves
    {
        public int unitsLevel;
        public int hpLevel;
        public int damageLevel;
    }

    [Serializable]
    public class LevelSaves
    {
        public int level;
    }

    [Serializable]
    public class PlayerSaves
    {
        public int openUnitsCount;
        public int experience;
    }

    [Serializable]
    public class NetServiceSaves
    {
        public bool isGdrpFirstShow;
    }
}

// Readers of the save file ignore the library name: classes are found by their full names in this program.
sealed class AnyLibraryBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        return Assembly.GetExecutingAssembly().GetType(typeName, true);
    }
}

public static class SavePeer
{
    static string B(bool value) { return value ? "true" : "false"; }

    static void Print(Client.SaveService s)
    {
        if (s.moneyService == null) Console.WriteLine("moneyService=null");
        else
        {
            Console.WriteLine("moneyService.isDirty=" + B(s.moneyService.isDirty));
            Console.WriteLine("moneyService._amount=" + s.moneyService.Amount);
        }
        if (s.upgradeSaves == null) Console.WriteLine("upgradeSaves=null");
        else
        {
            Console.WriteLine("upgradeSaves.unitsLevel=" + s.upgradeSaves.unitsLevel);
            Console.WriteLine("upgradeSaves.hpLevel=" + s.upgradeSaves.hpLevel);
            Console.WriteLine("upgradeSaves.damageLevel=" + s.upgradeSaves.damageLevel);
        }
        if (s.levelSaves == null) Console.WriteLine("levelSaves=null");
        else Console.WriteLine("levelSaves.level=" + s.levelSaves.level);
        if (s.playerSaves == null) Console.WriteLine("playerSaves=null");
        else
        {
            Console.WriteLine("playerSaves.openUnitsCount=" + s.playerSaves.openUnitsCount);
            Console.WriteLine("playerSaves.experience=" + s.playerSaves.experience);
        }
        if (s.netServiceSaves == null) Console.WriteLine("netServiceSaves=null");
        else Console.WriteLine("netServiceSaves.isGdrpFirstShow=" + B(s.netServiceSaves.isGdrpFirstShow));
    }

    static void Apply(Client.SaveService s, string key, string value)
    {
        switch (key)
        {
            case "moneyService": if (value != "null") throw new ArgumentException(key); s.moneyService = null; break;
            case "upgradeSaves": if (value != "null") throw new ArgumentException(key); s.upgradeSaves = null; break;
            case "levelSaves": if (value != "null") throw new ArgumentException(key); s.levelSaves = null; break;
            case "playerSaves": if (value != "null") throw new ArgumentException(key); s.playerSaves = null; break;
            case "netServiceSaves": if (value != "null") throw new ArgumentException(key); s.netServiceSaves = null; break;
            case "moneyService.isDirty": s.moneyService.isDirty = bool.Parse(value); break;
            case "moneyService._amount": s.moneyService.Amount = int.Parse(value); break;
            case "upgradeSaves.unitsLevel": s.upgradeSaves.unitsLevel = int.Parse(value); break;
            case "upgradeSaves.hpLevel": s.upgradeSaves.hpLevel = int.Parse(value); break;
            case "upgradeSaves.damageLevel": s.upgradeSaves.damageLevel = int.Parse(value); break;
            case "levelSaves.level": s.levelSaves.level = int.Parse(value); break;
            case "playerSaves.openUnitsCount": s.playerSaves.openUnitsCount = int.Parse(value); break;
            case "playerSaves.experience": s.playerSaves.experience = int.Parse(value); break;
            case "netServiceSaves.isGdrpFirstShow": s.netServiceSaves.isGdrpFirstShow = bool.Parse(value); break;
            default: throw new ArgumentException("unknown key " + key);
        }
    }

    public static int Main(string[] args)
    {
        if (args.Length < 2)
        {
            Console.Error.WriteLine("usage: SavePeer.exe read FILE | write FILE [key=value...]");
            return 2;
        }
        var formatter = new BinaryFormatter();
        formatter.Binder = new AnyLibraryBinder();
        if (args[0] == "read")
        {
            using (var stream = File.OpenRead(args[1]))
            {
                object graph = formatter.Deserialize(stream);
                var save = graph as Client.SaveService;
                if (save == null)
                {
                    Console.Error.WriteLine("root is " + (graph == null ? "null" : graph.GetType().FullName));
                    return 1;
                }
                Print(save);
            }
            return 0;
        }
        if (args[0] == "write")
        {
            var save = new Client.SaveService();
            for (int i = 2; i < args.Length; ++i)
            {
                int eq = args[i].IndexOf('=');
                Apply(save, args[i].Substring(0, eq), args[i].Substring(eq + 1));
            }
            using (var stream = File.Create(args[1]))
                formatter.Serialize(stream, save);
            return 0;
        }
        Console.Error.WriteLine("unknown command " + args[0]);
        return 2;
    }
}
