#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster in a folder of its own, for the tests and
# `./dev.sh server`: its socket in that folder, TCP only on 127.0.0.1, a free port.
#   tools/pg_scratch.sh start DIR     initdb when new, start; prints the connection string of
#                                     its database "kovra"
#   tools/pg_scratch.sh standby PRIMARY DIR
#                                     a streaming standby of the cluster in PRIMARY, which
#                                     then commits only once the standby has the commit;
#                                     prints the standby's connection string
#   tools/pg_scratch.sh promote DIR   makes a standby the primary
#   tools/pg_scratch.sh kill DIR      immediate shutdown, as a crash would
#   tools/pg_scratch.sh stop DIR      fast shutdown (the folder stays)
#   tools/pg_scratch.sh destroy DIR   stop and remove the folder
# PostgreSQL refuses to run as root: as root, the cluster belongs to the
# unprivileged `postgres` user of the Debian package.
# NOTE: the cluster trusts every local connection; it listens on loopback only,
# lives as long as a test run and holds nothing but test data.
set -euo pipefail

PG_BIN=${KOVRA_PG_BIN:-/usr/lib/postgresql/15/bin}
action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || {
  echo "usage: $0 start|standby PRIMARY|promote|kill|stop|destroy DIR" >&2
  exit 2
}
dir=$(realpath -m "$dir")

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

running() { [ -f "$dir/data/postmaster.pid" ] && as_owner "$PG_BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; }

case "$action" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_owner "$PG_BIN/initdb" -D "$dir/data" -A trust -U kovra -E UTF8 --no-sync >"$dir/initdb.log"
    fi
    [ -f "$dir/port" ] || free_port >"$dir/port"
    port=$(cat "$dir/port")
    running || as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k '$dir' -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
      start >/dev/null
    "$PG_BIN/psql" -q -h 127.0.0.1 -p "$port" -U kovra -d postgres -tAc \
      "SELECT 1 FROM pg_database WHERE datname = 'kovra'" | grep -q 1 ||
      "$PG_BIN/createdb" -h 127.0.0.1 -p "$port" -U kovra kovra
    echo "host=127.0.0.1 port=$port user=kovra dbname=kovra"
    ;;
  standby)
    primary=$(realpath -m "$dir")
    dir=$(realpath -m "${3:?usage: $0 standby PRIMARY DIR}")
    primary_port=$(cat "$primary/port")
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$PG_BIN/pg_basebackup" -h 127.0.0.1 -p "$primary_port" -U kovra -D "$dir/data" -R \
      -X stream -c fast >/dev/null
    free_port >"$dir/port"
    port=$(cat "$dir/port")
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k '$dir' -p $port -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null
    "$PG_BIN/psql" -q -h 127.0.0.1 -p "$primary_port" -U kovra -d postgres \
      -c "ALTER SYSTEM SET synchronous_standby_names = '*'" -c "SELECT pg_reload_conf()" >/dev/null
    echo "host=127.0.0.1 port=$port user=kovra dbname=kovra"
    ;;
  promote)
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -w promote >/dev/null
    ;;
  kill)
    running && as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    exit 0
    ;;
  stop)
    running && as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    exit 0
    ;;
  destroy)
    running && as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop|destroy DIR" >&2
    exit 2
    ;;
esac
