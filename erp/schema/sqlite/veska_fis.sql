-- Schema veska_fis: companies and accounting inconsistencies.

-- Companies, also used as local companies (branches) of documents.
CREATE TABLE IF NOT EXISTS "veska_fis.empresa" (
    codigo_empresa        INTEGER PRIMARY KEY,
    razao_social          TEXT    NOT NULL,
    nome_fantasia         TEXT,
    cnpj                  TEXT,
    cidade                TEXT,
    uf                    TEXT,
    codigo_empresa_matriz INTEGER REFERENCES "veska_fis.empresa" (codigo_empresa)
);

-- What the accounting posting found wrong, as listed by the accounting-inconsistency report.
-- Filled by veska_fis.pkg_inconsistencia_contabil.grava_inconsistencia from the
-- pending rows of the session's user; emptied by the library.
CREATE TABLE IF NOT EXISTS "veska_fis.inconsistencia_contabilizacao" (
    codigo_empresa INTEGER,
    data           DATE,
    chave          INTEGER,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);

-- Inconsistencies found by the online posting (CTB_ONLINE) and not yet handed
-- to the report: the stand-in for the package's per-session memory. One user's
-- rows are copied by grava_inconsistencia and deleted by zera_inconsistencia.
CREATE TABLE IF NOT EXISTS "veska_fis.inconsistencia_pendente" (
    sequencial     INTEGER PRIMARY KEY,
    usuario        TEXT    NOT NULL,
    codigo_empresa INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    data           DATE    NOT NULL,
    chave          INTEGER,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT    NOT NULL
);
CREATE INDEX IF NOT EXISTS "veska_fis.ix_inconsistencia_pendente_usuario"
    ON "veska_fis.inconsistencia_pendente" (usuario);
