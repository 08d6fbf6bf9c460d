-- Schema veska: session, selection keys, users and companies, settings, error messages.
--
-- PostgreSQL form of the ERP: the Oracle schemas are schemas, dates are
-- timestamp(0). The functions named below (veska.usuario_sessao,
-- veska.id_sessao) are in erp/routines/postgres.


-- The routines a view or a default below calls are created with the schema
-- (the rest follow in erp/routines/postgres).

-- The login user in upper case (Oracle's user names are upper case).
CREATE OR REPLACE FUNCTION veska.usuario_sessao() RETURNS text
    LANGUAGE sql STABLE
    RETURN upper(session_user::text);

-- This connection, as a text no other connection shares, ever: the server
-- process plus the moment it started (process numbers are reused). Every
-- statement over the per-connection views calls it, and the server works it
-- out while planning them too: it is read from the server's activity once per
-- connection, for this process alone, and kept in a setting of the session.
CREATE OR REPLACE FUNCTION veska.id_sessao() RETURNS text
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    id text := current_setting('veska.id_sessao', true);
BEGIN
    IF id IS NULL OR id = '' THEN
        SELECT a.pid::text || '@' || extract(epoch FROM a.backend_start)::text INTO id
          FROM pg_stat_get_activity(pg_backend_pid()) a;
        IF id IS NOT NULL THEN
            PERFORM set_config('veska.id_sessao', id, false);
        END IF;
    END IF;
    RETURN id;
END
$$;

-- Parameters the host leaves for the library: rows whose name begins
-- with "*BDE*" are read in n_value order and deleted by DBSync. The host writes
-- them on its connection and the library reads them on the same one (the host
-- hands it its handle), so every row belongs to the connection that wrote it:
-- veska.veska_session_sessao holds them with the connection's id, and
-- veska.veska_session is the view of the current connection's rows. Two users
-- starting together never take each other's LANGUAGE or DEFAULT COMPANY.
CREATE TABLE IF NOT EXISTS veska.veska_session_sessao (
    sessao  text NOT NULL DEFAULT veska.id_sessao(),
    name    text,
    c_value text,
    n_value numeric
);
CREATE INDEX IF NOT EXISTS ix_veska_session_sessao ON veska.veska_session_sessao (sessao);
-- An older schema had one table for every connection.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_tables WHERE schemaname = 'veska' AND tablename = 'veska_session') THEN
        DROP TABLE veska.veska_session;
    END IF;
END
$$;
CREATE OR REPLACE VIEW veska.veska_session AS
SELECT s.name, s.c_value, s.n_value
  FROM veska.veska_session_sessao s
 WHERE s.sessao = veska.id_sessao();

-- Selection-key table: one value of one list per row. On a server many users
-- fill it at once, each for their own report, so every row belongs to the
-- connection that wrote it: veska.clausula_in_sessao holds the rows with the
-- connection's id (veska.id_sessao()), and veska.clausula_in, the name the
-- library uses, is the view of the current connection's rows. Reading,
-- inserting, updating and deleting through the view touch only those rows;
-- two sessions that choose different companies under key 2 never see or
-- clobber each other's. Rows of connections that ended are removed by the
-- next insert.
--
-- The library binds every value as text ('15', '05/03/2024 10:30:00'); the
-- server converts it to the column's type, and a text that does not convert
-- fails the insert (DateStyle DMY reads dd/mm/yyyy).
CREATE TABLE IF NOT EXISTS veska.clausula_in_sessao (
    sessao   text   NOT NULL DEFAULT veska.id_sessao(),
    chave    bigint NOT NULL,
    numero   numeric,
    data     timestamp(0),
    caracter text
);
CREATE INDEX IF NOT EXISTS ix_clausula_in_sessao_chave
    ON veska.clausula_in_sessao (sessao, chave, numero);

CREATE OR REPLACE VIEW veska.clausula_in AS
SELECT c.chave, c.numero, c.data, c.caracter
  FROM veska.clausula_in_sessao c
 WHERE c.sessao = veska.id_sessao();

-- Rows of connections that ended: their server process is gone. (Another
-- user's connections show their process number to everyone, not when they
-- started; a number taken again by a new connection keeps the old rows, which
-- the new connection cannot see, until that process ends too.) The function
-- serves every table of per-connection rows; its trigger runs after inserts.
CREATE OR REPLACE FUNCTION veska.limpa_sessoes_encerradas() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('DELETE FROM %I.%I c WHERE split_part(c.sessao, ''@'', 1)::integer '
                   'NOT IN (SELECT a.pid FROM pg_stat_get_activity(NULL) a)',
                   TG_TABLE_SCHEMA, TG_TABLE_NAME);
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS tg_clausula_in_limpa ON veska.clausula_in_sessao;
CREATE TRIGGER tg_clausula_in_limpa
AFTER INSERT ON veska.clausula_in_sessao
FOR EACH STATEMENT EXECUTE FUNCTION veska.limpa_sessoes_encerradas();
DROP TRIGGER IF EXISTS tg_veska_session_limpa ON veska.veska_session_sessao;
CREATE TRIGGER tg_veska_session_limpa
AFTER INSERT ON veska.veska_session_sessao
FOR EACH STATEMENT EXECUTE FUNCTION veska.limpa_sessoes_encerradas();
DROP FUNCTION IF EXISTS veska.limpa_clausula_in_encerradas();

-- Which database user may see which company. The user names are Oracle's:
-- upper case.
CREATE TABLE IF NOT EXISTS veska.usuario_empresa (
    usuario        text    NOT NULL,
    codigo_empresa bigint NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- The companies the connected user may see.
CREATE OR REPLACE VIEW veska.empresas_permitidas AS
SELECT ue.codigo_empresa
  FROM veska.usuario_empresa ue
 WHERE ue.usuario = veska.usuario_sessao();

-- Settings of the ERP installation, one value per name. Known names:
--   senha_funcao_veska_user  the password of the role VESKA_USER, stored as
--                            sha256:<salt>:<hex of SHA-256(salt || password)>;
--                            consulted by veska.set_role.
CREATE TABLE IF NOT EXISTS veska.configuracao (
    nome  text PRIMARY KEY,
    valor text
);

-- Rules of veska.pkg_erro.mensagem_erro: the first rule (lowest prioridade,
-- then longest padrao) whose padrao occurs in the error text (exact,
-- case-sensitive) gives the user message. A rule with a NULL mensagem shows the
-- application's own text: what follows the code up to the end of its line
-- (raise_application_error in Oracle). Texts no rule matches come back unchanged.
-- The rules themselves are the same on both engines: erp/schema/seed/75_veska_rows.sql.
CREATE TABLE IF NOT EXISTS veska.mensagem_erro (
    sequencial bigint PRIMARY KEY,
    padrao     text    NOT NULL,
    mensagem   text,
    prioridade bigint NOT NULL DEFAULT 100
);
