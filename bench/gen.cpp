// Synthetic configurations for the benchmark, byte-for-byte the same for the
// same arguments.
//
//   bench_gen config SIZE [SEED]     a configuration of exactly SIZE bytes:
//                                    every section, then long patch lists,
//                                    device properties, custom entries and
//                                    memory modules; about one finding per 50
//                                    keys (unknown keys, integers out of
//                                    range, words that are not booleans)
//   bench_gen findings COUNT [SEED]  a configuration whose only findings are
//                                    COUNT unknown keys
//
//   bench_gen worst SHAPE SIZE [SEED] about SIZE bytes of one of the shapes
//                                    that cost the most memory per byte:
//                                    dicts, strings, pairs, nested; keys,
//                                    unknown keys of one-line values, a
//                                    finding every 48 bytes or so
//
// The file goes to standard output; the number of findings that ordalint
// must report goes to standard error as "findings N" (of the worst shapes,
// for keys only).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// splitmix64: small, fast, and the same on every platform.
class Rng
{
  // The state moves on by a fixed step on each call to next() and nothing else touches it, so a
  // seed and the number of earlier draws decide each value.
  uint64_t m_state;

public:
  explicit Rng(uint64_t seed) : m_state(seed) {}
  uint64_t next()
  {
    // Additions and multiplications wrap modulo 2^64, which unsigned arithmetic guarantees. The
    // mixing below works on the copy z, so the stored state stays a plain counter.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1 and uses one draw, even for n = 1. n must not be 0, because the remainder
  // would divide by zero.
  uint32_t below(uint32_t n) { return (uint32_t)(next() % n); }
  bool oneIn(uint32_t n) { return below(n) == 0; }
  // N is deduced from the array, so the range follows the table when words are added, and a bare
  // pointer does not compile here.
  template<size_t N>
  const char* pick(const char* const (&words)[N]) { return words[below((uint32_t)N)]; }
};

// These word tables are read by index from the random stream. Adding, removing or moving a word
// changes the output for existing seeds. The words go into the XML unescaped, so they must hold no
// ampersand or less-than sign.
const char* const kextNames[] = {
  "AppleHDA", "IOGraphicsFamily", "AppleAHCIPort", "AppleUSBXHCIPCI", "IONVMeFamily", "AppleIntelFramebufferAzul",
  "AppleIntelCPUPowerManagement", "IOBluetoothFamily", "AirPortBrcmNIC", "AppleRTC", "AppleACPIPlatform",
  "IOAHCIBlockStorage", "AppleBacklight", "AppleHDAController", "com.apple.driver.AppleUSBHostMergeProperties",
};
const char* const patchWords[] = {
  "enable", "disable", "fix", "port limit", "trim", "external icons", "HDMI audio", "backlight", "sleep", "wake",
  "boot-arg", "connector", "framebuffer", "layout", "SMBus", "USB", "PCI", "NVRAM", "cpu", "power",
};
const char* const osLists[] = { "10.13,10.14,10.15", "10.15.x", "11.x,12.x", "All", "12.x", "13.x,14.x", "10.14.6" };
const char* const builds[] = { "19H2", "20G165", "21G72", "22A380", "18G103", "23B74" };
// deviceProperties() also walks this table with a hard-coded length of 18, so a change in the
// number of names must be made there too.
const char* const propertyNames[] = {
  "AAPL,ig-platform-id", "device-id", "layout-id", "model", "hda-gfx", "framebuffer-patch-enable",
  "framebuffer-stolenmem", "framebuffer-fbmem", "built-in", "compatible", "AAPL,slot-name", "name",
  "device_type", "vendor-id", "subsystem-id", "enable-hdmi20", "no-gfx-spoof", "rps-control",
};
const char* const vendors[] = { "Samsung", "Kingston", "Corsair", "Crucial", "G.Skill", "Micron", "Hynix" };
// memoryModule() uses DDR5 as its bad word, so that word must stay out of this list or the count
// of findings would be wrong.
const char* const memoryTypes[] = { "DDR3", "DDR4", "DDR2", "DDR" };
const char* const volumes[] = { "Macintosh HD", "Preboot", "Recovery", "Windows", "Ubuntu", "Data", "EFI" };
// Values that a boolean key does not take.
const char* const badBooleans[] = { "maybe", "enabled", "on", "1", "si" };
// Misspelt keys that no table has.
const char* const unknownKeys[] = {
  "Commment", "Disabeld", "MatchOs2", "Findd", "Replaces", "Enable", "Names", "Skipp", "Counts", "Procedur",
  "InfoPlist", "TgtBrige", "Frequncy", "Vendr", "Titel", "Hiden", "Argumnts", "Slots2", "XPath",
};

// Encodes three bytes to four characters and pads the last group with equals signs. The bytes 01
// 00 00 00 give AQAA for the first three and AA== for the one left over, together AQAAAA==. No
// input gives an empty string.
std::string base64(const unsigned char* bytes, size_t n)
{
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  for (size_t i = 0; i < n; i += 3) {
    // The group is gathered in the top-down order of a 24-bit number. Bytes past the end count as
    // zero and are not read.
    uint32_t v = (uint32_t)bytes[i] << 16;
    if (i + 1 < n) v |= (uint32_t)bytes[i + 1] << 8;
    if (i + 2 < n) v |= bytes[i + 2];
    s += alphabet[(v >> 18) & 63];
    s += alphabet[(v >> 12) & 63];
    s += i + 1 < n ? alphabet[(v >> 6) & 63] : '=';
    s += i + 2 < n ? alphabet[v & 63] : '=';
  }
  return s;
}

// Integer widths, for values in and out of range.
enum IntKind { U8, U16, U32, U64, I32 };

// Writes one plist fragment with tab indentation, and now and then a finding.
class Writer
{
public:
  // Text is only appended by the methods here; ConfigBuilder::grow() cuts it back when an item
  // does not fit.
  std::string out;
  // One stream serves both the content and the spacing of findings, so an extra draw anywhere
  // shifts everything that this writer produces later.
  Rng rng;
  // Number of tabs before each line. It changes only through the open and close methods, so these
  // must be paired; nothing checks the balance.
  int indent;
  // Raised by due() alone. A caller that gets true from due() must write exactly one finding, or
  // the reported total no longer matches the text.
  uint64_t findings;
  // Goes below zero while keys are written without asking due(); the shortfall is kept and
  // shortens the next interval.
  int untilFinding; // keys to go before the next finding

