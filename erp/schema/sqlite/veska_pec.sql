-- Schema veska_pec: cattle purchase orders, their installments and settlements.

-- situacao: 'AB' open, 'AC' settled, 'CA' cancelled; tipo_abate 'P' own
-- slaughter (the forecast's kind), 'T' third-party.
CREATE TABLE IF NOT EXISTS "veska_pec.ordem_compra_gado" (
    id_ordem_compra_gado     INTEGER PRIMARY KEY,
    codigo_empresa           INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    data_emissao             DATE    NOT NULL,
    data_abate               DATE    NOT NULL,
    id_entidade_proprietario INTEGER NOT NULL REFERENCES "veska_ven.entidade" (id_entidade),
    situacao                 TEXT    NOT NULL DEFAULT 'AB' CHECK (situacao IN ('AB', 'AC', 'CA')),
    tipo_abate               TEXT    NOT NULL DEFAULT 'P' CHECK (tipo_abate IN ('P', 'T')),
    observacao               TEXT
);
CREATE INDEX IF NOT EXISTS "veska_pec.ix_ordem_compra_gado_empresa"
    ON "veska_pec.ordem_compra_gado" (codigo_empresa, situacao, tipo_abate);
CREATE INDEX IF NOT EXISTS "veska_pec.ix_ordem_compra_gado_proprietario"
    ON "veska_pec.ordem_compra_gado" (id_entidade_proprietario, data_abate);

-- peso_medio in arrobas (15 kg) per head, valor_arroba in R$.
CREATE TABLE IF NOT EXISTS "veska_pec.item_ordem_compra_gado" (
    id_item_ordem_compra_gado INTEGER PRIMARY KEY,
    id_ordem_compra_gado      INTEGER NOT NULL REFERENCES "veska_pec.ordem_compra_gado" (id_ordem_compra_gado),
    categoria                 TEXT    NOT NULL,
    quantidade                INTEGER NOT NULL,
    peso_medio                NUMBER  NOT NULL,
    valor_arroba              NUMBER  NOT NULL
);
CREATE INDEX IF NOT EXISTS "veska_pec.ix_item_ordem_compra_gado_ordem"
    ON "veska_pec.item_ordem_compra_gado" (id_ordem_compra_gado);

-- Installments; data NULL: slaughter date + the payment terms' dias.
CREATE TABLE IF NOT EXISTS "veska_pec.forma_pagamento_ordem_compra" (
    id_forma_pagamento_ordem INTEGER PRIMARY KEY,
    id_ordem_compra_gado     INTEGER NOT NULL REFERENCES "veska_pec.ordem_compra_gado" (id_ordem_compra_gado),
    codigo_forma_pagamento   INTEGER NOT NULL REFERENCES "veska_mat.forma_pagamento" (codigo_forma_pagamento),
    data                     DATE,
    porcentagem              NUMBER  NOT NULL
);
CREATE INDEX IF NOT EXISTS "veska_pec.ix_forma_pagamento_ordem_compra_ordem"
    ON "veska_pec.forma_pagamento_ordem_compra" (id_ordem_compra_gado);

-- Settlement of a cattle order (weighing done, payables generated).
CREATE TABLE IF NOT EXISTS "veska_pec.acerto" (
    id_acerto            INTEGER PRIMARY KEY,
    id_ordem_compra_gado INTEGER NOT NULL REFERENCES "veska_pec.ordem_compra_gado" (id_ordem_compra_gado),
    data                 DATE    NOT NULL,
    cancelado            INTEGER NOT NULL DEFAULT 0 CHECK (cancelado IN (0, 1))
);
CREATE INDEX IF NOT EXISTS "veska_pec.ix_acerto_ordem" ON "veska_pec.acerto" (id_ordem_compra_gado);

CREATE TABLE IF NOT EXISTS "veska_pec.acerto_forma_pagamento" (
    id_acerto_forma_pagamento INTEGER PRIMARY KEY,
    id_acerto                 INTEGER NOT NULL REFERENCES "veska_pec.acerto" (id_acerto),
    sequencial_titulo_pagar   INTEGER NOT NULL REFERENCES "veska_fin.titulo_pagar" (sequencial_titulo_pagar)
);
CREATE INDEX IF NOT EXISTS "veska_pec.ix_acerto_forma_pagamento_acerto"
    ON "veska_pec.acerto_forma_pagamento" (id_acerto);

-- tipo_nota: 'E' entry invoice, 'C' complementary invoice.
CREATE TABLE IF NOT EXISTS "veska_pec.acerto_nota_fiscal" (
    id_acerto_nota_fiscal   INTEGER PRIMARY KEY,
    id_acerto               INTEGER NOT NULL REFERENCES "veska_pec.acerto" (id_acerto),
    sequencial_nota_entrada INTEGER NOT NULL REFERENCES "veska_mat.nota_entrada" (sequencial_nota_entrada),
    tipo_nota               TEXT    NOT NULL DEFAULT 'E' CHECK (tipo_nota IN ('E', 'C'))
);
CREATE INDEX IF NOT EXISTS "veska_pec.ix_acerto_nota_fiscal_acerto"
    ON "veska_pec.acerto_nota_fiscal" (id_acerto);
