/*
 * Turns save files into JSON and back, and checks a whole save directory. Run hands the arguments
 * to Dispatch, which picks one command. Decoding goes from bytes through save_codec's records to
 * JSON; encoding goes the other way, with Fields and RecordFrom checking the JSON before a record
 * exists. The kKinds table ties each kind to its file name and record type for all three commands.
 * Failures travel as exceptions up to Run, except in Check, which catches them file by file so
 * that one bad file does not end the listing.
 */
#include "tools/save_tool.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/json_bounds.h"
#include "platform/files.h"
#include "state/outside_text.h"
#include "state/record_bounds.h"
#include "state/record_json.h"
#include "state/record_tables.h"
#include "state/save_codec.h"
#include "state/save_files.h"

namespace save_tool {
namespace {

using Json = nlohmann::ordered_json;

// A bad command line: exit 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input that cannot be read or does not hold what it should: exit 1.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// kTotals and kCurrent share one record type and one codec and differ in their file, so the
// switches below treat them alike.
enum class Kind { kSettings, kSound, kTotals, kRanking, kADInfo, kBoard, kCurrent };

struct KindInfo {
  Kind kind;
  std::string_view name;
  std::string_view file;
  // The record type at the root of the file's stream. It is not unique: totals and current have
  // the same one.
  std::string_view type;
};

template <class T>
constexpr std::string_view TypeName = record_tables::Table<T>::kTypeName;

// The order counts twice: Check lists the files in it, and KindOf takes the first entry whose
// record type fits.
constexpr std::array<KindInfo, 7> kKinds{{
    {Kind::kSettings, "settings", save_files::kPlaySettingFile, TypeName<PlaySettingStru>},
    {Kind::kSound, "sound", save_files::kSoundSettingFile, TypeName<SoundSettingStru>},
    {Kind::kTotals, "totals", save_files::kGamePlayTotalFile, TypeName<GamePlayInfoS>},
    {Kind::kRanking, "ranking", save_files::kRankFile, TypeName<GameRankInfo>},
    {Kind::kADInfo, "adinfo", save_files::kADInfoFile, TypeName<ADInfoStru>},
    {Kind::kBoard, "board", save_files::kBaseCellDataFile, TypeName<BaseCellData>},
    {Kind::kCurrent, "current", save_files::kGamePlayCurrFile, TypeName<GamePlayInfoS>},
}};

// The highest tick count accepted. It lies below 2^62, so ticks never reach the two top bits where
// DateWord puts the kind.
constexpr std::uint64_t kMaxTicks = 3'155'378'975'999'999'999ULL;

using record_json::ArrayJson;
using record_json::ToJson;

// Decode prints the result, while StateOf calls this just to see whether it throws. The throw
// after the switch covers a value outside the enum.
Json DecodeToJson(Kind kind, const platform::Bytes& b) {
  switch (kind) {
    case Kind::kSettings:
      return ToJson(save_codec::DecodePlaySetting(b));
    case Kind::kSound:
      return ToJson(save_codec::DecodeSoundSetting(b));
    case Kind::kTotals:
    case Kind::kCurrent:
      return ToJson(save_codec::DecodeGamePlayInfo(b));
    case Kind::kRanking:
      return ArrayJson(save_codec::DecodeRanking(b));
    case Kind::kADInfo:
      return ArrayJson(save_codec::DecodeADInfo(b));
    case Kind::kBoard: {
      Json a = Json::array();
      // An empty entry becomes null instead of being left out, so an entry's index stays its place
      // on the board. EncodeFromJson reads null back as empty.
      for (const auto& e : save_codec::DecodeBoard(b)) a.push_back(e ? ToJson(*e) : Json(nullptr));
      return a;
    }
  }
  throw std::logic_error("unknown kind");
}

// --- JSON to records ------------------------------------------------------------

// The fields of one JSON object, each required once, of its own type, and nothing
// else; `where` names the object in messages.
class Fields {
 public:
  // The count check is what refuses unknown fields: once the object has exactly `field_count`
  // fields and each expected name is found, nothing else can be in it. A date object with "ticks",
  // "kind" and one more fails here with "has 3 fields, not 2".
  Fields(const Json& j, std::string where, std::size_t field_count) : j_(j), where_(where) {
    if (!j.is_object()) Fail("is not an object");
    if (j.size() != field_count)
      Fail("has " + std::to_string(j.size()) + " fields, not " + std::to_string(field_count));
  }

