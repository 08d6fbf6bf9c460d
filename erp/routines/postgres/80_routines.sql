-- The ERP's stored routines on PostgreSQL, with the meaning of the SQLite
-- functions of erp/routines (each is documented there in full).
--
-- A routine veska_fin.pkg_titulo_receber.valor_aberto lives in its schema under
-- its package-qualified name: veska_fin."pkg_titulo_receber.valor_aberto".
-- A procedure returns NULL and is called as SELECT name(...), which is how the
-- dialect adapter runs the steps of a PL/SQL block. Per-connection state (the
-- company of set_empresa, the enabled role) lives in session settings
-- (veska.empresa, veska.funcao), gone with the connection.
--
-- Numbers come in as numeric, as Oracle's NUMBER; a key is compared as the
-- column's bigint (key::bigint), so that its index serves the lookup.

-- ------------------------------------------------------------------ veska

-- The session's date language and formats: Portuguese day and month names
-- (to_char with TMDAY, TMMON), dates read as dd/mm/yyyy.
CREATE OR REPLACE FUNCTION veska.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('lc_time', 'pt_BR.UTF-8', false);
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
END
$$;

CREATE OR REPLACE FUNCTION veska."pkg_veska.set_empresa"(empresa numeric) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('veska.empresa', coalesce(empresa::text, ''), false);
END
$$;

CREATE OR REPLACE FUNCTION veska."pkg_veska.get_empresa"() RETURNS numeric
    LANGUAGE sql STABLE
    RETURN nullif(current_setting('veska.empresa', true), '')::numeric;

CREATE OR REPLACE FUNCTION veska.permissao_empresa(empresa numeric) RETURNS numeric
    LANGUAGE sql STABLE
    RETURN CASE WHEN EXISTS (SELECT 1 FROM veska.usuario_empresa ue
                              WHERE ue.usuario = veska.usuario_sessao()
                                AND ue.codigo_empresa = empresa::bigint) THEN 1 ELSE 0 END;

-- SET ROLE VESKA_USER IDENTIFIED BY senha: the password is checked against the
-- setting senha_funcao_veska_user ("sha256:<salt>:<hex>"); it is never logged
-- nor put in a message. ORA-01924 for another role, ORA-01979 for a wrong or
-- missing password.
CREATE OR REPLACE FUNCTION veska.set_role(funcao text, senha text) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    nome text := upper(trim(coalesce(funcao, '')));
    ajuste text;
    partes text[];
