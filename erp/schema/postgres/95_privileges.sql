-- The group role VESKA_USER: what the library's users may do. Each login of
-- the ERP belongs to it (erp/demo/pgloader.h gives the demo users theirs).
--
-- Roles belong to the whole cluster: a schema made at the same moment in
-- another database may create the group role too (unique_violation).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'veska_user') THEN
        CREATE ROLE veska_user NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;
END
$$;
GRANT USAGE ON SCHEMA veska, veska_fis, veska_ger, veska_ven, veska_mat, veska_fin, veska_pec
    TO veska_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA
    veska, veska_fis, veska_ger, veska_ven, veska_mat, veska_fin, veska_pec TO veska_user;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA veska_fis TO veska_user;
-- The business-day calendar is the holidays' triggers' to write.
REVOKE INSERT, UPDATE, DELETE ON veska_fin.dia_nao_util FROM veska_user;
