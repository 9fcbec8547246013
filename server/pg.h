// PostgreSQL through libpq: a pool of connections, each statement prepared once
// per connection and run with bound parameters, and one transaction per
// operation. A database that cannot be reached is `Unavailable` (the API answers
// 503); the next operation tries to connect again, so the server recovers by
// itself when the database comes back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace server {

// The database cannot be reached or lost the connection mid-operation.
class Unavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A statement failed for another reason; `sqlState` is PostgreSQL's code.
class QueryFailure : public std::runtime_error {
 public:
  QueryFailure(std::string sqlState, const std::string& message)
      : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
  const std::string& sqlState() const { return sqlState_; }

 private:
  std::string sqlState_;
};

// A statement's text and its name on every connection.
struct Sql {
  const char* name;
  const char* text;
};

// A parameter: text, an integer, bytes (sent in binary), or SQL NULL.
class Param {
 public:
  Param(std::string text) : value_(std::move(text)) {}
  Param(const char* text) : value_(text) {}
  Param(std::int64_t number) : value_(std::to_string(number)) {}
  static Param Bytes(std::string bytes) {
    Param p(std::move(bytes));
    p.binary_ = true;
    return p;
  }
  static Param Null() {
    Param p("");
    p.null_ = true;
    return p;
  }
  const std::string& value() const { return value_; }
  bool binary() const { return binary_; }
  bool null() const { return null_; }

 private:
  std::string value_;
  bool binary_ = false;
  bool null_ = false;
};

// The rows a statement returned.
class Rows {
 public:
  explicit Rows(pg_result* result);
  ~Rows();
  Rows(Rows&& other) noexcept;
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  Rows& operator=(Rows&&) = delete;

  int size() const;
  bool empty() const { return size() == 0; }
  bool IsNull(int row, int col) const;
  std::string Text(int row, int col) const;
  std::int64_t Int(int row, int col) const;
  // A bytea column, decoded from its text form.
  std::string Bytes(int row, int col) const;
  // Rows changed by an INSERT, UPDATE or DELETE.
  std::int64_t Affected() const;

 private:
  pg_result* result_;
};

// One open connection with the statements it has prepared.
class Connection {
 public:
  explicit Connection(const std::string& conninfo);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs text without parameters (migrations, BEGIN, COMMIT).
  void Exec(const std::string& text);
  // Runs a statement with bound parameters, preparing it on first use.
  Rows Run(const Sql& sql, const std::vector<Param>& params = {});
  bool healthy() const;

 private:
  void Prepare(const Sql& sql);
  // Throws for a failed result; `result` is freed when it fails.
  void Check(pg_result* result);

  pg_conn* conn_;
  std::set<std::string> prepared_;
};

// A fixed number of connections shared by the request threads. Waiters are
// served first come, first served: a released connection goes straight to the
// longest waiter, never back to a thread that has just let it go.
class Pool {
 public:
  Pool(std::string conninfo, int size, std::chrono::milliseconds waitLimit);

  // Runs `body` inside one transaction on a free connection; a failure rolls it
  // back. A connection found broken is dropped and reopened at its next use.
  template <class F>
  auto Transaction(F&& body) -> decltype(body(std::declval<Connection&>())) {
    Lease lease(*this);
    Connection& c = lease.connection();
    c.Exec("BEGIN");
    try {
      if constexpr (std::is_void_v<decltype(body(c))>) {
        body(c);
        c.Exec("COMMIT");
      } else {
        auto result = body(c);
        c.Exec("COMMIT");
        return result;
      }
    } catch (...) {
      lease.Abandon();
      throw;
    }
  }

  // Runs one statement on a free connection as a transaction of its own: one
  // round trip. A connection found broken is dropped and reopened at its next use.
  Rows Run(const Sql& sql, const std::vector<Param>& params = {});

  // Whether a connection answers now.
  bool Ready();

 private:
  class Lease {
   public:
    explicit Lease(Pool& pool);
    ~Lease();
    Connection& connection() { return *connection_; }
    // Rolls back, and drops the connection when it broke.
    void Abandon();

   private:
    Pool& pool_;
    std::unique_ptr<Connection> connection_;
  };

  // A request thread waiting for a connection. Release hands it one that is
  // open, or (null) the right to open one.
  struct Waiter {
    std::condition_variable handedOver;
    bool served = false;
    std::unique_ptr<Connection> connection;
  };

  std::unique_ptr<Connection> Acquire();
  // A connection of the pool's, or null for the right to open one.
  std::unique_ptr<Connection> TakeFree();
  std::unique_ptr<Connection> WaitInLine(std::unique_lock<std::mutex>& lock);
  std::unique_ptr<Connection> OpenIfNull(std::unique_ptr<Connection> connection);
  void Release(std::unique_ptr<Connection> connection);

  std::string conninfo_;
  std::chrono::milliseconds waitLimit_;
  std::mutex mutex_;
  std::deque<Waiter*> waiters_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int unopened_;
};

}  // namespace server
