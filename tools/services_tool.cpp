/*
 * Lists as JSON what a game-services database holds, or writes out the data of one saved game. Run
 * takes one of two paths: --pg leads to ServerCommand and a PostgreSQL database, anything else
 * opens a local file as a ServicesDb and goes through Command. Both paths share Scores and
 * VersionRow, so their common fields have the same names and order. A listing is built in full
 * before Print writes it, so a query that throws midway leaves no partial JSON.
 */
#include "tools/services_tool.h"

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "server/pg.h"
#include "server/store.h"
#include "services/services_db.h"

namespace services_tool {
namespace {

using Json = nlohmann::ordered_json;
using services::ServicesDb;

constexpr const char* kUsageText =
    "usage: kovra-services [--db FILE] accounts | leaderboards | saved-games |\n"
    "                      dump PLAYER NAME\n"
    "       kovra-services --pg CONNINFO accounts | leaderboards | saved-games\n";

// Writes a listing as indented JSON. A text that is no UTF-8 (in a damaged
// database) shows with U+FFFD in place of its bad bytes rather than failing it.
void Print(std::ostream& out, const Json& listing) {
  out << listing.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

Json Accounts(const ServicesDb& db) {
  // May be empty, and then every account is listed with "signedIn" false.
  const std::optional<services::Account> remembered = db.RememberedAccount();
  Json list = Json::array();
  for (const services::Account& a : db.Accounts()) {
    list.push_back({{"playerId", a.playerId},
                    {"displayName", a.displayName},
                    {"signedIn", remembered && remembered->playerId == a.playerId}});
  }
  return list;
}

// The scores of a board, of either database.
template <class Rows>
Json Scores(const Rows& rows) {
  Json list = Json::array();
  for (const auto& row : rows) {
    // Each inner brace is a pair that starts with a text, so the JSON library makes the whole an
    // object rather than a nested array. The rows keep the order they come in.
    list.push_back(
        {{"playerId", row.playerId}, {"displayName", row.displayName}, {"value", row.value}});
  }
  return list;
}

// What both databases list of a saved game's version; each adds what it has besides.
template <class Version>
Json VersionRow(const Version& v) {
  // The JSON type keeps insertion order, so the fields a caller adds come after these.
  return {{"playerId", v.playerId},       {"name", v.name},
          {"version", v.version},         {"parentVersion", v.parentVersion},
          {"description", v.description}, {"playedTimeMs", v.playedTimeMs}};
}

Json Leaderboards(const ServicesDb& db) {
  Json list = Json::array();
  for (const std::string& board : db.Boards()) {
    // Every board costs two queries, one for the best scores and one for all scores.
    list.push_back({{"leaderboard", board},
                    {"best", Scores(db.BestScores(board))},
                    {"reported", Scores(db.AllScores(board))}});
  }
  return list;
}

Json SavedGames(const ServicesDb& db) {
  Json list = Json::array();
  for (const services::SavedGameVersion& v : db.AllVersions()) {
    Json row = VersionRow(v);
    row["writtenAt"] = v.writtenAt;
    row["current"] = !v.superseded;
    // Gives just the size of the data; Dump is the way to get the content.
    row["bytes"] = v.data.size();
    list.push_back(std::move(row));
  }
  return list;
}

// The player's id, given the id or the display name.
std::optional<std::string> PlayerId(const ServicesDb& db, const std::string& player) {
  for (const services::Account& a : db.Accounts()) {
    // Id and display name are tried together on each account, so the first account that fits
    // either way wins.
    if (a.playerId == player || a.displayName == player) return a.playerId;
  }
  return std::nullopt;
}

int Dump(const ServicesDb& db, const std::string& player, const std::string& name,
         std::ostream& out, std::ostream& err) {
  const std::optional<std::string> id = PlayerId(db, player);
  if (!id) {
    err << "kovra-services: no player " << player << '\n';
    return kFailed;
  }
  // Heads come as an open resolves them: the longest played time first.
  const std::vector<services::SavedGameVersion> heads = db.Heads(*id, name);
  // This check also guards the front() calls below, which need at least one head.
  if (heads.empty()) {
    err << "kovra-services: " << player << " has no saved game " << name << '\n';
    return kFailed;
  }
  // Written by length because the data may contain zero bytes, at which a text output would stop.
  out.write(reinterpret_cast<const char*>(heads.front().data.data()),
            static_cast<std::streamsize>(heads.front().data.size()));
  // This newline is not part of the saved game: 10 bytes of data give 11 bytes of output.
  out << '\n';
  return kOk;
}

int Command(const ServicesDb& db, std::span<const std::string> args, std::ostream& out,
            std::ostream& err) {
  // Needs at least one argument, which Run has made sure of.
  const std::string& command = args[0];
  if (command == "dump" && args.size() == 3) return Dump(db, args[1], args[2], out, err);
  // A "dump" with one name lands here, and a bare "dump" gets past this test and ends in the last
  // else; both print the usage.
  if (args.size() != 1) {
    err << kUsageText;
    return kUsage;
  }
  if (command == "accounts") {
    Print(out, Accounts(db));
  } else if (command == "leaderboards") {
    Print(out, Leaderboards(db));
  } else if (command == "saved-games") {
    Print(out, SavedGames(db));
  } else {
    err << kUsageText;
    return kUsage;
  }
  return kOk;
}

// The same listings of a server's database.
int ServerCommand(const std::string& conninfo, const std::string& command, std::ostream& out,
                  std::ostream& err) {
  // The pool is built before the command name is looked at, so a failure to build it is reported
  // ahead of an unknown command. Declared before the store that is given it, it is also destroyed
  // after it.
  server::Pool pool(conninfo, 1, std::chrono::milliseconds(5000));
  server::Store store(pool, std::chrono::seconds(1));
  Json list = Json::array();
  if (command == "accounts") {
    for (const server::Account& a : store.Accounts()) {
      list.push_back({{"playerId", a.playerId}, {"displayName", a.displayName}});
    }
  } else if (command == "leaderboards") {
    for (const std::string& board : store.Boards()) {
      // Unlike the local listing, a board has no "reported" scores here.
      list.push_back({{"leaderboard", board}, {"best", Scores(store.Standings(board))}});
    }
  } else if (command == "saved-games") {
    for (const server::SavedGameListing& v : store.SavedGames()) {
      Json row = VersionRow(v);
      row["current"] = !v.superseded;
      // Already a count in this listing, where the local database gives the data itself. There is
      // no "writtenAt" either.
      row["bytes"] = v.bytes;
      list.push_back(std::move(row));
    }
  } else {
    err << kUsageText;
    return kUsage;
  }
  Print(out, list);
  return kOk;
}

}  // namespace

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) noexcept {
  try {
    // Exactly three arguments are needed, so "dump", which takes two names, cannot be used with
    // --pg.
    if (args.size() == 3 && args[0] == "--pg") return ServerCommand(args[1], args[2], out, err);
    std::string path;
    if (args.size() >= 2 && args[0] == "--db") {
      path = args[1];
      // Cuts off the option and its value, so that the command comes first for Command in either
      // case.
      args = args.subspan(2);
    }
    if (args.empty()) {
      err << kUsageText;
      return kUsage;
    }
    if (path.empty()) path = services::DefaultServicesDbPath();
    // Tested before the database is opened, so a wrong path gets a plain message naming it.
    if (!platform::FileExists(path)) {
      err << "kovra-services: no services database at " << path << '\n';
      return kFailed;
    }
    // The temporary database lives until Command has returned, so the reference passed down stays
    // valid throughout.
    return Command(ServicesDb(path, true), args, out, err);
  } catch (const std::exception& e) {
    err << "kovra-services: " << e.what() << '\n';
    return kFailed;
  }
}

}  // namespace services_tool
