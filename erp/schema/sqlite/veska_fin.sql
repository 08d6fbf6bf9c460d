-- Schema veska_fin: the financial module. Customers, indexes and rates,
-- holidays, parameters, bank accounts and movements, receivable and payable
-- titles with their payment records, cheques, exchange contracts.
--
-- Amounts are NUMBER with two decimals in the document's currency; a title's
-- currency is its codigo_indice (NULL or an index with moeda_local = 1 is the
-- local currency, the Real).

-- ---------------------------------------------------------------- registries

CREATE TABLE IF NOT EXISTS "veska_fin.cliente" (
    codigo_cliente INTEGER PRIMARY KEY,
    razao_social   TEXT    NOT NULL,
    nome_fantasia  TEXT,
    cnpj_cpf       TEXT,
    cidade         TEXT,
    uf             TEXT,
    pais           TEXT    NOT NULL DEFAULT 'Brasil'
);

-- Indexes and currencies. valor_indice converts into the local currency:
-- 1 for moeda_local = 1, else the last rate on or before the date.
CREATE TABLE IF NOT EXISTS "veska_fin.indice" (
    codigo_indice INTEGER PRIMARY KEY,
    sigla         TEXT    NOT NULL,
    descricao     TEXT    NOT NULL,
    moeda_local   INTEGER NOT NULL DEFAULT 0 CHECK (moeda_local IN (0, 1))
);

CREATE TABLE IF NOT EXISTS "veska_fin.cotacao_indice" (
    codigo_indice INTEGER NOT NULL REFERENCES "veska_fin.indice" (codigo_indice),
    data          DATE    NOT NULL,
    valor         NUMBER  NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);

