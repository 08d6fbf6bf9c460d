// Purchase forecasts: payments that are only foreseen, from supply orders
// approved and sent but not invoiced, and from cattle orders not yet settled
// into approved payables. Both give approved payment rows.
#include "sources.h"

namespace veska::cashflow {

namespace {

// What is still to be received of each order, valued at order prices: an
// item not received at all counts in full, one received in part counts its
// missing quantity, one received beyond its quantity counts in full.
const char* const kOpenItems = R"SQL(sum(case when i.quantidade_recebida = 0 then i.valor_total
                                when i.quantidade_recebida <= i.quantidade
                                then (i.quantidade - i.quantidade_recebida) * i.valor_unitario
                                else i.valor_total end))SQL";

QString openOrderValue() {
    return QStringLiteral(
               "select i.ano_ordem_compra, i.numero_ordem_compra,\n                       ") +
           QString::fromLatin1(kOpenItems) +
           QStringLiteral(" valor_aberto\n                  from veska_mat.item_compra i\n"
                          "                 group by i.ano_ordem_compra, i.numero_ordem_compra");
}

// The documents of the asked days need the open value of their own orders
// only: asked order by order.
QString openValueOfTheOrder() {
    return QStringLiteral("(select ") + QString::fromLatin1(kOpenItems) +
           QStringLiteral("\n                  from veska_mat.item_compra i\n"
                          "                 where i.ano_ordem_compra = o.ano_ordem_compra\n"
                          "                   and i.numero_ordem_compra = o.numero_ordem_compra)");
}

QString supplyFamily(const QString& comment, const QString& installments, Layout layout) {
    // The orders still to be forecast, with their installments.
    const QString tables = fillTemplate(QStringLiteral(R"SQL(          from veska_mat.ordem_compra o
          join {INSTALLMENTS}
          join veska_mat.forma_pagamento f on f.codigo_forma_pagamento = p.codigo_forma_pagamento)SQL"),
                                        {{"INSTALLMENTS", installments}});
    const QString filters = fillTemplate(
        QStringLiteral(R"SQL(         where :previsao_compras = 'S'
           and {LOCAL}
           and {PERMISSION}
           and o.enviada = 1
           and o.aprovado = 'S'
           and o.data_baixa is null
           and exists (select 1 from veska_mat.item_compra i
                        where i.ano_ordem_compra = o.ano_ordem_compra
                          and i.numero_ordem_compra = o.numero_ordem_compra
                          and i.aprovado = 1
                          and i.quantidade_recebida < i.quantidade){WINDOW})SQL"),
        {{"LOCAL", localCompanyFilter("o.codigo_empresa")},
         {"PERMISSION", permissionFilter("o")},
         // A forecast counts on its date moved past weekends and holidays.
         {"WINDOW", layout == Layout::Documents
                        ? QStringLiteral("\n           and ") +
                              documentsWindow(QStringLiteral("nvl(p.data, o.previsao_entrega + "
                                                             "f.dias)"),
                                              QStringLiteral("31"))
                        : QString()}});
    const QString nominal = QStringLiteral("nvl(p.data, o.previsao_entrega + f.dias)");
    const bool documents = layout == Layout::Documents;
    return fillTemplate(
        QStringLiteral(R"SQL(/* {COMMENT} */
        select d.data,
               round({OPEN_VALUE} * p.percentual_pagamento / 100, 2) valor,
               o.numero_ordem_compra, o.data_emissao, o.codigo_fornecedor, o.observacao{NOMINAL_COLUMN}
{TABLES}{OPEN_JOIN}
          left join ({DUE_DATES}) d on d.empresa = o.codigo_empresa and d.vencimento = {NOMINAL}
{FILTERS})SQL"),
        {{"COMMENT", comment},
         {"TABLES", tables},
         {"FILTERS", filters},
         {"OPEN_VALUE", documents ? openValueOfTheOrder() : QStringLiteral("ab.valor_aberto")},
         {"OPEN_JOIN", documents ? QString()
                                 : QStringLiteral("\n          join ({OPEN}) ab\n            on "
                                                  "ab.ano_ordem_compra = o.ano_ordem_compra and "
                                                  "ab.numero_ordem_compra = "
                                                  "o.numero_ordem_compra")},
         {"OPEN", openOrderValue()},
         {"NOMINAL_COLUMN",
          layout == Layout::Documents
              ? QStringLiteral(", ") + nominal + QStringLiteral(" vencimento, o.ano_ordem_compra")
              : QString()},
         {"NOMINAL", nominal},
         {"DUE_DATES", dueDates(QStringLiteral("o.codigo_empresa"), nominal,
                                tables + u'\n' + filters, QString())}});
}

