-- Schema veska_fin: the financial module. Customers, indexes and rates,
-- holidays, parameters, bank accounts and movements, receivable and payable
-- titles with their payment records, cheques, exchange contracts.
--
-- Amounts are numeric with two decimals in the document's currency; a title's
-- currency is its codigo_indice (NULL or an index with moeda_local = 1 is the
-- local currency, the Real).

-- ---------------------------------------------------------------- registries

CREATE TABLE IF NOT EXISTS veska_fin.cliente (
    codigo_cliente bigint PRIMARY KEY,
    razao_social   text    NOT NULL,
    nome_fantasia  text,
    cnpj_cpf       text,
    cidade         text,
    uf             text,
    pais           text    NOT NULL DEFAULT 'Brasil'
);

-- Indexes and currencies. valor_indice converts into the local currency:
-- 1 for moeda_local = 1, else the last rate on or before the date.
CREATE TABLE IF NOT EXISTS veska_fin.indice (
    codigo_indice bigint PRIMARY KEY,
    sigla         text    NOT NULL,
    descricao     text    NOT NULL,
    moeda_local   bigint NOT NULL DEFAULT 0 CHECK (moeda_local IN (0, 1))
);

CREATE TABLE IF NOT EXISTS veska_fin.cotacao_indice (
    codigo_indice bigint NOT NULL,
    data          timestamp(0)    NOT NULL,
    valor         numeric  NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);