-- Holidays: codigo_empresa NULL for a national holiday, else the company whose
-- city observes it. vencimento_prorrogado skips them and weekends.
CREATE TABLE IF NOT EXISTS "veska_fin.feriado" (
    sequencial_feriado INTEGER PRIMARY KEY,
    data               DATE    NOT NULL,
    codigo_empresa     INTEGER REFERENCES "veska_fis.empresa" (codigo_empresa),
    descricao          TEXT    NOT NULL
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_feriado_data" ON "veska_fin.feriado" (data, codigo_empresa);

CREATE TABLE IF NOT EXISTS "veska_fin.ocorrencia_pagar" (
    id_ocorrencia_pagar INTEGER PRIMARY KEY,
    descricao           TEXT    NOT NULL
);

-- Financial parameters per company.
CREATE TABLE IF NOT EXISTS "veska_fin.parametros" (
    codigo_empresa                INTEGER PRIMARY KEY REFERENCES "veska_fis.empresa" (codigo_empresa),
    incluir_titulo_pendente_fluxo INTEGER NOT NULL DEFAULT 0 CHECK (incluir_titulo_pendente_fluxo IN (0, 1)),
    ocorrencia_adiantamento       INTEGER REFERENCES "veska_fin.ocorrencia_pagar" (id_ocorrencia_pagar)
);

-- Cash-flow parameters per company: days the bank takes to credit a cheque.
CREATE TABLE IF NOT EXISTS "veska_fin.parametro_fluxo_caixa" (
    codigo_empresa   INTEGER PRIMARY KEY REFERENCES "veska_fis.empresa" (codigo_empresa),
    floating_cheques INTEGER NOT NULL DEFAULT 0
);

-- Automatic extension of received documents, in days. A rule may name a kind
-- of title and a customer; NULL matches any. prorrogacao_automatica takes the
-- narrowest rule that matches (customer before kind before company-wide).
CREATE TABLE IF NOT EXISTS "veska_fin.prorrogacao_automatica" (
    sequencial                INTEGER PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    sequencial_especie_titulo INTEGER REFERENCES "veska_fin.especie_titulo" (sequencial_especie_titulo),
    codigo_cliente            INTEGER REFERENCES "veska_fin.cliente" (codigo_cliente),
    dias                      INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_prorrogacao_automatica_empresa"
    ON "veska_fin.prorrogacao_automatica" (codigo_empresa);

CREATE TABLE IF NOT EXISTS "veska_fin.especie_titulo" (
    sequencial_especie_titulo INTEGER PRIMARY KEY,
    sigla                     TEXT    NOT NULL,
    descricao                 TEXT    NOT NULL
);

-- Kinds of collection; floating = days the bank takes to credit the money.
CREATE TABLE IF NOT EXISTS "veska_fin.especie_cobranca" (
    id_especie_cobranca INTEGER PRIMARY KEY,
    descricao           TEXT    NOT NULL,
    floating            INTEGER NOT NULL DEFAULT 0
);

-- Portfolios of bordereaux; deduz_fluxo_caixa = 0: titles handed to the bank
-- under this portfolio (discounted) no longer count in the cash flow.
CREATE TABLE IF NOT EXISTS "veska_fin.carteira" (
    codigo_carteira   INTEGER PRIMARY KEY,
    descricao         TEXT    NOT NULL,
    deduz_fluxo_caixa INTEGER NOT NULL DEFAULT 1 CHECK (deduz_fluxo_caixa IN (0, 1))
);

-- ------------------------------------------------------------ bank accounts

-- Balance of an account before a date (saldo_anterior) = saldo_abertura plus
-- the credits less the debits of the daily totals from data_abertura on.
CREATE TABLE IF NOT EXISTS "veska_fin.conta_corrente" (
    sequencial_conta_corrente INTEGER PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    descricao                 TEXT    NOT NULL,
    codigo_banco              TEXT,
    agencia                   TEXT,
    numero_conta              TEXT,
    codigo_indice             INTEGER REFERENCES "veska_fin.indice" (codigo_indice),
    incide_fluxo              INTEGER NOT NULL DEFAULT 1 CHECK (incide_fluxo IN (0, 1)),
    ativa                     TEXT    NOT NULL DEFAULT 'S' CHECK (ativa IN ('S', 'N')),
    valor_limite              NUMBER  NOT NULL DEFAULT 0,
    data_abertura             DATE    NOT NULL,
    saldo_abertura            NUMBER  NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_conta_corrente_empresa"
    ON "veska_fin.conta_corrente" (codigo_empresa, incide_fluxo, ativa);

-- Daily debit and credit totals of an account, in the account's currency.
CREATE TABLE IF NOT EXISTS "veska_fin.saldo_conta" (
    sequencial_conta_corrente INTEGER NOT NULL REFERENCES "veska_fin.conta_corrente" (sequencial_conta_corrente),
    data                      DATE    NOT NULL,
    valor_debito              NUMBER  NOT NULL DEFAULT 0,
    valor_credito             NUMBER  NOT NULL DEFAULT 0,
    PRIMARY KEY (sequencial_conta_corrente, data)
);

-- tipo 'C' credit / 'D' debit; compensacao = 1: subject to clearing
-- (pre-dated cheques issued).
CREATE TABLE IF NOT EXISTS "veska_fin.especie_movimento" (
    codigo_especie_movimento INTEGER PRIMARY KEY,
    descricao                TEXT    NOT NULL,
    tipo                     TEXT    NOT NULL CHECK (tipo IN ('C', 'D')),
    compensacao              INTEGER NOT NULL DEFAULT 0 CHECK (compensacao IN (0, 1))
);

-- situacao 'C' cleared (data_conciliacao), 'A' awaiting clearing.
CREATE TABLE IF NOT EXISTS "veska_fin.movimento_bancario" (
    sequencial_movimento      INTEGER PRIMARY KEY,
    sequencial_conta_corrente INTEGER NOT NULL REFERENCES "veska_fin.conta_corrente" (sequencial_conta_corrente),
    codigo_especie_movimento  INTEGER NOT NULL REFERENCES "veska_fin.especie_movimento" (codigo_especie_movimento),
    numero_documento          TEXT,
    historico                 TEXT,
    valor                     NUMBER  NOT NULL,
    data                      DATE    NOT NULL,
    data_vencimento           DATE    NOT NULL,
    situacao                  TEXT    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'C')),
    data_conciliacao          DATE
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_movimento_bancario_conta_vencimento"
    ON "veska_fin.movimento_bancario" (sequencial_conta_corrente, data_vencimento);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_movimento_bancario_conta_data"
    ON "veska_fin.movimento_bancario" (sequencial_conta_corrente, data);
-- The movements of one kind (the pre-dated cheques issued, among many other
-- movements) by date.
CREATE INDEX IF NOT EXISTS "veska_fin.ix_movimento_bancario_especie"
    ON "veska_fin.movimento_bancario" (codigo_especie_movimento, data);

-- ------------------------------------------------------- receivable titles

CREATE TABLE IF NOT EXISTS "veska_fin.bordero" (
    sequencial_bordero        INTEGER PRIMARY KEY,
    numero_bordero            TEXT    NOT NULL,
    codigo_empresa            INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    sequencial_conta_corrente INTEGER NOT NULL REFERENCES "veska_fin.conta_corrente" (sequencial_conta_corrente),
    codigo_carteira           INTEGER NOT NULL REFERENCES "veska_fin.carteira" (codigo_carteira),
    data                      DATE    NOT NULL
);

-- origem: 'N' normal, 'E' export, 'A' customer advance (left out of the cash flow).
-- Open amount at a date: valor less the recebimento_titulo rows up to that
-- date; 0 from data_cancelamento on.
CREATE TABLE IF NOT EXISTS "veska_fin.titulo_receber" (
    sequencial_titulo_receber INTEGER PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    codigo_empresa_local      INTEGER REFERENCES "veska_fis.empresa" (codigo_empresa),
    numero_titulo             TEXT    NOT NULL,
    codigo_cliente            INTEGER NOT NULL REFERENCES "veska_fin.cliente" (codigo_cliente),
    sequencial_especie_titulo INTEGER NOT NULL REFERENCES "veska_fin.especie_titulo" (sequencial_especie_titulo),
    codigo_empenho            INTEGER NOT NULL REFERENCES "veska_ger.empenho" (codigo_empenho),
    sequencial_bordero        INTEGER REFERENCES "veska_fin.bordero" (sequencial_bordero),
    id_especie_cobranca       INTEGER REFERENCES "veska_fin.especie_cobranca" (id_especie_cobranca),
    data_emissao              DATE    NOT NULL,
    data_vencimento           DATE    NOT NULL,
    valor                     NUMBER  NOT NULL,
    origem                    TEXT    NOT NULL DEFAULT 'N' CHECK (origem IN ('N', 'E', 'A')),
    observacao                TEXT,
    data_cancelamento         DATE
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_receber_empresa_vencimento"
    ON "veska_fin.titulo_receber" (codigo_empresa, data_vencimento);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_receber_local_vencimento"
    ON "veska_fin.titulo_receber" (codigo_empresa_local, data_vencimento);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_receber_cliente"
    ON "veska_fin.titulo_receber" (codigo_cliente);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_receber_bordero"
    ON "veska_fin.titulo_receber" (sequencial_bordero);

-- Receipts; valor is what the receipt wrote off the title (money received plus
-- discount granted), valor_juros the interest received on top.
CREATE TABLE IF NOT EXISTS "veska_fin.recebimento_titulo" (
    sequencial_recebimento    INTEGER PRIMARY KEY,
    sequencial_titulo_receber INTEGER NOT NULL REFERENCES "veska_fin.titulo_receber" (sequencial_titulo_receber),
    data                      DATE    NOT NULL,
    valor                     NUMBER  NOT NULL,
    valor_juros               NUMBER  NOT NULL DEFAULT 0,
    sequencial_conta_corrente INTEGER REFERENCES "veska_fin.conta_corrente" (sequencial_conta_corrente)
);
-- With the value, the open amounts read the receipts from the index alone.
CREATE INDEX IF NOT EXISTS "veska_fin.ix_recebimento_titulo_titulo"
    ON "veska_fin.recebimento_titulo" (sequencial_titulo_receber, data, valor);

-- Receivable titles of a sales order (exports reach their containers this way).
CREATE TABLE IF NOT EXISTS "veska_fin.relacionamento_titulo_receber" (
    sequencial_titulo_receber INTEGER NOT NULL REFERENCES "veska_fin.titulo_receber" (sequencial_titulo_receber),
    sequencial_pedido         INTEGER NOT NULL REFERENCES "veska_ven.pedido" (sequencial_pedido),
    PRIMARY KEY (sequencial_titulo_receber, sequencial_pedido)
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_relacionamento_titulo_receber_pedido"
    ON "veska_fin.relacionamento_titulo_receber" (sequencial_pedido);

-- ---------------------------------------------------------- payable titles

-- situacao_aprovacao 'A' approved, 'N' awaiting, 'R' rejected; origem 'N'
-- normal, 'A' supplier advance, 'G' cattle settlement, 'C' exchange contract.
-- valor is in the title's currency (codigo_indice).
CREATE TABLE IF NOT EXISTS "veska_fin.titulo_pagar" (
    sequencial_titulo_pagar   INTEGER PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    codigo_empresa_local      INTEGER REFERENCES "veska_fis.empresa" (codigo_empresa),
    numero_titulo             TEXT    NOT NULL,
    codigo_fornecedor         INTEGER NOT NULL REFERENCES "veska_mat.fornecedor" (codigo_fornecedor),
    sequencial_especie_titulo INTEGER NOT NULL REFERENCES "veska_fin.especie_titulo" (sequencial_especie_titulo),
    data_emissao              DATE    NOT NULL,
    data_vencimento           DATE    NOT NULL,
    valor                     NUMBER  NOT NULL,
    codigo_indice             INTEGER REFERENCES "veska_fin.indice" (codigo_indice),
    situacao_aprovacao        TEXT    NOT NULL DEFAULT 'N' CHECK (situacao_aprovacao IN ('A', 'N', 'R')),
    origem                    TEXT    NOT NULL DEFAULT 'N' CHECK (origem IN ('N', 'A', 'G', 'C')),
    sequencial_nota_entrada   INTEGER REFERENCES "veska_mat.nota_entrada" (sequencial_nota_entrada),
    observacao                TEXT,
    data_cancelamento         DATE
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_pagar_empresa_vencimento"
    ON "veska_fin.titulo_pagar" (codigo_empresa, data_vencimento);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_pagar_local_vencimento"
    ON "veska_fin.titulo_pagar" (codigo_empresa_local, data_vencimento);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_pagar_fornecedor"
    ON "veska_fin.titulo_pagar" (codigo_fornecedor, codigo_empresa, origem);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_pagar_nota"
    ON "veska_fin.titulo_pagar" (sequencial_nota_entrada);
-- The few titles of one origin (the suppliers' advances among all payables).
CREATE INDEX IF NOT EXISTS "veska_fin.ix_titulo_pagar_origem"
    ON "veska_fin.titulo_pagar" (origem, codigo_empresa);

-- Payments, valor in the title's currency.
CREATE TABLE IF NOT EXISTS "veska_fin.pagamento_titulo" (
    sequencial_pagamento      INTEGER PRIMARY KEY,
    sequencial_titulo_pagar   INTEGER NOT NULL REFERENCES "veska_fin.titulo_pagar" (sequencial_titulo_pagar),
    data                      DATE    NOT NULL,
    valor                     NUMBER  NOT NULL,
    valor_juros               NUMBER  NOT NULL DEFAULT 0,
    sequencial_conta_corrente INTEGER REFERENCES "veska_fin.conta_corrente" (sequencial_conta_corrente)
);
-- With the value, the open amounts read the payments from the index alone.
CREATE INDEX IF NOT EXISTS "veska_fin.ix_pagamento_titulo_titulo"
    ON "veska_fin.pagamento_titulo" (sequencial_titulo_pagar, data, valor);

-- Cost shares: how a payable title is split over commitments.
CREATE TABLE IF NOT EXISTS "veska_fin.custo_titulo_pagar" (
    sequencial_titulo_pagar INTEGER NOT NULL REFERENCES "veska_fin.titulo_pagar" (sequencial_titulo_pagar),
    codigo_empenho          INTEGER NOT NULL REFERENCES "veska_ger.empenho" (codigo_empenho),
    valor                   NUMBER  NOT NULL,
    PRIMARY KEY (sequencial_titulo_pagar, codigo_empenho)
);

CREATE TABLE IF NOT EXISTS "veska_fin.historico_ocorrencia" (
    id_historico_ocorrencia INTEGER PRIMARY KEY,
    sequencial_titulo_pagar INTEGER NOT NULL REFERENCES "veska_fin.titulo_pagar" (sequencial_titulo_pagar),
    id_ocorrencia_pagar     INTEGER NOT NULL REFERENCES "veska_fin.ocorrencia_pagar" (id_ocorrencia_pagar),
    data                    DATE    NOT NULL,
    observacao              TEXT
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_historico_ocorrencia_titulo"
    ON "veska_fin.historico_ocorrencia" (sequencial_titulo_pagar, id_ocorrencia_pagar);

-- Electronic payment batches: situacao 'G' generated, 'E' sent, 'P' paid
-- (bank return processed), 'C' cancelled. total_pagar_eletronico sums the items.
CREATE TABLE IF NOT EXISTS "veska_fin.pagamento_eletronico" (
    sequencial_pagamento      INTEGER PRIMARY KEY,
    sequencial_conta_corrente INTEGER NOT NULL REFERENCES "veska_fin.conta_corrente" (sequencial_conta_corrente),
    data_geracao              DATE    NOT NULL,
    data_pagamento            DATE    NOT NULL,
    situacao                  TEXT    NOT NULL DEFAULT 'G' CHECK (situacao IN ('G', 'E', 'P', 'C')),
    nome_arquivo              TEXT
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_pagamento_eletronico_conta"
    ON "veska_fin.pagamento_eletronico" (sequencial_conta_corrente, situacao, data_pagamento);

CREATE TABLE IF NOT EXISTS "veska_fin.item_pagamento_eletronico" (
    sequencial_item         INTEGER PRIMARY KEY,
    sequencial_pagamento    INTEGER NOT NULL REFERENCES "veska_fin.pagamento_eletronico" (sequencial_pagamento),
    sequencial_titulo_pagar INTEGER NOT NULL REFERENCES "veska_fin.titulo_pagar" (sequencial_titulo_pagar),
    valor                   NUMBER  NOT NULL
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_item_pagamento_eletronico_pagamento"
    ON "veska_fin.item_pagamento_eletronico" (sequencial_pagamento);

-- -------------------------------------------------------- exchange contracts

-- An exchange contract of an export: valor in the contract's currency (moeda),
-- valor_cambio the agreed rate. An ACC (advance on the contract) is a debt to
-- the bank: sequencial_titulo_pagar is its payable title, in the same currency.
CREATE TABLE IF NOT EXISTS "veska_fin.contrato_cambio" (
    id_contrato_cambio      INTEGER PRIMARY KEY,
    numero_contrato         TEXT    NOT NULL,
    codigo_empresa          INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    tipo                    TEXT    NOT NULL CHECK (tipo IN ('ACC', 'ACE', 'PRONTO')),
    moeda                   INTEGER NOT NULL REFERENCES "veska_fin.indice" (codigo_indice),
    valor                   NUMBER  NOT NULL,
    valor_cambio            NUMBER  NOT NULL,
    data_contrato           DATE    NOT NULL,
    data_liquidacao         DATE,
    sequencial_titulo_pagar INTEGER REFERENCES "veska_fin.titulo_pagar" (sequencial_titulo_pagar)
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_contrato_cambio_titulo"
    ON "veska_fin.contrato_cambio" (sequencial_titulo_pagar);

-- What moved on a contract: the invoice proceeds applied to it, in the
-- contract's currency.
CREATE TABLE IF NOT EXISTS "veska_fin.movimento_contrato_cambio" (
    id_movimento_contrato_cambio INTEGER PRIMARY KEY,
    id_contrato_cambio           INTEGER NOT NULL REFERENCES "veska_fin.contrato_cambio" (id_contrato_cambio),
    id_invoice                   INTEGER REFERENCES "veska_ven.invoice" (id_invoice),
    data_movimento               DATE    NOT NULL,
    valor                        NUMBER  NOT NULL,
    historico                    TEXT
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_movimento_contrato_cambio_contrato"
    ON "veska_fin.movimento_contrato_cambio" (id_contrato_cambio, data_movimento);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_movimento_contrato_cambio_invoice"
    ON "veska_fin.movimento_contrato_cambio" (id_invoice, data_movimento);

-- ----------------------------------------------------- pre-dated cheques received

-- situacao 'A' in portfolio, 'D' deposited, 'V' returned unpaid. Open amount at
-- a date: valor less the baixa_cheque_pre rows up to that date.
CREATE TABLE IF NOT EXISTS "veska_fin.cheque_pre" (
    sequencial_cheque_pre     INTEGER PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL REFERENCES "veska_fis.empresa" (codigo_empresa),
    codigo_empresa_local      INTEGER REFERENCES "veska_fis.empresa" (codigo_empresa),
    codigo_cliente            INTEGER NOT NULL REFERENCES "veska_fin.cliente" (codigo_cliente),
    sequencial_especie_titulo INTEGER NOT NULL REFERENCES "veska_fin.especie_titulo" (sequencial_especie_titulo),
    codigo_empenho            INTEGER NOT NULL REFERENCES "veska_ger.empenho" (codigo_empenho),
    numero_cheque             TEXT    NOT NULL,
    codigo_banco              TEXT,
    agencia                   TEXT,
    conta                     TEXT,
    data                      DATE    NOT NULL,
    vencimento                DATE    NOT NULL,
    valor                     NUMBER  NOT NULL,
    situacao                  TEXT    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'D', 'V')),
    observacao                TEXT
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_cheque_pre_empresa_vencimento"
    ON "veska_fin.cheque_pre" (codigo_empresa, vencimento);

-- tipo 'D' deposited, 'R' redeemed in cash.
CREATE TABLE IF NOT EXISTS "veska_fin.baixa_cheque_pre" (
    sequencial_baixa      INTEGER PRIMARY KEY,
    sequencial_cheque_pre INTEGER NOT NULL REFERENCES "veska_fin.cheque_pre" (sequencial_cheque_pre),
    data                  DATE    NOT NULL,
    valor                 NUMBER  NOT NULL,
    tipo                  TEXT    NOT NULL DEFAULT 'D' CHECK (tipo IN ('D', 'R'))
);
CREATE INDEX IF NOT EXISTS "veska_fin.ix_baixa_cheque_pre_cheque"
    ON "veska_fin.baixa_cheque_pre" (sequencial_cheque_pre, data);
