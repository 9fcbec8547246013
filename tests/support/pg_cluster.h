// A real, throw-away PostgreSQL cluster for a test program (tools/pg_scratch.sh
// in a folder under the temporary directory), and kovra-server processes on it.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Runs a shell command; its first output line, or throws when it fails.
inline std::string RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pclose(pipe) != 0) throw std::runtime_error(command + " failed: " + output);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

class PgCluster {
 public:
  PgCluster() : dir_(ScratchFolder()) { conninfo_ = Script("start"); }
  struct StandbyOf {
    const PgCluster& primary;
  };
  // A synchronous streaming standby of the primary.
  explicit PgCluster(StandbyOf of) : dir_(ScratchFolder()) {
    try {
      conninfo_ = RunCommand(std::string(KOVRA_SOURCE_DIR) + "/tools/pg_scratch.sh standby " +
                             of.primary.dir_ + " " + dir_);
    } catch (const std::exception&) {
      Script("destroy");
      throw;
    }
  }
  ~PgCluster() {
    try {
      Script("destroy");
    } catch (const std::exception&) {
    }
  }
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  void Stop() { Script("stop"); }
  void Start() { Script("start"); }
  // Stops at once, as a crash would.
  void Kill() { Script("kill"); }
  void Promote() { Script("promote"); }
  const std::string& conninfo() const { return conninfo_; }

  // A new, empty database; its connection string.
  std::string CreateDatabase() {
    static std::atomic<int> next{0};
    const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++next);
    Execute("CREATE DATABASE " + name);
    return ConnInfo(name);
  }
  std::string ConnInfo(const std::string& database) const {
    return conninfo_.substr(0, conninfo_.rfind("dbname=")) + "dbname=" + database;
  }

  // Runs SQL on a database; the first column of the first row, or "".
  std::string Execute(const std::string& sql, const std::string& conninfo = "") const {
    PGconn* c = PQconnectdb((conninfo.empty() ? conninfo_ : conninfo).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    std::string value =
        status == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : std::string();
    const std::string error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      throw std::runtime_error(sql + ": " + error);
    }
    return value;
  }

 private:
  static std::string ScratchFolder() {
    std::string pattern = "/tmp/kovra-pg-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    return pattern;
  }
  std::string Script(const std::string& action) {
    return RunCommand(std::string(KOVRA_SOURCE_DIR) + "/tools/pg_scratch.sh " + action + " " +
                      dir_);
  }

  std::string dir_;
  std::string conninfo_;
};

// kovra-server as a child process on a config of the test's choosing.
class ServerProcess {
 public:
  // Starts the server and waits for its "listening on URL" line.
  ServerProcess(const std::string& configPath) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    const std::string log = configPath + ".log";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      FILE* errors = fopen(log.c_str(), "a");
      if (errors) dup2(fileno(errors), STDERR_FILENO);
      close(out[0]);
      execl(KOVRA_SERVER_EXECUTABLE, "kovra-server", "--config", configPath.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    const bool started = fgets(line, sizeof line, lines) != nullptr;
    fclose(lines);
    const std::string text = line;
    const auto at = text.find("http://");
    if (!started || at == std::string::npos) {
      Wait();
      throw std::runtime_error("kovra-server did not start; see " + log);
    }
    url_ = text.substr(at, text.find_first_of("\n ", at) - at);
    port_ = std::stoi(url_.substr(url_.rfind(':') + 1));
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& url() const { return url_; }
  int port() const { return port_; }

  // Sends `signal` and waits for the exit; the exit status.
  int Signal(int signal) {
    kill(pid_, signal);
    return Wait();
  }

 private:
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  pid_t pid_ = -1;
  std::string url_;
  int port_ = 0;
};