// The installments of the cattle orders still to be forecast, one row per
// installment group, with its pass: 1 for the installments agreed inside the
// period, 2 for the others (agreed outside it, or not agreed at all).
QString cattleInstallments() {
    return fillTemplate(
        QStringLiteral(
            R"SQL(select o.id_ordem_compra_gado, o.codigo_empresa, emp.razao_social nome_empresa,
                               o.data_abate, o.id_entidade_proprietario, ent.nome, ent.codigo_entidade,
                               o.data_emissao, o.observacao, f.data data_parcela, fp.dias, f.porcentagem,
                               case when f.data between :data_inicial and :data_final then 1 else 2 end passe,
                               dd.data d, sum(iv.valor) v
                          from veska_pec.ordem_compra_gado o
                          join veska_pec.forma_pagamento_ordem_compra f
                            on f.id_ordem_compra_gado = o.id_ordem_compra_gado
                          join veska_mat.forma_pagamento fp on fp.codigo_forma_pagamento = f.codigo_forma_pagamento
                          left join ({DUE_DATES}) dd
                            on dd.empresa = o.codigo_empresa
                           and dd.vencimento = nvl(trunc(f.data), trunc(o.data_abate) + fp.dias)
                          join veska_fis.empresa emp on emp.codigo_empresa = o.codigo_empresa
                          join veska_ven.entidade ent on ent.id_entidade = o.id_entidade_proprietario
                          join (select it.id_ordem_compra_gado,
                                       round(sum(it.peso_medio * it.valor_arroba * it.quantidade), 2) valor
                                  from veska_pec.item_ordem_compra_gado it
                                 group by it.id_ordem_compra_gado) iv
                            on iv.id_ordem_compra_gado = o.id_ordem_compra_gado
                         where :previsao_gado = 'S'
                           and o.situacao <> 'CA'
                           and o.tipo_abate = 'P'
                           and {SELECTION}
                           and {PERMISSION}
                           and not exists (
                               select 1 from veska_pec.acerto ac
                                where ac.id_ordem_compra_gado = o.id_ordem_compra_gado
                                  and ac.cancelado = 0
                                  and ac.data <= :data_base
                                  and (exists (select 1 from veska_pec.acerto_forma_pagamento afp
                                                 join veska_fin.titulo_pagar tp
                                                   on tp.sequencial_titulo_pagar = afp.sequencial_titulo_pagar
                                                where afp.id_acerto = ac.id_acerto
                                                  and tp.situacao_aprovacao = 'A')
                                       or exists (select 1 from veska_pec.acerto_nota_fiscal anf
                                                    join veska_mat.vencimentos_nota vn
                                                      on vn.sequencial_nota_entrada = anf.sequencial_nota_entrada
                                                    join veska_fin.titulo_pagar tn
                                                      on tn.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
                                                   where anf.id_acerto = ac.id_acerto
                                                     and anf.tipo_nota <> 'C'
                                                     and tn.situacao_aprovacao = 'A')))
                         group by o.id_ordem_compra_gado, o.codigo_empresa, emp.razao_social, o.data_abate,
                                  o.id_entidade_proprietario, ent.nome, ent.codigo_entidade, o.data_emissao,
                                  o.observacao, f.data, fp.dias, f.porcentagem, dd.data)SQL"),
        {{"SELECTION", selectionFilter("o")},
         {"PERMISSION", permissionFilter("o")},
         // The due date passes through the routine twice: the installment's
         // date, then that date once more (as the forecast groups it).
         {"DUE_DATES",
          fillTemplate(
              QStringLiteral(
                  "select o.codigo_empresa empresa, {NOMINAL} vencimento,\n"
                  "       veska_fin.pkg_financeiro.vencimento_prorrogado(o.codigo_empresa,\n"
                  "           veska_fin.pkg_financeiro.vencimento_prorrogado(o.codigo_empresa, "
                  "{NOMINAL})) data\n"
                  "  from veska_pec.ordem_compra_gado o\n"
                  "  join veska_pec.forma_pagamento_ordem_compra f on f.id_ordem_compra_gado = "
                  "o.id_ordem_compra_gado\n"
                  "  join veska_mat.forma_pagamento fp on fp.codigo_forma_pagamento = "
                  "f.codigo_forma_pagamento\n"
                  " where :previsao_gado = 'S' and o.situacao <> 'CA' and o.tipo_abate = 'P'\n"
                  " group by o.codigo_empresa, {NOMINAL}"),
              {{"NOMINAL",
                QStringLiteral("nvl(trunc(f.data), trunc(o.data_abate) + fp.dias)")}})}});
}

