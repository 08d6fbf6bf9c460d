-- Schema veska_ven: business entities, sales orders, export invoices and containers.

-- Business entities. In this ERP a customer's or supplier's entity carries the
-- same number as its code: id_entidade = codigo_entidade = codigo_cliente or
-- codigo_fornecedor (customers and suppliers are numbered in disjoint ranges).
CREATE TABLE IF NOT EXISTS "veska_ven.entidade" (
    id_entidade     INTEGER PRIMARY KEY,
    codigo_entidade INTEGER NOT NULL,
    nome            TEXT    NOT NULL,
    tipo            TEXT    NOT NULL CHECK (tipo IN ('C', 'F')) -- cliente / fornecedor
);

CREATE TABLE IF NOT EXISTS "veska_ven.pedido" (
    sequencial_pedido INTEGER PRIMARY KEY,
    numero_pedido     TEXT    NOT NULL,
    codigo_empresa    INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    codigo_cliente    INTEGER NOT NULL REFERENCES "veska_fin.cliente" (codigo_cliente),
    data_pedido       DATE    NOT NULL,
    exportacao        INTEGER NOT NULL DEFAULT 0 CHECK (exportacao IN (0, 1)),
    codigo_indice     INTEGER REFERENCES "veska_fin.indice" (codigo_indice),
    valor_total       NUMBER  NOT NULL
);

-- Export invoices; valor in the invoice's currency (codigo_indice).
CREATE TABLE IF NOT EXISTS "veska_ven.invoice" (
    id_invoice     INTEGER PRIMARY KEY,
    numero_invoice TEXT    NOT NULL,
    codigo_empresa INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    data_emissao   DATE    NOT NULL,
    codigo_indice  INTEGER NOT NULL REFERENCES "veska_fin.indice" (codigo_indice),
    valor          NUMBER  NOT NULL
);

CREATE TABLE IF NOT EXISTS "veska_ven.container" (
    id_container      INTEGER PRIMARY KEY,
    sequencial_pedido INTEGER NOT NULL REFERENCES "veska_ven.pedido" (sequencial_pedido),
    id_invoice        INTEGER REFERENCES "veska_ven.invoice" (id_invoice),
    numero_container  TEXT    NOT NULL,
    data_embarque     DATE
);
CREATE INDEX IF NOT EXISTS "veska_ven.ix_container_pedido" ON "veska_ven.container" (sequencial_pedido);
CREATE INDEX IF NOT EXISTS "veska_ven.ix_container_invoice" ON "veska_ven.container" (id_invoice);
