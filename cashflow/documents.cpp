#include "documents.h"

#include "sources.h"

namespace veska::cashflow {

namespace {

// The sources in the synthetic statement's order, in their documents form.
QStringList documentSources(DocumentsReach reach = DocumentsReach::Days,
                            DocumentKinds kinds = DocumentKinds::All) {
    const bool receipts = kinds != DocumentKinds::Payments;
    const bool payments = kinds != DocumentKinds::Receipts;
    QStringList sources;
    for (const QString& s : {receipts ? receivableTitles(Layout::Documents, reach) : QString(),
                             payments ? payableTitles(Layout::Documents) : QString(),
                             receipts ? exportReceivables(Layout::Documents) : QString(),
                             payments ? exchangeContractPayables(Layout::Documents) : QString(),
                             payments ? chequesIssued(Layout::Documents) : QString(),
                             receipts ? chequesReceived(Layout::Documents) : QString(),
                             payments ? supplyForecast(Layout::Documents) : QString(),
                             payments ? cattleForecast(Layout::Documents) : QString()})
        if (!s.isEmpty())
            sources << s.trimmed();
    return sources;
}

// Why the day a document counts on is not its own due date: the bank's
// float, the company's automatic extension of cheques, and the move from a
// weekend or holiday to the next business day.
const char* const kReason = R"SQL(case when s.data <> s.data_vencimento then
           substr(case when s.dias_floating > 0
                       then ' + floating ' || to_char(s.dias_floating)
                            || case when s.dias_floating = 1 then ' dia' else ' dias' end end
                  || case when s.dias_prorrogacao > 0
                          then ' + prorrogação ' || to_char(s.dias_prorrogacao)
                               || case when s.dias_prorrogacao = 1 then ' dia' else ' dias' end end
                  || case when s.data <> s.data_vencimento + s.dias_floating + s.dias_prorrogacao
                          then case when to_char(s.data_vencimento + s.dias_floating
                                                 + s.dias_prorrogacao, 'D') in ('1', '7')
                                    then ' + fim de semana' else ' + feriado' end end, 4)
       end)SQL";

// Whether a row of the sources is listed. Only receipts fall overdue; a
// source with no routine to spare lists every row it has, so the listing is
// asked here once more.
QString listedRow(const QString& alias) {
    return listedDocument(alias + QStringLiteral(".tipo_data"), alias + QStringLiteral(".data")) +
           QStringLiteral(" and (%1.tipo_data = 'PR' or %1.tipo in ('R', 'RC'))").arg(alias);
}

// A documents statement: `select` reads the sources' rows as fontes, with
// {REASON} for why a row counts on another day than its due date and
// {LISTED} (or {LISTED_S}, {LISTED_F} for the aliases s and f) for whether a
// row is listed.
QStringList documentsStatement(const QStringList& sources, const QString& select) {
    QString text =
        QStringLiteral("with /*PRG #8142 */ fontes as (\n{SOURCES}\n)\n") + select.trimmed();
    text.replace(QStringLiteral("{SOURCES}"), sources.join(QStringLiteral("\n union all\n")));
    text.replace(QStringLiteral("{REASON}"), QString::fromUtf8(kReason));
    text.replace(QStringLiteral("{LISTED}"), listedRow(QStringLiteral("s")));
    for (const QString& alias : {QStringLiteral("s"), QStringLiteral("f")})
        text.replace(QStringLiteral("{LISTED_%1}").arg(alias.toUpper()), listedRow(alias));
    return QStringList{QStringLiteral("--documentos")} + text.trimmed().split(u'\n');
}

} // namespace

