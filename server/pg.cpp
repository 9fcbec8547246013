/*
 * Wraps libpq with owning result and connection types and shares a fixed number of connections
 * among threads. A statement run through the pool borrows a connection for its own duration:
 * Acquire lends an idle one, grants the right to open one, or queues the caller, and Release
 * serves the longest waiting caller first. Lent, idle and unopened places add up to the pool's
 * size. Errors split into Unavailable, when the database cannot serve now, and QueryFailure for a
 * statement that failed otherwise.
 */
#include "server/pg.h"

#include <libpq-fe.h>

#include <algorithm>
#include <utility>

namespace server {
namespace {

// SQL states that mean "the database is not there for us now": connection
// failures (class 08), a server shutting down or starting (57P0x), too many
// connections, and a standby that cannot take writes after a failover.
bool IsUnavailableState(const std::string& state) {
  return state.rfind("08", 0) == 0 || state.rfind("57P0", 0) == 0 || state == "53300" ||
         state == "25006";
}

std::string ErrorText(const pg_conn* conn) {
  const char* text = PQerrorMessage(conn);
  std::string message = text ? text : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

}  // namespace

Rows::Rows(pg_result* result) : result_(result) {}
Rows::~Rows() {
  if (result_) PQclear(result_);
}
Rows::Rows(Rows&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

int Rows::size() const {
  return PQntuples(result_);
}
bool Rows::IsNull(int row, int col) const {
  return PQgetisnull(result_, row, col) != 0;
}
std::string Rows::Text(int row, int col) const {
  return std::string(PQgetvalue(result_, row, col),
                     static_cast<std::size_t>(PQgetlength(result_, row, col)));
}
std::int64_t Rows::Int(int row, int col) const {
  // SQL NULL becomes 0, so a caller that must tell them apart asks IsNull first.
  return IsNull(row, col) ? 0 : std::stoll(Text(row, col));
}
std::string Rows::Bytes(int row, int col) const {
  std::size_t length = 0;
  // Results are requested in text format, so a bytea arrives escaped and must be decoded; libpq
  // allocates the copy, which PQfreemem releases.
  unsigned char* raw = PQunescapeBytea(
      reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, col)), &length);
  if (!raw) throw QueryFailure("", "a bytea value could not be decoded");
  std::string bytes(reinterpret_cast<const char*>(raw), length);
  PQfreemem(raw);
  return bytes;
}
std::int64_t Rows::Affected() const {
  const char* count = PQcmdTuples(result_);
  return count && *count ? std::stoll(count) : 0;
}

Connection::Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The destructor does not run when a constructor throws, so the connection is freed here,
    // after its message has been copied.
    const std::string why = ErrorText(conn_);
    PQfinish(conn_);
    throw Unavailable("the database cannot be reached: " + why);
  }
  // The database's notices ("already exists, skipping") are no news to the log.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
}

Connection::~Connection() {
  PQfinish(conn_);
}

bool Connection::healthy() const {
  // An open or failed transaction makes a connection unhealthy, so the pool will not lend it to
  // another caller.
  return PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

// On success the result still belongs to the caller; on failure it is cleared before the throw. A
// null result, as when libpq runs out of memory, counts as a failure and takes its text from the
// connection.
void Connection::Check(pg_result* result) {
  const ExecStatusType status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  const char* field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string state = field ? field : "";
  const std::string message = result ? PQresultErrorMessage(result) : ErrorText(conn_);
  if (result) PQclear(result);
  if (PQstatus(conn_) != CONNECTION_OK || IsUnavailableState(state)) {
    throw Unavailable("the database connection failed: " + message);
  }
  throw QueryFailure(state, message);
}

void Connection::Exec(const std::string& text) {
  pg_result* result = PQexec(conn_, text.c_str());
  Check(result);
  PQclear(result);
}

void Connection::Prepare(const Sql& sql) {
  // Statements are known by name alone: two with one name would both run the text prepared first.
  if (prepared_.count(sql.name)) return;
  pg_result* result = PQprepare(conn_, sql.name, sql.text, 0, nullptr);
  Check(result);
  PQclear(result);
  prepared_.insert(sql.name);
}

Rows Connection::Run(const Sql& sql, const std::vector<Param>& params) {
  Prepare(sql);
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const Param& p : params) {
    values.push_back(p.null() ? nullptr : p.value().data());
    lengths.push_back(static_cast<int>(p.value().size()));
    formats.push_back(p.binary() ? 1 : 0);
  }
  pg_result* result = PQexecPrepared(conn_, sql.name, static_cast<int>(params.size()),
                                     values.data(), lengths.data(), formats.data(), 0);
  Check(result);
  return Rows(result);
}

