#include "sources.h"

namespace veska::cashflow {

// --- Filters shared by the sources ---------------------------------------------

// Companies chosen in the form (key 2 of the selection-key table), when any.
QString selectionFilter(const QString& alias) {
    return QStringLiteral("(:filtrarEmpresa = 0 or (:filtrarEmpresa = 1 and %1.codigo_empresa in "
                          "(select ci.numero from veska.clausula_in ci where ci.chave = 2)))")
        .arg(alias);
}

// The companies the user may see. Asked per row (EXISTS) an engine reads the
// documents in their stored order; asked as a list (IN) it may go company by
// company through an index on the company, which pays when the source also
// bounds that index's next column (payables by due date) and costs when it
// reads most of the table (receivables of every due date).
QString permissionFilter(const QString& alias, PermissionForm form) {
    if (form == PermissionForm::List)
        return QStringLiteral("%1.codigo_empresa in (select ep.codigo_empresa from "
                              "veska.empresas_permitidas ep)")
            .arg(alias);
    return QStringLiteral("exists (select 1 from veska.empresas_permitidas ep "
                          "where ep.codigo_empresa = %1.codigo_empresa)")
        .arg(alias);
}

// The local company, or any when it is 0; a NULL local company never matches.
QString localCompanyFilter(const QString& column) {
    return QStringLiteral("%1 = case when :empresa_local = 0 then %1 else :empresa_local end")
        .arg(column);
}

// The class of a movement against the period.
QString periodClassOf(const QString& date) {
    return QStringLiteral("case when %1 < :data_inicial then 'VC' when %1 > :data_final then 'AV' "
                          "else 'PR' end")
        .arg(date);
}

// Replaces each {NAME} of a text by its value.
QString fillTemplate(QString text, const std::vector<std::pair<QString, QString>>& values) {
    for (const auto& [name, value] : values)
        text.replace(u'{' + name + u'}', value);
    return text;
}

// The effective due dates of a source's documents, one call of
// vencimento_prorrogado per (company, nominal date) pair rather than per
// document: {COMPANY} and {NOMINAL} are expressions over {FROM}, which holds
// the source's tables with filters that keep every document the source may
// take. {EXTRA} is added to the nominal date inside the call only. The pairs
// are left-joined back to the documents on (empresa, vencimento), so that a
// document without a nominal date keeps a NULL date, as the call would give.
QString dueDates(const QString& company, const QString& nominal, const QString& from,
                 const QString& extra) {
    return fillTemplate(
        QStringLiteral("select {COMPANY} empresa, {NOMINAL} vencimento,\n"
                       "       veska_fin.pkg_financeiro.vencimento_prorrogado({COMPANY}, "
                       "{NOMINAL}{EXTRA}) data\n{FROM}\n group by {COMPANY}, {NOMINAL}"),
        {{"COMPANY", company}, {"NOMINAL", nominal}, {"FROM", from}, {"EXTRA", extra}});
}

// What each layout keeps of a source's rows: the synthetic report shows the
// period and the overdue receipts, never what falls due after the period; the
// analytic report only the period. A row it drops needs no amount, so the
// amount routine runs only where the row can show (`date` is the class date).
QString amountWhereShown(Layout layout, const QString& date, const QString& amount) {
    if (layout == Layout::Documents)
        return QStringLiteral("case when %1 then %2 end")
            .arg(listedDocument(periodClassOf(date), date), amount);
    return layout == Layout::Analytic
               ? QStringLiteral("case when %1 between :data_inicial and :data_final then %2 end")
                     .arg(date, amount)
               : QStringLiteral("case when %1 <= :data_final then %2 end").arg(date, amount);
}

// The own due dates of the documents that can count on the asked days: a
// document never counts before its own due date, so none due after the last
// asked day (or, for the overdue ones, after the period's start); and it
// counts at most `latest` days after it (its float, and the weekends and
// holidays that follow: no run of them lasts a month), so none due long
// before the first asked day.
QString documentsWindow(const QString& due, const QString& latest) {
    return QStringLiteral("%1 between :dia_inicial - case when :atrasados = 0 then %2 else 100000 "
                          "end\n       and case when :atrasados = 1 then :data_inicial else "
                          ":dia_final end")
        .arg(due, latest);
}

// The documents listed: the overdue receipts (class 'VC'), or those of the
// asked days inside the period, or (:atrasados = 2) both.
QString listedDocument(const QString& classOf, const QString& date) {
    return QStringLiteral("((:atrasados in (1, 2) and %1 = 'VC') or (:atrasados in (0, 2) and %1 = "
                          "'PR' and %2 between :dia_inicial and :dia_final))")
        .arg(classOf, date);
}

// The customer's name: the analytic report lists only documents whose
// customer exists; the documents behind the synthetic report list every one
// the report counts, with the name where there is one.
QString customerJoin(Layout layout, const QString& alias, const QString& indent) {
    if (layout == Layout::Synthetic)
        return QString();
    return indent +
           (layout == Layout::Documents ? QStringLiteral("left join") : QStringLiteral("join")) +
           QStringLiteral(" veska_fin.cliente cl on cl.codigo_cliente = %1.codigo_cliente")
               .arg(alias);
}

// --- Receivable titles -----------------------------------------------------------

// Every local company's nominal due dates in the documents' window, with every
// collection float.
QString receivablePairs(const QString& window) {
    return QStringLiteral("  from (select distinct t.codigo_empresa_local, t.data_vencimento\n"
                          "          from veska_fin.titulo_receber t\n         where ") +
           localCompanyFilter("t.codigo_empresa_local") + QStringLiteral("\n           and ") +
           window +
           QStringLiteral(") k,\n       (select 0 floating from dual\n         union\n"
                          "        select ec.floating from veska_fin.especie_cobranca ec) fl");
}

QString receivableTitles(Layout layout, DocumentsReach reach) {
    const bool analytic = layout == Layout::Analytic;
    // The documents of a whole period, or of its overdue receipts, are most
    // of the titles: they are read in their stored order, as the synthetic
    // statement reads them, rather than found date by date.
    const bool byDate = layout == Layout::Documents && reach == DocumentsReach::Days;
    const QString text = QStringLiteral(R"SQL(
/* Titulos a Receber */
select {OUTER}
  from {TITLES}
  join veska_fin.especie_titulo e on e.sequencial_especie_titulo = t.sequencial_especie_titulo
  join veska_ger.empenho m on m.codigo_empenho = t.codigo_empenho{CUSTOMER}
  left join veska_fin.bordero b on b.sequencial_bordero = t.sequencial_bordero
  left join veska_fin.carteira c on c.codigo_carteira = b.codigo_carteira
  left join veska_fin.especie_cobranca ec on ec.id_especie_cobranca = t.id_especie_cobranca
{DUE_JOIN}
 where nvl(c.deduz_fluxo_caixa, 1) = 1
   and t.data_emissao <= :data_base
   and {SELECTION}
   and {PERMISSION}
   and {LOCAL}
   and t.origem <> 'A'
   and m.fluxo_caixa = 1
   and not exists (select 1
                     from veska_fin.relacionamento_titulo_receber r
                     join veska_ven.pedido p on p.sequencial_pedido = r.sequencial_pedido
                    where r.sequencial_titulo_receber = t.sequencial_titulo_receber
                      and exists (select 1 from veska_ven.container k
                                   where k.sequencial_pedido = p.sequencial_pedido)){EXTRA})SQL");
    const QString valor =
        amountWhereShown(layout, QStringLiteral("d.data"),
                         QStringLiteral("veska_fin.pkg_titulo_receber.valor_aberto("
                                        "t.sequencial_titulo_receber, :data_base)")) +
        QStringLiteral(" valor, ") + periodClassOf("d.data") + QStringLiteral(" tipo_data");
    // The titles' bank float is at most the largest of the collection kinds.
    const QString window = documentsWindow(
        QStringLiteral("t.data_vencimento"),
        QStringLiteral("(select nvl(max(ecw.floating), 0) + 31 from veska_fin.especie_cobranca "
                       "ecw)"));
    const QString extra = analytic ? QStringLiteral("\n   and t.data_vencimento >= :data_inicial\n"
                                                    "   and nvl(:p_receber, 0) = 1")
                          : layout == Layout::Documents
                              ? QStringLiteral("\n   and ") + window +
                                    (byDate ? QStringLiteral("\n   and d.floating = "
                                                             "nvl(ec.floating, 0)")
                                            : QString())
                              : QString();
    const QString outer =
        analytic ? QStringLiteral("1 ordem, d.data data_vencimento, t.data_emissao, "
                                  "t.numero_titulo numero_documento,\n       "
                                  "t.codigo_cliente codigo_entidade, cl.razao_social, "
                                  "t.observacao, 'R' tipo, 'A' situacao_aprovacao,\n"
                                  "       ") +
                       valor
        : layout == Layout::Documents
            ? QStringLiteral("'Título a receber' especie, d.data, t.data_vencimento, "
                             "nvl(ec.floating, 0) dias_floating,\n       0 dias_prorrogacao, "
                             "t.data_emissao, t.numero_titulo numero_documento,\n       "
                             "t.codigo_cliente codigo_entidade, cl.razao_social, t.observacao, "
                             "'R' tipo, 'A' situacao_aprovacao,\n       ") +
                  valor +
                  QStringLiteral(",\n       'titulo_receber:' || t.sequencial_titulo_receber chave")
            : QStringLiteral("d.data, 'R' tipo, 'A' situacao_aprovacao,\n       ") + valor;
    return fillTemplate(
        text,
        {{"OUTER", outer},
         {"CUSTOMER", customerJoin(layout, QStringLiteral("t"), QStringLiteral("\n  "))},
         // The documents: only the (local company, due date, float) of the
         // asked days, from which the engine finds the titles by their index.
         // A day's documents come first: a server that keeps the written
         // join order then works them out once, not again for every title
         // before them.
         {"TITLES", byDate ? QStringLiteral("({DUE_DATES}) d\n  join veska_fin.titulo_receber t\n"
                                            "    on t.codigo_empresa_local = d.empresa and "
                                            "t.data_vencimento = d.nominal")
                           : QStringLiteral("veska_fin.titulo_receber t")},
         {"DUE_JOIN", byDate ? QString()
                             : QStringLiteral("  left join ({DUE_DATES}) d\n    on d.empresa = "
                                              "t.codigo_empresa_local and d.vencimento = "
                                              "t.data_vencimento + nvl(ec.floating, 0)")},
         // Every local company's nominal due dates with every collection
         // float: the titles' (local company, due date) pairs come from an
         // index alone, and there are few floats.
         {"DUE_DATES",
          byDate
              ? QStringLiteral("select q.* from (select k.codigo_empresa_local empresa, "
                               "k.data_vencimento nominal, fl.floating,\n"
                               "       veska_fin.pkg_financeiro.vencimento_prorrogado("
                               "k.codigo_empresa_local, k.data_vencimento + fl.floating) data\n") +
                    receivablePairs(window) +
                    QStringLiteral("\n group by k.codigo_empresa_local, k.data_vencimento, "
                                   "fl.floating) q\n where ") +
                    listedDocument(periodClassOf("q.data"), QStringLiteral("q.data"))
          : layout == Layout::Documents
              ? dueDates(QStringLiteral("k.codigo_empresa_local"),
                         QStringLiteral("k.data_vencimento + fl.floating"), receivablePairs(window),
                         QString())
              : dueDates(
                    QStringLiteral("k.codigo_empresa_local"),
                    QStringLiteral("k.data_vencimento + fl.floating"),
                    QStringLiteral("  from (select distinct t.codigo_empresa_local, "
                                   "t.data_vencimento\n          from veska_fin.titulo_receber t\n"
                                   "         where ") +
                        localCompanyFilter("t.codigo_empresa_local") +
                        (analytic ? QStringLiteral("\n           and t.data_vencimento >= "
                                                   ":data_inicial")
                                  : QString()) +
                        QStringLiteral(") k,\n       (select 0 floating from dual\n         union\n"
                                       "        select ec.floating from veska_fin.especie_cobranca "
                                       "ec) fl"),
                    QString())},
         {"SELECTION", selectionFilter("t")},
         {"PERMISSION", permissionFilter("t")},
         {"LOCAL", localCompanyFilter("t.codigo_empresa_local")},
         {"EXTRA", extra}});
}

QString exportDocuments(const QString& tables);

// Exports: what has moved on the invoice's exchange contracts by the base
// date comes off its open receivables, in proportion to each group's share.
QString exportReceivables(Layout layout) {
    const bool analytic = layout == Layout::Analytic;
    const QString keys = analytic
                             ? QStringLiteral("t.data_emissao, t.numero_titulo, "
                                              "t.codigo_cliente, cl.razao_social, t.observacao")
                             : QStringLiteral("t.codigo_empenho");
    // The titles of exports, one row per title and container of its order.
    // They are few: read from the titles' links to orders, then each title by
    // its key (a server that keeps the written join order would otherwise
    // read every title).
    const QString tables =
        QStringLiteral(R"SQL(                  from veska_fin.relacionamento_titulo_receber r
                  join veska_fin.titulo_receber t
                    on t.sequencial_titulo_receber = r.sequencial_titulo_receber
                  join veska_fin.especie_titulo e on e.sequencial_especie_titulo = t.sequencial_especie_titulo
                  join veska_ger.empenho m on m.codigo_empenho = t.codigo_empenho
                  join veska_ven.pedido p on p.sequencial_pedido = r.sequencial_pedido
                  join veska_ven.container c on c.sequencial_pedido = p.sequencial_pedido{CUSTOMER}
                  left join veska_fin.bordero b on b.sequencial_bordero = t.sequencial_bordero
                  left join veska_fin.carteira ca on ca.codigo_carteira = b.codigo_carteira
                  left join (select mc.id_invoice,
                                    sum(mc.valor * veska_fin.valor_indice(o.moeda, :data_base)) valor
                               from veska_fin.movimento_contrato_cambio mc
                               join veska_fin.contrato_cambio o on o.id_contrato_cambio = mc.id_contrato_cambio
                              where mc.data_movimento <= :data_base
                              group by mc.id_invoice) a on a.id_invoice = c.id_invoice
                 where nvl(ca.deduz_fluxo_caixa, 1) = 1
                   and t.data_emissao <= :data_base
                   and {SELECTION}
                   and {PERMISSION}
                   and {LOCAL}
                   and t.origem <> 'A'
                   and m.fluxo_caixa = 1{EXTRA})SQL");
    const std::vector<std::pair<QString, QString>> filled{
        {"CUSTOMER",
         customerJoin(layout, QStringLiteral("t"), QStringLiteral("\n                  "))},
        {"SELECTION", selectionFilter("t")},
        {"PERMISSION", permissionFilter("t")},
        {"LOCAL", localCompanyFilter("t.codigo_empresa_local")},
        {"EXTRA", analytic ? QStringLiteral("\n                   and t.data_vencimento >= "
                                            ":data_inicial\n                   and nvl(:p_receber, "
                                            "0) = 1")
                           : QString()}};
    if (layout == Layout::Documents)
        return exportDocuments(fillTemplate(tables, filled));
    const QString text = QStringLiteral(R"SQL(
/* Titulos Receber - Exportação */
select {OUTER}
  from (select g.*, sum(g.valor_titulo) over (partition by g.id_invoice) valor_titulo_invoice
          from (select t.data_vencimento, {KEYS}, c.id_invoice,
                       sum(veska_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber,
                           :data_base)) valor_titulo,
                       max(nvl(a.valor, 0)) valor_aplicacao
{TABLES}
                 group by t.data_vencimento, {KEYS}, c.id_invoice) g) v)SQL");
    const QString valor = QStringLiteral(
        "case when v.valor_titulo_invoice = 0 then 0 else round(v.valor_titulo - v.valor_aplicacao "
        "* (v.valor_titulo / v.valor_titulo_invoice), 2) end valor, ");
    return fillTemplate(
        text,
        {{"OUTER",
          analytic ? QStringLiteral("1 ordem, v.data_vencimento, v.data_emissao, v.numero_titulo "
                                    "numero_documento, v.codigo_cliente codigo_entidade, "
                                    "v.razao_social, v.observacao, 'R' tipo, 'A' "
                                    "situacao_aprovacao, ") +
                         valor + periodClassOf("v.data_vencimento") + QStringLiteral(" tipo_data")
                   : QStringLiteral("v.data_vencimento data, 'R' tipo, 'A' situacao_aprovacao, ") +
                         valor + periodClassOf("v.data_vencimento") + QStringLiteral(" tipo_data")},
         {"KEYS", keys},
         {"TABLES", fillTemplate(tables, filled)}});
}

