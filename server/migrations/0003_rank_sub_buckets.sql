-- Sub-buckets inside each value bucket, so that an own rank counts a few dozen
-- players instead of a whole bucket's thousands: the rank sums the buckets
-- above the player's own, then the sub-buckets above within its own bucket,
-- then counts the players of its own sub-bucket that are higher, or equal and
-- earlier. A bucket of 2^s values has min(2^s, 64) sub-buckets of equal width.

-- The bucket functions without STRICT, so that the planner inlines them into
-- the statements that call them instead of running each as a query of its own
-- (for a bigint they answer the same).
CREATE OR REPLACE FUNCTION score_bucket_shift(v bigint) RETURNS integer AS $$
  SELECT CASE WHEN v < 256 THEN 0 ELSE 57 - position('1' IN v::bit(64)::text) END
$$ LANGUAGE sql IMMUTABLE PARALLEL SAFE;

CREATE OR REPLACE FUNCTION score_bucket(v bigint) RETURNS integer AS $$
  SELECT (score_bucket_shift(v) << 8) + (greatest(v, 0) >> score_bucket_shift(v))::integer
$$ LANGUAGE sql IMMUTABLE PARALLEL SAFE;

CREATE OR REPLACE FUNCTION score_bucket_end(v bigint) RETURNS bigint AS $$
  SELECT CASE WHEN v < 256 THEN v + 1
              WHEN (v >> score_bucket_shift(v)) = 255 AND score_bucket_shift(v) = 55
                THEN 9223372036854775807
              ELSE ((v >> score_bucket_shift(v)) + 1) << score_bucket_shift(v) END
$$ LANGUAGE sql IMMUTABLE PARALLEL SAFE;

CREATE FUNCTION score_sub_bucket_shift(v bigint) RETURNS integer AS $$
  SELECT greatest(score_bucket_shift(v) - 6, 0)
$$ LANGUAGE sql IMMUTABLE PARALLEL SAFE;

-- Sub-buckets rise with the value; those of bucket b are b * 64 to b * 64 + 63.
CREATE FUNCTION score_sub_bucket(v bigint) RETURNS bigint AS $$
  SELECT score_bucket(v)::bigint * 64 +
         ((greatest(v, 0) >> score_sub_bucket_shift(v)) &
          ((1::bigint << (score_bucket_shift(v) - score_sub_bucket_shift(v))) - 1))
$$ LANGUAGE sql IMMUTABLE PARALLEL SAFE;

-- The first value above the sub-bucket of v (the largest bigint past the last).
CREATE FUNCTION score_sub_bucket_end(v bigint) RETURNS bigint AS $$
  SELECT CASE WHEN ((greatest(v, 0) >> score_sub_bucket_shift(v)) + 1)
                   << score_sub_bucket_shift(v) < 0
                THEN 9223372036854775807
              ELSE ((greatest(v, 0) >> score_sub_bucket_shift(v)) + 1)
                   << score_sub_bucket_shift(v) END
$$ LANGUAGE sql IMMUTABLE PARALLEL SAFE;

CREATE TABLE score_sub_buckets (
  board_id text NOT NULL,
  sub_bucket bigint NOT NULL,
  players bigint NOT NULL,
  PRIMARY KEY (board_id, sub_bucket)
);
INSERT INTO score_sub_buckets(board_id, sub_bucket, players)
SELECT board_id, score_sub_bucket(value), count(*) FROM best_scores GROUP BY 1, 2;

-- Moves one player's best from the (sub-)buckets of `previous` (NULL: none) to
-- those of `reached`. Every report locks the rows in one order, buckets before
-- sub-buckets and the lower first, so that two reports never deadlock.
CREATE OR REPLACE FUNCTION move_best_in_buckets(board text, previous bigint, reached bigint)
RETURNS void AS $$
BEGIN
  IF previous IS NULL OR score_bucket(previous) <> score_bucket(reached) THEN
    IF previous IS NOT NULL THEN
      INSERT INTO score_buckets(board_id, bucket, players)
      VALUES (board, score_bucket(previous), -1)
      ON CONFLICT (board_id, bucket) DO UPDATE SET players = score_buckets.players - 1;
    END IF;
    INSERT INTO score_buckets(board_id, bucket, players) VALUES (board, score_bucket(reached), 1)
    ON CONFLICT (board_id, bucket) DO UPDATE SET players = score_buckets.players + 1;
  END IF;
  IF previous IS NULL OR score_sub_bucket(previous) <> score_sub_bucket(reached) THEN
    IF previous IS NOT NULL THEN
      INSERT INTO score_sub_buckets(board_id, sub_bucket, players)
      VALUES (board, score_sub_bucket(previous), -1)
      ON CONFLICT (board_id, sub_bucket) DO UPDATE SET players = score_sub_buckets.players - 1;
    END IF;
    INSERT INTO score_sub_buckets(board_id, sub_bucket, players)
    VALUES (board, score_sub_bucket(reached), 1)
    ON CONFLICT (board_id, sub_bucket) DO UPDATE SET players = score_sub_buckets.players + 1;
  END IF;
END
$$ LANGUAGE plpgsql;