Pool::Pool(std::string conninfo, int size, std::chrono::milliseconds waitLimit)
    : conninfo_(std::move(conninfo)), waitLimit_(waitLimit), unopened_(size) {}

std::unique_ptr<Connection> Pool::Acquire() {
  std::unique_lock lock(mutex_);
  // A newcomer queues whenever others wait, even if a place is free, so it cannot overtake them.
  const bool free = waiters_.empty() && (!idle_.empty() || unopened_ > 0);
  std::unique_ptr<Connection> connection = free ? TakeFree() : WaitInLine(lock);
  lock.unlock();
  return OpenIfNull(std::move(connection));
}

std::unique_ptr<Connection> Pool::TakeFree() {
  if (idle_.empty()) {
    // Null stands for a place to open; it is counted as taken now, before the lock is released.
    --unopened_;
    return nullptr;
  }
  std::unique_ptr<Connection> connection = std::move(idle_.back());
  idle_.pop_back();
  return connection;
}

std::unique_ptr<Connection> Pool::WaitInLine(std::unique_lock<std::mutex>& lock) {
  Waiter waiter;
  waiters_.push_back(&waiter);
  // The predicate is tested again at the limit, so a late handover still counts. On a real timeout
  // the waiter leaves the list under the lock, before its stack object is gone and Release could
  // reach it.
  if (!waiter.handedOver.wait_for(lock, waitLimit_, [&] { return waiter.served; })) {
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
    throw Unavailable("every database connection is busy");
  }
  return std::move(waiter.connection);
}

std::unique_ptr<Connection> Pool::OpenIfNull(std::unique_ptr<Connection> connection) {
  if (connection) return connection;
  try {
    return std::make_unique<Connection>(conninfo_);
  } catch (...) {
    // Gives the place back after a failed connect, perhaps to a waiter, who then tries to open it.
    // Without this the pool would shrink with each failure.
    Release(nullptr);
    throw;
  }
}

void Pool::Release(std::unique_ptr<Connection> connection) {
  // An unhealthy connection is closed before the lock is taken, and its place is passed on as
  // null.
  if (connection && !connection->healthy()) connection.reset();
  std::lock_guard lock(mutex_);
  if (!waiters_.empty()) {
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    next->connection = std::move(connection);
    next->served = true;
    // Notified under the lock, because the waiter lives on the other thread's stack and may vanish
    // once that thread runs on.
    next->handedOver.notify_one();
  } else if (connection) {
    idle_.push_back(std::move(connection));
  } else {
    ++unopened_;
  }
}

Rows Pool::Run(const Sql& sql, const std::vector<Param>& params) {
  Lease lease(*this);
  return lease.connection().Run(sql, params);
}

bool Pool::Ready() {
  try {
    Transaction([](Connection& c) { c.Exec("SELECT 1"); });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Pool::Lease::Lease(Pool& pool) : pool_(pool), connection_(pool.Acquire()) {}

Pool::Lease::~Lease() {
  pool_.Release(std::move(connection_));
}

void Pool::Lease::Abandon() {
  try {
    // A successful rollback leaves the connection idle, which Release requires for reuse.
    connection_->Exec("ROLLBACK");
  } catch (const std::exception&) {
    connection_.reset();  // broken: reopened at its next use
  }
}

}  // namespace server
