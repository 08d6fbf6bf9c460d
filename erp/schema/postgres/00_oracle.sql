-- Oracle built-ins and date arithmetic the library's statements use, for
-- PostgreSQL. The dialect adapter (platform/sql/dialect.h) rewrites what a
-- rewrite can express (nvl, sysdate, user, listagg, ||, '' as NULL); what
-- depends on the types of the operands lives here, in the schema public, which
-- is on every user's search path.
--
-- Oracle's DATE carries a time of day and takes day arithmetic: date + n is n
-- days later (n may have a fraction), date - n earlier. The ERP's DATE columns
-- are timestamp(0) here; the operators below give timestamp and date that
-- arithmetic with any number.

CREATE OR REPLACE FUNCTION public.ora_add_days(d timestamp, n numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN d + n * interval '1 day';
CREATE OR REPLACE FUNCTION public.ora_add_days(d date, n numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN d + n * interval '1 day';
CREATE OR REPLACE FUNCTION public.ora_sub_days(d date, n numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN d - n * interval '1 day';
CREATE OR REPLACE FUNCTION public.ora_sub_days(d timestamp, n numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN d - n * interval '1 day';

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_type l ON l.oid = o.oprleft
                    WHERE o.oprname = '+' AND l.typname = 'timestamp'
                      AND o.oprright = 'numeric'::regtype) THEN
        CREATE OPERATOR public.+ (LEFTARG = timestamp, RIGHTARG = numeric,
                                  FUNCTION = public.ora_add_days);
        CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = numeric,
                                  FUNCTION = public.ora_sub_days);
        CREATE OPERATOR public.+ (LEFTARG = date, RIGHTARG = numeric,
                                  FUNCTION = public.ora_add_days);
        CREATE OPERATOR public.- (LEFTARG = date, RIGHTARG = numeric,
                                  FUNCTION = public.ora_sub_days);
    END IF;
END
$$;

-- trunc(date): the day, without its time.
CREATE OR REPLACE FUNCTION public.trunc(d timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN date_trunc('day', d);

-- to_char(n) and to_number(text) without a format model.
CREATE OR REPLACE FUNCTION public.to_char(n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN trim_scale(n)::text;
CREATE OR REPLACE FUNCTION public.to_char(n double precision) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN trim_scale(n::numeric)::text;
CREATE OR REPLACE FUNCTION public.to_char(t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN t;
CREATE OR REPLACE FUNCTION public.to_number(t text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN replace(trim(t), ',', '.')::numeric;

-- round(x, n) on a double rounds half away from zero, as Oracle's NUMBER does.
CREATE OR REPLACE FUNCTION public.round(x double precision, n integer) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN round(x::numeric, n);

-- instr(text, sub [, start]): 1-based position of sub, 0 when absent; a
-- negative start counts from the end and searches backwards.
CREATE OR REPLACE FUNCTION public.instr(s text, sub text, start integer DEFAULT 1)
    RETURNS integer LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    i integer;
BEGIN
    IF s IS NULL OR sub IS NULL OR start IS NULL OR start = 0 THEN
        RETURN NULL;
    END IF;
    IF start > 0 THEN
        i := strpos(substr(s, start), sub);
        RETURN CASE WHEN i = 0 THEN 0 ELSE i + start - 1 END;
    END IF;
    i := length(s) + start + 1;
    WHILE i >= 1 LOOP
        IF substr(s, i, length(sub)) = sub THEN
            RETURN i;
        END IF;
        i := i - 1;
    END LOOP;
    RETURN 0;
END
$$;

-- substr as Oracle counts: a start of 0 is 1, a negative start counts from
-- the end; a length below 1 gives NULL. (The adapter calls it for substr.)
CREATE OR REPLACE FUNCTION public.ora_substr(s text, start integer, len integer DEFAULT NULL)
    RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN CASE WHEN s IS NULL OR start IS NULL THEN NULL
                WHEN len IS NOT NULL AND len < 1 THEN NULL
                WHEN start < 0 AND -start > length(s) THEN NULL
                ELSE nullif(CASE WHEN len IS NULL
                                 THEN substr(s, CASE WHEN start = 0 THEN 1
                                                     WHEN start < 0 THEN length(s) + start + 1
                                                     ELSE start END)
                                 ELSE substr(s, CASE WHEN start = 0 THEN 1
                                                     WHEN start < 0 THEN length(s) + start + 1
                                                     ELSE start END, len) END, '') END;

-- greatest and least as Oracle's: NULL when any argument is NULL.
CREATE OR REPLACE FUNCTION public.ora_greatest(VARIADIC v anycompatiblearray)
    RETURNS anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL
                ELSE (SELECT max(x) FROM unnest(v) x) END
$$;
CREATE OR REPLACE FUNCTION public.ora_least(VARIADIC v anycompatiblearray)
    RETURNS anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL
                ELSE (SELECT min(x) FROM unnest(v) x) END
$$;
-- The same for two values, the form the statements use, simple enough for
-- the server to work out in place rather than call.
CREATE OR REPLACE FUNCTION public.ora_greatest(a anycompatible, b anycompatible)
    RETURNS anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE greatest(a, b) END
$$;
CREATE OR REPLACE FUNCTION public.ora_least(a anycompatible, b anycompatible)
    RETURNS anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE least(a, b) END
$$;
