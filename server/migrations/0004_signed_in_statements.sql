-- Every signed-in call as one statement: the session token's check and the
-- operation travel to the database together, in one round trip and one
-- transaction. Each answers the token's state first ('valid', 'expired' or
-- 'unknown'); the operation runs only for a valid token.

-- The account a session token signs for, and the token's state. Revoked
-- tokens and device keys are 'unknown'.
CREATE FUNCTION session_caller(token_hash bytea, OUT player text, OUT display_name text,
                               OUT token_state text) AS $$
BEGIN
  SELECT a.player_id, a.display_name,
         CASE WHEN c.expires_at > now() THEN 'valid' ELSE 'expired' END
  INTO player, display_name, token_state
  FROM credentials c JOIN accounts a USING (player_id)
  WHERE c.secret_hash = token_hash AND c.kind = 'session' AND c.revoked_at IS NULL;
  token_state := COALESCE(token_state, 'unknown');
END
$$ LANGUAGE plpgsql STABLE;

-- A board's best `n` (NULL: every one), ties by the earlier first report.
CREATE FUNCTION top_scores(board text, n integer)
RETURNS TABLE (player_id text, display_name text, value bigint) AS $$
  SELECT b.player_id, a.display_name, b.value FROM best_scores b
  JOIN accounts a USING (player_id) WHERE b.board_id = board
  ORDER BY b.value DESC, b.entry_seq LIMIT n
$$ LANGUAGE sql STABLE;

-- A player's best and how many players are above it: whole buckets above its
-- own, sub-buckets above its own within its bucket, then those of its own
-- sub-bucket that are higher, or equal and earlier.
CREATE FUNCTION own_rank(board text, player text)
RETURNS TABLE (value bigint, display_name text, above bigint) AS $$
  WITH own AS (
    SELECT b.value, b.entry_seq, a.display_name, score_bucket(b.value) AS bucket,
           score_sub_bucket(b.value) AS sub_bucket
    FROM best_scores b JOIN accounts a USING (player_id)
    WHERE b.board_id = board AND b.player_id = player)
  SELECT own.value, own.display_name,
    COALESCE((SELECT sum(players) FROM score_buckets
              WHERE board_id = board AND bucket > own.bucket), 0)::bigint +
    COALESCE((SELECT sum(players) FROM score_sub_buckets
              WHERE board_id = board AND sub_bucket > own.sub_bucket
                AND sub_bucket < (own.bucket + 1)::bigint * 64), 0)::bigint +
    (SELECT count(*) FROM best_scores
     WHERE board_id = board AND value >= own.value
       AND value < score_sub_bucket_end(own.value)
       AND (value > own.value OR entry_seq < own.entry_seq))
  FROM own
$$ LANGUAGE sql STABLE;

CREATE FUNCTION signed_report_score(token_hash bytea, board text, reported bigint,
                                    OUT token_state text, OUT raised boolean, OUT best bigint) AS $$
DECLARE
  caller record;
BEGIN
  caller := session_caller(token_hash);
  token_state := caller.token_state;
  IF token_state = 'valid' THEN
    SELECT r.raised, r.best INTO raised, best FROM report_score(board, caller.player, reported) r;
  END IF;
END
$$ LANGUAGE plpgsql;

-- NULL `made` for a valid token: the saved game never had version `base`.
CREATE FUNCTION signed_commit_saved_game(token_hash bytea, game text, base bigint, about text,
                                         played_ms bigint, blob bytea,
                                         OUT token_state text, OUT made bigint) AS $$
DECLARE
  caller record;
BEGIN
  caller := session_caller(token_hash);
  token_state := caller.token_state;
  IF token_state = 'valid' THEN
    made := commit_saved_game(caller.player, game, base, about, played_ms, blob);
  END IF;
END
$$ LANGUAGE plpgsql;

-- Opens a saved game: the head with the longest played time (then the newest)
-- wins, and the other heads stop being heads. The name row's lock orders this
-- against the saved game's commits.
CREATE FUNCTION signed_open_saved_game(token_hash bytea, game text,
                                       OUT token_state text, OUT head bigint,
                                       OUT heads_found integer, OUT head_description text,
                                       OUT head_played_ms bigint) AS $$
DECLARE
  caller record;
BEGIN
  caller := session_caller(token_hash);
  token_state := caller.token_state;
  IF token_state <> 'valid' THEN
    RETURN;
  END IF;
  PERFORM 1 FROM saved_game_names n WHERE n.player_id = caller.player AND n.name = game FOR UPDATE;
  SELECT count(*) INTO heads_found FROM saved_games g
  WHERE g.player_id = caller.player AND g.name = game AND NOT g.superseded;
  SELECT g.version, g.description, g.played_time_ms INTO head, head_description, head_played_ms
  FROM saved_games g
  WHERE g.player_id = caller.player AND g.name = game AND NOT g.superseded
  ORDER BY g.played_time_ms DESC, g.version DESC LIMIT 1;
  IF heads_found > 1 THEN
    UPDATE saved_games g SET superseded = true
    WHERE g.player_id = caller.player AND g.name = game AND g.version <> head AND NOT g.superseded;
  END IF;
END
$$ LANGUAGE plpgsql;

CREATE FUNCTION signed_sign_out(token_hash bytea) RETURNS text AS $$
DECLARE
  state text := (session_caller(token_hash)).token_state;
BEGIN
  IF state = 'valid' THEN
    UPDATE credentials SET revoked_at = now() WHERE secret_hash = token_hash;
  END IF;
  RETURN state;
END
$$ LANGUAGE plpgsql;
