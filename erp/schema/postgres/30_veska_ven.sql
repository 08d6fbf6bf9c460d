-- Schema veska_ven: business entities, sales orders, export invoices and containers.

-- Business entities. In this ERP a customer's or supplier's entity carries the
-- same number as its code: id_entidade = codigo_entidade = codigo_cliente or
-- codigo_fornecedor (customers and suppliers are numbered in disjoint ranges).
CREATE TABLE IF NOT EXISTS veska_ven.entidade (
    id_entidade     bigint PRIMARY KEY,
    codigo_entidade bigint NOT NULL,
    nome            text    NOT NULL,
    tipo            text    NOT NULL CHECK (tipo IN ('C', 'F')) -- cliente / fornecedor
);

CREATE TABLE IF NOT EXISTS veska_ven.pedido (
    sequencial_pedido bigint PRIMARY KEY,
    numero_pedido     text    NOT NULL,
    codigo_empresa    bigint NOT NULL,
    codigo_cliente    bigint NOT NULL,
    data_pedido       timestamp(0)    NOT NULL,
    exportacao        bigint NOT NULL DEFAULT 0 CHECK (exportacao IN (0, 1)),
    codigo_indice     bigint,
    valor_total       numeric  NOT NULL
);

-- Export invoices; valor in the invoice's currency (codigo_indice).
CREATE TABLE IF NOT EXISTS veska_ven.invoice (
    id_invoice     bigint PRIMARY KEY,
    numero_invoice text    NOT NULL,
    codigo_empresa bigint NOT NULL,
    data_emissao   timestamp(0)    NOT NULL,
    codigo_indice  bigint NOT NULL,
    valor          numeric  NOT NULL
);

CREATE TABLE IF NOT EXISTS veska_ven.container (
    id_container      bigint PRIMARY KEY,
    sequencial_pedido bigint NOT NULL,
    id_invoice        bigint,
    numero_container  text    NOT NULL,
    data_embarque     timestamp(0)
);
CREATE INDEX IF NOT EXISTS ix_container_pedido ON veska_ven.container (sequencial_pedido);
CREATE INDEX IF NOT EXISTS ix_container_invoice ON veska_ven.container (id_invoice);