  bool Bool(std::string_view name) const {
    const Json& v = At(name);
    if (!v.is_boolean()) FailField(name, "true or false");
    return v.get<bool>();
  }
  std::int32_t Int32(std::string_view name) const {
    const Json& v = At(name);
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The unsigned case comes first because a large value read as signed would wrap:
    // 18446744073709551615 would turn into -1 and pass the range test below.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
      return static_cast<std::int32_t>(v.get<std::uint64_t>());
    // is_number_integer is also true for unsigned values, hence the exclusion. A number written as
    // 1.0 is a float to the parser and matches neither test.
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= kMin &&
        v.get<std::int64_t>() <= kMax)
      return static_cast<std::int32_t>(v.get<std::int64_t>());
    FailField(name, "a 32-bit whole number");
  }
  double Double(std::string_view name) const {
    try {
      // A missing field throws InputError from At, which is no std::invalid_argument and so passes
      // this catch with its own message.
      return record_json::DoubleFrom(At(name));
    } catch (const std::invalid_argument&) {
      FailField(name, "a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }
  }
  float Single(std::string_view name) const {
    try {
      return record_json::SingleFrom(At(name));
    } catch (const std::invalid_argument&) {
      FailField(name, "a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }
  }
  std::optional<std::string> OptString(std::string_view name) const {
    const Json& v = At(name);
    // Null stands for no text, but the field itself must still be present, or At throws.
    if (v.is_null()) return std::nullopt;
    try {
      return record_json::TextFrom(v);
    } catch (const std::invalid_argument&) {
      FailField(name, "a text, {\"bytes\": \"hex\"} or null");
    }
  }
  // A DateTime as {"ticks": N, "kind": 0 to 3}.
  std::uint64_t DateWord(std::string_view name) const {
    // The nested object gets the path as its name, so a message reads like "entry 3.field lacks
    // the field ticks".
    const Fields date(At(name), where_ + "." + std::string(name), 2);
    const Json& ticks = date.At("ticks");
    // The parser stores a negative number as signed, so the unsigned test refuses it along with
    // fractions and texts.
    if (!ticks.is_number_unsigned() || ticks.get<std::uint64_t>() > kMaxTicks)
      date.FailField("ticks", "a tick count from 0 to " + std::to_string(kMaxTicks));
    const std::int32_t kind = date.Int32("kind");
    if (kind < 0 || kind > 3) date.FailField("kind", "0, 1, 2 or 3");
    // Packs the kind into bits 62 and 63 above the ticks: 5 ticks of kind 1 give
    // 4611686018427387904 + 5 = 4611686018427387909. A kind of 4 would be shifted out of the word,
    // which is why the range is checked first.
    return ticks.get<std::uint64_t>() | (static_cast<std::uint64_t>(kind) << 62);
  }

 private:
  const Json& At(std::string_view name) const {
    const auto it = j_.find(std::string(name));
    if (it == j_.end()) Fail("lacks the field " + std::string(name));
    return *it;
  }
  // Being [[noreturn]], this lets the readers above end in a failure without a return value.
  [[noreturn]] void Fail(const std::string& what) const { throw InputError(where_ + " " + what); }
  [[noreturn]] void FailField(std::string_view name, const std::string& want) const {
    Fail("field " + std::string(name) + " must be " + want);
  }

  // A reference, not a copy: the JSON value must outlive this object.
  const Json& j_;
  std::string where_;
};

// Sets `v`, a field of `record`, from the JSON field `name`.
template <class T, class Value>
void SetFrom(const Fields& f, std::string_view name, T& record, Value& v) {
  // The branch is chosen at compile time by the field's C++ type. A new field type needs a branch
  // of its own, since a type matching none leaves `v` as it was.
  if constexpr (std::is_same_v<Value, bool>) {
    v = f.Bool(name);
  } else if constexpr (std::is_same_v<Value, std::int32_t>) {
    v = f.Int32(name);
  } else if constexpr (std::is_same_v<Value, float>) {
    v = f.Single(name);
  } else if constexpr (std::is_same_v<Value, double>) {
    v = f.Double(name);
  } else if constexpr (std::is_same_v<Value, platform::DateTime>) {
    // Here the codec gets the whole record and the packed word, and `v` is not assigned directly.
    save_codec::SetDateWord(record, f.DateWord(name));
  } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
    v = f.OptString(name);
  }
}

// A record from a JSON object holding exactly its fields.
template <class T>
T RecordFrom(const Json& j, const std::string& where) {
  // The record table supplies both the count and the names, so a field added to the table is at
  // once required in the JSON too. A misspelt name keeps the count right but fails in At.
  const Fields f(j, where, record_tables::kFieldCount<T>);
  T record;
  record_tables::ForEachField<T>(
      [&](const auto& field) { SetFrom(f, field.name, record, record.*field.member); });
  return record;
}

// The JSON array's entries, after checking its length against [min, max].
const Json& ArrayOf(const Json& j, std::size_t min, std::size_t max, const char* what) {
  if (!j.is_array()) throw InputError(std::string("the ") + what + " must be a JSON array");
  // Equal bounds mean an exact count: 35 board entries give "the board needs 36 entries, not 35".
  // The other wording names just the minimum, which fits the ranking, whose maximum cannot be
  // exceeded.
  if (j.size() < min || j.size() > max) {
    const std::string want = min == max ? std::to_string(min) : "at least " + std::to_string(min);
    throw InputError(std::string("the ") + what + " needs " + want + " entries, not " +
                     std::to_string(j.size()));
  }
  return j;
}

// Entries are numbered from 0 in messages, as in the JSON array.
std::string Entry(std::size_t i) {
  return "entry " + std::to_string(i);
}

platform::Bytes EncodeFromJson(Kind kind, const Json& j) {
  switch (kind) {
    case Kind::kSettings:
      return save_codec::EncodePlaySetting(RecordFrom<PlaySettingStru>(j, "the record"));
    case Kind::kSound:
      return save_codec::EncodeSoundSetting(RecordFrom<SoundSettingStru>(j, "the record"));
    case Kind::kTotals:
    case Kind::kCurrent:
      return save_codec::EncodeGamePlayInfo(RecordFrom<GamePlayInfoS>(j, "the record"));
    case Kind::kRanking: {
      std::vector<GameRankInfo> rows;
      // At least one row is required, so an empty array is refused before anything is encoded.
      const Json& a = ArrayOf(j, 1, SIZE_MAX, "ranking");
      for (std::size_t i = 0; i < a.size(); ++i)
        rows.push_back(RecordFrom<GameRankInfo>(a[i], Entry(i)));
      return save_codec::EncodeRanking(rows);
    }
    case Kind::kADInfo: {
      std::array<ADInfoStru, 5> slots;
      // The length is checked before the loop, which keeps `slots[i]` within its five elements.
      const Json& a = ArrayOf(j, 5, 5, "reward timers");
      for (std::size_t i = 0; i < a.size(); ++i) slots[i] = RecordFrom<ADInfoStru>(a[i], Entry(i));
      return save_codec::EncodeADInfo(slots);
    }
    case Kind::kBoard: {
      save_codec::BoardEntries entries;
      const Json& a = ArrayOf(j, 36, 36, "board");
      for (std::size_t i = 0; i < a.size(); ++i) {
        // A null entry leaves its optional empty; skipping the assignment keeps later entries at
        // their own index.
        if (!a[i].is_null()) entries[i] = RecordFrom<BaseCellData>(a[i], Entry(i));
      }
      return save_codec::EncodeBoard(entries);
    }
  }
  throw std::logic_error("unknown kind");
}

// --- commands -----------------------------------------------------------------

const KindInfo& KindNamed(std::string_view name) {
  // The match is exact, including case. A miss is a UsageError, so the usage text follows the
  // message.
  for (const KindInfo& k : kKinds) {
    if (k.name == name) return k;
  }
  throw UsageError("unknown kind \"" + std::string(name) +
                   "\"; use settings, sound, totals, ranking, adinfo, board or current");
}

// The kind a file holds: by its save-file name, else by its stream's record type.
const KindInfo& KindOf(const std::string& path, const platform::Bytes& bytes) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name. For "saves/a" the name starts at 6.
  const std::string_view base = std::string_view(path).substr(path.find_last_of('/') + 1);
  for (const KindInfo& k : kKinds) {
    if (k.file == base) return k;
  }
  // Reached for a renamed file. A stream of the type shared by totals and current is taken as
  // totals, which makes no difference to the JSON because both decode alike.
  const std::string type = save_codec::RootTypeName(bytes);
  for (const KindInfo& k : kKinds) {
    if (k.type == type) return k;
  }
  throw InputError("the stream holds " + OutsideText(type) + ", which is no save record");
}

platform::Bytes ReadInput(const std::string& path) {
  try {
    // Thrown inside the try on purpose: the catch below gives it the same "cannot read" prefix as
    // a failed read.
    if (!platform::FileExists(path)) throw std::runtime_error("no such file");
    return platform::ReadAllBytes(path, engine::kLargeJson.maxBytes);
  } catch (const std::exception& e) {
    throw InputError("cannot read " + path + ": " + e.what());
  }
}

// A save file read by the game's own acceptance rule.
std::optional<platform::Bytes> ReadSave(const std::string& path) {
  // An empty result means an empty file and is left to the caller; every standard exception
  // becomes an InputError naming the path.
  try {
    return save_files::ReadSaveFile(path);
  } catch (const std::exception& e) {
    throw InputError(path + " is unreadable: " + e.what());
  }
}

int Decode(const std::string& path, std::ostream& out) {
  // Tested first so that a missing file is not confused with an empty one.
  if (!platform::PathExists(path)) throw InputError("cannot read " + path + ": no such file");
  const std::optional<platform::Bytes> bytes = ReadSave(path);
  if (!bytes) throw InputError(path + " is empty");
  try {
    // The bounds of RequireBounds are not applied here, so a record that Check reports as
    // unreadable for its values can still be printed. The JSON text is complete before any of it
    // goes to `out`.
    const Json j = DecodeToJson(KindOf(path, *bytes).kind, *bytes);
    out << j.dump(2) << '\n';
  } catch (const nrbf::FormatError& e) {
    throw InputError(path + " is unreadable: " + e.what());
  }
  return kOk;
}

int Encode(const std::string& kind_name, const std::string& in_path, const std::string& out_path) {
  // The kind is looked up before any file is touched, so a wrong name is reported even if the
  // input is missing too.
  const KindInfo& kind = KindNamed(kind_name);
  const platform::Bytes text = ReadInput(in_path);
  try {
    // The limits are tested on the raw text, before the parser builds a tree from it.
    engine::CheckJsonBounds({reinterpret_cast<const char*>(text.data()), text.size()},
                            engine::kLargeJson);
  } catch (const std::runtime_error& e) {
    throw InputError(in_path + " cannot be used: " + e.what());
  }
  // The last argument turns parser exceptions off; a syntax error gives a discarded value instead.
  const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) throw InputError(in_path + " is not JSON");
  const platform::Bytes bytes = EncodeFromJson(kind.kind, j);
  try {
    // Everything that can be wrong with the input has thrown by now, so bad JSON leaves `out_path`
    // untouched.
    platform::WriteAllBytesAtomic(out_path, bytes);
  } catch (const std::exception& e) {
    throw InputError(std::string("cannot write ") + out_path + ": " + e.what());
  }
  return kOk;
}

// Throws when a record of the file holds what no game could have written.
void RequireBounds(Kind kind, const platform::Bytes& b) {
  // Stays empty for the kinds without a bounds check, which then pass. Otherwise it holds the text
  // of what is out of range, which becomes the message.
  std::optional<std::string> outside;
  if (kind == Kind::kTotals || kind == Kind::kCurrent) {
    outside = record_bounds::OutOfBounds(save_codec::DecodeGamePlayInfo(b));
  } else if (kind == Kind::kRanking) {
    outside = record_bounds::OutOfBounds(save_codec::DecodeRanking(b));
  }
  if (outside) throw InputError(*outside);
}

// What the game makes of the save file at `path`: ok, missing, empty, or
// unreadable with the reason.
std::string StateOf(const KindInfo& k, const std::string& path) {
  if (!platform::PathExists(path)) return "missing";
  // Calls save_files directly rather than ReadSave, because Check adds its own "unreadable: "
  // prefix.
  const std::optional<platform::Bytes> bytes = save_files::ReadSaveFile(path);
  if (!bytes) return "empty";
  // The JSON is dropped; the call matters for the exception it throws on a bad stream. The kind
  // comes from the table entry, not from the stream.
  DecodeToJson(k.kind, *bytes);
  RequireBounds(k.kind, *bytes);
  return "ok";
}

// One line per save file: its name, its kind and its state; then one line per
// temporary file a cut-short save left (the game removes it at the next save)
// and one per unreadable copy the game kept aside.
int Check(const std::string& dir, std::ostream& out) {
  // A wrong directory counts as a bad command line and ends with code 2, unlike a bad save file.
  if (!platform::DirectoryExists(dir)) throw UsageError(dir + " is not a directory");
  int code = kOk;
  for (const KindInfo& k : kKinds) {
    const std::string path = dir + "/" + std::string(k.file);
    std::string state;
    // One failure sets the exit code for the whole run, but the loop goes on. Missing and empty
    // files leave the code at kOk, as do the leftovers listed below.
    try {
      state = StateOf(k, path);
    } catch (const std::exception& e) {
      state = std::string("unreadable: ") + e.what();
      code = kUnreadable;
    }
    out << k.file << "  " << k.name << "  " << state << '\n';
    for (const std::string& stray : platform::StrayTempFiles(path)) {
      // Drops the directory and its slash: with `dir` "saves", "saves/a" prints as "a".
      out << stray.substr(dir.size() + 1) << "  " << k.name
          << "  stray temporary file of a cut-short save\n";
    }
    for (const std::string& kept : save_files::KeptUnreadableFiles(path)) {
      out << kept.substr(dir.size() + 1) << "  " << k.name
          << "  unreadable file the game kept aside\n";
    }
  }
  return code;
}

constexpr std::string_view kUsageText =
    "usage: kovra-save decode FILE\n"
    "       kovra-save encode KIND IN.json OUT\n"
    "       kovra-save check DIR\n"
    "KIND: settings, sound, totals, ranking, adinfo, board, current\n";

int Dispatch(std::span<const std::string> args, std::ostream& out) {
  // The size is compared first, so `args[0]` is not read when there are no arguments. A known
  // command with the wrong count falls through to the UsageError.
  if (args.size() == 2 && args[0] == "decode") return Decode(args[1], out);
  if (args.size() == 4 && args[0] == "encode") return Encode(args[1], args[2], args[3]);
  if (args.size() == 2 && args[0] == "check") return Check(args[1], out);
  throw UsageError("unknown command or wrong number of arguments");
}

}  // namespace

// The inner try reports errors, with UsageError caught before its base std::exception. The outer
// one catches what is no std::exception and what writing to `err` itself may throw; since the
// function is noexcept, either would otherwise end the program.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) noexcept {
  try {
    try {
      return Dispatch(args, out);
    } catch (const UsageError& e) {
      err << "kovra-save: " << e.what() << '\n' << kUsageText;
      return kUsage;
    } catch (const std::exception& e) {
      err << "kovra-save: " << e.what() << '\n';
      return kUnreadable;
    }
  } catch (...) {
    return kUnreadable;
  }
}

}  // namespace save_tool