// The export titles one by one. The synthetic report nets each group of
// titles (due date, commitment, invoice) as a whole and rounds the group; the
// group's amount is shared out over its titles in proportion to their open
// amounts, each share the difference of two rounded running shares, so that
// the titles of a group add up to the group's amount to the cent. A group
// whose titles have nothing open puts its amount on its first title.
QString exportDocuments(const QString& tables) {
    return fillTemplate(QStringLiteral(R"SQL(
/* Titulos Receber - Exportação */
select 'Exportação' especie, v.data_vencimento data, v.data_vencimento, 0 dias_floating,
       0 dias_prorrogacao, v.data_emissao, v.numero_titulo numero_documento,
       v.codigo_cliente codigo_entidade, v.razao_social, v.observacao, 'R' tipo,
       'A' situacao_aprovacao,
       case when v.valor_grupo > 0 and {LISTED}
            then case when v.peso_grupo = 0
                      then case when v.posicao = 1 then v.valor_grupo else 0 end
                      else round(v.valor_grupo * v.peso_acumulado / v.peso_grupo, 2)
                           - round(v.valor_grupo * (v.peso_acumulado - v.peso) / v.peso_grupo, 2)
                 end
       end valor,
       {CLASS} tipo_data, 'titulo_receber:' || v.sequencial_titulo_receber chave
  from (select w.*,
               case when w.valor_titulo_invoice = 0 then 0
                    else round(w.valor_titulo - w.valor_aplicacao_grupo
                               * (w.valor_titulo / w.valor_titulo_invoice), 2) end valor_grupo
          from (select g.*,
                       sum(g.valor_documento) over (partition by g.id_invoice) valor_titulo_invoice,
                       sum(g.valor_documento) over (partition by g.data_vencimento, g.codigo_empenho,
                                                    g.id_invoice) valor_titulo,
                       max(g.valor_aplicacao) over (partition by g.data_vencimento, g.codigo_empenho,
                                                    g.id_invoice) valor_aplicacao_grupo,
                       greatest(g.valor_documento, 0) peso,
                       sum(greatest(g.valor_documento, 0))
                           over (partition by g.data_vencimento, g.codigo_empenho, g.id_invoice)
                           peso_grupo,
                       sum(greatest(g.valor_documento, 0))
                           over (partition by g.data_vencimento, g.codigo_empenho, g.id_invoice
                                 order by g.sequencial_titulo_receber
                                 rows between unbounded preceding and current row) peso_acumulado,
                       row_number()
                           over (partition by g.data_vencimento, g.codigo_empenho, g.id_invoice
                                 order by g.sequencial_titulo_receber) posicao
                  from (select t.data_vencimento, t.codigo_empenho, c.id_invoice,
                               t.sequencial_titulo_receber, t.data_emissao, t.numero_titulo,
                               t.codigo_cliente, cl.razao_social, t.observacao,
                               sum(veska_fin.pkg_titulo_receber.valor_aberto(
                                   t.sequencial_titulo_receber, :data_base)) valor_documento,
                               max(nvl(a.valor, 0)) valor_aplicacao
{TABLES}
                         group by t.data_vencimento, t.codigo_empenho, c.id_invoice,
                                  t.sequencial_titulo_receber, t.data_emissao, t.numero_titulo,
                                  t.codigo_cliente, cl.razao_social, t.observacao) g) w) v)SQL"),
                        {{"TABLES", tables},
                         {"LISTED", listedDocument(periodClassOf("v.data_vencimento"),
                                                   QStringLiteral("v.data_vencimento"))},
                         {"CLASS", periodClassOf("v.data_vencimento")}});
}

