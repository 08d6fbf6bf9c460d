-- Schema veska: session, selection keys, users and companies, settings, error messages.
--
-- SQLite form of the ERP: one database file, the Oracle object veska.x is the
-- table "veska.x". Dates are REAL day serials since 1899-12-30 declared DATE.
-- The functions named below ("veska.usuario_sessao", "veska.texto_para_numero",
-- "veska.texto_para_data") are registered by erp::installSqliteRoutines.

-- Parameters the host leaves for the library: rows whose name begins
-- with "*BDE*" are read in n_value order and deleted by DBSync.
CREATE TABLE IF NOT EXISTS "veska.veska_session" (
    name    TEXT,
    c_value TEXT,
    n_value NUMBER
);

-- Selection-key table: one value of one list per row. The library
-- binds every value as text ('15', '1,5', '05/03/2024 10:30:00'); Oracle would
-- convert the text to the column's type, and the trigger below does the same,
-- failing the insert with ORA-01722 / ORA-018xx when the text does not convert.
CREATE TABLE IF NOT EXISTS "veska.clausula_in" (
    chave    INTEGER NOT NULL,
    numero   NUMBER,
    data     DATE,
    caracter TEXT
);
CREATE INDEX IF NOT EXISTS "veska.ix_clausula_in_chave" ON "veska.clausula_in" (chave, numero);

CREATE TRIGGER IF NOT EXISTS "veska.tg_clausula_in_converte"
AFTER INSERT ON "veska.clausula_in"
WHEN typeof(new.numero) = 'text' OR typeof(new.data) = 'text'
BEGIN
    UPDATE "veska.clausula_in"
       SET numero = "veska.texto_para_numero"(new.numero),
           data   = "veska.texto_para_data"(new.data)
     WHERE rowid = new.rowid;
END;

CREATE TRIGGER IF NOT EXISTS "veska.tg_clausula_in_converte_alteracao"
AFTER UPDATE OF numero, data ON "veska.clausula_in"
WHEN typeof(new.numero) = 'text' OR typeof(new.data) = 'text'
BEGIN
    UPDATE "veska.clausula_in"
       SET numero = "veska.texto_para_numero"(new.numero),
           data   = "veska.texto_para_data"(new.data)
     WHERE rowid = new.rowid;
END;

-- Which database user may see which company. The user names are Oracle's:
-- upper case.
CREATE TABLE IF NOT EXISTS "veska.usuario_empresa" (
    usuario        TEXT    NOT NULL,
    codigo_empresa INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    PRIMARY KEY (usuario, codigo_empresa)
);

-- The companies the connected user may see.
-- "veska.usuario_sessao"() is the session's login user in upper case.
CREATE VIEW IF NOT EXISTS "veska.empresas_permitidas" AS
SELECT ue.codigo_empresa
  FROM "veska.usuario_empresa" ue
 WHERE ue.usuario = "veska.usuario_sessao"();

-- Settings of the ERP installation, one value per name. Known names:
--   senha_funcao_veska_user  the password of the role VESKA_USER, stored as
--                            sha256:<salt>:<hex of SHA-256(salt || password)>;
--                            consulted by "veska.set_role" only when the
--                            environment variable VESKA_ROLE_PASSWORD is unset.
CREATE TABLE IF NOT EXISTS "veska.configuracao" (
    nome  TEXT PRIMARY KEY,
    valor TEXT
);

-- Rules of veska.pkg_erro.mensagem_erro: the first rule (lowest prioridade,
-- then longest padrao) whose padrao occurs in the error text (exact,
-- case-sensitive) gives the user message. A rule with a NULL mensagem shows the
-- application's own text: what follows the code up to the end of its line
-- (raise_application_error in Oracle). Texts no rule matches come back unchanged.
-- The rules themselves are the same on both engines: erp/schema/seed/75_veska_rows.sql.
CREATE TABLE IF NOT EXISTS "veska.mensagem_erro" (
    sequencial INTEGER PRIMARY KEY,
    padrao     TEXT    NOT NULL,
    mensagem   TEXT,
    prioridade INTEGER NOT NULL DEFAULT 100
);
