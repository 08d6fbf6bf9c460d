-- Schema veska_pec: cattle purchase orders, their installments and settlements.

-- situacao: 'AB' open, 'AC' settled, 'CA' cancelled; tipo_abate 'P' own
-- slaughter (the forecast's kind), 'T' third-party.
CREATE TABLE IF NOT EXISTS veska_pec.ordem_compra_gado (
    id_ordem_compra_gado     bigint PRIMARY KEY,
    codigo_empresa           bigint NOT NULL,
    data_emissao             timestamp(0)    NOT NULL,
    data_abate               timestamp(0)    NOT NULL,
    id_entidade_proprietario bigint NOT NULL,
    situacao                 text    NOT NULL DEFAULT 'AB' CHECK (situacao IN ('AB', 'AC', 'CA')),
    tipo_abate               text    NOT NULL DEFAULT 'P' CHECK (tipo_abate IN ('P', 'T')),
    observacao               text
);
CREATE INDEX IF NOT EXISTS ix_ordem_compra_gado_empresa
    ON veska_pec.ordem_compra_gado (codigo_empresa, situacao, tipo_abate);
CREATE INDEX IF NOT EXISTS ix_ordem_compra_gado_proprietario
    ON veska_pec.ordem_compra_gado (id_entidade_proprietario, data_abate);

-- peso_medio in arrobas (15 kg) per head, valor_arroba in R$.
CREATE TABLE IF NOT EXISTS veska_pec.item_ordem_compra_gado (
    id_item_ordem_compra_gado bigint PRIMARY KEY,
    id_ordem_compra_gado      bigint NOT NULL,
    categoria                 text    NOT NULL,
    quantidade                bigint NOT NULL,
    peso_medio                numeric  NOT NULL,
    valor_arroba              numeric  NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_item_ordem_compra_gado_ordem
    ON veska_pec.item_ordem_compra_gado (id_ordem_compra_gado);

-- Installments; data NULL: slaughter date + the payment terms' dias.
CREATE TABLE IF NOT EXISTS veska_pec.forma_pagamento_ordem_compra (
    id_forma_pagamento_ordem bigint PRIMARY KEY,
    id_ordem_compra_gado     bigint NOT NULL,
    codigo_forma_pagamento   bigint NOT NULL,
    data                     timestamp(0),
    porcentagem              numeric  NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_forma_pagamento_ordem_compra_ordem
    ON veska_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado);

-- Settlement of a cattle order (weighing done, payables generated).
CREATE TABLE IF NOT EXISTS veska_pec.acerto (
    id_acerto            bigint PRIMARY KEY,
    id_ordem_compra_gado bigint NOT NULL,
    data                 timestamp(0)    NOT NULL,
    cancelado            bigint NOT NULL DEFAULT 0 CHECK (cancelado IN (0, 1))
);
CREATE INDEX IF NOT EXISTS ix_acerto_ordem ON veska_pec.acerto (id_ordem_compra_gado);

CREATE TABLE IF NOT EXISTS veska_pec.acerto_forma_pagamento (
    id_acerto_forma_pagamento bigint PRIMARY KEY,
    id_acerto                 bigint NOT NULL,
    sequencial_titulo_pagar   bigint NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_acerto_forma_pagamento_acerto
    ON veska_pec.acerto_forma_pagamento (id_acerto);

-- tipo_nota: 'E' entry invoice, 'C' complementary invoice.
CREATE TABLE IF NOT EXISTS veska_pec.acerto_nota_fiscal (
    id_acerto_nota_fiscal   bigint PRIMARY KEY,
    id_acerto               bigint NOT NULL,
    sequencial_nota_entrada bigint NOT NULL,
    tipo_nota               text    NOT NULL DEFAULT 'E' CHECK (tipo_nota IN ('E', 'C'))
);
CREATE INDEX IF NOT EXISTS ix_acerto_nota_fiscal_acerto
    ON veska_pec.acerto_nota_fiscal (id_acerto);