// --- Payable titles ----------------------------------------------------------------

namespace {

// A title split over cost shares contributes each share in proportion; a
// title of value 0 with shares has no proportion, so its rows carry no amount
// (NULL) instead of failing the whole report on a division by zero.
const char* const kShare = "case when c.valor is null then 1 when t.valor = 0 then null "
                           "else ((c.valor * 100) / t.valor) / 100 end";

QString approval() {
    return QStringLiteral("case when :incluir_titulo_pendente_fluxo = 1 then 'A' "
                          "when t.situacao_aprovacao = 'A' then 'A' else 'N' end");
}

// A payment shows in either report only when it falls due inside the period
// (the synthetic report's overdue figure counts receipts only), and its date
// is the nominal due date: so the titles due outside the period are left out
// before any amount is worked out. The updated amount is worked out once per
// title (one row per title: it is grouped by its key and the columns the
// sources read), then spread over the title's cost shares.
QString payableFrom(const QString& titleFilter) {
    return QStringLiteral(
               "  from (select t.sequencial_titulo_pagar, t.data_vencimento, t.data_emissao, "
               "t.numero_titulo,\n               t.codigo_fornecedor, t.observacao, "
               "t.situacao_aprovacao, t.valor, t.codigo_indice,\n"
               "               veska_fin.pkg_titulo_pagar.valor_atualizado("
               "t.sequencial_titulo_pagar, :data_base) valor_atualizado\n"
               "          from veska_fin.titulo_pagar t\n"
               "          join veska_fin.especie_titulo e on e.sequencial_especie_titulo = "
               "t.sequencial_especie_titulo\n"
               "         where t.data_emissao <= :data_base\n           and %1\n           and "
               "%2\n           and %3\n           and t.situacao_aprovacao <> 'R'\n"
               "           and t.data_vencimento between :data_inicial and :data_final%4\n"
               "         group by t.sequencial_titulo_pagar, t.data_vencimento, t.data_emissao, "
               "t.numero_titulo,\n                  t.codigo_fornecedor, t.observacao, "
               "t.situacao_aprovacao, t.valor, t.codigo_indice) t\n"
               "  left join veska_fin.custo_titulo_pagar c on c.sequencial_titulo_pagar = "
               "t.sequencial_titulo_pagar\n"
               "  left join veska_ger.empenho m on m.codigo_empenho = c.codigo_empenho")
        .arg(selectionFilter("t"), permissionFilter("t", PermissionForm::List),
             localCompanyFilter("t.codigo_empresa_local"), titleFilter);
}

// A share whose commitment is out of the cash flow is left out.
QString payableFilters() {
    return QStringLiteral(" where nvl(m.fluxo_caixa, 1) = 1");
}

// The payable titles one by one, for the days asked: the synthetic report
// counts each cost share whose amount is above 0, so a title's amount is the
// sum of those shares.
QString payableDocuments(const QString& comment, const QString& amount, const QString& joins,
                         const QString& titleFilter) {
    return QStringLiteral(
               "/* %1 */\nselect '%2' especie, x.data_vencimento data, x.data_vencimento, "
               "0 dias_floating, 0 dias_prorrogacao,\n       x.data_emissao, x.numero_titulo "
               "numero_documento, x.codigo_fornecedor codigo_entidade,\n       f.razao_social, "
               "x.observacao, 'D' tipo, x.situacao_aprovacao, x.valor,\n       %3 tipo_data,\n"
               "       'titulo_pagar:' || x.sequencial_titulo_pagar chave\n"
               "  from (select t.sequencial_titulo_pagar, t.data_vencimento, t.data_emissao, "
               "t.numero_titulo,\n               t.codigo_fornecedor, t.observacao, %4 "
               "situacao_aprovacao,\n               sum(case when %5 > 0 then %5 end) valor\n"
               "%6%7\n%8\n group by t.sequencial_titulo_pagar, t.data_vencimento, "
               "t.data_emissao, t.numero_titulo,\n          t.codigo_fornecedor, t.observacao, "
               "t.situacao_aprovacao) x\n  left join veska_mat.fornecedor f on "
               "f.codigo_fornecedor = x.codigo_fornecedor")
        .arg(comment,
             comment.contains(QLatin1String("Câmbio")) ? QStringLiteral("Contrato de câmbio")
                                                       : QStringLiteral("Título a pagar"),
             periodClassOf("x.data_vencimento"), approval(), amount,
             payableFrom(titleFilter +
                         QStringLiteral("\n           and :atrasados in (0, 2)\n           and "
                                        "t.data_vencimento between :dia_inicial and :dia_final")),
             joins, payableFilters());
}

// One payable source: `amount` is the amount of one share row (t.valor_atualizado
// the title's updated amount), `joins` what the source adds to the common
// tables, `titleFilter` what it adds to the titles' filters.
QString payableSource(Layout layout, const QString& comment, const QString& amount,
                      const QString& joins, const QString& titleFilter) {
    if (layout == Layout::Synthetic)
        return QStringLiteral(
                   "/* %1 */\nselect t.data_vencimento data, 'D' tipo, %2 "
                   "situacao_aprovacao,\n       %3 valor,\n       %4 tipo_data\n%5%6\n%7%8")
            .arg(comment, approval(), amount, periodClassOf("t.data_vencimento"),
                 payableFrom(titleFilter), joins, payableFilters(), QString());
    if (layout == Layout::Documents)
        return payableDocuments(comment, amount, joins, titleFilter);
    // The shares are summed back into one row per document.
    return QStringLiteral(
               "/* %1 */\nselect 2 ordem, x.data_vencimento, x.data_emissao, x.numero_titulo "
               "numero_documento,\n       x.codigo_fornecedor codigo_entidade, x.razao_social, "
               "x.observacao, 'D' tipo,\n       x.situacao_aprovacao, x.valor, %2 tipo_data\n"
               "  from (select t.data_vencimento, t.data_emissao, t.numero_titulo, "
               "t.codigo_fornecedor,\n               f.razao_social, t.observacao, %3 "
               "situacao_aprovacao,\n               sum(%4) valor\n%5%6\n  join "
               "veska_mat.fornecedor "
               "f on f.codigo_fornecedor = t.codigo_fornecedor\n%7%8\n group by t.data_vencimento, "
               "t.data_emissao, t.numero_titulo, t.codigo_fornecedor,\n          f.razao_social, "
               "t.observacao, t.situacao_aprovacao) x")
        .arg(comment, periodClassOf("x.data_vencimento"), approval(), amount,
             payableFrom(titleFilter + QStringLiteral("\n           and nvl(:p_pagar, 0) = 1")),
             joins, payableFilters(), QString());
}

} // namespace