  // schedule() adds to untilFinding and draws from rng, so both have to be initialised before the
  // body runs.
  Writer(uint64_t seed, int depth) : rng(seed), indent(depth), findings(0), untilFinding(0) { schedule(); }

  // Keys that pass while no key can take a finding (device properties) are
  // made up for at the next keys that can, so the rate holds over the file.
  void schedule() { untilFinding += 25 + (int)rng.below(51); } // 50 on average

  // Joins up to three pieces into one indented line, which spares callers from building strings
  // for the tags. The pieces are copied as they are, without XML escaping.
  void line(const char* a, const char* b = "", const char* c = "")
  {
    out.append((size_t)indent, '\t');
    out += a;
    out += b;
    out += c;
    out += '\n';
  }
  // Each key goes through here, misspelt ones included, so the countdown follows the real number
  // of keys written by this writer.
  void key(const char* k)
  {
    --untilFinding;
    line("<key>", k, "</key>");
  }
  // The tag is written before the indentation grows, and closeDict() shrinks it before writing, so
  // both tags stand in the same column. The array pair works the same way.
  void openDict() { line("<dict>"); ++indent; }
  void closeDict() { --indent; line("</dict>"); }
  void openArray() { line("<array>"); ++indent; }
  void closeArray() { --indent; line("</array>"); }

  // True when the key about to be written is due to carry a finding: the
  // count runs over every key, the finding goes to the next key that can take one.
  bool due()
  {
    // Returns without a draw in the common case, so asking does not disturb the random stream.
    if (untilFinding > 0) return false;
    // The new interval is added to what is left, not set. At -10 an interval of 50 leaves 40, so
    // the late finding is made up for. At -60 an interval of 25 leaves -35, and the next call is
    // due as well.
    schedule();
    ++findings;
    return true;
  }

  // A misspelt key with a value, in a dictionary with fixed keys.
  void maybeUnknown()
  {
    // Must be called where a key may stand, that is before the key of a pair and not between a key
    // and its value.
    if (!due()) return;
    key(rng.pick(unknownKeys));
    line("<string>", rng.pick(patchWords), "</string>");
  }

  // The possible unknown pair comes before this key, so the key itself counts towards the finding
  // after it. Arguments are evaluated first, so random words in v are drawn before anything that
  // maybeUnknown() draws.
  void str(const char* k, const std::string& v)
  {
    maybeUnknown();
    key(k);
    line("<string>", v.c_str(), "</string>");
  }
  // Here the finding is in the value, so the key is written first and is itself counted: with the
  // countdown at 1, key() takes it to 0 and this same key gets the bad word.
  void boolean(const char* k, bool v)
  {
    key(k);
    if (due()) line("<string>", rng.pick(badBooleans), "</string>");
    else line(v ? "<true/>" : "<false/>");
  }
  // Writes a value forced into the range of its kind, or one past the top when a finding is due.
  // U8, U32 and I32 come out in decimal, U16 and U64 in hexadecimal with 0x.
  void integer(const char* k, IntKind kind, uint64_t v)
  {
    key(k);
    char text[32];
    if (due()) {
      // Just past the top of the range.
      static const char* const tooLarge[] = { "256", "65536", "4294967296", "18446744073709551616", "2147483648" };
      // The entries are indexed by IntKind, so their order must follow the enum: 2^8, 2^16, 2^32,
      // 2^64 and 2^31.
      line("<integer>", tooLarge[kind], "</integer>");
      return;
    }
    // v is unsigned, so signed values are passed with 1000000 added: 1000005 is written as 5 and
    // 999999 as -1. The result lies between -1000000 and 999999.
    if (kind == I32) snprintf(text, sizeof text, "%d", (int)(v % 2000000) - 1000000);
    else if (kind == U8) snprintf(text, sizeof text, "%u", (unsigned)(v % 256));
    else if (kind == U16) snprintf(text, sizeof text, "0x%X", (unsigned)(v % 65536));
    else if (kind == U32) snprintf(text, sizeof text, "%u", (unsigned)v);
    else snprintf(text, sizeof text, "0x%llX", (unsigned long long)v);
    line("<integer>", text, "</integer>");
  }
  // Both limits are inclusive. maxBytes must be at least minBytes and at most 256, the size of the
  // buffer, since neither is checked.
  void data(const char* k, size_t minBytes, size_t maxBytes)
  {
    maybeUnknown();
    unsigned char bytes[256];
    // The length is drawn before the bytes and costs a draw even if both limits are equal, as for
    // TgtBridge.
    size_t n = minBytes + rng.below((uint32_t)(maxBytes - minBytes + 1));
    for (size_t i = 0; i < n; ++i) bytes[i] = (unsigned char)rng.below(256);
    key(k);
    line("<data>", base64(bytes, n).c_str(), "</data>");
  }

