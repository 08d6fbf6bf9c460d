#include "statements.h"

#include "sources.h"

#include "platform/data/query.h"

namespace veska::cashflow {

namespace {

QStringList lines(const QString& text) {
    return text.trimmed().split(u'\n');
}

QString unionAll(const QStringList& sources) {
    QStringList indented;
    for (const QString& s : sources)
        indented << s.trimmed();
    return indented.join(QStringLiteral("\n union all\n"));
}

// Codes under key 2 in numeric order, joined by commas. A list longer than
// the header's field is cut after the last whole code that fits and ends in
// "...", so that the header shows it was cut instead of failing the report.
QString companyList() {
    return QStringLiteral(
               "(select case when length(k.lista) > %1\n"
               "             then substr(k.lista, 1, instr(substr(k.lista, 1, %2), ',', -1)) || "
               "'...'\n"
               "             else k.lista end\n"
               "   from (select listagg(ci.numero, ',') within group (order by ci.numero) lista\n"
               "           from veska.clausula_in ci where ci.chave = 2) k)")
        .arg(kCompanyListWidth)
        .arg(kCompanyListWidth - 3);
}

} // namespace

QString headerColumns() {
    return QStringLiteral(
               "       case when :empresa_local = 0 then '< Todas >' else to_char(:empresa_local) "
               "end p_empresa_local,\n"
               "       case when :filtrarEmpresa = 0 then '< Todas >' else %1 end p_empresa,\n"
               "       :data_base p_data_base, :data_inicial p_data_inicial, :data_final "
               "p_data_final,\n"
               "       user p_username, :saldo_inicial p_saldo_inicial")
        .arg(companyList());
}

namespace {

// The analytic report's title, by the sections asked for.
QString analyticTitle() {
    return QStringLiteral(
        "case when nvl(:p_receber, 0) = 1 and nvl(:p_pagar, 0) = 1 then 'Fluxo de Caixa "
        "Analítico'\n"
        "            when nvl(:p_pagar, 0) = 1 then 'Fluxo de Caixa Analítico - Pagar'\n"
        "            when nvl(:p_receber, 0) = 1 then 'Fluxo de Caixa Analítico - Receber'\n"
        "            else ' ' end descricao_relatorio");
}

} // namespace

void setAmountFormats(data::Query& q) {
    for (const char* name : {"VALOR_RECEBIMENTO", "VALOR_CHEQUE", "VALOR_RECEITA", "VALOR_DESPESA",
                             "SALDO_FINAL", "VALOR_ATRASADOS"})
        q.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("###,###,##0.00"));
}

