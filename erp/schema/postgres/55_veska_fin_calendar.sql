-- A table of PostgreSQL's own beside those of veska_fin, which are made from
-- the SQLite DDL (erp/schema/sqlite/veska_fin.sql, erp/schema/schema.h).

-- The business-day calendar that vencimento_prorrogado reads, kept from
-- veska_fin.feriado by its triggers (80_routines.sql): every day that is not a
-- business day, from a week before the first holiday to a week after the
-- last, with the days to the next business day. codigo_empresa NULL holds the
-- national calendar; a company with holidays of its own has a calendar of its
-- own, the national days included. Outside that span only Saturdays and
-- Sundays are not business days.
CREATE TABLE IF NOT EXISTS veska_fin.dia_nao_util (
    codigo_empresa bigint,
    data           timestamp(0) NOT NULL,
    dias           integer      NOT NULL,
    UNIQUE NULLS NOT DISTINCT (data, codigo_empresa)
);
