-- Test support in the ERP template database of the throwaway cluster only.
--
-- The hand-made fixtures of the tests are written once for both engines in
-- SQLite's form, where a date is a day serial since 1899-12-30 (45292 is
-- 01/01/2024, 45292.5 its noon). These assignment casts let the same INSERT
-- put such a number into a timestamp column here. Never installed on an ERP
-- installation.
CREATE OR REPLACE FUNCTION public.test_serial_para_data(n numeric) RETURNS timestamp(0)
    LANGUAGE sql IMMUTABLE
    RETURN timestamp '1899-12-30' + n * interval '1 day';
CREATE OR REPLACE FUNCTION public.test_serial_para_data(n integer) RETURNS timestamp(0)
    LANGUAGE sql IMMUTABLE
    RETURN timestamp '1899-12-30' + n * interval '1 day';
CREATE CAST (numeric AS timestamp) WITH FUNCTION public.test_serial_para_data(numeric) AS ASSIGNMENT;
CREATE CAST (integer AS timestamp) WITH FUNCTION public.test_serial_para_data(integer) AS ASSIGNMENT;

-- The logins of the tests: VESKA (the fixtures' user) and two more for the
-- tests of concurrent sessions.
DO $$
DECLARE
    nome text;
BEGIN
    FOREACH nome IN ARRAY ARRAY['veska', 'ana', 'bruno'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = nome) THEN
            EXECUTE format('CREATE ROLE %I LOGIN', nome);
        END IF;
    END LOOP;
END
$$;
GRANT USAGE ON SCHEMA veska, veska_fis, veska_ger, veska_ven, veska_mat, veska_fin, veska_pec
    TO veska, ana, bruno;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA
    veska, veska_fis, veska_ger, veska_ven, veska_mat, veska_fin, veska_pec TO veska, ana, bruno;