QStringList empresaLocalSql() {
    return lines(QStringLiteral(R"SQL(
select /*PRG #8142*/ codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social
  from veska_fis.empresa
 where codigo_empresa in (select ep.codigo_empresa from veska.empresas_permitidas ep)
union all
select 0 codigo_empresa, '<Todas>' razao_social from dual
 order by razao_social)SQL"));
}

// The cash available at the start of the period: the accounts' balances
// before the period (or before the base date when it comes first), moved by
// the daily debits and credits of the period up to the base date, plus the
// cheques issued that fall due after the base date (they leave the accounts
// on their due dates, which the report counts as payments), plus the credit
// limits of the accounts that moved in the window, less the electronic
// payments sent for a day of the period.
//
// Only the accounts of companies the user may see count, whatever the local
// company: a balance over companies hidden from the user would tell what
// their accounts hold.
QStringList saldoInicialSql() {
    const QString accounts =
        QStringLiteral("c.incide_fluxo = 1 and c.ativa = 'S'\n           and c.codigo_empresa = "
                       "case when :codigo_empresa_local = 0 then c.codigo_empresa else "
                       ":codigo_empresa_local end\n           and c.codigo_empresa in (select "
                       "ep.codigo_empresa from veska.empresas_permitidas ep)");
    return lines(fillTemplate(QStringLiteral(R"SQL(
SELECT /*PRG #8142 */ sum(s.anterior) - sum(s.debito) + sum(s.credito) + sum(s.cheques)
       + sum(s.limite) - sum(s.eletronico) saldo
  from (select veska_fin.saldo_anterior(c.sequencial_conta_corrente,
                   case when :data_base < :data_inicial then :data_base else :data_inicial end)
               * veska_fin.valor_indice(c.codigo_indice, :data_base) anterior,
               0 debito, 0 credito, 0 cheques, 0 limite, 0 eletronico
          from veska_fin.conta_corrente c
         where {ACCOUNTS}
        union all
        select 0, sum(sc.valor_debito * veska_fin.valor_indice(c.codigo_indice, :data_base)),
               sum(sc.valor_credito * veska_fin.valor_indice(c.codigo_indice, :data_base)),
               0, c.valor_limite, 0
          from veska_fin.conta_corrente c
          join veska_fin.saldo_conta sc on sc.sequencial_conta_corrente = c.sequencial_conta_corrente
         where {ACCOUNTS}
           and sc.data between :data_inicial and :data_final
           and sc.data <= :data_base
         group by c.sequencial_conta_corrente, c.valor_limite
        union all
        select 0, 0, 0, sum(m.valor), 0, 0
          from veska_fin.movimento_bancario m
          join veska_fin.especie_movimento e on e.codigo_especie_movimento = m.codigo_especie_movimento
          join veska_fin.conta_corrente c on c.sequencial_conta_corrente = m.sequencial_conta_corrente
         where {ACCOUNTS}
           and e.tipo = 'D' and e.compensacao = 1
           and m.data <= :data_base
           and m.data_vencimento > :data_base
           and (m.situacao <> 'C' or (m.situacao = 'C' and m.data_conciliacao > :data_base))
        union all
        select 0, 0, 0, 0, 0, veska_fin.total_pagar_eletronico(p.sequencial_pagamento)
          from veska_fin.pagamento_eletronico p
          join veska_fin.conta_corrente c on c.sequencial_conta_corrente = p.sequencial_conta_corrente
         where {ACCOUNTS}
           and p.situacao = 'E'
           and p.data_pagamento between :data_inicial and :data_final) s)SQL"),
                              {{"ACCOUNTS", accounts}}));
}

StatementSources statementSources(const StatementParameters& parameters) {
    return {.receipts = parameters.receber == 1,
            .payments = parameters.pagar == 1,
            .supplyForecast = parameters.previsaoCompras == QLatin1String("S"),
            .cattleForecast = parameters.previsaoGado == QLatin1String("S")};
}

namespace {

// The sources of a layout that `asked` names, in the union's order: receipts,
// then payments, then the forecasts, each under its own filter as well.
QString namedSources(Layout layout, const StatementSources& asked) {
    const bool analytic = layout == Layout::Analytic;
    QStringList sources;
    const auto add = [&](bool wanted, const QString& source) {
        if (wanted)
            sources << source;
    };
    // The synthetic sources read neither p_receber nor p_pagar.
    const bool receipts = !analytic || asked.receipts;
    const bool payments = !analytic || asked.payments;
    if (analytic) {
        add(receipts, receivableTitles(layout));
        add(receipts, exportReceivables(layout));
        add(receipts, chequesReceived(layout));
        add(payments, payableTitles(layout));
        add(payments, exchangeContractPayables(layout));
    } else {
        sources << receivableTitles(layout) << payableTitles(layout) << exportReceivables(layout)
                << exchangeContractPayables(layout) << chequesIssued() << chequesReceived(layout);
    }
    add(asked.supplyForecast, supplyForecast(layout));
    add(asked.cattleForecast, cattleForecast(layout));
    if (sources.isEmpty())
        return namedSources(layout, StatementSources{});
    return unionAll(sources);
}

// The receipts of the synthetic statement, all that the overdue total reads.
QString syntheticReceipts() {
    return unionAll({receivableTitles(Layout::Synthetic), exportReceivables(Layout::Synthetic),
                     chequesReceived(Layout::Synthetic)});
}

} // namespace

// One row per day of the period with movement. The sources' rows with an
// amount above 0 are summed per class, day, kind and approval; before the
// period they make the overdue row ("VENCIDOS"), whose receipts survive only
// in VALOR_TOTAL_ATRASADOS, and after it the future row ("A VENCER"); neither
// is returned. The running balance starts from the opening balance; payments
// awaiting approval are shown apart and do not reduce it.
//
// The sources' rows are named once (fontes) and read twice, for the day rows
// and for the overdue total: engines then work each row out once, before any
// filter, and no routine runs again to filter on its result.
QStringList relatorioSqlFor(const StatementSources& asked) {
    const QString sources = namedSources(Layout::Synthetic, asked);
    return QStringList{QStringLiteral("--sintetico")} +
           lines(fillTemplate(QStringLiteral(R"SQL(
with /*PRG #8142 */ fontes as (
{SOURCES}
)
select upper(substr(to_char(z.dia, 'DAY'), 1, 3)) semana,
       z.ordem, z.data, z.tipo_data, z.domingo,
       to_char(:data_inicial, 'DD/MM/YYYY') primeira_data,
       case when z.ordem = 1 then 'S' else 'N' end primeira_linha,
       z.valor_recebimento, z.valor_cheque, z.valor_receita, z.valor_despesa_bruta,
       z.valor_despesa_pendente, z.valor_atrasados, k.valor_total_atrasados,
       z.valor_despesa_bruta valor_despesa,
       :saldo_inicial + sum(z.valor_receita - z.valor_despesa_bruta)
           over (order by z.dia rows between unbounded preceding and current row) saldo_final,
       z.valor_receita - z.valor_despesa_bruta saldo_dia,
{HEADER}
  from (select g.ordem, g.data, g.tipo_data, g.domingo, g.dia,
               sum(case when g.tipo = 'R' then g.valor else 0 end) valor_recebimento,
               sum(case when g.tipo = 'RC' then g.valor else 0 end) valor_cheque,
               sum(case when g.tipo in ('R', 'RC') then g.valor else 0 end) valor_receita,
               sum(case when g.tipo = 'D' and g.situacao_aprovacao <> 'N' then g.valor else 0 end)
                   valor_despesa_bruta,
               sum(case when g.tipo = 'D' and g.situacao_aprovacao = 'N' then g.valor else 0 end)
                   valor_despesa_pendente,
               sum(case when g.data = 'VENCIDOS' and g.tipo in ('R', 'RC') then g.valor else 0 end)
                   valor_atrasados
          from (select case s.tipo_data when 'VC' then 1 when 'PR' then 2 else 3 end ordem,
                       case s.tipo_data when 'VC' then 'VENCIDOS'
                                        when 'PR' then to_char(s.data, 'DD/MM/YYYY')
                                        else 'A VENCER' end data,
                       s.tipo_data,
                       case when s.tipo_data = 'PR'
                            then s.data - (to_number(to_char(s.data, 'D')) - 1) end domingo,
                       case when s.tipo_data = 'PR' then s.data end dia,
                       s.tipo, s.situacao_aprovacao, sum(s.valor) valor
                  from fontes s
                 where s.valor > 0
                 group by s.tipo_data, s.data, s.tipo, s.situacao_aprovacao) g
         group by g.ordem, g.data, g.tipo_data, g.domingo, g.dia) z,
       (select nvl(sum(a.valor), 0) valor_total_atrasados
          from fontes a
         where a.valor > 0
           and a.tipo_data = 'VC'
           and a.tipo in ('R', 'RC')) k
 where z.tipo_data = 'PR'
 order by z.ordem, z.dia)SQL"),
                              {{"HEADER", headerColumns()}, {"SOURCES", sources}}));
}

// One row per document falling due inside the period, receipts (ORDEM 1) then
// payments (ORDEM 2), with the period's totals on every row. Payments awaiting
// approval count in the totals and show again in VALOR_DESPESA_PENDENTE.
//
// The sources' rows are named once (fontes) and read twice, for the rows and
// for the totals: engines then work them out once, before any filter, and no
// amount is worked out again to be filtered.
//
// Rows alike in date, name, issue date and number (two instalments of one
// document due the same day) follow by entity, kind, approval and amount, so
// every run on every engine prints them in one order.
QStringList relatorioAnaliticoSqlFor(const StatementSources& asked) {
    const QString sources = namedSources(Layout::Analytic, asked);
    return lines(fillTemplate(
        QStringLiteral(R"SQL(
with fontes as (
{SOURCES}
)
select {TITLE},
       case when nvl(:p_receber, 0) = 1 and nvl(:p_pagar, 0) = 1 and s.ordem = 1 then 'Recebimentos'
            when nvl(:p_receber, 0) = 1 and nvl(:p_pagar, 0) = 1 and s.ordem = 2 then 'Pagamentos'
            else ' ' end descricao_ordem,
       s.ordem, s.data_vencimento, s.data_emissao, s.numero_documento, s.codigo_entidade,
       s.razao_social, s.observacao, s.tipo, s.situacao_aprovacao, s.valor,
{HEADER},
       case when s.tipo = 'D' and s.situacao_aprovacao <> 'A' then s.valor else 0 end
           valor_despesa_pendente,
       k.valor_total_despesa, k.valor_total_receita, k.saldo_dia,
       :saldo_inicial + nvl(k.saldo_dia, 0) saldo_atual
  from fontes s,
       (select nvl(sum(case when f.ordem = 2 then f.valor end), 0) valor_total_despesa,
               nvl(sum(case when f.ordem = 1 then f.valor end), 0) valor_total_receita,
               sum(case when f.ordem = 1 then f.valor else -f.valor end) saldo_dia
          from fontes f
         where f.valor > 0
           and f.tipo_data = 'PR') k
 where s.valor > 0
   and s.tipo_data = 'PR'
 order by s.ordem, s.data_vencimento, s.razao_social, s.data_emissao, s.numero_documento,
          s.codigo_entidade, s.tipo, s.situacao_aprovacao, s.valor)SQL"),
        {{"TITLE", analyticTitle()}, {"HEADER", headerColumns()}, {"SOURCES", sources}}));
}

QStringList relatorioSql() {
    return relatorioSqlFor(StatementSources{});
}

QStringList relatorioAnaliticoSql() {
    return relatorioAnaliticoSqlFor(StatementSources{});
}

// What the synthetic report prints when the period has no movement: the
// header's columns and the overdue receipts, which a period without movement
// can still have. Only the receipts' sources can count in them.
QStringList relatorioSemMovimentoSql() {
    const QString sources = syntheticReceipts();
    return lines(fillTemplate(QStringLiteral(R"SQL(
with /*PRG #8142 */ fontes as (
{SOURCES}
)
select k.valor_total_atrasados,
{HEADER}
  from (select nvl(sum(a.valor), 0) valor_total_atrasados
          from fontes a
         where a.valor > 0
           and a.tipo_data = 'VC'
           and a.tipo in ('R', 'RC')) k)SQL"),
                              {{"HEADER", headerColumns()}, {"SOURCES", sources}}));
}

// What the analytic report prints when no document falls due in the period:
// the title, the header's columns and the summary's totals, all of them
// nothing but the opening balance.
QStringList relatorioAnaliticoSemMovimentoSql() {
    return lines(fillTemplate(QStringLiteral(R"SQL(
select /*PRG #8142*/ {TITLE},
{HEADER},
       0 valor_total_despesa, 0 valor_total_receita, 0 saldo_dia,
       :saldo_inicial saldo_atual
  from dual)SQL"),
                              {{"TITLE", analyticTitle()}, {"HEADER", headerColumns()}}));
}

FieldTypes headerFieldTypes() {
    using T = data::FieldType;
    return {{"P_EMPRESA_LOCAL", T::Text}, {"P_EMPRESA", T::Text},    {"P_DATA_BASE", T::Date},
            {"P_DATA_INICIAL", T::Date},  {"P_DATA_FINAL", T::Date}, {"P_USERNAME", T::Text},
            {"P_SALDO_INICIAL", T::Float}};
}

FieldTypes documentFieldTypes() {
    using T = data::FieldType;
    FieldTypes types{{"CODIGO_ENTIDADE", T::Integer}};
    for (const char* date : {"DATA_VENCIMENTO", "DATA_EMISSAO"})
        types.emplace_back(QString::fromLatin1(date), T::Date);
    for (const char* text :
         {"NUMERO_DOCUMENTO", "RAZAO_SOCIAL", "OBSERVACAO", "TIPO", "SITUACAO_APROVACAO"})
        types.emplace_back(QString::fromLatin1(text), T::Text);
    return types;
}

FieldTypes statementFieldTypes(FieldTypes own, std::initializer_list<const char*> amounts) {
    for (auto& column : headerFieldTypes())
        own.push_back(std::move(column));
    for (const char* amount : amounts)
        own.emplace_back(QString::fromLatin1(amount), data::FieldType::Float);
    return own;
}

FieldTypes relatorioFieldTypes() {
    using T = data::FieldType;
    FieldTypes types{{"SEMANA", T::Text},        {"ORDEM", T::Integer}, {"DATA", T::Text},
                     {"TIPO_DATA", T::Text},     {"DOMINGO", T::Date},  {"PRIMEIRA_DATA", T::Text},
                     {"PRIMEIRA_LINHA", T::Text}};
    return statementFieldTypes(
        std::move(types), {"VALOR_RECEBIMENTO", "VALOR_CHEQUE", "VALOR_RECEITA",
                           "VALOR_DESPESA_BRUTA", "VALOR_DESPESA_PENDENTE", "VALOR_ATRASADOS",
                           "VALOR_TOTAL_ATRASADOS", "VALOR_DESPESA", "SALDO_FINAL", "SALDO_DIA"});
}

FieldTypes relatorioAnaliticoFieldTypes() {
    using T = data::FieldType;
    FieldTypes types{
        {"DESCRICAO_RELATORIO", T::Text}, {"DESCRICAO_ORDEM", T::Text}, {"ORDEM", T::Integer}};
    for (auto& column : documentFieldTypes())
        types.push_back(std::move(column));
    return statementFieldTypes(std::move(types),
                               {"VALOR", "VALOR_DESPESA_PENDENTE", "VALOR_TOTAL_DESPESA",
                                "VALOR_TOTAL_RECEITA", "SALDO_DIA", "SALDO_ATUAL"});
}

} // namespace veska::cashflow