QString payableTitles(Layout layout) {
    return payableSource(
        layout, QStringLiteral("Titulos a Pagar"),
        QStringLiteral("round(t.valor_atualizado * %1, 2)").arg(QLatin1String(kShare)), QString(),
        QStringLiteral("\n           and not exists (select 1 from veska_fin.contrato_cambio o "
                       "where o.sequencial_titulo_pagar = t.sequencial_titulo_pagar)"));
}

// The title converted into the contract's currency, less what has already moved
// on the contract by the base date, at the contract's rate. An index factor of
// 0 gives no amount rather than a division error.
QString exchangeContractPayables(Layout layout) {
    return payableSource(
        layout, QStringLiteral("Titulos Pagar Contrato Câmbio - Exportação"),
        QStringLiteral(
            "round((round(t.valor_atualizado * %1 / nullif(veska_fin.valor_indice(t.codigo_indice, "
            ":data_base), 0), 2) - nvl(a.valor, 0)) * o.valor_cambio, 2)")
            .arg(QLatin1String(kShare)),
        QStringLiteral(
            "\n  join veska_fin.contrato_cambio o on o.sequencial_titulo_pagar = "
            "t.sequencial_titulo_pagar\n  left join (select mc.id_contrato_cambio, sum(mc.valor) "
            "valor\n               from veska_fin.movimento_contrato_cambio mc\n              "
            "where "
            "mc.data_movimento <= :data_base\n              group by mc.id_contrato_cambio) a on "
            "a.id_contrato_cambio = o.id_contrato_cambio"),
        QStringLiteral("\n           and exists (select 1 from veska_fin.contrato_cambio o "
                       "where o.sequencial_titulo_pagar = t.sequencial_titulo_pagar)"));
}

