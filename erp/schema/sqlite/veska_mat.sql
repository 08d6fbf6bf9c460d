-- Schema veska_mat: suppliers, payment terms, purchase orders and entry invoices.

-- tipo: 'M' materials, 'S' services, 'P' cattle breeder (pecuarista), 'B' bank.
CREATE TABLE IF NOT EXISTS "veska_mat.fornecedor" (
    codigo_fornecedor INTEGER PRIMARY KEY,
    razao_social      TEXT    NOT NULL,
    cnpj_cpf          TEXT,
    cidade            TEXT,
    uf                TEXT,
    tipo              TEXT    NOT NULL DEFAULT 'M' CHECK (tipo IN ('M', 'S', 'P', 'B'))
);

-- Payment terms: an installment without a date falls due dias after its
-- reference date (delivery forecast, slaughter date).
CREATE TABLE IF NOT EXISTS "veska_mat.forma_pagamento" (
    codigo_forma_pagamento INTEGER PRIMARY KEY,
    descricao              TEXT    NOT NULL,
    dias                   INTEGER NOT NULL
);

-- A quotation round; the orders it produced share its installments per supplier.
CREATE TABLE IF NOT EXISTS "veska_mat.processo_compra" (
    ano_processo    INTEGER NOT NULL,
    numero_processo INTEGER NOT NULL,
    codigo_empresa  INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    data_abertura   DATE    NOT NULL,
    descricao       TEXT,
    PRIMARY KEY (ano_processo, numero_processo)
);

-- enviada = 1: sent to the supplier; aprovado 'S'/'N'; data_baixa: closed.
CREATE TABLE IF NOT EXISTS "veska_mat.ordem_compra" (
    ano_ordem_compra    INTEGER NOT NULL,
    numero_ordem_compra INTEGER NOT NULL,
    ano_processo        INTEGER,
    numero_processo     INTEGER,
    codigo_fornecedor   INTEGER NOT NULL REFERENCES "veska_mat.fornecedor" (codigo_fornecedor),
    codigo_empresa      INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    data_emissao        DATE    NOT NULL,
    previsao_entrega    DATE,
    enviada             INTEGER NOT NULL DEFAULT 0 CHECK (enviada IN (0, 1)),
    aprovado            TEXT    NOT NULL DEFAULT 'N' CHECK (aprovado IN ('S', 'N')),
    data_baixa          DATE,
    observacao          TEXT,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra),
    FOREIGN KEY (ano_processo, numero_processo)
        REFERENCES "veska_mat.processo_compra" (ano_processo, numero_processo)
);
CREATE INDEX IF NOT EXISTS "veska_mat.ix_ordem_compra_empresa"
    ON "veska_mat.ordem_compra" (codigo_empresa, enviada, aprovado);
CREATE INDEX IF NOT EXISTS "veska_mat.ix_ordem_compra_processo"
    ON "veska_mat.ordem_compra" (ano_processo, numero_processo, codigo_fornecedor);

-- aprovado is 1/0 here (an item's approval), unlike the order's 'S'/'N'.
CREATE TABLE IF NOT EXISTS "veska_mat.item_compra" (
    ano_ordem_compra    INTEGER NOT NULL,
    numero_ordem_compra INTEGER NOT NULL,
    sequencia_item      INTEGER NOT NULL,
    descricao_item      TEXT    NOT NULL,
    unidade             TEXT,
    quantidade          NUMBER  NOT NULL,
    quantidade_recebida NUMBER  NOT NULL DEFAULT 0,
    valor_unitario      NUMBER  NOT NULL,
    valor_total         NUMBER  NOT NULL,
    aprovado            INTEGER NOT NULL DEFAULT 0 CHECK (aprovado IN (0, 1)),
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, sequencia_item),
    FOREIGN KEY (ano_ordem_compra, numero_ordem_compra)
        REFERENCES "veska_mat.ordem_compra" (ano_ordem_compra, numero_ordem_compra)
);

-- Installments of a direct order; data NULL: previsao_entrega + forma's dias.
CREATE TABLE IF NOT EXISTS "veska_mat.pagamento_ordem" (
    ano_ordem_compra       INTEGER NOT NULL,
    numero_ordem_compra    INTEGER NOT NULL,
    parcela                INTEGER NOT NULL,
    codigo_forma_pagamento INTEGER NOT NULL REFERENCES "veska_mat.forma_pagamento" (codigo_forma_pagamento),
    data                   DATE,
    percentual_pagamento   NUMBER  NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, parcela),
    FOREIGN KEY (ano_ordem_compra, numero_ordem_compra)
        REFERENCES "veska_mat.ordem_compra" (ano_ordem_compra, numero_ordem_compra)
);

-- Installments agreed in a purchase process, per supplier.
CREATE TABLE IF NOT EXISTS "veska_mat.pagamento_compra" (
    ano_processo           INTEGER NOT NULL,
    numero_processo        INTEGER NOT NULL,
    codigo_fornecedor      INTEGER NOT NULL REFERENCES "veska_mat.fornecedor" (codigo_fornecedor),
    parcela                INTEGER NOT NULL,
    codigo_forma_pagamento INTEGER NOT NULL REFERENCES "veska_mat.forma_pagamento" (codigo_forma_pagamento),
    data                   DATE,
    percentual_pagamento   NUMBER  NOT NULL,
    PRIMARY KEY (ano_processo, numero_processo, codigo_fornecedor, parcela),
    FOREIGN KEY (ano_processo, numero_processo)
        REFERENCES "veska_mat.processo_compra" (ano_processo, numero_processo)
);

-- Entry invoices (the fiscal document of a purchase).
CREATE TABLE IF NOT EXISTS "veska_mat.nota_entrada" (
    sequencial_nota_entrada INTEGER PRIMARY KEY,
    codigo_empresa          INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    codigo_fornecedor       INTEGER NOT NULL REFERENCES "veska_mat.fornecedor" (codigo_fornecedor),
    numero_nota             TEXT    NOT NULL,
    serie                   TEXT,
    data_emissao            DATE    NOT NULL,
    data_entrada            DATE    NOT NULL,
    valor_total             NUMBER  NOT NULL
);

-- Payable titles generated by an entry invoice.
CREATE TABLE IF NOT EXISTS "veska_mat.vencimentos_nota" (
    sequencial_nota_entrada INTEGER NOT NULL REFERENCES "veska_mat.nota_entrada" (sequencial_nota_entrada),
    sequencial_titulo_pagar INTEGER NOT NULL REFERENCES "veska_fin.titulo_pagar" (sequencial_titulo_pagar),
    PRIMARY KEY (sequencial_nota_entrada, sequencial_titulo_pagar)
);
