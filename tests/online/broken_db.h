// Services databases broken the ways a device breaks them: held by another
// process, read-only, cut short or not a database at all. Each works for any
// user, root included.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

// Another process's connection holding the write lock while it lives.
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  ~WriteLockHolder() { Release(); }
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;
  void Release() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

inline void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Folds the write-ahead log into the file, so that the file holds everything.
inline void FoldLog(const std::string& path) {
  RunSql(path, "PRAGMA journal_mode = DELETE");
}

// Marks the file as written by a newer format, which every reader may read and
// no writer may change: read-only whoever opens it.
inline void MakeReadOnly(const std::string& path) {
  FoldLog(path);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(18);  // the format's write version
  file.put(3);
}

// Keeps the first quarter of the file.
inline void CutShort(const std::string& path) {
  FoldLog(path);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4);
}

inline void RemoveDatabase(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path + suffix);
  }
}

// A file of the database's name that holds something else, and no log beside it.
inline void WriteNotADatabase(const std::string& path) {
  RemoveDatabase(path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << std::string(4096, 'x');
}
