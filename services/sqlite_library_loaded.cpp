/*
 * Fills the table of SQLite calls from the system's shared library, looking each one up by its
 * symbol name. The first OpenSqlite call does the loading, and later calls ask the same stored
 * result.
 */
#include "platform/shared_library.h"
#include "services/sqlite_library.h"

namespace services {
namespace {

// The chain stops at the first symbol that cannot be resolved, so true means that all the lookups
// succeeded, while false may leave the table partly filled. A call added to SqliteLibrary needs a
// line here too.
bool ResolveAll(void* library, SqliteLibrary& s) {
  using platform::ResolveCall;
  return ResolveCall(library, "sqlite3_open_v2", s.open_v2) &&
         ResolveCall(library, "sqlite3_close_v2", s.close_v2) &&
         ResolveCall(library, "sqlite3_extended_result_codes", s.extended_result_codes) &&
         ResolveCall(library, "sqlite3_busy_timeout", s.busy_timeout) &&
         ResolveCall(library, "sqlite3_db_config", s.db_config) &&
         ResolveCall(library, "sqlite3_db_readonly", s.db_readonly) &&
         ResolveCall(library, "sqlite3_exec", s.exec) &&
         ResolveCall(library, "sqlite3_prepare_v3", s.prepare_v3) &&
         ResolveCall(library, "sqlite3_step", s.step) &&
         ResolveCall(library, "sqlite3_reset", s.reset) &&
         ResolveCall(library, "sqlite3_clear_bindings", s.clear_bindings) &&
         ResolveCall(library, "sqlite3_finalize", s.finalize) &&
         ResolveCall(library, "sqlite3_bind_text", s.bind_text) &&
         ResolveCall(library, "sqlite3_bind_int64", s.bind_int64) &&
         ResolveCall(library, "sqlite3_bind_blob", s.bind_blob) &&
         ResolveCall(library, "sqlite3_column_text", s.column_text) &&
         ResolveCall(library, "sqlite3_column_int64", s.column_int64) &&
         ResolveCall(library, "sqlite3_column_blob", s.column_blob) &&
         ResolveCall(library, "sqlite3_column_bytes", s.column_bytes) &&
         ResolveCall(library, "sqlite3_last_insert_rowid", s.last_insert_rowid) &&
         ResolveCall(library, "sqlite3_errmsg", s.errmsg) &&
         ResolveCall(library, "sqlite3_errstr", s.errstr) &&
         ResolveCall(library, "sqlite3_extended_errcode", s.extended_errcode);
}

}  // namespace

const SqliteLibrary* OpenSqlite(std::string& error) {
  // Initialized once, and threads that arrive meanwhile wait for it. A failed load is kept like a
  // good one.
  static const platform::LibraryCalls<SqliteLibrary> loaded =
      platform::OpenLibraryCalls<SqliteLibrary>("libsqlite3.so.0", "the database library",
                                                ResolveAll);
  // Asked on each call, so that each caller's own `error` can receive the reason.
  return loaded.Found(error);
}

}  // namespace services