BEGIN
    IF nome <> 'VESKA_USER' THEN
        RAISE EXCEPTION 'ORA-01924: a função ''%'' não foi concedida ou não existe', nome;
    END IF;
    SELECT c.valor INTO ajuste FROM veska.configuracao c WHERE c.nome = 'senha_funcao_veska_user';
    partes := string_to_array(coalesce(ajuste, ''), ':');
    IF senha IS NULL OR senha = '' OR array_length(partes, 1) IS DISTINCT FROM 3
       OR partes[1] <> 'sha256'
       OR encode(sha256(convert_to(partes[2] || senha, 'UTF8')), 'hex') <> partes[3] THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função ''%''', nome;
    END IF;
    PERFORM set_config('veska.funcao', nome, false);
END
$$;

-- veska.pkg_erro.mensagem_erro(texto): the user message for an error text.
CREATE OR REPLACE FUNCTION veska."pkg_erro.mensagem_erro"(texto text) RETURNS text
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    regra record;
    inicio integer;
    resto text;
BEGIN
    IF texto IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT m.padrao, m.mensagem INTO regra
      FROM veska.mensagem_erro m
     WHERE strpos(texto, m.padrao) > 0
     ORDER BY m.prioridade, length(m.padrao) DESC, m.sequencial
     LIMIT 1;
    IF NOT FOUND THEN
        RETURN texto;
    END IF;
    IF regra.mensagem IS NOT NULL THEN
        RETURN regra.mensagem;
    END IF;
    -- The application's own text: after the code, up to the end of its line.
    inicio := strpos(texto, regra.padrao);
    resto := substr(texto, inicio);
    resto := regexp_replace(resto, '^[A-Z]+-[0-9]+:?\s*', '');
    resto := trim(split_part(resto, E'\n', 1));
    RETURN CASE WHEN resto = '' THEN texto ELSE resto END;
END
$$;

-- ------------------------------------------------------------------ veska_fis

CREATE OR REPLACE FUNCTION veska_fis."pkg_inconsistencia_contabil.grava_inconsistencia"()
    RETURNS void LANGUAGE sql AS $$
    INSERT INTO veska_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM veska_fis.inconsistencia_pendente
     WHERE usuario = veska.usuario_sessao()
     ORDER BY sequencial;
$$;

CREATE OR REPLACE FUNCTION veska_fis."pkg_inconsistencia_contabil.zera_inconsistencia"()
    RETURNS void LANGUAGE sql AS $$
    DELETE FROM veska_fis.inconsistencia_pendente WHERE usuario = veska.usuario_sessao();
$$;

-- ------------------------------------------------------------------ veska_fin

-- The factor into the local currency at a date: 1 for a NULL index or the
-- local currency, else the last rate on or before the date; NULL for an
-- unknown index, a NULL date or no rate yet.
CREATE OR REPLACE FUNCTION veska_fin.valor_indice(indice numeric, dia timestamp) RETURNS numeric
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN CASE WHEN indice IS NULL THEN 1
                ELSE (SELECT CASE WHEN i.moeda_local = 1 THEN 1
                                  ELSE (SELECT c.valor FROM veska_fin.cotacao_indice c
                                         WHERE c.codigo_indice = i.codigo_indice AND c.data <= dia
                                         ORDER BY c.data DESC LIMIT 1) END
                        FROM veska_fin.indice i
                       WHERE i.codigo_indice = indice::bigint) END;

-- The balance of the account at the start of the day, in its currency.
CREATE OR REPLACE FUNCTION veska_fin.saldo_anterior(conta numeric, dia timestamp) RETURNS numeric
    LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    d timestamp := date_trunc('day', dia);
    abertura timestamp;
    saldo numeric;
BEGIN
    IF conta IS NULL OR dia IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT c.data_abertura,
           c.saldo_abertura
           + coalesce((SELECT sum(s.valor_credito - s.valor_debito)
                         FROM veska_fin.saldo_conta s
                        WHERE s.sequencial_conta_corrente = c.sequencial_conta_corrente
                          AND s.data >= c.data_abertura AND s.data < d), 0)
      INTO abertura, saldo
      FROM veska_fin.conta_corrente c
     WHERE c.sequencial_conta_corrente = conta::bigint;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    IF d < date_trunc('day', abertura) THEN
        RETURN 0;
    END IF;
    RETURN round(saldo, 2);
END
$$;

CREATE OR REPLACE FUNCTION veska_fin.total_pagar_eletronico(lote numeric) RETURNS numeric
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN (SELECT round((SELECT coalesce(sum(i.valor), 0)
                            FROM veska_fin.item_pagamento_eletronico i
                           WHERE i.sequencial_pagamento = p.sequencial_pagamento), 2)
              FROM veska_fin.pagamento_eletronico p
             WHERE p.sequencial_pagamento = lote::bigint);

-- The business-day calendar (veska_fin.dia_nao_util) worked out again from
-- the holidays: for the nation and for every company with holidays of its
-- own, each day of the holidays' span (a week either side) that is a
-- Saturday, a Sunday or a holiday, with the days to the next business day
-- (at most 366, where a year of holidays would be a broken calendar).
-- One rebuild at a time: a second waits for the first to commit and then
-- sees its rows.
CREATE OR REPLACE FUNCTION veska_fin.refaz_dia_nao_util() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    LOCK TABLE veska_fin.dia_nao_util IN EXCLUSIVE MODE;
    DELETE FROM veska_fin.dia_nao_util;
    INSERT INTO veska_fin.dia_nao_util (codigo_empresa, data, dias)
    WITH faixa AS (SELECT date_trunc('day', min(f.data)) - interval '7 days' inicio,
                          date_trunc('day', max(f.data)) + interval '7 days' fim
                     FROM veska_fin.feriado f),
         escopo AS (SELECT NULL::bigint codigo_empresa
                    UNION
                    SELECT f.codigo_empresa FROM veska_fin.feriado f
                     WHERE f.codigo_empresa IS NOT NULL),
         dia AS (SELECT e.codigo_empresa, g.d::timestamp(0) data,
                        extract(isodow FROM g.d) < 6
                        AND NOT EXISTS (SELECT 1 FROM veska_fin.feriado f
                                         WHERE f.data = g.d
                                           AND (f.codigo_empresa IS NULL
                                                OR f.codigo_empresa = e.codigo_empresa)) util
                   FROM faixa
                  CROSS JOIN escopo e
                  CROSS JOIN generate_series(faixa.inicio, faixa.fim + interval '366 days',
                                             interval '1 day') g(d)
                  WHERE faixa.inicio IS NOT NULL),
         proximo AS (SELECT d.*, min(CASE WHEN d.util THEN d.data END)
                                     OVER (PARTITION BY d.codigo_empresa ORDER BY d.data DESC
                                           ROWS UNBOUNDED PRECEDING) util_seguinte
                       FROM dia d)
    SELECT p.codigo_empresa, p.data,
           least(coalesce(extract(day FROM p.util_seguinte - p.data)::integer, 366), 366)
      FROM proximo p CROSS JOIN faixa
     WHERE NOT p.util AND p.data <= faixa.fim;
END
$$;

CREATE OR REPLACE FUNCTION veska_fin.tg_feriado_dia_nao_util() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM veska_fin.refaz_dia_nao_util();
    RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER tg_feriado_dia_nao_util
    AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON veska_fin.feriado
    FOR EACH STATEMENT EXECUTE FUNCTION veska_fin.tg_feriado_dia_nao_util();
-- The calendar follows the holidays however they are written, also by a bulk
-- load or a replica's apply (session_replication_role = replica).
ALTER TABLE veska_fin.feriado ENABLE ALWAYS TRIGGER tg_feriado_dia_nao_util;

SELECT veska_fin.refaz_dia_nao_util();

-- The effective due date: the date on a business day, else the next business
-- day (not Saturday, Sunday or a holiday of the company or the nation), from
-- the business-day calendar. The time of day is kept. A company with
-- holidays of its own has its own calendar, which holds the national days too;
-- another company (or NULL) follows the national one.
CREATE OR REPLACE FUNCTION veska_fin."pkg_financeiro.vencimento_prorrogado"(empresa numeric,
                                                                             dia timestamp)
    RETURNS timestamp LANGUAGE sql STABLE PARALLEL SAFE
    RETURN dia + coalesce((SELECT c.dias FROM veska_fin.dia_nao_util c
                            WHERE c.data = date_trunc('day', dia)
                              AND (c.codigo_empresa = empresa::bigint OR c.codigo_empresa IS NULL)
                            ORDER BY c.codigo_empresa NULLS LAST
                            LIMIT 1),
                          CASE extract(isodow FROM dia) WHEN 6 THEN 2 WHEN 7 THEN 1 ELSE 0 END)
                 * interval '1 day';

CREATE OR REPLACE FUNCTION veska_fin."pkg_financeiro.prorrogacao_automatica"(empresa numeric,
                                                                              especie numeric,
                                                                              cliente numeric)
    RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
    RETURN coalesce((SELECT p.dias FROM veska_fin.prorrogacao_automatica p
                      WHERE p.codigo_empresa = empresa::bigint
                        AND (p.sequencial_especie_titulo IS NULL
                             OR p.sequencial_especie_titulo = especie::bigint)
                        AND (p.codigo_cliente IS NULL OR p.codigo_cliente = cliente::bigint)
                      ORDER BY p.codigo_cliente IS NULL, p.sequencial_especie_titulo IS NULL,
                               p.sequencial
                      LIMIT 1), 0);

-- What is still to be received on the title at the date (0 once cancelled).
CREATE OR REPLACE FUNCTION veska_fin."pkg_titulo_receber.valor_aberto"(titulo numeric,
                                                                       dia timestamp)
    RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
    RETURN (SELECT CASE WHEN dia IS NULL THEN NULL
                        WHEN t.data_cancelamento <= dia THEN 0
                        ELSE greatest(0, round(t.valor - (SELECT coalesce(sum(r.valor), 0)
                                                            FROM veska_fin.recebimento_titulo r
                                                           WHERE r.sequencial_titulo_receber
                                                                 = t.sequencial_titulo_receber
                                                             AND r.data <= dia), 2)) END
              FROM veska_fin.titulo_receber t
             WHERE t.sequencial_titulo_receber = titulo::bigint);

-- What is still to be paid on the title at the date, in the local currency
-- (the factor of valor_indice, read in the same statement).
CREATE OR REPLACE FUNCTION veska_fin."pkg_titulo_pagar.valor_atualizado"(titulo numeric,
                                                                         dia timestamp)
    RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
    RETURN (SELECT CASE WHEN dia IS NULL THEN NULL
                        WHEN t.data_cancelamento <= dia THEN 0
                        ELSE round(greatest(0, round(t.valor - (SELECT coalesce(sum(p.valor), 0)
                                                                  FROM veska_fin.pagamento_titulo p
                                                                 WHERE p.sequencial_titulo_pagar
                                                                       = t.sequencial_titulo_pagar
                                                                   AND p.data <= dia), 2))
                                   * CASE WHEN t.codigo_indice IS NULL THEN 1
                                          ELSE (SELECT CASE WHEN i.moeda_local = 1 THEN 1
                                                            ELSE (SELECT c.valor
                                                                    FROM veska_fin.cotacao_indice c
                                                                   WHERE c.codigo_indice
                                                                         = i.codigo_indice
                                                                     AND c.data <= dia
                                                                   ORDER BY c.data DESC
                                                                   LIMIT 1) END
                                                  FROM veska_fin.indice i
                                                 WHERE i.codigo_indice = t.codigo_indice) END,
                                   2) END
              FROM veska_fin.titulo_pagar t
             WHERE t.sequencial_titulo_pagar = titulo::bigint);

CREATE OR REPLACE FUNCTION veska_fin."pkg_cheque_pre.valor_aberto"(cheque numeric, dia timestamp)
    RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
    RETURN (SELECT CASE WHEN dia IS NULL THEN NULL
                        ELSE greatest(0, round(c.valor - (SELECT coalesce(sum(b.valor), 0)
                                                            FROM veska_fin.baixa_cheque_pre b
                                                           WHERE b.sequencial_cheque_pre
                                                                 = c.sequencial_cheque_pre
                                                             AND b.data <= dia), 2)) END
              FROM veska_fin.cheque_pre c
             WHERE c.sequencial_cheque_pre = cheque::bigint);

-- The payable title's current open amount in its own currency.
CREATE OR REPLACE FUNCTION veska_fin.valor_aberto(titulo numeric) RETURNS numeric
    LANGUAGE sql STABLE PARALLEL SAFE
    RETURN (SELECT CASE WHEN t.data_cancelamento IS NOT NULL THEN 0
                        ELSE greatest(0, round(t.valor - (SELECT coalesce(sum(p.valor), 0)
                                                            FROM veska_fin.pagamento_titulo p
                                                           WHERE p.sequencial_titulo_pagar
                                                                 = t.sequencial_titulo_pagar), 2)) END
              FROM veska_fin.titulo_pagar t
             WHERE t.sequencial_titulo_pagar = titulo::bigint);
