-- Schema veska_ger: commitments (budget allocations).

-- fluxo_caixa = 1: documents charged to this commitment count in the cash flow.
CREATE TABLE IF NOT EXISTS veska_ger.empenho (
    codigo_empenho bigint PRIMARY KEY,
    descricao      text    NOT NULL,
    tipo           text    NOT NULL CHECK (tipo IN ('R', 'D')), -- receita / despesa
    fluxo_caixa    bigint NOT NULL DEFAULT 1 CHECK (fluxo_caixa IN (0, 1))
);