// --- Cheques -------------------------------------------------------------------------

// Cheques issued and not yet cleared at the base date leave the accounts on
// their (extended) due dates inside the period; the opening balance adds
// them back. One due on a date outside the period gets no amount, which
// drops it as the period filter would.
QString chequesIssued(Layout layout) {
    const QString tables = QStringLiteral(
        "  from veska_fin.movimento_bancario m\n"
        "  join veska_fin.especie_movimento e\n"
        "    on e.codigo_especie_movimento = m.codigo_especie_movimento and e.tipo = 'D' and "
        "e.compensacao = 1\n"
        "  join veska_fin.conta_corrente c on c.sequencial_conta_corrente = "
        "m.sequencial_conta_corrente");
    const QString filters = fillTemplate(
        QStringLiteral(" where {LOCAL}\n   and {PERMISSION}\n   and m.data <= :data_base\n"
                       "   and (m.situacao <> 'C' or (m.situacao = 'C' and m.data_conciliacao > "
                       ":data_base))"),
        {{"LOCAL", localCompanyFilter("c.codigo_empresa")}, {"PERMISSION", permissionFilter("c")}});
    // The documents: the cheque's account and its company, for the days asked.
    const bool documents = layout == Layout::Documents;
    return fillTemplate(
        QStringLiteral(R"SQL(
/* cheques pre-datados a pagar */
select {OUTER}
       case when d.data between :data_inicial and :data_final{LISTED}
            then case when m.data_vencimento < :data_base then 0 else m.valor end end valor,
       'PR' tipo_data{KEY}
{TABLES}{COMPANY}
  left join ({DUE_DATES}) d on d.empresa = c.codigo_empresa and d.vencimento = m.data_vencimento
{FILTERS})SQL"),
        {{"OUTER", documents ? QStringLiteral("'Cheque emitido' especie, d.data, "
                                              "m.data_vencimento, 0 dias_floating, 0 "
                                              "dias_prorrogacao,\n       m.data data_emissao, "
                                              "'Conta ' || c.sequencial_conta_corrente "
                                              "numero_documento,\n       c.codigo_empresa "
                                              "codigo_entidade, em.razao_social, null "
                                              "observacao, 'D' tipo,\n       'A' "
                                              "situacao_aprovacao,")
                             : QStringLiteral("d.data, 'D' tipo, 'A' "
                                              "situacao_aprovacao,")},
         {"LISTED", documents ? QStringLiteral(" and ") +
                                    listedDocument(QStringLiteral("'PR'"), QStringLiteral("d.data"))
                              : QString()},
         {"COMPANY", documents ? QStringLiteral("\n  join veska_fis.empresa em on "
                                                "em.codigo_empresa = "
                                                "c.codigo_empresa")
                               : QString()},
         {"KEY", documents ? QStringLiteral(",\n       'movimento_bancario:' || "
                                            "m.sequencial_movimento chave")
                           : QString()},
         {"TABLES", tables},
         {"FILTERS", filters},
         {"DUE_DATES",
          dueDates(QStringLiteral("c.codigo_empresa"), QStringLiteral("m.data_vencimento"),
                   tables + u'\n' + filters, QString())}});
}