// The sources in the synthetic statement's order; the rows listed are those
// with an amount above 0, as the synthetic statement keeps them. The sources'
// rows are named once (fontes) and read twice, for the rows and for the
// balance after the days (a subquery of one value, worked out once): engines
// then work each row out once, before any filter.
QStringList documentosSql() {
    const QStringList sources = documentSources();
    return documentsStatement(sources, QStringLiteral(R"SQL(
select case when s.tipo = 'R' then 1 when s.tipo = 'RC' then 2
            when s.situacao_aprovacao = 'N' then 4 else 3 end secao,
       case when s.tipo = 'R' then 'Recebimentos - Títulos'
            when s.tipo = 'RC' then 'Recebimentos - Cheques'
            when s.situacao_aprovacao = 'N'
            then 'Pagamentos aguardando aprovação - não entram no saldo'
            else 'Pagamentos' end descricao_secao,
       s.data data_fluxo, s.data_vencimento,
       {REASON} motivo,
       s.especie, s.data_emissao, s.numero_documento, s.codigo_entidade, s.razao_social,
       s.observacao, s.tipo, s.situacao_aprovacao, s.valor,
       case when s.tipo = 'R' then s.valor else 0 end valor_recebimento,
       case when s.tipo = 'RC' then s.valor else 0 end valor_cheque,
       case when s.tipo in ('R', 'RC') then s.valor else 0 end valor_receita,
       case when s.tipo = 'D' and s.situacao_aprovacao <> 'N' then s.valor else 0 end valor_despesa,
       case when s.tipo = 'D' and s.situacao_aprovacao = 'N' then s.valor else 0 end
           valor_despesa_pendente,
       s.chave,
       :saldo_anterior saldo_anterior,
       :saldo_anterior
           + nvl((select sum(case when f.tipo in ('R', 'RC') then f.valor
                                  when f.situacao_aprovacao <> 'N' then -f.valor else 0 end)
                    from fontes f
                   where f.valor > 0
                     and {LISTED_F}
                     and :atrasados = 0), 0) saldo_atual,
{HEADER}
  from fontes s
 where s.valor > 0
   and {LISTED_S}
 order by secao, s.data, s.razao_social, s.data_emissao, s.numero_documento, s.codigo_entidade,
          s.data_vencimento, s.valor)SQL")
                                           .replace(QStringLiteral("{HEADER}"), headerColumns()));
}

// What the workbook lists of the documents, the period's and the overdue
// receipts in one pass: the sources' work is then done once for both.
QStringList workbookDocumentsSql(DocumentKinds kinds) {
    const QStringList sources = documentSources(DocumentsReach::Period, kinds);
    return documentsStatement(sources, QStringLiteral(
                                           R"SQL(
select s.tipo_data, case when s.tipo = 'R' then 1 when s.tipo = 'RC' then 2
            when s.situacao_aprovacao = 'N' then 4 else 3 end secao,
       s.data data_fluxo, s.data_vencimento,
       {REASON} motivo,
       s.numero_documento, s.codigo_entidade, s.razao_social, s.tipo, s.situacao_aprovacao,
       s.valor
  from fontes s
 where s.valor > 0
   and {LISTED}
 order by secao, s.data, s.razao_social, s.data_emissao, s.numero_documento, s.codigo_entidade,
          s.data_vencimento, s.valor)SQL"));
}

QStringList snapshotDocumentsSql(DocumentKinds kinds) {
    const QStringList sources = documentSources(DocumentsReach::Period, kinds);
    return documentsStatement(sources, QStringLiteral(
                                           R"SQL(
select s.chave, s.tipo, s.numero_documento, s.razao_social, s.situacao_aprovacao,
       s.data data_fluxo, s.data_vencimento, s.valor
  from fontes s
 where s.valor > 0
   and {LISTED})SQL"));
}

FieldTypes documentosFieldTypes() {
    using T = data::FieldType;
    FieldTypes types{{"SECAO", T::Integer}, {"DESCRICAO_SECAO", T::Text}, {"DATA_FLUXO", T::Date},
                     {"MOTIVO", T::Text},   {"ESPECIE", T::Text},         {"CHAVE", T::Text}};
    for (auto& column : documentFieldTypes())
        types.push_back(std::move(column));
    return statementFieldTypes(std::move(types),
                               {"VALOR", "VALOR_RECEBIMENTO", "VALOR_CHEQUE", "VALOR_RECEITA",
                                "VALOR_DESPESA", "VALOR_DESPESA_PENDENTE", "SALDO_ANTERIOR",
                                "SALDO_ATUAL"});
}

} // namespace veska::cashflow
