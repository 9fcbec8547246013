-- The leaderboard's value buckets and the writes of a score report and of a
-- saved-game commit as functions of the database, so that each of these
-- operations is one statement: one transaction in one round trip.

-- The value buckets of a board's rank count. Values below 256 have a bucket
-- each; above, a bucket holds the values of one bit length that share their top
-- 8 bits (1/128 to 1/256 of the values of that length), so that a board has at
-- most a few thousand buckets and a bucket holds a small share of its players.
-- Buckets rise with the value. This is the layout score_buckets has been kept
-- in since the first schema.
CREATE FUNCTION score_bucket_shift(v bigint) RETURNS integer AS $$
  SELECT CASE WHEN v < 256 THEN 0 ELSE 57 - position('1' IN v::bit(64)::text) END
$$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION score_bucket(v bigint) RETURNS integer AS $$
  SELECT (score_bucket_shift(v) << 8) + (greatest(v, 0) >> score_bucket_shift(v))::integer
$$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

-- The first value above the bucket of v.
CREATE FUNCTION score_bucket_end(v bigint) RETURNS bigint AS $$
  SELECT CASE WHEN v < 256 THEN v + 1
              WHEN (v >> score_bucket_shift(v)) = 255 AND score_bucket_shift(v) = 55
                THEN 9223372036854775807
              ELSE ((v >> score_bucket_shift(v)) + 1) << score_bucket_shift(v) END
$$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

-- Moves one player's best from the bucket of `previous` (NULL: none) to the
-- bucket of `reached`, the lower bucket first in every transaction so that two
-- reports never wait on each other.
CREATE FUNCTION move_best_in_buckets(board text, previous bigint, reached bigint)
RETURNS void AS $$
BEGIN
  IF previous IS NOT NULL AND score_bucket(previous) = score_bucket(reached) THEN
    RETURN;
  END IF;
  IF previous IS NOT NULL THEN
    INSERT INTO score_buckets(board_id, bucket, players) VALUES (board, score_bucket(previous), -1)
    ON CONFLICT (board_id, bucket) DO UPDATE SET players = score_buckets.players - 1;
  END IF;
  INSERT INTO score_buckets(board_id, bucket, players) VALUES (board, score_bucket(reached), 1)
  ON CONFLICT (board_id, bucket) DO UPDATE SET players = score_buckets.players + 1;
END
$$ LANGUAGE plpgsql;

-- Best-of: a report above the player's best replaces it; a lower or equal one
-- changes nothing. Answers whether the best changed, and the best.
CREATE FUNCTION report_score(board text, player text, reported bigint,
                             OUT raised boolean, OUT best bigint) AS $$
DECLARE
  previous bigint;
BEGIN
  INSERT INTO best_scores(board_id, player_id, value) VALUES (board, player, reported)
  ON CONFLICT (board_id, player_id) DO NOTHING;
  IF FOUND THEN
    PERFORM move_best_in_buckets(board, NULL, reported);
    raised := true;
    best := reported;
    RETURN;
  END IF;
  SELECT value INTO previous FROM best_scores
  WHERE board_id = board AND player_id = player FOR UPDATE;
  IF reported <= previous THEN
    raised := false;
    best := previous;
    RETURN;
  END IF;
  UPDATE best_scores SET value = reported, reported_at = now()
  WHERE board_id = board AND player_id = player;
  PERFORM move_best_in_buckets(board, previous, reported);
  raised := true;
  best := reported;
END
$$ LANGUAGE plpgsql;

-- A new version of a saved game, based on version `base` (0: on none), which
-- stops being a head. Answers the new version's number, or NULL when the saved
-- game never had version `base`. The saved game's name row orders its commits.
CREATE FUNCTION commit_saved_game(player text, game text, base bigint, about text,
                                  played_ms bigint, blob bytea) RETURNS bigint AS $$
DECLARE
  last bigint;
  made bigint;
BEGIN
  SELECT last_version INTO last FROM saved_game_names
  WHERE player_id = player AND name = game FOR UPDATE;
  IF base < 0 OR base > COALESCE(last, 0) THEN
    RETURN NULL;
  END IF;
  INSERT INTO saved_game_names(player_id, name, last_version) VALUES (player, game, 1)
  ON CONFLICT (player_id, name) DO UPDATE SET last_version = saved_game_names.last_version + 1
  RETURNING last_version INTO made;
  UPDATE saved_games SET superseded = true
  WHERE player_id = player AND name = game AND version = base;
  INSERT INTO saved_games(player_id, name, version, parent_version, description,
                          played_time_ms, data)
  VALUES (player, game, made, base, about, played_ms, blob);
  RETURN made;
END
$$ LANGUAGE plpgsql;