  // Words may repeat, as each is drawn on its own. A count of 0 gives an empty string.
  std::string words(int count)
  {
    std::string s;
    for (int i = 0; i < count; ++i) {
      if (i > 0) s += ' ';
      s += rng.pick(patchWords);
    }
    return s;
  }
  // The buffer holds 95 characters and longer text is cut by snprintf. A 64-bit number takes up to
  // 20 of them, so prefixes should stay short.
  std::string numbered(const char* prefix, uint64_t n)
  {
    char text[96];
    snprintf(text, sizeof text, "%s%llu", prefix, (unsigned long long)n);
    return text;
  }
};

// One entry of KextsToPatch (kext true), KernelToPatch or BootPatches (boot true).
void patchEntry(Writer& w, uint64_t n, bool kext, bool boot)
{
  // An optional key uses up its draw whether or not it is written, and its value is drawn only if
  // it is.
  w.openDict();
  // Boot patches carry no name. Kernel patches all share one, and take no draw for it.
  if (!boot) w.str("Name", kext ? w.rng.pick(kextNames) : "kernel");
  w.str("Comment", w.numbered("Patch ", n) + ": " + w.words(3));
  w.boolean("Disabled", w.rng.oneIn(8));
  w.data("Find", 4, 48);
  w.data("Replace", 4, 48);
  // One draw decides for both masks, so they appear together or not at all.
  if (w.rng.oneIn(3)) {
    w.data("MaskFind", 4, 16);
    w.data("MaskReplace", 4, 16);
  }
  if (w.rng.oneIn(4)) w.integer("Count", U32, 1 + w.rng.below(4));
  if (w.rng.oneIn(5)) w.integer("Skip", U32, w.rng.below(3));
  if (w.rng.oneIn(6)) w.integer("RangeFind", U32, 1000 + w.rng.below(100000));
  // The condition tests boot first, so for boot patches the draw is not made. Kext and kernel
  // patches get names such as __ZNProc123.
  if (!boot && w.rng.oneIn(5)) w.str("Procedure", "__ZN" + w.numbered("Proc", w.rng.below(1000)));
  w.str("MatchOS", w.rng.pick(osLists));
  if (w.rng.oneIn(3)) w.str("MatchBuild", w.rng.pick(builds));
  if (kext && w.rng.oneIn(6)) w.boolean("InfoPlistPatch", true);
  w.closeDict();
}

void dsdtPatch(Writer& w, uint64_t n)
{
  w.openDict();
  w.str("Comment", w.numbered("Rename ", n) + " " + w.words(2));
  w.boolean("Disabled", false);
  w.data("Find", 4, 12);
  w.data("Replace", 4, 12);
  // Equal limits make the length exactly 4 bytes.
  if (w.rng.oneIn(4)) w.data("TgtBridge", 4, 4);
  w.closeDict();
}

void dropTable(Writer& w, uint64_t n)
{
  w.openDict();
  w.str("Signature", w.rng.oneIn(2) ? "SSDT" : "DMAR");
  w.str("TableId", w.numbered("Tbl", n));
  // Lengths run from 100 to 5099.
  w.integer("Length", U32, 100 + w.rng.below(5000));
  w.boolean("DropForAllOS", w.rng.oneIn(2));
  w.closeDict();
}

// One device of Devices/Properties with its property pairs.
void deviceProperties(Writer& w, uint64_t n)
{
  char path[96];
  // Spreads n over the numbers of the path so that each device gets its own key: 32 devices, then
  // 8 functions, then 32 bridged devices, then the next root. For n = 300 the result is
  // PciRoot(0x0)/Pci(0xC,0x1)/Pci(0x1,0x0).
  snprintf(path, sizeof path, "PciRoot(0x%X)/Pci(0x%X,0x%X)/Pci(0x%X,0x0)", (unsigned)(n / 8192), (unsigned)(n % 32),
           (unsigned)(n / 32 % 8), (unsigned)(n / 256 % 32));
  // Goes through key() and not str(), as this dictionary takes free keys and a misspelt one would
  // not be a finding.
  w.key(path);
  w.openDict();
  // Gives 4 to 15 pairs. Staying below the 18 names matters, because the walk through the table
  // would otherwise repeat a key within one device.
  int pairs = 4 + (int)w.rng.below(12);
  for (int i = 0; i < pairs; ++i) {
    // Starts at a name that depends on n and wraps round: device 17 begins with rps-control and
    // goes on with AAPL,ig-platform-id.
    w.key(i < 18 ? propertyNames[(n + (uint64_t)i) % 18] : "extra");
    if (w.due()) {
      // Property integers are 32-bit signed.
      w.line("<integer>", "2147483648", "</integer>");
      // The pair is complete with the bad integer; going on to the switch would write a second
      // value for the same key.
      continue;
    }
    switch (w.rng.below(4)) {
    case 0: w.line("<integer>", w.numbered("", w.rng.below(100)).c_str(), "</integer>"); break;
    case 1: {
      unsigned char bytes[16];
      // At most 15 bytes, which fits the buffer of 16.
      size_t len = 4 + w.rng.below(12);
      for (size_t j = 0; j < len; ++j) bytes[j] = (unsigned char)w.rng.below(256);
      w.line("<data>", base64(bytes, len).c_str(), "</data>");
      break;
    }
    case 2: w.line("<string>", w.words(2).c_str(), "</string>"); break;
    // The digits after 0x are a decimal number from 1000 to 9999, which also reads as hexadecimal.
    default: w.line("<string>", w.numbered("0x", 1000 + w.rng.below(9000)).c_str(), "</string>"); break;
    }
  }
  w.closeDict();
}

void addProperty(Writer& w, uint64_t n)
{
  static const char* const devices[] = { "ATI", "NVidia", "IntelGFX", "LAN", "WIFI", "Firewire", "SATA", "IDE", "HDA", "USB" };
  w.openDict();
  w.str("Device", devices[n % 10]);
  w.boolean("Disabled", false);
  w.str("Key", w.rng.pick(propertyNames));
  // Value is written with key() and line(), so it counts towards the countdown but takes no
  // finding itself.
  w.key("Value");
  w.line("<data>", "AQAAAA==", "</data>");
  w.closeDict();
}

// Calls itself for the nested entries. Levels 0 and 1 each hold 1 to 3 children and level 2 holds
// none, so one top entry yields between 3 and 13 dictionaries.
void customEntry(Writer& w, uint64_t n, int level)
{
  w.openDict();
  w.str("Volume", w.rng.pick(volumes));
  w.str("Path", "\\EFI\\" + w.numbered("Boot\\loader", n) + ".efi");
  w.str("Title", w.numbered("Entry ", n));
  if (w.rng.oneIn(2)) w.str("FullTitle", w.words(3));
  w.str("Type", w.rng.oneIn(2) ? "OSXRecovery" : "Linux");
  if (w.rng.oneIn(2)) w.str("Arguments", "-v keepsyms=1 " + w.words(1));
  w.boolean("Disabled", w.rng.oneIn(10));
  // Written without boolean(), so a due finding waits for a later key.
  w.key("Hidden");
  w.line(w.rng.oneIn(2) ? "<true/>" : "<false/>");
  if (w.rng.oneIn(3)) w.boolean("NoCaches", false);
  if (w.rng.oneIn(3)) w.str("Hotkey", "F");
  if (level < 2) {
    w.key("SubEntries");
    w.openArray();
    int subs = 1 + (int)w.rng.below(3);
    // Children take the parent's number with a digit added: entry 4 has 40, 41 and 42, and 41 has
    // 410 onwards. These numbers are only labels and can recur among later top entries.
    for (int i = 0; i < subs; ++i) customEntry(w, n * 10 + (uint64_t)i, level + 1);
    w.closeArray();
  }
  w.closeDict();
}

void memoryModule(Writer& w, uint64_t n)
{
  w.openDict();
  // Slot numbers start again from 0 after 64 modules.
  w.integer("Slot", U64, n % 64);
  // The shift gives 4096, 8192, 16384 or 32768.
  w.integer("Size", U32, 4096u << w.rng.below(4));
  w.integer("Frequency", U32, 1600 + 266 * w.rng.below(8));
  w.str("Vendor", w.rng.pick(vendors));
  w.str("Part", w.numbered("M378A1K43", 1000 + w.rng.below(9000)));
  w.str("Serial", w.numbered("0x", 10000000 + w.rng.below(90000000)));
  // A word not in the list is a finding of its own.
  bool bad = w.due();
  w.key("Type");
  w.line("<string>", bad ? "DDR5" : w.rng.pick(memoryTypes), "</string>");
  w.closeDict();
}

// Common signature of the items in the collections table. A function appends one complete item,
// numbered from 0, and leaves the indentation as it found it.
typedef void (*ItemFunction)(Writer&, uint64_t);

// This wrapper and the three below fix the extra arguments, so that functions with longer
// parameter lists fit ItemFunction.
void customEntryTop(Writer& w, uint64_t n) { customEntry(w, n, 0); }
void kextPatch(Writer& w, uint64_t n) { patchEntry(w, n, true, false); }
void kernelPatch(Writer& w, uint64_t n) { patchEntry(w, n, false, false); }
void bootPatch(Writer& w, uint64_t n) { patchEntry(w, n, false, true); }

// A list that grows to its share of the requested size.
struct Collection
{
  // Must append at least some text on each call, since grow() stops only when the budget is
  // exceeded.
  ItemFunction item;
  // The shares of the table add up to 100. With a higher sum the lists could outgrow the requested
  // size.
  unsigned share; // per cent of the bytes left after the fixed part
};

// These values index both the collections table and the budget array, so their order must match
// the rows of the table.
enum { DsdtPatches, DropTables, DeviceProps, AddProps, CustomEntries, KextsToPatch, KernelToPatch, BootPatches,
       MemoryModules, CollectionCount };

const Collection collections[CollectionCount] = {
  { dsdtPatch, 12 }, { dropTable, 3 }, { deviceProperties, 20 }, { addProperty, 3 }, { customEntryTop, 12 },
  { kextPatch, 25 }, { kernelPatch, 10 }, { bootPatch, 10 }, { memoryModule, 5 },
};

// Builds one configuration; every collection gets budget[i] bytes at most,
// always at least one item.
class ConfigBuilder
{
  // Kept after the main writer is seeded, because grow() derives the seed of each list from it.
  uint64_t m_seed;
  // Borrowed, not copied: the caller's array needs CollectionCount entries and must outlive the
  // call to build().
  const size_t* m_budget;
  // Holds the fixed part and, in place, the finished lists.
  Writer m_w;

public:
  ConfigBuilder(uint64_t seed, const size_t* budget) : m_seed(seed), m_budget(budget), m_w(seed, 0) {}