// Received cheques fall due after the bank's float and the company's automatic
// extension. Their class comes from the local company and the float: the
// first test adds the float after the extension, the second before it.
QString chequesReceived(Layout layout) {
    const bool analytic = layout == Layout::Analytic;
    const QString text = QStringLiteral(R"SQL(
/* Cheques Pré-Datados Receber */
select {OUTER}
  from veska_fin.cheque_pre c
  join veska_fin.especie_titulo e on e.sequencial_especie_titulo = c.sequencial_especie_titulo
  join veska_ger.empenho m on m.codigo_empenho = c.codigo_empenho and m.fluxo_caixa = 1{CUSTOMER}
  left join veska_fin.parametro_fluxo_caixa p on p.codigo_empresa = c.codigo_empresa
  left join ({DUE_DATES}) d on d.empresa = c.codigo_empresa and d.vencimento = c.vencimento{FLOAT}
  left join ({LOCAL_DATES}) n on n.empresa = c.codigo_empresa_local and n.vencimento = c.vencimento
  left join ({LOCAL_FLOAT_DATES}) f
    on f.empresa = c.codigo_empresa_local and f.vencimento = c.vencimento + nvl(p.floating_cheques, 0)
 where c.data <= :data_base
   and {SELECTION}
   and {PERMISSION}
   and {LOCAL}{EXTRA})SQL");
    const QString classOf = QStringLiteral(
        "case when n.data + nvl(p.floating_cheques, 0) < :data_inicial then 'VC'\n"
        "            when f.data > :data_final then 'AV'\n            else 'PR' end");
    // The amount where the row can show: the synthetic report drops the
    // cheques after the period, the analytic one all but those in it.
    const QString valor =
        QStringLiteral("case when %1 %2 then veska_fin.pkg_cheque_pre.valor_aberto("
                       "c.sequencial_cheque_pre, :data_base) end valor,\n       %1 tipo_data")
            .arg(classOf, analytic ? QStringLiteral("= 'PR'")
                          : layout == Layout::Documents
                              ? QStringLiteral("<> 'AV' and ") + listedDocument(classOf, "d.data")
                              : QStringLiteral("<> 'AV'"));
    // The documents: none due after the asked days (nor, overdue, after the
    // period's start).
    const QString extra =
        analytic ? QStringLiteral("\n   and c.vencimento >= :data_inicial\n"
                                  "   and nvl(:p_receber, 0) = 1")
        : layout == Layout::Documents
            ? QStringLiteral("\n   and c.vencimento <= case when :atrasados = 1 then "
                             ":data_inicial else :dia_final end")
            : QString();
    // The documents whose dates are worked out: those of the source's
    // companies issued by the base date.
    const QString cheques =
        QStringLiteral("  from veska_fin.cheque_pre c\n  left join veska_fin.parametro_fluxo_caixa "
                       "p on p.codigo_empresa = c.codigo_empresa\n where c.data <= :data_base\n"
                       "   and ") +
        localCompanyFilter("c.codigo_empresa_local") + extra;
    // The analytic date leaves the float out.
    const QString floating = analytic ? QString() : QStringLiteral(" + nvl(p.floating_cheques, 0)");
    return fillTemplate(
        text,
        {{"OUTER",
          analytic ? QStringLiteral("1 ordem, d.data data_vencimento, c.data data_emissao, "
                                    "'CHQ-' || c.numero_cheque numero_documento,\n"
                                    "       c.codigo_cliente codigo_entidade, "
                                    "cl.razao_social, c.observacao, 'RC' tipo, 'A' "
                                    "situacao_aprovacao,\n       ") +
                         valor
          : layout == Layout::Documents
              ? QStringLiteral("'Cheque recebido' especie, d.data, c.vencimento "
                               "data_vencimento,\n       nvl(p.floating_cheques, 0) "
                               "dias_floating,\n       case when ") +
                    listedDocument(classOf, "d.data") +
                    QStringLiteral(" then veska_fin.pkg_financeiro.prorrogacao_automatica("
                                   "c.codigo_empresa, null, null) else 0 end dias_prorrogacao,\n"
                                   "       c.data data_emissao, 'CHQ-' || c.numero_cheque "
                                   "numero_documento,\n       c.codigo_cliente "
                                   "codigo_entidade, cl.razao_social, c.observacao, 'RC' "
                                   "tipo, 'A' situacao_aprovacao,\n       ") +
                    valor +
                    QStringLiteral(",\n       'cheque_pre:' || c.sequencial_cheque_pre chave")
              : QStringLiteral("d.data, 'RC' tipo, 'A' situacao_aprovacao,\n       ") + valor},
         {"FLOAT", floating},
         {"DUE_DATES", dueDates(QStringLiteral("c.codigo_empresa"),
                                QStringLiteral("c.vencimento") + floating, cheques,
                                QStringLiteral(" + veska_fin.pkg_financeiro.prorrogacao_automatica("
                                               "c.codigo_empresa, null, null)"))},
         {"LOCAL_DATES", dueDates(QStringLiteral("c.codigo_empresa_local"),
                                  QStringLiteral("c.vencimento"), cheques, QString())},
         {"LOCAL_FLOAT_DATES", dueDates(QStringLiteral("c.codigo_empresa_local"),
                                        QStringLiteral("c.vencimento + nvl(p.floating_cheques, 0)"),
                                        cheques, QString())},
         {"CUSTOMER", customerJoin(layout, QStringLiteral("c"), QStringLiteral("\n  "))},
         {"SELECTION", selectionFilter("c")},
         {"PERMISSION", permissionFilter("c")},
         {"LOCAL", localCompanyFilter("c.codigo_empresa_local")},
         {"EXTRA", extra}});
}

} // namespace veska::cashflow
