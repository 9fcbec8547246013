#include "services/sqlite_library.h"

namespace services {

// Linked in: the browser build and the fuzz targets carry SQLite in the program.
const SqliteLibrary* OpenSqlite(std::string&) {
  static const SqliteLibrary linked{
      sqlite3_open_v2,      sqlite3_close_v2,          sqlite3_extended_result_codes,
      sqlite3_busy_timeout, sqlite3_db_config,         sqlite3_db_readonly,
      sqlite3_exec,         sqlite3_prepare_v3,        sqlite3_step,
      sqlite3_reset,        sqlite3_clear_bindings,    sqlite3_finalize,
      sqlite3_bind_text,    sqlite3_bind_int64,        sqlite3_bind_blob,
      sqlite3_column_text,  sqlite3_column_int64,      sqlite3_column_blob,
      sqlite3_column_bytes, sqlite3_last_insert_rowid, sqlite3_errmsg,
      sqlite3_errstr,       sqlite3_extended_errcode};
  return &linked;
}

}  // namespace services