  // Covers the fixed part and the accepted items of all lists, so it is complete only after
  // build().
  uint64_t findings() const { return m_w.findings; }
  // Gives write access so that generateConfig() can pad the text in place.
  std::string& text() { return m_w.out; }

  // Items of one collection, each from its own random stream so that the
  // fixed part does not depend on the budgets.
  void grow(int id)
  {
    // The id makes the seed differ between lists: for seed 1, DsdtPatches starts from 1000004 and
    // MemoryModules from 1000012. The current indentation is handed over so that the items line up
    // with the array around them.
    Writer items(m_seed * 1000003u + (uint64_t)id + 1, m_w.indent);
    std::string accepted;
    uint64_t findings = 0;
    // Items are written first and measured afterwards, since their length is not known in advance.
    // A larger budget therefore extends the same list and does not change its beginning.
    for (uint64_t n = 0;; ++n) {
      size_t before = items.out.size();
      uint64_t findingsBefore = items.findings;
      collections[id].item(items, n);
      // The test for n keeps the first item even with a budget of 0. generateConfig() relies on
      // this when it measures the fixed part.
      if (n > 0 && items.out.size() > m_budget[id]) {
        items.out.resize(before);
        // The findings of the cut item must go with its text. The random state and the countdown
        // are not restored, which has no effect as this writer is not used again.
        items.findings = findingsBefore;
        break;
      }
      findings = items.findings;
    }
    m_w.out += items.out;
    m_w.findings += findings;
  }

