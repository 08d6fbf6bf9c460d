-- The reference rows of the ERP, the same on both engines: the SQLite schema
-- (erp::createSqliteSchema) and the PostgreSQL one (erp::demo::createPostgresSchema,
-- scripts/pgcluster) run this file after their tables are made, so an ERP on
-- either engine starts with the same rows, and a demo loaded from SQLite into
-- PostgreSQL keeps them.
--
-- Written once for both: every statement is
--     INSERT INTO <schema>.<table> (<columns>) VALUES ... ON CONFLICT (<key>) DO NOTHING;
-- with plain literals, which both engines read alike; on SQLite the table's
-- name is quoted whole ("veska.mensagem_erro") as the SQLite schema names it.
-- Running it again adds nothing.

-- Rules of veska.pkg_erro.mensagem_erro (the table in 70_veska.sql and
-- sqlite/veska.sql): Oracle's codes, then SQLite's and PostgreSQL's own
-- wording of the same errors. A NULL mensagem shows the application's own text.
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

