// SQLite, opened by the first services database the game opens instead of at
// start: a run that never signs in, keeps a score or copies a saved game never
// loads it.
#pragma once

#include <sqlite3.h>

#include <string>

namespace services {

// The SQLite calls the services database makes.
struct SqliteLibrary {
  int (*open_v2)(const char* path, sqlite3** db, int flags, const char* vfs);
  int (*close_v2)(sqlite3* db);
  int (*extended_result_codes)(sqlite3* db, int on);
  int (*busy_timeout)(sqlite3* db, int milliseconds);
  int (*db_config)(sqlite3* db, int op, ...);
  int (*db_readonly)(sqlite3* db, const char* name);
  int (*exec)(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
              void* argument, char** error);
  int (*prepare_v3)(sqlite3* db, const char* sql, int bytes, unsigned int flags,
                    sqlite3_stmt** stmt, const char** tail);
  int (*step)(sqlite3_stmt* stmt);
  int (*reset)(sqlite3_stmt* stmt);
  int (*clear_bindings)(sqlite3_stmt* stmt);
  int (*finalize)(sqlite3_stmt* stmt);
  int (*bind_text)(sqlite3_stmt* stmt, int index, const char* text, int bytes,
                   void (*destructor)(void*));
  int (*bind_int64)(sqlite3_stmt* stmt, int index, sqlite3_int64 value);
  int (*bind_blob)(sqlite3_stmt* stmt, int index, const void* data, int bytes,
                   void (*destructor)(void*));
  const unsigned char* (*column_text)(sqlite3_stmt* stmt, int column);
  sqlite3_int64 (*column_int64)(sqlite3_stmt* stmt, int column);
  const void* (*column_blob)(sqlite3_stmt* stmt, int column);
  int (*column_bytes)(sqlite3_stmt* stmt, int column);
  sqlite3_int64 (*last_insert_rowid)(sqlite3* db);
  const char* (*errmsg)(sqlite3* db);
  const char* (*errstr)(int code);
  int (*extended_errcode)(sqlite3* db);
};

// The library, loaded on the first call; nullptr when it cannot be loaded, with
// the reason in `error`.
const SqliteLibrary* OpenSqlite(std::string& error);

}  // namespace services
