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
CREATE TABLE IF NOT EXISTS "veska.mensagem_erro" (
    sequencial INTEGER PRIMARY KEY,
    padrao     TEXT    NOT NULL,
    mensagem   TEXT,
    prioridade INTEGER NOT NULL DEFAULT 100
);

INSERT OR IGNORE INTO "veska.mensagem_erro" (sequencial, padrao, mensagem, prioridade) VALUES
 (1,  'ORA-00001', 'Registro já cadastrado. Verifique os dados informados.', 10),
 (2,  'UNIQUE constraint failed', 'Registro já cadastrado. Verifique os dados informados.', 20),
 (3,  'ORA-02291', 'Registro relacionado não encontrado. Verifique os códigos informados.', 10),
 (4,  'ORA-02292', 'O registro não pode ser excluído: existem registros que dependem dele.', 10),
 (5,  'FOREIGN KEY constraint failed', 'Operação não permitida: o registro está relacionado a outros registros.', 20),
 (6,  'ORA-01400', 'Campo obrigatório não informado.', 10),
 (7,  'NOT NULL constraint failed', 'Campo obrigatório não informado.', 20),
 (8,  'ORA-01722', 'Número inválido. Verifique os valores informados.', 10),
 (9,  'ORA-01858', 'Data inválida. Informe a data no formato dd/mm/aaaa.', 10),
 (10, 'ORA-01843', 'Data inválida: mês inexistente. Informe a data no formato dd/mm/aaaa.', 10),
 (11, 'ORA-01847', 'Data inválida: dia inexistente no mês. Informe a data no formato dd/mm/aaaa.', 10),
 (12, 'ORA-01839', 'Data inválida para o mês informado.', 10),
 (13, 'ORA-01861', 'Data inválida. Informe a data no formato dd/mm/aaaa.', 10),
 (14, 'ORA-01476', 'Divisão por zero no cálculo. Verifique os valores cadastrados.', 10),
 (15, 'ORA-00942', 'Tabela ou visão inexistente no banco de dados. Contate o suporte.', 10),
 (16, 'no such table', 'Tabela ou visão inexistente no banco de dados. Contate o suporte.', 20),
 (17, 'ORA-00904', 'Coluna inexistente no banco de dados. Contate o suporte.', 10),
 (18, 'no such column', 'Coluna inexistente no banco de dados. Contate o suporte.', 20),
 (19, 'PLS-00306', 'Rotina do banco de dados chamada com argumentos errados. Contate o suporte.', 10),
 (20, 'PLS-00201', 'Rotina do banco de dados inexistente. Contate o suporte.', 10),
 (21, 'no such function', 'Rotina do banco de dados inexistente. Contate o suporte.', 20),
 (22, 'ORA-01017', 'Usuário ou senha inválidos.', 10),
 (23, 'ORA-01979', 'Senha da função do banco de dados ausente ou inválida. Contate o administrador.', 10),
 (24, 'ORA-01924', 'Função do banco de dados não concedida ao usuário. Contate o administrador.', 10),
 (25, 'ORA-01031', 'Privilégios insuficientes para esta operação.', 10),
 (26, 'ORA-00054', 'Registro em uso por outro usuário. Tente novamente em instantes.', 10),
 (27, 'database is locked', 'Banco de dados em uso por outro processo. Tente novamente em instantes.', 20),
 (28, 'ORA-00060', 'Conflito de acesso simultâneo (deadlock). Repita a operação.', 10),
 (29, 'ORA-03113', 'A conexão com o banco de dados foi perdida. Entre novamente no sistema.', 10),
 (30, 'ORA-03114', 'Sem conexão com o banco de dados. Entre novamente no sistema.', 10),
 (31, 'ORA-12154', 'Servidor de banco de dados não encontrado. Verifique a configuração.', 10),
 (32, 'ORA-12541', 'Servidor de banco de dados indisponível. Tente novamente mais tarde.', 10),
 (33, 'ORA-01013', 'Operação cancelada pelo usuário.', 10),
 (34, 'interrupted', 'Operação cancelada pelo usuário.', 30),
 (35, 'ORA-12899', 'Valor maior que o tamanho permitido para o campo.', 10),
 (36, 'ORA-01438', 'Valor numérico maior que a precisão permitida para o campo.', 10),
 (37, 'ORA-01427', 'A consulta retornou mais de um registro onde se esperava apenas um.', 10),
 (38, 'ORA-01403', 'Nenhum registro encontrado.', 10),
 (39, 'attempt to write a readonly database', 'O banco de dados está aberto somente para leitura.', 20),
 (40, 'ORA-20', NULL, 50);