// The owner's advances at a company: advances paid in cash (no entry invoice)
// issued by the end of the period, plus the part already paid of advances tied
// to an invoice and still partly open. An advance whose use the company has
// recorded as an occurrence no longer counts. The owner is the supplier whose
// code is the entity's code.
const char* const kAdvances = R"SQL(select tp.codigo_fornecedor, tp.codigo_empresa,
                       sum(case when tp.data_emissao <= :data_final and tp.sequencial_nota_entrada is null
                                then nvl(tp.valor, 0) else 0 end)
                     + sum(case when tp.sequencial_nota_entrada is not null
                                 and VESKA_FIN.VALOR_ABERTO(tp.sequencial_titulo_pagar) > 0
                                then nvl(tp.valor, 0) - nvl(VESKA_FIN.VALOR_ABERTO(tp.sequencial_titulo_pagar), 0)
                                else 0 end) adiantamento
                  from veska_fin.titulo_pagar tp
                  join veska_mat.fornecedor fo on fo.codigo_fornecedor = tp.codigo_fornecedor
                  join veska_fis.empresa em on em.codigo_empresa = tp.codigo_empresa
                 where tp.origem = 'A'
                   and not exists (select 1 from veska_fin.historico_ocorrencia h
                                     join veska_fin.parametros pa on pa.codigo_empresa = tp.codigo_empresa
                                    where h.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
                                      and h.id_ocorrencia_pagar = pa.ocorrencia_adiantamento)
                   and exists (select 1 from veska_fin.custo_titulo_pagar ct
                                 join veska_ger.empenho eg on eg.codigo_empenho = ct.codigo_empenho
                                where ct.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
                 group by tp.codigo_fornecedor, tp.codigo_empresa)SQL";

} // namespace

QString supplyForecast(Layout layout) {
    const bool analytic = layout == Layout::Analytic;
    const QString direct = supplyFamily(
        QStringLiteral("o.c. direta"),
        QStringLiteral("veska_mat.pagamento_ordem p\n            on p.ano_ordem_compra = "
                       "o.ano_ordem_compra and p.numero_ordem_compra = o.numero_ordem_compra"),
        layout);
    const QString process = supplyFamily(
        QStringLiteral("o.c. com processo compra"),
        QStringLiteral("veska_mat.pagamento_compra p\n            on p.ano_processo = "
                       "o.ano_processo and p.numero_processo = o.numero_processo\n           and "
                       "p.codigo_fornecedor = o.codigo_fornecedor"),
        layout);
    const QString documents =
        QStringLiteral("'Previsão suprimentos' especie, x.data, x.vencimento data_vencimento, 0 "
                       "dias_floating,\n       0 dias_prorrogacao, x.data_emissao,\n       "
                       "'OC(Supr) ' || to_char(x.numero_ordem_compra, '999999999') "
                       "numero_documento,\n       x.codigo_fornecedor codigo_entidade, "
                       "fo.razao_social, x.observacao, 'D' tipo, 'A' situacao_aprovacao,\n"
                       "       x.valor, ") +
        periodClassOf("x.data") +
        QStringLiteral(" tipo_data,\n       'ordem_compra:' || x.ano_ordem_compra || '/' || "
                       "x.numero_ordem_compra chave");
    const QString outer =
        layout == Layout::Documents ? documents
        : analytic
            ? QStringLiteral("2 ordem, x.data data_vencimento, x.data_emissao,\n       'OC(Supr) "
                             "' || to_char(x.numero_ordem_compra, '999999999') "
                             "numero_documento,\n       x.codigo_fornecedor codigo_entidade, "
                             "fo.razao_social, x.observacao, 'D' tipo, 'A' situacao_aprovacao,\n"
                             "       x.valor, ") +
                  periodClassOf("x.data") + QStringLiteral(" tipo_data")
            : QStringLiteral("x.data, 'D' tipo, 'A' situacao_aprovacao, x.valor, ") +
                  periodClassOf("x.data") + QStringLiteral(" tipo_data");
    return QStringLiteral(
               "/* Previsões Compra Materiais */\nselect %1\n  from (%2\n        union all\n"
               "        %3) x%4")
        .arg(outer, direct, process,
             analytic ? QStringLiteral("\n  join veska_mat.fornecedor fo on fo.codigo_fornecedor = "
                                       "x.codigo_fornecedor")
             : layout == Layout::Documents
                 ? QStringLiteral("\n  left join veska_mat.fornecedor fo on fo.codigo_fornecedor = "
                                  "x.codigo_fornecedor")
                 : QString());
}