  // Appends to the writer, so it is meant to run once per builder. Keys written with str(),
  // data(), boolean() and integer() can take a finding; those written with key() and line()
  // directly cannot.
  void build()
  {
    Writer& w = m_w;
    w.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n";
    w.openDict();

    w.key("ACPI");
    w.openDict();
    w.key("DSDT");
    w.openDict();
    w.str("Name", "DSDT.aml");
    w.boolean("Debug", false);
    w.boolean("ReuseFFFF", false);
    w.integer("FixMask", U32, 0x8000);
    w.key("Fixes");
    w.openDict();
    static const char* const fixes[] = { "AddDTGP", "FixShutdown_0004", "FixHPET", "FakeLPC_0020", "FixUSB",
                                         "FixLAN", "FixHDA_8000", "FixRTC", "FixTMR", "AddIMEI", "FixADP1", "AddPNLF" };
    // oneIn(3) is true for about one draw in three and the comparison turns it round, so about two
    // in three of these are true.
    for (const char* fix : fixes) w.boolean(fix, w.rng.oneIn(3) == 0);
    w.closeDict();
    w.key("Patches");
    w.openArray();
    grow(DsdtPatches);
    w.closeArray();
    w.closeDict();
    w.key("DropTables");
    w.openArray();
    grow(DropTables);
    w.closeArray();
    w.key("SSDT");
    w.openDict();
    w.key("Generate");
    w.openDict();
    w.boolean("PStates", true);
    w.boolean("CStates", true);
    w.boolean("PluginType", true);
    w.closeDict();
    w.boolean("DropOem", false);
    w.boolean("EnableC6", true);
    // As a U16 this is written in hexadecimal, 0x3E7, whereas the U8 values after it are written
    // in decimal.
    w.integer("C3Latency", U16, 0x3E7);
    w.integer("PLimitDict", U8, 0);
    w.integer("MinMultiplier", U8, 8);
    w.integer("MaxMultiplier", U8, 42);
    w.closeDict();
    w.integer("ResetAddress", U32, 0x64);
    w.integer("ResetValue", U8, 0xFE);
    w.boolean("HaltEnabler", true);
    w.boolean("FixHeaders", true);
    w.boolean("AutoMerge", false);
    w.key("SortedOrder");
    w.openArray();
    // The closing piece carries the file extension, giving SSDT-0.aml to SSDT-5.aml.
    for (int i = 0; i < 6; ++i) w.line("<string>", w.numbered("SSDT-", (uint64_t)i).c_str(), ".aml</string>");
    w.closeArray();
    w.key("DisabledAML");
    w.openArray();
    w.line("<string>SSDT-XOSI.aml</string>");
    w.closeArray();
    w.key("RenameDevices");
    w.openDict();
    // The keys of this dictionary are free names, so the pairs bypass str() and no misspelt key
    // can land among them.
    w.key("_SB.PCI0.GFX0");
    w.line("<string>IGPU</string>");
    w.key("_SB.PCI0.HECI");
    w.line("<string>IMEI</string>");
    w.closeDict();
    w.closeDict();

    w.key("Boot");
    w.openDict();
    // The offset of 1000000 that integer() takes off for I32 leaves 5. Timezone and the mouse
    // speed further down are passed in the same way and become 3 and 8.
    w.integer("Timeout", I32, 1000005);
    w.str("Arguments", "keepsyms=1 debug=0x100 -v");
    w.str("DefaultVolume", "LastBootedVolume");
    w.str("DefaultLoader", "boot.efi");
    w.boolean("Fast", false);
    w.boolean("NeverHibernate", true);
    w.boolean("Debug", false);
    w.str("Legacy", "PBR");
    w.str("Policy", "Deny");
    w.key("XMPDetection");
    w.line("<true/>");
    w.key("CustomLogo");
    w.line("<string>Apple</string>");
    w.key("WhiteList");
    w.openArray();
    w.line("<string>boot.efi</string>");
    w.closeArray();
    w.key("BlackList");
    w.openArray();
    w.line("<string>bad.efi</string>");
    w.closeArray();
    w.closeDict();

    w.key("BootGraphics");
    w.openDict();
    // U32 is written in decimal, so the file shows 12566463 here.
    w.integer("DefaultBackgroundColor", U32, 0xBFBFBF);
    w.integer("UIScale", U32, 1);
    w.integer("EFILoginHiDPI", U32, 1);
    w.integer("flagstate", U32, 0);
    w.closeDict();

    w.key("CPU");
    w.openDict();
    w.integer("FrequencyMHz", U32, 3600);
    w.integer("BusSpeedkHz", U32, 100000);
    w.integer("QPI", U16, 0x1234);
    w.integer("Type", U16, 0x0705);
    w.boolean("C6", true);
    w.boolean("C2", false);
    w.boolean("HWPEnable", false);
    w.integer("TDP", U16, 0x5F);
    w.boolean("TurboDisable", false);
    w.closeDict();

    w.key("Devices");
    w.openDict();
    w.boolean("Inject", false);
    w.boolean("SetIntelBacklight", true);
    w.integer("IntelMaxValue", U16, 0x710);
    w.boolean("NoDefaultProperties", false);
    w.key("FakeID");
    w.openDict();
    w.integer("IntelGFX", U32, 0x59128086);
    w.integer("XHCI", U32, 0x8CB18086);
    w.integer("IMEI", U32, 0x1E3A8086);
    w.closeDict();
    w.key("Audio");
    w.openDict();
    w.key("Inject");
    w.line("<integer>", "11", "</integer>");
    w.boolean("ResetHDA", true);
    w.boolean("AFGLowPowerState", true);
    w.closeDict();
    w.key("USB");
    w.openDict();
    w.boolean("Inject", true);
    w.boolean("FixOwnership", true);
    w.boolean("AddClockID", true);
    w.closeDict();
    w.key("Arbitrary");
    w.openArray();
    w.openDict();
    w.str("PciAddr", "00:1f.3");
    w.str("Comment", "Audio layout");
    w.key("CustomProperties");
    w.openArray();
    w.openDict();
    w.str("key", "layout-id");
    w.key("value");
    w.line("<integer>", "13", "</integer>");
    w.closeDict();
    w.closeArray();
    w.closeDict();
    w.closeArray();
    w.key("AddProperties");
    w.openArray();
    grow(AddProps);
    w.closeArray();
    w.key("Properties");
    w.openDict();
    // The only list that stands in a dictionary and not in an array: each of its items is a key
    // followed by a dictionary.
    grow(DeviceProps);
    w.closeDict();
    w.closeDict();

    w.key("DisableDrivers");
    w.openArray();
    w.line("<string>VBoxHfs</string>");
    w.line("<string>Ps2MouseDxe</string>");
    w.closeArray();

    w.key("GUI");
    w.openDict();
    w.integer("Timezone", I32, 1000003);
    w.str("Theme", "embedded");
    w.str("EmbeddedThemeType", "Dark");
    w.str("ScreenResolution", "1920x1080");
    w.str("Language", "en:0");
    w.key("ConsoleMode");
    w.line("<string>Max</string>");
    w.boolean("TextOnly", false);
    w.boolean("ProvideConsoleGop", true);
    w.key("Mouse");
    w.openDict();
    w.boolean("Enabled", true);
    w.integer("Speed", I32, 1000008);
    // U64 is written in hexadecimal, so 500 appears as 0x1F4.
    w.integer("DoubleClickTime", U64, 500);
    w.closeDict();
    w.key("Hide");
    w.openArray();
    w.line("<string>Preboot</string>");
    w.line("<string>Recovery</string>");
    w.closeArray();
    w.key("Scan");
    w.openDict();
    w.boolean("Entries", true);
    w.boolean("Tool", true);
    w.boolean("Linux", false);
    w.key("Legacy");
    w.line("<false/>");
    w.closeDict();
    w.key("Custom");
    w.openDict();
    w.key("Entries");
    w.openArray();
    grow(CustomEntries);
    w.closeArray();
    w.closeDict();
    w.closeDict();

    w.key("Graphics");
    w.openDict();
    w.key("Inject");
    w.openDict();
    w.boolean("Intel", true);
    w.boolean("ATI", false);
    w.boolean("NVidia", false);
    w.closeDict();
    w.integer("ig-platform-id", U32, 0x59120000);
    w.integer("VideoPorts", U16, 3);
    w.integer("DualLink", U32, 1);
    w.str("FBName", "Orinoco");
    w.boolean("PatchVBios", false);
    w.key("PatchVBiosBytes");
    w.openArray();
    w.openDict();
    // These bytes come from the stream of the fixed part, so their lengths are the same in both
    // passes of generateConfig().
    w.data("Find", 4, 8);
    w.data("Replace", 4, 8);
    w.closeDict();
    w.closeArray();
    w.key("EDID");
    w.openDict();
    w.boolean("Inject", false);
    w.closeDict();
    w.closeDict();

    w.key("KernelAndKextPatches");
    w.openDict();
    w.boolean("KernelPm", true);
    w.boolean("AppleIntelCPUPM", false);
    w.boolean("AppleRTC", true);
    w.boolean("DellSMBIOSPatch", false);
    w.boolean("Debug", false);
    w.integer("FakeCPUID", U32, 0x0306A0);
    w.key("ForceKextsToLoad");
    w.openArray();
    w.line("<string>\\System\\Library\\Extensions\\IONetworkingFamily.kext</string>");
    w.closeArray();
    w.key("KextsToPatch");
    w.openArray();
    grow(KextsToPatch);
    w.closeArray();
    w.key("KernelToPatch");
    w.openArray();
    grow(KernelToPatch);
    w.closeArray();
    w.key("BootPatches");
    w.openArray();
    grow(BootPatches);
    w.closeArray();
    w.closeDict();

    w.key("RtVariables");
    w.openDict();
    w.key("ROM");
    w.line("<string>UseMacAddr0</string>");
    w.str("MLB", "C02032109R5DC771H");
    w.integer("CsrActiveConfig", U32, 0x67);
    w.integer("BooterConfig", U16, 0x28);
    w.key("Block");
    w.openArray();
    w.openDict();
    w.str("Comment", "Boot chime");
    w.boolean("Disabled", false);
    w.str("Guid", "7C436110-AB2A-4BBB-A880-FE41995C9F82");
    w.str("Name", "StartupMute");
    w.closeDict();
    w.closeArray();
    w.closeDict();

    w.key("SMBIOS");
    w.openDict();
    w.str("ProductName", "iMac18,3");
    w.str("SerialNumber", "C02TM2ZBHX87");
    w.str("BoardSerialNumber", "C02032109R5DC771H");
    w.str("SmUUID", "8B5EC83F-7C0A-44A8-9A0D-2EC1B2F1C2F3");
    w.str("Board-ID", "Mac-BE088AF8C5EB4FA2");
    w.str("BiosVersion", "IM183.88Z.F000.B00.2106131836");
    w.str("BiosReleaseDate", "06/13/2021");
    w.str("Manufacturer", "Apple Inc.");
    w.str("Version", "1.0");
    w.str("Family", "iMac");
    w.integer("FirmwareFeatures", U32, 0xFC0FE137);
    w.integer("FirmwareFeaturesMask", U32, 0xFF1FFF3F);
    w.integer("PlatformFeature", U64, 0);
    w.boolean("Trust", true);
    w.integer("BoardType", U8, 10);
    w.integer("ChassisType", U8, 13);
    w.boolean("Mobile", false);
    w.key("Memory");
    w.openDict();
    w.integer("SlotCount", U8, 4);
    w.integer("Channels", U8, 2);
    w.key("Modules");
    w.openArray();
    grow(MemoryModules);
    w.closeArray();
    w.closeDict();
    w.key("Slots");
    w.openArray();
    w.openDict();
    w.str("Device", "WIFI");
    w.integer("ID", U8, 5);
    w.integer("Type", U8, 1);
    w.str("Name", "Airport");
    w.closeDict();
    w.closeArray();
    w.closeDict();

    w.key("SystemParameters");
    w.openDict();
    w.key("InjectKexts");
    w.line("<string>Detect</string>");
    w.boolean("InjectSystemID", true);
    w.boolean("NvidiaWeb", false);
    w.integer("BacklightLevel", U16, 0x501);
    w.str("CustomUUID", "CC9DA8B1-E5A2-4E2A-9A38-6AB01E8F3C21");
    w.closeDict();

    w.key("Quirks");
    w.openDict();
    static const char* const quirks[] = {
      "AvoidRuntimeDefrag", "DevirtualiseMmio", "DisableSingleUser", "DisableVariableWrite", "DiscardHibernateMap",
      "EnableSafeModeSlide", "EnableWriteUnprotector", "ForceExitBootServices", "ProtectMemoryRegions",
      "ProtectSecureBoot", "ProtectUefiServices", "ProvideCustomSlide", "RebuildAppleMemoryMap", "SetupVirtualMap",
      "SignalAppleOS", "SyncRuntimePermissions", "FuzzyMatch", "AppleXcpmExtraMsrs", "DisableIoMapper",
      "DummyPowerManagement", "ExternalDiskIcons", "IncreasePciBarSize", "PowerTimeoutKernelPanic",
      "ThirdPartyDrives", "XhciPortLimit",
    };
    // Each quirk is drawn separately with an even chance.
    for (const char* quirk : quirks) w.boolean(quirk, w.rng.oneIn(2));
    w.integer("ProvideMaxSlide", U8, 0);
    w.str("KernelCache", "Auto");
    w.key("MmioWhitelist");
    w.openArray();
    w.openDict();
    w.str("Comment", "Haswell: SB_RCBA is a 0x4 page memory region");
    w.integer("Address", U64, 0xFED1C000);
    w.boolean("Enabled", true);
    w.closeDict();
    w.closeArray();
    w.closeDict();

    w.closeDict();
    // Must remain the last text, with its line feed, because generateConfig() finds the place for
    // the padding by counting back the length of this tag.
    w.out += "</plist>\n";
  }
};

// Returns the exit status of the program. The flush brings out write errors that buffering would
// hide, and the count is printed only after the whole text has gone out.
int writeOut(const std::string& text, uint64_t findings)
{
  if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
    fprintf(stderr, "bench_gen: cannot write the configuration\n");
    return 1;
  }
  fprintf(stderr, "findings %llu\n", (unsigned long long)findings);
  return 0;
}

