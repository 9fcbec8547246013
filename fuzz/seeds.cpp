// Writes the seed corpus of every fuzz target under the folder it is given:
// the save files as the game writes them (and one crafted to flood an id table),
// and the texts the game is handed.
//   kovra_fuzz_seeds OUTDIR   ->  OUTDIR/fuzz_save_reader/..., OUTDIR/fuzz_script/...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "online/cloud_blob.h"
#include "services/services_db.h"
#include "state/save_codec.h"
#include "support/hostile_streams.h"

namespace {

namespace fs = std::filesystem;

// Makes the folder itself, so callers that go through here need not. Opening the stream truncates,
// so a second run replaces a seed of the same name instead of appending to it.
void Write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The bytes are copied without a terminating zero, so a seed is exactly as long as its text.
void WriteText(const fs::path& dir, const std::string& name, const std::string& text) {
  Write(dir, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Used for two targets, the reader and the round trip, which so start from the same files.
void SaveFiles(const fs::path& dir) {
  Write(dir, "settings", save_codec::EncodePlaySetting({true, false, false, false, false, 1, 1}));
  Write(dir, "sound", save_codec::EncodeSoundSetting({true, true, 50, 50, 2}));
  Write(dir, "totals", save_codec::EncodeGamePlayInfo({1234, 100, 7, 4, 4, 4, 4, 0}));
  std::vector<GameRankInfo> rows(10, GameRankInfo(0, 500, 6, false, {2026, 3, 4, 5, 6, 7, 0}));
  Write(dir, "ranking", save_codec::EncodeRanking(rows));
  std::array<ADInfoStru, 5> slots;
  for (int k = 0; k < 5; ++k) slots[k] = ADInfoStru(k, 900, 12.5f, std::nullopt);
  // Only slot 0 gets a date string; the other four keep the nullopt they were built with, so one
  // file holds both cases.
  slots[0].SDate = "20260304050607";
  Write(dir, "adinfo", save_codec::EncodeADInfo(slots));
  save_codec::BoardEntries cells;
  // The second argument runs 1 to 7, the third 0 to 5 within each run of six, and the fourth
  // counts those runs. Cell 20, for example, is BaseCellData(20, 7, 2, 3).
  for (int i = 0; i < 36; ++i) cells[i] = BaseCellData(i, i % 7 + 1, i % 6, i / 6);
  Write(dir, "board", save_codec::EncodeBoard(cells));
  // Empties cells 3 to 8, which cross from the first run of six into the second, and then the lone
  // cell 20. With those seven gone, 29 of the 36 remain.
  for (int i = 3; i < 9; ++i) cells[i].reset();
  cells[20].reset();
  Write(dir, "board-absent", save_codec::EncodeBoard(cells));
  // Far-apart ids that a hash table of their number would put in one bucket.
  Write(dir, "colliding-ids",
        hostile::CollidingIds(0, 40, 200, hostile::OneBucketStride(241, true)));
}

void Scripts(const fs::path& dir) {
  WriteText(dir, "play",
            "# a game\nwait 3.1\ntap PanStart\nwait 0.5\ntap BtnPlayStartClick\n"
            "wait 10\ntap BaseCell140202\nscreenshot shot.png\ndump state.json\n");
  WriteText(dir, "keys", "back\npause\nwait 900\nresume\nsync\nquit\n");
}

void Configs(const fs::path& dir) {
  WriteText(
      dir, "settings",
      R"({"remote_database_url": "https://example.invalid/db", "store_page_url": )"
      R"("https://example.invalid/store", "leaderboard_top_score": "a", "leaderboard_top_number": "b"})");
  WriteText(dir, "values", R"({"n": 3, "list": [1, [2, {"x": null}]], "flag": true})");
}

void VersionTexts(const fs::path& dir) {
  // Numbers the seeds in list order, version0 to version9. The first seven are JSON strings,
  // quotes included; the last three are a number, a null and an object, for bodies that are valid
  // JSON but not a string.
  int n = 0;
  for (const char* text : {"\"1.0.3\"", "\"1.1.0\"", "\"2.0.0\"", "\" 1 . 2 . 3 \"", "\"+1.-2.3\"",
                           "\"1.0\"", "\"a.b.c\"", "1.5", "null", "{\"v\": \"1.0.3\"}"})
    WriteText(dir, "version" + std::to_string(n++), text);
}

// The settings and totals repeat the values used in SaveFiles, here as JSON; the rank row differs
// from the rows there by its true flag.
void CloudBlobs(const fs::path& dir) {
  WriteText(dir, "settings",
            cloud_blob::ToJson(PlaySettingStru(true, false, false, false, false, 1, 1)));
  WriteText(dir, "totals", cloud_blob::ToJson(GamePlayInfoS(1234, 100, 7, 4, 4, 4, 4, 0)));
  WriteText(dir, "rank",
            cloud_blob::ToJson(GameRankInfo(0, 500, 6, true, {2026, 3, 4, 5, 6, 7, 0})));
}

// One request of each endpoint: method, path, query, Authorization, body.
void ServicesRequests(const fs::path& dir) {
  const std::string token = "Bearer " + std::string(64, 'a');
  // The first four fields each end in a newline and the body is whatever follows the fourth, so an
  // empty field must still leave its newline. The GET of /v1/me has an empty line for its query
  // and nothing after the token's newline, hence an empty body.
  const std::vector<std::string> requests = {
      "POST\n/v1/accounts\n\n\n{\"display_name\":\"ANNA\"}",
      "POST\n/v1/sessions\n\n\n{\"player_id\":\"p1\",\"device_key\":\"" + std::string(64, 'b') +
          "\"}",
      "POST\n/v1/sessions/refresh\n\n" + token + "\n{}",
      "DELETE\n/v1/sessions/current\n\n" + token + "\n",
      "GET\n/v1/me\n\n" + token + "\n",
      "POST\n/v1/leaderboards/kovra.top_score/scores\n\n" + token + "\n{\"value\":1200}",
      "GET\n/v1/leaderboards/kovra.top_score/scores\nlimit=10\n" + token + "\n",
      "GET\n/v1/leaderboards/kovra.top_number/scores/me\n\n" + token + "\n",
      "POST\n/v1/saved-games/rank01/open\n\n" + token + "\n{}",
      "GET\n/v1/saved-games/rank01/versions/1\n\n" + token + "\n",
      "POST\n/v1/saved-games/rank01/commits\n\n" + token +
          "\n{\"base_version\":1,\"description\":\"d\",\"played_time_ms\":5,\"data\":\"QQ==\"}",
      "GET\n/KovraVersion.json\n\n\n",
  };
  int n = 0;
  for (const std::string& request : requests)
    WriteText(dir, "request" + std::to_string(n++), request);
}

// A services database as the game leaves it, compacted to small pages so that
// the fuzzer's inputs stay short.
void ServicesDatabases(const fs::path& dir) {
  // The database is opened by path and not through Write, so the folder has to be made here first.
  fs::create_directories(dir);
  const std::string path = (dir / "accounts-scores-games").string();
  {
    // The enclosing block ends this object's life before SQLite opens the same file below: a
    // connection still open could block the change of journal mode and the VACUUM.
    const services::ServicesDb db(path);
    const services::Account anna = db.SignIn("ANNA", "p1");
    db.SignIn("BEA", "p2");
    db.AddScore("top_score", anna.playerId, 1200);
    db.AddScore("top_number", anna.playerId, 9);
    services::SavedGameVersion v;
    v.playerId = anna.playerId;
    v.name = "a.icfg";
    v.playedTimeMs = 1000;
    v.data = {'{', '}'};
    // The same record is written twice, so the seed comes from repeated writes under one player
    // and name.
    db.WriteVersion(v);
    db.WriteVersion(v);
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // The order matters: SQLite does not change the page size of a database in WAL mode, so the
  // journal mode goes first. The new page size then takes effect only when VACUUM rebuilds the
  // file. 512 bytes is the smallest page SQLite accepts.
  sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA page_size = 512; VACUUM;", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  // Leaves the database as the only seed in the folder, since a side file would be taken for an
  // input too. Removing a file that is not there is no error.
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix);
}

void ScreenData(const fs::path& dir) {
  fs::create_directories(dir);
  // KOVRA_ROOT_DIR must be a string literal, as it is joined to the path at compile time. Without
  // overwrite_existing, a second run into the same folder would throw here.
  fs::copy_file(KOVRA_ROOT_DIR "/assets/screens/Logo.json", dir / "logo",
                fs::copy_options::overwrite_existing);
  // The raw strings join into one JSON object. The component list shows both accepted spellings, a
  // bare name and an object with props, and the children cover a text, a button, a slider and a
  // toggle.
  WriteText(dir, "every-key",
            R"({"root": {"name": "R", "type": "panel", "pos": [1, 2], "scale": 0.5, )"
            R"("size": [100, 50], "anchor": [-1, 1], "pivot": [0, 0], "fillParent": true, )"
            R"("active": false, "opacity": 0.5, "color": "#102030", "components": ["Probe", )"
            R"({"type": "Probe", "props": {"n": 1}}], "children": [)"
            R"({"name": "T", "type": "text", "text": "hi", "fontSize": 44, "align": "left"}, )"
            R"({"name": "B", "type": "button", "onClick": ["A.B"], "radius": 4, )"
            R"("fillAmount": 0.5, "catchTaps": false, "picture": "rounded"}, )"
            R"({"name": "S", "type": "slider", "min": 0, "max": 10, "value": 3}, )"
            R"({"name": "G", "type": "toggle", "group": "g", "isOn": true}]}, )"
            R"("templates": {"PfbItem": {"name": "Item", "type": "image"}}})");
}

}  // namespace

// Each call fills a subfolder named after its target, so the calls do not depend on each other's
// order. A wrong argument count returns 2 before anything is written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kovra_fuzz_seeds OUTDIR\n";
    return 2;
  }
  const fs::path out = argv[1];
  SaveFiles(out / "fuzz_save_reader");
  Scripts(out / "fuzz_script");
  Configs(out / "fuzz_config");
  VersionTexts(out / "fuzz_version_text");
  CloudBlobs(out / "fuzz_cloud_blob");
  ServicesRequests(out / "fuzz_services_api");
  SaveFiles(out / "fuzz_save_roundtrip");
  ServicesDatabases(out / "fuzz_services_db");
  ScreenData(out / "fuzz_screen_data");
  return 0;
}
