-- The routines a report calls for every document it lists, from the server
-- module (openamounts.c) in place of their SQL versions in 80_routines.sql:
-- the same rows through the same indexes and the same values, without an
-- executor started for each call. @MODULE@ stands for the module's path on
-- the server's machine. All go in or none: run as one statement list, a
-- failure leaves the SQL versions.
CREATE OR REPLACE FUNCTION veska_fin."pkg_titulo_receber.valor_aberto"(titulo numeric,
                                                                       dia timestamp)
    RETURNS numeric LANGUAGE c STABLE STRICT PARALLEL SAFE
    AS '@MODULE@', 'veska_titulo_receber_valor_aberto';

CREATE OR REPLACE FUNCTION veska_fin."pkg_titulo_pagar.valor_atualizado"(titulo numeric,
                                                                         dia timestamp)
    RETURNS numeric LANGUAGE c STABLE STRICT PARALLEL SAFE
    AS '@MODULE@', 'veska_titulo_pagar_valor_atualizado';

CREATE OR REPLACE FUNCTION veska_fin."pkg_cheque_pre.valor_aberto"(cheque numeric, dia timestamp)
    RETURNS numeric LANGUAGE c STABLE STRICT PARALLEL SAFE
    AS '@MODULE@', 'veska_cheque_pre_valor_aberto';

-- Not strict: no company follows the nation's calendar.
CREATE OR REPLACE FUNCTION veska_fin."pkg_financeiro.vencimento_prorrogado"(empresa numeric,
                                                                             dia timestamp)
    RETURNS timestamp LANGUAGE c STABLE PARALLEL SAFE
    AS '@MODULE@', 'veska_vencimento_prorrogado';