// The cattle forecast nets each owner's advances against the foreseen
// installments. Within each pass, an owner's groups are taken in order of
// slaughter date across companies; with S(k) the running sum of what is
// foreseen up to the k-th group and A the group's advance, the group pays
//   VALOR(k) = max(0, min(previsto(k), S(k) - A))
// so the advance covers the first groups, the group in which it runs out pays
// its uncovered part, and the groups after it pay in full. Example, A = 100:
//   previsto 60, 60  ->  VALOR 0, 20        (S - A: -40, 20)
//   previsto 30, 30, 60 -> VALOR 0, 0, 20   (S - A: -70, -40, 20)
QString cattleForecast(Layout layout) {
    const bool analytic = layout == Layout::Analytic;
    // The analytic groups are finer, one per order, so that the allocation runs
    // over the owner's orders one by one.
    // The documents are finer still: one per order and nominal due date. An
    // owner's groups in the synthetic report are runs of these in the same
    // order, and the allocation pays of a run the part of its foreseen sum
    // above the advance, so the orders' amounts add up to their group's.
    const bool documents = layout == Layout::Documents;
    const QString nominal =
        QStringLiteral("nvl(trunc(i.data_parcela), trunc(i.data_abate) + i.dias)");
    const QString orderKeys =
        analytic || documents
            ? QStringLiteral(", i.id_ordem_compra_gado, i.data_emissao, i.observacao")
            : QString();
    const QString text = QStringLiteral(R"SQL(/* Previsões Compra Gado */
select {OUTER}
  from (select a.*,
               greatest(0, least(a.previsto,
                   sum(a.previsto) over (partition by a.passe, a.id_entidade_proprietario
                                         order by a.data_abate, a.d, a.codigo_empresa{TIE}
                                         rows between unbounded preceding and current row)
                   - a.adiantamento)) valor
          from (select g.*, nvl(ad.adiantamento, 0) adiantamento
                  from (select i.passe, i.codigo_empresa, i.nome_empresa, i.d, i.data_abate,
                               i.id_entidade_proprietario, i.nome, i.codigo_entidade{KEYS},
                               sum(i.v * i.porcentagem / 100) previsto
                          from ({INSTALLMENTS}) i
                         group by i.passe, i.codigo_empresa, i.nome_empresa, i.d, i.data_abate,
                                  i.id_entidade_proprietario, i.nome, i.codigo_entidade{GROUP_KEYS}) g
                  left join ({ADVANCES}) ad
                    on ad.codigo_fornecedor = g.codigo_entidade and ad.codigo_empresa = g.codigo_empresa) a) x
 group by {GROUP})SQL");
    const QString outer =
        analytic
            ? QStringLiteral("2 ordem, x.d data_vencimento, x.data_emissao,\n       'OC(Gado) ' || "
                             "to_char(x.id_ordem_compra_gado, '999999999') numero_documento,\n"
                             "       x.codigo_entidade, x.nome razao_social, x.observacao, 'D' "
                             "tipo, 'A' situacao_aprovacao,\n       sum(x.valor) valor, ") +
                  periodClassOf("x.d") + QStringLiteral(" tipo_data")
            : QStringLiteral("x.d data, 'D' tipo, 'A' situacao_aprovacao, sum(x.valor) valor, ") +
                  periodClassOf("x.d") + QStringLiteral(" tipo_data");
    if (documents)
        return fillTemplate(
            text,
            {{"OUTER",
              QStringLiteral("'Previsão gado' especie, x.d data, x.vencimento data_vencimento, 0 "
                             "dias_floating,\n       0 dias_prorrogacao, x.data_emissao,\n       "
                             "'OC(Gado) ' || to_char(x.id_ordem_compra_gado, '999999999') "
                             "numero_documento,\n       x.codigo_entidade, x.nome razao_social, "
                             "x.observacao, 'D' tipo, 'A' situacao_aprovacao,\n       "
                             "sum(x.valor) valor, ") +
                  periodClassOf("x.d") +
                  QStringLiteral(" tipo_data,\n       'ordem_compra_gado:' || "
                                 "x.id_ordem_compra_gado chave")},
             {"TIE", QStringLiteral(", a.id_ordem_compra_gado, a.vencimento")},
             {"KEYS", orderKeys + QStringLiteral(", ") + nominal + QStringLiteral(" vencimento")},
             {"GROUP_KEYS", orderKeys + QStringLiteral(", ") + nominal},
             {"INSTALLMENTS", cattleInstallments()},
             {"ADVANCES", QString::fromLatin1(kAdvances)},
             {"GROUP", QStringLiteral("x.d, x.vencimento, x.data_emissao, x.id_ordem_compra_gado, "
                                      "x.codigo_entidade, x.nome, x.observacao")}});
    return fillTemplate(
        text, {{"OUTER", outer},
               {"TIE", analytic ? QStringLiteral(", a.id_ordem_compra_gado") : QString()},
               {"KEYS", orderKeys.isEmpty() ? QString() : orderKeys},
               {"GROUP_KEYS", orderKeys},
               {"INSTALLMENTS", cattleInstallments()},
               {"ADVANCES", QString::fromLatin1(kAdvances)},
               {"GROUP", analytic ? QStringLiteral("x.d, x.data_emissao, x.id_ordem_compra_gado, "
                                                   "x.codigo_entidade, x.nome, x.observacao")
                                  : QStringLiteral("x.d")}});
}

} // namespace veska::cashflow