int generateConfig(size_t size, uint64_t seed)
{
  // The fixed part alone, to learn what is left for the lists.
  size_t none[CollectionCount] = {};
  // With budgets of 0 each list still gets its first item, so the measured size includes one item
  // per list and is the smallest configuration for this seed.
  ConfigBuilder fixedOnly(seed, none);
  fixedOnly.build();
  size_t fixedSize = fixedOnly.text().size();
  // Unsigned subtraction would wrap for a size below the minimum. With 0 left, the second pass
  // repeats the first and the size check below reports the failure.
  size_t left = size > fixedSize ? size - fixedSize : 0;
  size_t budget[CollectionCount];
  // Dividing before multiplying avoids overflow for large sizes, and the second term recovers the
  // remainder. With 12345 bytes left and a share of 25 this is 123 * 25 + 45 * 25 / 100 = 3075 +
  // 11 = 3086. Rounding down keeps the sum within what is left.
  for (int i = 0; i < CollectionCount; ++i) budget[i] = left / 100 * collections[i].share + left % 100 * collections[i].share / 100;

  ConfigBuilder builder(seed, budget);
  // The result cannot exceed size if the fixed part fitted: a list takes at most its budget or its
  // first item, and that item is already counted in fixedSize.
  builder.build();
  std::string& text = builder.text();
  // Also guards the padding below, where size - text.size() would otherwise wrap to a huge count.
  if (text.size() > size) {
    fprintf(stderr, "bench_gen: %zu bytes are too few for a configuration (at least %zu)\n", size, text.size());
    return 1;
  }
  // Pad to the exact size with line feeds before the closing tag.
  text.insert(text.size() - strlen("</plist>\n"), size - text.size(), '\n');
  return writeOut(text, builder.findings());
}

