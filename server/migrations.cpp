/*
 * Brings the schema up to date in a single transaction: it takes a lock, reads the recorded
 * version, then runs and records each later migration, and a failure rolls back the whole run.
 */
#include "server/migrations.h"

namespace server {
namespace {

// One lock id for every kovra-server: a second server waits while the first migrates.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7210655)";

const Sql kCreateVersionTable{
    "migrate_create", "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)"};
const Sql kCurrentVersion{"migrate_current",
                          "SELECT COALESCE(MAX(version), 0) FROM schema_version"};
const Sql kRecordVersion{"migrate_record", "INSERT INTO schema_version(version) VALUES ($1)"};

}  // namespace

int Migrate(Connection& c, const std::vector<Migration>& migrations) {
  const int known = migrations.empty() ? 0 : migrations.back().number;
  c.Exec("BEGIN");
  try {
    // Held until commit or rollback, so the version is read only after another server's migrations
    // are settled.
    c.Exec(kMigrationLock);
    c.Run(kCreateVersionTable);
    int current = static_cast<int>(c.Run(kCurrentVersion).Int(0, 0));
    if (current > known) {
      throw SchemaTooNew("the database has schema version " + std::to_string(current) +
                         "; this kovra-server knows versions up to " + std::to_string(known));
    }
    for (const Migration& m : migrations) {
      // With version 2 recorded and migrations 1 to 4 known, 3 and 4 run in list order and 4 is
      // returned.
      if (m.number <= current) continue;
      c.Exec(m.sql);
      c.Run(kRecordVersion, {std::int64_t{m.number}});
      current = m.number;
    }
    c.Exec("COMMIT");
    return current;
  } catch (...) {
    c.Exec("ROLLBACK");
    throw;
  }
}

}  // namespace server