-- Holidays: codigo_empresa NULL for a national holiday, else the company whose
-- city observes it. vencimento_prorrogado skips them and weekends.
CREATE TABLE IF NOT EXISTS veska_fin.feriado (
    sequencial_feriado bigint PRIMARY KEY,
    data               timestamp(0)    NOT NULL,
    codigo_empresa     bigint,
    descricao          text    NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_feriado_data ON veska_fin.feriado (data, codigo_empresa);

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

CREATE TABLE IF NOT EXISTS veska_fin.ocorrencia_pagar (
    id_ocorrencia_pagar bigint PRIMARY KEY,
    descricao           text    NOT NULL
);

-- Financial parameters per company.
CREATE TABLE IF NOT EXISTS veska_fin.parametros (
    codigo_empresa                bigint PRIMARY KEY,
    incluir_titulo_pendente_fluxo bigint NOT NULL DEFAULT 0 CHECK (incluir_titulo_pendente_fluxo IN (0, 1)),
    ocorrencia_adiantamento       bigint
);

-- Cash-flow parameters per company: days the bank takes to credit a cheque.
CREATE TABLE IF NOT EXISTS veska_fin.parametro_fluxo_caixa (
    codigo_empresa   bigint PRIMARY KEY,
    floating_cheques bigint NOT NULL DEFAULT 0
);

-- Automatic extension of received documents, in days. A rule may name a kind
-- of title and a customer; NULL matches any. prorrogacao_automatica takes the
-- narrowest rule that matches (customer before kind before company-wide).
CREATE TABLE IF NOT EXISTS veska_fin.prorrogacao_automatica (
    sequencial                bigint PRIMARY KEY,
    codigo_empresa            bigint NOT NULL,
    sequencial_especie_titulo bigint,
    codigo_cliente            bigint,
    dias                      bigint NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_prorrogacao_automatica_empresa
    ON veska_fin.prorrogacao_automatica (codigo_empresa);

CREATE TABLE IF NOT EXISTS veska_fin.especie_titulo (
    sequencial_especie_titulo bigint PRIMARY KEY,
    sigla                     text    NOT NULL,
    descricao                 text    NOT NULL
);

-- Kinds of collection; floating = days the bank takes to credit the money.
CREATE TABLE IF NOT EXISTS veska_fin.especie_cobranca (
    id_especie_cobranca bigint PRIMARY KEY,
    descricao           text    NOT NULL,
    floating            bigint NOT NULL DEFAULT 0
);

-- Portfolios of bordereaux; deduz_fluxo_caixa = 0: titles handed to the bank
-- under this portfolio (discounted) no longer count in the cash flow.
CREATE TABLE IF NOT EXISTS veska_fin.carteira (
    codigo_carteira   bigint PRIMARY KEY,
    descricao         text    NOT NULL,
    deduz_fluxo_caixa bigint NOT NULL DEFAULT 1 CHECK (deduz_fluxo_caixa IN (0, 1))
);

-- ------------------------------------------------------------ bank accounts

-- Balance of an account before a date (saldo_anterior) = saldo_abertura plus
-- the credits less the debits of the daily totals from data_abertura on.
CREATE TABLE IF NOT EXISTS veska_fin.conta_corrente (
    sequencial_conta_corrente bigint PRIMARY KEY,
    codigo_empresa            bigint NOT NULL,
    descricao                 text    NOT NULL,
    codigo_banco              text,
    agencia                   text,
    numero_conta              text,
    codigo_indice             bigint,
    incide_fluxo              bigint NOT NULL DEFAULT 1 CHECK (incide_fluxo IN (0, 1)),
    ativa                     text    NOT NULL DEFAULT 'S' CHECK (ativa IN ('S', 'N')),
    valor_limite              numeric  NOT NULL DEFAULT 0,
    data_abertura             timestamp(0)    NOT NULL,
    saldo_abertura            numeric  NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_conta_corrente_empresa
    ON veska_fin.conta_corrente (codigo_empresa, incide_fluxo, ativa);

-- Daily debit and credit totals of an account, in the account's currency.
CREATE TABLE IF NOT EXISTS veska_fin.saldo_conta (
    sequencial_conta_corrente bigint NOT NULL,
    data                      timestamp(0)    NOT NULL,
    valor_debito              numeric  NOT NULL DEFAULT 0,
    valor_credito             numeric  NOT NULL DEFAULT 0,
    PRIMARY KEY (sequencial_conta_corrente, data)
);

-- tipo 'C' credit / 'D' debit; compensacao = 1: subject to clearing
-- (pre-dated cheques issued).
CREATE TABLE IF NOT EXISTS veska_fin.especie_movimento (
    codigo_especie_movimento bigint PRIMARY KEY,
    descricao                text    NOT NULL,
    tipo                     text    NOT NULL CHECK (tipo IN ('C', 'D')),
    compensacao              bigint NOT NULL DEFAULT 0 CHECK (compensacao IN (0, 1))
);

-- situacao 'C' cleared (data_conciliacao), 'A' awaiting clearing.
CREATE TABLE IF NOT EXISTS veska_fin.movimento_bancario (
    sequencial_movimento      bigint PRIMARY KEY,
    sequencial_conta_corrente bigint NOT NULL,
    codigo_especie_movimento  bigint NOT NULL,
    numero_documento          text,
    historico                 text,
    valor                     numeric  NOT NULL,
    data                      timestamp(0)    NOT NULL,
    data_vencimento           timestamp(0)    NOT NULL,
    situacao                  text    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'C')),
    data_conciliacao          timestamp(0)
);
CREATE INDEX IF NOT EXISTS ix_movimento_bancario_conta_vencimento
    ON veska_fin.movimento_bancario (sequencial_conta_corrente, data_vencimento);
CREATE INDEX IF NOT EXISTS ix_movimento_bancario_conta_data
    ON veska_fin.movimento_bancario (sequencial_conta_corrente, data);
-- The movements of one kind (the pre-dated cheques issued, among many other
-- movements) by date.
CREATE INDEX IF NOT EXISTS ix_movimento_bancario_especie
    ON veska_fin.movimento_bancario (codigo_especie_movimento, data);

-- ------------------------------------------------------- receivable titles

CREATE TABLE IF NOT EXISTS veska_fin.bordero (
    sequencial_bordero        bigint PRIMARY KEY,
    numero_bordero            text    NOT NULL,
    codigo_empresa            bigint NOT NULL,
    sequencial_conta_corrente bigint NOT NULL,
    codigo_carteira           bigint NOT NULL,
    data                      timestamp(0)    NOT NULL
);

-- origem: 'N' normal, 'E' export, 'A' customer advance (left out of the cash flow).
-- Open amount at a date: valor less the recebimento_titulo rows up to that
-- date; 0 from data_cancelamento on.
CREATE TABLE IF NOT EXISTS veska_fin.titulo_receber (
    sequencial_titulo_receber bigint PRIMARY KEY,
    codigo_empresa            bigint NOT NULL,
    codigo_empresa_local      bigint,
    numero_titulo             text    NOT NULL,
    codigo_cliente            bigint NOT NULL,
    sequencial_especie_titulo bigint NOT NULL,
    codigo_empenho            bigint NOT NULL,
    sequencial_bordero        bigint,
    id_especie_cobranca       bigint,
    data_emissao              timestamp(0)    NOT NULL,
    data_vencimento           timestamp(0)    NOT NULL,
    valor                     numeric  NOT NULL,
    origem                    text    NOT NULL DEFAULT 'N' CHECK (origem IN ('N', 'E', 'A')),
    observacao                text,
    data_cancelamento         timestamp(0)
);
CREATE INDEX IF NOT EXISTS ix_titulo_receber_empresa_vencimento
    ON veska_fin.titulo_receber (codigo_empresa, data_vencimento);
CREATE INDEX IF NOT EXISTS ix_titulo_receber_local_vencimento
    ON veska_fin.titulo_receber (codigo_empresa_local, data_vencimento);
CREATE INDEX IF NOT EXISTS ix_titulo_receber_cliente
    ON veska_fin.titulo_receber (codigo_cliente);
CREATE INDEX IF NOT EXISTS ix_titulo_receber_bordero
    ON veska_fin.titulo_receber (sequencial_bordero);

-- Receipts; valor is what the receipt wrote off the title (money received plus
-- discount granted), valor_juros the interest received on top.
CREATE TABLE IF NOT EXISTS veska_fin.recebimento_titulo (
    sequencial_recebimento    bigint PRIMARY KEY,
    sequencial_titulo_receber bigint NOT NULL,
    data                      timestamp(0)    NOT NULL,
    valor                     numeric  NOT NULL,
    valor_juros               numeric  NOT NULL DEFAULT 0,
    sequencial_conta_corrente bigint
);
CREATE INDEX IF NOT EXISTS ix_recebimento_titulo_titulo
    ON veska_fin.recebimento_titulo (sequencial_titulo_receber, data);

-- Receivable titles of a sales order (exports reach their containers this way).
CREATE TABLE IF NOT EXISTS veska_fin.relacionamento_titulo_receber (
    sequencial_titulo_receber bigint NOT NULL,
    sequencial_pedido         bigint NOT NULL,
    PRIMARY KEY (sequencial_titulo_receber, sequencial_pedido)
);
CREATE INDEX IF NOT EXISTS ix_relacionamento_titulo_receber_pedido
    ON veska_fin.relacionamento_titulo_receber (sequencial_pedido);

-- ---------------------------------------------------------- payable titles

-- situacao_aprovacao 'A' approved, 'N' awaiting, 'R' rejected; origem 'N'
-- normal, 'A' supplier advance, 'G' cattle settlement, 'C' exchange contract.
-- valor is in the title's currency (codigo_indice).
CREATE TABLE IF NOT EXISTS veska_fin.titulo_pagar (
    sequencial_titulo_pagar   bigint PRIMARY KEY,
    codigo_empresa            bigint NOT NULL,
    codigo_empresa_local      bigint,
    numero_titulo             text    NOT NULL,
    codigo_fornecedor         bigint NOT NULL,
    sequencial_especie_titulo bigint NOT NULL,
    data_emissao              timestamp(0)    NOT NULL,
    data_vencimento           timestamp(0)    NOT NULL,
    valor                     numeric  NOT NULL,
    codigo_indice             bigint,
    situacao_aprovacao        text    NOT NULL DEFAULT 'N' CHECK (situacao_aprovacao IN ('A', 'N', 'R')),
    origem                    text    NOT NULL DEFAULT 'N' CHECK (origem IN ('N', 'A', 'G', 'C')),
    sequencial_nota_entrada   bigint,
    observacao                text,
    data_cancelamento         timestamp(0)
);
CREATE INDEX IF NOT EXISTS ix_titulo_pagar_empresa_vencimento
    ON veska_fin.titulo_pagar (codigo_empresa, data_vencimento);
CREATE INDEX IF NOT EXISTS ix_titulo_pagar_local_vencimento
    ON veska_fin.titulo_pagar (codigo_empresa_local, data_vencimento);
CREATE INDEX IF NOT EXISTS ix_titulo_pagar_fornecedor
    ON veska_fin.titulo_pagar (codigo_fornecedor, codigo_empresa, origem);
CREATE INDEX IF NOT EXISTS ix_titulo_pagar_nota
    ON veska_fin.titulo_pagar (sequencial_nota_entrada);
-- The few titles of one origin (the suppliers' advances among all payables).
CREATE INDEX IF NOT EXISTS ix_titulo_pagar_origem
    ON veska_fin.titulo_pagar (origem, codigo_empresa);

-- Payments, valor in the title's currency.
CREATE TABLE IF NOT EXISTS veska_fin.pagamento_titulo (
    sequencial_pagamento      bigint PRIMARY KEY,
    sequencial_titulo_pagar   bigint NOT NULL,
    data                      timestamp(0)    NOT NULL,
    valor                     numeric  NOT NULL,
    valor_juros               numeric  NOT NULL DEFAULT 0,
    sequencial_conta_corrente bigint
);
CREATE INDEX IF NOT EXISTS ix_pagamento_titulo_titulo
    ON veska_fin.pagamento_titulo (sequencial_titulo_pagar, data);

-- Cost shares: how a payable title is split over commitments.
CREATE TABLE IF NOT EXISTS veska_fin.custo_titulo_pagar (
    sequencial_titulo_pagar bigint NOT NULL,
    codigo_empenho          bigint NOT NULL,
    valor                   numeric  NOT NULL,
    PRIMARY KEY (sequencial_titulo_pagar, codigo_empenho)
);

CREATE TABLE IF NOT EXISTS veska_fin.historico_ocorrencia (
    id_historico_ocorrencia bigint PRIMARY KEY,
    sequencial_titulo_pagar bigint NOT NULL,
    id_ocorrencia_pagar     bigint NOT NULL,
    data                    timestamp(0)    NOT NULL,
    observacao              text
);
CREATE INDEX IF NOT EXISTS ix_historico_ocorrencia_titulo
    ON veska_fin.historico_ocorrencia (sequencial_titulo_pagar, id_ocorrencia_pagar);

-- Electronic payment batches: situacao 'G' generated, 'E' sent, 'P' paid
-- (bank return processed), 'C' cancelled. total_pagar_eletronico sums the items.
CREATE TABLE IF NOT EXISTS veska_fin.pagamento_eletronico (
    sequencial_pagamento      bigint PRIMARY KEY,
    sequencial_conta_corrente bigint NOT NULL,
    data_geracao              timestamp(0)    NOT NULL,
    data_pagamento            timestamp(0)    NOT NULL,
    situacao                  text    NOT NULL DEFAULT 'G' CHECK (situacao IN ('G', 'E', 'P', 'C')),
    nome_arquivo              text
);
CREATE INDEX IF NOT EXISTS ix_pagamento_eletronico_conta
    ON veska_fin.pagamento_eletronico (sequencial_conta_corrente, situacao, data_pagamento);

CREATE TABLE IF NOT EXISTS veska_fin.item_pagamento_eletronico (
    sequencial_item         bigint PRIMARY KEY,
    sequencial_pagamento    bigint NOT NULL,
    sequencial_titulo_pagar bigint NOT NULL,
    valor                   numeric  NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_item_pagamento_eletronico_pagamento
    ON veska_fin.item_pagamento_eletronico (sequencial_pagamento);

-- -------------------------------------------------------- exchange contracts

-- An exchange contract of an export: valor in the contract's currency (moeda),
-- valor_cambio the agreed rate. An ACC (advance on the contract) is a debt to
-- the bank: sequencial_titulo_pagar is its payable title, in the same currency.
CREATE TABLE IF NOT EXISTS veska_fin.contrato_cambio (
    id_contrato_cambio      bigint PRIMARY KEY,
    numero_contrato         text    NOT NULL,
    codigo_empresa          bigint NOT NULL,
    tipo                    text    NOT NULL CHECK (tipo IN ('ACC', 'ACE', 'PRONTO')),
    moeda                   bigint NOT NULL,
    valor                   numeric  NOT NULL,
    valor_cambio            numeric  NOT NULL,
    data_contrato           timestamp(0)    NOT NULL,
    data_liquidacao         timestamp(0),
    sequencial_titulo_pagar bigint
);
CREATE INDEX IF NOT EXISTS ix_contrato_cambio_titulo
    ON veska_fin.contrato_cambio (sequencial_titulo_pagar);

-- What moved on a contract: the invoice proceeds applied to it, in the
-- contract's currency.
CREATE TABLE IF NOT EXISTS veska_fin.movimento_contrato_cambio (
    id_movimento_contrato_cambio bigint PRIMARY KEY,
    id_contrato_cambio           bigint NOT NULL,
    id_invoice                   bigint,
    data_movimento               timestamp(0)    NOT NULL,
    valor                        numeric  NOT NULL,
    historico                    text
);
CREATE INDEX IF NOT EXISTS ix_movimento_contrato_cambio_contrato
    ON veska_fin.movimento_contrato_cambio (id_contrato_cambio, data_movimento);
CREATE INDEX IF NOT EXISTS ix_movimento_contrato_cambio_invoice
    ON veska_fin.movimento_contrato_cambio (id_invoice, data_movimento);

-- ----------------------------------------------------- pre-dated cheques received

-- situacao 'A' in portfolio, 'D' deposited, 'V' returned unpaid. Open amount at
-- a date: valor less the baixa_cheque_pre rows up to that date.
CREATE TABLE IF NOT EXISTS veska_fin.cheque_pre (
    sequencial_cheque_pre     bigint PRIMARY KEY,
    codigo_empresa            bigint NOT NULL,
    codigo_empresa_local      bigint,
    codigo_cliente            bigint NOT NULL,
    sequencial_especie_titulo bigint NOT NULL,
    codigo_empenho            bigint NOT NULL,
    numero_cheque             text    NOT NULL,
    codigo_banco              text,
    agencia                   text,
    conta                     text,
    data                      timestamp(0)    NOT NULL,
    vencimento                timestamp(0)    NOT NULL,
    valor                     numeric  NOT NULL,
    situacao                  text    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'D', 'V')),
    observacao                text
);
CREATE INDEX IF NOT EXISTS ix_cheque_pre_empresa_vencimento
    ON veska_fin.cheque_pre (codigo_empresa, vencimento);

-- tipo 'D' deposited, 'R' redeemed in cash.
CREATE TABLE IF NOT EXISTS veska_fin.baixa_cheque_pre (
    sequencial_baixa      bigint PRIMARY KEY,
    sequencial_cheque_pre bigint NOT NULL,
    data                  timestamp(0)    NOT NULL,
    valor                 numeric  NOT NULL,
    tipo                  text    NOT NULL DEFAULT 'D' CHECK (tipo IN ('D', 'R'))
);
CREATE INDEX IF NOT EXISTS ix_baixa_cheque_pre_cheque
    ON veska_fin.baixa_cheque_pre (sequencial_cheque_pre, data);