// shortValues: every value "<string>x</string>", so that a finding takes
// about 48 bytes of the file (the worst shape "keys").
int generateFindings(uint64_t count, uint64_t seed, bool shortValues = false)
{
  // Unknown keys spread over the sections and a few nested dictionaries,
  // with values of every kind, which are skipped whole.
  static const char* const places[][2] = {
    { "ACPI", NULL }, { "ACPI", "DSDT" }, { "Boot", NULL }, { "BootGraphics", NULL }, { "CPU", NULL },
    { "Devices", NULL }, { "Devices", "USB" }, { "GUI", NULL }, { "GUI", "Mouse" }, { "Graphics", NULL },
    { "KernelAndKextPatches", NULL }, { "SMBIOS", NULL }, { "SystemParameters", NULL }, { "RtVariables", NULL },
    { "Quirks", NULL },
  };
  const uint64_t placeCount = sizeof places / sizeof places[0];
  // Used for layout and random values only. Nothing here asks due(), so the writer adds no
  // findings of its own.
  Writer w(seed, 0);
  w.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  w.openDict();
  uint64_t done = 0;
  for (uint64_t p = 0; p < placeCount; ++p) {
    // Shares the count evenly and gives the remainder to the first places. For 32 keys over 15
    // places, the first two get 3 and the other 13 get 2.
    uint64_t here = count / placeCount + (p < count % placeCount ? 1 : 0);
    // Two places in one section share its dictionary.
    bool first = p == 0 || strcmp(places[p][0], places[p - 1][0]) != 0;
    // Only neighbours are compared, so the places of one section must stand next to each other in
    // the table, the plain section before its nested dictionary.
    bool last = p + 1 == placeCount || strcmp(places[p][0], places[p + 1][0]) != 0;
    if (first) {
      w.key(places[p][0]);
      w.openDict();
    }
    if (places[p][1] != NULL) {
      w.key(places[p][1]);
      w.openDict();
    }
    for (uint64_t i = 0; i < here; ++i, ++done) {
      // done runs on across all places, so no key name occurs twice in the file.
      w.key(w.numbered("Unknown", done).c_str());
      // Short values bypass the draw, so that form of the file does not depend on the seed.
      switch (shortValues ? 0 : w.rng.below(6)) {
      // With the value x and a five-digit number, a pair in a section takes 26 + 21 = 47 bytes
      // including tabs and line feeds.
      case 0: w.line("<string>", shortValues ? "x" : w.rng.pick(patchWords), "</string>"); break;
      case 1: w.line("<integer>", w.numbered("", w.rng.below(100000)).c_str(), "</integer>"); break;
      case 2: w.line(w.rng.oneIn(2) ? "<true/>" : "<false/>"); break;
      case 3: w.line("<data>", "AAECAwQFBgc=", "</data>"); break;
      case 4:
        w.openDict();
        w.key("Inner");
        w.line("<string>", w.rng.pick(patchWords), "</string>");
        w.closeDict();
        break;
      default:
        w.openArray();
        w.line("<integer>1</integer>");
        w.line("<string>two</string>");
        w.closeArray();
        break;
      }
    }
    // The nested dictionary has to be closed before the section that contains it.
    if (places[p][1] != NULL) w.closeDict();
    if (last) w.closeDict();
  }
  w.closeDict();
  w.out += "</plist>\n";
  // The requested count is reported, since w.findings stays at 0 here.
  return writeOut(w.out, count);
}

