-- Foreign keys, after every table exists: the schemas refer to each other.
DO $$ BEGIN
    ALTER TABLE veska_fis.empresa ADD CONSTRAINT fk_empresa_codigo_empresa_matriz
        FOREIGN KEY (codigo_empresa_matriz) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fis.inconsistencia_pendente ADD CONSTRAINT fk_inconsistencia_pendente_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_ven.pedido ADD CONSTRAINT fk_pedido_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_ven.pedido ADD CONSTRAINT fk_pedido_codigo_cliente
        FOREIGN KEY (codigo_cliente) REFERENCES veska_fin.cliente (codigo_cliente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_ven.pedido ADD CONSTRAINT fk_pedido_codigo_indice
        FOREIGN KEY (codigo_indice) REFERENCES veska_fin.indice (codigo_indice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_ven.invoice ADD CONSTRAINT fk_invoice_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_ven.invoice ADD CONSTRAINT fk_invoice_codigo_indice
        FOREIGN KEY (codigo_indice) REFERENCES veska_fin.indice (codigo_indice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_ven.container ADD CONSTRAINT fk_container_sequencial_pedido
        FOREIGN KEY (sequencial_pedido) REFERENCES veska_ven.pedido (sequencial_pedido) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_ven.container ADD CONSTRAINT fk_container_id_invoice
        FOREIGN KEY (id_invoice) REFERENCES veska_ven.invoice (id_invoice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.processo_compra ADD CONSTRAINT fk_processo_compra_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.ordem_compra ADD CONSTRAINT fk_ordem_compra_codigo_fornecedor
        FOREIGN KEY (codigo_fornecedor) REFERENCES veska_mat.fornecedor (codigo_fornecedor) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.ordem_compra ADD CONSTRAINT fk_ordem_compra_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.pagamento_ordem ADD CONSTRAINT fk_pagamento_ordem_codigo_forma_pagamento
        FOREIGN KEY (codigo_forma_pagamento) REFERENCES veska_mat.forma_pagamento (codigo_forma_pagamento) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.pagamento_compra ADD CONSTRAINT fk_pagamento_compra_codigo_fornecedor
        FOREIGN KEY (codigo_fornecedor) REFERENCES veska_mat.fornecedor (codigo_fornecedor) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.pagamento_compra ADD CONSTRAINT fk_pagamento_compra_codigo_forma_pagamento
        FOREIGN KEY (codigo_forma_pagamento) REFERENCES veska_mat.forma_pagamento (codigo_forma_pagamento) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.nota_entrada ADD CONSTRAINT fk_nota_entrada_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.nota_entrada ADD CONSTRAINT fk_nota_entrada_codigo_fornecedor
        FOREIGN KEY (codigo_fornecedor) REFERENCES veska_mat.fornecedor (codigo_fornecedor) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.vencimentos_nota ADD CONSTRAINT fk_vencimentos_nota_sequencial_nota_entrada
        FOREIGN KEY (sequencial_nota_entrada) REFERENCES veska_mat.nota_entrada (sequencial_nota_entrada) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_mat.vencimentos_nota ADD CONSTRAINT fk_vencimentos_nota_sequencial_titulo_pagar
        FOREIGN KEY (sequencial_titulo_pagar) REFERENCES veska_fin.titulo_pagar (sequencial_titulo_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.cotacao_indice ADD CONSTRAINT fk_cotacao_indice_codigo_indice
        FOREIGN KEY (codigo_indice) REFERENCES veska_fin.indice (codigo_indice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.feriado ADD CONSTRAINT fk_feriado_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.parametros ADD CONSTRAINT fk_parametros_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.parametros ADD CONSTRAINT fk_parametros_ocorrencia_adiantamento
        FOREIGN KEY (ocorrencia_adiantamento) REFERENCES veska_fin.ocorrencia_pagar (id_ocorrencia_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.parametro_fluxo_caixa ADD CONSTRAINT fk_parametro_fluxo_caixa_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.prorrogacao_automatica ADD CONSTRAINT fk_prorrogacao_automatica_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.prorrogacao_automatica ADD CONSTRAINT fk_prorrogacao_automatica_sequencial_especie_titulo
        FOREIGN KEY (sequencial_especie_titulo) REFERENCES veska_fin.especie_titulo (sequencial_especie_titulo) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.prorrogacao_automatica ADD CONSTRAINT fk_prorrogacao_automatica_codigo_cliente
        FOREIGN KEY (codigo_cliente) REFERENCES veska_fin.cliente (codigo_cliente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.conta_corrente ADD CONSTRAINT fk_conta_corrente_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.conta_corrente ADD CONSTRAINT fk_conta_corrente_codigo_indice
        FOREIGN KEY (codigo_indice) REFERENCES veska_fin.indice (codigo_indice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.saldo_conta ADD CONSTRAINT fk_saldo_conta_sequencial_conta_corrente
        FOREIGN KEY (sequencial_conta_corrente) REFERENCES veska_fin.conta_corrente (sequencial_conta_corrente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.movimento_bancario ADD CONSTRAINT fk_movimento_bancario_sequencial_conta_corrente
        FOREIGN KEY (sequencial_conta_corrente) REFERENCES veska_fin.conta_corrente (sequencial_conta_corrente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.movimento_bancario ADD CONSTRAINT fk_movimento_bancario_codigo_especie_movimento
        FOREIGN KEY (codigo_especie_movimento) REFERENCES veska_fin.especie_movimento (codigo_especie_movimento) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.bordero ADD CONSTRAINT fk_bordero_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.bordero ADD CONSTRAINT fk_bordero_sequencial_conta_corrente
        FOREIGN KEY (sequencial_conta_corrente) REFERENCES veska_fin.conta_corrente (sequencial_conta_corrente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.bordero ADD CONSTRAINT fk_bordero_codigo_carteira
        FOREIGN KEY (codigo_carteira) REFERENCES veska_fin.carteira (codigo_carteira) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_receber ADD CONSTRAINT fk_titulo_receber_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_receber ADD CONSTRAINT fk_titulo_receber_codigo_empresa_local
        FOREIGN KEY (codigo_empresa_local) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_receber ADD CONSTRAINT fk_titulo_receber_codigo_cliente
        FOREIGN KEY (codigo_cliente) REFERENCES veska_fin.cliente (codigo_cliente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_receber ADD CONSTRAINT fk_titulo_receber_sequencial_especie_titulo
        FOREIGN KEY (sequencial_especie_titulo) REFERENCES veska_fin.especie_titulo (sequencial_especie_titulo) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_receber ADD CONSTRAINT fk_titulo_receber_codigo_empenho
        FOREIGN KEY (codigo_empenho) REFERENCES veska_ger.empenho (codigo_empenho) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_receber ADD CONSTRAINT fk_titulo_receber_sequencial_bordero
        FOREIGN KEY (sequencial_bordero) REFERENCES veska_fin.bordero (sequencial_bordero) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_receber ADD CONSTRAINT fk_titulo_receber_id_especie_cobranca
        FOREIGN KEY (id_especie_cobranca) REFERENCES veska_fin.especie_cobranca (id_especie_cobranca) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.recebimento_titulo ADD CONSTRAINT fk_recebimento_titulo_sequencial_titulo_receber
        FOREIGN KEY (sequencial_titulo_receber) REFERENCES veska_fin.titulo_receber (sequencial_titulo_receber) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.recebimento_titulo ADD CONSTRAINT fk_recebimento_titulo_sequencial_conta_corrente
        FOREIGN KEY (sequencial_conta_corrente) REFERENCES veska_fin.conta_corrente (sequencial_conta_corrente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.relacionamento_titulo_receber ADD CONSTRAINT fk_relacionamento_titulo_receber_sequencial_titulo_receber
        FOREIGN KEY (sequencial_titulo_receber) REFERENCES veska_fin.titulo_receber (sequencial_titulo_receber) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.relacionamento_titulo_receber ADD CONSTRAINT fk_relacionamento_titulo_receber_sequencial_pedido
        FOREIGN KEY (sequencial_pedido) REFERENCES veska_ven.pedido (sequencial_pedido) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_pagar ADD CONSTRAINT fk_titulo_pagar_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_pagar ADD CONSTRAINT fk_titulo_pagar_codigo_empresa_local
        FOREIGN KEY (codigo_empresa_local) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_pagar ADD CONSTRAINT fk_titulo_pagar_codigo_fornecedor
        FOREIGN KEY (codigo_fornecedor) REFERENCES veska_mat.fornecedor (codigo_fornecedor) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_pagar ADD CONSTRAINT fk_titulo_pagar_sequencial_especie_titulo
        FOREIGN KEY (sequencial_especie_titulo) REFERENCES veska_fin.especie_titulo (sequencial_especie_titulo) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_pagar ADD CONSTRAINT fk_titulo_pagar_codigo_indice
        FOREIGN KEY (codigo_indice) REFERENCES veska_fin.indice (codigo_indice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.titulo_pagar ADD CONSTRAINT fk_titulo_pagar_sequencial_nota_entrada
        FOREIGN KEY (sequencial_nota_entrada) REFERENCES veska_mat.nota_entrada (sequencial_nota_entrada) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.pagamento_titulo ADD CONSTRAINT fk_pagamento_titulo_sequencial_titulo_pagar
        FOREIGN KEY (sequencial_titulo_pagar) REFERENCES veska_fin.titulo_pagar (sequencial_titulo_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.pagamento_titulo ADD CONSTRAINT fk_pagamento_titulo_sequencial_conta_corrente
        FOREIGN KEY (sequencial_conta_corrente) REFERENCES veska_fin.conta_corrente (sequencial_conta_corrente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.custo_titulo_pagar ADD CONSTRAINT fk_custo_titulo_pagar_sequencial_titulo_pagar
        FOREIGN KEY (sequencial_titulo_pagar) REFERENCES veska_fin.titulo_pagar (sequencial_titulo_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.custo_titulo_pagar ADD CONSTRAINT fk_custo_titulo_pagar_codigo_empenho
        FOREIGN KEY (codigo_empenho) REFERENCES veska_ger.empenho (codigo_empenho) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.historico_ocorrencia ADD CONSTRAINT fk_historico_ocorrencia_sequencial_titulo_pagar
        FOREIGN KEY (sequencial_titulo_pagar) REFERENCES veska_fin.titulo_pagar (sequencial_titulo_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.historico_ocorrencia ADD CONSTRAINT fk_historico_ocorrencia_id_ocorrencia_pagar
        FOREIGN KEY (id_ocorrencia_pagar) REFERENCES veska_fin.ocorrencia_pagar (id_ocorrencia_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.pagamento_eletronico ADD CONSTRAINT fk_pagamento_eletronico_sequencial_conta_corrente
        FOREIGN KEY (sequencial_conta_corrente) REFERENCES veska_fin.conta_corrente (sequencial_conta_corrente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.item_pagamento_eletronico ADD CONSTRAINT fk_item_pagamento_eletronico_sequencial_pagamento
        FOREIGN KEY (sequencial_pagamento) REFERENCES veska_fin.pagamento_eletronico (sequencial_pagamento) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.item_pagamento_eletronico ADD CONSTRAINT fk_item_pagamento_eletronico_sequencial_titulo_pagar
        FOREIGN KEY (sequencial_titulo_pagar) REFERENCES veska_fin.titulo_pagar (sequencial_titulo_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.contrato_cambio ADD CONSTRAINT fk_contrato_cambio_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.contrato_cambio ADD CONSTRAINT fk_contrato_cambio_moeda
        FOREIGN KEY (moeda) REFERENCES veska_fin.indice (codigo_indice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.contrato_cambio ADD CONSTRAINT fk_contrato_cambio_sequencial_titulo_pagar
        FOREIGN KEY (sequencial_titulo_pagar) REFERENCES veska_fin.titulo_pagar (sequencial_titulo_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.movimento_contrato_cambio ADD CONSTRAINT fk_movimento_contrato_cambio_id_contrato_cambio
        FOREIGN KEY (id_contrato_cambio) REFERENCES veska_fin.contrato_cambio (id_contrato_cambio) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.movimento_contrato_cambio ADD CONSTRAINT fk_movimento_contrato_cambio_id_invoice
        FOREIGN KEY (id_invoice) REFERENCES veska_ven.invoice (id_invoice) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.cheque_pre ADD CONSTRAINT fk_cheque_pre_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.cheque_pre ADD CONSTRAINT fk_cheque_pre_codigo_empresa_local
        FOREIGN KEY (codigo_empresa_local) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.cheque_pre ADD CONSTRAINT fk_cheque_pre_codigo_cliente
        FOREIGN KEY (codigo_cliente) REFERENCES veska_fin.cliente (codigo_cliente) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.cheque_pre ADD CONSTRAINT fk_cheque_pre_sequencial_especie_titulo
        FOREIGN KEY (sequencial_especie_titulo) REFERENCES veska_fin.especie_titulo (sequencial_especie_titulo) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.cheque_pre ADD CONSTRAINT fk_cheque_pre_codigo_empenho
        FOREIGN KEY (codigo_empenho) REFERENCES veska_ger.empenho (codigo_empenho) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_fin.baixa_cheque_pre ADD CONSTRAINT fk_baixa_cheque_pre_sequencial_cheque_pre
        FOREIGN KEY (sequencial_cheque_pre) REFERENCES veska_fin.cheque_pre (sequencial_cheque_pre) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.ordem_compra_gado ADD CONSTRAINT fk_ordem_compra_gado_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.ordem_compra_gado ADD CONSTRAINT fk_ordem_compra_gado_id_entidade_proprietario
        FOREIGN KEY (id_entidade_proprietario) REFERENCES veska_ven.entidade (id_entidade) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.item_ordem_compra_gado ADD CONSTRAINT fk_item_ordem_compra_gado_id_ordem_compra_gado
        FOREIGN KEY (id_ordem_compra_gado) REFERENCES veska_pec.ordem_compra_gado (id_ordem_compra_gado) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.forma_pagamento_ordem_compra ADD CONSTRAINT fk_forma_pagamento_ordem_compra_id_ordem_compra_gado
        FOREIGN KEY (id_ordem_compra_gado) REFERENCES veska_pec.ordem_compra_gado (id_ordem_compra_gado) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.forma_pagamento_ordem_compra ADD CONSTRAINT fk_forma_pagamento_ordem_compra_codigo_forma_pagamento
        FOREIGN KEY (codigo_forma_pagamento) REFERENCES veska_mat.forma_pagamento (codigo_forma_pagamento) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.acerto ADD CONSTRAINT fk_acerto_id_ordem_compra_gado
        FOREIGN KEY (id_ordem_compra_gado) REFERENCES veska_pec.ordem_compra_gado (id_ordem_compra_gado) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.acerto_forma_pagamento ADD CONSTRAINT fk_acerto_forma_pagamento_id_acerto
        FOREIGN KEY (id_acerto) REFERENCES veska_pec.acerto (id_acerto) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.acerto_forma_pagamento ADD CONSTRAINT fk_acerto_forma_pagamento_sequencial_titulo_pagar
        FOREIGN KEY (sequencial_titulo_pagar) REFERENCES veska_fin.titulo_pagar (sequencial_titulo_pagar) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.acerto_nota_fiscal ADD CONSTRAINT fk_acerto_nota_fiscal_id_acerto
        FOREIGN KEY (id_acerto) REFERENCES veska_pec.acerto (id_acerto) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska_pec.acerto_nota_fiscal ADD CONSTRAINT fk_acerto_nota_fiscal_sequencial_nota_entrada
        FOREIGN KEY (sequencial_nota_entrada) REFERENCES veska_mat.nota_entrada (sequencial_nota_entrada) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$ BEGIN
    ALTER TABLE veska.usuario_empresa ADD CONSTRAINT fk_usuario_empresa_codigo_empresa
        FOREIGN KEY (codigo_empresa) REFERENCES veska_fis.empresa (codigo_empresa) DEFERRABLE;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
