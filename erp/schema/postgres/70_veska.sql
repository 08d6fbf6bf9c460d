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
-- process plus the moment it started (process numbers are reused).
CREATE OR REPLACE FUNCTION veska.id_sessao() RETURNS text
    LANGUAGE sql STABLE
    RETURN (SELECT a.pid::text || '@' || extract(epoch FROM a.backend_start)::text
              FROM pg_stat_activity a
             WHERE a.pid = pg_backend_pid());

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
                   'NOT IN (SELECT a.pid FROM pg_stat_activity a)',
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
CREATE TABLE IF NOT EXISTS veska.mensagem_erro (
    sequencial bigint PRIMARY KEY,
    padrao     text    NOT NULL,
    mensagem   text,
    prioridade bigint NOT NULL DEFAULT 100
);

INSERT INTO veska.mensagem_erro (sequencial, padrao, mensagem, prioridade) VALUES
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
 (40, 'ORA-20', NULL, 50),
 -- PostgreSQL's own wording of the same errors.
 (41, 'duplicate key value violates unique constraint', 'Registro já cadastrado. Verifique os dados informados.', 20),
 (42, 'violates foreign key constraint', 'Operação não permitida: o registro está relacionado a outros registros.', 20),
 (43, 'violates not-null constraint', 'Campo obrigatório não informado.', 20),
 (44, 'invalid input syntax for type numeric', 'Número inválido. Verifique os valores informados.', 20),
 (45, 'invalid input syntax for type timestamp', 'Data inválida. Informe a data no formato dd/mm/aaaa.', 20),
 (46, 'date/time field value out of range', 'Data inválida para o mês informado.', 20),
 (47, 'division by zero', 'Divisão por zero no cálculo. Verifique os valores cadastrados.', 20),
 (48, 'deadlock detected', 'Conflito de acesso simultâneo (deadlock). Repita a operação.', 20),
 (49, 'canceling statement due to user request', 'Operação cancelada pelo usuário.', 20),
 (50, 'permission denied', 'Privilégios insuficientes para esta operação.', 20),
 (51, 'value too long for type', 'Valor maior que o tamanho permitido para o campo.', 20),
 (52, 'more than one row returned by a subquery', 'A consulta retornou mais de um registro onde se esperava apenas um.', 20)
ON CONFLICT (sequencial) DO NOTHING;