// The shapes that cost the most memory per input byte, about SIZE bytes each:
// an array of empty dictionaries in every array-of-dictionaries key, arrays of
// empty strings, free-key dictionaries of empty pairs, and one unknown value
// nested as deep as the size allows.
int generateWorst(const char* shape, size_t size)
{
  // One container that can be filled with copies of an element. The text between open and close is
  // produced by the loop at the end of the function.
  struct Place
  {
    const char* section; // the section's dictionary, shared by consecutive places; NULL for the root
    const char* open;    // from there to the container
    const char* close;   // back
  };
  // Places of one section must be neighbours. The three GUI rows also depend on their order: the
  // first opens the Custom dictionary, the second adds to it, and only the third closes it.
  static const Place arraysOfDicts[] = {
    { "ACPI", "<key>DropTables</key><array>", "</array>" },
    { "ACPI", "<key>DSDT</key><dict><key>Patches</key><array>", "</array></dict>" },
    { "Devices", "<key>Arbitrary</key><array>", "</array>" },
    { "Devices", "<key>AddProperties</key><array>", "</array>" },
    { "GUI", "<key>Custom</key><dict><key>Entries</key><array>", "</array>" },
    { "GUI", "<key>Legacy</key><array>", "</array>" },
    { "GUI", "<key>Tool</key><array>", "</array></dict>" },
    { "Graphics", "<key>PatchVBiosBytes</key><array>", "</array>" },
    { "Graphics", "<key>ATI</key><array>", "</array>" },
    { "Graphics", "<key>NVIDIA</key><array>", "</array>" },
    { "KernelAndKextPatches", "<key>KextsToPatch</key><array>", "</array>" },
    { "KernelAndKextPatches", "<key>KernelToPatch</key><array>", "</array>" },
    { "KernelAndKextPatches", "<key>BootPatches</key><array>", "</array>" },
    { "Quirks", "<key>MmioWhitelist</key><array>", "</array>" },
    { "RtVariables", "<key>Block</key><array>", "</array>" },
    { "SMBIOS", "<key>Memory</key><dict><key>Modules</key><array>", "</array></dict>" },
    { "SMBIOS", "<key>Slots</key><array>", "</array>" },
  };
  // The first row has no section, so its array stands directly in the root dictionary.
  static const Place stringArrays[] = {
    { NULL, "<key>DisableDrivers</key><array>", "</array>" },
    { "ACPI", "<key>SortedOrder</key><array>", "</array>" },
    { "ACPI", "<key>DisabledAML</key><array>", "</array>" },
    { "Boot", "<key>WhiteList</key><array>", "</array>" },
    { "Boot", "<key>BlackList</key><array>", "</array>" },
    { "GUI", "<key>Hide</key><array>", "</array>" },
    { "KernelAndKextPatches", "<key>ForceKextsToLoad</key><array>", "</array>" },
  };
  static const Place freeKeyDicts[] = {
    { "ACPI", "<key>RenameDevices</key><dict>", "</dict>" },
    { "Devices", "<key>Properties</key><dict><key>PciRoot(0x0)/Pci(0x2,0x0)</key><dict>", "</dict></dict>" },
  };
  // A NULL here selects the nested shape further down, which has no places and no element.
  const Place* places;
  size_t placeCount;
  const char* element;
  if (strcmp(shape, "dicts") == 0) {
    places = arraysOfDicts, placeCount = sizeof arraysOfDicts / sizeof *arraysOfDicts, element = "<dict/>";
  } else if (strcmp(shape, "strings") == 0) {
    places = stringArrays, placeCount = sizeof stringArrays / sizeof *stringArrays, element = "<string></string>";
  } else if (strcmp(shape, "pairs") == 0) {
    places = freeKeyDicts, placeCount = sizeof freeKeyDicts / sizeof *freeKeyDicts, element = "<key></key><string></string>";
  } else if (strcmp(shape, "nested") == 0) {
    places = NULL, placeCount = 0, element = NULL;
  } else if (strcmp(shape, "keys") == 0) {
    // One finding for every 48 bytes or so: the findings' own memory.
    return generateFindings(size / 48, 1, true);
  } else {
    // Nothing has gone to standard output yet, and the status is the same as for wrong usage.
    fprintf(stderr, "bench_gen: no shape '%s' (dicts, strings, pairs, nested, keys)\n", shape);
    return 2;
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  const char* tail = "</dict>\n</plist>\n";
  // What remains between the head and the tail. A size smaller than these two gives 0, and the
  // output is then longer than asked for but still well-formed.
  size_t room = size > out.size() + strlen(tail) ? size - out.size() - strlen(tail) : 0;
  out.reserve(size + 64);
  if (places == NULL) {
    out += "<key>Unknown</key>";
    // The 18 bytes are the key written just above, and a level costs 7 + 8 = 15 bytes. With room
    // for 1000 bytes this gives 982 / 15 = 65 levels.
    size_t depth = (room > 18 ? room - 18 : 0) / (strlen("<array>") + strlen("</array>"));
    for (size_t i = 0; i < depth; ++i) out += "<array>";
    for (size_t i = 0; i < depth; ++i) out += "</array>";
  } else {
    // A section named twice would be a repeated key, which drops the first.
    size_t each = room / placeCount, elementLength = strlen(element);
    for (size_t p = 0; p < placeCount; ++p) {
      const char* section = places[p].section;
      // A place in the root is neither first nor last, so no section is opened or closed for it.
      bool first = section != NULL && (p == 0 || places[p - 1].section == NULL || strcmp(section, places[p - 1].section) != 0);
      bool last = section != NULL && (p + 1 == placeCount || places[p + 1].section == NULL ||
                                      strcmp(section, places[p + 1].section) != 0);
      // Markup counted against this place's share. SMBIOS Slots, last in its section, has 23 + 8 +
      // 7 = 38 bytes; with a share of 1000 that leaves room for 962 / 7 = 137 empty dictionaries.
      size_t frame = strlen(places[p].open) + strlen(places[p].close) + (first ? 20 + strlen(section) : 0) + (last ? 7 : 0);
      if (first) out = out + "<key>" + section + "</key><dict>";
      out += places[p].open;
      // The test prevents wrapping when the share is smaller than the frame; the container then
      // stays empty.
      for (size_t n = each > frame ? (each - frame) / elementLength : 0; n > 0; --n) out += element;
      out += places[p].close;
      if (last) out += "</dict>";
    }
  }
  out += tail;
  // Does not go through writeOut(), because that would print a count of findings, which is given
  // only for the keys shape.
  if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0) {
    fprintf(stderr, "bench_gen: cannot write the configuration\n");
    return 1;
  }
  return 0;
}

// Accepts decimal digits only. strtoull alone would also take leading blanks and signs, so the
// first character is checked, and the end pointer rejects text such as 12x. A number beyond 64
// bits comes back as the largest value with ok still true.
uint64_t parseNumber(const char* text, bool* ok)
{
  char* end;
  unsigned long long v = strtoull(text, &end, 10);
  *ok = *text >= '0' && *text <= '9' && *end == 0;
  return v;
}

} // namespace

// Returns 0 on success, 1 if the output could not be produced and 2 for wrong arguments.
int main(int argc, char** argv)
{
  // Describes the config and findings forms. Arguments are parsed only while this holds, so argv
  // is not read past its end.
  bool ok = argc == 3 || argc == 4;
  uint64_t amount = 0, seed = 1;
  // For the worst form argv[2] is the name of a shape, so parsing fails here and ok turns false,
  // which skips the next three steps.
  if (ok) amount = parseNumber(argv[2], &ok);
  if (ok && argc == 4) seed = parseNumber(argv[3], &ok);
  if (ok && strcmp(argv[1], "config") == 0) return generateConfig((size_t)amount, seed);
  if (ok && strcmp(argv[1], "findings") == 0) return generateFindings(amount, seed);
  // A seed after the size is taken and not needed: the shapes are fixed.
  if ((argc == 4 || argc == 5) && strcmp(argv[1], "worst") == 0) {
    // Sets ok afresh, whatever the earlier attempts left in it. If the size is not a number,
    // control falls through to the usage text.
    amount = parseNumber(argv[3], &ok);
    if (ok) return generateWorst(argv[2], (size_t)amount);
  }
  fprintf(stderr, "usage: bench_gen config SIZE [SEED] | bench_gen findings COUNT [SEED] | bench_gen worst SHAPE SIZE [SEED]\n");
  return 2;
}
