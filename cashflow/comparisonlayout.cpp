#include "cashflow/comparisonlayout.h"

#include "cashflow/layoutparts.h"
#include "platform/data/displayformat.h"
#include "platform/report/language.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace veska::report;
using namespace veska::cashflow::layout;

namespace veska::cashflow {

namespace {

constexpr qreal kWidth = 11.19; // inches between the margins
constexpr int kColumns = 9;

// The columns every section shares: a name, a description, then seven
// amounts or dates; each section gives them its own headings.
struct Column {
    qreal left, width;
    Qt::Alignment align;
};
const Column kAt[kColumns] = {
    {0, 1.15, Qt::AlignLeft},    {1.2, 2.05, Qt::AlignLeft},  {3.3, 1.1, Qt::AlignRight},
    {4.45, 1.1, Qt::AlignRight}, {5.6, 1.1, Qt::AlignRight},  {6.75, 1.1, Qt::AlignRight},
    {7.9, 1.1, Qt::AlignRight},  {9.05, 1.0, Qt::AlignRight}, {10.09, 1.1, Qt::AlignRight}};

QRectF cell(int c, qreal top, qreal height) {
    return {kAt[c].left, top, kAt[c].width, height};
}

QString day(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString amount(double value) {
    return data::formatNumber(value, kAmount, data::NumberSymbols::fromLocale(QLocale()));
}

QString changeWords(Change change) {
    switch (change) {
    case Change::New:
        return QStringLiteral("Novos documentos");
    case Change::Settled:
        return QStringLiteral("Quitados");
    case Change::Partial:
        return QStringLiteral("Quitados em parte");
    case Change::Redated:
        return QStringLiteral("Prorrogados (outro dia)");
    case Change::Revalued:
        return QStringLiteral("Reavaliados (outro valor)");
    case Change::Gone:
        return QStringLiteral("Saíram por outro motivo (cancelados, aprovação alterada)");
    }
    return {};
}

QString kindWords(const QString& tipo, const QString& approval) {
    if (tipo == QLatin1String("R"))
        return QStringLiteral("Título a receber");
    if (tipo == QLatin1String("RC"))
        return QStringLiteral("Cheque");
    return approval == QLatin1String("N") ? QStringLiteral("Pagamento (ag. aprov.)")
                                          : QStringLiteral("Pagamento");
}

const QStringList kFields{"SECAO", "DESCRICAO_SECAO",
                          "H1",    "H2",
                          "H3",    "H4",
                          "H5",    "H6",
                          "H7",    "H8",
                          "H9",    "C1",
                          "C2",    "C3",
                          "C4",    "C5",
                          "C6",    "C7",
                          "C8",    "C9"};

void addRow(MemoryPipeline& rows, int section, const QString& title, const QStringList& headings,
            const QStringList& cells) {
    QList<QVariant> row{section, title};
    for (int c = 0; c < kColumns; ++c)
        row << (c < headings.size() ? headings[c] : QString());
    for (int c = 0; c < kColumns; ++c)
        row << (c < cells.size() ? cells[c] : QString());
    rows.appendRow(row);
}

// The comparison's lines: the headline, the days, the documents by change.
void fillRows(MemoryPipeline& rows, const Comparison& c) {
    const QStringList headline{"", "", "", "", "", "", "", "", "Valor"};
    const QString top = QStringLiteral("Resumo: o saldo no fim do período");
    addRow(
        rows, 0, top, headline,
        {"Então",
         day(c.then.takenAt.date()) + QStringLiteral(" (data base ") + day(c.then.baseDate) + u')',
         "", "", "", "", "", "", amount(c.closingThen)});
    addRow(rows, 0, top, headline,
           {"Agora", QStringLiteral("data base ") + day(c.now.baseDate), "", "", "", "", "", "",
            amount(c.closingNow)});
    addRow(rows, 0, top, headline,
           {"Diferença", "", "", "", "", "", "", "", amount(c.closingNow - c.closingThen)});
    if (c.openingEffect != 0)
        addRow(rows, 0, top, headline,
               {"Saldo inicial",
                QStringLiteral("de %1 para %2")
                    .arg(amount(c.then.openingBalance), amount(c.now.openingBalance)),
                "", "", "", "", "", "", amount(c.openingEffect)});
    for (size_t i = 0; i < std::min<size_t>(5, c.changes.size()); ++i) {
        const DocumentChange& d = c.changes[i];
        addRow(rows, 0, top, headline,
               {i == 0 ? QStringLiteral("Maiores efeitos") : QString(),
                d.documento + QStringLiteral(" - ") + d.entidade, changeCode(d.change), "", "", "",
                "", "", amount(d.effect)});
    }

    // The difference last, where the documents have their effect.
    const QStringList dayHeadings{"Dia",        "",           "Receb. então", "Receb. agora",
                                  "Pag. então", "Pag. agora", "Saldo então",  "Saldo agora",
                                  "Diferença"};
    for (const DayComparison& d : c.days)
        addRow(rows, 1, QStringLiteral("Por dia do período"), dayHeadings,
               {day(d.day), "", amount(d.receiptsThen), amount(d.receiptsNow),
                amount(d.paymentsThen), amount(d.paymentsNow), amount(d.balanceThen),
                amount(d.balanceNow), amount(d.balanceNow - d.balanceThen)});

    const QStringList documentHeadings{"Documento",   "Entidade",  "Espécie",
                                       "Dia então",   "Dia agora", "Valor então",
                                       "Valor agora", "Variação",  "Efeito"};
    for (const Change kind : {Change::New, Change::Settled, Change::Partial, Change::Redated,
                              Change::Revalued, Change::Gone}) {
        std::vector<const DocumentChange*> of;
        for (const DocumentChange& d : c.changes)
            if (d.change == kind)
                of.push_back(&d);
        std::sort(of.begin(), of.end(), [](const DocumentChange* a, const DocumentChange* b) {
            return std::abs(a->effect) > std::abs(b->effect);
        });
        for (const DocumentChange* d : of)
            addRow(rows, 2 + int(kind), changeWords(kind), documentHeadings,
                   {d->documento, d->entidade,
                    kindWords(d->tipo, d->approvalNow.isEmpty() ? d->approvalThen : d->approvalNow),
                    day(d->dayThen), day(d->dayNow),
                    d->dayThen.isValid() ? amount(d->amountThen) : QString(),
                    d->dayNow.isValid() ? amount(d->amountNow) : QString(),
                    d->dayThen.isValid() && d->dayNow.isValid()
                        ? amount(d->amountNow - d->amountThen)
                        : QString(),
                    amount(d->effect)});
    }
}

void pageHeader(Report& r, const Comparison& c) {
    Band& header = r.pageHeader();
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.setHeight(0.78);
    header.addLabel("ppTituloComparacao", "Fluxo de Caixa - Comparação", {5.19, 0, 6, 0.3},
                    TextStyle::arial(16).bold().aligned(Qt::AlignRight));
    header.addLabel(
        "ppAssunto",
        QStringLiteral("O que mudou desde %1")
            .arg(c.then.takenAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"))),
        {0, 0.08, 5.1, 0.22}, TextStyle::arial(11).bold());
    header.addRule("ppRegraTitulo", {0, 0.32, kWidth, 0.02});
    QStringList companies;
    for (int code : c.now.scope.companies)
        companies << QString::number(code);
    header.addLabel("ppLbEmpresa", "Empresa:", {0, 0.38, 1, 0.15}, italic8);
    header.addLabel("ppEmpresa",
                    companies.isEmpty() ? QStringLiteral("< Todas >") : companies.join(u','),
                    {1, 0.38, 4, 0.15}, italic8);
    header.addLabel("ppLbEmpresaLocal", "Empresa Local:", {5.2, 0.38, 1, 0.15}, italic8);
    header.addLabel("ppEmpresaLocal",
                    c.now.scope.localCompany == 0 ? QStringLiteral("< Todas >")
                                                  : QString::number(c.now.scope.localCompany),
                    {6.2, 0.38, 2, 0.15}, italic8);
    header.addLabel("ppLbPeriodo", "Período:", {0, 0.53, 1, 0.15}, italic8);
    header.addLabel("ppPeriodo", day(c.now.from) + QStringLiteral(" a ") + day(c.now.to),
                    {1, 0.53, 2, 0.15}, italic8);
    header.addLabel("ppLbDataBase", "Data Base:", {5.2, 0.53, 1, 0.15}, italic8);
    header.addLabel("ppDataBase",
                    day(c.then.baseDate) + QStringLiteral(" (então), ") + day(c.now.baseDate) +
                        QStringLiteral(" (agora)"),
                    {6.2, 0.53, 3, 0.15}, italic8);
    header.addRule("ppRegraCabecalho", {0, 0.73, kWidth, 0.02});
}

void sectionHeader(Group& section) {
    Band& header = section.header();
    header.setHeight(0.5);
    header.addField("ppDescricaoSecao", "DESCRICAO_SECAO", {0, 0.08, 8, 0.16},
                    TextStyle::arial(9).bold());
    header.addRule("ppRegraSecao", {0, 0.25, kWidth, 0.02});
    for (int c = 0; c < kColumns; ++c)
        header.addField(QStringLiteral("ppTitulo%1").arg(c + 1), QStringLiteral("H%1").arg(c + 1),
                        cell(c, 0.3, 0.15), TextStyle::arial(8).bold().aligned(kAt[c].align));
    header.addRule("ppRegraTitulos", {0, 0.47, kWidth, 0.02});
}

void detailLine(Band& detail) {
    detail.setHeight(0.17);
    for (int c = 0; c < kColumns; ++c)
        detail.addField(
            QStringLiteral("ppC%1").arg(c + 1), QStringLiteral("C%1").arg(c + 1),
            cell(c, 0.01, 0.15),
            (c == 0 || c == kColumns - 1 ? TextStyle::arial(8).bold() : TextStyle::arial(8))
                .aligned(kAt[c].align));
    detail
        .addRule("ppSublinha", {0, 0, kWidth, 0.17},
                 RulePen(0.25, LinePosition::Bottom, QColor(200, 200, 200)))
        ->setShiftWithParent(true);
}

void summary(Report& r, const Comparison& c) {
    Band& band = r.summary();
    band.setHeight(0.4);
    band.addLabel("ppConciliacao",
                  c.changes.empty() && c.openingEffect == 0
                      ? QStringLiteral("Nada mudou desde então.")
                      : QStringLiteral("Saldo então + efeitos dos documentos = saldo agora, dia a "
                                       "dia."),
                  {0, 0.15, 8, 0.2}, TextStyle::arial(9).italic());
}

void pageFooter(Band& footer) {
    // Two runs by the same user: the footer names none.
    landscapePageFooter(footer, kWidth);
}

} // namespace

ComparisonReport::ComparisonReport(const Comparison& comparison, int language) : rows_(kFields) {
    rows_.setFieldType(QStringLiteral("SECAO"), FieldType::Integer);
    fillRows(rows_, comparison);
    report_ = a4Layout(rows_, Units::Inches, Orientation::Landscape, {0.25, 0.25, 0.25, 0.25},
                       QStringLiteral("Report"));
    Report& r = *report_;
    if (language != 0)
        r.setLanguage(static_cast<Language>(language));
    pageHeader(r, comparison);
    Group& section = r.addGroup("ppGroupSecao", "SECAO");
    section.setReprintHeaderOnNewPage(true);
    sectionHeader(section);
    detailLine(r.detail());
    summary(r, comparison);
    pageFooter(r.pageFooter());
}

void ComparisonReport::writePdf(const QString& path, FileWrite write) {
    PdfFileDevice pdf(path, write);
    report_->print(pdf);
}

} // namespace veska::cashflow
