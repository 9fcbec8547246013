-- The first schema: accounts and their credentials, best-of leaderboards with
-- the rank buckets, versioned saved games, and the published version text.

CREATE TABLE accounts (
  player_id text PRIMARY KEY,
  display_name text NOT NULL UNIQUE,
  created_at timestamptz NOT NULL DEFAULT now()
);

-- Only the SHA-256 of a secret is stored. A device key (no expiry) opens new
-- sessions for its device; a session token (with expiry) signs the calls.
CREATE TABLE credentials (
  secret_hash bytea PRIMARY KEY,
  player_id text NOT NULL REFERENCES accounts(player_id),
  kind text NOT NULL CHECK (kind IN ('device', 'session')),
  expires_at timestamptz,
  revoked_at timestamptz
);
CREATE INDEX credentials_by_player ON credentials(player_id);

-- Each player's best on each board; ties rank the earlier first report first.
CREATE TABLE best_scores (
  board_id text NOT NULL,
  player_id text NOT NULL REFERENCES accounts(player_id),
  value bigint NOT NULL,
  entry_seq bigint GENERATED ALWAYS AS IDENTITY,
  reported_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (board_id, player_id)
);
CREATE INDEX best_scores_ranking ON best_scores(board_id, value DESC, entry_seq);

-- How many players' bests fall in each value bucket of a board, kept in the
-- transaction that changes a best: a rank sums the buckets above and counts
-- only the players of its own bucket.
CREATE TABLE score_buckets (
  board_id text NOT NULL,
  bucket integer NOT NULL,
  players bigint NOT NULL,
  PRIMARY KEY (board_id, bucket)
);

-- The last version number given to each saved game; its row lock orders commits.
CREATE TABLE saved_game_names (
  player_id text NOT NULL REFERENCES accounts(player_id),
  name text NOT NULL,
  last_version bigint NOT NULL,
  PRIMARY KEY (player_id, name)
);

CREATE TABLE saved_games (
  player_id text NOT NULL,
  name text NOT NULL,
  version bigint NOT NULL,
  parent_version bigint NOT NULL,
  description text NOT NULL,
  played_time_ms bigint NOT NULL,
  data bytea NOT NULL,
  written_at timestamptz NOT NULL DEFAULT now(),
  superseded boolean NOT NULL DEFAULT false,
  PRIMARY KEY (player_id, name, version),
  FOREIGN KEY (player_id, name) REFERENCES saved_game_names(player_id, name)
);
CREATE INDEX saved_game_heads ON saved_games(player_id, name) WHERE NOT superseded;

CREATE TABLE published_version (
  slot integer PRIMARY KEY CHECK (slot = 1),
  version text NOT NULL
);
